#include "Components/EmailNumber.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "Platform/Db/Connection.h"
#include "Utils/DateText.h"

namespace navro::components {

std::string CandidatoNumEmail(const utils::DateTime& agora, int contador) {
  const utils::Date& d = agora.date;
  const utils::Time& t = agora.time;
  return fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}{:04}", d.year % 100, d.month, d.day, t.hour, t.minute, t.second,
                     contador);
}

bool ChaveDuplicada(const std::exception& failure) {
  if (const auto* dbError = dynamic_cast<const db::DbError*>(&failure); dbError && dbError->duplicateKey()) return true;
  const std::string_view message = failure.what();
  return message.find("PRIMARY") != std::string_view::npos || message.find("ORA-00001") != std::string_view::npos;
}

std::string GravarComNovoNumero(const std::function<bool(const std::string& numero)>& gravar,
                                const RelogioEmail& relogio) {
  const auto agora = relogio.agora ? relogio.agora : [] { return utils::Now(); };
  const auto esperar = relogio.esperarUmSegundo ? relogio.esperarUmSegundo
                                                : [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
  for (int contador = 0;; ++contador) {
    if (contador > 9999) esperar();
    const std::string numero = CandidatoNumEmail(agora(), contador);
    if (gravar(numero)) return numero;
  }
}

}  // namespace navro::components
