#pragma once
// TEstoque: every change of finished-goods and raw-material stock. A caller
// fills in one movement (the E* members) and calls MovimentaEstoqueProduto or
// MovimentaEstoqueMaterial, which completes what is missing from the master
// data, recomputes the average cost, changes the stock row and appends the
// movement record.
//
// Connection and transaction: a TEstoque made while a request is served works
// on the request's connection, like every service object. When the caller
// has a transaction open, the movement joins it (the caller commits or rolls
// back the whole: its own rows and every movement together). When none is
// open, the movement runs in a transaction of its own that it commits at its
// end, whatever Comita says (EmTransacao, EstoqueTransacao.h). A movement
// never leaves a stock row changed without its journal row, nor the reverse.
//
// Concurrency: quantities change by relative updates (QUANTIDADE = QUANTIDADE
// ± q), and the product's (material's) row is locked at the start of the
// movement, so the average cost is read and written under that lock and
// concurrent movements lose no quantity and no cost. A caller whose own
// transaction meets a concurrency conflict repeats it (EmTransacao does).
#include <cstdint>
#include <string>

#include "Platform/Db/Value.h"
#include "Providers/Connection.h"

namespace navro::classes {

enum class TOperacaoEstoque { opEntrada, opSaida };

// Kinds of stock operation; each is a flag position in TABBAI.TIPO: the
// entries 1 to 9 in this order, the exits 11 to 19.
enum class TTipoMovimentoEstoque {
  tmeEMAN, tmeEFNF, tmeECNF, tmeEDEV, tmeETER, tmeEBOF, tmeEBEN, tmeETEC, tmeEREC,
  tmeSMAN, tmeSFNF, tmeSCNF, tmeSDEV, tmeSEXP, tmeSBOF, tmeSBEN, tmeSTEC, tmeSREC
};

class TEstoque : public providers::TProviderConnection {
 public:
  using providers::TProviderConnection::TProviderConnection;

  // The movement. Empty or zero members are completed by the movement where
  // the master data or the defaults give a value (see MovimentaEstoqueProduto).
  std::string ECodigo;      // product or material
  std::string ECor;         // "0" when empty
  std::string ETamanho;     // products only; "0" when empty
  std::string ELote;        // "000000" when empty
  std::string EDeposito;    // the deposit with PRIORIDADE 1 (else "0000") when blank
  std::string EQualidade;   // PA_ITEN.TIPO; "1" when empty
  std::string EUnidade;     // unit EQuantidade is given in
  std::string EUnCad;       // the product's registered unit (loaded)
  double EUnQtde = 0;       // content of EUnidade in registered units (loaded)
  std::string EDocumento;
  std::string ETipo;        // TP_MOV: "MN" manual, "EX" shipping, "LJ" shop …
  std::string ETipoBaixa;   // TABBAI.CODIGO written as TIP_BAI; "0" when empty
  TOperacaoEstoque EOperacao = TOperacaoEstoque::opEntrada;
  std::string ECliente;     // customer (products) or creditor (materials)
  std::string EDescricao;   // "API" when empty
  double EQuantidade = 0;
  double ECusto = 0;        // unit cost of the movement; the master's when zero
  double ECustoAtual = 0;   // current average price (materials, loaded)
  double EPreco = 0;        // unit price; the master's when zero
  db::DateTime EData{};     // today when zero
  std::int64_t EOrdem = 0;  // the colour's place in the grid (loaded when > 0)
  std::string EFuncionario; // "API" when blank
  std::string EBarra, EBarra28, EBarraCli;  // loaded from the stock rows
  std::string EBarraMat;    // replaces EBarra when a stock row is created
  double EQtdeMin = 0, EQtdeMax = 0;
  std::string EEmpresa;     // company whose tables are used
  std::string EComposicao;
  std::string ETurno;       // "1" for products when empty
  std::string EObservacao;
  std::string ELocal;       // storage place of a material row
  std::string EMaquina, ECentroCusto, EParte;  // materials
  double ELargura = 0;      // width of a new material row
  // When true, a product exit takes only what its stock row holds: a row
  // holding less than the quantity (or no row) throws "Estoque
  // insuficiente." and nothing is written. The check and the change are one
  // statement, so concurrent exits cannot take the row below zero.
  bool EValidaSaldo = false;

  // Posts one finished-goods movement. A product that keeps no stock
  // (PRODUTO.ESTOQUE 'N') is not moved: only an audit row is written. An exit
  // without its stock row writes a text-log line and nothing else. Afterwards
  // EPreco, EQtdeMin, EQtdeMax and ECusto are zero again.
  void MovimentaEstoqueProduto(bool Comita);
  // Posts one raw-material movement; throws "Saída de Estoque não
  // encontrada. Material …" for an exit without its row. Afterwards (also
  // after a failure) EPreco and ECusto are zero again.
  void MovimentaEstoqueMaterial(bool Comita, bool AtualizaPreco);
  // Inserts the PA_ITEN row of the current movement.
  void CadastraEstoque();
  // The TABBAI code whose flag of `Tipo` is "S"; "" when none.
  std::string CodigoTipoMovEstoque(TTipoMovimentoEstoque Tipo);
  // The next PA_MOV.ORDEM after the highest of the last 30 days (1 when none).
  std::int64_t SequenciaMovimento();

 private:
  std::string Tabela(const char* nome) const { return DBLocal(nome, EEmpresa); }
  // Locks the row of ECodigo in `tabela` for the rest of the transaction.
  void TravaCadastro(const char* tabela);
  // The ESTOQUE flag of ECodigo in `tabela` is 'N' (a missing row or column is not).
  bool SemControleDeEstoque(const char* tabela);
  void RegistraSemControle(const char* objeto);
  void CarregarDadosProduto();
  void CompletaPadroes();
  double QuantidadeEstoque() const;
  double CustoMedioProduto(bool saida);
  void MovimentaProduto();
  void CarregarDadosMaterial();
  double PrecoMedioMaterial(bool saida);
  void CadastraEstoqueMaterial(double precoMedio);
  void MovimentaMaterial(bool Comita, bool AtualizaPreco);
};

}  // namespace navro::classes
