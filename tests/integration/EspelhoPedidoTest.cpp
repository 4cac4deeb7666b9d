// The order document of the demo order M0001 written as a PDF from the ERP
// and configurator demo databases, read back with pdftotext; a long order
// spans pages with the page header on each. The first page is kept as a PNG
// under NAVRO_ARTIFACT_DIR (espelho-<engine>-pagina1.png) for people to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/EspelhoPedido.h"
#include "Platform/Db/Schema.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
using classes::TEspelhoEntrada;
using classes::TItemUpload;

std::string TextoDoPdf(const fs::path& pdf) {
  const fs::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  if (std::system(cmd.c_str()) != 0) return "";
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t Ocorrencias(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class EspelhoPedidoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      erp_ = std::make_unique<TestDatabase>();
      config_ = std::make_unique<TestDatabase>();
      db::InstallSchema(*erp_->connect(), true);
      db::InstallConfiguradorSchema(*config_->connect(), true);
    } catch (const DatabaseUnavailable& e) {
      problem_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    config_.reset();
    erp_.reset();
  }
  void SetUp() override {
    if (!problem_.empty()) {
      if (RunningInCi()) FAIL() << problem_;
      GTEST_SKIP() << problem_;
    }
    pasta_ = fs::temp_directory_path() / ("navro-espelho-" + std::to_string(::getpid()));
  }
  void TearDown() override { fs::remove_all(pasta_); }

  classes::TEspelhoResultado Gerar(const std::string& pedido, const std::vector<TItemUpload>& itens) {
    providers::TProviderConnection erp(erp_->params(), db::PoolOptions{}, "_001");
    providers::TConfigConnection config(config_->params(), db::PoolOptions{});
    std::vector<std::string> codigos;
    for (const auto& i : itens) {
      if (std::find(codigos.begin(), codigos.end(), i.codigo) == codigos.end()) codigos.push_back(i.codigo);
    }
    produtos_ = classes::LerProdutosDoUpload(config, codigos, "1");
    TEspelhoEntrada e{pedido, "1", "000001", "_001", "compras@example.com;sul@example.com", &itens, &produtos_};
    return classes::GerarEspelhoPedido(erp, config, e, pasta_);
  }

  static inline std::unique_ptr<TestDatabase> erp_, config_;
  static inline std::string problem_;
  fs::path pasta_;
  std::vector<classes::TProdutoUpload> produtos_;
};

TEST_F(EspelhoPedidoTest, DemoOrderPrintsHeaderGridAndTotals) {
  std::vector<TItemUpload> itens = {{"M0001", "000001", "000001", "P", 10, 49.90},
                                    {"M0001", "000001", "000001", "M", 12, 49.90},
                                    {"M0001", "000001", "000002", "P", 4, 50.00},
                                    {"M0002", "000002", "000002", "M", 6, 69.90}};
  auto r = Gerar("M0001", itens);
  ASSERT_TRUE(r.Ok()) << classes::LinhaDeLogDaFalha("000001", "M0001", r);
  EXPECT_EQ(r.arquivo, pasta_ / "M0001-000001.pdf");
  EXPECT_EQ(r.nomeRepresentante, "REPRESENTACOES SUL LTDA");

  const std::string t = TextoDoPdf(r.arquivo);
  for (const char* esperado : {"Emissão de Pedido", "Numero: M0001", "Ped. Cliente: 00001", "Emissão: 04/03/2024",
                               "Entrega: 15/04/2024", "000001 - REPRESENTACOES SUL LTDA", "30/60/90", "5%", "CIF",
                               "LOJA MODA CENTRO LTDA", "12.345.678/0001-90", "compras@example.com;sul@example.com",
                               "89010-000 - BLUMENAU - SC", "CAMISETA BASICA GOLA CARECA", "Qtde.", "Preço", "Valor",
                               "BRANCO", "PRETO", "Total do Produto:", "ENTREGAR NO DEPOSITO", "Pág.: 1/1",
                               "wEspelhoPF"}) {
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  }
  EXPECT_EQ(t.find("M0002"), std::string::npos);
  // Size columns P and M over the quantities; BRANCO 22 pieces = 1.097,80.
  EXPECT_TRUE(std::regex_search(t, std::regex("P {5}M")));
  EXPECT_TRUE(std::regex_search(t, std::regex("BRANCO +10 {4}12 +22 +49,90 +1\\.097,80")));
  EXPECT_TRUE(std::regex_search(t, std::regex("PRETO +4 {5}0 +4 +50,00 +200,00")));
  // Totals: 26 pieces, 1.297,80; 5 % discount 64,89; net 1.232,91.
  EXPECT_TRUE(std::regex_search(t, std::regex("Totais: +26 +1\\.297,80")));
  EXPECT_TRUE(std::regex_search(t, std::regex("Desconto: +64,89")));
  EXPECT_TRUE(std::regex_search(t, std::regex("Total Liquido do Pedido: +1\\.232,91")));
}

TEST_F(EspelhoPedidoTest, LongOrderRepeatsThePageHeaderOnEveryPage) {
  std::vector<TItemUpload> itens;
  for (int i = 0; i < 120; ++i) {
    char cor[8];
    std::snprintf(cor, sizeof cor, "C%03d", i);
    itens.push_back({"M0001", i % 2 ? "000002" : "000001", cor, "P", 1.0 + i, 10});
  }
  auto r = Gerar("M0001", itens);
  ASSERT_TRUE(r.Ok()) << classes::LinhaDeLogDaFalha("000001", "M0001", r);
  const std::string t = TextoDoPdf(r.arquivo);
  const std::size_t paginas = Ocorrencias(t, "\f");
  ASSERT_GE(paginas, 3u) << t;
  EXPECT_EQ(Ocorrencias(t, "Emissão de Pedido"), paginas);
  EXPECT_EQ(Ocorrencias(t, "wEspelhoPF"), paginas);
  for (std::size_t n = 1; n <= paginas; ++n) {
    const std::string pag = "Pág.: " + std::to_string(n) + "/" + std::to_string(paginas);
    EXPECT_EQ(Ocorrencias(t, pag), 1u) << pag;
  }
  EXPECT_EQ(Ocorrencias(t, "Numero: M0001"), 1u);  // the order header prints once
  EXPECT_EQ(Ocorrencias(t, "Totais:"), 1u);
  EXPECT_EQ(Ocorrencias(t, "Total do Produto:"), 120u);  // the codes alternate: one group per row

  // The first page as a picture for people to look at.
  const fs::path artefatos = NAVRO_ARTIFACT_DIR;
  fs::create_directories(artefatos);
  const std::string prefixo = (artefatos / ("espelho-" + std::string(EngineName(TestEngine())) + "-pagina1")).string();
  const std::string cmd = "pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + r.arquivo.string() + "' '" + prefixo + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_GT(fs::file_size(prefixo + ".png"), 1000u);
}

TEST_F(EspelhoPedidoTest, NamesThatLeaveTheFolderAreRefused) {
  std::vector<TItemUpload> itens = {{"../x", "000001", "000001", "P", 1, 1}};
  auto r = Gerar("../x", itens);
  EXPECT_EQ(r.etapa, classes::TEtapaEspelho::Exportacao);
  EXPECT_EQ(classes::LinhaDeLogDaFalha("000001", "../x", r).rfind("Representante (000001) Problema ao exportar o *.PDF do pedido ../x Erro: ", 0), 0u);
  EXPECT_FALSE(fs::exists(pasta_.parent_path() / "x-000001.pdf"));
}

}  // namespace
}  // namespace navro::test
