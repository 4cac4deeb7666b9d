#include "Components/EmailAddress.h"

#include <string_view>

namespace navro::components {
namespace {

enum class Estado { Inicio, Atomo, PontoLocal, Aspas, Escape, AspasFechadas, InicioDominio, Rotulo, Hifen };

bool LetraOuDigito(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool CaractereDeAtomo(unsigned char c) {
  static constexpr std::string_view kSimbolos = "!#$%&'*+-=?^_`{|}~";
  return LetraOuDigito(c) || c >= 128 || kSimbolos.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool EnderecoEmailValido(std::string_view endereco) {
  Estado estado = Estado::Inicio;
  bool pontoNoDominio = false;
  for (const char ch : endereco) {
    const auto c = static_cast<unsigned char>(ch);
    switch (estado) {
      case Estado::Inicio:
      case Estado::PontoLocal:
        if (CaractereDeAtomo(c)) estado = Estado::Atomo;
        else if (c == '"') estado = Estado::Aspas;
        else return false;
        break;
      case Estado::Atomo:
        if (CaractereDeAtomo(c)) estado = Estado::Atomo;
        else if (c == '.') estado = Estado::PontoLocal;
        else if (c == '@') estado = Estado::InicioDominio;
        else return false;
        break;
      case Estado::Aspas:
        if (c == '\\') estado = Estado::Escape;
        else if (c == '"') estado = Estado::AspasFechadas;
        else if (c == '\r') return false;
        break;
      case Estado::Escape:
        estado = Estado::Aspas;
        break;
      case Estado::AspasFechadas:
        if (c == '.') estado = Estado::PontoLocal;
        else if (c == '@') estado = Estado::InicioDominio;
        else return false;
        break;
      case Estado::InicioDominio:
        if (LetraOuDigito(c)) estado = Estado::Rotulo;
        else return false;
        break;
      case Estado::Rotulo:
        if (LetraOuDigito(c)) {
        } else if (c == '-') {
          estado = Estado::Hifen;
        } else if (c == '.') {
          estado = Estado::InicioDominio;
          pontoNoDominio = true;
        } else {
          return false;
        }
        break;
      case Estado::Hifen:
        if (LetraOuDigito(c)) estado = Estado::Rotulo;
        else if (c != '-') return false;
        break;
    }
  }
  return estado == Estado::Rotulo && pontoNoDominio;
}

}  // namespace navro::components
