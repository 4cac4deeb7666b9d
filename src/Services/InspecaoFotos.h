#pragma once
// Where the photographs of a quality check go: pure planning, no disk access,
// so every check is done before the first file is written.
#include <filesystem>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

namespace navro::services {

struct QualityCheckPhoto {
  std::filesystem::path file;
  std::string bytes;  // decoded JPEG
};

// The photographs of a POST "/Inspecao/Imagem" body, to be stored under
// `checkFolder` (…/arquivos/inspecao) in <order>/<order>_<check>_<n>.jpg,
// or <order>/<order>_<n>.jpg without a quality check number; n counts from 1
// in the order of "imagens". The order is `numero`, or the body's
// "numeroOrdemFabricacao" when `numero` is blank; "numeroLancamento" is the
// optional check number (texts or integers). Throws on a body that is
// not an array of objects ("Nenhum registro informado." when empty), a
// missing or malformed "imagens" ("imagens inválidas."), a missing order
// ("número da ordem de fabricação inválido."), an order or check that is
// not a plain file name ("nome de arquivo inválido.") and a text that is not
// Base64 ("imagem inválida.").
std::vector<QualityCheckPhoto> PlanQualityCheckPhotos(const std::filesystem::path& checkFolder,
                                                  const std::string& numero, const boost::json::array& body);

}  // namespace navro::services
