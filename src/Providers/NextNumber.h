#pragma once
// Next free codes from the per-company counters (CODIGOS).
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"
#include "Platform/Db/Pool.h"
#include "Providers/CompanyTables.h"

namespace navro::providers {

// The next free code of column `campo` of table `tab`, zero-padded to the
// counter's size (`tamanho` when the counter is new). Runs on a connection
// of its own (from a pool of its own, so a caller holding a connection never
// waits on itself), every statement committed at once: the number does not
// depend on the caller's transaction. Never hands the same number to two
// callers: the counter moves by compare-and-swap.
std::string NextFreeCode(const db::ConnectionParams& params, const db::PoolOptions& pool, const TCompanyTables& tables,
                         std::string_view empresa, std::string_view tab, std::string_view campo, int tamanho);

}  // namespace navro::providers
