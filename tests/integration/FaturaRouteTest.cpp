// Invoices on the real server: the list with referenced documents, the
// invoices of sales orders, the stored XML in Base64 and the download of the
// invoice files.
#include <filesystem>
#include <fstream>

#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

constexpr const char* kKeyNF0001 = "42240411222333000181550010000000011000000013";
constexpr const char* kKeyNF0002 = "42240511222333000181550010000000021000000024";
constexpr const char* kKeyNF0003 = "42240611222333000181650010000000031000000035";

class FaturaRoutes : public ServerWithDatabase {
 protected:
  // The object of a one-row answer.
  static bj::object One(const std::string& target) {
    const HttpResponse r = get(target);
    EXPECT_EQ(r.status, 200) << target << " " << r.body;
    const bj::value v = Json(r);
    if (!v.is_array() || v.as_array().size() != 1) {
      ADD_FAILURE() << target << ": " << r.body;
      return {};
    }
    return v.as_array()[0].as_object();
  }
  static std::string Text(const bj::object& row, const char* key) {
    const bj::value* v = row.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : (v ? bj::serialize(*v) : "<absent>");
  }
  static void WriteServerFile(const fs::path& relative, const std::string& bytes) {
    const fs::path file = server().folder() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
};

TEST_F(FaturaRoutes, ListsInvoicesByEachFilter) {
  ExpectListCases(
      {
          {"/Fatura?dt_emissao=01/01/2024", "fatura", {"NF0001", "NF0002", "NF0003"}},
          {"/Fatura?dt_emissao=01/06/2024", "fatura", {"NF0003"}},
          {"/Fatura?dt_emissao=nada", "fatura", {"NF0001", "NF0002", "NF0003"}},  // unreadable: no date filter
          {"/Fatura/NF0002", "fatura", {"NF0002"}},
          {"/Fatura?fatura=NF0001", "fatura", {"NF0001"}},
          {"/Fatura?dt_emissao=01/01/2024&codcli=000001", "fatura", {"NF0003"}},
          {"/Fatura?dt_emissao=01/01/2024&cnpj=123.456.789-01", "fatura", {"NF0001", "NF0002"}},
          {"/Fatura?dt_emissao=01/01/2024&tp_base=R", "fatura", {"NF0002"}},
          {"/Fatura?dt_emissao=01/01/2024&empresa=002&tp_base=D", "fatura", {"NF0003"}},
          {"/Fatura", "", {}, "Não foi possível buscar fatura: Parâmetro de consulta inválido: dt_emissao."},
          {"/Fatura?dt_emissao=01/01/2030", "", {}, "Não foi possível buscar fatura: Nenhum registro encontrado."},
          {"/Fatura/NF0001?codcli=000001", "", {}, "Não foi possível buscar fatura: Nenhum registro encontrado."},
          {"/Fatura/NF0001?empresa=0;1", "", {}, "Não foi possível buscar fatura: Código de empresa inválido: 0;1"},
      },
      get);
}

TEST_F(FaturaRoutes, EachInvoiceCarriesItsReferencedDocuments) {
  const bj::object returned = One("/Fatura/NF0003");
  EXPECT_EQ(Text(returned, "codcli"), "000001");
  EXPECT_EQ(Text(returned, "nome"), "LOJA MODA CENTRO LTDA");
  EXPECT_EQ(Text(returned, "dt_emissao"), "10/06/2024");
  EXPECT_EQ(Text(returned, "tp_base"), "D");
  EXPECT_EQ(Text(returned, "mensagem"), "DEVOLUCAO PARCIAL");
  EXPECT_EQ(Text(returned, "nota_ref"),
            std::string(R"([{"docto":")") + kKeyNF0001 + R"("},{"docto":"CUPOM 000123"}])");

  const bj::object plain = One("/Fatura/NF0001");
  EXPECT_EQ(Text(plain, "nota_ref"), "[]");

  // The documents follow the invoice filters, also when the page holds other invoices.
  const bj::value all = Json(get("/Fatura?dt_emissao=01/01/2024"));
  for (const auto& row : all.as_array()) {
    const bj::object& invoice = row.as_object();
    EXPECT_EQ(invoice.at("nota_ref").as_array().size(), Text(invoice, "fatura") == "NF0003" ? 2u : 0u);
  }
}

TEST_F(FaturaRoutes, InvoicesOfOrdersByEachFilter) {
  const std::string error = "Não foi possível buscar fatura: ";
  ExpectListCases(
      {
          {"/Fatura/Pedido?pedido=00002", "fatura", {"NF0001"}},
          {"/FaturaPedidoLista?pedido=00004", "fatura", {"NF0002"}},
          {"/Fatura/Pedido?fatura=NF0002", "pedido", {"00004"}},
          {"/Fatura/Pedido?emissao=01/05/2024", "fatura", {"NF0002"}},
          {"/Fatura/Pedido?emissao=nada", "fatura", {"NF0001", "NF0002"}},  // unreadable: day zero
          {"/Fatura/Pedido?emissao=01/01/2024&cnpj=123.456.789-01", "fatura", {"NF0001", "NF0002"}},
          {"/Fatura/Pedido?emissao=01/01/2024&impresso=S", "fatura", {"NF0001"}},
          {"/Fatura/Pedido?emissao=01/01/2024&tipo_fiscal=55", "fatura", {"NF0001", "NF0002"}},
          {"/Fatura/Pedido?pedido=00002&todas_empresas=S&usuario=DEMO", "empresa", {"_001", "_002"}},
          {"/Fatura/Pedido?pedido=00002&empresa=002", "empresa", {"_002"}},
          {"/Fatura/Pedido?emissao=01/01/2024&tipo_fiscal=65", "", {}, error + "Nenhum registro encontrado."},
          {"/Fatura/Pedido?pedido=00001", "", {}, error + "Nenhum registro encontrado."},
          {"/Fatura/Pedido", "", {}, error + "Parâmetro de consulta inválido."},
          {"/Fatura/Pedido?cnpj=123.456.789-01", "", {}, error + "Parâmetro de consulta inválido."},
          {"/Fatura/Pedido?pedido=00002&todas_empresas=S", "", {},
           error + "Obrigatório informar usuario para consultar com todas_empresas."},
      },
      get);

  const bj::object row = One("/Fatura/Pedido?pedido=00002");
  EXPECT_EQ(Text(row, "dt_emissao"), "20/04/2024");
  EXPECT_EQ(Text(row, "dt_entrega"), "24/04/2024");
  EXPECT_EQ(Text(row, "dt_expedicao"), "21/04/2024");
  EXPECT_EQ(Text(row, "chave"), kKeyNF0001);
  EXPECT_EQ(Text(row, "tipo_fiscal"), "55");
  EXPECT_EQ(Text(row, "impresso"), "S");
  EXPECT_EQ(Text(row, "existe_nrbanco"), "N");
}

TEST_F(FaturaRoutes, BankNumberFlagNeedsReceivablesAndEveryOneNumbered) {
  auto flag = [] { return Text(One("/Fatura/Pedido?pedido=00004"), "existe_nrbanco"); };
  auto con = connect();
  const std::string insert = "INSERT INTO RECEBER_001 (NUMERO, FATURA, CODCLI, VALOR2, STATUS, SITUACAO, NRBANCO) ";
  con->execute(db::Query(insert + "VALUES ('T-NF2-1', 'NF0002', '000002', 10, 'N', 'A', '0001')"));
  con->execute(db::Query(insert + "VALUES ('T-NF2-2', 'NF0002', '000002', 10, 'N', 'A', '')"));
  con->execute(db::Query(insert + "VALUES ('T-NF2-3', 'NF0002', '000002', 10, 'N', 'A', NULL)"));
  EXPECT_EQ(flag(), "N");
  con->execute(db::Query("UPDATE RECEBER_001 SET NRBANCO = '0002' WHERE NUMERO = 'T-NF2-2'"));
  EXPECT_EQ(flag(), "N");
  con->execute(db::Query("UPDATE RECEBER_001 SET NRBANCO = '0003' WHERE NUMERO = 'T-NF2-3'"));
  EXPECT_EQ(flag(), "S");
  con->execute(db::Query("DELETE FROM RECEBER_001 WHERE NUMERO LIKE 'T-NF2-%'"));
  EXPECT_EQ(flag(), "N");
}

TEST_F(FaturaRoutes, XmlByKeyOrByOrderInBase64OfOneBytePerCharacter) {
  const bj::object byKey = One(std::string("/Fatura/XML/") + kKeyNF0001);
  EXPECT_EQ(Text(byKey, "chave"), kKeyNF0001);
  const auto xml = utils::DecodeBase64(Text(byKey, "xml"));
  ASSERT_TRUE(xml);
  EXPECT_TRUE(xml->starts_with("<?xml version=\"1.0\""));
  // "Ç" is stored as UTF-8 and travels as the single byte 0xC7.
  EXPECT_NE(xml->find("MARIA DAS GRA\xC7" "AS BOUTIQUE"), std::string::npos) << *xml;

  EXPECT_EQ(Text(One(std::string("/BuscarXML?chave=") + kKeyNF0001), "xml"), Text(byKey, "xml"));
  EXPECT_EQ(Text(One("/BuscarXML?pedido=00002"), "chave"), kKeyNF0001);
  // The order wins over the key, and only the authorised invoice's XML counts.
  const bj::object byOrder = One(std::string("/BuscarXML?pedido=00004&chave=") + kKeyNF0001);
  EXPECT_EQ(Text(byOrder, "chave"), kKeyNF0002);
  EXPECT_NE(utils::DecodeBase64(Text(byOrder, "xml"))->find("<nfeProc"), std::string::npos);

  const std::string error = "Não foi possível buscar XML: ";
  ExpectListCases(
      {
          {"/BuscarXML", "", {}, error + "Parâmetro de consulta inválido."},
          {std::string("/Fatura/XML/") + kKeyNF0003, "", {}, error + "Nenhum registro encontrado."},
          {"/BuscarXML?pedido=00001", "", {}, error + "Nenhum registro encontrado."},
          {std::string("/BuscarXML?pedido=00004&empresa=0'1&chave=") + kKeyNF0002, "", {},
           error + "Código de empresa inválido: 0'1"},
      },
      get);
}

TEST_F(FaturaRoutes, DownloadsTheStoredFilesAsOctetStreams) {
  const std::string pdf = "%PDF-1.4\n\x01\x02\xFF binary\n%%EOF\n";
  const std::string xml = "<?xml version=\"1.0\"?><nfeProc/>";
  WriteServerFile("NFe/XML_001/PDF/TESTKEY1.pdf", pdf);
  WriteServerFile("NFe/XML_001/TESTKEY1-nfe.xml", xml);
  WriteServerFile("NFe/xml_002/pdf/TESTKEY2.PDF", "second company");  // folders named on Windows

  const HttpResponse r = get("/Fatura/Download/TESTKEY1?tipo=pdf");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, pdf);
  EXPECT_EQ(r.header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(get("/Fatura/Download/TESTKEY1?tipo=xml").body, xml);
  EXPECT_EQ(get("/Fatura/Download/TESTKEY1?tipo=xml&empresa=0_01").body, xml);
  EXPECT_EQ(get("/Fatura/Download/TESTKEY1?tipo=pdf&empresa=_001").body, pdf);
  EXPECT_EQ(get("/Fatura/Download/TESTKEY2?tipo=pdf&empresa=002").body, "second company");
}

TEST_F(FaturaRoutes, DownloadRefusesHostileKeysAndNeverServesAnotherFile) {
  WriteServerFile("NFe/XML_001/PDF/TESTKEY3.pdf", "invoice");
  WriteServerFile("NFe/XML_001/secret.pdf", "not an invoice");
  WriteServerFile("NFe/secret.pdf", "not an invoice");
  const std::string prefix = "Não foi possível processar a solicitação: ";
  const std::string badKey = prefix + "Parâmetro de consulta inválido: chave.";
  const std::string badCompany = prefix + "Parâmetro de consulta inválido: empresa.";
  // A key holding "/" names no route at all (404); every other hostile key
  // reaches the handler and is refused before any file is looked up.
  struct Case {
    std::string target;
    int status;
    std::string error;
  } cases[] = {
      {"/Fatura/Download/TESTKEY3?tipo=PDF", 400, prefix + "Parâmetro de consulta inválido: tipo."},
      {"/Fatura/Download/TESTKEY3", 400, prefix + "Parâmetro de consulta inválido: tipo."},
      {"/Fatura/Download/TESTKEY3?tipo=doc", 400, prefix + "Parâmetro de consulta inválido: tipo."},
      {"/Fatura/Download/%20?tipo=pdf", 400, badKey},
      {"/Fatura/Download/..?tipo=pdf", 400, badKey},
      {"/Fatura/Download/..%5C..%5Csecret?tipo=pdf", 400, badKey},
      {"/Fatura/Download/%5Csecret?tipo=pdf", 400, badKey},
      {"/Fatura/Download/C%3Asecret?tipo=pdf", 400, badKey},
      {"/Fatura/Download/TESTKEY3%00?tipo=pdf", 400, badKey},
      {"/Fatura/Download/TESTKEY3%0A?tipo=pdf", 400, badKey},
      {"/Fatura/Download/..%2Fsecret?tipo=pdf", 404, "Not Found"},
      {"/Fatura/Download/%2Fetc%2Fpasswd?tipo=xml", 404, "Not Found"},
      {"/Fatura/Download/TESTKEY3?tipo=pdf&empresa=..%2F..", 400, badCompany},
      {"/Fatura/Download/secret?tipo=pdf&empresa=001%2F..", 400, badCompany},
      {"/Fatura/Download/secret?tipo=pdf&empresa=..", 400, badCompany},
      {"/Fatura/Download/TESTKEY3?tipo=pdf&empresa=C%3A", 400, badCompany},
      {"/Fatura/Download/TESTKEY3?tipo=pdf&empresa=%5C001", 400, badCompany},
      {"/Fatura/Download/NOKEY?tipo=pdf", 400, prefix + "Arquivo não encontrado."},
      {"/Fatura/Download/TESTKEY3?tipo=xml", 400, prefix + "Arquivo não encontrado."},
      {"/Fatura/Download/TESTKEY3?tipo=pdf&empresa=002", 400, prefix + "Arquivo não encontrado."},
  };
  for (const Case& c : cases) {
    const HttpResponse r = get(c.target);
    EXPECT_EQ(r.status, c.status) << c.target << " " << r.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.target;
  }
  EXPECT_EQ(get("/Fatura/Download/TESTKEY3?tipo=pdf").body, "invoice");
}

}  // namespace
}  // namespace navro::test
