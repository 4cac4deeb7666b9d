// What the token and route-permission filters cost per request: GET
// /Cor?offset=20 through a pipeline with them and through one without, on
// the same demo database (embedded Firebird, and PostgreSQL when the test
// server of scripts/start-postgres.sh answers).
//
// The services read their database from VX.ini beside the executable, so run
// this from a folder of its own (bench/security.sh does): it writes VX.ini
// and the log there.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Controllers/Cor.h"
#include "Middlewares/HandleException.h"
#include "Middlewares/RoutePermission.h"
#include "Middlewares/ValidateToken.h"
#include "Platform/Db/Pool.h"
#include "Platform/Db/Schema.h"
#include "Platform/Db/Setup.h"
#include "Platform/Http/Pipeline.h"
#include "Utils/Paths.h"

namespace {

namespace db = navro::db;
namespace http = navro::http;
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
    const fs::path folder = fs::temp_directory_path() / ("navro-secbench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    p.database = (folder / "BENCH.FDB").string();
  } else {
    p.backend = db::Backend::Postgres;
    p.host = Env("NAVRO_PG_HOST", "localhost");
    p.port = std::atoi(Env("NAVRO_PG_PORT", "55432").c_str());
    p.user = Env("NAVRO_PG_USER", "navro");
    p.password = Env("NAVRO_PG_PASSWORD", "navro");
    p.database = "navro_secbench_" + std::to_string(::getpid());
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

// Points the services at `p`: they read VX.ini on every connection they borrow.
void WriteVxIni(const db::ConnectionParams& p) {
  std::ofstream ini(navro::utils::ExecutableFolder() / "VX.ini", std::ios::trunc);
  ini << "[Servico2]\nEmpresa=001\n[Banco]\n"
      << "Banco=" << (p.dialect == db::Dialect::PG ? "POSTGRES" : "FIREBIRD") << "\n"
      << "Servidor=" << p.host;
  if (p.dialect == db::Dialect::PG) ini << ":" << p.port;
  ini << "\nusuario=" << p.user << "\nsenha=" << p.password << "\nbase=" << p.database << "\n";
}

std::unique_ptr<http::Pipeline> MakePipeline(bool secured) {
  auto pipeline = std::make_unique<http::Pipeline>();
  pipeline->use(navro::middlewares::HandleException);
  if (secured) {
    pipeline->use(navro::middlewares::ValidateToken);
    pipeline->use(navro::middlewares::RoutePermission);
  }
  navro::controllers::Cor::Registry(pipeline->router());
  return pipeline;
}

void Run(benchmark::State& state, const db::ConnectionParams& params, const http::Pipeline& pipeline,
         const std::string& path, const std::string& token) {
  WriteVxIni(params);
  for (auto _ : state) {
    http::Request req;
    req.method = "GET";
    req.path = path;
    req.query.add("offset", "20");
    req.headers.add("token", token);
    http::Response res;
    pipeline.handle(req, res);
    if (res.status != 200) {
      state.SkipWithError(("status " + std::to_string(res.status)).c_str());
      break;
    }
    benchmark::DoNotOptimize(res);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  navro::middlewares::SetValidateToken(true);
  const auto plain = MakePipeline(false);
  const auto secured = MakePipeline(true);

  std::vector<db::ConnectionParams> created;
  for (auto dialect : {db::Dialect::FB, db::Dialect::PG}) {
    auto params = Prepare(dialect);
    if (!params) continue;
    created.push_back(*params);
    const std::string name = db::DialectName(dialect);
    struct Variant {
      const char* label;
      const http::Pipeline* pipeline;
      const char* path;
      const char* token;
    } variants[] = {
        {"/Cor/no_filters", plain.get(), "/Cor", "demo-token-001"},
        {"/Cor/token+permission", secured.get(), "/Cor", "demo-token-001"},
        {"/CorLista/token+permission_restricted_user", secured.get(), "/CorLista", "demo-token-002"},
    };
    for (const auto& v : variants)
      benchmark::RegisterBenchmark((name + v.label).c_str(),
                                   [p = *params, v](benchmark::State& s) { Run(s, p, *v.pipeline, v.path, v.token); })
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& p : created) {
    try {
      db::CloseIdleConnections(p);
      db::DropDatabase(p);
    } catch (...) {
    }
  }
  return 0;
}
