#pragma once
// Message numbers of the e-mail outbox (EMAILS.NUM_EMAIL).
#include <exception>
#include <functional>
#include <string>

#include "Utils/Calendar.h"

namespace navro::components {

// "YYMMDD" + "HHMMSS" of `agora` + `contador` in decimal, zero-padded to at
// least 4 digits (10000 gives 5 digits). Requires contador >= 0.
std::string CandidatoNumEmail(const utils::DateTime& agora, int contador);

// The clock the numbering reads; replaceable for tests.
struct RelogioEmail {
  std::function<utils::DateTime()> agora;    // default: utils::Now()
  std::function<void()> esperarUmSegundo;    // default: sleeps one second
};

// Stores a message under a new number and returns it. `gravar(numero)`
// inserts the message; it returns false when the number is taken (a
// duplicate key: another writer got there first) and throws on any other
// failure, which ends the numbering. Candidates start at counter 0 and the
// counter grows by one per taken number; once it passes 9999 every further
// candidate waits one second first (the counter is never reset).
std::string GravarComNovoNumero(const std::function<bool(const std::string& numero)>& gravar,
                                const RelogioEmail& relogio = {});

// True when `failure` is a duplicate-key refusal of the database: a
// db::DbError marked so by the driver, or a message naming a PRIMARY/UNIQUE
// key violation (Firebird) or "ORA-00001" (Oracle).
bool ChaveDuplicada(const std::exception& failure);

}  // namespace navro::components
