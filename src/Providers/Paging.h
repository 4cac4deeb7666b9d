#pragma once
// Paging of list routes: page number and page size from query-string texts.
#include <cstdint>
#include <string_view>

#include "Platform/Db/Connection.h"

namespace navro::providers {

struct Paging {
  int pagina = 1;    // page number; not corrected when 0 or negative
  int offset = 300;  // rows per page; 0 gives an empty page

  // The integer value of the text, 1 (page) or 300 (size) when empty or not a number.
  void SetPagina(std::string_view value);
  void SetOffset(std::string_view value);
  // Sets the skip and maximum row counts of `q` for this page.
  void Apply(db::Query& q) const {
    q.skip = static_cast<std::int64_t>(pagina - 1) * offset;
    q.maxRows = offset;
  }
};

}  // namespace navro::providers
