#include "Services/Inspecao.h"

#include "Services/InspecaoFotos.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Files.h"
#include "Utils/Paths.h"

namespace navro::services {

boost::json::array TServiceInspecao::PostImagem(const std::string& numero, const std::string& body) {
  const auto folder = utils::ExecutableFolder() / "arquivos" / "inspecao";
  for (const auto& photo : PlanQualityCheckPhotos(folder, numero, ParseBodyArray(body)))
    utils::WriteFileAtomically(photo.file, photo.bytes);
  return boost::json::array{boost::json::object{{"executou", "true"}}};
}

}  // namespace navro::services
