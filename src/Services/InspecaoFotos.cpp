#include "Services/InspecaoFotos.h"

#include <stdexcept>

#include "Services/ServiceHelpers.h"
#include "Utils/Files.h"

namespace navro::services {
namespace {

// The text of a member given as a string or an integer; empty when missing or null.
std::string MemberText(const boost::json::object& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->value().is_null()) return "";
  const boost::json::value& v = it->value();
  if (v.is_string()) return std::string(v.as_string());
  if (v.is_int64()) return std::to_string(v.as_int64());
  if (v.is_uint64()) return std::to_string(v.as_uint64());
  throw std::runtime_error(std::string(key) + " inválido.");
}

std::filesystem::path Inside(const std::filesystem::path& folder, const std::string& name) {
  auto file = utils::FileInFolder(folder, name);
  if (!file) throw std::runtime_error("nome de arquivo inválido.");
  return *file;
}

}  // namespace

std::vector<QualityCheckPhoto> PlanQualityCheckPhotos(const std::filesystem::path& checkFolder,
                                                  const std::string& numero, const boost::json::array& body) {
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!body[0].is_object()) throw std::runtime_error("imagens inválidas.");
  const boost::json::object& header = body[0].as_object();

  const std::string order = Blank(numero) ? MemberText(header, "numeroOrdemFabricacao") : numero;
  if (Blank(order)) throw std::runtime_error("número da ordem de fabricação inválido.");
  const std::string check = MemberText(header, "numeroLancamento");

  const auto images = header.find("imagens");
  if (images == header.end() || !images->value().is_array()) throw std::runtime_error("imagens inválidas.");

  const std::filesystem::path orderFolder = Inside(checkFolder, order);
  const std::string stem = Blank(check) ? order + "_" : order + "_" + check + "_";
  std::vector<QualityCheckPhoto> photos;
  int n = 0;
  for (const auto& image : images->value().as_array()) {
    if (!image.is_string()) throw std::runtime_error("imagem inválida.");
    auto bytes = utils::DecodeBase64(image.as_string());
    if (!bytes || bytes->empty()) throw std::runtime_error("imagem inválida.");
    photos.push_back({Inside(orderFolder, stem + std::to_string(++n) + ".jpg"), std::move(*bytes)});
  }
  return photos;
}

}  // namespace navro::services
