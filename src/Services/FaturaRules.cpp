#include "Services/FaturaRules.h"

#include <stdexcept>

#include "Utils/PastasImagem.h"
#include "Utils/Text.h"

namespace navro::services::fatura {

namespace fs = std::filesystem;

namespace {

// The length of the valid UTF-8 sequence at the start of `s` and its code
// point, or 0 when `s` does not start with one (overlong forms, surrogates
// and values above U+10FFFF are not valid).
std::size_t DecodeOne(std::string_view s, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string XmlBytes(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t code = 0;
    std::size_t length = DecodeOne(utf8, code);
    if (length == 0) {
      length = 1;
      code = U'?';
    }
    bytes += code <= 0xFF ? static_cast<char>(code) : '?';
    utf8.remove_prefix(length);
  }
  return bytes;
}

bool SafeFileText(std::string_view text) {
  if (text.find("..") != std::string_view::npos) return false;
  for (const char c : text)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string EmpresaDaPasta(std::string_view empresa) {
  std::string company = utils::ReplaceAll(std::string(empresa), "_", "");
  if (utils::Trim(company).empty()) company = "001";
  return company;
}

fs::path ArquivoDaFatura(const fs::path& base, std::string_view empresa, std::string_view chave,
                         std::string_view tipo) {
  if (utils::Trim(chave).empty()) throw std::runtime_error("Parâmetro de consulta inválido: chave.");
  if (tipo != "pdf" && tipo != "xml") throw std::runtime_error("Parâmetro de consulta inválido: tipo.");
  if (!SafeFileText(chave)) throw std::runtime_error("Parâmetro de consulta inválido: chave.");
  const std::string company = EmpresaDaPasta(empresa);
  if (!SafeFileText(company)) throw std::runtime_error("Parâmetro de consulta inválido: empresa.");

  const std::string folder = "XML_" + company;
  const std::optional<fs::path> file =
      tipo == "xml" ? utils::CaminhoNoAcervo(base, "NFe", {folder, std::string(chave) + "-nfe.xml"})
                    : utils::CaminhoNoAcervo(base, "NFe", {folder, "PDF", std::string(chave) + ".pdf"});
  // A name the folder helper refuses (too long, say) is the request's key.
  if (!file) throw std::runtime_error("Parâmetro de consulta inválido: chave.");
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) throw std::runtime_error("Arquivo não encontrado.");
  return *file;
}

}  // namespace navro::services::fatura
