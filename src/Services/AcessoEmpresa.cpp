#include "Services/AcessoEmpresa.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

// The same three steps that choose the companies of a union over companies.
boost::json::array TServiceAcessoEmpresa::Get(const std::string& usuario) {
  using providers::TCompanyTables;
  SqlParams p;
  const std::string user = p(usuario);
  db::DataSet companies = Open(PrepareSQL(TCompanyTables::UserCompaniesSql(user, true)), p);
  if (companies.empty()) companies = Open(PrepareSQL(TCompanyTables::UserCompaniesSql(user, false)), p);
  if (companies.empty()) companies = Open(PrepareSQL("SELECT EMP_PAT AS PAT, EMP_NOME AS NOME FROM EMPRESA "));
  return RowsOrNotFound(companies);
}

}  // namespace navro::services
