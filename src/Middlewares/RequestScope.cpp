#include "Middlewares/RequestScope.h"

#include "Providers/RequestScope.h"
#include "Utils/IniSnapshot.h"

namespace navro::middlewares {

void OpenRequestScope(http::Request&, http::Response&, const http::Next& next) {
  utils::TIniSnapshot settings;     // VX.ini read once for the request
  providers::TRequestScope scope;  // borrows nothing until a service object needs the database
  next();
}

}  // namespace navro::middlewares
