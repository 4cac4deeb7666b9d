#include "Classes/Estoque.h"

#include <stdexcept>

#include "Classes/EstoqueCusto.h"
#include "Classes/EstoqueTransacao.h"
#include "Providers/Fields.h"
#include "Utils/DateText.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::classes {

using providers::FieldIsNull;
using providers::FieldNumber;
using providers::FieldText;
using providers::SqlParams;
using providers::TOperacaoLog;

namespace {

bool Vazio(const std::string& s) { return utils::Trim(s).empty(); }

// The time of day as the journals keep it: whole seconds.
db::Time HoraAtual() {
  db::Time t = utils::Now().time;
  t.millisecond = 0;
  return t;
}

// The product's stock row of the movement, as a WHERE clause.
std::string ChaveEstoque(SqlParams& p, const TEstoque& e) {
  return "\nWHERE CODIGO = " + p(e.ECodigo) + "\nAND COR = " + p(e.ECor) + "\nAND TAM = " + p(e.ETamanho) +
         "\nAND TIPO = " + p(e.EQualidade) + "\nAND DEPOSITO = " + p(e.EDeposito) + "\nAND LOTE = " + p(e.ELote);
}

}  // namespace

void TEstoque::TravaCadastro(const char* tabela) {
  // An UPDATE that changes nothing locks the row on every engine until the
  // transaction ends; the column is one every caller leaves alone meanwhile.
  SqlParams p;
  const std::string coluna = std::string(tabela) == "PRODUTO" ? "CUSTO" : "PRECO";
  Execute(PrepareSQL("UPDATE " + Tabela(tabela) + " SET " + coluna + " = " + coluna + " WHERE CODIGO = " + p(ECodigo)),
          p);
}

bool TEstoque::SemControleDeEstoque(const char* tabela) {
  const std::string nome = Tabela(tabela);
  bool temColuna = false;
  for (const db::Field& f : TableColumns(nome)) temColuna = temColuna || utils::EqualsNoCase(f.name, "ESTOQUE");
  if (!temColuna) return false;
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL("SELECT ESTOQUE FROM " + nome + " WHERE CODIGO = " + p(ECodigo)), p);
  if (rows.empty()) return false;
  rows.first();
  return utils::Trim(FieldText(rows, "ESTOQUE")) == "N";
}

void TEstoque::RegistraSemControle(const char* objeto) {
  GerarLogERP("OBJETO ESTOQUE",
              std::string("MOVIMENTO DE ") + objeto + " SEM CONTROLE DE ESTOQUE - " + ECodigo + " TIPO - " + ETipo + ".",
              TOperacaoLog::oplMovimentacao, ECodigo, "API", EEmpresa);
}

void TEstoque::CompletaPadroes() {
  if (ELote.empty()) ELote = "000000";
  if (Vazio(EDeposito)) {
    SqlParams p;
    db::DataSet rows = Open(PrepareSQL("SELECT CODIGO FROM " + Tabela("DEPOSITO") + " WHERE PRIORIDADE = " +
                                       p(std::string("1")) + " ORDER BY CODIGO"),
                            p);
    EDeposito = "0000";
    if (!rows.empty()) {
      rows.first();
      EDeposito = FieldText(rows, "CODIGO");
    }
  }
  if (EQualidade.empty()) EQualidade = "1";
  if (ETipoBaixa.empty()) ETipoBaixa = "0";
  if (EData == db::DateTime{}) EData = utils::Now();
  if (EDescricao.empty()) EDescricao = "API";
  if (Vazio(EFuncionario)) EFuncionario = "API";
}

void TEstoque::CarregarDadosProduto() {
  if (ECor.empty()) ECor = "0";
  if (ETamanho.empty()) ETamanho = "0";
  SqlParams p;
  const std::string sql =
      "SELECT PR.CUSTO, PR.PRECO, MAX(PA.COMPOSICAO) AS COMPOSICAO, MAX(PA.BARRA) AS BARRA,\n"
      "MAX(PA.BARRA28) AS BARRA28, MAX(PA.BARRACLI) AS BARRACLI, MAX(PA.ORDEM) AS ORDEM,\n"
      "MAX(PA.QTDE_MIN) AS QTDE_MIN, MAX(PA.QTDE_MAX) AS QTDE_MAX, PR.UNIDADE, UN.QTDE AS UN_QTDE\n"
      "FROM " + Tabela("PRODUTO") + " PR\n"
      "INNER JOIN " + Tabela("PA_ITEN") + " PA ON (PA.CODIGO = PR.CODIGO)\n"
      "LEFT JOIN " + Tabela("UNIDADE") + " UN ON (UN.UNIDADE = " + p(EUnidade) + ")\n"
      "WHERE PR.CODIGO = " + p(ECodigo) + "\nAND PA.COR = " + p(ECor) + "\nAND PA.TAM = " + p(ETamanho) +
      "\nGROUP BY PR.CUSTO, PR.PRECO, PR.UNIDADE, UN.QTDE";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  if (!rows.empty()) {
    rows.first();
    EBarra = FieldText(rows, "BARRA");
    EBarra28 = FieldText(rows, "BARRA28");
    EBarraCli = FieldText(rows, "BARRACLI");
    EUnCad = FieldText(rows, "UNIDADE");
    EUnQtde = FieldNumber(rows, "UN_QTDE");
    if (const double ordem = FieldNumber(rows, "ORDEM"); ordem > 0) EOrdem = static_cast<std::int64_t>(ordem);
    if (EPreco == 0) EPreco = FieldNumber(rows, "PRECO");
    if (ECusto == 0) ECusto = FieldNumber(rows, "CUSTO");
    if (EQtdeMin == 0) EQtdeMin = FieldNumber(rows, "QTDE_MIN");
    if (EQtdeMax == 0) EQtdeMax = FieldNumber(rows, "QTDE_MAX");
    if (EComposicao.empty()) EComposicao = FieldText(rows, "COMPOSICAO");
  }
  CompletaPadroes();
  if (ETurno.empty()) ETurno = "1";
}

double TEstoque::QuantidadeEstoque() const {
  double fator = (!EUnidade.empty() && EUnidade != EUnCad) ? EUnQtde : 0;
  if (fator == 0) fator = 1;
  return EQuantidade * fator;
}

double TEstoque::CustoMedioProduto(bool saida) {
  SqlParams p;
  const std::string sql =
      "SELECT SUM(PA.QUANTIDADE) AS ESTOQUE, PR.CUSTO, PR.UNIDADE, UN.QTDE AS UN_QTDE\n"
      "FROM " + Tabela("PRODUTO") + " PR\n"
      "LEFT JOIN " + Tabela("PA_ITEN") + " PA ON (PA.CODIGO = PR.CODIGO)\n"
      "LEFT JOIN " + Tabela("UNIDADE") + " UN ON (UN.UNIDADE = " + p(EUnidade) + ")\n"
      "WHERE PR.CODIGO = " + p(ECodigo) + "\nGROUP BY PR.CUSTO, PR.UNIDADE, UN.QTDE";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  CustoProduto m;
  m.saida = saida;
  m.custo = ECusto;
  m.quantidade = EQuantidade;
  if (!rows.empty()) {
    rows.first();
    m.estoque = FieldNumber(rows, "ESTOQUE");
    m.custoAtual = FieldNumber(rows, "CUSTO");
    if (!Vazio(EUnidade) && EUnidade != FieldText(rows, "UNIDADE")) m.fatorUnidade = FieldNumber(rows, "UN_QTDE");
  }
  return classes::CustoMedioProduto(m);
}

void TEstoque::CadastraEstoque() {
  CarregarDadosProduto();
  if (!Vazio(EBarraMat)) EBarra = EBarraMat;
  SqlParams p;
  const std::string sql =
      "INSERT INTO " + Tabela("PA_ITEN") +
      " (CODIGO, COR, TAM, TIPO, LOTE, DEPOSITO, BARRA, BARRA28, BARRACLI, QUANTIDADE, ORDEM, COMPOSICAO,\n"
      "QTDE_MIN, QTDE_MAX, ATIVO)\nVALUES (" +
      p(ECodigo) + ", " + p(ECor) + ", " + p(ETamanho) + ", " + p(EQualidade) + ", " + p(ELote) + ", " +
      p(EDeposito) + ", " + p(EBarra) + ", " + p(EBarra28) + ", " + p(EBarraCli) + ", " + p(QuantidadeEstoque()) +
      ", " + p(EOrdem) + ", " + p(EComposicao) + ", " + p(EQtdeMin) + ", " + p(EQtdeMax) + ", " +
      p(std::string("S")) + ")";
  Execute(PrepareSQL(sql), p);
}

void TEstoque::MovimentaProduto() {
  TravaCadastro("PRODUTO");
  if (SemControleDeEstoque("PRODUTO")) {
    RegistraSemControle("PRODUTO");
    return;
  }
  CarregarDadosProduto();
  const bool saida = EOperacao == TOperacaoEstoque::opSaida;
  const double custoNovo = CustoMedioProduto(saida);
  const double quantidade = QuantidadeEstoque();
  const std::string estoque = Tabela("PA_ITEN");

  if (saida) {
    SqlParams p;
    std::string sql = "UPDATE " + estoque + " SET QUANTIDADE = COALESCE(QUANTIDADE, 0) - " + p(quantidade) +
                      ChaveEstoque(p, *this);
    if (EValidaSaldo) sql += "\nAND QUANTIDADE >= " + p(quantidade);
    if (Execute(PrepareSQL(sql), p) == 0) {
      if (EValidaSaldo) throw std::runtime_error("Estoque insuficiente.");
      utils::GravarLogTxt("Saída de Estoque não encontrada. Produto " + ECodigo + ", Cor " + ECor + ", Tamanho " +
                   ETamanho + ", Qualidade " + EQualidade + ", Deposito " + EDeposito + ", Lote " + ELote);
      return;
    }
  } else {
    SqlParams p;
    const std::string sql = "UPDATE " + estoque + " SET QUANTIDADE = COALESCE(QUANTIDADE, 0) + " + p(quantidade) +
                            ", BARRA = " + p(EBarra) + ChaveEstoque(p, *this);
    if (Execute(PrepareSQL(sql), p) == 0) CadastraEstoque();
  }

  SqlParams c;
  Execute(PrepareSQL("UPDATE " + Tabela("PRODUTO") + " SET CUSTO = " + c(custoNovo) + " WHERE CODIGO = " + c(ECodigo)),
          c);

  SqlParams m;
  const std::string diario =
      "INSERT INTO " + Tabela("PA_MOV") +
      " (ORDEM, NUM_DOCTO, CODIGO, COR, TAMANHO, LOTE, DEPOSITO, TIPO, QTDE, TIP_BAI, OPERACAO, DT_MVTO,\n"
      "DESCRICAO, OBSERVACAO, TURNO, PRECO, CUSTO, CODCLI, CODFUN, TP_MOV, HORA)\nVALUES (" +
      m(std::int64_t{0}) + ", " + m(EDocumento) + ", " + m(ECodigo) + ", " + m(ECor) + ", " + m(ETamanho) + ", " +
      m(ELote) + ", " + m(EDeposito) + ", " + m(EQualidade) + ", " + m(quantidade) + ", " + m(ETipoBaixa) + ", " +
      m(std::string(saida ? "S" : "E")) + ", " + m(EData.date) + ", " + m(EDescricao) + ", " + m(EObservacao) +
      ", " + m(ETurno) + ", " + m(EPreco) + ", " + m(ECusto) + ", " + m(ECliente) + ", " + m(EFuncionario) + ", " +
      m(ETipo) + ", " + m(HoraAtual()) + ")";
  Execute(PrepareSQL(diario), m);
}

void TEstoque::MovimentaEstoqueProduto(bool) {
  // The movement as one whole, in the caller's transaction or its own;
  // Comita adds nothing: a movement is never left half-committed.
  EmTransacao(Connection(), [this] { MovimentaProduto(); });
  EPreco = 0;
  EQtdeMin = 0;
  EQtdeMax = 0;
  ECusto = 0;
}

void TEstoque::MovimentaEstoqueMaterial(bool, bool) { throw std::runtime_error("Não implementado."); }

std::string TEstoque::CodigoTipoMovEstoque(TTipoMovimentoEstoque Tipo) {
  const int indice = static_cast<int>(Tipo);
  const int posicao = indice < 9 ? indice + 1 : indice + 2;  // position 10 belongs to no kind
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL("SELECT CODIGO FROM " + Tabela("TABBAI") + "\nWHERE SUBSTRING(TIPO FROM " +
                                     std::to_string(posicao) + " FOR 1) = " + p(std::string("S")) +
                                     "\nORDER BY CODIGO"),
                          p);
  if (rows.empty()) return "";
  rows.first();
  return FieldText(rows, "CODIGO");
}

std::int64_t TEstoque::SequenciaMovimento() {
  db::DataSet rows = Open(PrepareSQL("SELECT MAX(ORDEM) AS ORDEM FROM " + Tabela("PA_MOV") +
                                     "\nWHERE DT_MVTO > CURRENT_DATE-30"));
  if (rows.empty()) return 1;
  rows.first();
  return static_cast<std::int64_t>(FieldNumber(rows, "ORDEM")) + 1;
}

}  // namespace navro::classes
