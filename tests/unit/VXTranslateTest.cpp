// The component dialect per driver, the database-name rule and the data-type
// rules, without a database.
#include <gtest/gtest.h>

#include <map>

#include "Components/VXDataTypes.h"
#include "Components/VXDatabase.h"
#include "Components/VXTranslate.h"

namespace navro::components {
namespace {

using db::Dialect;

struct Case {
  const char* sql;
  const char* fb;
  const char* pg;
  const char* ora;
};

// A fake Oracle catalogue: PRODUTO has three non-LOB columns, EMPTY none.
std::vector<std::string> Catalogue(const std::string& table) {
  static const std::map<std::string, std::vector<std::string>> tables = {{"PRODUTO", {"CODIGO", "NOME ", "PRECO"}},
                                                                         {"EMPTY", {}}};
  auto t = tables.find(table);
  return t == tables.end() ? std::vector<std::string>{} : t->second;
}

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(VXTranslate(c.sql, Dialect::FB, Catalogue), c.fb) << c.sql;
    EXPECT_EQ(VXTranslate(c.sql, Dialect::PG, Catalogue), c.pg) << c.sql;
    EXPECT_EQ(VXTranslate(c.sql, Dialect::Ora, Catalogue), c.ora) << c.sql;
  }
}

TEST(VXTranslate, FunctionsPerDriver) {
  ExpectCases({
      {"SELECT A FROM T ORDER BY A DESCENDING", "SELECT A FROM T ORDER BY A DESC", "SELECT A FROM T ORDER BY A DESC",
       "SELECT A FROM T ORDER BY A DESC"},
      {"SELECT udf_len(A), UDF_TRIM(B), UDF_DAY(D) FROM T", "SELECT CHAR_LENGTH(A), TRIM(B), EXTRACT(DAY FROM D) FROM T",
       "SELECT CHAR_LENGTH(A), TRIM(B), EXTRACT(DAY FROM D) FROM T",
       "SELECT length(A), TRIM(B), EXTRACT(DAY FROM D) FROM T"},
      {"SELECT UDF_MINUTESBETWEEN(A, F(B)) FROM T", "SELECT ABS(TRUNC((A- F(B)) / 60)) FROM T",
       "SELECT ABS(TRUNC(EXTRACT(EPOCH FROM A -  F(B)) / 60))  FROM T",
       "SELECT ABS(TRUNC((CAST(A AS DATE)-CAST( F(B) AS DATE))*1440)) FROM T"},
      {"SELECT UDF_HOUR(H), UDF_MINUTE(H) FROM T", "SELECT EXTRACT(HOUR FROM H), EXTRACT(MINUTE FROM H) FROM T",
       "SELECT (TO_CHAR((H),'HH24')), (TO_CHAR((H),'MI')) FROM T",
       "SELECT (TO_CHAR((H),'HH24')), (TO_CHAR((H),'MI')) FROM T"},
      {"SELECT ASCII_CHAR(65), SUBSTRING(N FROM 1 FOR 3) FROM T", "SELECT ASCII_CHAR(65), SUBSTRING(N FROM 1 FOR 3) FROM T",
       "SELECT CHR(65), SUBSTR(N,1,3) FROM T", "SELECT CHR(65), SUBSTR(N,1,3) FROM T"},
      {"SELECT WEEK_NUMBER[D] FROM T", "SELECT EXTRACT(WEEK FROM D) FROM T", "SELECT TO_CHAR(D,'IW') FROM T",
       "SELECT TO_CHAR(D,'IW') FROM T"},
      {"SELECT UDF_DAYSBETWEEN(D, '07/15/2024') FROM T",
       "SELECT ABS(CAST(D- CAST('07/15/2024' AS DATE) AS INTEGER)) FROM T",
       "SELECT ABS(CAST(D- CAST('2024-7-15' AS DATE) AS INTEGER)) FROM T",
       "SELECT ABS(CAST(D- CAST('15/07/2024' AS DATE) AS INTEGER)) FROM T"},
      {"SELECT UDF_WEEKDAY(D) FROM T", "SELECT EXTRACT(WEEKDAY FROM D) FROM T",
       "SELECT CAST(TO_CHAR(D, 'D') AS INTEGER)-1 FROM T", "SELECT CAST(TO_CHAR(D, 'D') AS INTEGER)-1 FROM T"},
      {"SELECT VX_BLOB(OBS) FROM T", "SELECT OBS FROM T", "SELECT OBS FROM T", "SELECT dbms_lob.substr(OBS)  FROM T"},
      {"SELECT HORA[07/15/2024 10:20:30,0] FROM T", "SELECT 10:20:30 FROM T", "SELECT 07/15/2024 10:20:30 FROM T",
       "SELECT 07/15/2024 10:20:30 FROM T"},
      {"SELECT LIST[C, ',', C] FROM T", "SELECT LIST(C, ',') FROM T", "SELECT STRING_AGG(C, ',') FROM T",
       "SELECT REGEXP_REPLACE( REGEXP_REPLACE( XMLAGG(XMLELEMENT(E,C,',').EXTRACT('//text()') ORDER BY  C)"
       ".GETCLOBVAL() ,'([^,]+)(,\\1)*(,|$)', '\\1\\3') ,'(,,)','')  FROM T"},
  });
}

TEST(VXTranslate, NvlCopyAndOracleRewrites) {
  ExpectCases({
      {"SELECT COALESCE(A, 0), CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP FROM T WHERE B = ''",
       "SELECT COALESCE(A, 0), CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP FROM T WHERE B = ''",
       "SELECT COALESCE(A, 0), CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP FROM T WHERE B = ''",
       "SELECT nvl(A, 0), sysdate, current_timestamp, current_timestamp FROM T WHERE B  IS NULL "},
      {"SELECT X FROM (SELECT A AS X FROM T) AS Q WHERE POSITION('a' IN X) > 0",
       "SELECT X FROM (SELECT A AS X FROM T) AS Q WHERE POSITION('a' IN X) > 0",
       "SELECT X FROM (SELECT A AS X FROM T) AS Q WHERE POSITION('a' IN X) > 0",
       "SELECT X FROM (SELECT A AS X FROM T)  Q WHERE INSTR(X,'a') > 0"},
  });
  EXPECT_EQ(VXTranslate("SELECT UDF_COPY(N, 1, 2) FROM T", Dialect::PG), "SELECT SUBSTR(N, 1, 2) FROM T");
  EXPECT_EQ(VXTranslate("SELECT UDF_COPY(N, 1, 2) FROM T", Dialect::Ora), "SELECT substr(N, 1, 2) FROM T");
  EXPECT_EQ(VXTranslate("SELECT UDF_NVL(A) FROM T", Dialect::PG), "SELECT COALESCE(A,0) FROM T");
  EXPECT_EQ(VXTranslate("SELECT UDF_NVL(F(A)) FROM T", Dialect::Ora), "SELECT NVL(F(A),0) FROM T");
}

TEST(VXTranslate, OracleStarExpansion) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"SELECT DISTINCT P.* FROM PRODUTO P", "SELECT DISTINCT P.CODIGO, P.NOME, P.PRECO  FROM PRODUTO P"},
      {"SELECT p.*, C.NOME FROM PRODUTO p JOIN CADCOR C ON 1=1 GROUP BY C.NOME",
       "SELECT p.CODIGO, P.NOME, P.PRECO , C.NOME FROM PRODUTO p JOIN CADCOR C ON 1=1 GROUP BY C.NOME"},
      // No DISTINCT or GROUP BY: Oracle reads alias.* itself.
      {"SELECT P.* FROM PRODUTO P", "SELECT P.* FROM PRODUTO P"},
      // An alias that is not in the FROM/JOIN list, or a table without columns, stays.
      {"SELECT DISTINCT X.* FROM PRODUTO P", "SELECT DISTINCT X.* FROM PRODUTO P"},
      {"SELECT DISTINCT E.* FROM EMPTY E", "SELECT DISTINCT E.* FROM EMPTY E"},
      {"SELECT @@@@@@@@ A FROM T GROUP BY A", "SELECT DISTINCT A FROM T GROUP BY A"},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(VXTranslate(sql, Dialect::Ora, Catalogue), expected) << sql;
}

TEST(VXTranslate, RowLimitPerDriverAndMode) {
  ExpectCases({
      {"FIRST[(SELECT A FROM T WHERE B = 1) Q, 'E', 5]", "SELECT FIRST 5  A FROM T WHERE B = 1",
       "SELECT A FROM T WHERE B = 1 LIMIT 5", "SELECT A FROM T WHERE ROWNUM <= 5 AND B = 1"},
      {"FIRST[(SELECT A FROM T ORDER BY A) Q, 'E', 5]", "SELECT FIRST 5  A FROM T ORDER BY A",
       "SELECT A FROM T ORDER BY A LIMIT 5", "SELECT A FROM T  WHERE  ROWNUM <= 5 ORDER BY A"},
      {"FIRST[(SELECT A FROM T GROUP BY A) Q, 'E', 5]", "SELECT FIRST 5  A FROM T GROUP BY A",
       "SELECT A FROM T GROUP BY A LIMIT 5", "SELECT A FROM T  WHERE  ROWNUM <= 5 GROUP BY A"},
      {"FIRST[(SELECT A FROM T) Q, 'E', 5]", "SELECT FIRST 5  A FROM T", "SELECT A FROM T LIMIT 5",
       "SELECT A FROM T WHERE ROWNUM <= 5"},
      {"SELECT * FROM FIRST[(SELECT A FROM T) Q, 'I', 3]", "SELECT * FROM SELECT FIRST 3  A FROM T",
       "SELECT * FROM SELECT * FROM (SELECT A FROM T LIMIT 3) Q",
       "SELECT * FROM SELECT * FROM (SELECT A FROM T) WHERE ROWNUM <= 3"},
  });
}

TEST(VXTranslate, LiteralsAreValuesNotCode) {
  // A value that spells a function or a macro is never rewritten or refused.
  ExpectCases({{"SELECT 'UDF_X() DESCENDING FIRST[' FROM T", "SELECT 'UDF_X() DESCENDING FIRST[' FROM T",
                "SELECT 'UDF_X() DESCENDING FIRST[' FROM T", "SELECT 'UDF_X() DESCENDING FIRST[' FROM T"}});
}

TEST(VXTranslate, UnknownUdfIsRefusedBeforeTheDatabase) {
  for (Dialect d : {Dialect::FB, Dialect::PG, Dialect::Ora}) {
    try {
      VXTranslate("SELECT UDF_FOO(A) FROM T", d);
      ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Função não reconhecida.\r\n\r\nUDF_FOO\r\n\r\nImpossível continuar.");
    }
  }
  // UDF_NVL and UDF_COPY are known on PG and Ora only.
  EXPECT_THROW(VXTranslate("SELECT UDF_NVL(A) FROM T", Dialect::FB), std::runtime_error);
  EXPECT_THROW(VXTranslate("SELECT UDF_COPY(A, 1, 2) FROM T", Dialect::FB), std::runtime_error);
}

TEST(VXDatabaseName, SplitsHostFromDatabase) {
  struct NameCase {
    const char* name;
    const char* host;
    const char* database;
  };
  for (const NameCase& c : std::vector<NameCase>{{"server:C:\\DATA\\ERP.FDB", "server", "C:\\DATA\\ERP.FDB"},
                                                  {"server: erp ", "server", "erp"},
                                                  {"/var/db/erp.fdb", "", "/var/db/erp.fdb"},
                                                  {"", "", ""}}) {
    TVXDatabase db("FB");
    db.HostName = "old";
    db.SetDatabaseName(c.name);
    EXPECT_EQ(db.HostName, c.host) << c.name;
    EXPECT_EQ(db.Database, c.database) << c.name;
  }
  EXPECT_THROW(TVXDatabase("SQLite"), std::invalid_argument);
}

TEST(VXDataTypes, DeliveredKindPerDriver) {
  using K = db::FieldKind;
  struct TypeCase {
    Dialect driver;
    SourceColumn column;
    K delivered;
  };
  const std::vector<TypeCase> cases = {
      {Dialect::FB, {K::FmtBCD, 8, 15, 2}, K::Float},      {Dialect::FB, {K::BCD, 8, 21, 15}, K::Float},
      {Dialect::FB, {K::FmtBCD, 8, 18, 0}, K::FmtBCD},     {Dialect::FB, {K::FmtBCD, -1, -1, -1}, K::FmtBCD},
      {Dialect::FB, {K::Timestamp}, K::Time},              {Dialect::FB, {K::DateTime}, K::DateTime},
      {Dialect::Ora, {K::BCD, 8, 18, 4}, K::Currency},     {Dialect::Ora, {K::BCD, 9, 18, 4}, K::BCD},
      {Dialect::Ora, {K::FmtBCD, 8, 38, 38}, K::Float},    {Dialect::Ora, {K::BCD, 4, 9, 0}, K::Integer},
      {Dialect::Ora, {K::BCD, 4, 10, 0}, K::BCD},          {Dialect::Ora, {K::DateTime}, K::Date},
      {Dialect::Ora, {K::WideMemo}, K::Memo},              {Dialect::Ora, {K::WideText}, K::WideText},
      {Dialect::PG, {K::BCD}, K::Currency},                {Dialect::PG, {K::FmtBCD}, K::Float},
      {Dialect::PG, {K::WideMemo}, K::Memo},               {Dialect::PG, {K::WideText, 10}, K::Text},
      {Dialect::PG, {K::DateTime}, K::Date},               {Dialect::PG, {K::Timestamp}, K::Time},
      {Dialect::PG, {K::Integer}, K::Integer},
  };
  for (const TypeCase& c : cases)
    EXPECT_EQ(DeliveredKind(c.driver, c.column), c.delivered)
        << db::DialectName(c.driver) << " " << db::FieldKindName(c.column.kind);
  EXPECT_TRUE(SameValues(K::FmtBCD, K::Float));
  EXPECT_FALSE(SameValues(K::DateTime, K::Date));
}

}  // namespace
}  // namespace navro::components
