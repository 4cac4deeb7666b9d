/*
 * Records one change in the LOG table. WriteAuditRow normalises the user, company and action text,
 * then executes a single parameterised INSERT after PrepareSQL adapts it to the connection's
 * dialect. OperationText supplies the text stored in OPERACAO.
 */
#include "Providers/AuditLog.h"

#include "Providers/PrepareSQL.h"
#include "Utils/Text.h"

namespace navro::providers {

namespace {
// oplMovimentacao, like any value outside the listed enumerators, falls through to the final
// return.
const char* OperationText(TOperacaoLog operacao) {
  switch (operacao) {
    case TOperacaoLog::oplInclusao: return "Inclusão";
    case TOperacaoLog::oplAlteracao: return "Alteração";
    case TOperacaoLog::oplExclusao: return "Exclusão";
    case TOperacaoLog::oplMovimentacao: break;
  }
  return "Movimentação";
}
}  // namespace

void WriteAuditRow(db::Connection& conn, std::string_view tela, std::string_view acao, TOperacaoLog operacao,
                   std::string_view chave, std::string_view usuario, std::string_view empresa) {
  const std::string action = utils::ReplaceAll(std::string(acao), "'", "´");
  const std::string user = utils::Trim(usuario).empty() ? "API" : std::string(usuario);
  std::string company = utils::Trim(empresa).empty() ? "_001" : std::string(empresa);
  // Normalises to exactly one leading underscore: "001", "_001" and "0_01" all become "_001".
  company = "_" + utils::ReplaceAll(company, "_", "");
  const std::string sql =
      "INSERT INTO LOG (USUARIO, DATA, HORA, TELA, DESCRICAO, EMPRESA, CHAVE, OPERACAO, FORMULARIO)\n"
      "VALUES\n"
      "(:USUARIO\n"
      ", CURRENT_DATE \n"
      ", CURRENT_TIMESTAMP \n"
      ",:TELA\n"
      ",:DESCRICAO\n"
      ",:EMPRESA\n"
      ",:CHAVE\n"
      ",:OPERACAO\n"
      ",:FORMULARIO)";
  // DATA and HORA come from the database server's CURRENT_DATE and CURRENT_TIMESTAMP, not the
  // caller's clock. User, screen and action are stored upper-cased, while CHAVE is stored as given
  // and FORMULARIO is always the same fixed text.
  conn.execute(db::Query(PrepareSQL(sql, conn.dialect()))
                   .bind("USUARIO", utils::UpperCase(user))
                   .bind("TELA", utils::UpperCase(tela))
                   .bind("DESCRICAO", utils::UpperCase(action))
                   .bind("EMPRESA", company)
                   .bind("CHAVE", std::string(chave))
                   .bind("OPERACAO", std::string(OperationText(operacao)))
                   .bind("FORMULARIO", std::string("NAVROServidorAPL")));
}

}  // namespace navro::providers
