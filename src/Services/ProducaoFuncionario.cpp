#include "Services/ProducaoFuncionario.h"

#include <stdexcept>

#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

bj::array TServiceProducaoFuncionario::Post(const std::string& sBody, const std::string& sEmpresa) {
  const std::string table = DBLocal("PRODUCAO1", sEmpresa);
  const bj::object first = FirstBodyObject(sBody);
  db::DataSet row = LoadRows(TableColumns(table), bj::array{first});
  row.first();
  const std::string numero = FieldText(row, "NUMERO");
  if (Blank(numero)) throw std::runtime_error("numero inválido.");

  Connection().startTransaction();
  InsertRow(table, row);
  GerarLogERP("CADPRODUCAO",
              utils::FirstCharacters("INCLUSAO NUMERO: " + numero + " PARTE: " + FieldText(row, "PARTE") +
                                         " DATA: " + FieldText(row, "DATA_EMI"),
                                     150),
              providers::TOperacaoLog::oplInclusao, numero, "API", sEmpresa);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Produção funcionário cadastrada com sucesso."}}};
}

}  // namespace navro::services
