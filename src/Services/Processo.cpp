#include "Services/Processo.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Services/EngineeringRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

boost::json::array TServiceProcesso::Post(const std::string& sBody, const std::string& sEmpresa) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!body[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
  bj::object passo = body[0].get_object();
  // ORDEM is an integer; anything else is refused rather than converted.
  if (const bj::value* ordem = passo.if_contains("ordem"); ordem && !ordem->is_null()) {
    const auto numero = engenharia::InteiroDoJson(*ordem);
    if (!numero) throw std::runtime_error("ordem inválida.");
    passo["ordem"] = *numero;
  }
  if (const bj::value* maquina = passo.if_contains("maquina")) {
    bj::value grupo = *maquina;  // copied first: adding "grupo" may move the members
    passo["grupo"] = std::move(grupo);
  }

  const std::string tabela = DBLocal("PCPSEQPROC", sEmpresa);
  db::DataSet linha = LoadRows(TableColumns(tabela), bj::array{passo});
  linha.first();
  const std::string produto = FieldText(linha, "PRODUTO");
  if (Blank(produto)) throw std::runtime_error("produto inválido");
  if (Blank(FieldText(linha, "OPERACAO"))) throw std::runtime_error("operacao inválida");
  if (FieldIsNull(linha, "ORDEM")) throw std::runtime_error("ordem inválida.");
  const db::Value& perc = FieldValue(linha, "PERC");
  if (!engenharia::PercSuficiente(db::IsNull(perc) ? std::nullopt : std::optional<double>(FieldNumber(linha, "PERC"))))
    throw std::runtime_error("perc inferior a 20");
  SqlParams op;
  if (Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("OPERACAO", sEmpresa) + "\nWHERE CODIGO = " +
                      op(FieldValue(linha, "OPERACAO"))),
           op)
          .empty())
    throw std::runtime_error("operacao inválida.");
  SetFieldValue(linha, "DATA", utils::Today());

  const std::string ordem = FieldText(linha, "ORDEM");
  Connection().startTransaction();
  SqlParams d;
  const bool novo = Execute(PrepareSQL("DELETE FROM " + tabela + "\nWHERE PRODUTO = " + d(produto) +
                                       "\nAND ORDEM = " + d(FieldValue(linha, "ORDEM"))),
                            d) == 0;
  InsertRow(tabela, linha);
  GerarLogERP("TEMPOS",
              std::string(novo ? "INCLUSAO" : "ALTERACAO") + " PROCESSOS CODIGO: " + produto + " ORDEM: " + ordem,
              TOperacaoLog::oplInclusao, produto, "API", sEmpresa);
  Connection().commitRetaining();
  utils::GravarLogTxt("Processo produto " + produto + " inserido com sucesso.");
  return bj::array{bj::object{
      {"resultado", novo ? "Processo cadastrado com sucesso." : "Processo alterado com sucesso."}, {"produto", produto}}};
}

boost::json::array TServiceProcesso::Delete(const std::string& sProduto, const std::string& sOrdem,
                                            const std::string& sEmpresa) {
  if (Blank(sProduto)) throw std::runtime_error("produto inválido.");
  SqlParams p;
  std::string sql = "DELETE FROM " + DBLocal("PCPSEQPROC", sEmpresa) + "\nWHERE PRODUTO = " + p(sProduto);
  if (!Blank(sOrdem)) {
    std::int64_t ordem = 0;
    if (!utils::TryStrToInt64(utils::Trim(sOrdem), ordem)) throw std::runtime_error("ordem inválida.");
    sql += "\nAND ORDEM = " + p(ordem);
  }
  Connection().startTransaction();
  if (Execute(PrepareSQL(sql), p) == 0) throw std::runtime_error("produto / ordem inválidos.");
  GerarLogERP("TEMPOS", "EXCLUSAO PROCESSOS CODIGO: " + sProduto + " ORDEM: " + sOrdem, TOperacaoLog::oplInclusao,
              sProduto, "API", sEmpresa);
  Connection().commitRetaining();
  utils::GravarLogTxt("Processo produto " + sProduto + " excluído com sucesso.");
  return bj::array{bj::object{{"resultado", "Processo excluído com sucesso."}, {"produto", sProduto}}};
}

}  // namespace navro::services
