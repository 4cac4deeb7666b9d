// The invoice rules without database: the XML bytes before Base64 and the
// stored invoice files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Services/FaturaRules.h"

namespace navro::services::fatura {
namespace {

namespace fs = std::filesystem;

TEST(FaturaXmlBytes, EachCodePointBecomesOneByteOrQuestionMark) {
  struct Case {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"<nfe>abc</nfe>", "<nfe>abc</nfe>"},
      {"GRA\xC3\x87" "AS", "GRA\xC7" "AS"},                // Ç (U+00C7) → one byte 0xC7
      {"\xC3\xBF", "\xFF"},                               // ÿ, the last code point that fits
      {"\xC4\x80", "?"},                                  // Ā (U+0100)
      {"a\xE2\x82\xAC" "b", "a?b"},                        // € (U+20AC)
      {"\xF0\x9F\x98\x80", "?"},                          // an emoji: one code point, one "?"
      {"\xE9t\xE9", "?t?"},                               // Latin-1 bytes are no UTF-8
      {"\xC3", "?"},                                      // a sequence cut short
      {"\xC0\x80", "??"},                                 // an overlong form of NUL
      {"\xED\xA0\x80", "???"},                            // a surrogate
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a code point like any other
  };
  for (const Case& c : cases) EXPECT_EQ(XmlBytes(c.utf8), c.bytes) << c.utf8;
}

TEST(FaturaArquivo, CompanyFolderDropsUnderscores) {
  EXPECT_EQ(EmpresaDaPasta("0_01"), "001");
  EXPECT_EQ(EmpresaDaPasta("_002"), "002");
  EXPECT_EQ(EmpresaDaPasta(""), "001");
  EXPECT_EQ(EmpresaDaPasta("___"), "001");
}

class FaturaArquivoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("navro_fatura_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    Write(base_ / "NFe" / "XML_001" / "K1-nfe.xml", "xml");
    Write(base_ / "NFe" / "XML_001" / "PDF" / "K1.pdf", "pdf");
    Write(base_ / "NFe" / "xml_002" / "pdf" / "K2.PDF", "pdf2");  // folders named on Windows
    Write(base_ / "secret.pdf", "secret");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path base_;
};

TEST_F(FaturaArquivoFiles, FindsTheFileOfTheKindAskedFor) {
  EXPECT_EQ(ArquivoDaFatura(base_, "001", "K1", "xml"), base_ / "NFe" / "XML_001" / "K1-nfe.xml");
  EXPECT_EQ(ArquivoDaFatura(base_, "0_01", "K1", "pdf"), base_ / "NFe" / "XML_001" / "PDF" / "K1.pdf");
  EXPECT_EQ(ArquivoDaFatura(base_, "", "K1", "pdf"), base_ / "NFe" / "XML_001" / "PDF" / "K1.pdf");
  EXPECT_EQ(ArquivoDaFatura(base_, "002", "K2", "pdf"), base_ / "NFe" / "xml_002" / "pdf" / "K2.PDF");
}

TEST_F(FaturaArquivoFiles, RefusesWhatCouldLeaveTheFolders) {
  struct Case {
    std::string empresa, chave, tipo, message;
  } cases[] = {
      {"001", "", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "  ", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "K1", "PDF", "Parâmetro de consulta inválido: tipo."},
      {"001", "K1", "", "Parâmetro de consulta inválido: tipo."},
      {"001", "K1", "xml ", "Parâmetro de consulta inválido: tipo."},
      {"001", "..", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "../../secret", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "..\\..\\secret", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "/etc/passwd", "xml", "Parâmetro de consulta inválido: chave."},
      {"001", "C:secret", "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", std::string("K1\0x", 4), "pdf", "Parâmetro de consulta inválido: chave."},
      {"001", "K1\n", "pdf", "Parâmetro de consulta inválido: chave."},
      {"../..", "secret", "pdf", "Parâmetro de consulta inválido: empresa."},
      {"001/..", "K1", "pdf", "Parâmetro de consulta inválido: empresa."},
      {"C:", "K1", "pdf", "Parâmetro de consulta inválido: empresa."},
      {"001", "K9", "pdf", "Arquivo não encontrado."},
      {"003", "K1", "pdf", "Arquivo não encontrado."},
      {"001", "K1", "xml", ""},
  };
  for (const Case& c : cases) {
    std::string message;
    try {
      ArquivoDaFatura(base_, c.empresa, c.chave, c.tipo);
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.empresa << " " << c.chave << " " << c.tipo;
  }
}

}  // namespace
}  // namespace navro::services::fatura
