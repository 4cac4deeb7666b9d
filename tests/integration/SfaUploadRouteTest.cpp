// The sales-force order upload and the checks before it, on the real server
// with the configurator database: per-order acceptance and rejection, new
// customer codes, one queued e-mail per stored order, and repeated uploads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <boost/json.hpp>

#include "Platform/Db/Connection.h"
#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;
namespace fs = std::filesystem;

// Adds two ERP rows: a mail-configured user for sending order documents, and customer 000901 of
// representative 000001, blocked. Its CNPJ is the blocked case in the entity check.
class SfaUploadRoute : public ServerWithConfigurador {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      // The user whose mail settings send the order documents.
      conn.execute(db::Query("INSERT INTO ACESSO_USUARIOS (CODIGO, NOME, EMAIL, TIPO, ATIVO, DT_CADASTRO, SERVIDOR, PORTA, "
                             "AUTENT_EMAIL, SEGURO_EMAIL, USUARIO_EMAIL) VALUES ('090', 'VX', 'vx@example.com', 'A', 'S', "
                             "'2024-01-02', 'smtp.example.com', 587, 'S', 'S', 'vx@example.com')"));
      // A blocked customer of representative 000001.
      conn.execute(db::Query("INSERT INTO ENTIDADE_001 (CODCLI, CNPJ, NOME, FANTASIA, TIPO, TIPO_ENTIDADE, ATIVO, BLOQUEIO, "
                             "CODREP, DATA_CAD) VALUES ('000901', '55.666.777/0001-88', 'BLOQUEADA LTDA', 'BLOQUEADA', '2', "
                             "'C', 'S', 'S', '000001', '2024-01-02')"));
    }, /*withConfigurador=*/true);
  }

 protected:
  // The configurator's settings ask for the e-mail of every stored order.
  void SetUp() override {
    // The base SetUp runs first and may skip the test. anexos_ is shared by the suite, so only the
    // first test that runs writes Config.ini.
    ServerWithConfigurador::SetUp();
    if (IsSkipped() || !anexos_.empty()) return;
    // The attachments folder lives inside the server's folder and is created before the server is
    // pointed at it.
    anexos_ = server().folder() / "anexos";
    fs::create_directories(anexos_);
    // Replaces the suite's Config.ini with the same [Banco] section plus [Email] lines that turn
    // sending on. The trailing "/" follows the folder path.
    server().writeFile("Configurador/Config.ini", BancoIniFor(configDatabase().params()) +
                                                      "\n[Email]\nEnvia=S\nPastaAnexo=" + anexos_.string() + "/\n");
  }
  // Posts an upload for representative 000001 with batch "7" by default. It requires 200 even when
  // orders are rejected and returns the first object of the answer.
  static bj::object Upload(const std::string& body, const std::string& lote = "7") {
    auto r = post("/UpdateEnviaInformacoes?codrep=000001&lote=" + lote, body);
    EXPECT_EQ(r.status, 200) << r.body;
    return Json(r).at(0).as_object();
  }
  // Reads the whole server log so a failed mail check can print it.
  static std::string ServerLog() {
    std::ifstream in(server().logFile());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Prefixes "SELECT COUNT(*) FROM ", so callers pass a table with an optional condition, e.g.
  // Count("PEDIDO WHERE PED_NUME = 'U0010'").
  static std::string Count(const std::string& sql) { return ConfigScalar("SELECT COUNT(*) FROM " + sql); }
  // Takes the highest customer code plus one, padded to five digits, e.g. "00004" gives "00005".
  // This must be read before the upload that creates the customer.
  static std::string NextCustomerCode() {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", std::stoi(ConfigScalar("SELECT MAX(CLI_CODI) FROM CLIENTE")) + 1);
    return buf;
  }

  // Stays empty until the first SetUp fills it, and that is how the later tests skip rewriting
  // Config.ini.
  static inline fs::path anexos_;
};

// Three orders: one for a customer new to the configurator, one for a stored
// customer, one whose customer nobody knows.
const char* kTresPedidos = R"([
  {"ped_nume": "U0001", "ped_ccli": "90001", "ped_cc_cnpj": "98765432000110", "ped_config": 1,
   "ped_dtem": "10/05/2026", "ped_dten": "", "ped_pdesc": "12.50", "ped_cif": "0", "ped_obse": "entregar cedo",
   "ped_md5": "aaaa1111",
   "cliente": {"cli_codi": "90001", "cli_nome": "loja nova ltda", "cli_cnpj": "98.765.432/0001-10",
               "cli_mail": "nova@example.com", "cli_nrdias": "12,", "cli_uf": "sc",
               "contatos": [{"cont_ccli": "90001", "cont_item": 1, "cont_nome": "joana", "cont_nasc": ""}]},
   "itens": [{"pedit_item": 1, "pedit_codi": "000001", "pedit_qtde": "10", "pedit_cor": "000001", "pedit_tam": "P",
              "pedit_prec": "49.90", "pedit_tipo": "n", "pedit_dt_entrega": ""},
             {"pedit_item": 2, "pedit_codi": "000001", "pedit_qtde": "12,", "pedit_cor": "000001", "pedit_tam": "M",
              "pedit_prec": "49.90", "pedit_tipo": "n", "pedit_dt_entrega": "15/06/2026"}]},
  {"ped_nume": "U0002", "ped_ccli": "00001", "ped_cc_cnpj": "12345678000190", "ped_config": 1,
   "ped_dtem": "10/05/2026", "ped_dten": "15/06/2026", "ped_pdesc": 0, "ped_cif": "1",
   "cliente": {"cli_codi": "00001", "cli_nome": "nome mudado no app", "cli_cnpj": "12345678000190"},
   "itens": [{"pedit_item": 1, "pedit_codi": "000002", "pedit_qtde": 6, "pedit_cor": "000002", "pedit_tam": "M",
              "pedit_prec": 69.9}]},
  {"ped_nume": "U0003", "ped_ccli": "77777", "ped_cc_cnpj": "11111111000111", "ped_config": 1,
   "itens": [{"pedit_item": 1, "pedit_codi": "000001", "pedit_qtde": 1, "pedit_cor": "000001", "pedit_tam": "P",
              "pedit_prec": 1}]}
])";

TEST_F(SfaUploadRoute, StoresAcceptedOrdersWholeAndARepeatStoresNothingNew) {
  // Read before uploading because the server gives the new customer the next free code.
  const std::string novoCodigo = NextCustomerCode();
  const std::string emailsAntes = Scalar("SELECT COUNT(*) FROM EMAILS");

  // U0001 creates a customer and is stored, U0002 is stored for customer 00001, and U0003 is
  // rejected, yet resultado stays TRUE.
  bj::object a = Upload(kTresPedidos);
  EXPECT_EQ(a.at("resultado"), "TRUE");
  // pedrejeitados is one string of quoted messages joined by commas, not a JSON array.
  EXPECT_EQ(a.at("pedrejeitados"), "\"Pedido Rejeitado: U0003 - Cliente Inexistente : 77777 | CNPJ : 11111111000111\"");
  // Only the newly created customer is reported, paired with the app's code 90001.
  EXPECT_EQ(bj::serialize(a.at("CodClientes")), R"([{"codcli":")" + novoCodigo + R"(","codclirep":"90001"}])");

  // The new customer: next code, paired with the app's, punctuated CNPJ, texts upper-cased.
  EXPECT_EQ(ConfigRows("SELECT CLI_CODI, CLI_NOME, CLI_CNPJ, CLI_MAIL, CLI_UF, CLI_NRDIAS, CLI_CODREP, CLI_CODCLIREP, "
                       "CLI_IDENVIADO FROM CLIENTE WHERE CLI_CODCLIREP = '90001'"),
            novoCodigo + "|LOJA NOVA LTDA|98.765.432/0001-10|NOVA@EXAMPLE.COM|SC|12|000001|90001|S\n");
  // The contact is filed under the server's new code, not the app's 90001.
  EXPECT_EQ(ConfigRows("SELECT CONT_ITEM, CONT_NOME FROM CONTATO_CLI WHERE CONT_CCLI = '" + novoCodigo + "'"), "1|JOANA\n");
  // A stored customer keeps its data.
  EXPECT_EQ(ConfigScalar("SELECT CLI_NOME FROM CLIENTE WHERE CLI_CODI = '00001'"), "LOJA MODA CENTRO LTDA");

  // Headers with the server's customer code, batch, converted values.
  EXPECT_EQ(ConfigRows("SELECT PED_NUME, PED_CCLI, PED_NRLOTE, PED_CIF, PED_OBSE FROM PEDIDO "
                       "WHERE PED_CODREP = '000001' AND PED_NUME IN ('U0001', 'U0002', 'U0003') ORDER BY PED_NUME"),
            "U0001|" + novoCodigo + "|7|0|ENTREGAR CEDO\nU0002|00001|7|1|\n");
  // "12.50" becomes 12.5, "10/05/2026" becomes 2026-05-10, and the empty ped_dten becomes
  // 1899-12-30.
  EXPECT_EQ(Count("PEDIDO WHERE PED_NUME = 'U0001' AND PED_PDESC = 12.5 AND PED_DTEN = '1899-12-30' "
                  "AND PED_DTEM = '2026-05-10' AND PED_DTSINCRONIZACAO IS NOT NULL"),
            "1");
  // Every item, quantities and dates converted.
  EXPECT_EQ(ConfigRows("SELECT PEDIT_NUME, PEDIT_ITEM, PEDIT_TAM, PEDIT_TIPO FROM PED_ITEN "
                       "WHERE PEDIT_NUME IN ('U0001', 'U0002', 'U0003') ORDER BY PEDIT_NUME, PEDIT_ITEM"),
            "U0001|1|P|N\nU0001|2|M|N\nU0002|1|M|\n");
  // An empty delivery date also becomes 1899-12-30.
  EXPECT_EQ(Count("PED_ITEN WHERE PEDIT_NUME = 'U0001' AND PEDIT_ITEM = 1 AND PEDIT_QTDE = 10 AND PEDIT_PREC = 49.9 "
                  "AND PEDIT_DT_ENTREGA = '1899-12-30'"),
            "1");
  // The quantity "12," is read as 12.
  EXPECT_EQ(Count("PED_ITEN WHERE PEDIT_NUME = 'U0001' AND PEDIT_ITEM = 2 AND PEDIT_QTDE = 12 "
                  "AND PEDIT_DT_ENTREGA = '2026-06-15'"),
            "1");

  // One queued message per stored order, its PDF in the message's folder.
  for (const char* numero : {"U0001", "U0002"}) {
    // The outbox is in the ERP database, so Scalar is used. The server log is printed if the
    // message is missing.
    const std::string num = Scalar(std::string("SELECT NUM_EMAIL FROM EMAILS WHERE DSASSUNTO = 'Espelho de Pedido ") +
                                   numero + "'");
    ASSERT_FALSE(num.empty()) << numero << "\n" << ServerLog();
    // Each message's PDF sits under anexos/EMails/E<message number>/<order>-000001.pdf.
    EXPECT_TRUE(fs::exists(anexos_ / "EMails" / ("E" + num) / (std::string(numero) + "-000001.pdf"))) << numero;
  }
  EXPECT_EQ(Scalar("SELECT DSDESTINOS FROM EMAILS WHERE DSASSUNTO = 'Espelho de Pedido U0001'"),
            "NOVA@EXAMPLE.COM\rsul@example.com");  // the outbox keeps one address per line
  // Exactly two messages are queued, one per stored order. The rejected U0003 gets none.
  EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM EMAILS")), std::stoi(emailsAntes) + 2);

  // The same upload again (a retry after a lost answer): nothing new.
  const std::string clientes = Count("CLIENTE"), pedidos = Count("PEDIDO"), itens = Count("PED_ITEN"),
                    contatos = Count("CONTATO_CLI"), emails = Scalar("SELECT COUNT(*) FROM EMAILS");
  // The same body again: both stored orders are rejected as already sent, and U0003 is still
  // rejected for its customer.
  bj::object b = Upload(kTresPedidos);
  EXPECT_EQ(b.at("resultado"), "TRUE");
  EXPECT_EQ(b.at("pedrejeitados"),
            "\"Pedido Rejeitado: U0001 -  Já Transmitido para Empresa! Favor Verificar\","
            "\"Pedido Rejeitado: U0002 -  Já Transmitido para Empresa! Favor Verificar\","
            "\"Pedido Rejeitado: U0003 - Cliente Inexistente : 77777 | CNPJ : 11111111000111\"");
  // No customer is created a second time, so no codes are returned. The counts below show nothing
  // else was written.
  EXPECT_EQ(b.at("CodClientes"), bj::array());
  EXPECT_EQ(Count("CLIENTE"), clientes);
  EXPECT_EQ(Count("PEDIDO"), pedidos);
  EXPECT_EQ(Count("PED_ITEN"), itens);
  EXPECT_EQ(Count("CONTATO_CLI"), contatos);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EMAILS"), emails);
}

// U0010's second item has a color too long to store. The whole order, its new customer and its
// contact must vanish, while U0011 is stored.
TEST_F(SfaUploadRoute, AnOrderWhoseItemFailsLeavesNothingBehind) {
  const std::string clientes = Count("CLIENTE"), contatos = Count("CONTATO_CLI");
  bj::object a = Upload(R"([
    {"ped_nume": "U0010", "ped_ccli": "90010", "ped_cc_cnpj": "55555555000155", "ped_config": 1,
     "cliente": {"cli_codi": "90010", "cli_nome": "falha", "cli_cnpj": "55555555000155",
                 "contatos": [{"cont_item": 1, "cont_nome": "x"}]},
     "itens": [{"pedit_item": 1, "pedit_codi": "000001", "pedit_qtde": 1, "pedit_cor": "000001", "pedit_tam": "P"},
               {"pedit_item": 2, "pedit_codi": "000001", "pedit_qtde": 1, "pedit_cor": "COR-LONGA-DEMAIS",
                "pedit_tam": "P"}]},
    {"ped_nume": "U0011", "ped_ccli": "00003", "ped_cc_cnpj": "33444555000166", "ped_config": 1,
     "itens": [{"pedit_item": 1, "pedit_codi": "Ref-a1", "pedit_qtde": 1, "pedit_cor": "000001", "pedit_tam": "P"}]}
  ])");
  EXPECT_EQ(a.at("resultado"), "TRUE");
  const std::string rejeitados(a.at("pedrejeitados").as_string());
  // rfind with position 0 checks only the start, because the reason text comes from the failing
  // write.
  EXPECT_EQ(rejeitados.rfind("\"Pedido Rejeitado: U0010 - ", 0), 0u) << rejeitados;
  EXPECT_EQ(rejeitados.find("U0011"), std::string::npos) << rejeitados;
  EXPECT_EQ(a.at("CodClientes"), bj::array());
  EXPECT_EQ(Count("PEDIDO WHERE PED_NUME = 'U0010'"), "0");
  EXPECT_EQ(Count("PED_ITEN WHERE PEDIT_NUME = 'U0010'"), "0");
  EXPECT_EQ(Count("CLIENTE"), clientes);
  EXPECT_EQ(Count("CONTATO_CLI"), contatos);
  // The other order is stored; product codes keep their letter case.
  EXPECT_EQ(ConfigRows("SELECT PEDIT_CODI FROM PED_ITEN WHERE PEDIT_NUME = 'U0011'"), "Ref-a1\n");
}

// An inactive representative stops the upload with 500 before its body is read. Malformed JSON
// only has to give some error status.
TEST_F(SfaUploadRoute, RefusesAnInactiveRepresentativeAndMalformedUploads) {
  auto r = post("/UpdateEnviaInformacoes?codrep=000002&lote=1", "[]");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(Json(r), bj::parse(R"([{"method-error-500":"Representante 000002 inativo. Impossivel continuar."}])"));
  EXPECT_GE(post("/UpdateEnviaInformacoes?codrep=000001&lote=1", "[{").status, 400);

  const std::string pedidos = Count("PEDIDO"), itens = Count("PED_ITEN");
  // Each body is valid JSON of the wrong shape. Upload still requires 200, resultado must be
  // FALSE, and the counts after the loop show nothing was written.
  for (const char* body : {
           R"([{"ped_nume": "U0020", "ped_cc_cnpj": "12345678000190"}])",                 // no items
           R"([{"ped_nume": "U0021", "ped_cc_cnpj": "12345678000190", "itens": {}}])",    // items not a list
           R"([{"ped_nume": {"x": 1}, "ped_cc_cnpj": "12345678000190", "itens": []}])",   // a member of the wrong kind
           R"([{"ped_nume": "U0022", "ped_cc_cnpj": "12345678000190", "itens": [1]}])",   // an item not an object
           R"([{"ped_nume": "U0023", "ped_cc_cnpj": "12345678000190", "itens": []}, 5])", // an order not an object
       }) {
    bj::object a = Upload(body);
    EXPECT_EQ(a.at("resultado"), "FALSE") << body;
  }
  EXPECT_EQ(Count("PEDIDO"), pedidos);
  EXPECT_EQ(Count("PED_ITEN"), itens);
  // A batch number that is no integer fails before anything is written.
  EXPECT_EQ(post("/UpdateEnviaInformacoes?codrep=000001&lote=x",
                 R"([{"ped_nume": "U0024", "ped_cc_cnpj": "12345678000190", "itens": []}])").status,
            500);
  EXPECT_EQ(Count("PEDIDO"), pedidos);
}

// The demo order M0001 of representative 000001 reports batch 1 and its sync date and time. An
// unknown number, or the same number for another representative, answers only FALSE.
TEST_F(SfaUploadRoute, ExistePedidoAnswersTheStoredBatch) {
  EXPECT_EQ(bj::serialize(Json(get("/ExistePedido?codrep=000001&pedido=M0001"))),
            R"([{"resultado":"TRUE","lote":1,"datasinc":"04/03/2024","horasinc":"17:40:05"}])");
  EXPECT_EQ(bj::serialize(Json(get("/ExistePedido?codrep=000001&pedido=X9999"))), R"([{"resultado":"FALSE"}])");
  EXPECT_EQ(bj::serialize(Json(get("/ExistePedido?codrep=000002&pedido=M0001"))), R"([{"resultado":"FALSE"}])");
}

TEST_F(SfaUploadRoute, ValidarEntidadeSFAOverTwoNumberLists) {
  bj::array body;
  // 1500 unknown numbers plus four known ones, so the lookup needs two IN lists.
  for (int i = 0; i < 1500; ++i) {
    char cnpj[16];
    // Fourteen digits, e.g. i = 0 gives "90000000000199"; the 16-byte buffer fits them and the
    // terminator.
    std::snprintf(cnpj, sizeof cnpj, "9%07d000199", i);  // unknown to the ERP: usable
    body.push_back(bj::object{{"cnpj", cnpj}});
  }
  // The bool is the expected entidade_valida. Only the representative's own unblocked customer is
  // valid.
  const std::pair<const char*, bool> cases[] = {
      {"12345678000190", true},   // the representative's active customer
      {"55666777000188", false},  // blocked
      {"12345678901", false},     // another representative's
      {"44555666000177", false},  // no representative
  };
  for (const auto& [cnpj, _] : cases) body.push_back(bj::object{{"cnpj", cnpj}});
  auto r = post("/ValidarEntidadeSFA?codrep=000001", bj::serialize(body));
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::array out = Json(r).as_array();
  // The answer has one entry per input, in input order, with the numbers punctuated.
  ASSERT_EQ(out.size(), 1504u);
  EXPECT_EQ(bj::serialize(out[0]), R"({"cnpj":"90.000.000/0001-99","entidade_valida":true})");
  EXPECT_EQ(out[1499].at("entidade_valida"), true);
  // Fourteen digits get the 2.3.3/4-2 punctuation and eleven digits the 3.3.3-2 one.
  const char* formatted[] = {"12.345.678/0001-90", "55.666.777/0001-88", "123.456.789-01", "44.555.666/0001-77"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(out[1500 + i].at("cnpj"), formatted[i]);
    EXPECT_EQ(out[1500 + i].at("entidade_valida"), cases[i].second) << formatted[i];
  }

  // A blank codrep is refused before the list is looked at.
  auto blank = post("/ValidarEntidadeSFA?codrep=", R"([{"cnpj": "1"}])");
  EXPECT_EQ(blank.status, 400);
  EXPECT_EQ(ErrorOf(blank), "Parâmetro inválido: codrep.");
  // An empty list gives 400 with its own message.
  auto empty = post("/ValidarEntidadeSFA?codrep=000001", "[]");
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(ErrorOf(empty), "Entidade(s) inválidas(s).");
}

// The answer is sorted by number, not input order. Z0001's digest matches stored order M0001, so
// existe is true and numero_config names it. M0002's number is taken with another digest, so
// renumerar is true. A0001 matches nothing.
TEST_F(SfaUploadRoute, ValidarPedidoSFAFindsDigestsAndTakenNumbers) {
  auto r = post("/ValidarPedidoSFA?codrep=000001", R"([
    {"numero": "Z0001", "md5": "0cc175b9c0f1b6a831c399e269772661"},
    {"numero": "M0002", "md5": "ffffffffffffffffffffffffffffffff"},
    {"numero": "A0001", "md5": "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(bj::serialize(Json(r)),
            R"([{"numero":"A0001","md5":"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee","existe":false,"numero_config":"","renumerar":false},)"
            R"({"numero":"M0002","md5":"ffffffffffffffffffffffffffffffff","existe":false,"numero_config":"","renumerar":true},)"
            R"({"numero":"Z0001","md5":"0cc175b9c0f1b6a831c399e269772661","existe":true,"numero_config":"M0001","renumerar":false}])");
  auto empty = post("/ValidarPedidoSFA?codrep=000001", "[]");
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(ErrorOf(empty), "Pedido(s) inválido(s).");
  // "%20" decodes to a space, which counts as a blank codrep.
  auto blank = post("/ValidarPedidoSFA?codrep=%20", "[{}]");
  EXPECT_EQ(blank.status, 400);
  EXPECT_EQ(ErrorOf(blank), "Parâmetro inválido: codrep.");
}

}  // namespace
}  // namespace navro::test
