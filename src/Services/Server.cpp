/*
 * Answers the version request with the trimmed build version text and the build date, both fixed
 * when the server is built.
 */
#include "Services/Server.h"

#include <boost/json/object.hpp>

#include "BuildInfo.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceServer::GetVersao() {
  return boost::json::array{
      boost::json::object{{"versao", utils::Trim(build::kVersion)}, {"data", build::kDate}}};
}

}  // namespace navro::services
