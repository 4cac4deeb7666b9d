#include "Controllers/Widget.h"

#include "Controllers/Handler.h"
#include "Services/Widget.h"

namespace navro::controllers::Widget {

using services::TServiceWidget;

namespace {
constexpr RouteOptions kBare400{false, false, 400};
}

void Registry(http::Router& router) {
  Route<TServiceWidget>(router, {"GET /WidgetLista"}, "", kBare400,
                        [](TServiceWidget& s, const Inputs& in) { return s.GetWidgetLista(in.query("usuario")); });
  Route<TServiceWidget>(router, {"GET /ExecutarWidget"}, "", kBare400, [](TServiceWidget& s, const Inputs& in) {
    return s.GetExecutarWidget(in.query("usuario"), in.query("data"), in.query("codrep"), in.query("codigo"));
  });
}

}  // namespace navro::controllers::Widget
