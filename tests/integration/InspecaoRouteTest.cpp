// Inspection uploads and their photographs, on the real server.
#include <fstream>
#include <sstream>

#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

class InspecaoRoutes : public ServerWithDatabase {
 protected:
  static fs::path PhotoFolder() { return server().folder() / "arquivos" / "inspecao"; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::string Photos(const bj::object& header, const std::vector<std::string>& images) {
    bj::object item = header;
    bj::array encoded;
    for (const auto& i : images) encoded.emplace_back(utils::EncodeBase64(i));
    item["imagens"] = encoded;
    return bj::serialize(bj::array{item});
  }
};

TEST_F(InspecaoRoutes, PhotographsAreStoredPerOrderAndInspection) {
  auto r = post("/Inspecao/Imagem/123", Photos({{"numeroLancamento", "45"}}, {"ONE", "TWO"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"executou":"true"}])");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_1.jpg"), "ONE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_2.jpg"), "TWO");

  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "123"}}, {"THREE", "FOUR"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_1.jpg"), "THREE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_2.jpg"), "FOUR");
}

TEST_F(InspecaoRoutes, RefusedPhotographsWriteNothing) {
  // The first image is good, the second is not Base64: neither is written.
  bj::object item{{"numeroLancamento", "9"}, {"imagens", bj::array{utils::EncodeBase64("OK"), "not base64!"}}};
  auto r = post("/Inspecao/Imagem/777", bj::serialize(bj::array{item}));
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, R"([{"method-error-400":"imagem inv\u00E1lida."}])");
  EXPECT_FALSE(fs::exists(PhotoFolder() / "777"));

  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "../../escape"}}, {"X"}));
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_FALSE(fs::exists(server().folder() / "escape"));
  EXPECT_EQ(post("/GravaImagensInspecao", "not json").status, 400);
}

}  // namespace
}  // namespace navro::test
