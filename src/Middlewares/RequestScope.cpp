#include "Middlewares/RequestScope.h"

#include "Providers/RequestScope.h"

namespace navro::middlewares {

void OpenRequestScope(http::Request&, http::Response&, const http::Next& next) {
  providers::TRequestScope scope;  // borrows nothing until a service object needs the database
  next();
}

}  // namespace navro::middlewares
