#pragma once
// The audit log: one LOG row per change made through the server.
#include <string_view>

#include "Platform/Db/Connection.h"

namespace navro::providers {

enum class TOperacaoLog { oplInclusao, oplAlteracao, oplExclusao, oplMovimentacao };

// Writes one LOG row on `conn` (user upper-cased, "API" when blank; company
// "_" + the code without "_", "_001" when blank; "'" in the action becomes
// "´"). Inside an explicit transaction the row joins it and the caller's
// commit writes it with the change it records; outside one it commits at
// once. The values travel as bound parameters.
void WriteAuditRow(db::Connection& conn, std::string_view tela, std::string_view acao, TOperacaoLog operacao,
                   std::string_view chave, std::string_view usuario, std::string_view empresa);

}  // namespace navro::providers
