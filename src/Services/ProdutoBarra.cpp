// Bar codes of one colour and size of a product (PATCH "/Produto/Barra").
#include <boost/json/serialize.hpp>
#include <optional>
#include <stdexcept>

#include "Services/Produto.h"
#include "Services/ProdutoRules.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// A member's text: nullopt when absent or null; strings as they are, other values as JSON text.
std::optional<std::string> Member(const bj::object& obj, std::string_view key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->value().is_null()) return std::nullopt;
  // Non-string values come back as JSON text: 7891234 becomes "7891234", true becomes "true".
  if (it->value().is_string()) return std::string(it->value().get_string());
  return bj::serialize(it->value());
}

// A member that must hold a non-blank value, or `message`.
std::string Required(const bj::object& obj, std::string_view key, const char* message) {
  std::optional<std::string> value = Member(obj, key);
  // Absent, null and blank values all fail with the member's own message.
  if (!value || Blank(*value)) throw std::runtime_error(message);
  return *value;
}

}  // namespace

boost::json::array TServiceProduto::PatchBarra(const std::string& sBody, const std::string& sEmpresa) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!body[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser um objeto.");
  const bj::object& obj = body[0].as_object();
  const std::string codigo = Required(obj, "codigo", "codigo inválido.");
  const std::string cor = Required(obj, "cor", "cor inválida.");
  const std::string tam = Required(obj, "tam", "tam inválido.");

  const std::string paItens = DBLocal("PA_ITEN", sEmpresa);
  SqlParams w;
  const std::string where = "\nWHERE CODIGO = " + w(codigo) + " AND COR = " + w(cor) + " AND TAM = " + w(tam);
  // The colour and size must already exist in the grid; this refuses the request instead of
  // updating zero rows.
  if (Open(PrepareSQL("SELECT CODIGO FROM " + paItens + where), w).empty())
    throw std::runtime_error("codigo/cor/tam inválidos.");

  const std::optional<std::string> barra = Member(obj, "barra");
  const std::optional<std::string> barracli = Member(obj, "barracli");
  const std::optional<std::string> barra28 = Member(obj, "barra28");
  // Without any bar code the statement would set nothing.
  if (!barra && !barracli && !barra28) throw std::runtime_error("Nenhum código de barras informado.");
  SqlParams p;
  std::string set;
  // Only members present and not null enter the SET; an empty string is written as given. Example:
  // only "barra28" gives "SET BARRA28 = ?".
  for (auto [column, value] : {std::pair{"BARRA", &barra}, {"BARRACLI", &barracli}, {"BARRA28", &barra28}})
    if (*value) set += std::string(set.empty() ? "" : ", ") + column + " = " + p(**value);
  // The key is bound again into `p` after the SET values, matching the order of placeholders in
  // the text.
  const std::string update = "UPDATE " + paItens + " SET " + set + "\nWHERE CODIGO = " + p(codigo) +
                             " AND COR = " + p(cor) + " AND TAM = " + p(tam);

  // The update and its log entry share one transaction and are committed together.
  Connection().startTransaction();
  Execute(PrepareSQL(update), p);
  GerarLogERP("BARRAS PRODUTO", produto::TextoLogBarra(codigo, cor, tam, barra, barracli, barra28),
              providers::TOperacaoLog::oplAlteracao, codigo, "API", sEmpresa);
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Barra cadastrada com sucesso."}}};
}

}  // namespace navro::services
