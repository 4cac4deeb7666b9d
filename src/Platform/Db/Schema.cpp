#include "Platform/Db/Schema.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Db/SchemaSources.h"

namespace navro::db {
namespace {

constexpr std::string_view kCompanySuffixToken = "{EMP}";
constexpr std::string_view kCompanyCodeToken = "{EMPRESA}";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

std::string_view FileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Files whose name starts with "company" hold per-company statements.
bool IsCompanyFile(std::string_view path) { return FileName(path).starts_with("company"); }

bool InFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

void CheckCompanies(const std::vector<std::string>& companies) {
  for (std::size_t i = 0; i < companies.size(); ++i) {
    RenderCompany("", companies[i]);  // validates the code
    if (std::find(companies.begin(), companies.begin() + i, companies[i]) != companies.begin() + i)
      throw std::invalid_argument("company code given twice: " + companies[i]);
  }
}

// Renders the files of one folder (embedded in path order): the shared files
// once, then the per-company files once per company.
std::string RenderFolder(std::string_view folder, Dialect dialect, const std::vector<std::string>& companies) {
  CheckCompanies(companies);
  std::string out;
  for (std::size_t i = 0; i < kEmbeddedSqlFileCount; ++i) {
    const EmbeddedSqlFile& f = kEmbeddedSqlFiles[i];
    if (!InFolder(f.path, folder) || IsCompanyFile(f.path)) continue;
    std::string text = RenderTypes(f.text, dialect);
    if (text.find("{EMP") != std::string::npos)
      throw std::logic_error(std::string("company placeholder in a shared SQL file: ") + f.path);
    out += "-- " + std::string(f.path) + "\n" + text + "\n";
  }
  for (const std::string& company : companies) {
    for (std::size_t i = 0; i < kEmbeddedSqlFileCount; ++i) {
      const EmbeddedSqlFile& f = kEmbeddedSqlFiles[i];
      if (!InFolder(f.path, folder) || !IsCompanyFile(f.path)) continue;
      out += "-- " + std::string(f.path) + " (" + company + ")\n" +
             RenderTypes(RenderCompany(f.text, company), dialect) + "\n";
    }
  }
  return out;
}

// One embedded file that names no company, rendered for `dialect`.
std::string RenderSharedFile(std::string_view path, Dialect dialect) {
  for (std::size_t i = 0; i < kEmbeddedSqlFileCount; ++i) {
    const EmbeddedSqlFile& f = kEmbeddedSqlFiles[i];
    if (f.path != path) continue;
    std::string text = RenderTypes(f.text, dialect);
    if (text.find("{EMP") != std::string::npos)
      throw std::logic_error(std::string("company placeholder in a shared SQL file: ") + f.path);
    return "-- " + std::string(f.path) + "\n" + text + "\n";
  }
  throw std::logic_error("SQL file not embedded: " + std::string(path));
}

}  // namespace

std::string RenderTypes(std::string_view source, Dialect dialect) {
  std::string text(source);
  switch (dialect) {
    case Dialect::FB:
      ReplaceAll(text, "@TEXT@", "BLOB SUB_TYPE TEXT");
      ReplaceAll(text, "@BINARY@", "BLOB SUB_TYPE 0");
      return text;
    case Dialect::PG:
      ReplaceAll(text, "@TEXT@", "TEXT");
      ReplaceAll(text, "@BINARY@", "BYTEA");
      return text;
    case Dialect::Ora:
      break;
  }
  throw std::invalid_argument("the ERP schema can be rendered for Firebird and PostgreSQL only");
}

std::string RenderCompany(std::string_view source, std::string_view company) {
  bool valid = !company.empty() && company.size() <= 10 &&
               std::all_of(company.begin(), company.end(), [](char c) {
                 return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
               });
  if (!valid) throw std::invalid_argument("invalid company code: \"" + std::string(company) + "\"");
  std::string text(source);
  ReplaceAll(text, kCompanyCodeToken, company);
  ReplaceAll(text, kCompanySuffixToken, "_" + std::string(company));
  return text;
}

std::string RenderSchema(Dialect dialect, const std::vector<std::string>& companies) {
  return RenderFolder("schema", dialect, companies);
}

std::string RenderDemoData(Dialect dialect) { return RenderFolder("demo", dialect, DemoCompanies()); }

std::vector<std::string> DemoCompanies() { return {"001", "002"}; }

std::string RenderConfiguradorSchema(Dialect dialect) { return RenderSharedFile("configurator/schema.sql", dialect); }

std::string RenderConfiguradorDemoData(Dialect dialect) { return RenderSharedFile("configurator/demo.sql", dialect); }

}  // namespace navro::db
