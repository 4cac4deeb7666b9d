// Create or change of an order from a JSON document (POST "/Pedido").
#include <algorithm>
#include <tuple>
#include <stdexcept>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Services/DateMembers.h"
#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// Numbers of header retries after a duplicate order number: six numbers in all.
constexpr int kNumberRetries = 5;

// A date member that the converter would silently turn into today's date is
// refused instead: the required dates with their own messages, others with
// the converter's message for malformed fields.
void CheckDates(const bj::object& obj, const std::vector<db::Field>& fields) {
  // MalformedDateMember yields the first date member of the object that would not convert, checked
  // against the given columns, so held fields appended later are never checked here.
  const std::optional<std::string> key = MalformedDateMember(obj, fields);
  if (!key) return;
  // These three messages are the same ones IncluirPedido throws when the dates are missing, so a
  // bad date and an absent one read alike to the caller.
  if (*key == "dt_emissao" || *key == "dt_fatura" || *key == "entrega") throw std::runtime_error(*key + " inválido");
  throw std::runtime_error("Campo em formato inválido: " + *key);
}

// Only name, kind and size are set; every other Field member keeps its default.
db::Field HeldField(const char* name, db::FieldKind kind, int size) {
  db::Field f;
  f.name = name;
  f.kind = kind;
  f.size = size;
  return f;
}

// The kinds for which NumberFor stores an integer instead of a double.
bool IntegerKind(db::FieldKind k) {
  return k == db::FieldKind::SmallInt || k == db::FieldKind::Integer || k == db::FieldKind::ShortInt ||
         k == db::FieldKind::LongWord || k == db::FieldKind::LargeInt || k == db::FieldKind::AutoInc;
}

// A number for a field, as integer for integer columns.
db::Value NumberFor(const db::DataSet& rows, std::string_view field, double value) {
  // A negative index means the dataset has no such field, and the value stays a double; for an
  // integer column the cast truncates, so 12.7 is stored as 12.
  const int i = rows.fieldIndex(field);
  if (i >= 0 && IntegerKind(rows.fields()[static_cast<std::size_t>(i)].kind))
    return static_cast<std::int64_t>(value);
  return value;
}

}  // namespace

// Only the first element of the body array is read; any later elements are ignored.
TServicePedido::Documento TServicePedido::LerDocumento(const std::string& sBody) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty() || !body[0].is_object())
    throw std::runtime_error("O primeiro elemento do corpo deve ser o objeto do pedido.");
  const bj::object& header = body[0].as_object();

  Documento doc;
  // The company is read first because every table name below is built from it.
  doc.empresa = pedido::MemberText(header, "empresa");
  doc.tabPedido = DBLocal("PEDIDO", doc.empresa);
  doc.tabItens = DBLocal("PED_ITEN", doc.empresa);

  std::vector<db::Field> fields = TableColumns(doc.tabPedido);
  // The dates are checked before the converter fills the dataset, because after filling a
  // malformed date would already have become today's date.
  CheckDates(header, fields);
  // The document's keys that are no PEDIDO columns, held while the request runs.
  using db::FieldKind;
  // The held columns are appended after CheckDates, so only real PEDIDO columns are date-checked,
  // and before the dataset is built, so the converter can fill them from the document.
  for (auto [name, kind, size] :
       {std::tuple{"CNPJ", FieldKind::Text, 18}, {"VALIDAR_ESTOQUE", FieldKind::Text, 1},
        {"CALCULAR_COMISSAO", FieldKind::Text, 1}, {"OBS_PRODUCAO", FieldKind::Memo, 0},
        {"COLECAO_ESTOQUE", FieldKind::Text, 200}, {"EMPRESA", FieldKind::Text, 4}, {"CODCOND", FieldKind::Text, 5}})
    fields.push_back(HeldField(name, kind, size));
  doc.tbPedido = db::DataSet(std::move(fields));
  converter::TConverter::ForJSON(bj::value(header)).FillDataSet(doc.tbPedido);
  // Positions the dataset on its single header row, which every later FieldText and SetFieldValue
  // on it reads or writes.
  doc.tbPedido.first();

  // The collections are read only when stock is to be validated; otherwise colecoesEstoque stays
  // empty.
  if (FieldText(doc.tbPedido, "VALIDAR_ESTOQUE") == "S") {
    if (auto it = header.find("colecao_estoque"); it != header.end() && !it->value().is_null()) {
      if (!it->value().is_array()) throw std::runtime_error("colecao_estoque inválido.");
      for (const bj::value& c : it->value().get_array()) {
        // Non-string entries are serialized and stripped of quotes, so the number 12 becomes the
        // code "12".
        std::string code = c.is_string() ? std::string(c.get_string()) : bj::serialize(c);
        code = utils::ReplaceAll(code, "\"", "");
        doc.colecoesEstoque.push_back(code);
      }
    }
  }

  std::vector<db::Field> itemFields = TableColumns(doc.tabItens);
  // temItens becomes true even for an empty array; Post tells the two apart through
  // tbItens.empty().
  if (auto it = header.find("itens"); it != header.end() && !it->value().is_null()) {
    if (!it->value().is_array()) throw std::runtime_error("itens inválido.");
    for (const bj::value& item : it->value().get_array()) {
      if (!item.is_object()) throw std::runtime_error("itens inválido.");
      CheckDates(item.get_object(), itemFields);
    }
    doc.temItens = true;
  }
  // Like the header's held columns, these are appended after the item dates are checked, so
  // CheckDates never sees them.
  for (auto [name, size] : {std::pair{"BARRA", 13}, {"DEPOSITO", 6}, {"COLECAO_RESERVAR", 1}})
    itemFields.push_back(HeldField(name, db::FieldKind::Text, size));
  doc.tbItens = db::DataSet(std::move(itemFields));
  // Without an "itens" member the item dataset keeps its columns but has no rows.
  if (doc.temItens) converter::TConverter::ForJSON(header.at("itens")).FillDataSet(doc.tbItens);
  return doc;
}

boost::json::array TServicePedido::Post(const std::string& sBody, const std::string& sAlterarItens) {
  Documento doc = LerDocumento(sBody);
  db::DataSet& ped = doc.tbPedido;
  // An order without NUMERO is a new one; one with a NUMERO is a change of an existing order.
  const bool novo = FieldText(ped, "NUMERO").empty();
  // An empty item list is no more an order than a missing one.
  if (novo && (!doc.temItens || doc.tbItens.empty()))
    throw std::runtime_error("Pedido não pode ser gravado sem itens");

  // FATURA is always 100, whatever the document sent.
  SetFieldValue(ped, "FATURA", NumberFor(ped, "FATURA", 100));
  if (const std::string codcond = FieldText(ped, "CODCOND"); !codcond.empty()) {
    SqlParams b;
    // A code the customer's column cannot hold names no condition (Open finds no row).
    db::DataSet cond = Open(PrepareSQL("SELECT NRPAR, NRDIA, PRAZOINI FROM " + DBLocal("CONDICAO", doc.empresa) +
                                       " WHERE CODCOND = " + b(codcond)),
                            b);
    // When no condition is found, PGTO keeps whatever the document gave.
    if (!cond.empty()) {
      cond.first();
      // For example NRPAR 2, NRDIA 28, PRAZOINI 14 gives "28 56 ": the first field is NRDIA
      // because 0 < 14 < 28, then 28 × 2.
      SetFieldValue(ped, "PGTO",
                    pedido::PgtoDaCondicao(static_cast<long long>(FieldNumber(cond, "NRPAR")),
                                           static_cast<long long>(FieldNumber(cond, "NRDIA")),
                                           static_cast<long long>(FieldNumber(cond, "PRAZOINI"))));
    }
  }
  // Defaults are filled only where the document left the field null or blank.
  if (FieldIsNull(ped, "DTDIGITA")) SetFieldValue(ped, "DTDIGITA", utils::Today());
  if (Blank(FieldText(ped, "MOEDA"))) SetFieldValue(ped, "MOEDA", std::string("0"));
  if (Blank(FieldText(ped, "SIT_DUP"))) SetFieldValue(ped, "SIT_DUP", std::string("0"));
  // PERIODO gets its default only on a new order, so a change never writes it implicitly.
  if (novo && Blank(FieldText(ped, "PERIODO"))) SetFieldValue(ped, "PERIODO", std::string("0000"));

  const bool alterarItens = sAlterarItens == "S";
  if (novo || alterarItens) {
    // Items are prepared before anything is written, so a stock shortage returns its error array
    // without touching the database.
    if (auto shortage = PrepararItens(doc)) return *shortage;
  }
  return novo ? IncluirPedido(doc) : AlterarPedido(doc, alterarItens);
}

std::optional<boost::json::array> TServicePedido::PrepararItens(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  db::DataSet& itens = doc.tbItens;
  // PrazoMedio reads PGTO after Post may have replaced it from the payment condition, so the
  // commission uses the terms that will be stored.
  const int prazo = pedido::PrazoMedio(FieldText(ped, "PGTO"));
  const bool calcular = FieldText(ped, "CALCULAR_COMISSAO") == "S";
  std::vector<pedido::RegraComissao> regras;
  if (calcular) regras = RegrasComissao(FieldText(ped, "CODREP"));

  double totalComissao = 0, totalPedido = 0;
  // First pass: each item is resolved through ValidarItem and its commission is worked out.
  for (itens.first(); !itens.eof(); itens.next()) {
    const ItemEncontrado item =
        ValidarItem(FieldText(itens, "TIPO"), FieldText(itens, "BARRA"), doc.empresa, FieldText(itens, "CODIGO"),
                    FieldText(itens, "COR"), FieldText(itens, "TAM"));
    SetFieldValue(itens, "CODIGO", item.codigo);
    SetFieldValue(itens, "COR", item.cor);
    SetFieldValue(itens, "TAM", item.tam);
    SetFieldValue(itens, "COLECAO_RESERVAR", item.reservar);
    // These columns are always zeroed here, overriding any values the document sent.
    for (const char* zero : {"QTDE_F", "QTDE_CANC", "INDICE2", "PERC_COMISSAO", "IPI", "MARGEM", "BONIF", "CUSTO",
                             "INDICE", "IMPOSTOS", "VALOR_ST"})
      SetFieldValue(itens, zero, NumberFor(itens, zero, 0));
    SetFieldValue(itens, "QUALIDADE", NumberFor(itens, "QUALIDADE", 1));
    SetFieldValue(itens, "DESC_PACK", std::string());

    // The value is PRECO × QTDE; DESCONTO is not taken off.
    const double valor = FieldNumber(itens, "PRECO") * FieldNumber(itens, "QTDE");
    if (calcular) {
      double percent = pedido::ComissaoCascade(
          regras, {FieldText(ped, "CODREP"), FieldText(ped, "TAB_PRE"), prazo, FieldNumber(itens, "DESCONTO"),
                   item.marca, item.linha, item.grupo, item.codigo});
      // When no rule gives a percentage, the header's COM2 is used.
      if (percent == 0) percent = FieldNumber(ped, "COM2");
      // A negative percentage is stored as 0 and adds nothing; for example a value of 200 at 5
      // percent adds 10 to totalComissao.
      if (percent <= 0)
        percent = 0;
      else
        totalComissao += valor / 100 * percent;
      SetFieldValue(itens, "PERC_COMISSAO", NumberFor(itens, "PERC_COMISSAO", percent));
    }
    // Every item counts toward the order total, including those without commission.
    totalPedido += valor;
  }

  if (FieldText(ped, "VALIDAR_ESTOQUE") == "S") {
    bj::array faltas;
    // Second pass: only items whose COLECAO_RESERVAR is "N" are checked against stock.
    for (itens.first(); !itens.eof(); itens.next()) {
      if (FieldText(itens, "COLECAO_RESERVAR") != "N") continue;
      const double saldo = SaldoEstoque(FieldText(itens, "CODIGO"), FieldText(itens, "COR"),
                                        static_cast<long long>(FieldNumber(itens, "QTDE")), doc.empresa,
                                        doc.colecoesEstoque, FieldText(itens, "BARRA"), FieldText(itens, "DEPOSITO"),
                                        FieldText(itens, "TAM"));
      if (saldo < 0)
        faltas.push_back(bj::object{{"codigo", FieldText(itens, "CODIGO")}, {"cor", FieldText(itens, "COR")},
                                    {"tam", FieldText(itens, "TAM")}});
    }
    // All shortages are reported together, and COM1 and COM2 are left unchanged.
    if (!faltas.empty())
      return bj::array{bj::object{{"method-error-400", "Pedido inválido, Item com estoque insuficiente:"},
                                  {"itens", std::move(faltas)}}};
  }

  // Parameter FIN 10 chooses the field that receives the order's average commission: "1" COM1, "2"
  // COM2, "3" both, and any other value neither.
  const std::string destino = utils::Trim(BuscarParametro("FIN", 10, doc.empresa));
  if (totalComissao > 0 && totalPedido != 0) {
    // Weighted by item value: a commission total of 15 on an order total of 300 gives 5 percent.
    const double percent = totalComissao / totalPedido * 100;
    if (destino == "1" || destino == "3") SetFieldValue(ped, "COM1", NumberFor(ped, "COM1", percent));
    if (destino == "2" || destino == "3") SetFieldValue(ped, "COM2", NumberFor(ped, "COM2", percent));
  }
  return std::nullopt;
}

boost::json::array TServicePedido::IncluirPedido(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  if (const std::string cnpj = FieldText(ped, "CNPJ"); !cnpj.empty())
    SetFieldValue(ped, "CNPJ", utils::FormatarCNPJ(cnpj));

  const std::string cnpj = FieldText(ped, "CNPJ");
  const std::string codcli = FieldText(ped, "CODCLI");
  SqlParams b;
  // WHERE 1 = 2 lets each given key be added with OR; when neither CNPJ nor CODCLI is given, no
  // row is found and the order is refused.
  std::string lookup = "SELECT CODCLI, CNPJ FROM " + DBLocal("ENTIDADE", doc.empresa) + "\nWHERE 1 = 2";
  if (!Blank(cnpj)) lookup += "\nOR CNPJ = " + b(cnpj);
  if (!Blank(codcli)) lookup += "\nOR CODCLI = " + b(codcli);
  // When CNPJ and CODCLI point to different customers, the row with the lowest CODCLI wins, and
  // both header fields are overwritten from it.
  db::DataSet cliente = Open(PrepareSQL(lookup + "\nORDER BY CODCLI"), b);
  if (cliente.empty()) throw std::runtime_error("codcli/cnpj inválido.");
  cliente.first();
  SetFieldValue(ped, "CNPJ", FieldText(cliente, "CNPJ"));
  SetFieldValue(ped, "CODCLI", FieldText(cliente, "CODCLI"));

  // A customer order number already stored under another order is refused, and the message reports
  // the lowest existing NUMERO.
  if (const std::string pedCli = FieldText(ped, "PED_CLI"); !Blank(pedCli)) {
    SqlParams p;
    db::DataSet existente = Open(
        PrepareSQL("SELECT NUMERO FROM " + doc.tabPedido + " WHERE PED_CLI = " + p(pedCli) + "\nORDER BY NUMERO"), p);
    if (!existente.empty()) {
      existente.first();
      throw std::runtime_error("Pedido " + pedCli + " já está registrado no sistema NAVRO com o número " +
                               FieldText(existente, "NUMERO"));
    }
  }
  if (Blank(FieldText(ped, "CODREP"))) throw std::runtime_error("codrep inválido");
  if (FieldIsNull(ped, "DT_EMISSAO")) throw std::runtime_error("dt_emissao inválido");
  if (FieldIsNull(ped, "DT_FATURA")) throw std::runtime_error("dt_fatura inválido");
  if (FieldIsNull(ped, "ENTREGA")) throw std::runtime_error("entrega inválido");
  // Empty FINANCEIRO and BLOQUEIO fields are taken from the VEN parameters 210 and 160.
  if (Blank(FieldText(ped, "FINANCEIRO"))) SetFieldValue(ped, "FINANCEIRO", BuscarParametro("VEN", 210, doc.empresa));
  if (Blank(FieldText(ped, "BLOQUEIO"))) SetFieldValue(ped, "BLOQUEIO", BuscarParametro("VEN", 160, doc.empresa));
  SetFieldValue(ped, "DT_ALTERA", utils::Now());

  // GravarPedido leaves the transaction open; everything up to the commit below belongs to the
  // same transaction.
  const std::string numero = GravarPedido(doc);

  SqlParams e;
  db::DataSet endereco = Open(PrepareSQL(
      "SELECT ENTIDADE.END_ENT, ENTIDADE.NUM_ENT, ENTIDADE.COMP_ENT, ENTIDADE.CEP_ENT, ENTIDADE.BAIRRO_ENT,\n"
      "CIDADE.NOME_CID, CIDADE.COD_EST\n"
      "FROM " + DBLocal("ENTIDADE", doc.empresa) + " ENTIDADE\n"
      "INNER JOIN " + DBLocal("CADCEP", doc.empresa) + " CADCEP ON (CADCEP.CEP = ENTIDADE.CEP_ENT)\n"
      "INNER JOIN " + DBLocal("CIDADE", doc.empresa) + " CIDADE ON (CIDADE.COD_CID = CADCEP.COD_CID)\n"
      "WHERE ENTIDADE.CODCLI = " + e(FieldText(ped, "CODCLI"))), e);
  // A customer with no address joined through CADCEP and CIDADE gets no PEDIDO4 row, and with it
  // OBS_PRODUCAO is not stored.
  if (!endereco.empty()) {
    endereco.first();
    const std::string nota = "ENDERECO DE ENTREGA:\r\n" + FieldText(endereco, "END_ENT") + " - " +
                             FieldText(endereco, "NUM_ENT") + " - " + FieldText(endereco, "COMP_ENT") + "\r\nCEP: " +
                             FieldText(endereco, "CEP_ENT") + " - " + FieldText(endereco, "BAIRRO_ENT") + "\r\n" +
                             FieldText(endereco, "NOME_CID") + " - " + FieldText(endereco, "COD_EST");
    db::Query insert("INSERT INTO " + DBLocal("PEDIDO4", doc.empresa) +
                     " (NUMERO, AGENDAMENTO, OBS_PRODUCAO) VALUES (:NUMERO, :AGENDAMENTO, :OBS_PRODUCAO)");
    insert.bind("NUMERO", numero).bind("AGENDAMENTO", nota).bind("OBS_PRODUCAO", FieldValue(ped, "OBS_PRODUCAO"));
    Execute(insert);
  }

  // The audit row is the last write of the order's transaction.
  GerarLogERP("PEDIDO",
              "CADASTRO PEDIDO " + numero + ", CLIENTE " + FieldText(ped, "CODCLI") + ", DT FAT " +
                  FieldText(ped, "DT_FATURA"),
              TOperacaoLog::oplInclusao, numero, "API", doc.empresa);
  Connection().commit();
  // The text log is written only after the commit succeeds.
  utils::GravarLogTxt("Pedido " + numero + " inserido com sucesso.");
  return bj::array{bj::object{{"resultado", "Pedido cadastrado com sucesso."}, {"pedido", numero}}};
}

std::string TServicePedido::GravarPedido(Documento& doc) {
  db::DataSet& ped = doc.tbPedido;
  const std::string tabCom = DBLocal("PED_COM", doc.empresa);

  // A fresh number is allocated on each try; up to kNumberRetries + 1 numbers are tried before a
  // duplicate key propagates.
  const std::string numero = pedido::WriteWithNumberRetries(
      [&] { return ProximoERP(doc.empresa, "PEDIDO", "NUMERO", 5); },
      [&](const std::string& candidate) {
        SetFieldValue(ped, "NUMERO", candidate);
        // Each try starts its own transaction and rolls it back on any failure before rethrowing,
        // so a retry always starts clean.
        Connection().startTransaction();
        try {
          InsertRow(doc.tabPedido, ped);
        } catch (...) {
          Connection().rollback();
          throw;
        }
      },
      [](const std::exception& e) {
        // Only a database error flagged as a duplicate key leads to a new number; any other
        // failure ends the insert.
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        return dbError && dbError->duplicateKey();
      },
      kNumberRetries);
  // Items and the PED_COM row are written only after the header insert succeeds, inside the
  // transaction that try opened.
  GravarItens(doc, numero);
  InsertRow(tabCom, ped);
  return numero;
}

void TServicePedido::GravarItens(Documento& doc, const std::string& numero) {
  db::DataSet& itens = doc.tbItens;
  // With no items there is nothing to number or insert.
  if (itens.empty()) return;

  struct Key {
    std::size_t row;
    std::string codigo, cor, tam;
    double preco;
  };
  std::vector<Key> keys;
  // The row position is stored with its sort key so each row can be revisited after sorting.
  for (itens.first(); !itens.eof(); itens.next())
    keys.push_back({itens.recNo(), FieldText(itens, "CODIGO"), FieldText(itens, "COR"), FieldText(itens, "TAM"),
                    FieldNumber(itens, "PRECO")});
  // The stable sort keeps rows with equal keys in document order. For example A/10/blue, A/10/red,
  // A/12 and B/5 come out in that order and receive ORDEM 1, 1, 2, 3.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return std::tie(a.codigo, a.preco, a.cor, a.tam) < std::tie(b.codigo, b.preco, b.cor, b.tam);
  });
  std::vector<pedido::ItemKey> sorted;
  for (const Key& k : keys) sorted.push_back({k.codigo, k.preco});
  const std::vector<int> ordem = pedido::OrdemGroups(sorted);

  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Rows are inserted in sorted order, not document order.
    itens.moveTo(keys[i].row);
    SetFieldValue(itens, "NUMERO", numero);
    SetFieldValue(itens, "ORDEM", NumberFor(itens, "ORDEM", ordem[i]));
    // A NR_ITEM sent by the document is kept; otherwise the item's ORDEM is used.
    if (FieldIsNull(itens, "NR_ITEM")) SetFieldValue(itens, "NR_ITEM", NumberFor(itens, "NR_ITEM", ordem[i]));
    InsertRow(doc.tabItens, itens);
  }
}

boost::json::array TServicePedido::AlterarPedido(Documento& doc, bool alterarItens) {
  db::DataSet& ped = doc.tbPedido;
  const std::string numero = FieldText(ped, "NUMERO");
  // Blank also catches a NUMERO of only spaces, which Post counts as an existing order.
  if (Blank(numero)) throw std::runtime_error("pedido inválido para alteração.");
  SqlParams byNumero;
  const std::string where = "\nWHERE NUMERO = " + byNumero(numero);
  // The order must already exist before any change is made.
  if (Open(PrepareSQL("SELECT NUMERO FROM " + doc.tabPedido + where), byNumero).empty())
    throw std::runtime_error("pedido não encontrado para alteração.");
  // A change may move the order to another customer, but not to one that does not exist.
  if (!FieldIsNull(ped, "CODCLI")) {
    SqlParams c;
    if (Open(PrepareSQL("SELECT CODCLI FROM " + DBLocal("ENTIDADE", doc.empresa) + " WHERE CODCLI = " +
                         c(FieldText(ped, "CODCLI"))), c)
            .empty())
      throw std::runtime_error("codcli/cnpj inválido.");
  }

  // The header fields given, each with the value (and type) the document loaded.
  SqlParams u;
  // DT_ALTERA is always set; the listed columns follow only when the document gave them a non-null
  // value, so columns it left out keep their stored values.
  std::string update = "UPDATE " + doc.tabPedido + " SET DT_ALTERA = '" + HoraSQL(utils::Now(), true) + "'";
  for (const char* column : {"TAB_TRANS", "FRETE", "ENTREGA", "PERIODO", "OBS", "CODCLI", "DT_EMISSAO", "DT_FATURA",
                             "CODREP", "COLECAO", "CIF", "PGTO", "PER_DESC", "BLOQUEIO"}) {
    if (!FieldIsNull(ped, column)) update += ",\n" + std::string(column) + " = " + u(FieldValue(ped, column));
  }
  update += "\nWHERE NUMERO = " + u(numero);

  // The transaction starts only after every check has passed.
  Connection().startTransaction();
  Execute(PrepareSQL(update), u);
  // Items are replaced only when requested and the list is non-empty; an empty list leaves the
  // stored items unchanged.
  const bool trocaItens = alterarItens && !doc.tbItens.empty();
  if (trocaItens) {
    // The stored items are deleted with the same bound number used in the existence check, then
    // GravarItens renumbers the new ones from 1.
    Execute(PrepareSQL("DELETE FROM " + doc.tabItens + where), byNumero);
    GravarItens(doc, numero);
  }
  GerarLogERP("PEDIDO", "ALTERACAO PEDIDO " + numero + ", TRANSP " + FieldText(ped, "TAB_TRANS"),
              TOperacaoLog::oplAlteracao, numero, "API", doc.empresa);
  Connection().commit();
  // Both text log lines are written only after the commit succeeds.
  if (trocaItens) utils::GravarLogTxt("Pedido " + numero + " com alteração nos itens.");
  utils::GravarLogTxt("Pedido " + numero + " alterado com sucesso.");
  return bj::array{bj::object{{"resultado", "Pedido alterado com sucesso."}, {"pedido", numero}}};
}

}  // namespace navro::services
