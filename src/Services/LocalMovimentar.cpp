// The handhelds' scans at a storage place and the release of shipped boxes
// by invoice (the write routes of TServiceLocal).
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Classes/EstoqueTransacao.h"
#include "Providers/ValueText.h"
#include "Services/HeaderItemsBody.h"
#include "Services/Local.h"
#include "Services/LocalRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// Screen name of the audit rows for boxes, packages, products and the invoice release.
constexpr const char* kTelaLocal = "MANUTENCAO DE LOCAL";

// Firebird answers a change of a row that a concurrent write changed and
// committed with an update conflict instead of waiting; a scan's whole
// transaction is then run again on the new row, as it is when two scans
// insert the same place row at once (duplicate key: the next attempt finds
// the row and adds to it).
constexpr int kWriteAttempts = 100;

// What one scan names and where it happens.
struct Scan {
  // `local` is replaced by the code as stored in LOCAL before any write, and `qtde` is set only
  // for "PRO" scans.
  std::string empresa, local, tipo, operacao, barra;
  double qtde = 0;
};

// One-element answer. For a material lot, "numero" holds the material code and "pacote" the lot.
bj::array Sucesso(const std::string& numero, const std::string& pacote, const std::string& local) {
  return bj::array{bj::object{{"resultado", "sucesso"}, {"numero", numero}, {"pacote", pacote}, {"local", local}}};
}

// The first non-blank LOCAL of `rows` ("" when none).
std::string LocalAtual(db::DataSet& rows) {
  // Every row is read because one key may match several rows; values are trimmed, so a LOCAL of
  // spaces counts as none.
  for (rows.first(); !rows.eof(); rows.next())
    if (const std::string l = utils::Trim(FieldText(rows, "LOCAL")); !l.empty()) return l;
  return "";
}

}  // namespace

// One scan's writes, run by TServiceLocal in one transaction.
class TScanLocal {
 public:
  // conn_ is a reference, so a TScanLocal must not outlive the service it is built with; each scan
  // kind method runs its writes through it.
  TScanLocal(TServiceLocal& conn, Scan scan) : conn_(conn), s_(std::move(scan)) {}

  bj::array Caixa();
  bj::array Pacote();
  bj::array LoteMaterial();
  bj::array LoteTingimento();
  bj::array Produto(bool padrao);

 private:
  // Code, colour and size keep their stored db::Value, so later statements bind them with the
  // column's own type. The descriptions stay "" when PRODUTO or CADCOR has no row.
  struct Item {
    db::Value codigo, cor, tam;
    std::string descricao, descCor;
  };
  Item ItemDaBarra();
  // Runs `write` in a transaction of its own, again after a write conflict.
  template <class Write>
  bj::array EmTransacao(Write write);
  std::string Tab(const char* tabela) const { return conn_.DBLocal(tabela, s_.empresa); }

  TServiceLocal& conn_;
  Scan s_;
};

// Each attempt opens its own transaction and commits with commitRetaining. A DbError rolls back
// and is retried only for concurrency conflicts and duplicate keys, for at most kWriteAttempts
// attempts in all, with no pause between them. Any other exception, such as a "Lote inválido."
// runtime_error, rolls back and is rethrown at once. `write` must therefore re-read everything it
// depends on, which is why each lambda runs its SELECT inside.
template <class Write>
bj::array TScanLocal::EmTransacao(Write write) {
  for (int attempt = 1;; ++attempt) {
    conn_.Connection().startTransaction();
    try {
      bj::array answer = write();
      conn_.Connection().commitRetaining();
      return answer;
    } catch (const db::DbError& e) {
      conn_.Connection().rollback();
      // Example: a conflict on attempt 3 loops to attempt 4, while a conflict on attempt 100 is
      // rethrown to the caller.
      if (!(classes::ConflitoDeConcorrencia(e) || e.duplicateKey()) || attempt >= kWriteAttempts) throw;
    } catch (...) {
      conn_.Connection().rollback();
      throw;
    }
  }
}

bj::array TScanLocal::Caixa() {
  // The barcode holds the order number and the box number.
  const std::vector<std::string> barra = local::PartesBarra(s_.barra, 2);
  const std::string &numero = barra[0], &caixa = barra[1];
  return EmTransacao([&] {
    SqlParams p;
    // The key is rebuilt with `u` for the UPDATE because each SqlParams holds only the values
    // bound through it.
    const std::string chave = "\nWHERE NUMERO = " + p(numero) + " AND CAIXA = " + p(caixa);
    db::DataSet caixas = conn_.Open(conn_.PrepareSQL("SELECT LOCAL FROM " + Tab("PEDIDO3") + chave), p);
    if (caixas.empty()) throw std::runtime_error("Pedido/Caixa inválidos.");
    // An empty place from NovoLocal is logged as a removal, any other as a change.
    const std::string novo = local::NovoLocal(LocalAtual(caixas), s_.local);
    SqlParams u;
    const std::string set = "UPDATE " + Tab("PEDIDO3") + " SET LOCAL = " + u(novo);
    // Every row with this order and box is updated, not only the one LocalAtual read.
    conn_.Execute(conn_.PrepareSQL(set + "\nWHERE NUMERO = " + u(numero) + " AND CAIXA = " + u(caixa)), u);
    conn_.GerarLogERP(kTelaLocal,
                      (novo.empty() ? "REMOCAO LOCAL " : "ALTERACAO LOCAL ") + s_.local + " EXPEDICAO PEDIDO " +
                          numero + " CAIXA " + caixa,
                      TOperacaoLog::oplAlteracao, numero, "API", s_.empresa);
    return Sucesso(numero, caixa, novo);
  });
}

bj::array TScanLocal::Pacote() {
  const local::BarraPacote b = local::LerBarraPacote(s_.barra);
  // Binds the five key parts into whichever SqlParams it is handed, so the SELECT and the UPDATE
  // use the same key; MOV is bound as an integer.
  const auto chave = [&b](SqlParams& p) {
    return "\nWHERE NUMERO = " + p(b.numero) + " AND SETOR = " + p(b.setor) + " AND PARTE = " + p(b.parte) +
           " AND MOV = " + p(std::int64_t{b.mov}) + " AND PACOTE = " + p(b.pacote);
  };
  return EmTransacao([&] {
    SqlParams p;
    db::DataSet pacotes = conn_.Open(conn_.PrepareSQL("SELECT LOCAL FROM " + Tab("PCP_PACOTE") + chave(p)), p);
    if (pacotes.empty()) throw std::runtime_error("OF/Pacote Inválidos.");
    const std::string novo = local::NovoLocal(LocalAtual(pacotes), s_.local);
    SqlParams u;
    const std::string set = "UPDATE " + Tab("PCP_PACOTE") + " SET LOCAL = " + u(novo);
    conn_.Execute(conn_.PrepareSQL(set + chave(u)), u);
    conn_.GerarLogERP(kTelaLocal,
                      (novo.empty() ? "REMOCAO LOCAL " : "ALTERACAO LOCAL ") + s_.local + " PRODUCAO OF " + b.numero +
                          " SETOR " + b.setor + " PARTE " + b.parte + " MOV " + std::to_string(b.mov) + " PACOTE " +
                          b.pacote,
                      TOperacaoLog::oplAlteracao, b.numero, "API", s_.empresa);
    return Sucesso(b.numero, b.pacote, novo);
  });
}

bj::array TScanLocal::LoteMaterial() {
  const std::string& lote = s_.barra;
  // The lot is checked before any transaction starts, so a malformed lot is never retried.
  if (!local::LoteMaterialValido(lote)) throw std::runtime_error("Lote inválido.");
  return EmTransacao([&] {
    SqlParams p;
    db::DataSet lotes = conn_.Open(conn_.PrepareSQL("SELECT CODIGO, COR, DEPOSITO, LOCAL FROM " + Tab("MAT_ITEN") +
                                                    "\nWHERE LOTE = " + p(lote) + "\nORDER BY CODIGO, COR, DEPOSITO"),
                                   p);
    if (lotes.empty()) throw std::runtime_error("Lote inválido.");
    // The first row, by code, colour and deposit, supplies the logged item and the current place,
    // but the UPDATE moves every row of the lot.
    lotes.first();
    const std::string codigo = FieldText(lotes, "CODIGO");
    const std::string antigo = utils::Trim(FieldText(lotes, "LOCAL"));
    const std::string novo = local::NovoLocal(antigo, s_.local);
    SqlParams u;
    const std::string set = "UPDATE " + Tab("MAT_ITEN") + " SET LOCAL = " + u(novo);
    conn_.Execute(conn_.PrepareSQL(set + "\nWHERE LOTE = " + u(lote)), u);
    // The log text is cut to local::kTamanhoTextoLog characters.
    conn_.GerarLogERP(
        "ALTERACAO DE LOCAL DO MATERIAL",
        utils::FirstCharacters("CODIGO:" + codigo + " COR:" + FieldText(lotes, "COR") + " LOTE:" + lote +
                                   " DEPOSITO:" + FieldText(lotes, "DEPOSITO") + " DE:" + antigo + " PARA:" + novo,
                               local::kTamanhoTextoLog),
        TOperacaoLog::oplAlteracao, codigo, "API", s_.empresa);
    return Sucesso(codigo, lote, novo);
  });
}

bj::array TScanLocal::LoteTingimento() {
  // The barcode holds the dyeing program and the lot (PARTIDA).
  const std::vector<std::string> barra = local::PartesBarra(s_.barra, 2);
  const std::string &programa = barra[0], &partida = barra[1];
  return EmTransacao([&] {
    SqlParams p;
    const std::string chave = "\nWHERE NUMERO = " + p(programa) + " AND PARTIDA = " + p(partida);
    db::DataSet lotes = conn_.Open(conn_.PrepareSQL("SELECT LOCAL FROM " + Tab("TNG_PROG") + chave), p);
    if (lotes.empty()) throw std::runtime_error("barra inválida.");
    const std::string antigo = LocalAtual(lotes);
    const std::string novo = local::NovoLocal(antigo, s_.local);
    SqlParams u;
    const std::string set = "UPDATE " + Tab("TNG_PROG") + " SET LOCAL = " + u(novo);
    conn_.Execute(conn_.PrepareSQL(set + "\nWHERE NUMERO = " + u(programa) + " AND PARTIDA = " + u(partida)), u);
    conn_.GerarLogERP("ALTERACAO DE LOCAL TINGIMENTO",
                      utils::FirstCharacters(
                          "PROGRAMACAO: " + programa + " PARTIDA: " + partida + " DE: " + antigo + " PARA: " + novo,
                          local::kTamanhoTextoLog),
                      TOperacaoLog::oplAlteracao, programa, "API", s_.empresa);
    return Sucesso(programa, partida, novo);
  });
}

// A barcode that ProdutoPorCodigo reads as code, colour and size must exist in PA_ITEN. Any other
// barcode is tried against BARRA, then BARRACLI, then BARRA28, and the first column with a match
// wins; several matching rows resolve to the first by code, colour and size. This runs before
// EmTransacao and only reads.
TScanLocal::Item TScanLocal::ItemDaBarra() {
  const std::string sql = "SELECT CODIGO, COR, TAM FROM " + Tab("PA_ITEN") + "\nWHERE ";
  db::DataSet itens;
  if (const auto produto = local::ProdutoPorCodigo(s_.barra)) {
    SqlParams p;
    itens = conn_.Open(conn_.PrepareSQL(sql + "CODIGO = " + p(produto->codigo) + " AND COR = " + p(produto->cor) +
                                        " AND TAM = " + p(produto->tam)),
                       p);
    if (itens.empty()) throw std::runtime_error("Produto inválido.");
  } else {
    for (const char* coluna : {"BARRA", "BARRACLI", "BARRA28"}) {
      SqlParams p;
      itens = conn_.Open(conn_.PrepareSQL(sql + coluna + " = " + p(s_.barra) + "\nORDER BY CODIGO, COR, TAM"), p);
      if (!itens.empty()) break;
    }
    if (itens.empty()) throw std::runtime_error("barra inválida.");
  }
  itens.first();
  Item item{FieldValue(itens, "CODIGO"), FieldValue(itens, "COR"), FieldValue(itens, "TAM"), "", ""};
  SqlParams d;
  db::DataSet produto =
      conn_.Open(conn_.PrepareSQL("SELECT DESCRICAO FROM " + Tab("PRODUTO") + " WHERE CODIGO = " + d(item.codigo)), d);
  if (!produto.empty()) {
    produto.first();
    item.descricao = FieldText(produto, "DESCRICAO");
  }
  SqlParams c;
  db::DataSet cor =
      conn_.Open(conn_.PrepareSQL("SELECT DESCRICAO FROM " + Tab("CADCOR") + " WHERE COR = " + c(item.cor)), c);
  if (!cor.empty()) {
    cor.first();
    item.descCor = FieldText(cor, "DESCRICAO");
  }
  return item;
}

bj::array TScanLocal::Produto(bool padrao) {
  // The item is read once, outside the retried transaction, so a retry reuses it.
  const Item item = ItemDaBarra();
  const std::string codigo = providers::ValueAsString(item.codigo), cor = providers::ValueAsString(item.cor),
                    tam = providers::ValueAsString(item.tam);
  const std::string tabela = Tab("PA_LOCAL");
  const std::string qtde = utils::FloatToStr(s_.qtde);
  // The place row of the item (first quality, lot "000000") with its values bound through `p`.
  const auto daLinha = [&](SqlParams& p) {
    return "\nWHERE LOCAL = " + p(s_.local) + " AND CODIGO = " + p(item.codigo) + " AND COR = " + p(item.cor) +
           " AND TAM = " + p(item.tam) + " AND TIPO = " + p(std::string("1")) +
           " AND LOTE = " + p(std::string("000000"));
  };
  const auto inserir = [&](double quantidade) {
    SqlParams i;
    conn_.Execute(
        conn_.PrepareSQL("INSERT INTO " + tabela + " (LOCAL, CODIGO, COR, TAM, TIPO, LOTE, QUANTIDADE)\n" + "VALUES (" +
                         i(s_.local) + ", " + i(item.codigo) + ", " + i(item.cor) + ", " + i(item.tam) + ", " +
                         i(std::string("1")) + ", " + i(std::string("000000")) + ", " + i(quantidade) + ")"),
        i);
  };
  const std::string descricaoItem = " CODIGO " + codigo + " COR " + cor + " TAM " + tam;

  bj::object answer{{"resultado", "sucesso"},   {"codigo", codigo}, {"descricao", item.descricao}, {"cor", cor},
                    {"desc_cor", item.descCor}, {"tam", tam}};
  // The "PAD" kind makes this place the item's only one: every PA_LOCAL row of the code, colour
  // and size is deleted, whatever its place, type or lot, and a single row with quantity 1 is
  // inserted.
  if (padrao) {
    return EmTransacao([&] {
      SqlParams d;
      conn_.Execute(conn_.PrepareSQL("DELETE FROM " + tabela + "\nWHERE CODIGO = " + d(item.codigo) +
                                     " AND COR = " + d(item.cor) + " AND TAM = " + d(item.tam)),
                    d);
      inserir(1);
      conn_.GerarLogERP(kTelaLocal, "ALTERACAO LOCAL " + s_.local + descricaoItem, TOperacaoLog::oplAlteracao, codigo,
                        "API", s_.empresa);
      return bj::array{answer};
    });
  }

  // Only a movement reports the quantity in its answer.
  answer["quantidade"] = s_.qtde;
  // For "PRO" the caller accepts only "E" or "S", so anything other than "E" takes goods out.
  const bool entrada = s_.operacao == "E";
  return EmTransacao([&] {
    // Relative and conditional updates: concurrent scans of one place row
    // each add or take their own quantity, and an exit never goes below zero.
    SqlParams u;
    std::int64_t changed = 0;
    if (entrada) {
      // Example: a row holding 5 and an entry of 3 becomes 8, and a null quantity counts as 0.
      // With no row, one is inserted with 3; if a concurrent scan inserts it first, the duplicate
      // key retries the whole write and the next attempt updates that row.
      const std::string set = "UPDATE " + tabela + " SET QUANTIDADE = COALESCE(QUANTIDADE, 0) + " + u(s_.qtde);
      changed = conn_.Execute(conn_.PrepareSQL(set + daLinha(u)), u);
      if (changed == 0) inserir(s_.qtde);
    } else {
      const std::string set = "UPDATE " + tabela + " SET QUANTIDADE = QUANTIDADE - " + u(s_.qtde);
      const std::string where = daLinha(u);
      // The quantity check sits in the WHERE, so 5 minus 3 leaves 2, while taking 7 from 5 changes
      // no row.
      changed = conn_.Execute(conn_.PrepareSQL(set + where + " AND QUANTIDADE >= " + u(s_.qtde)), u);
      if (changed == 0) {
        // No row changed is split into a missing row and a short quantity; both are runtime
        // errors, so they roll back without a retry.
        SqlParams e;
        if (conn_.Open(conn_.PrepareSQL("SELECT QUANTIDADE FROM " + tabela + daLinha(e)), e).empty())
          throw std::runtime_error("item não encontrado no local.");
        throw std::runtime_error("quantidade insuficiente.");
      }
    }
    conn_.GerarLogERP(kTelaLocal,
                      (entrada ? "ALTERACAO LOCAL " : "REMOCAO LOCAL ") + s_.local + descricaoItem + " QTDE " + qtde,
                      TOperacaoLog::oplAlteracao, codigo, "API", s_.empresa);
    return bj::array{answer};
  });
}

bj::array TServiceLocal::PostMovimentar(const std::string& sLocal, const std::string& sTipo,
                                        const std::string& sOperacao, const std::string& sEmpresa,
                                        const std::string& sBody) {
  if (Blank(sLocal)) throw std::runtime_error("Parâmetro inválido: codigo.");
  // sTipo is compared untrimmed, here and when it is dispatched below.
  if (!Blank(sTipo) && !local::TipoScanValido(sTipo)) throw std::runtime_error("Parâmetro inválido: tipo.");
  if (sTipo == "PRO" && sOperacao != "S" && sOperacao != "E")
    throw std::runtime_error("Parâmetro inválido: operacao.");

  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  // A handheld sends one scan; as with every body read into a table, the
  // last element is the one that counts.
  if (!body.back().is_object()) throw std::runtime_error("Parâmetro inválido: barra.");
  const bj::object& leitura = body.back().get_object();
  // The barcode is trimmed; qtde stays 0 until a "PRO" scan parses it below.
  Scan scan{sEmpresa, sLocal, sTipo, sOperacao, utils::Trim(MemberText(leitura, "barra").value_or("")), 0};
  if (scan.barra.empty()) throw std::runtime_error("Parâmetro inválido: barra.");

  SqlParams p;
  db::DataSet lugar =
      Open(PrepareSQL("SELECT CODIGO, TIPO FROM " + DBLocal("LOCAL", sEmpresa) + "\nWHERE CODIGO = " + p(sLocal)), p);
  if (lugar.empty()) throw std::runtime_error("Local inválido.");
  lugar.first();
  // Writes use the code as stored in LOCAL rather than the request's text.
  scan.local = FieldText(lugar, "CODIGO");
  const std::string tipoLocal = utils::Trim(FieldText(lugar, "TIPO"));
  // A blank kind falls back to the place's own type, which TipoLocalExigido then checks like any
  // other; an empty required type accepts any place.
  if (Blank(scan.tipo)) scan.tipo = tipoLocal;
  if (const std::string exigido = local::TipoLocalExigido(scan.tipo); !exigido.empty() && exigido != tipoLocal)
    throw std::runtime_error("tipo de local inválido.");

  TScanLocal scanner(*this, scan);
  if (scan.tipo == "EXP") return scanner.Caixa();
  if (scan.tipo == "PCP") return scanner.Pacote();
  if (scan.tipo == "MAT") return scanner.LoteMaterial();
  if (scan.tipo == "TNG") return scanner.LoteTingimento();
  if (scan.tipo == "PAD") return scanner.Produto(true);
  if (scan.tipo == "PRO") {
    // qtde is read only for "PRO". A new scanner is built because the first one holds its own copy
    // of `scan`, made with qtde 0.
    const auto qtde = local::QuantidadeScan(MemberText(leitura, "qtde").value_or(""));
    if (!qtde) throw std::runtime_error("qtde inválida.");
    return TScanLocal(*this, Scan{scan.empresa, scan.local, scan.tipo, scan.operacao, scan.barra, *qtde})
        .Produto(false);
  }
  // A place type that names no kind of goods (a stock place scanned without
  // a kind): nothing to move.
  return Sucesso("", "", "");
}

bj::array TServiceLocal::PostLiberar(const std::string& sEmpresa, const std::string& sBody, const std::string& sNf) {
  // sNf is used unless the body's first element carries a non-blank "chave_nfe"; unlike a scan,
  // the first element counts here, not the last.
  std::string numero = utils::Trim(sNf);
  if (!Blank(sBody)) {
    const bj::array body = ParseBodyArray(sBody);
    if (!body.empty() && body.front().is_object()) {
      const std::string chave = utils::Trim(MemberText(body.front().get_object(), "chave_nfe").value_or(""));
      if (!chave.empty()) {
        // A key from which no number can be read throws instead of falling back to sNf.
        const auto daChave = local::NumeroDaChaveNFe(chave);
        if (!daChave) throw std::runtime_error("chave_nfe inválida.");
        numero = *daChave;
      }
    }
  }
  // A blank number would name every box not yet invoiced.
  if (numero.empty()) throw std::runtime_error("Nota fiscal não encontrada na expedição.");

  const std::string tabela = DBLocal("PEDIDO3", sEmpresa);
  SqlParams p;
  // The count checks that the invoice names at least one box before anything is written.
  db::DataSet notas =
      Open(PrepareSQL("SELECT COUNT(*) AS CAIXAS FROM " + tabela + "\nWHERE NOTAFISCAL = " + p(numero)), p);
  notas.first();
  if (notas.empty() || FieldNumber(notas, "CAIXAS") == 0)
    throw std::runtime_error("Nota fiscal não encontrada na expedição.");

  Connection().startTransaction();
  SqlParams u;
  const std::string set = "UPDATE " + tabela + " SET LOCAL = " + u(std::string());
  // Only boxes that have a place and QTDE_F above zero are cleared. The audit row goes in the same
  // transaction, and "sucesso" is answered even when every box was already clear.
  Execute(PrepareSQL(set + "\nWHERE NOTAFISCAL = " + u(numero) + "\nAND LOCAL <> " + u(std::string()) +
                     "\nAND QTDE_F > " + u(std::int64_t{0})),
          u);
  GerarLogERP(kTelaLocal, "REMOCAO LOCAL NOTA FISCAL " + numero, TOperacaoLog::oplAlteracao, numero, "API", sEmpresa);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "sucesso"}}};
}

}  // namespace navro::services
