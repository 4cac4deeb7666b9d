// File names from requests and the Base64 text pictures travel in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Utils/Files.h"

namespace navro::utils {
namespace {

namespace fs = std::filesystem;

TEST(Files, OnlyPlainNamesStayInsideTheirFolder) {
  const fs::path folder = "/srv/arquivos/imagens/produto";
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"000001.jpg", true},     {"X(1).jpg", true},         {"camisa azul.png", true}, {"..jpg", true},
      {"", false},              {".", false},               {"..", false},             {"../VX.ini", false},
      {"a/b.jpg", false},       {"..\\..\\VX.ini", false},  {"/etc/passwd", false},    {"C:foto.jpg", false},
      {"C:\\foto.jpg", false},  {std::string("a\0b", 3), false}, {"a\nb", false},      {std::string(256, 'a'), false},
  };
  for (const Case& c : cases) {
    auto path = FileInFolder(folder, c.name);
    EXPECT_EQ(path.has_value(), c.accepted) << c.name;
    if (path) {
      EXPECT_EQ(path->parent_path(), folder) << c.name;
    }
  }
}

TEST(Files, Base64RoundTripsAndRefusesWhatIsNotBase64) {
  for (std::string bytes : {std::string(""), std::string("f"), std::string("fo"), std::string("foo"),
                            std::string("foob"), std::string("\xFF\xD8\xFF\x00\x01", 5)})
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
  EXPECT_EQ(EncodeBase64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(DecodeBase64("Zm9v\r\nYmE="), "fooba");
  EXPECT_EQ(DecodeBase64("Zm9vYmE"), "fooba");  // padding left out
  for (const char* bad : {"Zm9v!", "Zm9=v", "Z", "data:image/jpeg;base64,Zm9v"})
    EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
}

TEST(Files, PicturesAreWrittenInTheirKindsFolderOnly) {
  const fs::path root = fs::temp_directory_path() / ("navro-files-" + std::to_string(::getpid())) / "arquivos";
  fs::remove_all(root.parent_path());
  GravarImagemBase64Em(root, "E0001", EncodeBase64("bytes"), 2);
  std::ifstream in(root / "imagens" / "estampa" / "E0001.jpg", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "bytes");

  struct Case {
    std::string nome, base64;
    int tipo;
    std::string message;
  } cases[] = {
      {"../../VX", EncodeBase64("x"), 2, "nome de arquivo inválido."},
      {"E0002", "***", 2, "imagem inválida."},
      {"E0002", "", 2, "imagem inválida."},
      {"E0002", EncodeBase64("x"), 13, "tipo de imagem inválido."},
  };
  for (const Case& c : cases) {
    try {
      GravarImagemBase64Em(root, c.nome, c.base64, c.tipo);
      ADD_FAILURE() << c.nome << " was written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message) << c.nome;
    }
  }
  EXPECT_FALSE(fs::exists(root / "imagens" / "estampa" / "E0002.jpg"));
  EXPECT_FALSE(fs::exists(root.parent_path() / "VX.jpg"));
  fs::remove_all(root.parent_path());
}

}  // namespace
}  // namespace navro::utils
