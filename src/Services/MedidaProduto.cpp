#include "Services/MedidaProduto.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Services/EngineeringRules.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

namespace bj = boost::json;

boost::json::array TServiceMedidaProduto::Get(const std::string& sCodigo, const std::string& sParte,
                                              const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT PARTE, ABREV, DESCRICAO, ORDEM, TOLERANCIA, TAM, MEDIDA\nFROM " +
                    DBLocal("PCP_MEDIDAS", sEmpresa) + "\nWHERE CODIGO = " + p(sCodigo);
  if (!Blank(sParte)) sql += "\nAND PARTE = " + p(sParte);
  db::DataSet r = Open(PrepareSQL(sql + "\nORDER BY PARTE, ORDEM"), p);
  if (r.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  std::vector<engenharia::MedidaParte> linhas;
  for (r.first(); !r.eof(); r.next())
    linhas.push_back({FieldText(r, "PARTE"), FieldText(r, "ABREV"), FieldText(r, "DESCRICAO"),
                      static_cast<std::int64_t>(FieldNumber(r, "ORDEM")), FieldNumber(r, "TOLERANCIA"),
                      FieldText(r, "TAM"), FieldNumber(r, "MEDIDA")});
  return bj::array{bj::object{{"codigo", sCodigo}, {"partes", engenharia::AgruparMedidasPorParte(linhas)}}};
}

}  // namespace navro::services
