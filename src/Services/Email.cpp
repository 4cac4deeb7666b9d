#include "Services/Email.h"

#include <optional>
#include <stdexcept>

#include <boost/json.hpp>

#include "Components/EmailNumber.h"
#include "Services/EmailRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {
namespace {

// The text member `name` of `message`, or nullopt when missing or not text.
std::optional<std::string> Member(const boost::json::object* message, const char* name) {
  if (!message) return std::nullopt;
  const boost::json::value* v = message->if_contains(name);
  if (!v || !v->is_string()) return std::nullopt;
  return std::string(v->as_string());
}

std::string Required(const boost::json::object* message, const char* name) {
  std::optional<std::string> text = Member(message, name);
  if (!text) throw std::runtime_error(std::string(name) + " inválido.");
  return *text;
}

}  // namespace

boost::json::array TServiceEmail::Post(const std::string& body) {
  const boost::json::array items = ParseBodyArray(body);
  const boost::json::object* message = items.empty() ? nullptr : items.front().if_object();
  const std::string usuario = Required(message, "usuario");
  const std::string assunto = Required(message, "assunto");
  const std::string destino = Required(message, "destino");
  const std::string corpoBase64 = Required(message, "corpo");
  const std::string cc = Member(message, "cc").value_or("");

  std::string codUsuario;
  for (const char* column : {"CODIGO", "NOME"}) {
    SqlParams p;
    db::DataSet rows =
        Open(PrepareSQL("SELECT CODIGO\nFROM ACESSO_USUARIOS\nWHERE " + std::string(column) + " = " + p(usuario)), p);
    if (rows.rowCount() == 0) continue;
    rows.first();
    codUsuario = FieldText(rows, "CODIGO");
    break;
  }
  if (codUsuario.empty()) throw std::runtime_error("usuario inválido.");

  const std::optional<std::string> corpo = DecodificaCorpoEmail(corpoBase64);
  if (!corpo) throw std::runtime_error("corpo inválido.");

  components::GravarComNovoNumero([&](const std::string& numero) {
    db::Query insert(
        "INSERT INTO EMAILS (NUM_EMAIL, CODUSUARIO, DSASSUNTO, DSDESTINOS, DSCC, DSCORPO,\n"
        "IDSTATUS, DTCRIACAO)\n"
        "VALUES (:NUM_EMAIL, :CODUSUARIO, :DSASSUNTO, :DSDESTINOS, :DSCC, :DSCORPO,\n"
        ":IDSTATUS, :DTCRIACAO)");
    insert.bind("NUM_EMAIL", numero)
        .bind("CODUSUARIO", codUsuario)
        .bind("DSASSUNTO", assunto)
        .bind("DSDESTINOS", LinhasDeEnderecos(destino))
        .bind("DSCC", LinhasDeEnderecos(cc))
        .bind("DSCORPO", *corpo)
        .bind("IDSTATUS", std::int64_t{0})
        .bind("DTCRIACAO", utils::Now());
    try {
      Execute(insert);  // automatic commit: visible at once
      return true;
    } catch (const std::exception& e) {
      if (components::ChaveDuplicada(e)) return false;  // another message took the number
      throw;
    }
  });
  return boost::json::array{boost::json::object{{"resultado", "Email gravado com sucesso."}}};
}

}  // namespace navro::services
