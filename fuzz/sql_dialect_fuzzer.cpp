// SQL text in the house dialect, prepared for each of the three databases,
// and split into statements as scripts are.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "Platform/Db/SqlText.h"
#include "Providers/PrepareSQL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql(reinterpret_cast<const char*>(data), size);
  for (auto dialect : {navro::db::Dialect::FB, navro::db::Dialect::PG, navro::db::Dialect::Ora}) {
    try {
      (void)navro::providers::PrepareSQL(sql, dialect);
    } catch (const std::runtime_error&) {
      // A HORA[] macro with a flag that is no boolean: reported to the caller.
    }
  }
  for (bool postgresQuotes : {false, true}) (void)navro::db::SplitStatements(sql, {postgresQuotes});
  return 0;
}
