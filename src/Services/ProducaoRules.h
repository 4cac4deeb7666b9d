#pragma once
// Shop-floor rules that need no database: reading work-ticket bar codes, the
// situation a finish leaves a work item in, and elapsed clock times.
#include <optional>
#include <string>
#include <string_view>

#include "Utils/Calendar.h"

namespace navro::services {

// The work item a kind "M" ticket names.
struct TicketProducao {
  std::string numero;   // production order
  std::string produto;
  std::string insumo;   // component
  std::string posicao;
  std::string setor;
};

// A kind "M" ticket: fields separated by "*" (blanks separate too; a run of
// blanks counts once, a field between two "*" may be empty), read as order,
// product, component, position and sector; fields after the fifth are
// ignored. Throws std::runtime_error "Código de barras inválido." when fewer
// than five fields are found.
TicketProducao LerTicketProducao(std::string_view barra);

// The order of a kind "T" ticket: its first 6 characters. Throws
// "Código de barras inválido." when the code is shorter.
std::string OrdemDoTicketTerceiro(std::string_view barra);

// The situation after finishing `q` pieces of an item with `qtde` planned and
// `qtdeB` done: "B" when the item is then complete, "P" otherwise; nullopt
// (refused) when `q` exceeds the open balance `qtde - qtdeB`.
std::optional<std::string> SituacaoDaBaixa(double qtde, double qtdeB, double q);

// The same without the balance check: rework finishes may exceed the
// reworked quantity.
std::string SituacaoAposRetrabalho(double qtde, double qtdeB, double q);

// Seconds since midnight of a clock text "H:MM", "HH:MM" or "HH:MM:SS"
// (blanks around it allowed); nullopt when it is not a valid time of day.
std::optional<int> SegundosDoDia(std::string_view clock);

// Seconds since midnight of a time of day.
int SegundosDoDia(const utils::Time& t);

// "HH:MM:SS" of seconds since midnight (0..86399).
std::string TextoDoRelogio(int segundos);

// The quantity text of a posting: blank is 0; a number with "." or ","
// as decimal separator; throws "Quantidade inválida." for anything else
// and for a negative number.
double QuantidadeApontada(std::string_view texto);

// Decimal hours from `inicio` to `fim` (seconds since midnight), modulo 24
// hours: an end before the start falls on the next day (22:30 → 01:15 gives
// 2.75). Rounded to four decimals as HoraDecimal rounds.
double HorasDecorridas(int inicio, int fim);

}  // namespace navro::services
