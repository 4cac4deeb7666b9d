// Quality check uploads and their photographs, on the real server.
#include <fstream>
#include <sstream>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

class QualityCheckRoutes : public ServerWithDatabase {
 protected:
  // Each photograph is written below this folder in a subfolder named after its order number, as
  // the photograph tests read back.
  static fs::path PhotoFolder() { return server().folder() / "arquivos" / "inspecao"; }
  // Reads the whole file as raw bytes. A missing file yields an empty string because nothing can
  // be copied from an unopened stream, so the comparison that follows fails instead of throwing.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Copies the header fields and adds "imagens" as an array of Base64 strings, one for each raw
  // image, in the given order. It wraps the item in a one-element array. For example, header
  // {"numeroLancamento":"45"} with images "ONE" and "TWO" gives
  // [{"numeroLancamento":"45","imagens":[<b64 ONE>,<b64 TWO>]}].
  static std::string Photos(const bj::object& header, const std::vector<std::string>& images) {
    bj::object item = header;
    bj::array encoded;
    for (const auto& i : images) encoded.emplace_back(utils::EncodeBase64(i));
    item["imagens"] = encoded;
    return bj::serialize(bj::array{item});
  }
};

// A quality check of order 000101 (product 000001) with two defects.
bj::object QualityCheck() {
  // Defect D1 carries its own "cor" and D2 its own "inspetor", which the upload test expects the
  // header's values to replace. The detail name UMIDADE is the one the test expects to join the
  // standard fields.
  return bj::object{
      {"numero", "000101"}, {"inspetor", "I1"}, {"revisor", "R1"}, {"cor", "AZ"}, {"tam", "M"},
      {"dt_lan", "10/06/2024"}, {"insumo", "MT0001"},
      {"defeitos", bj::array{bj::object{{"codigo", "D1"}, {"setor", "001"}, {"lote", "L9"}, {"parte", "001"}, {"qtde", 2},
                                        {"cor", "XX"}},
                             bj::object{{"codigo", "D2"}, {"setor", "001"}, {"lote", "L9"}, {"parte", "001"}, {"qtde", 1},
                                        {"inspetor", "OTHER"}}}},
      {"detalhes", bj::array{bj::object{{"nome", "LOTE FORNECEDOR"}, {"valor", "F-77"}},
                             bj::object{{"nome", "UMIDADE"}, {"valor", "12%"}}}},
      {"checklist", bj::array{bj::object{{"ordem", "1"}, {"tipo", "COSTURA"}, {"descricao", "COSTURA FIRME"},
                                         {"status", "OK"}, {"data", "10/06/2024"}}}},
      {"medidas", bj::array{bj::object{{"parte", "001"}, {"ordem", 1}, {"tam", "M"}, {"peca", 1}, {"medida", 70.5}}}}};
}

// The route reads a JSON array of checks, so a single check is wrapped in a one-element array.
std::string Body(const bj::object& check) { return bj::serialize(bj::array{check}); }

TEST_F(QualityCheckRoutes, AnUploadWritesDefectsDetailsChecklistAndMeasuresUnderOneNumber) {
  auto r = post("/Inspecao", Body(QualityCheck()));
  ASSERT_EQ(r.status, 200) << r.body;
  // The generated launch number is taken from the answer first, so the exact-body comparison below
  // can splice it in.
  const std::string lancamento(Json(r).as_array()[0].as_object().at("lancamento").as_string());
  EXPECT_EQ(r.body, R"([{"resultado":"Inspe\u00E7\u00E3o cadastrada com sucesso","lancamento":")" + lancamento + R"("}])");
  EXPECT_EQ(lancamento.size(), 6u);

  // The header's values override the defects' own; the product comes from the order.
  EXPECT_EQ(Rows("SELECT LANCAMENTO, NUMERO, CODIGO, ARTIGO, INSPETOR, REVISOR, COR, TAM, SETOR, LOTE FROM DEF_MOV_001 "
                 "WHERE NUMERO = '000101' ORDER BY CODIGO"),
            lancamento + "|000101|D1|000001|I1|R1|AZ|M|001|L9\n" + lancamento + "|000101|D2|000001|I1|R1|AZ|M|001|L9\n");
  // Details become OF2_001 rows of TIPO 'M', with MOV counting 1, 2 in input order. CODIGO holds
  // the "insumo", DESCRICAO holds the value, DESCRICAO2 holds the defects' lot L9 and DESCRICAO3
  // holds the launch number.
  EXPECT_EQ(Rows("SELECT NUMERO, CODIGO, SETOR, PARTE, MOV, TIPO, CAMPO, DESCRICAO, DESCRICAO2, DESCRICAO3 FROM OF2_001 "
                 "WHERE TIPO = 'M' ORDER BY MOV"),
            "000101|MT0001|001|001|1|M|LOTE FORNECEDOR|F-77|L9|" + lancamento + "\n000101|MT0001|001|001|2|M|UMIDADE|12%|L9|" +
                lancamento + "\n");
  // Checklist rows are TIPO 'I' and use the columns differently: NUMERO holds the launch number,
  // CODIGO the item's "ordem" and DESCRICAO2 the order number. SETOR, PARTE and MOV are zero, and
  // DESCRICAO3 holds the status.
  EXPECT_EQ(Rows("SELECT NUMERO, CODIGO, SETOR, PARTE, MOV, CAMPO, DESCRICAO, DESCRICAO2, DESCRICAO3 FROM OF2_001 "
                 "WHERE TIPO = 'I'"),
            lancamento + "|1|0|0|0|COSTURA|COSTURA FIRME|000101|OK\n");
  // The measure 70.5 reads back as "70,5", with a decimal comma; CODIGO holds the order's product,
  // not the "insumo".
  EXPECT_EQ(Rows("SELECT LANCAMENTO, NUMERO, CODIGO, PARTE, TAM, MEDIDA FROM DEF_MEDIDAS_001 WHERE NUMERO = '000101'"),
            lancamento + "|000101|000001|001|M|70,5\n");

  // Only the new detail name joins the standard fields, once, after the highest ORDEM.
  const std::string standard = "SELECT CAMPO, DESCRICAO, ORDEM FROM OFPADRAO_001 WHERE CAMPO = 'UMIDADE'";
  // The new standard field is stored with an empty DESCRICAO and ORDEM 2.
  EXPECT_EQ(Rows(standard), "UMIDADE||2\n");
  // Posting the identical payload a second time must still be accepted and must receive a fresh
  // launch number.
  auto again = post("/Inspecao", Body(QualityCheck()));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_NE(Json(again).as_array()[0].as_object().at("lancamento").as_string(), lancamento);
  // The second upload must not add UMIDADE again, and the total count of five standard fields
  // confirms that no other row was added.
  EXPECT_EQ(Rows(standard), "UMIDADE||2\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OFPADRAO_001"), "5");
}

TEST_F(QualityCheckRoutes, RefusedUploadsWriteNothing) {
  // Removes the key from the header and also from every defect. This is how "codigo", which only
  // defects carry, and "cor", which both the header and D1 carry, disappear from the whole
  // payload.
  auto without = [](const char* key) {
    bj::object o = QualityCheck();
    o.erase(key);
    if (auto* defects = o.if_contains("defeitos"))
      for (auto& d : defects->as_array()) d.as_object().erase(key);
    return Body(o);
  };
  // Replaces or adds one header key, leaving the defects as they are.
  auto with = [](const char* key, bj::value v) {
    bj::object o = QualityCheck();
    o[key] = std::move(v);
    return Body(o);
  };
  // An empty message means only the 400 status is checked, as for the "{}" body, which is not an
  // array.
  struct Case {
    std::string body, message;
  } cases[] = {
      {without("defeitos"), "Inspeção não pode ser gravada sem defeitos."},
      {with("defeitos", bj::array{}), "Inspeção não pode ser gravada sem defeitos."},
      {with("defeitos", "x"), "Inspeção não pode ser gravada sem defeitos."},
      {without("codigo"), "codigo inválido."},
      {without("inspetor"), "inspetor inválido."},
      {without("revisor"), "revisor inválido."},
      {without("cor"), "cor inválida."},
      {without("tam"), "tam inválido."},
      {without("dt_lan"), "dt_lan inválida."},
      {with("dt_lan", "31/02/2024"), "Campo em formato inválido: dt_lan"},
      {with("detalhes", "x"), "detalhes inválidos."},
      {with("checklist", bj::array{bj::object{{"data", "never"}}}), "Campo em formato inválido: data"},
      {with("medidas", bj::array{1}), "medidas inválidas."},
      {"{}", ""},
      {"[]", "Nenhum registro informado."},
  };
  // Snapshot of the row counts of all four tables the upload writes, joined into one string so
  // that a single comparison at the end covers every table.
  const std::string before = Scalar("SELECT COUNT(*) FROM DEF_MOV_001") + Scalar("SELECT COUNT(*) FROM OF2_001") +
                             Scalar("SELECT COUNT(*) FROM DEF_MEDIDAS_001") + Scalar("SELECT COUNT(*) FROM OFPADRAO_001");
  // Every case must be refused with status 400, and where a message is given, the error must be
  // exactly that message after the common prefix.
  for (const auto& c : cases) {
    auto r = post("/Inspecao", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    if (!c.message.empty()) {
      EXPECT_EQ(ErrorOf(r), "Não foi possível processar inspeção: " + c.message) << c.body;
    }
  }
  // The counts must be unchanged after all the refusals, including the field-level ones found deep
  // inside defects, checklist or measures.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DEF_MOV_001") + Scalar("SELECT COUNT(*) FROM OF2_001") +
                Scalar("SELECT COUNT(*) FROM DEF_MEDIDAS_001") + Scalar("SELECT COUNT(*) FROM OFPADRAO_001"),
            before);
}

TEST_F(QualityCheckRoutes, PhotographsAreStoredPerOrderAndCheck) {
  // This route takes the order number from the path and the launch number from the body. Files are
  // named <order>_<launch>_<n>.jpg with n counting from 1, here 123_45_1.jpg and 123_45_2.jpg.
  auto r = post("/Inspecao/Imagem/123", Photos({{"numeroLancamento", "45"}}, {"ONE", "TWO"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"executou":"true"}])");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_1.jpg"), "ONE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_2.jpg"), "TWO");

  // The other route takes the order number from the body and has no launch number, so its files
  // are named 123_1.jpg and 123_2.jpg in the same order folder.
  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "123"}}, {"THREE", "FOUR"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_1.jpg"), "THREE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_2.jpg"), "FOUR");
}

TEST_F(QualityCheckRoutes, RefusedPhotographsWriteNothing) {
  // The first image is good, the second is not Base64: neither is written.
  bj::object item{{"numeroLancamento", "9"}, {"imagens", bj::array{utils::EncodeBase64("OK"), "not base64!"}}};
  // The order folder 777 must not be created, which shows that all images are decoded before
  // anything is written.
  auto r = post("/Inspecao/Imagem/777", bj::serialize(bj::array{item}));
  EXPECT_EQ(r.status, 400);
  // The error body is compared verbatim, including the key the server uses for a 400 and the
  // escaped letter of "inválida".
  EXPECT_EQ(r.body, R"([{"method-error-400":"imagem inv\u00E1lida."}])");
  EXPECT_FALSE(fs::exists(PhotoFolder() / "777"));

  // An order number containing parent-directory steps must be refused, and no folder may appear
  // outside the photo tree.
  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "../../escape"}}, {"X"}));
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_FALSE(fs::exists(server().folder() / "escape"));
  // A body that is not JSON is refused with a 400 before any image is handled.
  EXPECT_EQ(post("/GravaImagensInspecao", "not json").status, 400);
}

// The measures of product 000001 in the positions of its sizes (P 1, M 2),
// ordered by measure and position.
constexpr const char* kDemoMeasures = R"([
  {"produto":"000001","parte":"001","abrev":"A","descricao":"LARGURA DO PEITO","ordem":1,"tam":"P","posicao":1,
   "medida":48,"tolerancia":1},
  {"produto":"000001","parte":"002","abrev":"C","descricao":"COMPRIMENTO DA MANGA","ordem":1,"tam":"P","posicao":1,
   "medida":20,"tolerancia":0.5},
  {"produto":"000001","parte":"001","abrev":"A","descricao":"LARGURA DO PEITO","ordem":1,"tam":"M","posicao":2,
   "medida":50.5,"tolerancia":1},
  {"produto":"000001","parte":"001","abrev":"B","descricao":"COMPRIMENTO","ordem":2,"tam":"P","posicao":1,
   "medida":68,"tolerancia":1.5},
  {"produto":"000001","parte":"001","abrev":"B","descricao":"COMPRIMENTO","ordem":2,"tam":"M","posicao":2,
   "medida":70,"tolerancia":1.5}])";

// The demo's only open order with lots is 000201 (items 12 + 4; two lots in
// sector 001, one in 002): its open quantity is 16 on every lot. Orders 000101
// and 000102 of product 000001 are open without lots, so only their product's
// measures are sent.
TEST_F(QualityCheckRoutes, TheDownloadSendsTheLotsOfOpenOrdersAndTheirProductsMeasures) {
  auto r = get("/BuscarCargaInspecao");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value load = Json(r);
  // Shared prefix of each expected lot object; the three lots differ only in sector and date.
  const std::string lot = R"({"numero":"000201","produto":"000002","desc_produto":"CAMISETA ESTAMPADA",)";
  const std::string workshop =
      R"("faccao":"000001","desc_faccao":"LOJA MODA CENTRO LTDA","parte":"001","desc_parte":"CORPO",)";
  // The lots come back ordered by sector and then by date, each with open quantity 16 and price 0.
  EXPECT_EQ(load.at(0).at("ops"),
            bj::parse("[" + lot + R"("setor":"001","desc_setor":"CORTE",)" + workshop +
                      R"("dt_s":"03/06/2024","preco":0,"qtde":16},)" + lot + R"("setor":"001","desc_setor":"CORTE",)" +
                      workshop + R"("dt_s":"04/06/2024","preco":0,"qtde":16},)" + lot +
                      R"("setor":"002","desc_setor":"COSTURA",)" + workshop +
                      R"("dt_s":"05/06/2024","preco":0,"qtde":16}])"))
      << r.body;
  EXPECT_EQ(load.at(0).at("medidas"), bj::parse(kDemoMeasures)) << r.body;
}

// Beside the demo: a price on one lot of 000201; a lot of 000202 in a sector,
// part and workshop without master rows; lots of orders without open
// quantity (000301, items of 0) and without items (000001); measures of
// product 000002 without abbreviation and of product 000001 for a size
// outside its range.
class QualityCheckLoadRoutes : public ServerWithDatabase {
 public:
  // Adds rows to the demo data once for the whole suite, through the setup callback of StartSuite,
  // before any test of this fixture runs.
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      const std::string lot =
          "INSERT INTO FACCAO_001 (IDENTIFICADOR, NUMERO, OP, PARTE, MOV, CODCLI, CODIGO, COR, TAM, QT_ORIG, DT_S) VALUES ";
      const std::string measure =
          "INSERT INTO PCP_MEDIDAS_001 (CODIGO, PARTE, ORDEM, TAM, ABREV, DESCRICAO, TOLERANCIA, MEDIDA) VALUES ";
      for (const std::string& sql : {
               // Gives the lot with IDENTIFICADOR 3 a price of 1.75, which the test later finds in
               // ops[2].
               std::string("UPDATE FACCAO_001 SET PRECO = 1.75 WHERE IDENTIFICADOR = 3"),
               lot + "(10, '000202', '009', '009', 1, NULL, '000002', '000001', 'P', 2, '2024-06-11')",
               std::string("INSERT INTO OF1_001 (NUMERO, DT_EMISSAO, CODIGO) VALUES ('000301', '2024-06-12', '000002')"),
               std::string("INSERT INTO OF_ITEN_001 (NUMERO, COR, TAM, QTDE, QTDE_B) VALUES ('000301', '000001', 'P', 0, 5)"),
               lot + "(11, '000301', '001', '001', 1, '000001', '000002', '000001', 'P', 5, '2024-06-12')",
               lot + "(12, '000001', '001', '001', 1, '000001', '000004', '000002', 'M', 20, '2024-05-22')",
               measure + "('000002', '001', 1, 'P', '', 'SEM ABREVIACAO', 1, 40)",
               measure + "('000002', '001', 2, 'M', NULL, 'SEM ABREVIACAO', 1, 42)",
               measure + "('000001', '001', 3, 'XG', 'D', 'FORA DA FAIXA', 1, 60)",
           })
        conn.execute(sql);
    });
  }
};

// The extra lot of 000202 joins the three demo lots. Order 000301, which has zero QTDE, and order
// 000001, which has no items, add nothing. The product 000002 measures without an abbreviation and
// the XG measure are dropped, so the measures list stays exactly the demo's.
TEST_F(QualityCheckLoadRoutes, OnlyOpenOrdersWithLotsAndMeasuresWithAnAbbreviationAreSent) {
  auto r = get("/BuscarCargaInspecao");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value load = Json(r);
  const bj::array& ops = load.at(0).at("ops").as_array();
  ASSERT_EQ(ops.size(), 4u) << r.body;
  EXPECT_EQ(ops[2].at("preco"), bj::value(1.75));
  // A sector, part and workshop with no master rows give empty descriptions, and the NULL CODCLI
  // gives an empty "faccao", rather than dropping the lot.
  EXPECT_EQ(ops[3], bj::parse(R"({"numero":"000202","produto":"000002","desc_produto":"CAMISETA ESTAMPADA",
      "setor":"009","desc_setor":"","faccao":"","desc_faccao":"","parte":"009","desc_parte":"",
      "dt_s":"11/06/2024","preco":0,"qtde":2})"));
  EXPECT_EQ(load.at(0).at("medidas"), bj::parse(kDemoMeasures)) << r.body;
}

// Negated items are no open quantity; negating them again restores the demo.
TEST_F(QualityCheckLoadRoutes, WithoutOpenOrdersOfMeasuredProductsOrAnyOpenOrderTheLoadShrinks) {
  // A separate connection lets the test change the data between two requests.
  auto conn = connect();
  // Flips the sign of the order items' QTDE. Applying it twice restores the original values, and
  // the demo data is restored this way.
  const auto negate = [&](const std::string& orders) {
    conn->execute("UPDATE OF_ITEN_001 SET QTDE = -QTDE WHERE NUMERO IN (" + orders + ")");
  };
  // With orders 000101 and 000102 negated, product 000001 has no open order. Its measures vanish
  // while the four lots of 000201 and 000202 are still sent.
  negate("'000101', '000102'");
  auto r = get("/BuscarCargaInspecao");
  negate("'000201', '000202'");
  auto none = get("/BuscarCargaInspecao");
  // Every negated order is flipped back before any assertion runs, so an ASSERT that returns early
  // cannot leave the data changed for later tests.
  negate("'000101', '000102', '000201', '000202'");

  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value load = Json(r);
  EXPECT_EQ(load.at(0).at("ops").as_array().size(), 4u) << r.body;
  // Product 000002 still has open lots, but its only measures lack an abbreviation, so the
  // measures list is empty.
  EXPECT_EQ(load.at(0).at("medidas"), bj::array()) << r.body;
  // With no open order at all, the load is refused instead of answering with empty lists.
  EXPECT_EQ(none.status, 400);
  EXPECT_EQ(ErrorOf(none), "Nenhum registro encontrado.");
}

}  // namespace
}  // namespace navro::test
