/*
 * Backs the API's token checks with ACESSO_USUARIOS. StoredTokens reads the tokens that are not
 * NULL and not empty once per request through the connection's memo, so every check in the request
 * sees the same list. GetTokensUsuario turns an empty list into an error. TokenAppValido handles
 * only tokens that start with "app": it finds the holder, compares its DT_ACESSO with the current
 * time against kActivityWindowSeconds, and on success writes the current time back, so the window
 * slides forward from each use.
 */
#include "Services/ValidateToken.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "Providers/ValueText.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using utils::QuotedStr;

namespace {

// Seconds since 1970-01-01 of a calendar date and time (no time zone: both
// sides of a comparison are local times).
std::int64_t Seconds(const db::DateTime& dt) {
  using namespace std::chrono;
  // sys_days counts days since 1970-01-01. For example, 1970-01-02 10:00:05 gives 1*86400 + 36000
  // + 5 = 122405.
  const sys_days day = year_month_day{year{dt.date.year}, month{static_cast<unsigned>(dt.date.month)},
                                      std::chrono::day{static_cast<unsigned>(dt.date.day)}};
  return day.time_since_epoch().count() * 86400LL + dt.time.hour * 3600LL + dt.time.minute * 60LL + dt.time.second;
}

// DT_ACESSO as a date and time; nullopt when NULL or unreadable.
std::optional<db::DateTime> AccessTime(const db::Value& v) {
  // DT_ACESSO may come back as a timestamp or as a bare date, which is taken as midnight. NULL
  // gives nullopt, and any other value is read as text and parsed.
  if (const auto* dt = std::get_if<db::DateTime>(&v)) return *dt;
  if (const auto* d = std::get_if<db::Date>(&v)) return db::DateTime{*d, {}};
  if (db::IsNull(v)) return std::nullopt;
  return utils::ParseDateTime(providers::ValueAsString(v));
}

}  // namespace

std::string TServiceValidateToken::SelectStoredTokens(db::Dialect dialect) {
  std::string sql = "SELECT TOKEN\nFROM ACESSO_USUARIOS\nWHERE TOKEN IS NOT NULL";
  if (dialect != db::Dialect::Ora) sql += "\nAND TOKEN <> " + QuotedStr("");
  return sql;
}

std::vector<std::string> TServiceValidateToken::StoredTokens(providers::TProviderConnection& conn) {
  // The lambda queries the database only when the memo has no entry under this key for the
  // request. Otherwise the list already read is returned.
  return conn.RequestMemo<std::vector<std::string>>("ACESSO_USUARIOS.TOKEN", [&conn] {
    db::DataSet rows = conn.Open(conn.PrepareSQL(SelectStoredTokens(conn.Driver())));
    std::vector<std::string> tokens;
    tokens.reserve(rows.rowCount());
    for (rows.first(); !rows.eof(); rows.next()) tokens.push_back(providers::ValueAsString(rows.value(0)));
    return tokens;
  });
}

std::vector<std::string> TServiceValidateToken::GetTokensUsuario() {
  std::vector<std::string> tokens = StoredTokens(*this);
  if (tokens.empty()) throw std::runtime_error("API requer configuração de token.");
  return tokens;
}

bool TServiceValidateToken::TokenAppValido(const std::string& token, std::string& codigo) {
  // compare with position 0 and count 3 stops at the token's length, so a token shorter than three
  // characters, such as "ap", differs from "app" and is accepted here.
  if (token.compare(0, 3, "app") != 0) return true;

  SqlParams p;
  db::DataSet rows = Open(PrepareSQL("SELECT CODIGO, DT_ACESSO\nFROM ACESSO_USUARIOS\nWHERE TOKEN = " + p(token)), p);
  std::optional<db::DateTime> lastUse;
  // `codigo` is cleared only for app tokens. An app token that nobody holds leaves it empty.
  codigo.clear();
  if (!rows.empty()) {
    rows.first();
    codigo = FieldText(rows, "CODIGO");
    lastUse = AccessTime(rows["DT_ACESSO"]);
  }
  const db::DateTime now = utils::Now();
  // An unknown token has no lastUse and fails. A last use at 10:00:00 checked at 10:05:01 is 301
  // seconds later, past the 300-second window, so it fails; the same check at 10:05:00 still
  // passes.
  if (!lastUse || Seconds(now) > Seconds(*lastUse) + kActivityWindowSeconds) return false;

  // The update matches by CODIGO, so every row that has this code gets the new access time.
  Execute(db::Query("UPDATE ACESSO_USUARIOS\nSET DT_ACESSO = :DT_ACESSO\nWHERE CODIGO = :CODIGO")
              .bind("DT_ACESSO", now)
              .bind("CODIGO", codigo));
  return true;
}

}  // namespace navro::services
