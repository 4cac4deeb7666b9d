// Upload of one quality check: its defects, detail fields, checklist and
// measured values, written together in one transaction.
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "Services/BodyDates.h"
#include "Services/HeaderItemsBody.h"
#include "Services/Inspecao.h"
#include "Services/ServiceHelpers.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {
namespace {

namespace bj = boost::json;

// Lowercases byte by byte through unsigned char, so bytes above 127 never reach std::tolower as
// negative values. It maps a DEF_MOV column name onto the lowercase key the header is searched
// with, for example "INSPETOR" to "inspetor".
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Only null and strings that Blank accepts count as blank; numbers, booleans, objects and arrays
// never do, so a header value of 0 still overrides a defect's value.
bool BlankValue(const bj::value& v) { return v.is_null() || (v.is_string() && Blank(v.as_string())); }

// The optional array member `key` of objects; empty when missing or null.
bj::array ObjectsOf(const bj::object& header, std::string_view key, const std::string& message) {
  const auto it = header.find(key);
  if (it == header.end() || it->value().is_null()) return {};
  if (!it->value().is_array()) throw std::runtime_error(message);
  for (const auto& item : it->value().as_array())
    if (!item.is_object()) throw std::runtime_error(message);
  return it->value().as_array();
}

// A member of `from`, null when missing.
bj::value Member(const bj::object& from, std::string_view key) {
  const auto it = from.find(key);
  return it == from.end() ? bj::value(nullptr) : it->value();
}

// Copies member `from` of `source` into `key` of `target` unless it is the empty JSON string.
void CopyUnlessEmptyText(bj::object& target, std::string_view key, const bj::object& source, std::string_view from) {
  const bj::value v = Member(source, from);
  if (!(v.is_string() && v.as_string().empty())) target[key] = v;
}

// The defects with the header's non-blank values of DEF_MOV's columns over their own.
bj::array DefectsWithHeader(const bj::array& defects, const bj::object& header, const std::vector<db::Field>& columns) {
  bj::array merged;
  for (const auto& d : defects) {
    bj::object defect = d.as_object();
    for (const auto& column : columns) {
      const std::string key = Lower(column.name);
      const auto it = header.find(key);
      if (it != header.end() && !BlankValue(it->value())) defect[key] = it->value();
    }
    merged.push_back(std::move(defect));
  }
  return merged;
}

void RequireText(const db::DataSet& row, std::string_view field, const char* message) {
  if (Blank(FieldText(row, field))) throw std::runtime_error(message);
}

}  // namespace

boost::json::array TServiceInspecao::Post(const std::string& body, const std::string& empresa) {
  const bj::object header = FirstBodyObject(body);
  const char* kNoDefects = "Inspeção não pode ser gravada sem defeitos.";
  // A missing or null "defeitos" yields an empty array, so it fails with the same message as an
  // empty one.
  const bj::array defectItems = ObjectsOf(header, "defeitos", kNoDefects);
  if (defectItems.empty()) throw std::runtime_error(kNoDefects);

  const std::string defectTable = DBLocal("DEF_MOV", empresa);
  const std::string fieldTable = DBLocal("OF2", empresa);
  const std::string measureTable = DBLocal("DEF_MEDIDAS", empresa);
  const std::string standardTable = DBLocal("OFPADRAO", empresa);

  CheckDateMembers(header, TableColumns(defectTable));
  const bj::array defectObjects = DefectsWithHeader(defectItems, header, TableColumns(defectTable));
  // The merged objects, not the raw defects, are loaded, so the required-field checks and the
  // order number below see the header's values wherever the header gives them.
  db::DataSet defects = LoadRows(TableColumns(defectTable), defectObjects);
  // The cursor rests on the last defect, whose values the other rows take.
  const bj::object& last = defectObjects.back().as_object();
  // These checks read the row under the cursor, so they test the last defect's values only.
  RequireText(defects, "CODIGO", "codigo inválido.");
  RequireText(defects, "INSPETOR", "inspetor inválido.");
  RequireText(defects, "REVISOR", "revisor inválido.");
  RequireText(defects, "COR", "cor inválida.");
  RequireText(defects, "TAM", "tam inválido.");
  if (FieldIsNull(defects, "DT_LAN")) throw std::runtime_error("dt_lan inválida.");
  const std::string order = FieldText(defects, "NUMERO");
  if (Blank(order)) throw std::runtime_error("numero inválido.");

  bj::array detailObjects;
  for (const auto& item : ObjectsOf(header, "detalhes", "detalhes inválidos.")) {
    // "codigo" comes from the header's "insumo", or from the last defect's when the header's is
    // blank. The other values come from the last defect, so every detail row shares them. Detail
    // rows are tagged "M" and checklist rows "I", and both go to OF2.
    bj::object row{{"numero", order},
                   {"codigo", Member(BlankValue(Member(header, "insumo")) ? last : header, "insumo")},
                   {"setor", Member(last, "setor")},
                   {"descricao2", Member(last, "lote")},
                   {"parte", Member(last, "parte")},
                   {"data", Member(last, "dt_lan")},
                   {"tipo", "M"}};
    CopyUnlessEmptyText(row, "campo", item.as_object(), "nome");
    CopyUnlessEmptyText(row, "descricao", item.as_object(), "valor");
    detailObjects.push_back(std::move(row));
  }
  // Details, checklist and measures are all loaded before any number is taken, so a malformed item
  // throws before the sequence advances.
  db::DataSet details = LoadRows(TableColumns(fieldTable), detailObjects);

  bj::array checkObjects;
  for (const auto& item : ObjectsOf(header, "checklist", "checklist inválido.")) {
    const bj::object& answer = item.as_object();
    checkObjects.push_back(bj::object{{"codigo", Member(answer, "ordem")},
                                      {"campo", Member(answer, "tipo")},
                                      {"descricao", Member(answer, "descricao")},
                                      {"descricao3", Member(answer, "status")},
                                      {"data", Member(answer, "data")},
                                      {"tipo", "I"},
                                      {"setor", "0"},
                                      {"parte", "0"},
                                      {"mov", 0},
                                      {"descricao2", order}});
  }
  db::DataSet checklist = LoadRows(TableColumns(fieldTable), checkObjects);
  // Measures are loaded straight from the body; their NUMERO, CODIGO and LANCAMENTO are
  // overwritten further down whatever the body sent.
  db::DataSet measures = LoadRows(TableColumns(measureTable), ObjectsOf(header, "medidas", "medidas inválidas."));

  SqlParams p;
  const db::DataSet product =
      Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("OF1", empresa) + " WHERE NUMERO = " + p(order)), p);
  // ARTIGO stays "" when OF1 has no row for the order; this does not stop the upload.
  const std::string artigo = product.rowCount() ? FieldText(product, "CODIGO") : "";

  // Every input is checked: the number is taken only for an upload that can be written.
  const std::string lancamento = ProximoERP(empresa, "DEF_MOV", "LANCAMENTO", 6);
  for (defects.first(); !defects.eof(); defects.next()) {
    SetFieldValue(defects, "LANCAMENTO", lancamento);
    SetFieldValue(defects, "ARTIGO", artigo);
  }
  // Details are numbered 1, 2, 3… in body order through MOV, while checklist rows keep the MOV 0
  // set when they were built.
  int position = 0;
  for (details.first(); !details.eof(); details.next()) {
    SetFieldValue(details, "MOV", std::int64_t{++position});
    SetFieldValue(details, "DESCRICAO3", lancamento);
  }
  // Checklist rows carry the new number in NUMERO and the order in DESCRICAO2; detail rows carry
  // the order in NUMERO and the new number in DESCRICAO3.
  for (checklist.first(); !checklist.eof(); checklist.next()) SetFieldValue(checklist, "NUMERO", lancamento);
  for (measures.first(); !measures.eof(); measures.next()) {
    SetFieldValue(measures, "NUMERO", order);
    SetFieldValue(measures, "CODIGO", artigo);
    SetFieldValue(measures, "LANCAMENTO", lancamento);
  }

  // Every insert and every new standard field from here up to commitRetaining belongs to this one
  // transaction.
  Connection().startTransaction();
  for (defects.first(); !defects.eof(); defects.next()) InsertRow(defectTable, defects);
  for (details.first(); !details.eof(); details.next()) InsertRow(fieldTable, details);
  for (checklist.first(); !checklist.eof(); checklist.next()) InsertRow(fieldTable, checklist);
  for (measures.first(); !measures.eof(); measures.next()) InsertRow(measureTable, measures);

  // Detail names new to the standard fields (codes beginning with neither "I" nor "T") join them.
  SqlParams q;
  db::DataSet known = Open(PrepareSQL("SELECT CAMPO, ORDEM FROM " + standardTable + " WHERE CODIGO NOT LIKE " +
                                      q("I%") + " AND CODIGO NOT LIKE " + q("T%")),
                           q);
  std::set<std::string> names;
  std::int64_t ordem = 0;
  for (known.first(); !known.eof(); known.next()) {
    names.insert(FieldText(known, "CAMPO"));
    // ORDEM is rounded with llround, so 7.6 counts as 8, and null ORDEM values are ignored. With
    // no rows the count starts at 0, so the first new field gets ORDEM 1.
    if (!FieldIsNull(known, "ORDEM")) ordem = std::max<std::int64_t>(ordem, std::llround(FieldNumber(known, "ORDEM")));
  }
  for (details.first(); !details.eof(); details.next()) {
    const std::string campo = FieldText(details, "CAMPO");
    // A false result from insert means the name is already standard or was added earlier in this
    // loop, so repeats are added once. Example: details "A", "B", "A", with "B" known and a
    // highest ORDEM of 7, insert only "A" with ORDEM 8.
    if (Blank(campo) || !names.insert(campo).second) continue;
    SqlParams n;
    // Each new standard field takes its own code from the OF2 sequence, with an empty DESCRICAO.
    Execute("INSERT INTO " + standardTable + " (CODIGO, CAMPO, DESCRICAO, ORDEM) VALUES (" +
                n(ProximoERP(empresa, "OF2", "CODIGO", 3)) + ", " + n(campo) + ", " + n(std::string()) + ", " +
                n(++ordem) + ")",
            n);
  }
  Connection().commitRetaining();

  utils::GravarLogTxt("Inspeção lancamento " + lancamento + " inserida com sucesso.");
  // The answer returns the number taken for DEF_MOV so the caller can refer to this upload.
  return bj::array{bj::object{{"resultado", "Inspeção cadastrada com sucesso"}, {"lancamento", lancamento}}};
}

}  // namespace navro::services
