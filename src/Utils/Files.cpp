/*
 * Checks file names taken from requests, converts Base64 and writes files whole.
 * GravarImagemBase64Em maps the kind number to a folder, checks the name with FileInFolder and
 * decodes the text. It then hands the bytes to WriteFileAtomically, which writes a numbered
 * temporary file beside the target and renames it over the target. All checks run before any
 * folder is created.
 */
#include "Utils/Files.h"

#include <array>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Utils/Paths.h"

namespace navro::utils {

namespace fs = std::filesystem;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 digit, -1 for padding, -2 for white space, -3 otherwise.
int DigitValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return -1;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return -2;
  return -3;
}

}  // namespace

std::optional<fs::path> FileInFolder(const fs::path& folder, std::string_view name) {
  // "." and ".." would name the folder itself or its parent.
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return std::nullopt;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return std::nullopt;
  return folder / fs::path(std::string(name));
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 5 bytes give 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two digits and "=="; two give three digits and "=". "M" encodes as
  // "TQ==".
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  bool padding = false;
  for (unsigned char c : text) {
    const int d = DigitValue(c);
    if (d == -2) continue;
    if (d == -3) return std::nullopt;
    // Padding is skipped and never counted, so missing or extra "=" is accepted; only a digit
    // after it fails.
    if (d == -1) {
      padding = true;
      continue;
    }
    if (padding) return std::nullopt;  // digits after the padding
    acc = (acc << 6) | static_cast<unsigned>(d);
    bits += 6;
    // Each digit adds 6 bits to acc. Once 8 or more are held, the top byte is emitted: "TQ" holds
    // 12 bits, emits 0x4D and leaves 4 fill bits.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Leftover bits of a whole last group are zero fill; six bits alone are half a byte.
  if (bits >= 6) return std::nullopt;
  return out;
}

std::optional<std::string> PastaDoTipoImagem(int tipo) {
  static constexpr std::array<const char*, 12> kPastas = {"cores",    "estampa", "funcionario", "instrucao",
                                                          "material", "medida",  "produto",     "quadro",
                                                          "tinturaria", "desenho", "prototipo", "maquina"};
  // Kinds are 1-based: 1 gives "cores", 12 gives "maquina", and 0 or 13 gives nullopt.
  if (tipo < 1 || tipo > static_cast<int>(kPastas.size())) return std::nullopt;
  return kPastas[static_cast<std::size_t>(tipo - 1)];
}

void WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  // The shared counter gives concurrent writes of one file in this process different temporary
  // names.
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw std::runtime_error("Não foi possível criar a pasta " + file.parent_path().string() + ": " + ec.message());
  fs::path temp = file;
  temp += ".tmp" + std::to_string(counter.fetch_add(1));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failed final flush show in the stream state.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      throw std::runtime_error("Não foi possível gravar o arquivo " + file.string() + ".");
    }
  }
  // Renaming within one folder replaces any existing target; on failure the temporary file is
  // removed so that nothing partial stays beside it.
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw std::runtime_error("Não foi possível gravar o arquivo " + file.string() + ": " + ec.message());
  }
}

void GravarImagemBase64Em(const fs::path& arquivos, std::string_view nome, std::string_view base64, int tipo) {
  const std::optional<std::string> pasta = PastaDoTipoImagem(tipo);
  if (!pasta) throw std::runtime_error("tipo de imagem inválido.");
  const std::optional<fs::path> file = FileInFolder(arquivos / "imagens" / *pasta, std::string(nome) + ".jpg");
  if (!file) throw std::runtime_error("nome de arquivo inválido.");
  const std::optional<std::string> bytes = DecodeBase64(base64);
  // A text that decodes to nothing, such as only blanks or "=", is refused as well.
  if (!bytes || bytes->empty()) throw std::runtime_error("imagem inválida.");
  WriteFileAtomically(*file, *bytes);
}

void GravarImagemBase64(std::string_view nome, std::string_view base64, int tipo) {
  GravarImagemBase64Em(ExecutableFolder() / "arquivos", nome, base64, tipo);
}

}  // namespace navro::utils
