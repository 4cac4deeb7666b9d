#include "Services/LocalRules.h"

#include <algorithm>
#include <cmath>

#include "Utils/Text.h"

namespace navro::services::local {

namespace {

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool TipoScanValido(std::string_view tipo) {
  for (std::string_view kind : {"EXP", "PCP", "MAT", "PRO", "PAD", "TNG"})
    if (tipo == kind) return true;
  return false;
}

std::string TipoLocalExigido(std::string_view tipo) {
  if (tipo == "EXP" || tipo == "PCP") return std::string(tipo);
  if (tipo == "MAT" || tipo == "PRO" || tipo == "PAD") return "EST";
  return "";
}

std::vector<std::string> PartesBarra(std::string_view barra, std::size_t count) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() < count) {
    const std::size_t star = barra.find('*', start);
    if (star == std::string_view::npos) {
      parts.emplace_back(start <= barra.size() ? barra.substr(start) : std::string_view{});
      start = barra.size() + 1;
    } else {
      parts.emplace_back(barra.substr(start, star - start));
      start = star + 1;
    }
  }
  return parts;
}

BarraPacote LerBarraPacote(std::string_view barra) {
  const std::vector<std::string> p = PartesBarra(barra, 5);
  BarraPacote pacote{p[0], p[1], p[2], 0, p[4]};
  std::int64_t mov = 0;
  if (utils::TryStrToInt64(utils::Trim(p[3]), mov)) pacote.mov = mov;
  return pacote;
}

bool LoteMaterialValido(std::string_view lote) {
  const std::size_t n = CharacterCount(lote);
  return n >= 6 && n <= 15 && lote != "000000";
}

std::optional<ProdutoCorTam> ProdutoPorCodigo(std::string_view barra) {
  if (std::count(barra.begin(), barra.end(), '*') < 2) return std::nullopt;
  const std::vector<std::string> p = PartesBarra(barra, 3);
  return ProdutoCorTam{p[0], p[1], p[2]};
}

std::string NovoLocal(std::string_view atual, std::string_view scanned) {
  return utils::Trim(atual).empty() ? std::string(scanned) : std::string();
}

std::optional<std::string> NumeroDaChaveNFe(std::string_view chave) {
  const std::string key = utils::Trim(chave);
  if (key.size() != 44 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return key.substr(28, 6);
}

std::optional<double> QuantidadeScan(std::string_view text) {
  double value = 0;
  const std::string t = utils::Trim(text);
  if (!utils::TryStrToFloat(t, value, '.') && !utils::TryStrToFloat(t, value, ',')) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

}  // namespace navro::services::local
