#pragma once
// Where the picture store of products and materials lies ("arquivos" below a
// base folder) and how files are found and added there. The trees come from
// Windows installs, so existing folders and files are matched without regard
// to case.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace navro::utils {

// The base folder of the readers from the configured `path` of section
// Caminho: that folder (a relative one taken from the executable's folder);
// when it is blank, the executable's folder if `executavelQuandoVazio`, else
// the root folder "/" (a blank base puts "\arquivos" at the root of the
// current drive on Windows).
std::filesystem::path PastaBaseImagens(std::string_view caminhoConfigurado, bool executavelQuandoVazio);

// The picture folder of a tipo_item: "produto" for "P" and for a blank one
// (the default), "material" for any other.
std::string PastaDoTipoItem(std::string_view tipoItem);

// base / `pastas` (a fixed relative path such as "arquivos/imagens/produto")
// / each of `nomes` in turn, every level that exists found without regard
// to case (FindCaseInsensitive). nullopt when one of `nomes` (which come from
// requests) is not a plain file name (FileInFolder): the result never leaves
// base / `pastas`. Nothing needs to exist.
std::optional<std::filesystem::path> CaminhoNoAcervo(const std::filesystem::path& base, std::string_view pastas,
                                                     std::initializer_list<std::string_view> nomes);

// Writes `bytes` to a new file of `pasta`: nome + extensao, or else
// nome + "(" + n + ")" + extensao for the first n = 1, 2, ... that is free
// (also without regard to case). An existing file is never replaced, also
// when other requests add files at the same moment, and the file appears
// whole or not at all. Creates `pasta` when missing. Returns the path
// written; throws std::runtime_error saying why it failed.
std::filesystem::path GravarArquivoNumerado(const std::filesystem::path& pasta, std::string_view nome,
                                            std::string_view extensao, std::string_view bytes);

}  // namespace navro::utils
