// Writes of the customer contact log (POST, PATCH and DELETE "/CRM").
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Services/HeaderItemsBody.h"
#include "Services/CRM.h"
#include "Services/CRMRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

constexpr const char* kTela = "CONTATO_MOV";

bool MemberBlank(const bj::object& obj, std::string_view key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->value().is_null()) return true;
  return it->value().is_string() && Blank(it->value().get_string());
}

std::string HeaderLogText(const std::string& numero, const db::DataSet& header) {
  return "INCLUSAO/ALTERACAO NUMERO: " + numero + " CLIENTE: " + FieldText(header, "CODCLI") +
         " CONTATO: " + FieldText(header, "CONTATO");
}

bj::array Answer(std::string_view resultado, std::string_view numero) {
  return bj::array{bj::object{{"resultado", resultado}, {"numero", numero}}};
}

}  // namespace

TServicesCRM::Documento TServicesCRM::LerDocumento(const std::string& sBody, const std::string& tabMov,
                                                   const std::string& tabItem) {
  HeaderItemsBody body =
      ParseHeaderItems(sBody, "itens inválido.", "O primeiro elemento do corpo deve ser o objeto do contato.");
  for (auto [key, message] : {std::pair{"codcli", "codcli inválido."}, {"motivo", "motivo inválido."},
                              {"usuario", "usuario inválido."}})
    if (MemberBlank(body.header, key)) throw std::runtime_error(message);

  Documento doc{LoadRows(TableColumns(tabMov), bj::array{body.header}), body.hasItens,
                LoadRows(TableColumns(tabItem), body.itens)};
  doc.header.first();
  return doc;
}

void TServicesCRM::LogItem(const std::string& numero, const db::DataSet& itens, const std::string& usuario,
                           const std::string& empresa) {
  GerarLogERP(kTela,
              "INCLUSAO/ALTERACAO NUMERO: " + numero + " ORDEM " + FieldText(itens, "ORDEM") + " DATA " +
                  FieldText(itens, "DATA") + " RETORNO " + FieldText(itens, "DT_RETORNO"),
              TOperacaoLog::oplAlteracao, numero, usuario, empresa);
}

std::int64_t TServicesCRM::UpdateNonNull(const std::string& table, const db::DataSet& row,
                                         const std::vector<std::pair<std::string, db::Value>>& key) {
  SqlParams p;
  std::string sql = "UPDATE " + table + " SET NUMERO = NUMERO" + SetNonNullFields(row, {"NUMERO", "ORDEM"}, p) +
                    "\nWHERE 1=1";
  for (const auto& [column, value] : key) sql += "\nAND " + column + " = " + p(value);
  return Execute(PrepareSQL(sql), p);
}

boost::json::array TServicesCRM::Post(const std::string& sBody, const std::string& sEmpresa) {
  const std::string tabMov = DBLocal("CONTATO_MOV", sEmpresa);
  const std::string tabItem = DBLocal("CONTATO_ITEM", sEmpresa);
  Documento doc = LerDocumento(sBody, tabMov, tabItem);
  db::DataSet& header = doc.header;

  const std::string numero = ProximoERP(sEmpresa, "CONTATO_MOV", "NUMERO", 6);
  SetFieldValue(header, "NUMERO", numero);
  crm::ApplyNewHeaderDefaults(header, utils::Now());
  const std::string usuario = FieldText(header, "USUARIO");

  Connection().startTransaction();
  InsertRow(tabMov, header);
  if (doc.temItens) {
    std::int64_t ordem = 0;
    for (doc.itens.first(); !doc.itens.eof(); doc.itens.next()) {
      SetFieldValue(doc.itens, "NUMERO", numero);
      SetFieldValue(doc.itens, "ORDEM", ++ordem);
      InsertRow(tabItem, doc.itens);
      LogItem(numero, doc.itens, usuario, sEmpresa);
    }
  } else {
    // The observation becomes the first follow-up, with no return date (the zero date).
    db::DataSet item(TableColumns(tabItem));
    item.append();
    db::Time hora = utils::Now().time;
    hora.millisecond = 0;
    SetFieldValue(item, "NUMERO", numero);
    SetFieldValue(item, "ORDEM", std::int64_t{1});
    SetFieldValue(item, "DATA", utils::Today());
    SetFieldValue(item, "HORA", hora);
    SetFieldValue(item, "DT_RETORNO", db::Date{});
    SetFieldValue(item, "USUARIO", usuario);
    SetFieldValue(item, "DESCRICAO", FieldValue(header, "OBSERVACAO"));
    InsertRow(tabItem, item);
  }
  GerarLogERP(kTela, HeaderLogText(numero, header), TOperacaoLog::oplAlteracao, numero, usuario, sEmpresa);
  Connection().commitRetaining();
  return Answer("Contato cadastrado com sucesso.", numero);
}

boost::json::array TServicesCRM::Patch(const std::string& sBody, const std::string& sEmpresa,
                                       const std::string& sNumero) {
  const std::string tabMov = DBLocal("CONTATO_MOV", sEmpresa);
  const std::string tabItem = DBLocal("CONTATO_ITEM", sEmpresa);
  Documento doc = LerDocumento(sBody, tabMov, tabItem);
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");

  Connection().startTransaction();
  if (UpdateNonNull(tabMov, doc.header, {{"NUMERO", sNumero}}) == 0) {
    // Follow-ups of a contact that does not exist would be orphans.
    if (doc.temItens) throw std::runtime_error("numero inválido.");
    Connection().rollback();
    return Answer("Contato alterado com sucesso.", sNumero);
  }
  GerarLogERP(kTela, HeaderLogText(sNumero, doc.header), TOperacaoLog::oplAlteracao, sNumero,
              FieldText(doc.header, "USUARIO"), sEmpresa);

  if (doc.temItens) {
    // Read inside the transaction: a concurrent append of the same order
    // fails on the primary key instead of duplicating it.
    SqlParams p;
    db::DataSet maior = Open(
        PrepareSQL("SELECT MAX(ORDEM) AS ORDEM FROM " + tabItem + " WHERE NUMERO = " + p(sNumero)), p);
    maior.first();
    auto ordem = static_cast<std::int64_t>(FieldNumber(maior, "ORDEM"));
    for (doc.itens.first(); !doc.itens.eof(); doc.itens.next()) {
      if (!FieldIsNull(doc.itens, "ORDEM")) {
        UpdateNonNull(tabItem, doc.itens, {{"NUMERO", sNumero}, {"ORDEM", FieldValue(doc.itens, "ORDEM")}});
      } else {
        SetFieldValue(doc.itens, "NUMERO", sNumero);
        SetFieldValue(doc.itens, "ORDEM", ++ordem);
        InsertRow(tabItem, doc.itens);
      }
      LogItem(sNumero, doc.itens, FieldText(doc.itens, "USUARIO"), sEmpresa);
    }
  }
  Connection().commitRetaining();
  return Answer("Contato alterado com sucesso.", sNumero);
}

boost::json::array TServicesCRM::Delete(const std::string& sEmpresa, const std::string& sNumero,
                                        const std::string& sUsuario) {
  const std::string tabMov = DBLocal("CONTATO_MOV", sEmpresa);
  const std::string tabItem = DBLocal("CONTATO_ITEM", sEmpresa);
  Connection().startTransaction();
  SqlParams p;
  const std::string numero = p(sNumero);
  db::DataSet contato = Open(PrepareSQL("SELECT CODCLI, CONTATO FROM " + tabMov + " WHERE NUMERO = " + numero), p);
  if (contato.empty()) throw std::runtime_error("numero inválido.");
  contato.first();
  Execute(PrepareSQL("DELETE FROM " + tabItem + " WHERE NUMERO = " + numero), p);
  Execute(PrepareSQL("DELETE FROM " + tabMov + " WHERE NUMERO = " + numero), p);
  GerarLogERP(kTela,
              "EXCLUSAO NUMERO " + sNumero + " CLIENTE " + FieldText(contato, "CODCLI") + " CONTATO " +
                  FieldText(contato, "CONTATO"),
              TOperacaoLog::oplExclusao, sNumero, sUsuario, sEmpresa);
  Connection().commitRetaining();
  return Answer("Contato excluído com sucesso.", sNumero);
}

}  // namespace navro::services
