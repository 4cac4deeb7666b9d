// Names and checks of quality check photographs, before anything touches the disk.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "Services/InspecaoFotos.h"
#include "Utils/Files.h"

namespace navro::services {
namespace {

// The root joined in front of every expected relative name, so the planner must build each path
// under whatever folder it receives.
const std::filesystem::path kFolder = "/store/inspecao";

// Parses the text and passes on its top-level array; a body that is not an array would make
// as_array throw before the planner runs, so every case here is a JSON array.
std::vector<QualityCheckPhoto> Plan(const std::string& numero, const std::string& body) {
  return PlanQualityCheckPhotos(kFolder, numero, boost::json::parse(body).as_array());
}

// The folder and prefix come from the numero argument, and from numeroOrdemFabricacao only when
// numero is empty or blank. A numeroLancamento given as a string or an integer becomes the middle
// piece, and it is left out when it is empty, null or absent. The last piece is the 1-based
// position in imagens. For example, "123" with 45 gives 123/123_45_1.jpg.
TEST(QualityCheckPhotos, AreNamedAfterOrderCheckAndPosition) {
  // The two payloads differ in length, so swapped images would show in the byte checks below.
  const std::string a = utils::EncodeBase64("AAA"), b = utils::EncodeBase64("BB");
  struct Case {
    std::string numero, header;
    std::vector<std::string> files;
  } cases[] = {
      {"123", R"("numeroLancamento": "45")", {"123/123_45_1.jpg", "123/123_45_2.jpg"}},
      {"123", R"("numeroLancamento": 45)", {"123/123_45_1.jpg", "123/123_45_2.jpg"}},
      {"123", R"("numeroLancamento": "")", {"123/123_1.jpg", "123/123_2.jpg"}},
      {"123", R"("numeroOrdemFabricacao": "999")", {"123/123_1.jpg", "123/123_2.jpg"}},
      {"", R"("numeroOrdemFabricacao": "999", "numeroLancamento": null)", {"999/999_1.jpg", "999/999_2.jpg"}},
      {" ", R"("numeroOrdemFabricacao": 7)", {"7/7_1.jpg", "7/7_2.jpg"}},
  };
  for (const auto& c : cases) {
    // Builds one record of the form [{header, "imagens": [a, b]}].
    auto photos = Plan(c.numero, "[{" + c.header + R"(, "imagens": [")" + a + R"(", ")" + b + R"("]}])");
    ASSERT_EQ(photos.size(), 2u) << c.header;
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(photos[i].file, kFolder / c.files[i]) << c.header;
    // The planner decodes base64, so bytes hold the text given to EncodeBase64, not its encoded
    // form.
    EXPECT_EQ(photos[0].bytes, "AAA");
    EXPECT_EQ(photos[1].bytes, "BB");
  }
  // An empty imagens list is accepted and yields no photo.
  EXPECT_TRUE(Plan("1", R"([{"imagens": []}])").empty());
}

// Each case pins the exact message of one refusal. "..", "../x" and a numeroLancamento containing
// slashes are refused as file names. 1.5 is not an integer, "***" is not base64, and a record that
// is not an object fails on imagens.
TEST(QualityCheckPhotos, RefusesBodiesThatCouldMisplaceOrCorruptAFile) {
  const std::string ok = utils::EncodeBase64("JPEG");
  struct Case {
    std::string numero, body, message;
  } cases[] = {
      {"1", "[]", "Nenhum registro informado."},
      {"1", "[1]", "imagens inválidas."},
      {"1", R"([{}])", "imagens inválidas."},
      {"1", R"([{"imagens": "x"}])", "imagens inválidas."},
      {"", R"([{"imagens": []}])", "número da ordem de fabricação inválido."},
      {"..", R"([{"imagens": []}])", "nome de arquivo inválido."},
      {"", R"([{"numeroOrdemFabricacao": "../x", "imagens": []}])", "nome de arquivo inválido."},
      {"1", R"([{"numeroLancamento": "2/../../x", "imagens": [")" + ok + R"("]}])", "nome de arquivo inválido."},
      {"1", R"([{"numeroLancamento": 1.5, "imagens": []}])", "numeroLancamento inválido."},
      {"1", R"([{"imagens": [")" + ok + R"(", "***"]}])", "imagem inválida."},
      {"1", R"([{"imagens": [""]}])", "imagem inválida."},
      {"1", R"([{"imagens": [12]}])", "imagem inválida."},
  };
  // A case passes only if Plan throws std::runtime_error with exactly the expected text; a normal
  // return records a failure, and the loop goes on to the next case.
  for (const auto& c : cases) {
    try {
      Plan(c.numero, c.body);
      ADD_FAILURE() << "accepted " << c.body;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.numero << " " << c.body;
    }
  }
}

}  // namespace
}  // namespace navro::services
