#pragma once
// Rules of the stock routes that need no database.
#include <string>
#include <string_view>

#include "Platform/Db/Value.h"

namespace navro::services::estoque {

// Whole days from `de` to `ate` (negative when `ate` comes first).
long DiasEntre(const db::Date& de, const db::Date& ate);

// A movement query may look back at most 5 whole days from `hoje`; dates in
// the future pass.
bool DataDeMovimentoAceita(const db::Date& data, const db::Date& hoje);

// The first `n` characters of a UTF-8 text (never a broken character).
std::string Primeiros(std::string_view texto, std::size_t n);

// A quantity as the audit texts write it: "5", "2.5".
std::string TextoQuantidade(double q);

}  // namespace navro::services::estoque
