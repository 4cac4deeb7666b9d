#pragma once
// TServiceSFA: what the sales-force app asks of the server. It works on two
// databases: the ERP (the inherited connection) and the configurator
// database (`FDConfig`), where the configurator prepares per data
// configuration what the app downloads.
//
// Operations that answer a "resultado" code or "TRUE"/"FALSE" report their
// failures in the answer (and the log) instead of throwing; every other
// operation throws a message meant for the app.
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Providers/ConfigConnection.h"
#include "Providers/Connection.h"

namespace navro::services {

class TServiceSFA : public providers::TProviderConnection {
 public:
  // --- login and names (SFA.cpp)
  // [{"resultado": n}]: 0 ok, 1 unknown user, 2 wrong password, 3 other
  // representative, 4 inactive or any failure.
  boost::json::array GetUpdateLogin(const std::string& sUsuario, const std::string& sSenha, const std::string& sCodrep);
  // ERP user check: [{"resultado": n}], 0 ok, 1 unknown/blank user, 2 wrong/blank password, 4 failure.
  boost::json::array GetUpdateValidaUsuario(const std::string& sUsuario, const std::string& sSenha);
  // [{"nome": name or null}]. Paged.
  boost::json::array GetUpdateNomeRepresentante(const std::string& sCodRep);
  // The ERP representative's EMAIL and TELEFONE (as FONE).
  boost::json::array GetAtualizaEmailFone(const std::string& sCodRep);
  // The configurator database's date ("D") or time (anything else): [{"data": text}].
  boost::json::array GetUpdateDataServidor(const std::string& sTipo);
  // The ERP company of a configuration, its logo as Base64.
  boost::json::array GetDadosEmpresa(const std::string& sConfig);
  // [{"carga": …, "configuracao": …}]: the asked configuration and the
  // representative's newest released one.
  boost::json::array GetCfgDisponivel(const std::string& sCodRep, const std::string& sConfig);

  // --- acknowledgements of a load (SFA.cpp)
  boost::json::array GetUpdateAtualizaConfigRepres(const std::string& sCodRep, const std::string& sConfig);
  boost::json::array GetPostVersaoRepresen(const std::string& sCodRep, const std::string& sVersao);
  boost::json::array PostUpdateRetornaCodCliRep(const std::string& sBody);
  boost::json::array PostDataHoraCargaSFA(const std::string& sBody);

  // --- data load (SFACarga.cpp)
  // The JSON text of the load, written step by step in one read snapshot of
  // the configurator database.
  std::string GetCarregaDados(const std::string& sCodrep, const std::string& sConfig, bool bRecarrega,
                              bool bSomenteCliente);

  // --- stock figures (SFAEstoque.cpp)
  boost::json::array GetProdutoEstoqueSFA(const std::string& sConfig);

  // --- mobile reports (SFARelatorios.cpp)
  boost::json::array GetMontaTela(const std::string& sUsuario);
  // `arrParams`: every query pair of the request, values of the ":name" parameters.
  boost::json::array PostUpdateCarregaDados(const std::string& sCodigo, const std::string& sCodrep,
                                            const std::vector<std::pair<std::string, std::string>>& arrParams,
                                            const std::string& sBody);

  // --- order upload (SFAUpload.cpp)
  // [{"resultado", "pedrejeitados", "CodClientes"}]; an empty array for an
  // empty upload. Each accepted order is stored whole (its new customer and
  // contacts, header and items) or not at all.
  boost::json::array PostUpdateEnviaInformacoes(const std::string& sCodRep, const std::string& sLote,
                                                const std::string& sBody);

  // --- checks before an upload (SFAValidacao.cpp)
  boost::json::array GetExistePedido(const std::string& sCodRep, const std::string& sPedido);
  boost::json::array PostValidarEntidadeSFA(const std::string& sCodrep, const std::string& sBody);
  boost::json::array PostValidarPedidoSFA(const std::string& sCodrep, const std::string& sBody);

 private:
  // One upload's tables and answers (SFAUpload.cpp).
  struct TUploadSFA;
  bool RepresentanteAtivo(const std::string& sCodRep);
  void LerUpload(TUploadSFA& up, const boost::json::array& body);
  bool VerificaDadosGravacao(TUploadSFA& up);
  // Customer, contacts, header and items of one order in one transaction.
  void GravaPedido(TUploadSFA& up, std::size_t pedido);
  std::string GravaNovoCliente(TUploadSFA& up, std::size_t pedido);
  void GravaNovosContatos(TUploadSFA& up, std::size_t pedido);
  std::string ProximoConfig(const std::string& tabela, const std::string& coluna, int largura);
  // The configurator customer of the representative with this CNPJ (digits): CLI_CODI, "" when none.
  std::string ClientePorCNPJ(const std::string& sCodRep, const std::string& cnpj);
  bool PedidoExiste(const std::string& sCodRep, const std::string& numero);
  std::string LeINIEmail(const std::string& secao, const std::string& chave);
  void MontaGradeEmail(TUploadSFA& up);

  // The configurator's current date and time; the server's when it yields no row.
  std::pair<db::Value, db::Value> ConfigDateTime();
  std::string BuscarTipoRelatorio(const std::string& codigo);
  std::string BuscarCodRepRelatorio(const std::string& codigo, const std::string& usuario);

  providers::TConfigConnection FDConfig;
};

}  // namespace navro::services
