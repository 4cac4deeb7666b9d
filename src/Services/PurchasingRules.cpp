#include "Services/PurchasingRules.h"

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::compras {

namespace {

constexpr std::size_t kTextoLiberacaoMax = 150;

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<utils::Date> DataEmissao(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!Digit(text[i])) return std::nullopt;
  return utils::ParseDate(text);
}

bool LiberadoValido(std::string_view liberado) { return liberado.empty() || liberado == "S" || liberado == "N"; }

bool LimiteRecusa(double limite, double total) { return limite > 0 && total - limite > 0.000001; }

std::string TextoLiberacao(std::string_view liberado, std::string_view numero, std::string_view motivo,
                           std::string_view classe) {
  const char* estado = liberado == "S" ? "LIBERADO OC: " : liberado == "N" ? "REJEITADO OC: " : "EM ANALISE OC: ";
  std::string texto = estado;
  texto.append(numero).append(" MOTIVO: ").append(motivo).append(" CLASSE: ").append(classe);
  return utils::FirstCharacters(texto, kTextoLiberacaoMax);
}

std::optional<std::int32_t> OrdemDoItem(const boost::json::object& item) {
  auto it = item.find("ordem");
  if (it == item.end()) return std::nullopt;
  const boost::json::value& v = it->value();
  if (v.is_int64() && v.get_int64() >= INT32_MIN && v.get_int64() <= INT32_MAX)
    return static_cast<std::int32_t>(v.get_int64());
  if (v.is_uint64() && v.get_uint64() <= INT32_MAX) return static_cast<std::int32_t>(v.get_uint64());
  int parsed = 0;
  if (v.is_string() && utils::TryStrToInt(v.get_string(), parsed)) return parsed;
  return std::nullopt;
}

std::vector<std::string> TabelasDePreco(std::string_view codigo) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < codigo.size()) {
    std::size_t end = codigo.find_first_of("; \t\r\n", start);
    if (end == std::string_view::npos) end = codigo.size();
    if (end > start) out.push_back(utils::UpperCase(codigo.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

}  // namespace navro::services::compras
