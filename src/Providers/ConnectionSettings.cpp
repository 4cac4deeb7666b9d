#include "Providers/ConnectionSettings.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "Utils/Ini.h"
#include "Utils/IniValues.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::providers {

namespace {

using IniReader = std::function<std::string(std::string_view, std::string_view)>;

db::ConnectionParams ReadParams(const IniReader& read) {
  db::ConnectionParams p;
  const std::string kind = utils::UpperCase(read("Banco", "Banco"));
  p.dialect = kind == "ORACLE" ? db::Dialect::Ora : kind == "POSTGRES" ? db::Dialect::PG : db::Dialect::FB;

  std::string server = read("Banco", "Servidor");
  std::string portText;
  if (auto colon = server.find(':'); colon != std::string::npos) {
    portText = server.substr(colon + 1);
    server = server.substr(0, colon);
  }
  p.user = read("Banco", "usuario");
  p.password = read("Banco", "senha");
  p.odbcDriver = read("Banco", "DriverODBC");

  switch (p.dialect) {
    case db::Dialect::PG:
      p.backend = p.odbcDriver.empty() ? db::Backend::Postgres : db::Backend::Odbc;
      p.host = server;
      p.port = utils::IniToInt(portText, 5432);
      p.database = read("Banco", "base");
      break;
    case db::Dialect::FB:
      p.backend = db::Backend::Firebird;
      p.host = server;
      p.database = read("Banco", "base");
      break;
    case db::Dialect::Ora:
      p.backend = db::Backend::Odbc;
      if (p.odbcDriver.empty()) p.odbcDriver = "Oracle 19 ODBC driver";
      if (portText.empty()) portText = "1521";
      p.database = server + ":" + portText + "/" + read("Banco", "base");
      break;
  }
  return p;
}

}  // namespace

namespace {

// Every key from one reading of the file: a file changed meanwhile cannot
// mix old and new settings.
db::ConnectionParams ParamsFrom(const std::shared_ptr<const utils::IniValues>& file, const char* missing) {
  if (!file) {
    utils::GravarLogTxt(std::string("ERRO - ") + missing);
    throw std::runtime_error(missing);
  }
  return ConnectionParamsFrom(*file);
}

}  // namespace

db::ConnectionParams ConnectionParamsFrom(const utils::IniValues& file) {
  return ReadParams([&file](std::string_view s, std::string_view k) {
    const std::string* value = file.Find(s, k);
    return value ? *value : std::string();
  });
}

db::ConnectionParams ErpConnectionParams() {
  return ParamsFrom(utils::VxIniValues(), "Arquivo VX.ini não encontrado.");
}

db::ConnectionParams ConfiguradorConnectionParams() {
  return ParamsFrom(utils::ConfiguradorIniValues(), "Arquivo .ini do configurador não encontrado.");
}

namespace {

db::PoolOptions PoolOptionsFrom(const std::string& pool, const std::string& maximum) {
  db::PoolOptions o;
  o.pooled = utils::UpperCase(utils::Trim(pool)) != "N";
  o.maxConnections = static_cast<std::size_t>(std::max(1, utils::IniToInt(maximum, 64)));
  return o;
}

}  // namespace

db::PoolOptions ErpPoolOptions() {
  return PoolOptionsFrom(utils::LerIni("Banco", "Pool", "S"), utils::LerIni("Banco", "PoolMaximo", ""));
}

db::PoolOptions ConfiguradorPoolOptions() {
  const std::shared_ptr<const utils::IniValues> file = utils::ConfiguradorIniValues();
  auto read = [&file](std::string_view key) {
    const std::string* value = file ? file->Find("Banco", key) : nullptr;
    return value ? *value : std::string();
  };
  return PoolOptionsFrom(read("Pool"), read("PoolMaximo"));
}

}  // namespace navro::providers
