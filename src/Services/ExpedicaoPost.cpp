// Packing of a box (POST "/Expedicao").
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/Estoque.h"
#include "Classes/EstoqueTransacao.h"
#include "Services/Expedicao.h"
#include "Services/ExpedicaoRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;
using classes::TEstoque;
using classes::TOperacaoEstoque;
using classes::TTipoMovimentoEstoque;
using providers::TOperacaoLog;

namespace {

// One scanned piece (or several of one bar code) and what it was resolved to.
struct ScannedItem {
  // barra, lote, deposito and qtde come from the body. The fields below them are filled when the
  // bar code resolves to an order line.
  std::string barra, lote, deposito;
  double qtde = 0;
  std::string codigo, cor, tam;
  std::int64_t ordem = 0;
  double peso = 0, pesoBruto = 0, custo = 0;
  // An item starts valid. Refuse clears the flag and keeps the reason reported in itens_erro.
  bool valido = true;
  std::string motivo;

  void Refuse(std::string why) {
    valido = false;
    motivo = std::move(why);
  }
};

// An open order line with the quantity already in boxes (QTDE_B).
struct OrderLine {
  std::string codigo, cor, tam;
  std::int64_t ordem = 0;
  // qtdeBox grows as items are accepted within the request, so two scans of one line share that
  // line's open quantity.
  double qtde = 0, qtdeBox = 0;
};

// A row of the box: what it held before this request (qtdeBai) and what this
// request adds (qtde), with the weights of both.
struct BoxRow {
  std::string codigo, cor, tam;
  std::int64_t ordem = 0;
  std::string lote, deposito;
  // qtdeBai is the prior content, written back as qtdeBai + qtde. Only qtde leaves stock.
  double qtde = 0, qtdeBai = 0, peso = 0, pesoBruto = 0, custo = 0;
  // Holds the stored date of a row the box already held, or today for a new row.
  db::Value data;

  bool SameLine(const std::string& c, const std::string& k, const std::string& t, std::int64_t o) const {
    return codigo == c && cor == k && tam == t && ordem == o;
  }
};

// Only the name and size are set. The kind stays at db::Field's default.
db::Field TextField(const char* name, int size) {
  db::Field f;
  f.name = name;
  f.size = size;
  return f;
}

std::vector<ScannedItem> LoadScannedItems(const bj::array& itens) {
  db::Field qtde;
  qtde.name = "QTDE";
  qtde.kind = db::FieldKind::Float;
  // LoadRows turns the item objects into a data set with these four columns, so each item is read
  // with the same field helpers as query rows.
  db::DataSet rows = LoadRows({TextField("BARRA", 25), TextField("LOTE", 15), TextField("DEPOSITO", 6), qtde}, itens);
  std::vector<ScannedItem> items;
  for (rows.first(); !rows.eof(); rows.next()) {
    ScannedItem item;
    item.barra = FieldText(rows, "BARRA");
    item.lote = FieldText(rows, "LOTE");
    item.deposito = FieldText(rows, "DEPOSITO");
    item.qtde = FieldNumber(rows, "QTDE");
    items.push_back(std::move(item));
  }
  return items;
}

std::string Required(const bj::object& header, std::string_view key, const std::string& message) {
  const std::optional<std::string> value = MemberText(header, key);
  // A member that is missing or blank raises the given message.
  if (!value || Blank(*value)) throw std::runtime_error(message);
  return *value;
}

}  // namespace

boost::json::array TServiceExpedicao::Post(const std::string& sBody, const std::string& sEmpresa) {
  // 1. The body.
  const HeaderItemsBody body = ParseHeaderItems(sBody, "itens inválidos.");
  // A body without items gets the same message as one whose items cannot be read.
  if (!body.hasItens) throw std::runtime_error("itens inválidos.");
  const std::string pedido = Required(body.header, "pedido", "pedido inválido.");
  const std::string funcionario = Required(body.header, "funcionario", "funcionario inválido.");
  // The optional members default to empty. An empty caixa means a new box, and an empty tipo_baixa
  // means the default exit kind.
  const std::string tpCaixa = utils::Trim(MemberText(body.header, "tp_caixa").value_or(""));
  std::string caixa = utils::Trim(MemberText(body.header, "caixa").value_or(""));
  std::string tipoBaixa = utils::Trim(MemberText(body.header, "tipo_baixa").value_or(""));
  std::vector<ScannedItem> items = LoadScannedItems(body.itens);

  const std::string tabPedido = DBLocal("PEDIDO", sEmpresa);
  const std::string tabItens = DBLocal("PED_ITEN", sEmpresa);
  const std::string tabCaixas = DBLocal("PEDIDO3", sEmpresa);
  const std::string tabProduto = DBLocal("PRODUTO", sEmpresa);

  // 2. The order.
  SqlParams po;
  db::DataSet ordem = Open(
      PrepareSQL("SELECT NUMERO, BLOQUEIO, FINANCEIRO, CODCLI FROM " + tabPedido + "\nWHERE NUMERO = " + po(pedido)),
      po);
  if (ordem.empty()) throw std::runtime_error("pedido inválido.");
  ordem.first();
  // Orders keep "1" for released and "0" for blocked in both statuses.
  if (utils::Trim(BuscarParametro("EXP", 40, sEmpresa)) != "S") {
    if (FieldText(ordem, "BLOQUEIO") != "1")
      throw std::runtime_error("Pedido bloqueado no Comercial. Impossível fazer expedição.");
    if (FieldText(ordem, "FINANCEIRO") != "1")
      throw std::runtime_error("Pedido bloqueado no Financeiro. Impossível fazer expedição.");
  }
  const std::string cliente = FieldText(ordem, "CODCLI");

  // 3. Box, box type, employee, reservations, stock operation.
  auto exists = [this](const std::string& sql, const SqlParams& p) { return !Open(PrepareSQL(sql), p).empty(); };
  // A given box must already exist for this order. Otherwise nothing is packed.
  if (!caixa.empty()) {
    SqlParams p;
    if (!exists("SELECT NUMERO FROM " + tabCaixas + "\nWHERE NUMERO = " + p(pedido) + "\nAND CAIXA = " + p(caixa), p))
      throw std::runtime_error("caixa inválida.");
  }
  double tara = 0;
  if (!tpCaixa.empty()) {
    SqlParams p;
    db::DataSet tipo =
        Open(PrepareSQL("SELECT PESO FROM " + DBLocal("CAIXA", sEmpresa) + "\nWHERE CODIGO = " + p(tpCaixa)), p);
    if (tipo.empty()) throw std::runtime_error("tp_caixa inválido.");
    tipo.first();
    // tara is the weight of the box type, or 0 when no type is given, and goes into PesosDaCaixa.
    tara = FieldNumber(tipo, "PESO");
  }
  {
    SqlParams p;
    if (!exists("SELECT CODIGO FROM " + DBLocal("PESSOAL", sEmpresa) + "\nWHERE CODIGO = " + p(funcionario), p))
      throw std::runtime_error("funcionario inválido.");
  }
  // With the EXP parameter 170 set to "S", any reservation row of the order with RESERVA '0' stops
  // the packing.
  if (utils::Trim(BuscarParametro("EXP", 170, sEmpresa)) == "S") {
    SqlParams p;
    if (exists("SELECT NUMERO FROM " + DBLocal("PED_RESERVA", sEmpresa) + "\nWHERE NUMERO = " + p(pedido) +
                   "\nAND RESERVA = '0'",
               p))
      throw std::runtime_error("Reserva do pedido não liberada para expedição. Impossível continuar.");
  }
  if (!tipoBaixa.empty()) {
    SqlParams p;
    if (!exists("SELECT CODIGO FROM " + DBLocal("TABBAI", sEmpresa) + "\nWHERE CODIGO = " + p(tipoBaixa), p))
      throw std::runtime_error("tipo_baixa inválido.");
  } else {
    TEstoque estoque;
    estoque.EEmpresa = sEmpresa;
    // Without tipo_baixa, the exit kind is the one TEstoque maps to tmeSEXP.
    tipoBaixa = estoque.CodigoTipoMovEstoque(TTipoMovimentoEstoque::tmeSEXP);
  }
  double tolerancia = 0;
  // A tolerance that does not parse counts as 0.
  if (!utils::TryStrToFloat(BuscarParametro("EXP", 20, sEmpresa), tolerancia)) tolerancia = 0;
  // When the FAT parameter 60 is "S", shipping moves no stock, and both the stock check of step 8
  // and the exits of step 12 are skipped.
  const bool moveEstoque = utils::Trim(BuscarParametro("FAT", 60, sEmpresa)) != "S";

  // 4. Each item against the order's lines and their stock rows. The quality
  // is compared as text: PED_ITEN.QUALIDADE and PA_ITEN.TIPO need not share a type.
  for (ScannedItem& item : items) {
    // The negated comparison refuses zero and negative quantities, and also NaN.
    if (!(item.qtde > 0)) {
      item.Refuse("Quantidade inválida.");
      continue;
    }
    SqlParams p;
    const std::string sql =
        "SELECT PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM, PED_ITEN.ORDEM, PED_ITEN.QUALIDADE,\n"
        "PA_ITEN.TIPO, PRODUTO.PESO, PRODUTO.PESO_TALHADO, PRODUTO.CUSTO\nFROM " +
        tabItens + " PED_ITEN\nINNER JOIN " + DBLocal("PA_ITEN", sEmpresa) +
        " PA_ITEN ON (PA_ITEN.CODIGO = PED_ITEN.CODIGO AND PA_ITEN.COR = PED_ITEN.COR AND PA_ITEN.TAM = "
        "PED_ITEN.TAM)\nLEFT JOIN " +
        tabProduto + " PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\nWHERE PED_ITEN.NUMERO = " + p(pedido) +
        "\nAND PA_ITEN.LOTE = " + p(item.lote) + "\nAND PA_ITEN.DEPOSITO = " + p(item.deposito) +
        "\nAND (PA_ITEN.BARRA = " + p(item.barra) + " OR PA_ITEN.BARRA28 = " + p(item.barra) +
        " OR PA_ITEN.BARRACLI = " + p(item.barra) +
        ")\nORDER BY PED_ITEN.ORDEM, PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM";
    // The bar code may match any of the three bar code columns, while lot and deposit must match
    // exactly.
    db::DataSet found = Open(PrepareSQL(sql), p);
    bool resolved = false;
    // The first row in ORDEM order whose line quality equals the stock kind wins. Later matches
    // are ignored.
    for (found.first(); !found.eof() && !resolved; found.next()) {
      if (utils::Trim(FieldText(found, "QUALIDADE")) != utils::Trim(FieldText(found, "TIPO"))) continue;
      item.codigo = FieldText(found, "CODIGO");
      item.cor = FieldText(found, "COR");
      item.tam = FieldText(found, "TAM");
      item.ordem = static_cast<std::int64_t>(FieldNumber(found, "ORDEM"));
      // PRODUTO.PESO per piece scales into pesoBruto and PESO_TALHADO into peso, both multiplied
      // by the scanned quantity.
      item.pesoBruto = FieldNumber(found, "PESO") * item.qtde;
      item.peso = FieldNumber(found, "PESO_TALHADO") * item.qtde;
      item.custo = FieldNumber(found, "CUSTO");
      resolved = true;
    }
    if (!resolved) item.Refuse("Item não encontrado.");
  }

  // From here on the box is written, all of it or nothing: one transaction,
  // run again from here when it meets a concurrent one (EmTransacao). The
  // order's row is locked first, so a second packer of the order waits for
  // this one and then sees its boxes.
  const std::vector<ScannedItem> scanned = items;
  // The requested box is kept for the same reason: a run replaces an empty caixa with the new
  // number.
  const std::string caixaPedida = caixa;
  // The new number lives outside the transaction, so a retry reuses the number already drawn
  // instead of drawing another.
  std::string novaCaixa;
  classes::EmTransacao(Connection(), [&] {
    items = scanned;
    caixa = caixaPedida;
    {
      SqlParams p;
      // This no-op update locks the order row. It comes before any read of PEDIDO3, so the sums
      // below include the boxes of a packer that committed first.
      Execute(PrepareSQL("UPDATE " + tabPedido + " SET NUMERO = NUMERO\nWHERE NUMERO = " + p(pedido)), p);
    }

    // 5. Open order lines with what is already in boxes.
    std::vector<OrderLine> lines;
    {
      SqlParams p;
      const std::string numero = p(pedido);
      db::DataSet rows =
          Open(PrepareSQL(
                   "SELECT PED_ITEN.CODIGO, PED_ITEN.COR, PED_ITEN.TAM, PED_ITEN.ORDEM, PED_ITEN.QTDE,\n"
                   "COALESCE((SELECT SUM(P3.QTDE) FROM " +
                   tabCaixas +
                   " P3 WHERE P3.NUMERO = PED_ITEN.NUMERO AND P3.CODIGO = PED_ITEN.CODIGO\n"
                   "AND P3.COR = PED_ITEN.COR AND P3.TAM = PED_ITEN.TAM AND P3.ORDEM = PED_ITEN.ORDEM), 0) AS QTDE_B\n"
                   "FROM " +
                   tabItens + " PED_ITEN\nWHERE PED_ITEN.NUMERO = " + numero + "\nAND PED_ITEN.QTDE > 0"),
               p);
      // QTDE_B sums the order line over all its boxes, including the box being rewritten. Lines
      // with QTDE of 0 or less are not loaded.
      for (rows.first(); !rows.eof(); rows.next())
        lines.push_back({FieldText(rows, "CODIGO"), FieldText(rows, "COR"), FieldText(rows, "TAM"),
                         static_cast<std::int64_t>(FieldNumber(rows, "ORDEM")), FieldNumber(rows, "QTDE"),
                         FieldNumber(rows, "QTDE_B")});
    }

    // 6. A box being rewritten keeps what it holds.
    std::vector<BoxRow> box;
    // The existing rows of a rewritten box are reloaded, with their weights recomputed from the
    // current product weights times the quantity held.
    if (!caixa.empty()) {
      SqlParams p;
      db::DataSet rows = Open(
          PrepareSQL("SELECT P3.CODIGO, P3.COR, P3.TAM, P3.ORDEM, P3.LOTE, P3.DEPOSITO, P3.QTDE, P3.CUSTO, P3.DATA,\n"
                     "PRODUTO.PESO AS PESO_PECA, PRODUTO.PESO_TALHADO AS PESO_TALHADO\nFROM " +
                     tabCaixas + " P3\nLEFT JOIN " + tabProduto +
                     " PRODUTO ON (PRODUTO.CODIGO = P3.CODIGO)\nWHERE P3.NUMERO = " + p(pedido) + "\nAND P3.CAIXA = " +
                     p(caixa) + "\nORDER BY P3.CODIGO, P3.COR, P3.TAM, P3.ORDEM, P3.LOTE, P3.DEPOSITO"),
          p);
      for (rows.first(); !rows.eof(); rows.next()) {
        BoxRow row;
        row.codigo = FieldText(rows, "CODIGO");
        row.cor = FieldText(rows, "COR");
        row.tam = FieldText(rows, "TAM");
        row.ordem = static_cast<std::int64_t>(FieldNumber(rows, "ORDEM"));
        row.lote = FieldText(rows, "LOTE");
        row.deposito = FieldText(rows, "DEPOSITO");
        row.qtdeBai = FieldNumber(rows, "QTDE");
        row.peso = FieldNumber(rows, "PESO_TALHADO") * row.qtdeBai;
        row.pesoBruto = FieldNumber(rows, "PESO_PECA") * row.qtdeBai;
        row.custo = FieldNumber(rows, "CUSTO");
        row.data = FieldValue(rows, "DATA");
        box.push_back(std::move(row));
      }
    }

    // 7. Each valid item against its line's open quantity plus the tolerance.
    for (ScannedItem& item : items) {
      if (!item.valido) continue;
      OrderLine* line = nullptr;
      for (OrderLine& l : lines)
        if (l.codigo == item.codigo && l.cor == item.cor && l.tam == item.tam && l.ordem == item.ordem) {
          line = &l;
          break;
        }
      // No line is found when the order line has a QTDE of 0 or less, or when no line matches
      // code, colour, size and ORDEM. Otherwise ExpedicaoRules decides with the tolerance.
      if (!line || !expedicao::FitsOrderLine(item.qtde, line->qtde, line->qtdeBox, tolerancia)) {
        item.Refuse("Sem quantidades disponíveis para Baixa.");
        continue;
      }
      BoxRow* row = nullptr;
      // A box row is one order line in one lot and deposit, so repeated scans of the same piece
      // add up in one row.
      for (BoxRow& r : box)
        if (r.SameLine(item.codigo, item.cor, item.tam, item.ordem) && r.lote == item.lote &&
            r.deposito == item.deposito) {
          row = &r;
          break;
        }
      if (!row) {
        BoxRow fresh;
        fresh.codigo = item.codigo;
        fresh.cor = item.cor;
        fresh.tam = item.tam;
        fresh.ordem = item.ordem;
        fresh.lote = item.lote;
        fresh.deposito = item.deposito;
        fresh.custo = item.custo;
        // A new row is dated today, while a row the box already held keeps its stored date.
        fresh.data = utils::Today();
        box.push_back(std::move(fresh));
        row = &box.back();
      }
      row->qtde += item.qtde;
      row->peso += item.peso;
      row->pesoBruto += item.pesoBruto;
      // The accepted quantity counts against the line for the items that follow in this request.
      line->qtdeBox += item.qtde;
    }

    // 8. What this request adds must be in stock, where shipping moves stock.
    auto sameStock = [](const BoxRow& r, const ScannedItem& item) {
      // Refused items are excluded, so only the items that fed this row's new quantity are
      // refused.
      return item.valido && r.SameLine(item.codigo, item.cor, item.tam, item.ordem) && r.lote == item.lote &&
             r.deposito == item.deposito;
    };
    if (moveEstoque) {
      for (auto it = box.begin(); it != box.end();) {
        // Only rows with new pieces are checked, against the stock of kind "P" and quality "1" in
        // the row's own lot and deposit.
        if (it->qtde > 0 && it->qtde > SaldoEstoqueExpedicao(sEmpresa, it->codigo, "P", "1", it->cor, it->tam, it->lote,
                                                             it->deposito)) {
          // Every item that fed the row is refused, even if only their sum exceeds the stock.
          for (ScannedItem& item : items)
            if (sameStock(*it, item)) item.Refuse("Estoque insuficiente.");
          // A row the box held before keeps that content; only the new pieces go.
          if (it->qtdeBai > 0) {
            // A row that held 4 and received 2 new carries the weight of 6. The share 4/6 keeps
            // two thirds of that weight, and qtde 0 writes back only the 4.
            const double share = it->qtdeBai / (it->qtdeBai + it->qtde);
            it->peso *= share;
            it->pesoBruto *= share;
            it->qtde = 0;
            ++it;
          } else {
            // A row with no prior content is dropped, so nothing is written for it.
            it = box.erase(it);
          }
        } else {
          ++it;
        }
      }
    }

    // 9. Weights.
    std::vector<expedicao::BoxRowWeight> weights;
    for (const BoxRow& r : box) weights.push_back({r.peso, r.pesoBruto});
    // The box weights come from all remaining rows plus the box type's weight.
    const expedicao::BoxWeights pesos = expedicao::PesosDaCaixa(tara, weights);

    // 10. A new box gets the next number.
    if (caixa.empty()) {
      // The number is drawn on the first run only and kept for retries.
      if (novaCaixa.empty()) novaCaixa = ProximoERP(sEmpresa, "PEDIDO3", "CAIXA", 6);
      caixa = novaCaixa;
    }

    // 11. The box is written anew.
    {
      SqlParams p;
      // The box is deleted and written again in full. Its earlier content survives through
      // qtdeBai.
      Execute(PrepareSQL("DELETE FROM " + tabCaixas + "\nWHERE NUMERO = " + p(pedido) + "\nAND CAIXA = " + p(caixa)),
              p);
    }
    // 12. Its rows, and the stock exits of what this request added.
    for (const BoxRow& r : box) {
      // Skips rows left with nothing to write.
      if (!(r.qtdeBai + r.qtde > 0)) continue;
      SqlParams p;
      const std::string sql =
          "INSERT INTO " + tabCaixas +
          " (CAIXA, CODIGO, COR, NUMERO, QTDE, QTDE_F, PESO_L, PESO, TAM, ORDEM, DEPOSITO, LOTE, DATA, TCAIXA,\n"
          "FUNCIONARIO, CUSTO, NOTAFISCAL, LOCAL)\nVALUES (" +
          p(caixa) + ", " + p(r.codigo) + ", " + p(r.cor) + ", " + p(pedido) + ", " + p(r.qtdeBai + r.qtde) + ", " +
          p(0.0) + ", " + p(pesos.liquido) + ", " + p(pesos.bruto) + ", " + p(r.tam) + ", " + p(r.ordem) + ", " +
          p(r.deposito) + ", " + p(r.lote) + ", " + p(r.data) + ", " + p(tpCaixa) + ", " + p(funcionario) + ", " +
          p(r.custo) + ", " + p(std::string()) + ", " + p(std::string()) + ")";
      Execute(PrepareSQL(sql), p);
      // Only the quantity added by this request leaves stock. The prior content qtdeBai is not
      // moved again.
      if (!moveEstoque || !(r.qtde > 0)) continue;

      TEstoque estoque;  // joins this transaction
      estoque.EEmpresa = sEmpresa;
      estoque.ECodigo = r.codigo;
      estoque.ECor = r.cor;
      estoque.ETamanho = r.tam;
      estoque.ELote = r.lote;
      estoque.EDeposito = r.deposito;
      estoque.EQualidade = "1";
      estoque.EQuantidade = r.qtde;
      estoque.EOperacao = TOperacaoEstoque::opSaida;
      estoque.EDocumento = pedido;
      estoque.ECliente = cliente;
      estoque.ETipo = "EX";
      estoque.ETipoBaixa = tipoBaixa;
      estoque.EObservacao = "Pedido - " + pedido + " Caixa - " + caixa;
      estoque.ECusto = r.custo;
      // A concurrent exit may have taken the stock since the check above: the
      // exit then takes nothing and fails the box.
      estoque.EValidaSaldo = true;
      estoque.MovimentaEstoqueProduto(false);
    }

    // 13. Audit; EmTransacao commits everything together.
    const std::string acao = "GRAVACAO DA CAIXA " + caixa + " NO PEDIDO " + pedido + " LOCAL  LIBERADO ";
    // The action text is cut to 150 characters.
    GerarLogERP("EXPEDICAO", acao.substr(0, 150), TOperacaoLog::oplMovimentacao, pedido, "", sEmpresa);
  });

  // 14. The answer.
  bj::array erros;
  // The refusals reported are those of the last run of the transaction, since each run restarts
  // from the scanned copy.
  for (const ScannedItem& item : items)
    if (!item.valido)
      erros.push_back(
          bj::object{{"barra", item.barra}, {"lote", item.lote}, {"deposito", item.deposito}, {"motivo", item.motivo}});
  // The answer reports the movement as concluded even when every item was refused. caixa is the
  // requested box or the new box number.
  return bj::array{bj::object{{"resultado", "Movimentação concluída."},
                              {"numero", pedido},
                              {"caixa", caixa},
                              {"itens_erro", std::move(erros)}}};
}

double TServiceExpedicao::SaldoEstoqueExpedicao(const std::string& empresa, const std::string& codigo,
                                                const std::string& tipo, const std::string& qualidade,
                                                const std::string& cor, const std::string& tam, const std::string& lote,
                                                const std::string& deposito) {
  SqlParams p;
  std::string sql;
  // Kind "P" sums PA_ITEN by code, colour and size, with quality as TIPO. Any other kind sums
  // MAT_ITEN by code and colour, ignoring size and quality.
  if (tipo == "P") {
    sql = "SELECT SUM(QUANTIDADE) AS SALDO FROM " + DBLocal("PA_ITEN", empresa) + "\nWHERE CODIGO = " + p(codigo) +
          "\nAND COR = " + p(cor) + "\nAND TAM = " + p(tam) + p.Equals("TIPO", qualidade);
  } else {
    sql = "SELECT SUM(QTDE) AS SALDO FROM " + DBLocal("MAT_ITEN", empresa) + "\nWHERE CODIGO = " + p(codigo) +
          "\nAND COR = " + p(cor);
  }
  // Lot and deposit are added through Equals, the same way as the quality filter above.
  sql += p.Equals("LOTE", lote) + p.Equals("DEPOSITO", deposito);
  db::DataSet rows = Open(PrepareSQL(sql), p);
  rows.first();
  return FieldNumber(rows, "SALDO");
}

}  // namespace navro::services
