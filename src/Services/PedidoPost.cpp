// Create or change of an order from a JSON document (POST "/Pedido").
#include <algorithm>
#include <tuple>
#include <stdexcept>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

using pedido::IsNull;
using pedido::Number;
using pedido::Set;
using pedido::Text;
using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// Numbers of header retries after a duplicate order number: six numbers in all.
constexpr int kNumberRetries = 5;

bool IsDateKind(db::FieldKind k) {
  return k == db::FieldKind::Date || k == db::FieldKind::DateTime || k == db::FieldKind::Timestamp;
}

// A date member that the converter would silently turn into today's date is
// refused instead: the required dates with their own messages, others with
// the converter's message for malformed fields.
void CheckDates(const bj::object& obj, const std::vector<db::Field>& fields) {
  for (const db::Field& f : fields) {
    if (!IsDateKind(f.kind)) continue;
    const std::string key = utils::LowerCase(f.name);
    auto it = obj.find(key);
    if (it == obj.end() || it->value().is_null()) continue;
    bool ok = it->value().is_string();
    if (ok) {
      const std::string text(it->value().get_string());
      ok = text.empty() || (f.kind == db::FieldKind::Date ? utils::ParseDate(text).has_value()
                                                          : utils::ParseDateTime(text).has_value());
    }
    if (ok) continue;
    if (key == "dt_emissao" || key == "dt_fatura" || key == "entrega") throw std::runtime_error(key + " inválido");
    throw std::runtime_error("Campo em formato inválido: " + key);
  }
}

db::Field HeldField(const char* name, db::FieldKind kind, int size) {
  db::Field f;
  f.name = name;
  f.kind = kind;
  f.size = size;
  return f;
}

bool IntegerKind(db::FieldKind k) {
  return k == db::FieldKind::SmallInt || k == db::FieldKind::Integer || k == db::FieldKind::ShortInt ||
         k == db::FieldKind::LongWord || k == db::FieldKind::LargeInt || k == db::FieldKind::AutoInc;
}

// A number for a field, as integer for integer columns.
db::Value NumberFor(const db::DataSet& rows, std::string_view field, double value) {
  const int i = rows.fieldIndex(field);
  if (i >= 0 && IntegerKind(rows.fields()[static_cast<std::size_t>(i)].kind))
    return static_cast<std::int64_t>(value);
  return value;
}

const db::Value& FieldValue(const db::DataSet& rows, std::string_view field) {
  return rows.value(static_cast<std::size_t>(rows.fieldIndex(field)));
}

}  // namespace

TServicePedido::Documento TServicePedido::LerDocumento(const std::string& sBody) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty() || !body[0].is_object())
    throw std::runtime_error("O primeiro elemento do corpo deve ser o objeto do pedido.");
  const bj::object& header = body[0].as_object();

  Documento doc;
  doc.empresa = pedido::MemberText(header, "empresa");
  doc.tabPedido = DBLocal("PEDIDO", doc.empresa);
  doc.tabItens = DBLocal("PED_ITEN", doc.empresa);

  std::vector<db::Field> fields = Open("SELECT * FROM " + doc.tabPedido + " WHERE 1=2").fields();
  doc.colunasPedido = fields;
  CheckDates(header, fields);
  // The document's keys that are no PEDIDO columns, held while the request runs.
  using db::FieldKind;
  for (auto [name, kind, size] :
       {std::tuple{"CNPJ", FieldKind::Text, 18}, {"VALIDAR_ESTOQUE", FieldKind::Text, 1},
        {"CALCULAR_COMISSAO", FieldKind::Text, 1}, {"OBS_PRODUCAO", FieldKind::Memo, 0},
        {"COLECAO_ESTOQUE", FieldKind::Text, 200}, {"EMPRESA", FieldKind::Text, 4}, {"CODCOND", FieldKind::Text, 5}})
    fields.push_back(HeldField(name, kind, size));
  doc.tbPedido = db::DataSet(std::move(fields));
  converter::TConverter::ForJSON(bj::value(header)).FillDataSet(doc.tbPedido);
  doc.tbPedido.first();

  if (Text(doc.tbPedido, "VALIDAR_ESTOQUE") == "S") {
    if (auto it = header.find("colecao_estoque"); it != header.end() && !it->value().is_null()) {
      if (!it->value().is_array()) throw std::runtime_error("colecao_estoque inválido.");
      for (const bj::value& c : it->value().get_array()) {
        std::string code = c.is_string() ? std::string(c.get_string()) : bj::serialize(c);
        code = utils::ReplaceAll(code, "\"", "");
        doc.colecoesEstoque.push_back(code);
      }
    }
  }

  std::vector<db::Field> itemFields = Open("SELECT * FROM " + doc.tabItens + " WHERE 1=2").fields();
  doc.colunasItens = itemFields;
  if (auto it = header.find("itens"); it != header.end() && !it->value().is_null()) {
    if (!it->value().is_array()) throw std::runtime_error("itens inválido.");
    for (const bj::value& item : it->value().get_array()) {
      if (!item.is_object()) throw std::runtime_error("itens inválido.");
      CheckDates(item.get_object(), itemFields);
    }
    doc.temItens = true;
  }
  for (auto [name, size] : {std::pair{"BARRA", 13}, {"DEPOSITO", 6}, {"COLECAO_RESERVAR", 1}})
    itemFields.push_back(HeldField(name, db::FieldKind::Text, size));
  doc.tbItens = db::DataSet(std::move(itemFields));
  if (doc.temItens) converter::TConverter::ForJSON(header.at("itens")).FillDataSet(doc.tbItens);
  return doc;
}

boost::json::array TServicePedido::Post(const std::string& sBody, const std::string& sAlterarItens) {
  Documento doc = LerDocumento(sBody);
  db::DataSet& ped = doc.tbPedido;
  const bool novo = Text(ped, "NUMERO").empty();
  // An empty item list is no more an order than a missing one.
  if (novo && (!doc.temItens || doc.tbItens.empty()))
    throw std::runtime_error("Pedido não pode ser gravado sem itens");

  Set(ped, "FATURA", NumberFor(ped, "FATURA", 100));
  if (const std::string codcond = Text(ped, "CODCOND"); !codcond.empty()) {
    pedido::Binds b;
    db::DataSet cond = OpenBound(
        b, "SELECT NRPAR, NRDIA, PRAZOINI FROM " + DBLocal("CONDICAO", doc.empresa) + " WHERE CODCOND = " + b(codcond));
    if (!cond.empty()) {
      cond.first();
      Set(ped, "PGTO",
          pedido::PgtoDaCondicao(static_cast<long long>(Number(cond, "NRPAR")),
                                 static_cast<long long>(Number(cond, "NRDIA")),
                                 static_cast<long long>(Number(cond, "PRAZOINI"))));
    }
  }
  if (IsNull(ped, "DTDIGITA")) Set(ped, "DTDIGITA", utils::Today());
  if (Blank(Text(ped, "MOEDA"))) Set(ped, "MOEDA", std::string("0"));
  if (Blank(Text(ped, "SIT_DUP"))) Set(ped, "SIT_DUP", std::string("0"));
  if (novo && Blank(Text(ped, "PERIODO"))) Set(ped, "PERIODO", std::string("0000"));

  const bool alterarItens = sAlterarItens == "S";
  if (novo || alterarItens) {
    if (auto shortage = PrepararItens(doc)) return *shortage;
  }
  return novo ? IncluirPedido(doc) : AlterarPedido(doc, alterarItens);
}

std::optional<boost::json::array> TServicePedido::PrepararItens(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  db::DataSet& itens = doc.tbItens;
  const int prazo = pedido::PrazoMedio(Text(ped, "PGTO"));
  const bool calcular = Text(ped, "CALCULAR_COMISSAO") == "S";
  std::vector<pedido::RegraComissao> regras;
  if (calcular) regras = RegrasComissao(Text(ped, "CODREP"));

  double totalComissao = 0, totalPedido = 0;
  for (itens.first(); !itens.eof(); itens.next()) {
    const ItemEncontrado item = ValidarItem(Text(itens, "TIPO"), Text(itens, "BARRA"), doc.empresa,
                                            Text(itens, "CODIGO"), Text(itens, "COR"), Text(itens, "TAM"));
    Set(itens, "CODIGO", item.codigo);
    Set(itens, "COR", item.cor);
    Set(itens, "TAM", item.tam);
    Set(itens, "COLECAO_RESERVAR", item.reservar);
    for (const char* zero : {"QTDE_F", "QTDE_CANC", "INDICE2", "PERC_COMISSAO", "IPI", "MARGEM", "BONIF", "CUSTO",
                             "INDICE", "IMPOSTOS", "VALOR_ST"})
      Set(itens, zero, NumberFor(itens, zero, 0));
    Set(itens, "QUALIDADE", NumberFor(itens, "QUALIDADE", 1));
    Set(itens, "DESC_PACK", std::string());

    const double valor = Number(itens, "PRECO") * Number(itens, "QTDE");
    if (calcular) {
      double percent = pedido::ComissaoCascade(
          regras, {Text(ped, "CODREP"), Text(ped, "TAB_PRE"), prazo, Number(itens, "DESCONTO"), item.marca, item.linha,
                   item.grupo, item.codigo});
      if (percent == 0) percent = Number(ped, "COM2");
      if (percent <= 0)
        percent = 0;
      else
        totalComissao += valor / 100 * percent;
      Set(itens, "PERC_COMISSAO", NumberFor(itens, "PERC_COMISSAO", percent));
    }
    totalPedido += valor;
  }

  if (Text(ped, "VALIDAR_ESTOQUE") == "S") {
    bj::array faltas;
    for (itens.first(); !itens.eof(); itens.next()) {
      if (Text(itens, "COLECAO_RESERVAR") != "N") continue;
      const double saldo = SaldoEstoque(Text(itens, "CODIGO"), Text(itens, "COR"),
                                        static_cast<long long>(Number(itens, "QTDE")), doc.empresa,
                                        doc.colecoesEstoque, Text(itens, "BARRA"), Text(itens, "DEPOSITO"),
                                        Text(itens, "TAM"));
      if (saldo < 0)
        faltas.push_back(bj::object{{"codigo", Text(itens, "CODIGO")}, {"cor", Text(itens, "COR")},
                                    {"tam", Text(itens, "TAM")}});
    }
    if (!faltas.empty())
      return bj::array{bj::object{{"method-error-400", "Pedido inválido, Item com estoque insuficiente:"},
                                  {"itens", std::move(faltas)}}};
  }

  const std::string destino = utils::Trim(BuscarParametro("FIN", 10, doc.empresa));
  if (totalComissao > 0 && totalPedido != 0) {
    const double percent = totalComissao / totalPedido * 100;
    if (destino == "1" || destino == "3") Set(ped, "COM1", NumberFor(ped, "COM1", percent));
    if (destino == "2" || destino == "3") Set(ped, "COM2", NumberFor(ped, "COM2", percent));
  }
  return std::nullopt;
}

boost::json::array TServicePedido::IncluirPedido(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  if (const std::string cnpj = Text(ped, "CNPJ"); !cnpj.empty()) Set(ped, "CNPJ", utils::FormatarCNPJ(cnpj));

  const std::string cnpj = Text(ped, "CNPJ");
  const std::string codcli = Text(ped, "CODCLI");
  pedido::Binds b;
  std::string lookup = "SELECT CODCLI, CNPJ FROM " + DBLocal("ENTIDADE", doc.empresa) + "\nWHERE 1 = 2";
  if (!Blank(cnpj)) lookup += "\nOR CNPJ = " + b(cnpj);
  if (!Blank(codcli)) lookup += "\nOR CODCLI = " + b(codcli);
  db::DataSet cliente = OpenBound(b, lookup + "\nORDER BY CODCLI");
  if (cliente.empty()) throw std::runtime_error("codcli/cnpj inválido.");
  cliente.first();
  Set(ped, "CNPJ", Text(cliente, "CNPJ"));
  Set(ped, "CODCLI", Text(cliente, "CODCLI"));

  if (const std::string pedCli = Text(ped, "PED_CLI"); !Blank(pedCli)) {
    pedido::Binds p;
    db::DataSet existente =
        OpenBound(p, "SELECT NUMERO FROM " + doc.tabPedido + " WHERE PED_CLI = " + p(pedCli) + "\nORDER BY NUMERO");
    if (!existente.empty()) {
      existente.first();
      throw std::runtime_error("Pedido " + pedCli + " já está registrado no sistema NAVRO com o número " +
                               Text(existente, "NUMERO"));
    }
  }
  if (Blank(Text(ped, "CODREP"))) throw std::runtime_error("codrep inválido");
  if (IsNull(ped, "DT_EMISSAO")) throw std::runtime_error("dt_emissao inválido");
  if (IsNull(ped, "DT_FATURA")) throw std::runtime_error("dt_fatura inválido");
  if (IsNull(ped, "ENTREGA")) throw std::runtime_error("entrega inválido");
  if (Blank(Text(ped, "FINANCEIRO"))) Set(ped, "FINANCEIRO", BuscarParametro("VEN", 210, doc.empresa));
  if (Blank(Text(ped, "BLOQUEIO"))) Set(ped, "BLOQUEIO", BuscarParametro("VEN", 160, doc.empresa));
  Set(ped, "DT_ALTERA", utils::Now());

  const std::string numero = GravarPedido(doc);

  pedido::Binds e;
  db::DataSet endereco = OpenBound(e,
      "SELECT ENTIDADE.END_ENT, ENTIDADE.NUM_ENT, ENTIDADE.COMP_ENT, ENTIDADE.CEP_ENT, ENTIDADE.BAIRRO_ENT,\n"
      "CIDADE.NOME_CID, CIDADE.COD_EST\n"
      "FROM " + DBLocal("ENTIDADE", doc.empresa) + " ENTIDADE\n"
      "INNER JOIN " + DBLocal("CADCEP", doc.empresa) + " CADCEP ON (CADCEP.CEP = ENTIDADE.CEP_ENT)\n"
      "INNER JOIN " + DBLocal("CIDADE", doc.empresa) + " CIDADE ON (CIDADE.COD_CID = CADCEP.COD_CID)\n"
      "WHERE ENTIDADE.CODCLI = " + e(Text(ped, "CODCLI")));
  if (!endereco.empty()) {
    endereco.first();
    const std::string nota = "ENDERECO DE ENTREGA:\r\n" + Text(endereco, "END_ENT") + " - " +
                             Text(endereco, "NUM_ENT") + " - " + Text(endereco, "COMP_ENT") + "\r\nCEP: " +
                             Text(endereco, "CEP_ENT") + " - " + Text(endereco, "BAIRRO_ENT") + "\r\n" +
                             Text(endereco, "NOME_CID") + " - " + Text(endereco, "COD_EST");
    db::Query insert("INSERT INTO " + DBLocal("PEDIDO4", doc.empresa) +
                     " (NUMERO, AGENDAMENTO, OBS_PRODUCAO) VALUES (:NUMERO, :AGENDAMENTO, :OBS_PRODUCAO)");
    insert.bind("NUMERO", numero).bind("AGENDAMENTO", nota).bind("OBS_PRODUCAO", FieldValue(ped, "OBS_PRODUCAO"));
    Execute(insert);
  }

  // The audit row is the last write: GerarLogERP commits the whole order with it.
  GerarLogERP("PEDIDO",
              "CADASTRO PEDIDO " + numero + ", CLIENTE " + Text(ped, "CODCLI") + ", DT FAT " + Text(ped, "DT_FATURA"),
              TOperacaoLog::oplInclusao, numero, "API", doc.empresa);
  Connection().commit();
  utils::GravarLogTxt("Pedido " + numero + " inserido com sucesso.");
  return bj::array{bj::object{{"resultado", "Pedido cadastrado com sucesso."}, {"pedido", numero}}};
}

std::string TServicePedido::GravarPedido(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  const std::string insertPedido = CreateInsert(doc.tabPedido);
  const std::string tabCom = DBLocal("PED_COM", doc.empresa);
  const std::string insertCom = CreateInsert(tabCom);
  const std::vector<db::Field> colunasCom = Open("SELECT * FROM " + tabCom + " WHERE 1=2").fields();

  const std::string numero = pedido::WriteWithNumberRetries(
      [&] { return ProximoERP(doc.empresa, "PEDIDO", "NUMERO", 5); },
      [&](const std::string& candidate) {
        Set(ped, "NUMERO", candidate);
        Connection().startTransaction();
        try {
          InserirLinha(insertPedido, doc.colunasPedido, ped);
        } catch (...) {
          Connection().rollback();
          throw;
        }
      },
      [](const std::exception& e) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        return dbError && dbError->duplicateKey();
      },
      kNumberRetries);
  GravarItens(doc, numero);
  InserirLinha(insertCom, colunasCom, ped);
  return numero;
}

void TServicePedido::GravarItens(Documento& doc, const std::string& numero) {
  db::DataSet& itens = doc.tbItens;
  if (itens.empty()) return;
  const std::string insert = CreateInsert(doc.tabItens);

  struct Key {
    std::size_t row;
    std::string codigo, cor, tam;
    double preco;
  };
  std::vector<Key> keys;
  for (itens.first(); !itens.eof(); itens.next())
    keys.push_back({itens.recNo(), Text(itens, "CODIGO"), Text(itens, "COR"), Text(itens, "TAM"),
                    Number(itens, "PRECO")});
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return std::tie(a.codigo, a.preco, a.cor, a.tam) < std::tie(b.codigo, b.preco, b.cor, b.tam);
  });
  std::vector<pedido::ItemKey> sorted;
  for (const Key& k : keys) sorted.push_back({k.codigo, k.preco});
  const std::vector<int> ordem = pedido::OrdemGroups(sorted);

  for (std::size_t i = 0; i < keys.size(); ++i) {
    itens.moveTo(keys[i].row);
    Set(itens, "NUMERO", numero);
    Set(itens, "ORDEM", NumberFor(itens, "ORDEM", ordem[i]));
    if (IsNull(itens, "NR_ITEM")) Set(itens, "NR_ITEM", NumberFor(itens, "NR_ITEM", ordem[i]));
    InserirLinha(insert, doc.colunasItens, itens);
  }
}

boost::json::array TServicePedido::AlterarPedido(Documento& doc, bool alterarItens) {
  db::DataSet& ped = doc.tbPedido;
  const std::string numero = Text(ped, "NUMERO");
  if (Blank(numero)) throw std::runtime_error("pedido inválido para alteração.");
  pedido::Binds byNumero;
  const std::string where = "\nWHERE NUMERO = " + byNumero(numero);
  if (OpenBound(byNumero, "SELECT NUMERO FROM " + doc.tabPedido + where).empty())
    throw std::runtime_error("pedido não encontrado para alteração.");
  // A change may move the order to another customer, but not to one that does not exist.
  if (!IsNull(ped, "CODCLI")) {
    pedido::Binds c;
    if (OpenBound(c, "SELECT CODCLI FROM " + DBLocal("ENTIDADE", doc.empresa) + " WHERE CODCLI = " +
                         c(Text(ped, "CODCLI")))
            .empty())
      throw std::runtime_error("codcli/cnpj inválido.");
  }

  // The header fields given, each with the value (and type) the document loaded.
  pedido::Binds u;
  std::string update = "UPDATE " + doc.tabPedido + " SET DT_ALTERA = '" + HoraSQL(utils::Now(), true) + "'";
  for (const char* column : {"TAB_TRANS", "FRETE", "ENTREGA", "PERIODO", "OBS", "CODCLI", "DT_EMISSAO", "DT_FATURA",
                             "CODREP", "COLECAO", "CIF", "PGTO", "PER_DESC", "BLOQUEIO"}) {
    if (!IsNull(ped, column)) update += ",\n" + std::string(column) + " = " + u(FieldValue(ped, column));
  }
  update += "\nWHERE NUMERO = " + u(numero);

  Connection().startTransaction();
  ExecuteBound(u, update);
  const bool trocaItens = alterarItens && !doc.tbItens.empty();
  if (trocaItens) {
    ExecuteBound(byNumero, "DELETE FROM " + doc.tabItens + where);
    GravarItens(doc, numero);
  }
  GerarLogERP("PEDIDO", "ALTERACAO PEDIDO " + numero + ", TRANSP " + Text(ped, "TAB_TRANS"),
              TOperacaoLog::oplAlteracao, numero, "API", doc.empresa);
  Connection().commit();
  if (trocaItens) utils::GravarLogTxt("Pedido " + numero + " com alteração nos itens.");
  utils::GravarLogTxt("Pedido " + numero + " alterado com sucesso.");
  return bj::array{bj::object{{"resultado", "Pedido alterado com sucesso."}, {"pedido", numero}}};
}

void TServicePedido::InserirLinha(const std::string& insertSql, const std::vector<db::Field>& columns,
                                  const db::DataSet& row) {
  db::Query insert(insertSql);
  for (const db::Field& f : columns) {
    const int i = row.fieldIndex(f.name);
    insert.bind(f.name, i < 0 ? db::Value{} : row.value(static_cast<std::size_t>(i)));
  }
  Execute(insert);
}

}  // namespace navro::services
