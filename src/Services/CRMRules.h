#pragma once
// The rules of the customer contact log that need no database.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Db/DataSet.h"
#include "Platform/Db/Value.h"

namespace navro::services::crm {

// The description of a contact channel (CONTATO_MOV.TIPO), blanks around the
// code ignored: "0" Telefone, "1" E-mail, "2" Visita, "3" Outros,
// "4" Correspondência, "5" Redes Sociais, "6" App Mensagem; nullopt for any
// other value.
std::optional<std::string> DescricaoTipo(std::string_view tipo);

// Fills what a new contact header (the current row of a CONTATO_MOV-shaped
// table) does not carry, i.e. the fields that are null: USUARIO_DEST the
// author (USUARIO), DATA `now`, TP_CONTATO "A", TIPO "0". Requires those
// columns in `header`.
void ApplyNewHeaderDefaults(db::DataSet& header, const db::DateTime& now);

}  // namespace navro::services::crm
