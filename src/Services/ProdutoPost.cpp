// Create or change of a product or prototype (POST "/Produto", "/Prototipo").
#include "Services/ProdutoPost.h"

#include <boost/json/serialize.hpp>
#include <stdexcept>

#include "Services/HeaderItemsBody.h"
#include "Services/Produto.h"
#include "Services/ProdutoRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;
using providers::TOperacaoLog;

namespace {

// Attempts at the row lock that serialises the creation of a company's
// products: Firebird answers a wait on a row that another transaction then
// committed with an update conflict, and the creation starts over.
constexpr int kLockAttempts = 200;
// Candidates tried after a taken code before giving up.
constexpr int kMaxTakenCodes = 100000;

// The columns a change writes when the body gives them a value.
constexpr const char* kColunasAlteradas[] = {"DESCRICAO", "OBS",   "OBS3",  "ESTILISTA", "MODELISTA",   "STATUS",
                                             "PRECO",     "PESO",  "CUSTO", "ATIVO",     "DT_PRODUCAO", "DT_ENTREGA"};

}  // namespace

TProdutoGravacao::TProdutoGravacao(providers::TProviderConnection& conn, std::string empresa, bool prototipo)
    : conn_(conn), empresa_(std::move(empresa)), prototipo_(prototipo), tabProduto_(conn.DBLocal("PRODUTO", empresa_)) {}

bool TProdutoGravacao::Existe(const std::string& sql, const providers::SqlParams& p) {
  // True when the query returns at least one row.
  return !conn_.Open(conn_.PrepareSQL(sql), p).empty();
}

bool TProdutoGravacao::ExisteNaTabela(const char* table, const char* column, const std::string& value) {
  SqlParams p;
  return Existe(std::string("SELECT ") + column + " FROM " + conn_.DBLocal(table, empresa_) + " WHERE " + column +
                    " = " + p(value),
                p);
}

bool TProdutoGravacao::ProdutoExiste(const char* column, const std::string& value) {
  return ExisteNaTabela("PRODUTO", column, value);
}

std::string TProdutoGravacao::Parametro(int numero) {
  return utils::Trim(conn_.BuscarParametro("PRO", numero, empresa_));
}

boost::json::array TProdutoGravacao::Gravar(const std::string& body) {
  const bj::array parsed = ParseBodyArray(body);
  if (parsed.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!parsed[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
  const bj::object& obj = parsed[0].as_object();
  // The first object of the body becomes one row typed by PRODUTO's columns; every later step
  // reads and writes that row.
  tb_ = LoadRows(conn_.TableColumns(tabProduto_), bj::array{obj});
  tb_.first();
  // A prototype always gets the single colour "0"; a product's colours come from "cor".
  cores_ = prototipo_ ? std::vector<std::string>{"0"} : produto::ListaDeCores(MemberText(obj, "cor").value_or(""));

  const char* chave = prototipo_ ? "PROTOTIPO" : "CODIGO";
  const std::string codigo = FieldText(tb_, "CODIGO");
  const std::string prototipo = FieldText(tb_, "PROTOTIPO");
  // Creation when the key is blank, or when a product code is given that does not exist yet:
  // CODIGO "X1" not in PRODUTO creates a product with that code.
  const bool inclusao = Blank(FieldText(tb_, chave)) || (!Blank(codigo) && !ProdutoExiste("CODIGO", codigo));
  // A given prototype must exist, for products as well as prototypes.
  if (!Blank(prototipo) && !ProdutoExiste("PROTOTIPO", prototipo)) throw std::runtime_error("prototipo inválido.");

  if (!inclusao) {
    Alterar();
  } else {
    ValidarInclusao();
    if (prototipo_) ValidarCores();
    // A new prototype keeps no product code, so none is generated for it.
    const bool novoPrototipo = prototipo_ && Blank(prototipo);
    std::optional<int> tamanho;
    std::string mascara, sequenciaN;
    // A code is generated only when none is given: PRO parameter 50 gives its length, 210 its
    // mask.
    if (!novoPrototipo && Blank(codigo)) {
      tamanho = produto::TamanhoDoCodigo(Parametro(50));
      if (!tamanho || *tamanho <= 0) throw std::runtime_error("codigo inválido.");
      mascara = Parametro(210);
      // Taken before the lock: the counter's row must not wait on a lock this request holds.
      if (mascara == "N") sequenciaN = conn_.ProximoERP(empresa_, "PRODUTO", "CODIGO", *tamanho);
    }
    Incluir(novoPrototipo ? NumeroDoPrototipo() : "", tamanho, mascara, sequenciaN);
  }

  const bool produto = !prototipo_;
  const char* resultado = produto ? (inclusao ? "Produto cadastrado com sucesso." : "Produto alterado com sucesso.")
                                  : (inclusao ? "Protótipo cadastrado com sucesso." : "Protótipo alterado com sucesso.");
  // The key is "result", and the code or number comes from the row after the insert filled it in.
  return bj::array{bj::object{{"result", resultado},
                              {produto ? "produto" : "prototipo", FieldText(tb_, produto ? "CODIGO" : "PROTOTIPO")}}};
}

void TProdutoGravacao::ValidarInclusao() {
  auto exigir = [&](const char* column, const char* table, const char* tableColumn, const char* message) {
    // The row's value must name a row of the other table.
    if (!ExisteNaTabela(table, tableColumn, FieldText(tb_, column))) throw std::runtime_error(message);
  };
  // A switched-off column is cleared; a switched-on one must name a row.
  auto opcional = [&](int parametro, const char* column, const char* table, const char* message) {
    if (Parametro(parametro) == "S")
      exigir(column, table, "CODIGO", message);
    else
      SetFieldValue(tb_, column, db::Value{});
  };
  // Group, range, status and unit are always required; the others depend on their PRO parameter.
  exigir("GRUPO", "GRUPO_PA", "CODIGO", "Grupo iválido.");
  opcional(120, "COLECAO", "COLECAO", "Coleção inválida.");
  exigir("FAIXA", "FAIXA", "CODIGO", "Faixa inválida.");
  opcional(60, "FAMILIA", "FAMILIA", "Família inválida.");
  opcional(10, "ETIQUETA", "ETQ_PROD", "Etiqueta inválida.");
  opcional(20, "MARCA", "MARCA", "Marca inválida.");
  opcional(130, "LINHA", "TABLIN", "Linha inválida.");
  exigir("STATUS", "SITPROD", "DESCRICAO", "Status inválido.");
  exigir("UNIDADE", "UNIDADE", "UNIDADE", "Unidade inválida.");
}

void TProdutoGravacao::ValidarCores() {
  if (cores_.empty()) throw std::runtime_error("Cor inválida.");
  const std::string modo = Parametro(100);
  for (const std::string& cor : cores_) {
    // Blank entries are skipped; colour "0" needs no CADCOR row when PRO parameter 100 is "0" or
    // "1".
    if (Blank(cor) || (cor == "0" && (modo == "0" || modo == "1"))) continue;
    if (!ExisteNaTabela("CADCOR", "COR", cor)) throw std::runtime_error("Cor inválida.");
  }
}

void TProdutoGravacao::ValidarStatus() {
  // On a change a status left out of the body is not checked.
  if (!FieldIsNull(tb_, "STATUS") && !ExisteNaTabela("SITPROD", "DESCRICAO", FieldText(tb_, "STATUS")))
    throw std::runtime_error("Status inválido.");
}

std::string TProdutoGravacao::NumeroDoPrototipo() {
  std::string numero;
  do {
    // Repeats until ProximoERP hands out a four-character number no product uses as its prototype.
    numero = conn_.ProximoERP(empresa_, "PRODUTO", "PROTOTIPO", 4);
  } while (ProdutoExiste("PROTOTIPO", numero));
  return numero;
}

void TProdutoGravacao::TravarCodigos(int tamanho) {
  // A counter row of its own that nothing else writes: holding it (an UPDATE
  // that changes nothing locks the row on every engine until the commit)
  // serialises code generation and insert of the company's products, while
  // ProximoERP stays free to move the real counters.
  const std::string codigos = conn_.DBLocal("CODIGOS", empresa_);
  const std::string linha = " WHERE TABELA = 'PRODUTO' AND CAMPO = 'TRAVA_CODIGO'";
  // Creates the lock row on first use; a duplicate key means another request created it at the
  // same moment.
  if (conn_.Open(conn_.PrepareSQL("SELECT TABELA FROM " + codigos + linha)).empty()) {
    try {
      SqlParams p;
      conn_.Execute(conn_.PrepareSQL("INSERT INTO " + codigos + " (TABELA, CAMPO, PROXIMO, TAMANHO) VALUES (" +
                                     p(std::string("PRODUTO")) + ", " + p(std::string("TRAVA_CODIGO")) + ", " +
                                     p(std::int64_t{0}) + ", " + p(std::int64_t{tamanho}) + ")"),
                    p);
    } catch (const db::DbError& e) {
      if (!e.duplicateKey()) throw;  // a concurrent creation made it first
    }
  }
  const std::string trava = conn_.PrepareSQL("UPDATE " + codigos + " SET PROXIMO = PROXIMO" + linha);
  // Each attempt starts a transaction and rolls it back on failure; after kLockAttempts, or at
  // once when the connection is lost, the error goes up. Success returns with the transaction
  // open, and Incluir commits it.
  for (int attempt = 1;; ++attempt) {
    conn_.Connection().startTransaction();
    try {
      conn_.Execute(trava, SqlParams{});
      return;
    } catch (const db::DbError& e) {
      conn_.Connection().rollback();
      if (e.connectionLost() || attempt >= kLockAttempts) throw;
    }
  }
}

std::string TProdutoGravacao::CodigoGerado(int tamanho, const std::string& mascara,
                                           const std::string& primeiraSequencia) {
  produto::CamposDoCodigo campos{FieldText(tb_, "GRUPO"),    FieldText(tb_, "MARCA"),    FieldText(tb_, "LINHA"),
                                 FieldText(tb_, "COLECAO"), FieldText(tb_, "ETIQUETA"), FieldText(tb_, "FAMILIA")};
  // With "C" in the mask, a collection's non-blank SEQUENCIA stands in for its code in the prefix.
  if (mascara.find('C') != std::string::npos && !campos.colecao.empty()) {
    SqlParams p;
    db::DataSet colecao = conn_.Open(conn_.PrepareSQL("SELECT SEQUENCIA FROM " + conn_.DBLocal("COLECAO", empresa_) +
                                                      " WHERE CODIGO = " + p(campos.colecao)),
                                     p);
    if (!colecao.empty()) {
      colecao.first();
      if (const std::string seq = FieldText(colecao, "SEQUENCIA"); !Blank(seq)) campos.colecao = seq;
    }
  }
  const std::string prefixo = produto::PrefixoDoCodigo(mascara, campos);

  std::string sequencia = primeiraSequencia;
  if (mascara != "N") {
    // SUBSTRING is 1-based: a two-character prefix reads the sequence FROM 3 FOR `tamanho`.
    const std::string inicio = std::to_string(prefixo.size() + 1);
    SqlParams p;
    db::DataSet ultima = conn_.Open(
        conn_.PrepareSQL("SELECT MAX(TRIM(SUBSTRING(CODIGO FROM " + inicio + " FOR " + std::to_string(tamanho) +
                         "))) AS ULTIMA\nFROM " + tabProduto_ + "\nWHERE SUBSTRING(CODIGO FROM 1 FOR " +
                         std::to_string(prefixo.size()) + ") = " + p(prefixo) + "\nAND CODIGO <> " + p(prefixo)),
        p);
    std::optional<std::string> texto;
    if (!ultima.empty()) {
      ultima.first();
      if (!FieldIsNull(ultima, "ULTIMA")) texto = FieldText(ultima, "ULTIMA");
    }
    // Mask "N" keeps the sequence taken from ProximoERP before the lock; other masks continue
    // after the highest one in use.
    sequencia = produto::PrimeiraSequencia(texto, tamanho);
  }

  for (int tried = 0;; ++tried) {
    const std::string candidato = prefixo + sequencia;
    SqlParams p;
    // Prototype numbers count as taken codes too.
    bool tomado = Existe("SELECT CODIGO FROM " + tabProduto_ + " WHERE CODIGO = " + p(candidato) +
                             " OR PROTOTIPO = " + p(candidato),
                         p);
    // A candidate whose digits are listed in CODIGOSVALOR for PRODUTO.CODIGO is taken as well.
    if (const std::string digitos = utils::SomenteNumeros(candidato); !tomado && !digitos.empty()) {
      SqlParams r;
      tomado = Existe("SELECT VALOR FROM " + conn_.DBLocal("CODIGOSVALOR", empresa_) +
                          " WHERE TABELA = 'PRODUTO' AND CAMPO = 'CODIGO' AND VALOR = " + r(digitos),
                      r);
    }
    if (!tomado) return candidato;
    // Gives up once kMaxTakenCodes candidates after the first were taken.
    if (tried >= kMaxTakenCodes) throw std::runtime_error("Não foi possível gerar o código do produto.");
    sequencia = produto::ProximaSequencia(sequencia, tamanho);
  }
}

void TProdutoGravacao::Incluir(const std::string& numeroPrototipo, std::optional<int> tamanho,
                               const std::string& mascara, const std::string& sequenciaN) {
  // The lock comes before the code is chosen or the given code is checked; `tamanho` only sizes
  // the lock row if it has to be created.
  TravarCodigos(tamanho.value_or(0));
  // Under the lock, what was free before may have been taken meanwhile.
  if (tamanho) {
    SetFieldValue(tb_, "CODIGO", CodigoGerado(*tamanho, mascara, sequenciaN));
  } else if (const std::string codigo = FieldText(tb_, "CODIGO"); !Blank(codigo) && ProdutoExiste("CODIGO", codigo)) {
    throw std::runtime_error("Produto " + codigo + " já cadastrado.");
  }
  if (!numeroPrototipo.empty()) SetFieldValue(tb_, "PROTOTIPO", numeroPrototipo);
  // A prototype without a code is stored with an empty CODIGO instead of NULL.
  if (FieldIsNull(tb_, "CODIGO")) SetFieldValue(tb_, "CODIGO", std::string());  // a prototype has no code yet
  SetFieldValue(tb_, "DATA_CAD", utils::Today());
  SetFieldValue(tb_, "DT_ALTERA", utils::Now());
  conn_.InsertRow(tabProduto_, tb_);
  GravarGrade(FieldText(tb_, prototipo_ ? "PROTOTIPO" : "CODIGO"));
  GravarLog(true);
  // Ends the transaction that TravarCodigos opened, releasing the lock together with the insert,
  // grid and log.
  conn_.Connection().commitRetaining();
}

void TProdutoGravacao::Alterar() {
  const char* chave = prototipo_ ? "PROTOTIPO" : "CODIGO";
  const std::string valor = FieldText(tb_, chave);
  // A change needs the row to exist already under its key.
  if (!ProdutoExiste(chave, valor))
    throw std::runtime_error(prototipo_ ? "Protótipo inválido." : "Produto inválido.");
  ValidarStatus();
  if (!prototipo_) ValidarCores();

  SqlParams p;
  std::string sql = "UPDATE " + tabProduto_ + " SET DT_ALTERA = " + p(utils::Now());
  for (const char* column : kColunasAlteradas)
    if (!FieldIsNull(tb_, column)) sql += ",\n" + std::string(column) + " = " + p(FieldValue(tb_, column));
  sql += "\nWHERE " + std::string(chave) + " = " + p(valor);

  conn_.Connection().startTransaction();
  conn_.Execute(conn_.PrepareSQL(sql), p);
  GravarGrade(valor);
  GravarLog(false);
  conn_.Connection().commitRetaining();
}

void TProdutoGravacao::GravarGrade(const std::string& chave) {
  db::DataSet depositos = conn_.Open(conn_.PrepareSQL("SELECT CODIGO FROM " + conn_.DBLocal("DEPOSITO", empresa_) +
                                                      " WHERE PRIORIDADE = '1' ORDER BY CODIGO"));
  std::string deposito = "0000";
  if (!depositos.empty()) {
    depositos.first();
    deposito = FieldText(depositos, "CODIGO");
  }
  SqlParams s;
  // Sizes of the product's range, read through the stored row, so a new product must be inserted
  // before this runs.
  db::DataSet tamanhos = conn_.Open(
      conn_.PrepareSQL("SELECT DISTINCT FAIXA_ITEN.TAMANHO FROM " + conn_.DBLocal("FAIXA_ITEN", empresa_) +
                       " FAIXA_ITEN\nINNER JOIN " + tabProduto_ + " PRODUTO ON (PRODUTO.FAIXA = FAIXA_ITEN.FAIXA)\n" +
                       "WHERE PRODUTO." + (prototipo_ ? "PROTOTIPO" : "CODIGO") + " = " + s(chave)),
      s);
  const std::string paItens = conn_.DBLocal("PA_ITEN", empresa_);
  // ORDEM is the colour's position in `cores_`, counting blank entries that are skipped.
  for (std::size_t i = 0; i < cores_.size(); ++i) {
    const std::string& cor = cores_[i];
    if (Blank(cor)) continue;
    for (tamanhos.first(); !tamanhos.eof(); tamanhos.next()) {
      const std::string tam = FieldText(tamanhos, "TAMANHO");
      SqlParams e;
      // An existing grid row is left as it is, so a change adds only the new colours and sizes.
      if (Existe("SELECT CODIGO FROM " + paItens + " WHERE CODIGO = " + e(chave) + " AND COR = " + e(cor) +
                     " AND TAM = " + e(tam) + " AND TIPO = '1' AND DEPOSITO = " + e(deposito),
                 e))
        continue;
      SqlParams p;
      conn_.Execute(conn_.PrepareSQL("INSERT INTO " + paItens +
                                     " (CODIGO, ORDEM, COR, TAM, DEPOSITO, LOTE, ATIVO, TIPO) VALUES (" + p(chave) +
                                     ", " + p(static_cast<std::int64_t>(i)) + ", " + p(cor) + ", " + p(tam) + ", " +
                                     p(deposito) + ", " + p(std::string("000000")) + ", " + p(std::string("S")) +
                                     ", " + p(std::string("1")) + ")"),
                    p);
    }
  }
}

void TProdutoGravacao::GravarLog(bool inclusao) {
  const TOperacaoLog operacao = inclusao ? TOperacaoLog::oplInclusao : TOperacaoLog::oplAlteracao;
  if (prototipo_) {
    const std::string numero = FieldText(tb_, "PROTOTIPO");
    conn_.GerarLogERP("PROTOTIPO", produto::TextoLogPrototipo(inclusao, numero, FieldText(tb_, "STATUS")), operacao,
                      numero, "API", empresa_);
    return;
  }
  const std::string codigo = FieldText(tb_, "CODIGO");
  // The product's log text is built from these fields of the row as saved.
  const produto::ProdutoAuditado auditado{codigo,
                                          FieldText(tb_, "STATUS"),
                                          FieldText(tb_, "ATIVO"),
                                          FieldText(tb_, "ESTOQUE"),
                                          FieldText(tb_, "CUSTO"),
                                          FieldText(tb_, "GRUPO"),
                                          FieldText(tb_, "FAIXA")};
  conn_.GerarLogERP("PRODUTO", produto::TextoLogProduto(inclusao, auditado), operacao, codigo, "API", empresa_);
}

boost::json::array TServiceProduto::Post(const std::string& sBody, const std::string& sEmpresa, bool bPrototipo) {
  // Each request gets its own TProdutoGravacao, so the row and colours never carry over between
  // calls.
  return TProdutoGravacao(*this, sEmpresa, bPrototipo).Gravar(sBody);
}

}  // namespace navro::services
