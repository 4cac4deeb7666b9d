#include "Providers/NextNumber.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::providers {

using utils::QuotedStr;

namespace {

std::string PadLeft(std::string text, int size) {
  if (static_cast<int>(text.size()) < size) text.insert(0, static_cast<std::size_t>(size) - text.size(), '0');
  return text;
}

// The text as a non-negative number, or nullopt.
std::optional<long long> AsNumber(std::string_view text) {
  std::string t = utils::Trim(text);
  if (t.empty() || t.size() > 18) return std::nullopt;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoll(t);
}

}  // namespace

std::string NextFreeCode(const db::ConnectionParams& params, const db::PoolOptions& pool, const TCompanyTables& tables,
                         std::string_view empresa, std::string_view tab, std::string_view campo, int tamanho) {
  CheckIdentifier(tab, "Nome de tabela");
  CheckIdentifier(campo, "Nome de campo");
  db::ConnectionParams counterParams = params;
  counterParams.poolName = "ProximoERP";
  db::PooledConnection own = db::Acquire(counterParams, pool);
  const std::string keyCondition = " WHERE TABELA = " + QuotedStr(tab) + " AND CAMPO = " + QuotedStr(campo);

  const std::string counters = tables.DBLocal("CODIGOS", empresa);
  db::DataSet size = own->open(db::Query("SELECT COD.TAMANHO FROM " + counters + " COD\nWHERE COD.TABELA = " +
                                         QuotedStr(tab) + " AND COD.CAMPO = " + QuotedStr(campo)));
  if (!size.empty()) {
    size.first();
    if (auto stored = AsNumber(ValueAsString(size.value(0)))) tamanho = static_cast<int>(*stored);
  } else {
    try {
      own->execute(db::Query("INSERT INTO " + counters + " (TABELA,CAMPO,PROXIMO,TAMANHO) VALUES (" + QuotedStr(tab) +
                             "," + QuotedStr(campo) + "," + QuotedStr("1") + "," + std::to_string(tamanho) + ")"));
    } catch (const db::DbError& e) {
      if (!e.duplicateKey()) throw;  // a concurrent caller created it first
    }
  }

  std::string suffix(empresa);
  if (suffix.empty()) {
    db::DataSet local = own->open(
        db::Query("SELECT ARQUIVO FROM ARQLOCAL WHERE ARQUIVO LIKE " + QuotedStr(std::string(tab) + "_0%")));
    if (!local.empty()) {
      local.first();
      const std::string arquivo = ValueAsString(local.value(0));
      suffix = arquivo.size() >= 4 ? arquivo.substr(arquivo.size() - 4) : arquivo;
    } else {
      suffix = "_" + tables.EmpPat();
    }
  }
  const std::string counterTable = tables.DBLocal("CODIGOS", suffix);
  const std::string targetTable = tables.DBLocal(tab, suffix);

  // Compare-and-swap on the counter: a caller owns a candidate only when its
  // UPDATE moved PROXIMO from exactly the value it read. A concurrent caller
  // that read the same value updates nothing (or meets a write conflict) and
  // reads again.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    db::DataSet current = own->open(db::Query("SELECT PROXIMO FROM " + counterTable + keyCondition));
    std::string read;
    bool exists = !current.empty();
    if (exists) {
      current.first();
      read = ValueAsString(current.value(0));
    }
    const std::string candidate = PadLeft(read, tamanho);
    const long long next = AsNumber(candidate).value_or(1) + 1;

    std::int64_t moved = 0;
    try {
      if (exists) {
        const std::string expected =
            db::IsNull(current.value(0)) ? " AND PROXIMO IS NULL" : " AND PROXIMO = " + QuotedStr(read);
        moved = own->execute(db::Query("UPDATE " + counterTable + " SET PROXIMO = " + std::to_string(next) +
                                       keyCondition + expected));
      } else {
        moved = own->execute(db::Query("INSERT INTO " + counterTable + " (TABELA,CAMPO,PROXIMO,TAMANHO) VALUES (" +
                                       QuotedStr(tab) + "," + QuotedStr(campo) + "," + std::to_string(next) + "," +
                                       std::to_string(tamanho) + ")"));
      }
    } catch (const db::DbError& e) {
      if (e.connectionLost()) throw;
      moved = 0;  // write conflict or duplicate: someone else moved the counter
    }
    if (moved == 0) continue;

    db::DataSet taken = own->open(db::Query("SELECT " + std::string(campo) + " FROM " + targetTable + " WHERE " +
                                            std::string(campo) + " = :CANDIDATO")
                                      .bind("CANDIDATO", candidate));
    if (!taken.empty()) continue;
    const auto number = AsNumber(candidate);
    return PadLeft(number ? std::to_string(*number) : candidate, tamanho);
  }
  throw std::runtime_error("Não foi possível obter o próximo código de " + std::string(tab) + "." + std::string(campo));
}

}  // namespace navro::providers
