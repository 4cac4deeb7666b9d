#pragma once
// Shop-floor processing of production orders: work tickets, the state of an
// employee's work on a work item (OF_SETOR), start and finish postings
// (OF_TEMPO), piece-rate postings (PRODUCAO1) and rework.
//
// Every posting writes all its rows in one transaction and locks the rows it
// decides on before reading their state, so two terminals sending the same
// posting at once cannot both record it.
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"
#include "Services/ProducaoRules.h"

namespace navro::services {

class TServiceProducao : public providers::TProviderConnection {
 public:
  // The work item a ticket names (kind "M", the default) or the order of a
  // kind "T" ticket. Body [{"funcionario", "barra"}]. Another kind is refused.
  boost::json::array PostProcessarBarraProducao(const std::string& sEmpresa, const std::string& sTipo,
                                                const std::string& sBody);
  // [{"situacao": ...}] of the employee's latest posting on the work item;
  // "A" when there is none.
  boost::json::array GetSituacaoApontamentoProducao(const std::string& sNumero, const std::string& sInsumo,
                                                    const std::string& sPosicao, const std::string& sSetor,
                                                    const std::string& sProduto, const std::string& sFuncionario,
                                                    const std::string& sEmpresa);
  // A posting of kind "M" (start or finish of a work item), "T" (piece rate)
  // or "D" (a closed time posting). Body [{"situacao", "motivo", "qtde",
  // "hr_inicio", "hr_fim", "data"}].
  boost::json::array PostProcessarProducao(const std::string& sEmpresa, const std::string& sTipo,
                                           const std::string& sFuncionario, const std::string& sNumero,
                                           const std::string& sProduto, const std::string& sInsumo,
                                           const std::string& sPosicao, const std::string& sSetor,
                                           const std::string& sOperacao, const std::string& sPacote,
                                           const std::string& sBody);
  // Starts the employee's rework of a work item in sector "setor_retrabalho",
  // or finishes the one in progress there. Body [{"setor_retrabalho", "qtde"}].
  boost::json::array PostProcessarRetrabalho(const std::string& sNumero, const std::string& sInsumo,
                                             const std::string& sPosicao, const std::string& sSetor,
                                             const std::string& sProduto, const std::string& sFuncionario,
                                             const std::string& sEmpresa, const std::string& sBody);

 private:
  // The keys of a work item as the request gives them.
  struct Item {
    std::string numero, produto, insumo, posicao, setor;
  };
  // What the posting body carries.
  struct Apontamento {
    std::string situacao, motivo, hrInicio, hrFim;
    double qtde = 0;
    db::Date data;
  };
  static Apontamento LerApontamento(const std::string& sBody);

  void IniciarOuBaixar(const Item& item, const std::string& funcionario, const Apontamento& a,
                       const std::string& empresa);
  void ApontarTerceiro(const std::string& numero, const std::string& operacao, const std::string& funcionario,
                       const std::string& pacote, const Apontamento& a, const std::string& empresa);
  void ApontarTempo(const std::string& numero, const std::string& funcionario, const std::string& setor,
                    const Apontamento& a, const std::string& empresa);

  // "\nAND <alias>NUMERO = :Pn AND ..." of the item's five keys, with the
  // sector column named `colunaSetor` (SETOR of work items, MAQUINA of postings).
  static std::string FiltroItem(providers::SqlParams& p, const Item& item, const std::string& alias,
                                const std::string& colunaSetor);
  // The employee's TURNO; throws `mensagem` when the employee does not exist.
  std::string TurnoDoFuncionario(const std::string& funcionario, const std::string& empresa,
                                 const std::string& mensagem);
  // Holds the employee's row until the transaction ends (serializes the
  // employee's rework postings).
  void TravarFuncionario(const std::string& funcionario, const std::string& empresa);
  // Holds the rows of `sql` (a plain SELECT of one table) until the transaction ends.
  void Travar(std::string sql, const providers::SqlParams& p);
};

}  // namespace navro::services
