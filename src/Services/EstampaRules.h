#pragma once
// The pure rules of prints and of the prints of a product: the accepted size
// and kind words, the checks of the colour sets sent with a product link and
// the shape of the answer that lists a product's prints. No database: the
// services feed them what they read.
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"

namespace navro::services::estampa {

// True when `tamanho`, lower-cased with its first letter upper-cased, is
// "Grande", "Pequeno", "Todo" or "Corrido": "GRANDE" and "grande" pass; "",
// " Grande" (blanks count) and other words fail.
bool TamanhoValido(std::string_view tamanho);

// True when `tipo` is exactly "E", "B" or "R" (upper case).
bool TipoValido(std::string_view tipo);

// The first problem of the colour sets of a product link (rows of EST_QUADRO's
// columns, in body order), as the message the client gets; nullopt when there
// is none. Set by set: ORDEM, PARTE, FUNDO, QUADRO, OBS and CAMADA1 must not
// be blank ("ordem inválida.", "parte inválida.", "fundo inválido.",
// "quadro inválido.", "obs inválida.", "camada1 inválida."), and no set may
// repeat the FUNDO and ORDEM of an earlier one ("cores repetidas: fundo <F>
// ordem <N>."), which identify a set of a print on a product. Leaves the
// cursor of `cores` past the end.
std::optional<std::string> ColourSetProblem(db::DataSet& cores);

// The prints of a product as the API answers them: one object per row of
// `links` (PRODUTO, ESTAMPA, OBSERVACAO), in order, {"produto", "estampa",
// "observacao" (texts), "cores": [...]}, where "cores" holds, in the order of
// `sets`, one object per row of `sets` (EST_QUADRO columns) with the same
// PRODUTO and ESTAMPA texts. A set object has every column except PRODUTO and
// ESTAMPA under its lower-case name; a column whose name contains "camada" is
// left out when its trimmed text is empty; integer columns are JSON numbers
// (null: 0), all others JSON strings of the column's text (null: "").
boost::json::array PrintsWithColourSets(const db::DataSet& links, const db::DataSet& sets);

}  // namespace navro::services::estampa
