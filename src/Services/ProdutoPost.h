#pragma once
// The save of one product or prototype (POST "/Produto", "/Prototipo"): the
// checks, the generated code or prototype number, the row, its stock grid
// and the audit row, written together or not at all.
#include <optional>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"

namespace navro::services {

class TProdutoGravacao {
 public:
  // Works on `conn` (borrowed) for company `empresa`; `prototipo` keys the
  // row by PROTOTIPO instead of CODIGO.
  TProdutoGravacao(providers::TProviderConnection& conn, std::string empresa, bool prototipo);

  // Saves the first object of `body`; answers [{"result": ..., "produto"|"prototipo": key}].
  boost::json::array Gravar(const std::string& body);

 private:
  bool Existe(const std::string& sql, const providers::SqlParams& p);
  bool ExisteNaTabela(const char* table, const char* column, const std::string& value);
  bool ProdutoExiste(const char* column, const std::string& value);
  std::string Parametro(int numero);

  void ValidarInclusao();
  void ValidarCores();
  void ValidarStatus();
  std::string NumeroDoPrototipo();
  std::string CodigoGerado(int tamanho, const std::string& mascara, const std::string& primeiraSequencia);
  void TravarCodigos(int tamanho);
  void Incluir(const std::string& numeroPrototipo, std::optional<int> tamanho, const std::string& mascara,
               const std::string& sequenciaN);
  void Alterar();
  void GravarGrade(const std::string& chave);
  void GravarLog(bool inclusao);

  providers::TProviderConnection& conn_;
  std::string empresa_;
  bool prototipo_;
  std::string tabProduto_;
  db::DataSet tb_;  // the body's row, with the columns of PRODUTO
  std::vector<std::string> cores_;
};

}  // namespace navro::services
