#include "Services/BoletoRules.h"

#include <cmath>

#include <fmt/format.h>

#include "Utils/NumberFormat.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {
std::string WithDecimalComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}
}  // namespace

std::string ValorBoleto(double value) { return utils::FloatToStrBR(value); }

std::string ValorDuasCasas(double value) {
  double cents = std::round(value * 100);
  if (cents == 0) cents = 0;  // no "-0,00"
  return WithDecimalComma(fmt::format("{:.2f}", cents / 100));
}

std::string InstrucaoComMulta(std::string_view instrucao, double multa) {
  return utils::ReplaceAll(std::string(instrucao), "{VALORMULTA}", ValorDuasCasas(multa));
}

std::string NossoNumeroSemConvenio(std::string_view nrbanco, std::string_view convenio) {
  std::string result(nrbanco);
  if (convenio.empty()) return result;
  if (const std::size_t at = result.find(convenio); at != std::string::npos) result.erase(at, convenio.size());
  return result;
}

std::string InstrucoesBoleto(std::string_view instrucao1, std::string_view instrucao2) {
  return std::string(instrucao1) + "\r\n" + std::string(instrucao2);
}

std::string MensagemBoleto(std::string_view instrucoes, std::string_view observacao) {
  std::string mensagem(instrucoes);
  if (!utils::Trim(mensagem).empty()) mensagem += "\r\n";
  return mensagem + std::string(observacao);
}

}  // namespace navro::services
