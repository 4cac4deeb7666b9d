#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Quality inspections uploaded by the inspectors' mobile client.
class TServiceInspecao : public providers::TProviderConnection {
 public:
  // Stores the Base64 photographs of the body's first object (see
  // PlanInspectionPhotos) under "arquivos/inspecao" beside the executable.
  // Every name and image is checked before the first file is written; each
  // file is written whole or not at all. Answers [{"executou": "true"}].
  boost::json::array PostImagem(const std::string& numero, const std::string& body);
};

}  // namespace navro::services
