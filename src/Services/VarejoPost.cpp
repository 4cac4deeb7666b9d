// Recording a sale or budget of the shop counter (POST "/VendaVarejo").
#include <algorithm>
#include <stdexcept>
#include <tuple>

#include <boost/json/object.hpp>

#include "Classes/Estoque.h"
#include "Classes/EstoqueTransacao.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Services/Varejo.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;
using providers::TOperacaoLog;

namespace {

// Used both when a saved row blocks the number and when an insert meets a duplicate key.
const std::string kVendaCadastrada = "codven inválido. Venda já cadastrada.";

// A line of the body with what the checks and the writes need.
struct Linha {
  // Code, colour, size, trimmed deposit and quantity, as read from the loaded line.
  varejo::LinhaVenda item;
  // Trimmed. When empty, the quantity helpers cover every lot.
  std::string lote;
  std::size_t row = 0;  // its row in the loaded lines
};

// True only for a database error flagged as a duplicate key. Any other exception gives false and
// is thrown again unchanged.
bool DuplicateKey(const std::exception& e) {
  const auto* dbError = dynamic_cast<const db::DbError*>(&e);
  return dbError && dbError->duplicateKey();
}

}  // namespace

// Equals leaves the lot or deposit out when it is empty, so an empty lot sums the item across
// every lot. An aggregate without GROUP BY returns one row, which first() positions on.
double TServiceVarejo::QtdeEstoque(const varejo::LinhaVenda& l, const std::string& lote, const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT SUM(QUANTIDADE) AS QTDE FROM " + DBLocal("PA_ITEN", sEmpresa) +
                    "\nWHERE CODIGO = " + p(l.codigo) + " AND COR = " + p(l.cor) + " AND TAM = " + p(l.tam) +
                    " AND TIPO = '1'" + p.Equals("LOTE", lote) + p.Equals("DEPOSITO", l.deposito);
  db::DataSet rows = Open(PrepareSQL(sql), p);
  rows.first();
  return FieldNumber(rows, "QTDE");
}

// codven's own lines are excluded, so a budget being replaced does not count against itself.
double TServiceVarejo::QtdeOrcamentos(const varejo::LinhaVenda& l, const std::string& lote, long long codven,
                                      const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT SUM(IT.QUANTIDADE) AS QTDE FROM " + DBLocal("ITVENDA", sEmpresa) + " IT\nINNER JOIN " +
                    DBLocal("VENDA", sEmpresa) + " V ON (V.CODVEN = IT.CODVEN)\nWHERE IT.CODIGO = " + p(l.codigo) +
                    " AND IT.COR = " + p(l.cor) + " AND IT.TAM = " + p(l.tam) + p.Equals("IT.DEPOSITO", l.deposito) +
                    p.Equals("IT.LOTE", lote) + "\nAND IT.CODVEN <> " + p(static_cast<std::int64_t>(codven)) +
                    "\nAND V.CANCELADA = '0' AND V.FECHADA = '0' AND V.TROCA = '0' AND V.DEVOLUCAO = '0' AND "
                    "V.ORCAMENTO = '1'";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  rows.first();
  return FieldNumber(rows, "QTDE");
}

// The reserved quantity is narrowed by deposit and lot only when they are given.
double TServiceVarejo::QtdeReservada(const varejo::LinhaVenda& l, const std::string& lote,
                                     const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT SUM(QTDE) AS QTDE FROM " + DBLocal("PED_RESERVA", sEmpresa) + "\nWHERE CODIGO = " +
                    p(l.codigo) + " AND COR = " + p(l.cor) + " AND TAM = " + p(l.tam) +
                    p.Equals("DEPOSITO", l.deposito) + p.Equals("LOTE", lote);
  db::DataSet rows = Open(PrepareSQL(sql), p);
  rows.first();
  return FieldNumber(rows, "QTDE");
}

// Only positive line quantities of orders whose BLOQUEIO and FINANCEIRO are '1' count. Lot and
// deposit are not filtered, so the sum covers every deposit.
double TServiceVarejo::QtdePedidos(const varejo::LinhaVenda& l, const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT SUM(PI.QTDE) AS QTDE FROM " + DBLocal("PED_ITEN", sEmpresa) + " PI\nINNER JOIN " +
                    DBLocal("PEDIDO", sEmpresa) + " P ON (P.NUMERO = PI.NUMERO)\nWHERE PI.CODIGO = " + p(l.codigo) +
                    " AND PI.COR = " + p(l.cor) + " AND PI.TAM = " + p(l.tam) +
                    " AND PI.QTDE > 0\nAND P.BLOQUEIO = '1' AND P.FINANCEIRO = '1'";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  rows.first();
  return FieldNumber(rows, "QTDE");
}

void TServiceVarejo::TravarEstoque(const varejo::LinhaVenda& l, const std::string& lote, const std::string& sEmpresa) {
  // A write that changes nothing takes the rows' write locks: a second till
  // selling from them waits here (or fails on the conflict) until this sale
  // ends, and then counts the stock this sale left.
  SqlParams p;
  // With an empty lot or deposit, the item's rows in every lot or deposit are locked.
  Execute(PrepareSQL("UPDATE " + DBLocal("PA_ITEN", sEmpresa) + " SET QUANTIDADE = QUANTIDADE\nWHERE CODIGO = " +
                     p(l.codigo) + " AND COR = " + p(l.cor) + " AND TAM = " + p(l.tam) + " AND TIPO = '1'" +
                     p.Equals("LOTE", lote) + p.Equals("DEPOSITO", l.deposito)),
          p);
}

boost::json::array TServiceVarejo::PostVendaVarejo(const std::string& sUsuario, const std::string& sEmpresa,
                                                   const std::string& sBody) {
  // The body: checked and loaded before anything is read or written.
  const HeaderItemsBody body = ParseHeaderItems(sBody, "itens inválido.");
  const std::string tabVenda = DBLocal("VENDA", sEmpresa);
  // VENDA has no TIPO_VENDA column, so a one-character text field is added to load the body's
  // tipo_venda along with the table's columns.
  std::vector<db::Field> headerFields = TableColumns(tabVenda);
  db::Field tipoVenda;
  tipoVenda.name = "TIPO_VENDA";
  tipoVenda.kind = db::FieldKind::Text;
  tipoVenda.size = 1;
  headerFields.push_back(tipoVenda);
  db::DataSet venda = LoadRows(headerFields, bj::array{body.header});
  venda.first();
  db::DataSet itens = LoadRows(TableColumns(DBLocal("ITVENDA", sEmpresa)), body.itens);
  // Read straight from the header object. A missing member gives "".
  const std::string observacao = MemberText(body.header, "observacao").value_or("");
  const std::string tipo = utils::Trim(FieldText(venda, "TIPO_VENDA"));
  const bool isVenda = tipo == "V";
  // The trimmed type must be exactly "V" or "O", in upper case.
  if (tipo != "V" && tipo != "O") throw std::runtime_error("tipo_venda inválido.");

  // The client and the representative must exist before anything else is checked. The same codrep
  // is later written to both CODREP and CODREP2.
  const std::string codcli = FieldText(venda, "CODCLI");
  {
    SqlParams p;
    if (Open(PrepareSQL("SELECT CODCLI FROM " + DBLocal("ENTIDADE", sEmpresa) + " WHERE CODCLI = " + p(codcli)), p)
            .empty())
      throw std::runtime_error("Cliente inexistente. Impossível continuar.");
  }
  const std::string codrep = FieldText(venda, "CODREP");
  {
    SqlParams p;
    if (Open(PrepareSQL("SELECT CODREP FROM " + DBLocal("REPRESEN", sEmpresa) + " WHERE CODREP = " + p(codrep)), p)
            .empty())
      throw std::runtime_error("Vendedor inválido. codrep " + codrep);
  }
  if (itens.empty()) throw std::runtime_error("Venda sem itens, impossível continuar.");

  std::vector<Linha> linhas;
  std::size_t row = 0;
  // `row` counts the loaded lines from 0, so each line can be found again when it is inserted.
  for (itens.first(); !itens.eof(); itens.next(), ++row) {
    Linha l;
    l.item = {FieldText(itens, "CODIGO"), FieldText(itens, "COR"), FieldText(itens, "TAM"),
              utils::Trim(FieldText(itens, "DEPOSITO")), FieldNumber(itens, "QUANTIDADE")};
    l.lote = utils::Trim(FieldText(itens, "LOTE"));
    l.row = row;
    // A zero price aborts with PrecoZerado's message before anything is written.
    if (FieldNumber(itens, "VALOR") == 0) throw std::runtime_error(varejo::PrecoZerado(l.item));
    // A negative quantity would put goods into stock through a sale.
    if (!(l.item.quantidade > 0))
      throw std::runtime_error("Item com quantidade inválida.\r\nProduto: " + l.item.codigo + "\r\nCor: " + l.item.cor +
                               "\r\nTamanho: " + l.item.tam);
    linhas.push_back(std::move(l));
  }
  // The loaded row reads a blank number as 0: the body's own text decides.
  if (Blank(MemberText(body.header, "codven").value_or("")) || FieldIsNull(venda, "CODVEN"))
    throw std::runtime_error("codven inválido.");
  const auto codven = static_cast<std::int64_t>(FieldNumber(venda, "CODVEN"));
  // The text form of the number is used for the stock document, the ERP log and the response.
  const std::string numero = std::to_string(codven);

  const varejo::RegrasLoja regras = Regras(sEmpresa);
  // ChecaEstoque uses the same type and rules as the product list, so the list and the recording
  // agree on when stock is required.
  const bool checaEstoque = varejo::ChecaEstoque(tipo, regras);

  // One transaction for the whole sale: the stock rows locked, checked,
  // written and moved together, or nothing at all. A sale that meets a
  // concurrent one on a stock row (Firebird answers the one that waited with
  // an update conflict) runs again from here.
  classes::EmTransacao(Connection(), [&] {
  // When stock is not checked, no rows are locked and the sale goes straight to the existence
  // check.
  if (checaEstoque) {
    // Locks in one order for every till, so two sales never wait on each other.
    std::vector<const Linha*> ordem;
    for (const Linha& l : linhas) ordem.push_back(&l);
    // The comparison is lexicographic: code first, then colour, size, deposit and lot.
    std::sort(ordem.begin(), ordem.end(), [](const Linha* a, const Linha* b) {
      return std::tie(a->item.codigo, a->item.cor, a->item.tam, a->item.deposito, a->lote) <
             std::tie(b->item.codigo, b->item.cor, b->item.tam, b->item.deposito, b->lote);
    });
    // Every lock is taken before any quantity is read, so the counts below see stock as left by
    // competing sales that have finished.
    for (const Linha* l : ordem) TravarEstoque(l->item, l->lote, sEmpresa);

    // Lines of the same item take from the same stock: each is checked with
    // what the earlier lines of this sale leave.
    std::vector<std::pair<const Linha*, double>> tomado;
    // Lines are checked in body order. For example, two lines of 3 for an item with 5 in stock:
    // the first sees 5, the second sees 5 − 3 = 2, and FaltaEstoque judges its 3 against that.
    for (const Linha& l : linhas) {
      double jaTomado = 0;
      for (const auto& [outra, q] : tomado)
        if (outra->item.codigo == l.item.codigo && outra->item.cor == l.item.cor && outra->item.tam == l.item.tam &&
            outra->item.deposito == l.item.deposito && outra->lote == l.lote)
          jaTomado += q;
      varejo::SaldoLinha saldo;
      saldo.estoque = QtdeEstoque(l.item, l.lote, sEmpresa) - jaTomado;
      // Other sales' budgets count only when budgets reserve stock. Reservations count only for a
      // sale, and firm orders only for a sale when PRO 30 is not "N".
      if (regras.orcamentosReservam) saldo.orcamentos = QtdeOrcamentos(l.item, l.lote, codven, sEmpresa);
      if (isVenda) saldo.reservada = QtdeReservada(l.item, l.lote, sEmpresa);
      if (isVenda && regras.checaPedidos) saldo.pedidos = QtdePedidos(l.item, sEmpresa);
      if (auto falta = varejo::FaltaEstoque(l.item, saldo, tipo, regras)) throw std::runtime_error(*falta);
      // Only quantities that passed are recorded. The first shortage aborts the whole transaction.
      tomado.emplace_back(&l, l.item.quantidade);
    }
  }

  {
    SqlParams p;
    db::DataSet existente = Open(PrepareSQL("SELECT CODVEN, CANCELADA, FECHADA, TROCA, DEVOLUCAO, ORCAMENTO FROM " +
                                            tabVenda + " WHERE CODVEN = " + p(codven)),
                                 p);
    if (!existente.empty()) {
      existente.first();
      // A budget replaces an open budget only: a recorded sale keeps its rows.
      const bool orcamentoAberto = FieldText(existente, "ORCAMENTO") == "1" &&
                                   FieldText(existente, "CANCELADA") == "0" && FieldText(existente, "FECHADA") == "0" &&
                                   FieldText(existente, "TROCA") == "0" && FieldText(existente, "DEVOLUCAO") == "0";
      // A sale with an existing number always fails. A budget fails unless the saved row is still
      // an open budget.
      if (isVenda || !orcamentoAberto) throw std::runtime_error(kVendaCadastrada);
    }
  }

  std::string caixa;
  {
    SqlParams p;
    // NRCAIXA is the user's till account, or empty when the user has no till row.
    db::DataSet rows = Open(PrepareSQL("SELECT CONTA FROM VENDA_CAIXA WHERE USUARIO = " + p(sUsuario)), p);
    if (!rows.empty()) {
      rows.first();
      caixa = FieldText(rows, "CONTA");
    }
  }

  // The deletes clear a replaced budget's header, lines and observation. For a new number they
  // find nothing.
  for (const char* table : {"VENDA", "ITVENDA", "VENDAOBS"}) {
    SqlParams p;
    Execute(PrepareSQL("DELETE FROM " + DBLocal(table, sEmpresa) + " WHERE CODVEN = " + p(codven)), p);
  }
  // Only the time is taken from here. DATA comes from the body.
  const db::DateTime agora = utils::Now();
  db::Query header(
      "INSERT INTO " + tabVenda +
      " (CODVEN, CODCLI, CODREP, CODREP2, DATA, DESCO, ACRES, TIPO, VALOR, VALOR_BRUTO, BASE_DESC, TABELA, PRAZO,"
      " CANCELADA, TROCA, DEVOLUCAO, FECHADA, ORCAMENTO, NRCAIXA, HORA, CONDICAO) VALUES (:CODVEN, :CODCLI, :CODREP,"
      " :CODREP2, :DATA, :DESCO, :ACRES, :TIPO, :VALOR, :VALOR_BRUTO, :BASE_DESC, :TABELA, :PRAZO, :CANCELADA,"
      " :TROCA, :DEVOLUCAO, :FECHADA, :ORCAMENTO, :NRCAIXA, :HORA, :CONDICAO)");
  // Fixed values: no discount, surcharge or base, no term, every status flag '0' except ORCAMENTO,
  // and CONDICAO empty.
  header.bind("CODVEN", codven)
      .bind("CODCLI", codcli)
      .bind("CODREP", codrep)
      .bind("CODREP2", codrep)
      .bind("DATA", FieldValue(venda, "DATA"))
      .bind("DESCO", std::int64_t{0})
      .bind("ACRES", std::int64_t{0})
      .bind("TIPO", std::string("N"))
      .bind("VALOR", FieldValue(venda, "VALOR"))
      .bind("VALOR_BRUTO", FieldValue(venda, "VALOR_BRUTO"))
      .bind("BASE_DESC", std::int64_t{0})
      .bind("TABELA", FieldValue(venda, "TABELA"))
      .bind("PRAZO", std::int64_t{0})
      .bind("CANCELADA", std::string("0"))
      .bind("TROCA", std::string("0"))
      .bind("DEVOLUCAO", std::string("0"))
      .bind("FECHADA", std::string("0"))
      .bind("ORCAMENTO", std::string(isVenda ? "0" : "1"))
      .bind("NRCAIXA", caixa)
      .bind("HORA", agora.time)
      .bind("CONDICAO", std::string());
  // Translating a duplicate key gives the same message as the earlier existence check.
  try {
    Execute(header);
  } catch (const std::exception& e) {
    // Another till recorded the same number meanwhile.
    if (DuplicateKey(e)) throw std::runtime_error(kVendaCadastrada);
    throw;
  }

  // The document suffix is the company code without underscores, or EmpPat() when no company is
  // given. For example, company "_001" and sale 57 give the document "57001".
  std::string empresaDoc = Blank(sEmpresa) ? EmpPat() : utils::Trim(sEmpresa);
  empresaDoc = utils::ReplaceAll(empresaDoc, "_", "");
  const std::string tabItens = DBLocal("ITVENDA", sEmpresa);
  for (const Linha& l : linhas) {
    itens.first();
    // linhas keeps only the row index, so the cursor is walked from the first row to that line.
    for (std::size_t i = 0; i < l.row; ++i) itens.next();
    db::Value coditven = FieldValue(itens, "CODITVEN");
    // A line without CODITVEN is numbered by its position, 1 for the first.
    if (db::IsNull(coditven)) coditven = static_cast<std::int64_t>(l.row + 1);
    db::Query line("INSERT INTO " + tabItens +
                   " (CODITVEN, CODVEN, BARRA, LOTE, CODIGO, COR, TAM, DEPOSITO, PROMOCAO, QUANTIDADE, VALOR, TROCA,"
                   " VOLUME, PRECO_ORIG, REGIAO) VALUES (:CODITVEN, :CODVEN, :BARRA, :LOTE, :CODIGO, :COR, :TAM,"
                   " :DEPOSITO, :PROMOCAO, :QUANTIDADE, :VALOR, :TROCA, :VOLUME, :PRECO_ORIG, :REGIAO)");
    line.bind("CODITVEN", coditven)
        .bind("CODVEN", codven)
        .bind("BARRA", FieldValue(itens, "BARRA"))
        .bind("LOTE", FieldValue(itens, "LOTE"))
        .bind("CODIGO", FieldValue(itens, "CODIGO"))
        .bind("COR", FieldValue(itens, "COR"))
        .bind("TAM", FieldValue(itens, "TAM"))
        .bind("DEPOSITO", FieldValue(itens, "DEPOSITO"))
        .bind("PROMOCAO", std::string("N"))
        .bind("QUANTIDADE", FieldValue(itens, "QUANTIDADE"))
        .bind("VALOR", FieldValue(itens, "VALOR"))
        .bind("TROCA", std::string("N"))
        .bind("VOLUME", std::int64_t{1})
        .bind("PRECO_ORIG", FieldValue(itens, "PRECO_ORIG"))
        .bind("REGIAO", FieldValue(itens, "REGIAO"));
    Execute(line);
    // A budget records its lines but moves no stock.
    if (!isVenda) continue;
    // The exit joins this transaction: a later failure takes it back too.
    classes::TEstoque estoque;
    estoque.ECodigo = l.item.codigo;
    estoque.ECor = l.item.cor;
    estoque.ETamanho = l.item.tam;
    estoque.ELote = l.lote;
    estoque.EDeposito = l.item.deposito;
    estoque.EQuantidade = l.item.quantidade;
    estoque.EDocumento = numero + empresaDoc;
    estoque.EPreco = FieldNumber(itens, "VALOR");
    estoque.ETipo = "LJ";
    estoque.EOrdem = 1;
    estoque.EOperacao = classes::TOperacaoEstoque::opSaida;
    estoque.EEmpresa = sEmpresa;
    estoque.MovimentaEstoqueProduto(true);
  }

  // The observation row is written only when the text is not blank.
  if (!Blank(observacao)) {
    db::Query obs("INSERT INTO " + DBLocal("VENDAOBS", sEmpresa) + " (CODVEN, OBSERVACAO) VALUES (:CODVEN, :OBSERVACAO)");
    obs.bind("CODVEN", codven).bind("OBSERVACAO", observacao);
    Execute(obs);
  }
  // The ERP log is written inside the same transaction as the rows.
  GerarLogERP("LOJA", "GRAVACAO DA VENDA " + numero, TOperacaoLog::oplInclusao, numero, "API", sEmpresa);
  });
  // The number is returned as text, with a message that depends on whether a sale or a budget was
  // recorded.
  return bj::array{bj::object{{"resultado", isVenda ? "Venda gravada com sucesso" : "Orçamento gravado com sucesso"},
                              {"codven", numero}}};
}

}  // namespace navro::services
