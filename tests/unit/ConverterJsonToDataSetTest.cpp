// JSON request bodies loaded into in-memory tables, and field lists from JSON.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "Converter/Converter.h"
#include "Platform/Json/Reader.h"
#include "Utils/DateText.h"

namespace navro::converter {
namespace {

using db::DataSet;
using db::FieldKind;
using db::Value;

db::Field MakeField(std::string name, FieldKind kind, std::string origin = "") {
  db::Field f;
  f.name = std::move(name);
  f.kind = kind;
  f.origin = std::move(origin);
  return f;
}

// Loads {"campo": <jsonValue>} into a new row of a one-field table and
// returns the field's value.
Value Load(FieldKind kind, const std::string& jsonValue) {
  DataSet ds({MakeField("CAMPO", kind)});
  auto body = json::ParseJson("{\"campo\":" + jsonValue + "}");
  TConverter::ForJSON(body).FillDataSet(ds);
  EXPECT_EQ(ds.rowCount(), 1u);
  return ds.rowCount() == 1 ? ds.value(0) : Value{};
}

std::string LoadError(FieldKind kind, const std::string& jsonValue) {
  try {
    Load(kind, jsonValue);
  } catch (const EDataSetConverterException& e) {
    return e.what();
  }
  return "no error";
}

const std::string kInvalid = "Campo em formato inv\xC3\xA1lido: campo";

TEST(JsonToDataSet, Text) {
  EXPECT_EQ(Load(FieldKind::Text, R"("S\u00E3o")"), Value(std::string("S\xC3\xA3o")));
  EXPECT_EQ(Load(FieldKind::Memo, "12"), Value(std::string("12")));
  EXPECT_EQ(Load(FieldKind::WideText, "12.5"), Value(std::string("12.5")));
  EXPECT_EQ(Load(FieldKind::WideMemo, "1e21"), Value(std::string("1E21")));
  EXPECT_EQ(Load(FieldKind::Text, "true"), Value(std::string("true")));
  EXPECT_EQ(Load(FieldKind::Text, R"({"a":[1,"/"]})"), Value(std::string(R"({"a":[1,"\/"]})")));
  EXPECT_EQ(Load(FieldKind::Text, "null"), Value{});
}

TEST(JsonToDataSet, Integers) {
  for (FieldKind kind : {FieldKind::SmallInt, FieldKind::Integer, FieldKind::ShortInt, FieldKind::LongWord,
                         FieldKind::AutoInc, FieldKind::LargeInt}) {
    EXPECT_EQ(Load(kind, "42"), Value(std::int64_t{42}));
    EXPECT_EQ(Load(kind, R"("-7")"), Value(std::int64_t{-7}));
    EXPECT_EQ(Load(kind, "12.0"), Value(std::int64_t{12}));
    EXPECT_EQ(Load(kind, R"("")"), Value(std::int64_t{0}));
    EXPECT_EQ(Load(kind, "null"), Value{});
    EXPECT_EQ(LoadError(kind, R"("12a")"), kInvalid);
    EXPECT_EQ(LoadError(kind, "12.5"), kInvalid);
    EXPECT_EQ(LoadError(kind, "true"), kInvalid);
    EXPECT_EQ(LoadError(kind, R"("1.000")"), kInvalid);
  }
  EXPECT_EQ(Load(FieldKind::Integer, "2147483647"), Value(std::int64_t{2147483647}));
  EXPECT_EQ(Load(FieldKind::Integer, "-2147483648"), Value(std::int64_t{-2147483648LL}));
  EXPECT_EQ(LoadError(FieldKind::Integer, "2147483648"), kInvalid);
  // A 64-bit column takes 64-bit values.
  EXPECT_EQ(Load(FieldKind::LargeInt, "9007199254740993"), Value(std::int64_t{9007199254740993}));
  EXPECT_EQ(LoadError(FieldKind::LargeInt, "9223372036854775808"), kInvalid);
}

TEST(JsonToDataSet, Floats) {
  for (FieldKind kind : {FieldKind::Float, FieldKind::Currency, FieldKind::Single, FieldKind::BCD,
                         FieldKind::FmtBCD}) {
    EXPECT_EQ(Load(kind, "1234.56"), Value(1234.56));
    EXPECT_EQ(Load(kind, "7"), Value(7.0));
    EXPECT_EQ(Load(kind, R"("1234.56")"), Value(1234.56));
    EXPECT_EQ(Load(kind, R"("1,5")"), Value(1.5));
    EXPECT_EQ(Load(kind, R"("")"), Value(0.0));
    EXPECT_EQ(Load(kind, "null"), Value{});
    EXPECT_EQ(LoadError(kind, R"("1.234,56")"), kInvalid);
    EXPECT_EQ(LoadError(kind, R"("abc")"), kInvalid);
    EXPECT_EQ(LoadError(kind, "false"), kInvalid);
  }
}

TEST(JsonToDataSet, Booleans) {
  EXPECT_EQ(Load(FieldKind::Boolean, "true"), Value(true));
  EXPECT_EQ(Load(FieldKind::Boolean, "false"), Value(false));
  EXPECT_EQ(Load(FieldKind::Boolean, "1"), Value(true));
  EXPECT_EQ(Load(FieldKind::Boolean, "0"), Value(false));
  EXPECT_EQ(Load(FieldKind::Boolean, R"("TRUE")"), Value(true));
  EXPECT_EQ(Load(FieldKind::Boolean, "null"), Value{});
  // Not a boolean: the field keeps its value.
  EXPECT_EQ(Load(FieldKind::Boolean, R"("talvez")"), Value{});
  DataSet ds({MakeField("ATIVO", FieldKind::Boolean)});
  ds.appendRow({true});
  auto body = json::ParseJson(R"({"ativo":"sim"})");
  TConverter::ForJSON(body).FillCurrentRecord(ds);
  EXPECT_EQ(ds.value(0), Value(true));
}

TEST(JsonToDataSet, Dates) {
  EXPECT_EQ(Load(FieldKind::Date, R"("05/03/2024")"), Value(db::Date{2024, 3, 5}));
  EXPECT_EQ(Load(FieldKind::Date, R"("")"), Value{});
  EXPECT_EQ(Load(FieldKind::Date, "null"), Value{});
  // Texts that are not dates silently become today's date.
  for (const char* bad : {R"("31/02/2024")", R"("2024-03-05")", R"("x")", "20240305"}) {
    Value before(utils::Today());
    Value v = Load(FieldKind::Date, bad);
    EXPECT_TRUE(v == before || v == Value(utils::Today())) << bad;
  }
}

TEST(JsonToDataSet, DateTimes) {
  for (FieldKind kind : {FieldKind::DateTime, FieldKind::Timestamp}) {
    EXPECT_EQ(Load(kind, R"("05/03/2024 14:30:05")"), Value(db::DateTime{{2024, 3, 5}, {14, 30, 5, 0}}));
    EXPECT_EQ(Load(kind, R"("05/03/2024 14:30")"), Value(db::DateTime{{2024, 3, 5}, {14, 30, 0, 0}}));
    EXPECT_EQ(Load(kind, R"("05/03/2024")"), Value(db::DateTime{{2024, 3, 5}, {}}));
    EXPECT_EQ(Load(kind, R"("")"), Value{});
    Value v = Load(kind, R"("05/03/2024 25:00:00")");
    ASSERT_TRUE(std::holds_alternative<db::DateTime>(v));
    EXPECT_EQ(std::get<db::DateTime>(v).time, db::Time{});  // today at midnight
  }
}

TEST(JsonToDataSet, Times) {
  EXPECT_EQ(Load(FieldKind::Time, R"("10:20:30")"), Value(db::Time{10, 20, 30, 0}));
  EXPECT_EQ(Load(FieldKind::Time, R"("23:59:59.999")"), Value(db::Time{23, 59, 59, 0}));
  EXPECT_EQ(Load(FieldKind::Time, "null"), Value{});
  EXPECT_EQ(LoadError(FieldKind::Time, R"("1a:00:00")"), "'1a' is not a valid integer value");
  EXPECT_EQ(LoadError(FieldKind::Time, R"("10:20")"), "'' is not a valid integer value");
  EXPECT_EQ(LoadError(FieldKind::Time, R"("25:00:00")"), "Invalid argument to time encode");
}

TEST(JsonToDataSet, BlobsAndUnsupportedKinds) {
  EXPECT_EQ(Load(FieldKind::Blob, R"("S\u00E3o")"), Value(std::string("S\xC3\xA3o")));
  EXPECT_EQ(Load(FieldKind::Stream, "null"), Value{});
  EXPECT_EQ(LoadError(FieldKind::Graphic, "12"), kInvalid);
  EXPECT_EQ(LoadError(FieldKind::Guid, R"("{0F8FAD5B-D9CB-469F-A165-70867728950E}")"),
            "Cannot find type for field \"CAMPO\"");
  EXPECT_EQ(Load(FieldKind::Guid, "null"), Value{});
  EXPECT_EQ(LoadError(FieldKind::Unknown, "1"), "Cannot find type for field \"CAMPO\"");
}

TEST(JsonToDataSet, KeysAreLowerCaseExactly) {
  DataSet ds({MakeField("DESCRICAO", FieldKind::Text), MakeField("CODIGO", FieldKind::Text)});
  auto upper = json::ParseJson(R"({"DESCRICAO":"X","Codigo":"1"})");
  TConverter::ForJSON(upper).FillDataSet(ds);
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds.value(0), Value{});
  EXPECT_EQ(ds.value(1), Value{});
  auto lower = json::ParseJson(R"({"descricao":"X"})");
  TConverter::ForJSON(lower).FillDataSet(ds);
  EXPECT_EQ(ds.value(0), Value(std::string("X")));
}

TEST(JsonToDataSet, ReadOnlyAndAbsentFieldsAreLeftAlone) {
  DataSet ds({MakeField("ID", FieldKind::Integer), MakeField("NOME", FieldKind::Text),
              MakeField("OBS", FieldKind::Text)});
  ds.fields()[0].readOnly = true;
  ds.appendRow({std::int64_t{9}, std::string("antigo"), std::string("manter")});
  auto body = json::ParseJson(R"({"id":1,"nome":"novo"})");
  TConverter::ForJSON(body).FillCurrentRecord(ds);
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds.value(0), Value(std::int64_t{9}));
  EXPECT_EQ(ds.value(1), Value(std::string("novo")));
  EXPECT_EQ(ds.value(2), Value(std::string("manter")));
}

TEST(JsonToDataSet, ArraysAppendRowsAndFlatten) {
  DataSet ds({MakeField("N", FieldKind::Integer)});
  ds.appendRow({std::int64_t{0}});
  auto body = json::ParseJson(R"([{"n":1},[{"n":2},[{"n":3}]],{"n":4}])");
  TConverter::ForJSON(body).FillDataSet(ds);
  ASSERT_EQ(ds.rowCount(), 5u);
  for (std::int64_t i = 0; i < 5; ++i) EXPECT_EQ(ds.rows()[i][0], Value(i));
  EXPECT_EQ(ds.recNo(), 4u);

  auto bad = json::ParseJson(R"([{"n":5},7])");
  EXPECT_THROW(TConverter::ForJSON(bad).FillDataSet(ds), EDataSetConverterException);
  auto scalar = json::ParseJson("7");
  EXPECT_THROW(TConverter::ForJSON(scalar).FillDataSet(ds), EDataSetConverterException);
  boost::json::value null;
  try {
    TConverter::ForJSON(null);
    ADD_FAILURE();
  } catch (const EDataSetConverterException& e) {
    EXPECT_STREQ(e.what(), "JSON Value Uninformed.");
  }
}

TEST(JsonToDataSet, FillCurrentRecordEditsRowByRow) {
  DataSet ds({MakeField("N", FieldKind::Integer), MakeField("S", FieldKind::Text)});
  for (std::int64_t i = 1; i <= 3; ++i) ds.appendRow({i, std::string("r") + std::to_string(i)});
  auto body = json::ParseJson(R"([{"s":"a"},{"s":"b"},{"s":"c"},{"s":"d"}])");
  TConverter::ForJSON(body).FillCurrentRecord(ds);
  ASSERT_EQ(ds.rowCount(), 4u);  // the element past the last row is appended
  EXPECT_EQ(ds.rows()[0][1], Value(std::string("a")));
  EXPECT_EQ(ds.rows()[1][1], Value(std::string("b")));
  EXPECT_EQ(ds.rows()[2][1], Value(std::string("c")));
  EXPECT_EQ(ds.rows()[2][0], Value(std::int64_t{3}));
  EXPECT_EQ(ds.rows()[3][1], Value(std::string("d")));
  EXPECT_EQ(ds.rows()[3][0], Value{});

  // A lone object edits the current row.
  ds.moveTo(1);
  auto one = json::ParseJson(R"({"n":20})");
  TConverter::ForJSON(one).FillCurrentRecord(ds);
  EXPECT_EQ(ds.rowCount(), 4u);
  EXPECT_EQ(ds.rows()[1][0], Value(std::int64_t{20}));
}

TEST(JsonToDataSet, FillCurrentRecordOnSmallTargets) {
  // An empty target gets a row; with one row every element edits that row.
  DataSet ds({MakeField("N", FieldKind::Integer)});
  auto body = json::ParseJson(R"([{"n":1},{"n":2}])");
  TConverter::ForJSON(body).FillCurrentRecord(ds);
  ASSERT_EQ(ds.rowCount(), 1u);
  EXPECT_EQ(ds.value(0), Value(std::int64_t{2}));
}

TEST(JsonToDataSet, FailedRowLeavesTargetAsItWas) {
  DataSet ds({MakeField("NOME", FieldKind::Text), MakeField("QTD", FieldKind::Integer)});
  auto bad = json::ParseJson(R"({"nome":"x","qtd":"muitos"})");
  EXPECT_THROW(TConverter::ForJSON(bad).FillDataSet(ds), EDataSetConverterException);
  EXPECT_EQ(ds.rowCount(), 0u);

  ds.appendRow({std::string("antes"), std::int64_t{1}});
  EXPECT_THROW(TConverter::ForJSON(bad).FillCurrentRecord(ds), EDataSetConverterException);
  EXPECT_EQ(ds.value(0), Value(std::string("antes")));
  EXPECT_EQ(ds.value(1), Value(std::int64_t{1}));
}

TEST(JsonToDataSet, NestedDataSets) {
  DataSet ds({MakeField("PEDIDO", FieldKind::Text), MakeField("CLIENTE", FieldKind::DataSet, "JSONObject"),
              MakeField("ITENS", FieldKind::DataSet, "JSONArray")});
  ds.nested(1).addField(MakeField("NOME", FieldKind::Text));
  DataSet& itens = ds.nested(2);
  itens.addField(MakeField("QTD", FieldKind::Integer));
  itens.appendRow({std::int64_t{99}});

  auto body = json::ParseJson(R"({"pedido":"10","cliente":{"nome":"A"},"itens":[{"qtd":1},{"qtd":2}]})");
  TConverter::ForJSON(body).FillDataSet(ds);
  EXPECT_EQ(ds.value(0), Value(std::string("10")));
  ASSERT_EQ(ds.nested(1).rowCount(), 1u);
  EXPECT_EQ(ds.nested(1).value(0), Value(std::string("A")));
  ASSERT_EQ(itens.rowCount(), 2u);
  EXPECT_EQ(itens.rows()[0][0], Value(std::int64_t{1}));
  EXPECT_EQ(itens.rows()[1][0], Value(std::int64_t{2}));

  // The nested object edits the nested current row.
  auto again = json::ParseJson(R"({"cliente":{"nome":"B"}})");
  TConverter::ForJSON(again).FillCurrentRecord(ds);
  ASSERT_EQ(ds.nested(1).rowCount(), 1u);
  EXPECT_EQ(ds.nested(1).value(0), Value(std::string("B")));

  auto wrong = json::ParseJson(R"({"itens":{"qtd":1}})");
  try {
    TConverter::ForJSON(wrong).FillCurrentRecord(ds);
    ADD_FAILURE();
  } catch (const EDataSetConverterException& e) {
    EXPECT_EQ(std::string(e.what()), "Campo em formato inv\xC3\xA1lido: itens");
  }
}

TEST(BuildFields, CreatesFieldsFromFieldList) {
  DataSet source({MakeField("CODIGO", FieldKind::Text), MakeField("VALOR", FieldKind::Float)});
  source.fields()[0].size = 6;
  auto list = boost::json::value(*TConverter::ForDataSet(source).FieldsToJSON());
  DataSet target;
  TConverter::ForJSON(list).BuildFields(target);
  ASSERT_EQ(target.fields().size(), 2u);
  EXPECT_EQ(target.fields()[0].name, "CODIGO");
  EXPECT_EQ(target.fields()[0].kind, FieldKind::Text);
  EXPECT_EQ(target.fields()[0].size, 6);
  EXPECT_EQ(target.fields()[1].kind, FieldKind::Float);

  DataSet unnamed;
  auto noName = json::ParseJson(R"([{"DataType":"Integer"},{"FieldName":"","DataType":"Date","Size":"x"}])");
  TConverter::ForJSON(noName).BuildFields(unnamed);
  ASSERT_EQ(unnamed.fields().size(), 2u);
  EXPECT_EQ(unnamed.fields()[0].name, "Field1");
  EXPECT_EQ(unnamed.fields()[1].name, "Field2");
  EXPECT_EQ(unnamed.fields()[1].size, 0);
}

TEST(BuildFields, Errors) {
  auto error = [](const std::string& text, DataSet& target) -> std::string {
    auto v = json::ParseJson(text);
    try {
      TConverter::ForJSON(v).BuildFields(target);
    } catch (const EDataSetConverterException& e) {
      return e.what();
    }
    return "no error";
  };
  DataSet empty;
  EXPECT_EQ(error(R"({"FieldName":"A","DataType":"Integer"})", empty),
            "To convert a structure only JSONArray is allowed.");
  DataSet active({MakeField("A", FieldKind::Integer)});
  active.append();
  EXPECT_EQ(error(R"([{"FieldName":"B","DataType":"Integer"}])", active), "The DataSet can not be active.");
  DataSet withFields({MakeField("A", FieldKind::Integer)});
  EXPECT_EQ(error(R"([{"FieldName":"B","DataType":"Integer"}])", withFields),
            "The DataSet can not have predefined Fields.");
  EXPECT_EQ(error(R"([{"FieldName":"NOME","DataType":"String","Size":0}])", empty),
            "Size not defined for field \"NOME\".");
  EXPECT_EQ(error(R"([{"FieldName":"NOME","DataType":"WideString"}])", empty),
            "Size not defined for field \"NOME\".");
  EXPECT_EQ(error(R"([{"FieldName":"X","DataType":"Banana"}])", empty), "Cannot find type for field \"X\"");
  EXPECT_EQ(error(R"([{"FieldName":"A","DataType":"Integer"},{"FieldName":"X","DataType":"Banana"}])", empty),
            "Cannot find type for field \"X\"");
  EXPECT_TRUE(empty.fields().empty());  // nothing half-built
}

}  // namespace
}  // namespace navro::converter
