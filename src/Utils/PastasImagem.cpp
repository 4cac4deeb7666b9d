#include "Utils/PastasImagem.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "Utils/Files.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::utils {

namespace fs = std::filesystem;

namespace {

// Upper-cased names of the entries of `folder` (empty when it cannot be listed).
std::set<std::string> UpperCaseNames(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(UpperCase(it->path().filename().string()));
  return names;
}

// A file of `folder` no one else writes: named after this process and a
// counter, without a picture extension, so that no listing takes it for a
// picture.
fs::path WriteTemporary(const fs::path& folder, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const fs::path temp =
      folder / (".novo-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp");
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw std::runtime_error("Não foi possível gravar o arquivo em " + folder.string() + ".");
  }
  return temp;
}

// Gives `temp` the name `target` when no file has it: true when done, false
// when the name is taken. A hard link claims the name atomically with the
// whole content; where the file system has none, the name is claimed by an
// exclusive create and the content renamed over it.
bool ClaimName(const fs::path& temp, const fs::path& target) {
  std::error_code ec;
  fs::create_hard_link(temp, target, ec);
  if (!ec) return true;
  if (ec == std::errc::file_exists) return false;
  std::FILE* claimed = std::fopen(target.c_str(), "wbx");
  if (!claimed) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("Não foi possível gravar o arquivo " + target.string() + ".");
  }
  std::fclose(claimed);
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(target, ignored);
    throw std::runtime_error("Não foi possível gravar o arquivo " + target.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace

fs::path PastaBaseImagens(std::string_view caminhoConfigurado, bool executavelQuandoVazio) {
  const std::string caminho = Trim(caminhoConfigurado);
  if (caminho.empty()) return executavelQuandoVazio ? ExecutableFolder() : fs::path("/");
  const fs::path configured(caminho);
  return configured.is_absolute() ? configured : ExecutableFolder() / configured;
}

std::string PastaDoTipoItem(std::string_view tipoItem) {
  return tipoItem == "P" || Trim(tipoItem).empty() ? "produto" : "material";
}

std::optional<fs::path> CaminhoNoAcervo(const fs::path& base, std::string_view pastas,
                                        std::initializer_list<std::string_view> nomes) {
  std::string relative(pastas);
  for (std::string_view nome : nomes) {
    if (!FileInFolder(base, nome)) return std::nullopt;
    relative += '/';
    relative += nome;
  }
  return FindCaseInsensitive(base, relative);
}

fs::path GravarArquivoNumerado(const fs::path& pasta, std::string_view nome, std::string_view extensao,
                               std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) throw std::runtime_error("Não foi possível criar a pasta " + pasta.string() + ": " + ec.message());
  const fs::path temp = WriteTemporary(pasta, bytes);
  const std::set<std::string> taken = UpperCaseNames(pasta);
  constexpr int kMaxNumber = 100000;
  for (int n = 0; n <= kMaxNumber; ++n) {
    const std::string name = std::string(nome) + (n == 0 ? "" : "(" + std::to_string(n) + ")") + std::string(extensao);
    if (taken.count(UpperCase(name))) continue;
    const fs::path target = pasta / name;
    bool claimed = false;
    try {
      claimed = ClaimName(temp, target);
    } catch (...) {
      fs::remove(temp, ec);
      throw;
    }
    if (claimed) {
      fs::remove(temp, ec);  // gone already after a rename
      return target;
    }
  }
  fs::remove(temp, ec);
  throw std::runtime_error("Não há nome livre para o arquivo " + std::string(nome) + std::string(extensao) + ".");
}

}  // namespace navro::utils
