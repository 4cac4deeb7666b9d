/*
 * Shop-floor rules that need no database: splitting a work-ticket bar code into fields, deciding
 * whether a finish completes a work item, turning clock text and times into seconds since midnight
 * and back, reading a posted quantity, and measuring elapsed hours across midnight. Failures come
 * back either as std::runtime_error with a message the caller passes on, or as nullopt where the
 * caller chooses the message. SituacaoDaBaixa adds a balance check in front of
 * SituacaoAposRetrabalho, and HorasDecorridas goes through TextoDoRelogio so hours are rounded the
 * way HoraDecimal rounds clock text.
 */
#include "Services/ProducaoRules.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

constexpr const char* kBarraInvalida = "Código de barras inválido.";

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Example: "A**B C" gives "A", "", "B", "C"; each "*" ends a field even if empty, while blanks
// only end a non-empty one.
std::vector<std::string> CamposDaBarra(std::string_view barra) {
  std::vector<std::string> campos;
  std::string atual;
  bool depoisDeAsterisco = false;  // a "*" ends a field even when it is empty
  for (char c : barra) {
    if (c == '*') {
      campos.push_back(atual);
      atual.clear();
      depoisDeAsterisco = true;
    } else if (IsBlank(c)) {
      if (!atual.empty()) campos.push_back(atual);
      atual.clear();
      depoisDeAsterisco = false;
    } else {
      atual += c;
      depoisDeAsterisco = false;
    }
  }
  // A trailing "*" still yields a final empty field: "A*" gives "A" and "".
  if (!atual.empty() || depoisDeAsterisco) campos.push_back(atual);
  return campos;
}

}  // namespace

TicketProducao LerTicketProducao(std::string_view barra) {
  std::vector<std::string> campos = CamposDaBarra(barra);
  if (campos.size() < 5) throw std::runtime_error(kBarraInvalida);
  return {campos[0], campos[1], campos[2], campos[3], campos[4]};
}

std::string OrdemDoTicketTerceiro(std::string_view barra) {
  if (barra.size() < 6) throw std::runtime_error(kBarraInvalida);
  return std::string(barra.substr(0, 6));
}

std::optional<std::string> SituacaoDaBaixa(double qtde, double qtdeB, double q) {
  // Open balance first: qtde 10, qtdeB 7, q 4 leaves 3 < 4 and is refused.
  if (qtde - qtdeB < q) return std::nullopt;
  return SituacaoAposRetrabalho(qtde, qtdeB, q);
}

std::string SituacaoAposRetrabalho(double qtde, double qtdeB, double q) { return qtde <= qtdeB + q ? "B" : "P"; }

std::optional<int> SegundosDoDia(std::string_view clock) {
  std::size_t first = 0, last = clock.size();
  while (first < last && IsBlank(clock[first])) ++first;
  while (last > first && IsBlank(clock[last - 1])) --last;
  std::string_view t = clock.substr(first, last - first);
  int partes[3] = {0, 0, 0};
  int lidas = 0;
  std::size_t i = 0;
  while (lidas < 3) {
    std::size_t inicio = i;
    int valor = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && i - inicio < 2) valor = valor * 10 + (t[i++] - '0');
    std::size_t digitos = i - inicio;
    if (digitos == 0 || (lidas > 0 && digitos != 2)) return std::nullopt;
    partes[lidas++] = valor;
    if (i == t.size()) break;
    if (t[i] != ':') return std::nullopt;
    ++i;
  }
  // Text left over, or a lone hour such as "12", is refused; seconds are optional.
  if (i != t.size() || lidas < 2) return std::nullopt;
  if (partes[0] > 23 || partes[1] > 59 || partes[2] > 59) return std::nullopt;
  return partes[0] * 3600 + partes[1] * 60 + partes[2];
}

int SegundosDoDia(const utils::Time& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

std::string TextoDoRelogio(int segundos) {
  return utils::FormatTime(utils::Time{segundos / 3600, segundos / 60 % 60, segundos % 60});
}

double QuantidadeApontada(std::string_view texto) {
  const std::string qtde = utils::Trim(texto);
  double q = 0;
  // "." is tried before ",", so "1,5" is read as 1.5 only after the "." attempt fails.
  if (!qtde.empty() && !utils::TryStrToFloat(qtde, q, '.') && !utils::TryStrToFloat(qtde, q, ','))
    throw std::runtime_error("Quantidade inválida.");
  if (q < 0) throw std::runtime_error("Quantidade inválida.");
  return q;
}

double HorasDecorridas(int inicio, int fim) {
  constexpr int kDia = 24 * 3600;
  // C++ % keeps the sign of a negative difference, so kDia is added and % applied again to land in
  // 0..86399; equal times give 0 hours.
  int decorridos = ((fim - inicio) % kDia + kDia) % kDia;
  return utils::HoraDecimal(TextoDoRelogio(decorridos), false);
}

}  // namespace navro::services
