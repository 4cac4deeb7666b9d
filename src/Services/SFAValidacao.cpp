// The checks the sales-force app makes before an upload: whether an order
// number arrived already, whether customers may be used by the
// representative, and whether orders were received before under the same
// content digest or number.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "Providers/Fields.h"
#include "Services/SFA.h"
#include "Services/SFARules.h"
#include "Services/SFAUploadRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// The text of member `key` of every element of the body ("" when absent).
std::vector<std::string> Membros(const bj::array& body, const char* key) {
  // The output has one entry per body element, in body order, so lists taken for different keys
  // line up by index.
  std::vector<std::string> out;
  for (const bj::value& element : body) {
    const bj::object* obj = element.if_object();
    // A body element that is not an object stops the whole request.
    if (!obj) throw std::runtime_error("Elemento do corpo não é um objeto.");
    const bj::value* v = obj->if_contains(key);
    // A null member is treated like a missing one and gives "".
    out.push_back(!v || v->is_null() ? std::string() : sfa::MemberText(*v));
  }
  return out;
}

void ExigeCodRep(const std::string& sCodrep) {
  // A value made only of blanks is refused as well as an empty one.
  if (Blank(sCodrep)) throw std::runtime_error("Parâmetro inválido: codrep.");
}

}  // namespace

// Looks up the order by representative and number on the configurator's PEDIDO table. No row gives
// [{"resultado": "FALSE"}]; otherwise the batch and sync date and time come from the dataset.
boost::json::array TServiceSFA::GetExistePedido(const std::string& sCodRep, const std::string& sPedido) {
  providers::SqlParams p;
  db::DataSet rows = FDConfig.Open(
      FDConfig.PrepareSQL("SELECT PED_NRLOTE, PED_DTSINCRONIZACAO, PED_HRSINCRONIZACAO\nFROM PEDIDO\nWHERE PED_CODREP = " +
                          p(sCodRep) + " AND PED_NUME = " + p(sPedido)),
      p);
  if (rows.empty()) return {bj::object{{"resultado", "FALSE"}}};
  const db::Value& lote = FieldValue(rows, "PED_NRLOTE");
  bj::value loteJson = nullptr;
  // A null batch stays JSON null; any other value is sent as an integer.
  if (!db::IsNull(lote)) loteJson = static_cast<std::int64_t>(providers::AsNumber(lote));
  return {bj::object{{"resultado", "TRUE"},
                     {"lote", loteJson},
                     {"datasinc", sfa::ValueText(FieldValue(rows, "PED_DTSINCRONIZACAO"))},
                     {"horasinc", sfa::ValueText(FieldValue(rows, "PED_HRSINCRONIZACAO"))}}};
}

boost::json::array TServiceSFA::PostValidarEntidadeSFA(const std::string& sCodrep, const std::string& sBody) {
  ExigeCodRep(sCodrep);
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Entidade(s) inválidas(s).");
  std::vector<std::string> cnpjs = Membros(body, "cnpj");
  // The formatted text is what the queries compare with ENTIDADE.CNPJ and what the answer echoes.
  for (std::string& c : cnpjs) c = utils::FormatarCNPJ(c);

  // The physical table names are resolved with an empty company.
  const std::string entidade = DBLocal("ENTIDADE", "");
  const std::string cliCom = DBLocal("CLI_COM", "");
  std::map<std::string, bool> validos;
  {
    providers::SqlParams p;
    const std::string lista = sfa::InLists("ENTIDADE.CNPJ", cnpjs, p);
    // Two placeholders are needed because the representative appears in two conditions.
    const std::string rep1 = p(sCodrep), rep2 = p(sCodrep);
    // The LEFT JOIN lets a customer without CLI_COM rows still match through ENTIDADE.CODREP.
    db::DataSet rows = Open(PrepareSQL("SELECT ENTIDADE.CNPJ\nFROM " + entidade + " ENTIDADE\nLEFT JOIN " + cliCom +
                                       " CLI_COM ON CLI_COM.CODCLI = ENTIDADE.CODCLI\nWHERE " + lista +
                                       "\nAND (CLI_COM.CODREP = " + rep1 + " OR ENTIDADE.CODREP = " + rep2 +
                                       ")\nAND ENTIDADE.ATIVO = " + p("S") + " AND ENTIDADE.BLOQUEIO = " + p("N")),
                            p);
    // Allowed means active, not blocked and linked to the representative.
    for (rows.first(); !rows.eof(); rows.next()) validos[FieldText(rows, "CNPJ")] = true;
  }
  std::map<std::string, bool> conhecidos;
  {
    providers::SqlParams p;
    const std::string lista = sfa::InLists("ENTIDADE.CNPJ", cnpjs, p);
    // Known means present in ENTIDADE at all, whatever its status or representative.
    db::DataSet rows = Open(PrepareSQL("SELECT ENTIDADE.CNPJ\nFROM " + entidade + " ENTIDADE\nWHERE " + lista), p);
    for (rows.first(); !rows.eof(); rows.next()) conhecidos[FieldText(rows, "CNPJ")] = true;
  }
  bj::array out;
  for (const std::string& c : cnpjs) {
    // A customer new to the ERP may be used as well.
    const bool valida = validos.count(c) || !conhecidos.count(c);
    // One answer per input CNPJ in input order; repeated CNPJs are answered repeatedly.
    out.push_back(bj::object{{"cnpj", c}, {"entidade_valida", valida}});
  }
  return out;
}

boost::json::array TServiceSFA::PostValidarPedidoSFA(const std::string& sCodrep, const std::string& sBody) {
  ExigeCodRep(sCodrep);
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Pedido(s) inválido(s).");
  struct Pedido {
    std::string numero, md5, numeroConfig;
    bool existe = false, renumerar = false;
  };
  // Both lists have one entry per body element, so index i pairs an order's number with its
  // digest.
  const std::vector<std::string> numeros = Membros(body, "numero"), md5s = Membros(body, "md5");
  std::vector<Pedido> pedidos;
  for (std::size_t i = 0; i < numeros.size(); ++i) pedidos.push_back({numeros[i], md5s[i]});
  // Sorted as text, so "10" comes before "9"; orders with equal numbers keep their body order,
  // which is also the answer order.
  std::stable_sort(pedidos.begin(), pedidos.end(), [](const Pedido& a, const Pedido& b) { return a.numero < b.numero; });

  {
    providers::SqlParams p;
    const std::string rep = p(sCodrep);
    db::DataSet rows = FDConfig.Open(
        FDConfig.PrepareSQL("SELECT PED_NUME, PED_MD5 FROM PEDIDO\nWHERE PEDIDO.PED_CODREP = " + rep + "\nAND " +
                            sfa::InLists("PEDIDO.PED_MD5", md5s, p)),
        p);
    for (rows.first(); !rows.eof(); rows.next()) {
      const std::string md5 = FieldText(rows, "PED_MD5");
      // Only the first order in sorted order with that digest is marked, so a repeated digest in
      // the body marks one order.
      for (Pedido& ped : pedidos)
        if (ped.md5 == md5) {
          ped.existe = true;
          // When several PEDIDO rows share a digest, the last row read sets the number.
          ped.numeroConfig = FieldText(rows, "PED_NUME");
          break;
        }
    }
  }
  {
    providers::SqlParams p;
    const std::string rep = p(sCodrep);
    db::DataSet rows = FDConfig.Open(
        FDConfig.PrepareSQL("SELECT PED_NUME FROM PEDIDO\nWHERE PEDIDO.PED_CODREP = " + rep + "\nAND " +
                            sfa::InLists("PEDIDO.PED_NUME", numeros, p) + "\nORDER BY PED_NUME"),
        p);
    for (rows.first(); !rows.eof(); rows.next()) {
      const std::string numero = FieldText(rows, "PED_NUME");
      // Only the first order carrying a number already used by this representative is flagged for
      // renumbering.
      for (Pedido& ped : pedidos)
        if (ped.numero == numero) {
          ped.renumerar = true;
          break;
        }
    }
  }
  bj::array out;
  for (const Pedido& ped : pedidos)
    out.push_back(bj::object{{"numero", ped.numero},
                             {"md5", ped.md5},
                             {"existe", ped.existe},
                             {"numero_config", ped.numeroConfig},
                             {"renumerar", ped.renumerar}});
  return out;
}

}  // namespace navro::services
