/*
 * Runs client SQL on the ERP database or the configurator's database, chosen by "baseDados".
 * PostSelect reads the request, cleans the text with LimparSQL, picks the connection with Choose,
 * prepares the text for that engine and opens it within SqlLimits. PostTransaction does the same
 * for each statement in turn, committing after each one. Every exception is caught and turned into
 * a Failure answer. The request is logged only after it has been read.
 */
#include "Services/SQL.h"

#include <stdexcept>

#include <boost/json/value.hpp>

#include "Converter/DataSetToJson.h"
#include "Platform/Json/Reader.h"
#include "Platform/Json/Writer.h"
#include "Services/SqlLimits.h"
#include "Services/SqlTextRules.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

// The answer shape for every failure; "executou" is the text "false", not a JSON boolean.
boost::json::array Failure(const std::string& message) {
  return {boost::json::object{{"executou", "false"}, {"erro", message}}};
}

struct Request {
  std::string base;      // upper-cased
  // Kept as a JSON value because PostSelect needs a string here and PostTransaction needs an array
  // of strings; each caller checks the type itself.
  boost::json::value sql;
};

// The first element's "baseDados" and "sql"; throws with the reason.
Request ReadRequest(const std::string& body) {
  // Any parse error thrown here is caught by both callers and reported as a body-reading error.
  // Only element [0] is read, so further elements are ignored.
  boost::json::value parsed = json::ParseJson(body);
  if (!parsed.is_array() || parsed.as_array().empty() || !parsed.as_array()[0].is_object())
    throw std::runtime_error("o corpo deve ser um array com um objeto.");
  const boost::json::object& first = parsed.as_array()[0].as_object();
  const boost::json::value* base = first.if_contains("baseDados");
  const boost::json::value* sql = first.if_contains("sql");
  if (!base || !base->is_string()) throw std::runtime_error("\"baseDados\" ausente ou inválido.");
  if (!sql) throw std::runtime_error("\"sql\" ausente.");
  // Upper-cased so that "erp" or "Configurador" still match in Choose.
  return {utils::UpperCase(std::string(base->as_string())), *sql};
}

void Log(const char* method, const std::string& base, const std::string& sql) {
  // Only the first 80 characters of the SQL reach the log.
  utils::GravarLogTxt(std::string("Requisição método ") + method + " - Base: " + base +
                      " - SQL: " + utils::FirstCharacters(sql, 80));
}

}  // namespace

TServiceSQL::Target TServiceSQL::Choose(const std::string& base) {
  // The flag tells Prepare which dialect preparation to use.
  if (base == "ERP") return {&Connection(), false};
  if (base == "CONFIGURADOR") return {&FDConfig.Connection(), true};
  throw std::runtime_error("Base de dados desconhecida: " + base + ".");
}

std::string TServiceSQL::Prepare(const Target& target, const std::string& sql) {
  // The configurator's text is made fit for its own engine, whichever it is.
  return target.configurador ? FDConfig.PrepareSQL(sql) : PrepareSQL(sql);
}

boost::json::array TServiceSQL::PostSelect(const std::string& body) {
  Request request;
  std::string sql;
  try {
    request = ReadRequest(body);
    // These checks run inside the same try, so a wrong "sql" type is reported as a body-reading
    // error rather than an execution error.
    if (!request.sql.is_string()) throw std::runtime_error("\"sql\" deve ser um texto.");
    sql = sqltext::LimparSQL(request.sql.as_string());
  } catch (const std::exception& e) {
    return Failure(std::string("Erro ao ler o JSON no corpo da requisição: ") + e.what());
  }
  // The log is written before Choose, so a request naming an unknown base is still logged.
  Log("executaSQLSelect", request.base, sql);
  try {
    const Target target = Choose(request.base);
    // The limits are read from the ini on every request, so a change there applies to the next
    // call.
    db::DataSet rows = OpenWithinLimits(*target.connection, Prepare(target, sql), SqlLimits::FromIni());
    auto dados = converter::TDataSetConverter(&rows).RowsToJSON(converter::ncUpperCase);
    // A converter that returns nothing gives "dados": [] instead of null.
    return {boost::json::object{{"executou", "true"}, {"dados", dados ? std::move(*dados) : boost::json::array()}}};
  } catch (const SqlLimitError& e) {
    // A limit error is answered with its own message only, without the SQL text.
    return Failure(e.what());
  } catch (const std::exception& e) {
    return Failure(std::string("Erro de execução do select: ") + e.what() + " - SQL: " + sql + ".");
  }
}

boost::json::array TServiceSQL::PostTransaction(const std::string& body) {
  Request request;
  try {
    request = ReadRequest(body);
    if (!request.sql.is_array()) throw std::runtime_error("\"sql\" deve ser um array de textos.");
    for (const boost::json::value& text : request.sql.as_array())
      if (!text.is_string()) throw std::runtime_error("\"sql\" deve ser um array de textos.");
  } catch (const std::exception& e) {
    return Failure(std::string("Erro ao ler o JSON no corpo da requisição: ") + e.what());
  }
  // The raw JSON array is logged, before any statement is cleaned.
  Log("executaSQLTransaction", request.base, json::WriteJson(request.sql));
  try {
    const Target target = Choose(request.base);
    db::Connection& conn = *target.connection;
    const SqlLimits limits = SqlLimits::FromIni();
    conn.startTransaction();
    for (const boost::json::value& text : request.sql.as_array()) {
      const std::string sql = sqltext::LimparSQL(text.as_string());
      try {
        ExecuteWithinLimits(conn, Prepare(target, sql), limits);
      } catch (const std::exception& e) {
        // Only this statement is undone: the ones before are committed.
        try {
          // A failing rollback is ignored so that the answer still carries the statement's own
          // error.
          conn.rollback();
        } catch (const std::exception&) {
        }
        // The error was caught as std::exception, so a dynamic_cast is needed to keep limit
        // messages free of the SQL text.
        if (dynamic_cast<const SqlLimitError*>(&e)) return Failure(e.what());
        return Failure(std::string("Erro de execução do SQL: ") + e.what() + " - SQL: " + sql + ".");
      }
      try {
        // Commits what has run so far and keeps the transaction going for the next statement.
        conn.commitRetaining();
      } catch (const std::exception& e) {
        return Failure(std::string("Erro no commit da transação: ") + e.what() + ".");
      }
    }
    // With an empty "sql" array, nothing runs and the transaction is started and committed with no
    // work.
    conn.commit();
    return {boost::json::object{{"executou", "true"}}};
  } catch (const std::exception& e) {
    // Catches failures from Choose, reading the limits, starting the transaction and the final
    // commit.
    return Failure(std::string("Erro de execução do SQL: ") + e.what());
  }
}

}  // namespace navro::services
