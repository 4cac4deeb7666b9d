/*
 * Serves the company's prints table through three operations. Get builds a filtered select with
 * bound parameters. Post checks one body object, gives it the next code and inserts it.
 * PostEstampaImagem checks that a print exists before writing its picture. Every query gathers its
 * bound values in a SqlParams object, which must be passed with the SQL text it filled.
 */
#include "Services/Estampa.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include <boost/json/object.hpp>

#include "Services/EstampaRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Files.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// Picture kind of GravarImagemBase64 whose folder is "estampa".
constexpr int kImagemEstampa = 2;

// True when the value is a date (or date and time) after 30/12/1899, the zero date.
bool AfterZeroDate(const db::Value& value) {
  const db::Date* date = std::get_if<db::Date>(&value);
  // A date-and-time value is judged by its date part alone, so both column kinds are handled here;
  // any other value, null included, leaves date null.
  if (const auto* dateTime = std::get_if<db::DateTime>(&value)) date = &dateTime->date;
  if (!date) return false;
  const db::Date zero{};
  // The tuples compare year first, then month, then day, so a later year wins whatever the month.
  // A value equal to a default-constructed Date is not after it and returns false.
  return std::tie(date->year, date->month, date->day) > std::tie(zero.year, zero.month, zero.day);
}

}  // namespace

bj::array TServiceEstampa::Get(const std::string& sData, const std::string& sCodigo, const std::string& sEmpresa) {
  // Either filter alone is enough; only a request with both blank is refused.
  if (Blank(sData) && Blank(sCodigo)) throw std::runtime_error("Parâmetro de consulta inválido: data.");
  SqlParams p;
  // "WHERE 1=1" lets each optional filter below start with AND, whether or not another filter came
  // before it.
  std::string sql = "SELECT CODIGO, DESCRICAO, DATA, TAMANHO, AREA, QTDE_PONTO,\nOBSERVACAO, TIPO\nFROM " +
                    DBLocal("ESTAMPA", sEmpresa) + "\nWHERE 1=1";
  // A text that is not a date reads as the zero date: every print is listed.
  if (!Blank(sData)) sql += "\nAND DATA >= " + p(utils::ParseDate(sData).value_or(db::Date{}));
  // When both filters are given they combine: the print must have that code and a date on or after
  // sData.
  if (!Blank(sCodigo)) sql += "\nAND CODIGO = " + p(sCodigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

bj::array TServiceEstampa::Post(const std::string& sBody, const std::string& sEmpresa) {
  const std::string table = DBLocal("ESTAMPA", sEmpresa);
  // The body's first object becomes a one-row data set shaped like the table's columns, so the
  // checks and InsertRow read it with the same field helpers used on database rows.
  db::DataSet row = LoadRows(TableColumns(table), bj::array{FirstBodyObject(sBody)});
  // The Field* helpers read the current row, so the cursor must be on that single row first.
  row.first();
  if (Blank(FieldText(row, "DESCRICAO"))) throw std::runtime_error("descricao inválida.");
  if (!estampa::TamanhoValido(FieldText(row, "TAMANHO"))) throw std::runtime_error("tamanho inválido.");
  if (!estampa::TipoValido(FieldText(row, "TIPO"))) throw std::runtime_error("tipo inválido.");

  // The code is drawn only after every check has passed, with 5 as the code's width.
  const std::string codigo = ProximoERP(sEmpresa, "ESTAMPA", "CODIGO", 5);
  SetFieldValue(row, "CODIGO", codigo);
  // A DATA that is missing, not a date, or not after the default date is replaced by today's date.
  if (!AfterZeroDate(FieldValue(row, "DATA"))) SetFieldValue(row, "DATA", utils::Today());
  InsertRow(table, row);
  return bj::array{bj::object{{"resultado", "Estampa cadastrada com sucesso."}, {"estampa", codigo}}};
}

bj::array TServiceEstampa::PostEstampaImagem(const std::string& sBody, const std::string& sEmpresa) {
  const bj::object first = FirstBodyObject(sBody);
  const auto codigo = MemberText(first, "codigo");
  if (!codigo) throw std::runtime_error("codigo inválido.");
  const bj::value* imagem = first.if_contains("imagem");
  // Only a JSON string is accepted, so a number, object or null "imagem" fails here.
  if (!imagem || !imagem->is_string()) throw std::runtime_error("imagem inválida.");

  SqlParams p;
  const db::DataSet found =
      Open(PrepareSQL("SELECT CODIGO\nFROM " + DBLocal("ESTAMPA", sEmpresa) + "\nWHERE CODIGO = " + p(*codigo)), p);
  // The code must exist in this company's table; otherwise no picture file is written.
  if (found.empty()) throw std::runtime_error("codigo inválido.");
  utils::GravarImagemBase64(*codigo, imagem->get_string(), kImagemEstampa);
  return bj::array{bj::object{{"resultado", "Imagem gravada com sucesso."}}};
}

}  // namespace navro::services
