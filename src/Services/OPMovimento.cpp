// Moving the pieces of a production order from one sector to the next.
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "Classes/EstoqueTransacao.h"
#include "Services/HeaderItemsBody.h"
#include "Services/OP.h"
#include "Services/OPRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

namespace bj = boost::json;
using providers::TOperacaoLog;

namespace {

// Quantities above this are typing errors, and keep every sum within an int.
constexpr std::int64_t kMaxPieces = 100000000;

// One line of the request: the piece by bar code and how many of it return
// good (qtde), as QUANT_I and as QUANT_2.
struct RequestedItem {
  std::string barraCli;
  std::string barra;
  std::string cor;
  std::string tam;
  int qtde = 0;
  int quantI = 0;
  int quant2 = 0;

  // "barracli X" or "barra X": how the messages name the item.
  std::string Label() const { return Blank(barraCli) ? "barra " + barra : "barracli " + barraCli; }
};

// An open lot of the current sector and what the request takes from it.
struct OpenLot {
  std::string cor;
  std::string tam;
  int mov = 0;
  std::int64_t identificador = 0;
  double preco = 0;
  int qtOrig = 0;
  int quantF = 0;
  op::LotShare share;
  std::string itemLabel;  // the last item that took a share: named if the lot turns out to be short
};

std::string Text(const bj::object& obj, std::string_view key) { return MemberText(obj, key).value_or(""); }

// A non-negative whole number of pieces; absent or null is 0.
int Pieces(const bj::object& item, std::string_view key) {
  const bj::value* v = item.if_contains(key);
  if (!v || v->is_null()) return 0;
  std::optional<std::int64_t> n;
  if (v->is_int64()) n = v->as_int64();
  if (v->is_uint64() && v->as_uint64() <= static_cast<std::uint64_t>(kMaxPieces)) n = v->as_uint64();
  if (v->is_double() && std::trunc(v->as_double()) == v->as_double() && std::fabs(v->as_double()) <= kMaxPieces)
    n = static_cast<std::int64_t>(v->as_double());
  if (v->is_string()) {
    const std::string text(v->as_string());
    if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos)
      n = std::stoll(text);
  }
  if (!n || *n < 0 || *n > kMaxPieces) throw std::runtime_error("Campo em formato inválido: " + std::string(key));
  return static_cast<int>(*n);
}

std::vector<RequestedItem> RequestedItems(const bj::array& itens) {
  std::vector<RequestedItem> out;
  for (const bj::value& v : itens) {
    const bj::object& item = v.as_object();
    out.push_back(RequestedItem{Text(item, "barra_cli"), Text(item, "barra"), "", "", Pieces(item, "qtde"),
                                Pieces(item, "quant_i"), Pieces(item, "quant_2")});
  }
  return out;
}

int WholeNumber(const db::DataSet& rows, std::string_view field) {
  return static_cast<int>(std::llround(FieldNumber(rows, field)));
}

}  // namespace

int TServiceOP::ProximoMovimento(const std::string& op, const std::string& setorDestino, int mov,
                                 const std::string& empresa, const std::string& parte) {
  const int m = mov == 0 ? 1 : mov;
  const std::string faccao = DBLocal("FACCAO", empresa);
  const auto sameSector = [&](SqlParams& p) {
    return " WHERE NUMERO = " + p(op) + " AND OP = " + p(setorDestino) + " AND PARTE = " + p(parte);
  };
  SqlParams e;
  const std::string taken = "SELECT MOV FROM " + faccao + sameSector(e);
  if (Open(PrepareSQL(taken + " AND MOV = " + e(std::int64_t{m})), e).empty()) return m;
  SqlParams p;
  const db::DataSet highest =
      Open(PrepareSQL("SELECT MAX(COALESCE(FACCAO.MOV,0))+1 AS MOV FROM " + faccao + " FACCAO" + sameSector(p)), p);
  return highest.empty() || FieldIsNull(highest, "MOV") ? 1 : WholeNumber(highest, "MOV");
}

bool TServiceOP::SetorMovimentado(const std::string& setor, const std::string& op, const std::string& empresa,
                                  const std::string& parte) {
  const std::string faccao = DBLocal("FACCAO", empresa);
  SqlParams p;
  const db::DataSet passed = Open(
      PrepareSQL("SELECT DISTINCT F.OP FROM " + faccao + " F\nWHERE F.NUMERO = " + p(op) + " AND F.PARTE = " +
                 p(parte.substr(0, 2)) + " AND F.OP = " + p(setor) + "\nAND EXISTS (SELECT 1 FROM " + faccao +
                 " N WHERE N.NUMERO = F.NUMERO AND N.PARTE = F.PARTE AND N.MOV = F.MOV\n"
                 "AND N.ID_ANT = F.IDENTIFICADOR)"),
      p);
  return !passed.empty();
}

double TServiceOP::PrecoSetor(const std::string& op, const std::string& setor, const std::string& empresa,
                              const std::string& terceiro, const std::string& produto, const std::string& parte) {
  const std::string tabela = DBLocal("TABELA", empresa);
  const auto price = [&](const std::string& from, const std::string& where, SqlParams& p) {
    const db::DataSet rows =
        Open(PrepareSQL("SELECT TABELA.PRECO FROM " + from + "\nWHERE TABELA.SETOR = " + p(setor) +
                        " AND TABELA.PARTE = " + p(parte) + "\nAND " + where),
             p);
    return rows.empty() || FieldIsNull(rows, "PRECO") ? 0.0 : std::round(FieldNumber(rows, "PRECO") * 1000) / 1000;
  };
  SqlParams byOrder;
  double preco = price(DBLocal("OF1", empresa) + " OF1 INNER JOIN " + tabela +
                           " TABELA ON (OF1.CODIGO = TABELA.CODIGO AND OF1.TABELA = TABELA.NUMERO)",
                       "OF1.NUMERO = " + byOrder(op), byOrder);
  if (preco > 0) return preco;
  SqlParams byWorkshop;
  preco = price(DBLocal("ENTIDADE", empresa) + " ENTIDADE INNER JOIN " + tabela +
                    " TABELA ON (ENTIDADE.TABELA = TABELA.NUMERO)",
                "ENTIDADE.CODCLI = " + byWorkshop(terceiro) + " AND TABELA.CODIGO = " + byWorkshop(produto),
                byWorkshop);
  if (preco > 0) return preco;
  SqlParams byRegion;
  return price(DBLocal("REGIAO", empresa) + " REGIAO INNER JOIN " + tabela +
                   " TABELA ON (REGIAO.REGIAO = TABELA.NUMERO)",
               "REGIAO.PADRAO = " + byRegion(std::string("S")) + " AND TABELA.CODIGO = " + byRegion(produto),
               byRegion);
}

bj::array TServiceOP::Post(const std::string& sBody, const std::string& sEmpresa) {
  // 1. The request.
  const HeaderItemsBody body = ParseHeaderItems(sBody, "Impossível movimentar OP sem itens.");
  const bj::object& header = body.header;
  const std::optional<std::string> opText = MemberText(header, "op");
  if (!opText || Blank(*opText)) throw std::runtime_error("op inválida.");
  const std::string& op = *opText;
  const std::optional<std::string> parteText = MemberText(header, "parte");
  if (!parteText) throw std::runtime_error("parte inválida.");
  const std::string parte = parteText->substr(0, 2);
  const std::optional<std::string> setorText = MemberText(header, "setor_atual");
  if (!setorText) throw std::runtime_error("setor_atual inválido.");
  const std::string& setorAtual = *setorText;
  if (!body.hasItens || body.itens.empty()) throw std::runtime_error("Impossível movimentar OP sem itens.");
  std::vector<RequestedItem> items = RequestedItems(body.itens);
  const bool baixarOp = Text(header, "baixar_op") == "S";

  // 2. The workshops.
  const auto workshop = [&](const std::string& key, const std::string& message) {
    const std::string given = Text(header, key);
    if (Blank(given)) return BuscarParametro("FAC", 80, sEmpresa);
    SqlParams p;
    if (Open(PrepareSQL("SELECT CODCLI FROM " + DBLocal("ENTIDADE", sEmpresa) + " WHERE CODCLI = " + p(given)), p)
            .empty())
      throw std::runtime_error(message);
    return given;
  };
  const std::string terceiroAtual = workshop("terceiro_atual", "terceiro_atual inválido.");
  const std::string terceiroDest = workshop("terceiro_dest", "terceiro_dest inválido");

  // 3. The pieces in the current sector: product, sales order and flow.
  const std::string faccao = DBLocal("FACCAO", sEmpresa);
  SqlParams pl;
  const std::string currentLots = " WHERE NUMERO = " + pl(op) + " AND PARTE = " + pl(parte) + " AND OP = " +
                                  pl(setorAtual) + " AND CODCLI = " + pl(terceiroAtual);
  const db::DataSet lot = Open(PrepareSQL("SELECT DISTINCT CODIGO, FLUXO, PEDIDO FROM " + faccao + currentLots), pl);
  if (lot.empty()) throw std::runtime_error("op inválida ou não localizada na facção.");
  const std::string produto = FieldText(lot, "CODIGO");
  const std::string pedido = FieldText(lot, "PEDIDO");
  std::string fluxo = FieldText(lot, "FLUXO");
  if (Blank(fluxo)) {
    SqlParams p;
    const db::DataSet flow = Open(PrepareSQL("SELECT FLUXO FROM " + DBLocal("PRO_FLUXO", sEmpresa) +
                                             " WHERE CODIGO = " + p(produto) + " AND PARTE = " + p(parte)),
                                  p);
    if (!flow.empty()) fluxo = FieldText(flow, "FLUXO");
  }

  // 4. Where the pieces go.
  SqlParams pr;
  const db::DataSet routing = Open(
      PrepareSQL("SELECT BAIXALIVRE FROM " + DBLocal("ROTEIRO", sEmpresa) + " WHERE CODIGO = " + pr(fluxo)), pr);
  const bool freeRouting = !routing.empty() && FieldText(routing, "BAIXALIVRE") == "S";
  SqlParams pf;
  db::DataSet sectors = Open(PrepareSQL("SELECT FLUXO.SETOR, CADFLUXO.BAIXALIVRE FROM " +
                                        DBLocal("FLUXO", sEmpresa) + " FLUXO\nLEFT JOIN " +
                                        DBLocal("CADFLUXO", sEmpresa) +
                                        " CADFLUXO ON (CADFLUXO.CODIGO = FLUXO.SETOR)\nWHERE FLUXO.CODIGO = " +
                                        pf(fluxo) + "\nORDER BY FLUXO.ORDEM"),
                             pf);
  std::vector<op::FlowSector> flow;
  for (sectors.first(); !sectors.eof(); sectors.next()) {
    op::FlowSector s{FieldText(sectors, "SETOR"), FieldText(sectors, "BAIXALIVRE") == "S", false};
    if (freeRouting && s.baixaLivre) s.movimentado = SetorMovimentado(s.setor, op, sEmpresa, parte);
    flow.push_back(std::move(s));
  }
  const std::optional<std::string> destino = op::NextSector(flow, freeRouting, setorAtual, baixarOp);

  // 5. When the pieces are expected back from there.
  db::Value retorno;
  if (destino) {
    if (BuscarParametro("FAC", 100, sEmpresa) == "S") {
      SqlParams p;
      const db::DataSet plan =
          Open(PrepareSQL("SELECT MIN(DT_FIM) AS DT_FIM FROM " + DBLocal("PCP_MOV", sEmpresa) + " WHERE NUMERO = " +
                          p(op) + " AND PARTE = " + p(parte) + " AND SETOR = " + p(*destino)),
               p);
      if (!plan.empty()) retorno = FieldValue(plan, "DT_FIM");
    } else {
      SqlParams p;
      const db::DataSet sector = Open(PrepareSQL("SELECT DIAS, DIAS_SEMANA FROM " + DBLocal("CADFLUXO", sEmpresa) +
                                                 " WHERE CODIGO = " + p(*destino)),
                                      p);
      const int dias = sector.empty() ? 0 : WholeNumber(sector, "DIAS");
      const int diasSemana = sector.empty() ? 0 : WholeNumber(sector, "DIAS_SEMANA");
      retorno = op::ExpectedReturn(utils::Today(), dias, diasSemana);
    }
  }

  // 6. The colour and size of every requested piece.
  const std::string paIten = DBLocal("PA_ITEN", sEmpresa);
  const auto byCode = [&](const std::string& column, const std::string& code) {
    SqlParams p;
    return Open(PrepareSQL("SELECT DISTINCT COR, TAM FROM " + paIten + " WHERE " + column + " = " + p(code) +
                           " ORDER BY COR, TAM"),
                p);
  };
  for (RequestedItem& item : items) {
    db::DataSet piece;
    if (!Blank(item.barraCli)) {
      piece = byCode("BARRACLI", item.barraCli);
      if (piece.empty()) throw std::runtime_error("barracli " + item.barraCli + " inválido.");
    } else {
      piece = byCode("BARRA", item.barra);
      if (piece.empty()) piece = byCode("BARRACLI", item.barra);
      if (piece.empty()) throw std::runtime_error("barra " + item.barra + " inválido.");
    }
    item.cor = FieldText(piece, "COR");
    item.tam = FieldText(piece, "TAM");
  }

  // 7. The open lots of the current sector and workshop, per colour and size.
  db::DataSet open = Open(
      PrepareSQL("SELECT IDENTIFICADOR, COR, TAM, MOV, UNITARIO, QT_ORIG, QUANT, QUANT_2, QUANT_I, QUANT_F FROM " +
                 faccao + currentLots +
                 "\nAND QT_ORIG - QUANT - QUANT_2 - QUANT_I - QUANT_F > 0\nORDER BY MOV, COR, TAM, IDENTIFICADOR"),
      pl);
  std::vector<OpenLot> lots;
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> lotsOfPiece;
  std::optional<double> sectorPrice;
  for (open.first(); !open.eof(); open.next()) {
    OpenLot l;
    l.cor = FieldText(open, "COR");
    l.tam = FieldText(open, "TAM");
    l.mov = WholeNumber(open, "MOV");
    l.identificador = std::llround(FieldNumber(open, "IDENTIFICADOR"));
    l.preco = FieldNumber(open, "UNITARIO");
    if (l.preco <= 0) {
      if (!sectorPrice) sectorPrice = PrecoSetor(op, setorAtual, sEmpresa, terceiroAtual, produto, parte);
      l.preco = *sectorPrice;
    }
    l.qtOrig = WholeNumber(open, "QT_ORIG");
    l.quantF = WholeNumber(open, "QUANT_F");
    l.share.saldo = l.qtOrig - WholeNumber(open, "QUANT") - WholeNumber(open, "QUANT_2") -
                    WholeNumber(open, "QUANT_I") - l.quantF;
    lotsOfPiece[{l.cor, l.tam}].push_back(lots.size());
    lots.push_back(std::move(l));
  }

  // 8. Every requested piece taken from the lots of its colour and size, in
  // their order; what one item takes is no longer there for the next.
  for (const RequestedItem& item : items) {
    const auto found = lotsOfPiece.find({item.cor, item.tam});
    if (found == lotsOfPiece.end()) throw std::runtime_error(item.Label() + " não encontrado na facção.");
    std::vector<op::LotShare> shares;
    for (std::size_t i : found->second) shares.push_back(lots[i].share);
    if (!op::Allocate(shares, item.qtde, item.quantI, item.quant2))
      throw std::runtime_error(item.Label() + " quantidade excedida. Impossível continuar.");
    for (std::size_t k = 0; k < shares.size(); ++k) {
      OpenLot& l = lots[found->second[k]];
      if (shares[k].qtde + shares[k].quantI + shares[k].quant2 > l.share.qtde + l.share.quantI + l.share.quant2)
        l.itemLabel = item.Label();
      l.share = shares[k];
    }
  }

  // 9. At the end of the flow the part may close the order's quantities.
  bool fechaOrdem = false;
  if (!destino && baixarOp) {
    SqlParams p;
    const db::DataSet type = Open(
        PrepareSQL("SELECT BAIXA FROM " + DBLocal("TIPO_APL", sEmpresa) + " WHERE CODIGO = " + p(parte)), p);
    fechaOrdem = !type.empty() && FieldText(type, "BAIXA") == "S";
  }

  // 10–12. The writes, all together.
  const std::string setorDestino = destino.value_or("");
  const std::string faccao3 = DBLocal("FACCAO3", sEmpresa);
  const std::string ofIten = DBLocal("OF_ITEN", sEmpresa);
  const db::Date hoje = utils::Today();
  const std::string none;
  classes::EmTransacao(Connection(), [&] {
    int movimento = 0;
    std::optional<int> lastMov;
    for (const OpenLot& l : lots) {
      const op::LotShare& s = l.share;
      if (s.qtde + s.quantI + s.quant2 <= 0) continue;
      if (!lastMov || *lastMov != l.mov) movimento = ProximoMovimento(op, setorDestino, l.mov, sEmpresa, parte);
      lastMov = l.mov;

      // Only while the lot still holds the whole share: a concurrent move of
      // the same pieces leaves this one nothing to update.
      SqlParams u;
      const std::string returned = "UPDATE " + faccao + " SET QUANT = QUANT + " + u(std::int64_t{s.qtde}) +
                                   ", QUANT_I = QUANT_I + " + u(std::int64_t{s.quantI}) +
                                   ", QUANT_2 = QUANT_2 + " + u(std::int64_t{s.quant2});
      const std::string lotKey = "\nWHERE IDENTIFICADOR = " + u(l.identificador) + " AND NUMERO = " + u(op) +
                                 " AND CODIGO = " + u(produto) + " AND OP = " + u(setorAtual) + " AND COR = " +
                                 u(l.cor) + " AND TAM = " + u(l.tam) + " AND PARTE = " + u(parte);
      const std::string holdsShare =
          "\nAND QT_ORIG - QUANT - QUANT_2 - QUANT_I - QUANT_F >= " + u(std::int64_t{s.qtde + s.quantI + s.quant2});
      if (Execute(returned + lotKey + holdsShare, u) == 0)
        throw std::runtime_error(l.itemLabel + " quantidade excedida. Impossível continuar.");

      SqlParams h;
      Execute("INSERT INTO " + faccao3 +
                  " (NUMERO, PEDIDO, CODCLI, CODCLI_ANT, CODIGO, COR, TAM, QT_ORIG, QUANT, QUANT_2, QUANT_I, QUANT_F,\n"
                  "UNITARIO, VALOR, OP, PAGO, PARTE, DT_LAN, MOV, ID_ANT, NOTA, ESTOQUE, QUAL, DEPOSITO, OBS)\nVALUES (" +
                  h(op) + ", " + h(pedido) + ", " + h(terceiroAtual) + ", " + h(terceiroDest) + ", " + h(produto) +
                  ", " + h(l.cor) + ", " + h(l.tam) + ", " + h(std::int64_t{l.qtOrig}) + ", " +
                  h(std::int64_t{s.qtde}) + ", " + h(std::int64_t{s.quant2}) + ", " + h(std::int64_t{s.quantI}) +
                  ", " + h(std::int64_t{l.quantF}) + ", " + h(l.preco) + ", " +
                  h(std::round(l.preco * s.qtde * 100) / 100) + ", " + h(setorAtual) + ", " + h(std::string("N")) +
                  ", " + h(parte) + ", " + h(hoje) + ", " + h(std::int64_t{movimento}) + ", " +
                  h(l.identificador) + ", " + h(none) + ", " + h(std::string("N")) + ", " + h(none) + ", " +
                  h(none) + ", " + h(none) + ")",
              h);

      if (s.qtde <= 0) continue;
      if (destino) {
        SqlParams n;
        const std::string identificador = ProximoERP(sEmpresa, "FACCAO", "IDENTIFICADOR", 9);
        Execute("INSERT INTO " + faccao +
                    " (IDENTIFICADOR, NUMERO, CODCLI, PEDIDO, CODIGO, COR, TAM, QT_ORIG, QUANT, QUANT_2, QUANT_I,\n"
                    "QUANT_F, OP, FLUXO, PARTE, DT_R, DT_S, MOV, ID_ANT)\nVALUES (" +
                    n(identificador) + ", " + n(op) + ", " + n(terceiroDest) + ", " + n(pedido) + ", " + n(produto) +
                    ", " + n(l.cor) + ", " + n(l.tam) + ", " + n(std::int64_t{s.qtde}) + ", " + n(std::int64_t{0}) +
                    ", " + n(std::int64_t{0}) + ", " + n(std::int64_t{0}) + ", " + n(std::int64_t{0}) + ", " +
                    n(setorDestino) + ", " + n(fluxo) + ", " + n(parte) + ", " + n(retorno) + ", " + n(hoje) + ", " +
                    n(std::int64_t{movimento}) + ", " + n(l.identificador) + ")",
                n);
      } else if (fechaOrdem) {
        SqlParams c;
        Execute("UPDATE " + ofIten + " SET QTDE_B = QTDE_B + " + c(std::int64_t{s.qtde}) + ",QTDE = QTDE - " +
                    c(std::int64_t{s.qtde}) + "\nWHERE NUMERO = " + c(op) + " AND COR = " + c(l.cor) +
                    " AND TAM = " + c(l.tam),
                c);
      }
    }
    GerarLogERP("MOVIMENTO OF",
                "MOVIMENTO DE OF NA FACCAO NR. " + op + " DO SETOR " + setorAtual + " PARA SETOR " + setorDestino +
                    " FACCAO " + terceiroDest + " MOV N. " + std::to_string(movimento) + " ABRIR SETOR " + "S" + ".",
                TOperacaoLog::oplMovimentacao, op, "API", sEmpresa);
  });
  return bj::array{bj::object{{"resultado", "OP movimentada com sucesso."}}};
}

}  // namespace navro::services
