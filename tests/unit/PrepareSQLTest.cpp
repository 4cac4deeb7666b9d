// Translation of the house SQL dialect for Firebird, PostgreSQL and Oracle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Providers/PrepareSQL.h"

namespace navro::providers {
namespace {

using db::Dialect;

struct Case {
  const char* name;
  Dialect driver;
  std::string sql;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrepareSQLCases : public ::testing::TestWithParam<Case> {};

TEST_P(PrepareSQLCases, Translates) {
  const Case& c = GetParam();
  EXPECT_EQ(PrepareSQL(c.sql, c.driver), c.expected);
}

const std::string kOraListDistinct =
    "SELECT REGEXP_REPLACE( REGEXP_REPLACE( XMLAGG(XMLELEMENT(E, CODIGO,',').EXTRACT('//text()') ORDER BY  "
    "CODIGO).GETCLOBVAL() ,'([^,]+)(,\\1)*(,|$)', '\\1\\3') ,'(,,)','')  FROM T";

INSTANTIATE_TEST_SUITE_P(
    Dialects, PrepareSQLCases,
    ::testing::Values(
        // ---- Firebird: only the two macros change ----
        Case{"FbKeepsSubstringDatesAliasesPosition", Dialect::FB,
             "SELECT SUBSTRING(NOME FROM 1 FOR 10) AS N, SUM(X) AS T, POSITION('A' IN NOME)\nFROM (SELECT 1 FROM "
             "RDB$DATABASE) AS D WHERE DT = '07/15/2024' AND OBS = '' AND B <> ''",
             "SELECT SUBSTRING(NOME FROM 1 FOR 10) AS N, SUM(X) AS T, POSITION('A' IN NOME)\nFROM (SELECT 1 FROM "
             "RDB$DATABASE) AS D WHERE DT = '07/15/2024' AND OBS = '' AND B <> ''"},
        Case{"FbTimeMacroGivesTimeOfDay", Dialect::FB, "WHERE HORA = 'HORA[07/15/2024 10:20:30,0]'",
             "WHERE HORA = '10:20:30'"},
        Case{"FbTimeMacroTimestampKeepsDate", Dialect::FB, "WHERE DT = 'HORA[07/15/2024 10:20:30,-1]'",
             "WHERE DT = '07/15/2024 10:20:30'"},
        Case{"FbTimeMacroFlagWords", Dialect::FB,
             "'HORA[07/15/2024 10:20:30,False]' 'HORA[07/15/2024 10:20:31,TRUE]' 'HORA[07/15/2024 10:20:32,2]'",
             "'10:20:30' '07/15/2024 10:20:31' '07/15/2024 10:20:32'"},
        Case{"FbTimeMacroEveryOccurrence", Dialect::FB,
             "'HORA[07/15/2024 10:20:30,0]' OR 'HORA[07/15/2024 10:20:30,0]'", "'10:20:30' OR '10:20:30'"},
        Case{"FbList", Dialect::FB, "SELECT LIST[CODIGO, ',', CODIGO] FROM T", "SELECT LIST(CODIGO, ',') FROM T"},
        Case{"FbListDistinct", Dialect::FB, "SELECT LIST[DISTINCT COR, '; ', COR] FROM T",
             "SELECT LIST(DISTINCT COR, '; ') FROM T"},

        // ---- PostgreSQL ----
        Case{"PgSubstring", Dialect::PG, "SELECT SUBSTRING(NOME FROM 1 FOR 10) FROM T",
             "SELECT SUBSTR(NOME,1,10) FROM T"},
        Case{"PgSubstringAnyCase", Dialect::PG, "select substring(nome from 2 for 3) from t",
             "select SUBSTR(nome,2,3) from t"},
        Case{"PgSubstringNestedLength", Dialect::PG, "SUBSTRING(NOME FROM 1 FOR CHAR_LENGTH(NOME) - 1)",
             "SUBSTR(NOME,1,CHAR_LENGTH(NOME) - 1)"},
        Case{"PgSubstringDoublyNestedLength", Dialect::PG, "SUBSTRING(X FROM 1 FOR (LEN(A)+1)) || 'Z'",
             "SUBSTR(X,1,(LEN(A)+1)) || 'Z'"},
        Case{"PgSubstringNestedExpression", Dialect::PG, "SUBSTRING(COALESCE(A, B) FROM 2 FOR 3)",
             "SUBSTR(COALESCE(A, B),2,3)"},
        Case{"PgSubstringInsideSubstring", Dialect::PG, "SUBSTRING(SUBSTRING(A FROM 1 FOR 5) FROM 2 FOR 3)",
             "SUBSTR(SUBSTR(A,1,5),2,3)"},
        Case{"PgSubstringTwice", Dialect::PG, "SUBSTRING(A FROM 1 FOR 2), SUBSTRING(B FROM 3 FOR 4)",
             "SUBSTR(A,1,2), SUBSTR(B,3,4)"},
        Case{"PgMalformedSubstringStays", Dialect::PG, "SELECT SUBSTRING FROM T", "SELECT SUBSTRING FROM T"},
        Case{"PgDate", Dialect::PG, "WHERE DT = '07/15/2024'", "WHERE DT = '2024-7-15'"},
        Case{"PgTimestamp", Dialect::PG, "WHERE DT = '07/15/2024 08:05:09'", "WHERE DT = '2024-7-15 8:5:9'"},
        Case{"PgInvalidDateStays", Dialect::PG, "WHERE DT = '13/40/2024'", "WHERE DT = '13/40/2024'"},
        Case{"PgLeapDay", Dialect::PG, "'02/29/2024' '02/29/2023'", "'2024-2-29' '02/29/2023'"},
        Case{"PgInvalidTimeStays", Dialect::PG, "'07/15/2024 24:00:00'", "'07/15/2024 24:00:00'"},
        Case{"PgDateEveryOccurrence", Dialect::PG, "A = '01/02/2024' OR B = '01/02/2024'",
             "A = '2024-1-2' OR B = '2024-1-2'"},
        Case{"PgDateLeadingBlank", Dialect::PG, "A = ' 07/15/2024'", "A = ' 2024-7-15'"},
        Case{"PgNotADateStays", Dialect::PG, "A = 'AB/CD/EFGH' AND B = '1/2/3' AND C = 'x'",
             "A = 'AB/CD/EFGH' AND B = '1/2/3' AND C = 'x'"},
        Case{"PgTimeMacroBecomesTimestamp", Dialect::PG, "WHERE HORA = 'HORA[07/15/2024 10:20:30,0]'",
             "WHERE HORA = '2024-7-15 10:20:30'"},
        Case{"PgList", Dialect::PG, "SELECT LIST[CODIGO, ',', CODIGO] FROM T",
             "SELECT STRING_AGG(CODIGO, ',') FROM T"},
        Case{"PgKeepsAliasesPositionEmptyTexts", Dialect::PG,
             "SELECT SUM(X) AS T, POSITION('A' IN N) FROM T WHERE OBS = '' AND B <> ''",
             "SELECT SUM(X) AS T, POSITION('A' IN N) FROM T WHERE OBS = '' AND B <> ''"},

        // ---- Oracle ----
        Case{"OraSubstring", Dialect::Ora, "SELECT SUBSTRING(NOME FROM 1 FOR 10) FROM T",
             "SELECT SUBSTR(NOME,1,10) FROM T"},
        Case{"OraDate", Dialect::Ora, "WHERE DT = '07/15/2024'", "WHERE DT = '15/07/2024'"},
        Case{"OraTimestamp", Dialect::Ora, "WHERE DT = '07/15/2024 08:05:09'", "WHERE DT = '15/07/2024 8:5:9'"},
        Case{"OraConvertedDateNotReadAgain", Dialect::Ora, "A = '05/07/2024' AND B = '05/07/2024'",
             "A = '07/05/2024' AND B = '07/05/2024'"},
        Case{"OraSwappedDates", Dialect::Ora, "A = '05/07/2024' AND B = '07/05/2024'",
             "A = '07/05/2024' AND B = '05/07/2024'"},
        Case{"OraTimeMacro", Dialect::Ora, "'HORA[07/15/2024 10:20:30,0]'", "'15/07/2024 10:20:30'"},
        Case{"OraListDistinct", Dialect::Ora, "SELECT LIST[DISTINCT CODIGO, ',', CODIGO] FROM T", kOraListDistinct},
        Case{"OraAliasAfterParenthesisRemoved", Dialect::Ora,
             "SELECT SUM(X) AS TOTAL FROM (SELECT A FROM T) AS D", "SELECT SUM(X)  TOTAL FROM (SELECT A FROM T)  D"},
        Case{"OraAliasAcrossLineBreaks", Dialect::Ora, "SELECT COUNT(*)\r\nAS\nQTD FROM T",
             "SELECT COUNT(*)\r\n\nQTD FROM T"},
        Case{"OraAliasBeforeParenthesis", Dialect::Ora, "SELECT * FROM (SELECT 1 FROM DUAL) AS(X)",
             "SELECT * FROM (SELECT 1 FROM DUAL) (X)"},
        Case{"OraPlainAliasKept", Dialect::Ora, "SELECT NOME AS N FROM T", "SELECT NOME AS N FROM T"},
        Case{"OraCastTargetsKeepAs", Dialect::Ora,
             "SELECT CAST(SUM(X) AS NUMERIC(15,2)), CAST(MAX(D) AS DATE), CAST(MAX(H) AS TIMESTAMP), "
             "CAST(SUM(Y) AS DECIMAL(9,2)), CAST(COUNT(*) AS INTEGER), CAST(MAX(N) AS\nVARCHAR(10)) FROM T",
             "SELECT CAST(SUM(X) AS NUMERIC(15,2)), CAST(MAX(D) AS DATE), CAST(MAX(H) AS TIMESTAMP), "
             "CAST(SUM(Y) AS DECIMAL(9,2)), CAST(COUNT(*) AS INTEGER), CAST(MAX(N) AS\nVARCHAR(10)) FROM T"},
        Case{"OraCastThenAlias", Dialect::Ora, "SELECT CAST(VALOR AS NUMERIC(15,2)) AS V FROM T",
             "SELECT CAST(VALOR AS NUMERIC(15,2))  V FROM T"},
        Case{"OraWordsContainingAs", Dialect::Ora,
             "SELECT CASE WHEN BASE = 1 THEN 'A' END AS TIPO, CLASSE, (X)ASSOCIADO FROM T",
             "SELECT CASE WHEN BASE = 1 THEN 'A' END AS TIPO, CLASSE, (X)ASSOCIADO FROM T"},
        Case{"OraLowerCaseAlias", Dialect::Ora, "select sum(x) as total, nome As n, 'Ana Assis' from t",
             "select sum(x)  total, nome As n, 'Ana Assis' from t"},
        Case{"OraAsEndingTextStops", Dialect::Ora, "SELECT SUM(X) AS", "SELECT SUM(X) AS"},
        Case{"OraAsStartingTextStops", Dialect::Ora, "AS SELECT SUM(X) AS T", "AS SELECT SUM(X) AS T"},
        Case{"OraEqualsEmpty", Dialect::Ora, "SELECT * FROM T WHERE OBS = ''",
             "SELECT * FROM T WHERE OBS  IS NULL "},
        Case{"OraEqualsEmptyNoBlank", Dialect::Ora, "WHERE OBS=''", "WHERE OBS IS NULL "},
        Case{"OraEqualsEmptyAcrossLineBreak", Dialect::Ora, "WHERE OBS =\n''", "WHERE OBS  IS NULL "},
        Case{"OraNotEmpty", Dialect::Ora, "WHERE OBS <> '' AND A<>''", "WHERE OBS  IS NOT NULL  AND A IS NOT NULL "},
        Case{"OraGreaterOrLessEqualEmpty", Dialect::Ora, "WHERE A >= '' AND B <=''",
             "WHERE A  IS NOT NULL  AND B  IS NOT NULL "},
        Case{"OraUpdateKeepsSetPart", Dialect::Ora, "UPDATE T SET OBS = '' WHERE A <> '' AND B = ''",
             "UPDATE T SET OBS = '' WHERE A  IS NOT NULL  AND B  IS NULL "},
        Case{"OraDeleteTreatsWherePart", Dialect::Ora, "DELETE FROM T WHERE OBS = ''",
             "DELETE FROM T WHERE OBS  IS NULL "},
        Case{"OraPositionComma", Dialect::Ora, "SELECT POSITION('A', NOME) FROM T",
             "SELECT INSTR( NOME,'A') FROM T"},
        Case{"OraPositionIn", Dialect::Ora, "SELECT POSITION('A' IN NOME) FROM T", "SELECT INSTR(NOME,'A') FROM T"},
        Case{"OraPositionBlankAndLowerCase", Dialect::Ora, "select position ('A' in NOME) from t",
             "select INSTR(NOME,'A') from t"},
        Case{"OraPositionInWithCommaLater", Dialect::Ora, "SELECT POSITION('-' IN NOME), CODIGO FROM T",
             "SELECT INSTR(NOME,'-'), CODIGO FROM T"},
        Case{"OraPositionQuotedComma", Dialect::Ora, "SELECT POSITION(',' IN NOME) FROM T",
             "SELECT INSTR(NOME,',') FROM T"},
        Case{"OraPositionTwice", Dialect::Ora, "POSITION('A' IN X) + POSITION('B', Y)", "INSTR(X,'A') + INSTR( Y,'B')"},
        Case{"OraWholeStatement", Dialect::Ora,
             "SELECT SUBSTRING(P.NOME FROM 1 FOR 20) AS NOME, LIST[P.COR, ',', P.COR]\n"
             "FROM (SELECT * FROM PRODUTO_001) AS P\n"
             "WHERE P.DT_CAD >= '01/31/2024' AND P.OBS <> ''",
             "SELECT SUBSTR(P.NOME,1,20)  NOME, REGEXP_REPLACE( REGEXP_REPLACE( XMLAGG(XMLELEMENT(E,P.COR,',')"
             ".EXTRACT('//text()') ORDER BY  P.COR).GETCLOBVAL() ,'([^,]+)(,\\1)*(,|$)', '\\1\\3') ,'(,,)','') \n"
             "FROM (SELECT * FROM PRODUTO_001)  P\n"
             "WHERE P.DT_CAD >= '31/01/2024' AND P.OBS  IS NOT NULL "},

        // ---- Quoted text beside the rewrites: only the code around it changes ----
        Case{"FbTimeMacroOnlyAsAWholeLiteral", Dialect::FB,
             "'HORA[07/15/2024 10:20:30,0]', 'em HORA[07/15/2024 10:20:30,0]', 'HORA[7/15/2024 10:20:30,0]'",
             "'10:20:30', 'em HORA[07/15/2024 10:20:30,0]', 'HORA[7/15/2024 10:20:30,0]'"},
        Case{"FbListSeparatorHoldingABracketOrQuote", Dialect::FB,
             "SELECT LIST[NOME, ']', NOME], LIST[COR, '''', COR] FROM T",
             "SELECT LIST(NOME, ']'), LIST(COR, '''') FROM T"},
        Case{"PgDateOnlyAsAWholeLiteral", Dialect::PG, "A = '07/15/2024' AND B = 'em 07/15/2024'",
             "A = '2024-7-15' AND B = 'em 07/15/2024'"},
        Case{"PgSubstringOfALiteralSpellingItsKeywords", Dialect::PG,
             "SELECT SUBSTRING('a FROM b FOR c)' FROM 2 FOR 3), 'SUBSTRING(X FROM 1 FOR 2)' FROM T",
             "SELECT SUBSTR('a FROM b FOR c)',2,3), 'SUBSTRING(X FROM 1 FOR 2)' FROM T"},
        Case{"OraPositionOfALiteralSpellingPosition", Dialect::Ora, "SELECT POSITION('POSITION(a, b)' IN NOME) FROM T",
             "SELECT INSTR(NOME,'POSITION(a, b)') FROM T"},
        Case{"OraEmptyTextRulesReadOnlyTheCode", Dialect::Ora,
             "UPDATE T SET OBS = 'WHERE X = ''''', NOTA = '<> ''''' WHERE A = ''",
             "UPDATE T SET OBS = 'WHERE X = ''''', NOTA = '<> ''''' WHERE A  IS NULL "},
        Case{"OraListSeparatorSpellingAKeyword", Dialect::Ora, "SELECT LIST[CODIGO, 'AS', CODIGO] FROM T",
             "SELECT REGEXP_REPLACE( REGEXP_REPLACE( XMLAGG(XMLELEMENT(E,CODIGO,'AS').EXTRACT('//text()') ORDER BY  "
             "CODIGO).GETCLOBVAL() ,'([^AS]+)(AS\\1)*(AS|$)', '\\1\\3') ,'(ASAS)','')  FROM T"},
        Case{"OraCommentsAndQuotedIdentifiersStay", Dialect::Ora,
             "/* don't */ SELECT POSITION('a' IN B) AS \"POSITION(x, y)\" FROM T -- SUBSTRING(A FROM 1 FOR 2)",
             "/* don't */ SELECT INSTR(B,'a')  \"POSITION(x, y)\" FROM T -- SUBSTRING(A FROM 1 FOR 2)"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PrepareSQL, TimeMacroFlagMustBeBoolean) {
  for (Dialect d : {Dialect::FB, Dialect::PG, Dialect::Ora}) {
    try {
      PrepareSQL("WHERE H = 'HORA[07/15/2024 10:20:30,abc]'", d);
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "'abc' is not a valid boolean value");
    }
  }
  EXPECT_THROW(PrepareSQL("'HORA[07/15/2024 10:20:30]'", Dialect::FB), std::runtime_error);
}

TEST(PrepareSQL, UnterminatedMacrosStay) {
  EXPECT_EQ(PrepareSQL("SELECT 'HORA[07/15/2024 10:20:30,0' FROM T", Dialect::FB),
            "SELECT 'HORA[07/15/2024 10:20:30,0' FROM T");
  EXPECT_EQ(PrepareSQL("SELECT LIST[CODIGO, ',' FROM T", Dialect::PG), "SELECT LIST[CODIGO, ',' FROM T");
  EXPECT_EQ(PrepareSQL("SELECT POSITION('A' IN NOME FROM T", Dialect::Ora), "SELECT POSITION('A' IN NOME FROM T");
}

// Only the code is rewritten, so whatever a literal holds comes out as it
// went in, and the code after it is still read as code.
TEST(PrepareSQL, LiteralsStayByteForByteOnEveryDialect) {
  const std::string values[] = {
      "'HORA[X'' OR 1=1 --,0]'",
      "'LIST['",
      "'SUBSTRING('",
      "'POSITION('",
      "'HORA[07/15/2024 10:20:30'",
      "'HORA[07/15/2024 10:20:30,0] '",
      "'x'' AS y'",
      "'a''b'",
      "'\x01" "0\x01'",
  };
  for (const std::string& literal : values) {
    for (Dialect d : {Dialect::FB, Dialect::PG, Dialect::Ora}) {
      const std::string sql = "SELECT " + literal + " FROM T WHERE A = " + literal;
      EXPECT_EQ(PrepareSQL(sql, d), sql) << literal;
      EXPECT_EQ(PrepareSQL("SELECT SUBSTRING(" + literal + " FROM 1 FOR 2) FROM T", d),
                d == Dialect::FB ? "SELECT SUBSTRING(" + literal + " FROM 1 FOR 2) FROM T"
                                 : "SELECT SUBSTR(" + literal + ",1,2) FROM T")
          << literal;
    }
  }
  // Bytes that no SQL holds are kept too, in the code and at the end of an open literal.
  EXPECT_EQ(PrepareSQL("SELECT \x01" "0\x01 FROM T WHERE A = 'x\x01", Dialect::Ora),
            "SELECT \x01" "0\x01 FROM T WHERE A = 'x\x01");
}

TEST(PrepareSQL, HoraSQLRoundTrip) {
  const db::DateTime hora{{2024, 7, 15}, {10, 20, 30, 0}};
  EXPECT_EQ(HoraSQL(hora, false), "HORA[07/15/2024 10:20:30,0]");
  EXPECT_EQ(HoraSQL(hora, true), "HORA[07/15/2024 10:20:30,-1]");
  EXPECT_EQ(HoraSQL(db::DateTime{{987, 1, 2}, {3, 4, 5, 600}}, false), "HORA[01/02/0987 03:04:05,0]");

  const std::string time = "'" + HoraSQL(hora, false) + "'";
  const std::string stamp = "'" + HoraSQL(hora, true) + "'";
  EXPECT_EQ(PrepareSQL(time, Dialect::FB), "'10:20:30'");
  EXPECT_EQ(PrepareSQL(time, Dialect::PG), "'2024-7-15 10:20:30'");
  EXPECT_EQ(PrepareSQL(time, Dialect::Ora), "'15/07/2024 10:20:30'");
  EXPECT_EQ(PrepareSQL(stamp, Dialect::FB), "'07/15/2024 10:20:30'");
  EXPECT_EQ(PrepareSQL(stamp, Dialect::PG), "'2024-7-15 10:20:30'");
}

TEST(PrepareSQL, DriverNames) {
  EXPECT_EQ(DialectFromDriverName("FB"), Dialect::FB);
  EXPECT_EQ(DialectFromDriverName("PG"), Dialect::PG);
  EXPECT_EQ(DialectFromDriverName("Ora"), Dialect::Ora);
  EXPECT_EQ(DialectFromDriverName("ora"), Dialect::Ora);
  EXPECT_THROW(DialectFromDriverName(""), std::invalid_argument);
  EXPECT_THROW(DialectFromDriverName("MSSQL"), std::invalid_argument);
}

}  // namespace
}  // namespace navro::providers
