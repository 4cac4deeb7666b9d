#include "Services/Log.h"

#include <fmt/format.h>

#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

using utils::QuotedStr;

namespace {

// "MM/DD/YYYY" of the date in `data`; 12/30/1899 (the zero date) when it does not read.
std::string FromDate(const std::string& data) {
  const auto parsed = utils::ParseDateTime(data);
  const db::Date d = parsed ? parsed->date : db::Date{};
  return fmt::format("{:02}/{:02}/{:04}", d.month, d.day, d.year);
}

}  // namespace

boost::json::array TServiceLog::Get(const std::string& data, const std::string& tela, const std::string& empresa,
                                    const std::string& chave) {
  SqlParams p;
  std::string sql = "SELECT *\nFROM " + DBLocal("LOG", "") + "\nWHERE DATA >= " + QuotedStr(FromDate(data)) +
                    "\nAND TELA LIKE UPPER(" + p("%" + tela + "%") + ")";
  if (!Blank(empresa)) sql += "\nAND EMPRESA LIKE " + p("%" + empresa + "%");
  if (!Blank(chave)) sql += "\nAND CHAVE = " + p(chave);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
