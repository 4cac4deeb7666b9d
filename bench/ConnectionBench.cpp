// One simple query per "request" through a pooled connection against a new
// connection per request, on embedded Firebird and on PostgreSQL (when the
// test server of scripts/start-postgres.sh answers).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Platform/Db/Pool.h"
#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"

namespace {

namespace db = navro::db;
namespace fs = std::filesystem;

std::string Env(const char* name, const char* def) {
  const char* v = std::getenv(name);
  return v && *v ? v : def;
}

std::optional<db::ConnectionParams> Prepare(db::Dialect dialect) {
  db::ConnectionParams p;
  p.dialect = dialect;
  if (dialect == db::Dialect::FB) {
    p.backend = db::Backend::Firebird;
    p.user = "SYSDBA";
    const fs::path folder = fs::temp_directory_path() / ("navro-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    p.database = (folder / "BENCH.FDB").string();
  } else {
    p.backend = db::Backend::Postgres;
    p.host = Env("NAVRO_PG_HOST", "localhost");
    p.port = std::atoi(Env("NAVRO_PG_PORT", "55432").c_str());
    p.user = Env("NAVRO_PG_USER", "navro");
    p.password = Env("NAVRO_PG_PASSWORD", "navro");
    p.database = "navro_bench_" + std::to_string(::getpid());
  }
  try {
    db::CreateDatabase(p);
    auto conn = db::Connect(p);
    db::InstallSchema(*conn, true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s skipped: %s\n", db::DialectName(dialect), e.what());
    return std::nullopt;
  }
  return p;
}

void RunQuery(benchmark::State& state, const db::ConnectionParams& params, bool pooled) {
  db::PoolOptions options;
  options.pooled = pooled;
  for (auto _ : state) {
    db::PooledConnection conn = db::Acquire(params, options);
    db::DataSet rows = conn->open(db::Query("SELECT * FROM CADCOR_001 WHERE COR = 'AZ'"));
    benchmark::DoNotOptimize(rows);
  }
}

// The same look-up with its value bound, as request values reach SQL.
void RunBoundQuery(benchmark::State& state, const db::ConnectionParams& params) {
  for (auto _ : state) {
    db::PooledConnection conn = db::Acquire(params);
    db::DataSet rows =
        conn->open(db::Query("SELECT * FROM CADCOR_001 WHERE COR = :COR").bind("COR", std::string("AZ")));
    benchmark::DoNotOptimize(rows);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<db::ConnectionParams> created;
  for (auto dialect : {db::Dialect::FB, db::Dialect::PG}) {
    auto params = Prepare(dialect);
    if (!params) continue;
    created.push_back(*params);
    const std::string name = db::DialectName(dialect);
    benchmark::RegisterBenchmark((name + "/pooled").c_str(), [p = *params](benchmark::State& s) { RunQuery(s, p, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/pooled_bound").c_str(),
                                 [p = *params](benchmark::State& s) { RunBoundQuery(s, p); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/per_request").c_str(),
                                 [p = *params](benchmark::State& s) { RunQuery(s, p, false); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& p : created) {
    try {
      db::DropDatabase(p);
    } catch (...) {
    }
  }
  return 0;
}
