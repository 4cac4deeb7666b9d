#include "Classes/EstoqueTransacao.h"

#include "Utils/Text.h"

namespace navro::classes {

namespace {

// Attempts of a write that keeps meeting concurrent writers of its rows.
constexpr int kTentativas = 100;

void Desfaz(db::Connection& conn) noexcept {
  try {
    if (conn.inTransaction()) conn.rollback();
  } catch (...) {
    // A connection that cannot even roll back is discarded by the pool.
  }
}

}  // namespace

bool ConflitoDeConcorrencia(const db::DbError& e) {
  if (e.connectionLost() || e.duplicateKey() || e.invalidParameter()) return false;
  const std::string_view texto = e.what();
  for (std::string_view sinal : {"update conflict", "deadlock", "lock time-out", "lock conflict",
                                 "could not serialize", "concurrent update"})
    if (utils::ContainsNoCase(texto, sinal)) return true;
  return false;
}

void EmTransacao(db::Connection& conn, const std::function<void()>& escrita) {
  if (conn.inTransaction()) {
    escrita();
    return;
  }
  for (int tentativa = 1;; ++tentativa) {
    conn.startTransaction();
    try {
      escrita();
      conn.commit();
      return;
    } catch (const db::DbError& e) {
      Desfaz(conn);
      if (!ConflitoDeConcorrencia(e) || tentativa >= kTentativas) throw;
    } catch (...) {
      Desfaz(conn);
      throw;
    }
  }
}

}  // namespace navro::classes
