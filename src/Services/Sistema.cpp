/*
 * Parses the integer query parameters of the parameter-lookup and next-code requests and wraps
 * each result as [{"valor": ...}]. A non-integer throws std::invalid_argument naming the
 * parameter.
 */
#include "Services/Sistema.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Utils/Text.h"

namespace navro::services {

namespace {

// A code is padded with zeros to its width; wider codes than this are refused
// rather than filling memory with zeros.
constexpr int kMaxCodeWidth = 30;

int IntegerParameter(const std::string& name, const std::string& text) {
  int value = 0;
  if (!utils::TryStrToInt(text, value))
    throw std::invalid_argument("Parâmetro " + name + " inválido: '" + text + "' não é um número inteiro.");
  return value;
}

boost::json::array ValorAnswer(const std::string& valor) {
  return boost::json::array{boost::json::object{{"valor", valor}}};
}

}  // namespace

boost::json::array TServiceSistema::GetBuscarParametro(const std::string& tipo, const std::string& codigo,
                                                       const std::string& empresa) {
  return ValorAnswer(BuscarParametro(tipo, IntegerParameter("codigo", codigo), empresa));
}

boost::json::array TServiceSistema::GetProximo(const std::string& tabela, const std::string& campo,
                                               const std::string& empresa, const std::string& tamanho) {
  const int size = IntegerParameter("tamanho", tamanho);
  // For example, tamanho "31" is refused and "0" is accepted; the check runs before ProximoERP is
  // called.
  if (size < 0 || size > kMaxCodeWidth)
    throw std::invalid_argument("Parâmetro tamanho inválido: deve estar entre 0 e " + std::to_string(kMaxCodeWidth) +
                                ".");
  return ValorAnswer(ProximoERP(empresa, tabela, campo, size));
}

}  // namespace navro::services
