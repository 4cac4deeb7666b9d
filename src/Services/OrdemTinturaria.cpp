#include "Services/OrdemTinturaria.h"

#include <optional>
#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/OrdemTinturariaRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

namespace bj = boost::json;

bj::array TServiceOrdemTinturaria::Get(const std::string& sNumero, const std::string& sCNPJ,
                                       const std::string& sEmpresa, const std::string& sDats) {
  if (Blank(sNumero) && Blank(sDats)) throw std::runtime_error("Parâmetro de consulta inválido: dats.");
  std::optional<db::Date> dats;
  if (!Blank(sDats)) {
    dats = utils::ParseDate(sDats);
    if (!dats) throw std::runtime_error("dats inválida.");
  }

  const std::string tabOrder = DBLocal("TINTUR", sEmpresa);
  const std::string tabItem = DBLocal("TINTUR_ITEN", sEmpresa);
  const std::string joinEntidade =
      "\nLEFT JOIN " + DBLocal("ENTIDADE", sEmpresa) + " ENTIDADE ON (TINTUR.TINTURARIA = ENTIDADE.CODCLI)";
  // The orders and their items share the filters: only orders with an open item.
  const auto filters = [&](SqlParams& p) {
    std::string where = "\nWHERE 1=1";
    if (!Blank(sNumero)) where += "\nAND TINTUR.NUMERO = " + p(sNumero);
    if (!Blank(sCNPJ)) where += "\nAND ENTIDADE.CNPJ = " + p(sCNPJ);
    if (dats) where += "\nAND TINTUR.DATS >= " + p(*dats);
    return where + "\nAND EXISTS (SELECT ABERTO.NUMERO FROM " + tabItem +
           " ABERTO\nWHERE ABERTO.NUMERO = TINTUR.NUMERO AND ABERTO.SITUACAO <> 'B')";
  };

  SqlParams p;
  const db::DataSet orders =
      OpenPaged(PrepareSQL("SELECT TINTUR.NUMERO, TINTUR.FICHA, ENTIDADE.CNPJ, TINTUR.DATS, TINTUR.DATR,\n"
                           "TINTUR.OBSERVACAO\nFROM " + tabOrder + " TINTUR" + joinEntidade + filters(p) +
                           "\nORDER BY TINTUR.DATS, TINTUR.DATR, TINTUR.NUMERO"),
                p);
  bj::array answer = RowsOrNotFound(orders);

  SqlParams q;
  const db::DataSet items = Open(
      PrepareSQL("SELECT TINTUR.NUMERO, TINTUR_ITEN.CODIGO, TINTUR_ITEN.COR, TINTUR_ITEN.CORT, TINTUR_ITEN.FLUXO,\n"
                 "FLUXOTIN.DESCRICAO AS DESC_FLUXO, TINTUR_ITEN.CUSTO, TINTUR_ITEN.CUSTO_FLUXO,\n"
                 "TINTUR_ITEN.PESO_LIQUIDO, TINTUR_ITEN.ROLOS, TINTUR_ITEN.GRAMATURA, TINTUR_ITEN.LARGURA,\n"
                 "TINTUR_ITEN.SITUACAO, TINTUR_ITEN.OBS, TINTUR.DATS, TINTUR.DATR\nFROM " + tabOrder + " TINTUR\n"
                 "LEFT JOIN " + tabItem + " TINTUR_ITEN ON (TINTUR_ITEN.NUMERO = TINTUR.NUMERO)\n"
                 "LEFT JOIN " + DBLocal("FLUXOTIN", sEmpresa) + " FLUXOTIN ON (TINTUR_ITEN.FLUXO = FLUXOTIN.CODIGO)" +
                 joinEntidade + filters(q) +
                 "\nORDER BY TINTUR.DATS, TINTUR.DATR, TINTUR.NUMERO, TINTUR_ITEN.CODIGO, TINTUR_ITEN.COR, TINTUR_ITEN.CORT"),
      q);
  return tinturaria::OrdersWithItems(
      std::move(answer),
      converter::TConverter::ForDataSet(items).RowsToJSON(converter::ncLowerCase).value_or(bj::array{}));
}

}  // namespace navro::services
