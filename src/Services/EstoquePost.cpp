// Manual stock entries and exits, and transfers between deposits (POST
// "/Estoque", POST "/Estoque/Transferencia"). Each item is one transaction:
// its movements and its audit row stand or fall together; a failing item is
// reported and the others go on.
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include <boost/json/object.hpp>

#include "Classes/Estoque.h"
#include "Classes/EstoqueTransacao.h"
#include "Converter/Converter.h"
#include "Services/Estoque.h"
#include "Services/EstoqueRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using classes::TEstoque;
using classes::TOperacaoEstoque;
using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// Builds one column of the in-memory item table; text columns carry a size, and other kinds keep
// 0.
db::Field Campo(const char* name, db::FieldKind kind, int size = 0) {
  db::Field f;
  f.name = name;
  f.kind = kind;
  f.size = size;
  return f;
}

// The item table (TbItens); a transfer's items carry no deposit of their own.
std::vector<db::Field> CamposDosItens(bool comDeposito) {
  using db::FieldKind;
  // The deposit column is placed after "qualidade" only for entries and exits; transfers take
  // their deposits from the header.
  std::vector<db::Field> fields{Campo("barra", FieldKind::Text, 25), Campo("lote", FieldKind::Text, 15),
                                Campo("qualidade", FieldKind::Text, 1)};
  if (comDeposito) fields.push_back(Campo("deposito", FieldKind::Text, 6));
  for (db::Field f : {Campo("codigo", FieldKind::Text, 15), Campo("cor", FieldKind::Text, 6),
                      Campo("tam", FieldKind::Text, 4), Campo("qtde", FieldKind::Float),
                      Campo("valido", FieldKind::Boolean), Campo("motivo", FieldKind::Text, 100)})
    fields.push_back(std::move(f));
  return fields;
}

// A missing header member reads as "", which the checks in LerMovimento then refuse where a value
// is required.
std::string Membro(const bj::object& header, std::string_view key) {
  return MemberText(header, key).value_or("");
}

}  // namespace

TServiceEstoque::Movimento TServiceEstoque::LerMovimento(const std::string& sBody, bool transferencia,
                                                        const std::string& sEmpresa) {
  const HeaderItemsBody body = ParseHeaderItems(sBody, "itens inválidos.");
  // A body with no items is refused before any header check or query.
  if (!body.hasItens) throw std::runtime_error("itens inválidos.");
  Movimento mov;
  mov.empresa = sEmpresa;
  mov.documento = utils::Trim(Membro(body.header, "documento"));
  mov.tipoBaixa = utils::Trim(Membro(body.header, "tipo_bai"));
  mov.funcionario = utils::Trim(Membro(body.header, "funcionario"));
  if (transferencia) {
    mov.origem = utils::Trim(Membro(body.header, "deposito_orig"));
    mov.destino = utils::Trim(Membro(body.header, "deposito_dest"));
  } else {
    mov.operacao = utils::Trim(Membro(body.header, "operacao"));
  }

  if (mov.documento.empty()) throw std::runtime_error("documento inválido.");
  // The operation must be exactly "S" or "E", in upper case, after trimming.
  if (!transferencia && mov.operacao != "S" && mov.operacao != "E") throw std::runtime_error("operacao inválida.");
  // A blank code fails at once; only a non-blank one is looked up in the company's table.
  if (mov.tipoBaixa.empty() || !Existe("TABBAI", mov.tipoBaixa, sEmpresa))
    throw std::runtime_error("tipo_bai inválido.");
  if (mov.funcionario.empty() || !Existe("PESSOAL", mov.funcionario, sEmpresa))
    throw std::runtime_error("funcionario inválido.");

  // The items are loaded only after every header check has passed.
  mov.itens = LoadRows(CamposDosItens(!transferencia), body.itens);
  return mov;
}

// Works for any table with a CODIGO column, and is true when at least one row has that code.
bool TServiceEstoque::Existe(const char* tabela, const std::string& codigo, const std::string& sEmpresa) {
  SqlParams p;
  return !Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal(tabela, sEmpresa) + " WHERE CODIGO = " + p(codigo)), p)
              .empty();
}

void TServiceEstoque::ResolveItens(Movimento& mov, bool verificaSaldo, const std::string& depositoFixo) {
  db::DataSet& itens = mov.itens;
  const std::string tabEstoque = DBLocal("PA_ITEN", mov.empresa);
  for (itens.first(); !itens.eof(); itens.next()) {
    const std::string barra = utils::Trim(FieldText(itens, "barra"));
    db::DataSet achado;
    // Each call replaces achado, so after the bar-code loop it holds the result of the last query
    // that ran.
    auto busca = [&](const std::string& where, SqlParams& p) {
      achado = Open(PrepareSQL("SELECT CODIGO, COR, TAM FROM " + tabEstoque + where), p);
    };
    if (!barra.empty()) {
      // BARRA is tried first and BARRACLI only when BARRA finds nothing; the first hit wins.
      for (const char* coluna : {"BARRA", "BARRACLI"}) {
        SqlParams p;
        busca(std::string(" WHERE ") + coluna + " = " + p(barra), p);
        if (!achado.empty()) break;
      }
    } else {
      SqlParams p;
      busca(" WHERE CODIGO = " + p(FieldText(itens, "codigo")) + " AND COR = " + p(FieldText(itens, "cor")) +
                " AND TAM = " + p(FieldText(itens, "tam")),
            p);
    }
    // Each item starts out valid with an empty reason, so the checks below only have to mark
    // failures.
    SetFieldValue(itens, "valido", true);
    SetFieldValue(itens, "motivo", std::string());
    if (achado.empty()) {
      SetFieldValue(itens, "valido", false);
      SetFieldValue(itens, "motivo", std::string("Item não encontrado."));
      continue;
    }
    // When several stock rows match, the first one decides the item's code, colour and size.
    achado.first();
    // The item takes the stock row's code, colour and size, so an item sent by bar code carries
    // them for posting and for its error report.
    for (const char* campo : {"codigo", "cor", "tam"}) SetFieldValue(itens, campo, FieldText(achado, campo));
    // Entries skip the balance check; only exits and transfers reach it.
    if (!verificaSaldo) continue;

    // The stock row the movement will take from, with the defaults it will use.
    const std::string deposito = depositoFixo.empty() ? FieldText(itens, "deposito") : depositoFixo;
    const std::string lote = FieldText(itens, "lote");
    const std::string qualidade = FieldText(itens, "qualidade");
    SqlParams p;
    db::DataSet saldo = Open(
        PrepareSQL("SELECT QUANTIDADE FROM " + tabEstoque + " WHERE CODIGO = " + p(FieldText(itens, "codigo")) +
                   " AND COR = " + p(FieldText(itens, "cor")) + " AND TAM = " + p(FieldText(itens, "tam")) +
                   " AND LOTE = " + p(lote.empty() ? std::string("000000") : lote) + " AND DEPOSITO = " +
                   p(Blank(deposito) ? DepositoPadrao(mov.empresa) : deposito) + " AND TIPO = " +
                   p(qualidade.empty() ? std::string("1") : qualidade)),
        p);
    // With no stock row the available quantity is 0, so any positive quantity fails.
    double disponivel = 0;
    if (!saldo.empty()) {
      saldo.first();
      disponivel = FieldNumber(saldo, "QUANTIDADE");
    }
    // For example, 5 requested with 3 available marks the item "Estoque insuficiente.".
    if (FieldNumber(itens, "qtde") > disponivel) {
      SetFieldValue(itens, "valido", false);
      SetFieldValue(itens, "motivo", std::string("Estoque insuficiente."));
    }
  }
}

std::string TServiceEstoque::DepositoPadrao(const std::string& sEmpresa) {
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("DEPOSITO", sEmpresa) +
                                     " WHERE PRIORIDADE = " + p(std::string("1")) + " ORDER BY CODIGO"),
                          p);
  // The deposit with PRIORIDADE "1" and the lowest code is used; "0000" when no deposit has that
  // priority.
  if (rows.empty()) return "0000";
  rows.first();
  return FieldText(rows, "CODIGO");
}

// Fills every movement value except deposit, operation and balance check, which each caller sets
// for its movement.
void TServiceEstoque::PreparaMovimento(TEstoque& e, const Movimento& mov, bool bApp) {
  const db::DataSet& item = mov.itens;
  e.ECodigo = FieldText(item, "codigo");
  e.ECor = FieldText(item, "cor");
  e.ETamanho = FieldText(item, "tam");
  e.ELote = FieldText(item, "lote");
  e.EQualidade = FieldText(item, "qualidade");
  e.EQuantidade = FieldNumber(item, "qtde");
  e.EDocumento = mov.documento;
  e.EFuncionario = mov.funcionario;
  e.ETipoBaixa = mov.tipoBaixa;
  e.EDescricao = bApp ? "NAVRO Gestão" : "API";
  e.EData = utils::Now();
  e.ETipo = "MN";
  e.EEmpresa = mov.empresa;
}

void TServiceEstoque::PostaItens(Movimento& mov, const std::function<void()>& postaItem) {
  db::DataSet& itens = mov.itens;
  for (itens.first(); !itens.eof(); itens.next()) {
    // Items already marked invalid during resolution are not posted.
    if (!std::get<bool>(FieldValue(itens, "valido"))) continue;
    try {
      // Each valid item runs in its own transaction, so a failing item does not undo the items
      // posted before it.
      classes::EmTransacao(Connection(), postaItem);
    } catch (const std::exception& e) {
      SetFieldValue(itens, "valido", false);
      // The message is cut to 100 characters, the size of the "motivo" column.
      SetFieldValue(itens, "motivo", estoque::Primeiros(e.what(), 100));
    }
  }
}

boost::json::array TServiceEstoque::Post(const std::string& sBody, const std::string& sUsuario,
                                         const std::string& sEmpresa, bool bApp) {
  Movimento mov = LerMovimento(sBody, false, sEmpresa);
  const bool saida = mov.operacao == "S";
  // Only exits check the balance when items are resolved; entries need only be found.
  ResolveItens(mov, saida, "");
  const std::string usuario = bApp ? sUsuario : "API";

  PostaItens(mov, [&] {
    const db::DataSet& item = mov.itens;
    TEstoque e;
    PreparaMovimento(e, mov, bApp);
    // The item's own deposit is passed as sent, and it may be blank.
    e.EDeposito = FieldText(item, "deposito");
    e.EOperacao = saida ? TOperacaoEstoque::opSaida : TOperacaoEstoque::opEntrada;
    e.EValidaSaldo = saida;
    e.MovimentaEstoqueProduto(false);
    const std::string codigo = FieldText(item, "codigo");
    GerarLogERP("ESTOQUE DE PRODUTO",
                std::string(saida ? "SAIDA" : "ENTRADA") + " DE ESTOQUE DE PRODUTO " + codigo + " - " + mov.documento,
                TOperacaoLog::oplMovimentacao, codigo, usuario, sEmpresa);
  });

  bj::array erros;
  db::DataSet& itens = mov.itens;
  for (itens.first(); !itens.eof(); itens.next()) {
    if (std::get<bool>(FieldValue(itens, "valido"))) continue;
    bj::object erro;
    // Items sent by bar code are reported by bar code; the others by code, colour and size.
    if (const std::string barra = FieldText(itens, "barra"); !Blank(barra)) {
      erro["barra"] = barra;
    } else {
      for (const char* campo : {"codigo", "cor", "tam"}) erro[campo] = FieldText(itens, campo);
    }
    for (const char* campo : {"lote", "qualidade", "deposito", "motivo"}) erro[campo] = FieldText(itens, campo);
    erros.emplace_back(std::move(erro));
  }
  bj::object answer{{"resultado", "Movimentação concluída."}, {"documento", mov.documento}};
  answer["itens_erro"] = std::move(erros);
  // "itens" lists every item, valid or not, with its final valido and motivo.
  answer["itens"] = *converter::TConverter::ForDataSet(itens).RowsToJSON(converter::ncLowerCase);
  return bj::array{std::move(answer)};
}

boost::json::array TServiceEstoque::PostTransferencia(const std::string& sBody, const std::string& sUsuario,
                                                      const std::string& sEmpresa, bool bApp) {
  Movimento mov = LerMovimento(sBody, true, sEmpresa);
  // The balance is checked in the origin deposit, whatever deposit the items carry.
  ResolveItens(mov, true, mov.origem);
  const std::string usuario = bApp ? sUsuario : "API";

  PostaItens(mov, [&] {
    const db::DataSet& item = mov.itens;
    TEstoque e;
    PreparaMovimento(e, mov, bApp);
    e.EDeposito = mov.origem;
    e.EOperacao = TOperacaoEstoque::opSaida;
    e.EValidaSaldo = true;
    e.MovimentaEstoqueProduto(false);
    // The entry is prepared again from the same item before the destination deposit is set, and it
    // runs in the same transaction as the exit.
    PreparaMovimento(e, mov, bApp);
    e.EDeposito = mov.destino;
    e.EOperacao = TOperacaoEstoque::opEntrada;
    e.EValidaSaldo = false;
    e.MovimentaEstoqueProduto(false);
    const std::string codigo = FieldText(item, "codigo");
    GerarLogERP("TRANSF. DE DEPOSITO - PROD.",
                "PROD.:" + codigo + " COR:" + FieldText(item, "cor") + " ORIG.:" + mov.origem + " DEST.:" +
                    mov.destino + " QTDE:" + estoque::TextoQuantidade(FieldNumber(item, "qtde")) +
                    " LOTE:" + FieldText(item, "lote"),
                TOperacaoLog::oplMovimentacao, codigo, usuario, sEmpresa);
  });

  // Transfers give no "itens_erro"; failed items show only through valido and motivo in "itens".
  bj::object answer{{"resultado", "Movimentação concluída."}, {"documento", mov.documento}};
  answer["itens"] = *converter::TConverter::ForDataSet(mov.itens).RowsToJSON(converter::ncLowerCase);
  return bj::array{std::move(answer)};
}

}  // namespace navro::services
