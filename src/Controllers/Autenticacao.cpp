#include "Controllers/Autenticacao.h"

#include <functional>

#include "Controllers/Handler.h"
#include "Services/Autenticacao.h"

namespace navro::controllers::Autenticacao {

using services::TServiceAutenticacao;

namespace {

http::Handler Handler(std::function<boost::json::array(TServiceAutenticacao&, const http::Request&)> operation) {
  return [operation = std::move(operation)](http::Request& req, http::Response& res) {
    TServiceAutenticacao service;
    service.SetClienteSourceStr(req.header("navro-source"));
    try {
      res.json(operation(service, req), 200);
    } catch (const ENAVROError& e) {
      utils::GravarLogTxt("Erro: " + e.Error());
      throw ENAVROError::New().Error(e.Error()).Status(e.Status()).ErrorKind(e.ErrorKind());
    } catch (const std::exception& e) {
      RaiseRouteError("", e.what(), RouteOptions{false, false, 500});
    }
  };
}

}  // namespace

void Registry(http::Router& router) {
  router.add("POST", "/Autenticar", Handler([](TServiceAutenticacao& s, const http::Request& req) {
               return s.PostAutenticar(req.bodyText());
             }));
  router.add("POST", "/Desconectar", Handler([](TServiceAutenticacao& s, const http::Request& req) {
               return s.PostDesconectar(req.bodyText());
             }));
}

}  // namespace navro::controllers::Autenticacao
