#pragma once
// The three general-purpose filters of the pipeline: CORS, JSON body and
// octet stream, each with its statement of cost (see StepCost.h).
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
// kAnswers for OPTIONS, kQuick otherwise.
StepCost CorsCost(const Request& req);

// For PUT, POST and PATCH with Content-Type exactly "application/json":
// parses the body (400 "Invalid JSON" in plain text when it does not parse).
// Afterwards gives JSON responses "application/json; charset=" + charset.
Filter JsonBodyFilter(std::string charset);
// kMayWait when the filter parses a body (up to the body limit), kQuick otherwise.
StepCost JsonBodyCost(const Request& req);

// Gives stream and file responses their content type and disposition.
// Always quick.
Filter OctetStreamFilter();

}  // namespace navro::http
