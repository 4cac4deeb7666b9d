#pragma once
// The three general-purpose filters of the pipeline: CORS, JSON body and
// octet stream.
#include <string>

#include "Platform/Http/Pipeline.h"

namespace navro::http {

// The values of the five CORS response headers, set once before listening.
struct CorsSettings {
  std::string allowedOrigin = "*";
  std::string allowCredentials = "true";
  std::string allowedHeaders = "*";
  std::string allowedMethods = "*";
  std::string exposedHeaders = "*";
};

// Sets the CORS headers on every response; answers OPTIONS with 204 and an
// empty body without running anything after it.
Filter CorsFilter(CorsSettings settings);

// For PUT, POST and PATCH with Content-Type exactly "application/json":
// parses the body (400 "Invalid JSON" in plain text when it does not parse).
// Afterwards gives JSON responses "application/json; charset=" + charset.
Filter JsonBodyFilter(std::string charset);

// Gives stream and file responses their content type and disposition.
Filter OctetStreamFilter();

}  // namespace navro::http
