// Rows to the API's JSON row format, one field kind at a time.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "Converter/Converter.h"
#include "Platform/Json/Writer.h"

namespace navro::converter {
namespace {

using db::DataSet;
using db::Field;
using db::FieldKind;
using db::Value;

db::Field MakeField(std::string name, FieldKind kind, std::string origin = "") {
  db::Field f;
  f.name = std::move(name);
  f.kind = kind;
  f.origin = std::move(origin);
  return f;
}

// The JSON text of a one-field, one-row dataset.
std::string OneField(FieldKind kind, const Value& v, std::string origin = "") {
  DataSet ds({MakeField("CAMPO", kind, std::move(origin))});
  ds.appendRow({v});
  return json::WriteJson(*TConverter::ForDataSet(ds).RowToJSON(ncLowerCase));
}

struct KindCase {
  const char* name;
  FieldKind kind;
  const char* origin;
  Value value;
  const char* notNull;  // the member's JSON text for `value`
  const char* null;     // ... and for a null
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RowFormat : public ::testing::TestWithParam<KindCase> {};

TEST_P(RowFormat, ValueAndNull) {
  const KindCase& c = GetParam();
  EXPECT_EQ(OneField(c.kind, c.value, c.origin), std::string("{\"campo\":") + c.notNull + "}");
  EXPECT_EQ(OneField(c.kind, Value{}, c.origin), std::string("{\"campo\":") + c.null + "}");
}

const db::DateTime kStamp{{2024, 3, 5}, {14, 30, 5, 250}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, RowFormat,
    ::testing::Values(
        KindCase{"Text", FieldKind::Text, "", std::string("S\xC3\xA3o Paulo/SP"), R"("S\u00E3o Paulo\/SP")", R"("")"},
        KindCase{"Memo", FieldKind::Memo, "", std::string("linha 1\nlinha 2"), R"("linha 1\nlinha 2")", R"("")"},
        KindCase{"WideText", FieldKind::WideText, "", std::string("x"), R"("x")", R"("")"},
        KindCase{"WideMemo", FieldKind::WideMemo, "", std::string(""), R"("")", R"("")"},
        KindCase{"SmallInt", FieldKind::SmallInt, "", std::int64_t{-5}, "-5", "0"},
        KindCase{"Integer", FieldKind::Integer, "", std::int64_t{2147483647}, "2147483647", "0"},
        KindCase{"ShortInt", FieldKind::ShortInt, "", std::int64_t{7}, "7", "0"},
        KindCase{"LongWord", FieldKind::LongWord, "", std::int64_t{4000000000}, "4000000000", "0"},
        KindCase{"AutoInc", FieldKind::AutoInc, "", std::int64_t{12}, "12", "0"},
        KindCase{"LargeInt", FieldKind::LargeInt, "", std::int64_t{9007199254740993}, "9007199254740993", "0"},
        KindCase{"Boolean", FieldKind::Boolean, "", true, "true", "false"},
        KindCase{"BooleanFalse", FieldKind::Boolean, "", false, "false", "false"},
        KindCase{"BooleanInteger", FieldKind::Boolean, " integer ", true, "1", "0"},
        KindCase{"BooleanIntegerFalse", FieldKind::Boolean, "Integer", false, "0", "0"},
        KindCase{"Float", FieldKind::Float, "", 12.5, "12.5", "0"},
        KindCase{"Currency", FieldKind::Currency, "", 1234.56, "1234.56", "0"},
        KindCase{"Single", FieldKind::Single, "", 0.1, "0.1", "0"},
        KindCase{"BCD", FieldKind::BCD, "", 1e21, "1E21", "0"},
        KindCase{"FmtBCD", FieldKind::FmtBCD, "", 2.0, "2", "0"},
        KindCase{"Date", FieldKind::Date, "", db::Date{2024, 3, 5}, R"("05\/03\/2024")", R"("")"},
        KindCase{"DateTimeLosesTime", FieldKind::DateTime, "", kStamp, R"("05\/03\/2024")", R"("")"},
        KindCase{"Time", FieldKind::Time, "", db::Time{8, 5, 9, 0}, R"("08:05:09")", "null"},
        KindCase{"TimestampLosesDate", FieldKind::Timestamp, "", kStamp, R"("14:30:05")", "null"},
        KindCase{"Blob", FieldKind::Blob, "", std::string("abc"), R"("abc")", R"("")"},
        KindCase{"BlobLatin1", FieldKind::Graphic, "", std::string("S\xE3o"), R"("S\u00E3o")", R"("")"},
        KindCase{"Stream", FieldKind::Stream, "", std::string("\x01"), R"("\u0001")", R"("")"},
        KindCase{"Guid", FieldKind::Guid, "", std::string("{0F8FAD5B-D9CB-469F-A165-70867728950E}"),
                 R"("{0F8FAD5B-D9CB-469F-A165-70867728950E}")", R"("")"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(DataSetToJson, NullTextDateAndTime) {
  DataSet ds({MakeField("OBS", FieldKind::Text), MakeField("DT_EMI", FieldKind::Date),
              MakeField("HORA", FieldKind::Time)});
  ds.appendRow({Value{}, Value{}, Value{}});
  EXPECT_EQ(json::WriteJson(*TConverter::ForDataSet(ds).RowToJSON(0)), R"({"obs":"","dt_emi":"","hora":null})");
}

TEST(DataSetToJson, UnsupportedKindNamesTheKey) {
  DataSet ds({MakeField("Estranho", FieldKind::Unknown)});
  ds.appendRow({Value{}});
  for (auto [nameCase, key] : {std::pair{0, "estranho"}, {1, "ESTRANHO"}, {2, "Estranho"}}) {
    try {
      TConverter::ForDataSet(ds).RowToJSON(nameCase);
      ADD_FAILURE();
    } catch (const EDataSetConverterException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Cannot find type for field \"") + key + "\"");
    }
  }
}

TEST(DataSetToJson, NameCaseAndVisibility) {
  DataSet ds({MakeField("CodCor", FieldKind::Text), MakeField("Oculto", FieldKind::Text)});
  ds.fields()[1].visible = false;
  ds.appendRow({std::string("001"), std::string("x")});
  auto conv = TConverter::ForDataSet(ds);
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(ncLowerCase)), R"({"codcor":"001"})");
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(ncUpperCase)), R"({"CODCOR":"001"})");
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(ncAsIs)), R"({"CodCor":"001"})");
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(7)), R"({"CodCor":"001"})");
}

TEST(DataSetToJson, RowsKeepTheCursor) {
  DataSet ds({MakeField("N", FieldKind::Integer)});
  for (std::int64_t i = 1; i <= 3; ++i) ds.appendRow({i});
  ds.moveTo(1);
  auto conv = TConverter::ForDataSet(ds);
  EXPECT_EQ(json::WriteJson(*conv.RowsToJSON(0)), R"([{"n":1},{"n":2},{"n":3}])");
  EXPECT_EQ(ds.recNo(), 1u);
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(0)), R"({"n":2})");
  ds.moveTo(3);  // past the end: the last row is the current one
  EXPECT_EQ(json::WriteJson(*conv.RowToJSON(0)), R"({"n":3})");
}

TEST(DataSetToJson, EmptyDataSetGivesNothing) {
  DataSet ds({MakeField("N", FieldKind::Integer)});
  EXPECT_FALSE(TConverter::ForDataSet(ds).RowToJSON(0).has_value());
  EXPECT_FALSE(TConverter::ForDataSet(ds).RowsToJSON(0).has_value());
  EXPECT_TRUE(TConverter::ForDataSet(ds).FieldsToJSON().has_value());
  EXPECT_FALSE(TConverter::ForDataSet(DataSet()).FieldsToJSON().has_value());
  EXPECT_THROW(TDataSetConverter(nullptr), EDataSetConverterException);
}

TEST(DataSetToJson, FieldList) {
  DataSet ds({MakeField("CODIGO", FieldKind::Text), MakeField("VALOR", FieldKind::FmtBCD),
              MakeField("DT", FieldKind::Date)});
  ds.fields()[0].size = 6;
  EXPECT_EQ(json::WriteJson(*TConverter::ForDataSet(ds).FieldsToJSON()),
            R"([{"FieldName":"CODIGO","DataType":"String","Size":6},)"
            R"({"FieldName":"VALOR","DataType":"FMTBcd","Size":0},)"
            R"({"FieldName":"DT","DataType":"Date","Size":0}])");
}

TEST(DataSetToJson, NestedDataSets) {
  DataSet ds({MakeField("PEDIDO", FieldKind::Text), MakeField("CLIENTE", FieldKind::DataSet, "JSONObject"),
              MakeField("ITENS", FieldKind::DataSet, " jsonarray "), MakeField("OUTRO", FieldKind::DataSet)});
  ds.appendRow({std::string("10")});
  DataSet& cliente = ds.nested(1);
  cliente.addField(MakeField("NOME", FieldKind::Text));
  cliente.appendRow({std::string("A")});
  cliente.appendRow({std::string("B")});
  cliente.moveTo(0);
  DataSet& itens = ds.nested(2);
  itens.addField(MakeField("QTD", FieldKind::Integer));
  itens.appendRow({std::int64_t{1}});
  itens.appendRow({std::int64_t{2}});
  ds.nested(3).addField(MakeField("X", FieldKind::Integer));

  EXPECT_EQ(json::WriteJson(*TConverter::ForDataSet(ds).RowToJSON(1)),
            R"({"PEDIDO":"10","CLIENTE":{"NOME":"A"},"ITENS":[{"QTD":1},{"QTD":2}]})");

  cliente.clearRows();
  itens.clearRows();
  EXPECT_EQ(json::WriteJson(*TConverter::ForDataSet(ds).RowToJSON(0)),
            R"({"pedido":"10","cliente":null,"itens":[]})");
}

TEST(DataSetToJson, MismatchedValuesConvertOrFailClearly) {
  EXPECT_EQ(OneField(FieldKind::Integer, std::string("42")), R"({"campo":42})");
  EXPECT_EQ(OneField(FieldKind::Text, std::int64_t{42}), R"({"campo":"42"})");
  EXPECT_EQ(OneField(FieldKind::Float, std::int64_t{3}), R"({"campo":3})");
  EXPECT_THROW(OneField(FieldKind::Integer, std::string("abc")), EDataSetConverterException);
  EXPECT_THROW(OneField(FieldKind::Date, 1.5), EDataSetConverterException);
}

}  // namespace
}  // namespace navro::converter
