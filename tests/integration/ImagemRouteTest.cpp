// Product pictures on the real server: stored through POST "/Produto/Imagem",
// listed as Base64 JPEGs by GET "/Produto/Imagem/:codigo" and served as
// files by the two "/Imagem" routes.
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "ServerWithDatabase.h"
#include "TestPictures.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

class ImagemRoutes : public ServerWithDatabase {
 protected:
  // Readers find the store through [Caminho] path; the suite points it at
  // the server's own folder, where the writers put it.
  void SetUp() override {
    ServerWithDatabase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    static bool configured = false;
    if (!configured) UsePath(Folder().string());
    configured = true;
  }

  static void UsePath(const std::string& path) {
    server().writeFile("VX.ini", VxIniFor(database().params(), port()) + "\n[Caminho]\npath=" + path + "\n");
  }
  static fs::path Folder() { return server().folder(); }
  static fs::path MainFolder() { return Folder() / "arquivos" / "imagens" / "produto"; }
  static fs::path DocumentFolder(const std::string& codigo) {
    return Folder() / "arquivos" / "documentos" / "produto" / codigo;
  }

  static HttpResponse PostPicture(const std::string& codigo, const std::string& bytes, const std::string& padrao = "") {
    bj::object item{{"codigo", codigo}, {"imagem", utils::EncodeBase64(bytes)}};
    if (!padrao.empty()) item["padrao"] = padrao;
    return post("/Produto/Imagem", bj::serialize(bj::array{item}));
  }

  // The "imagens" entries of a GetImagem answer.
  static bj::array Pictures(const std::string& target, const std::string& codigo) {
    const HttpResponse r = get(target);
    EXPECT_EQ(r.status, 200) << target << " " << r.body;
    const bj::value v = Json(r);
    if (!v.is_array() || v.as_array().size() != 1) {
      ADD_FAILURE() << target << ": " << r.body;
      return {};
    }
    const bj::object& row = v.as_array()[0].as_object();
    EXPECT_EQ(row.at("codigo"), bj::value(codigo)) << target;
    return row.at("imagens").as_array();
  }

  // The JPEG an entry carries (empty when its "imagem" is null).
  static std::string JpegOfEntry(const bj::value& entry) {
    const bj::value& imagem = entry.at("imagem");
    if (imagem.is_null()) return "";
    return utils::DecodeBase64(imagem.as_string()).value_or("not Base64");
  }

  static std::string FileName(const bj::value& entry) { return std::string(entry.at("arquivo").as_string()); }
};

TEST_F(ImagemRoutes, StoredPicturesComeBackAsBase64JpegsOfQuality50AtMost500Wide) {
  const std::string main = JpegOf(1000, 800), further = JpegOf(400, 300);
  const HttpResponse stored = PostPicture("000001", main, "S");
  EXPECT_EQ(stored.status, 200) << stored.body;
  EXPECT_EQ(stored.body, R"([{"resultado":"Imagem gravada com sucesso."}])");
  EXPECT_EQ(PostPicture("000001", further).status, 200);
  EXPECT_EQ(ReadFile(MainFolder() / "000001.jpg"), main);
  EXPECT_EQ(ReadFile(DocumentFolder("000001") / "000001.jpg"), further);

  const bj::array all = Pictures("/Produto/Imagem/000001", "000001");
  ASSERT_EQ(all.size(), 2u);
  struct Expected {
    std::string file;
    imaging::Size size;
    std::string original;
  } expected[] = {{"000001.jpg", {500, 400}, main}, {"000001.jpg", {400, 300}, further}};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string jpeg = JpegOfEntry(all[i]);
    EXPECT_EQ(FileName(all[i]), expected[i].file);
    EXPECT_EQ(JpegFrameSize(jpeg).width, expected[i].size.width) << i;
    EXPECT_EQ(JpegFrameSize(jpeg).height, expected[i].size.height) << i;
    EXPECT_EQ(LuminanceDcQuantizer(jpeg), 16) << i;  // quality 50 (the originals are 90)
    EXPECT_NE(jpeg, expected[i].original) << i;
  }

  EXPECT_EQ(Pictures("/CarregaImagemProduto?codigo=000001&img_padrao=S", "000001").size(), 1u);
  // Another tipo_item reads the material folder, which has no such picture.
  const bj::array material = Pictures("/Produto/Imagem/000001?tipo_item=M", "000001");
  ASSERT_EQ(material.size(), 1u);
  EXPECT_EQ(bj::serialize(material[0]), R"({"imagem":null,"arquivo":"000001.jpg"})");
}

TEST_F(ImagemRoutes, FurtherPicturesAreNumberedAndNeverReplaceOneAnother) {
  for (const char* content : {"first", "second", "third"}) EXPECT_EQ(PostPicture("000002", content).status, 200);
  EXPECT_EQ(ReadFile(DocumentFolder("000002") / "000002.jpg"), "first");
  EXPECT_EQ(ReadFile(DocumentFolder("000002") / "000002(1).jpg"), "second");
  EXPECT_EQ(ReadFile(DocumentFolder("000002") / "000002(2).jpg"), "third");

  constexpr int kThreads = 4, kEach = 3;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        EXPECT_EQ(PostPicture("000002", "concurrent " + std::to_string(t * kEach + i)).status, 200);
    });
  for (auto& s : senders) s.join();
  std::set<std::string> names, contents;
  for (const auto& entry : fs::directory_iterator(DocumentFolder("000002"))) {
    names.insert(entry.path().filename().string());
    contents.insert(ReadFile(entry.path()));
  }
  EXPECT_EQ(names.size(), 3u + kThreads * kEach);
  EXPECT_EQ(contents.size(), 3u + kThreads * kEach);
  EXPECT_TRUE(names.count("000002(" + std::to_string(2 + kThreads * kEach) + ").jpg"));
}

TEST_F(ImagemRoutes, PngPostedAsTheMainPictureIsStoredAndServedUnchanged) {
  const std::string png = PngOf(30, 20);
  ASSERT_EQ(PostPicture("000003", png, "S").status, 200);
  EXPECT_EQ(ReadFile(MainFolder() / "000003.jpg"), png);
  const HttpResponse served = get("/Imagem/Produto/000003");
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.header("Content-Type"), "image/jpeg");
  EXPECT_TRUE(served.body == png);
  // A second main picture replaces the first.
  const std::string jpeg = JpegOf(20, 10);
  ASSERT_EQ(PostPicture("000003", jpeg, "S").status, 200);
  EXPECT_EQ(ReadFile(MainFolder() / "000003.jpg"), jpeg);
}

TEST_F(ImagemRoutes, FilesAreServedByNameJpegFirstThenPngThenTheFallback) {
  const std::string jpg = JpegOf(8, 8), png = PngOf(8, 8), fallback = JpegOf(4, 4);
  WriteFile(MainFolder() / "ambas.jpg", jpg);
  WriteFile(MainFolder() / "ambas.png", png);
  WriteFile(MainFolder() / "SO_PNG.PNG", png);  // named on Windows
  WriteFile(DocumentFolder("D1") / "doc.jpg", jpg);
  WriteFile(Folder() / "imagem.jpg", fallback);
  struct Case {
    const char* target;
    const char* contentType;
    std::string body;
  } cases[] = {
      {"/Imagem/Produto/ambas", "image/jpeg", jpg},
      {"/Imagem/Produto/so_png", "image/png", png},
      {"/Imagem/Produto/nenhuma", "image/jpeg", fallback},
      {"/Imagem/Documento/Produto/D1/doc", "image/jpeg", jpg},
      {"/Imagem/Documento/Produto/D1/nenhuma", "image/jpeg", fallback},
      {"/Imagem/Documento/Produto/D2/doc", "image/jpeg", fallback},
  };
  for (const Case& c : cases) {
    const HttpResponse r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(r.header("Content-Type"), c.contentType) << c.target;
    EXPECT_TRUE(r.body == c.body) << c.target;
  }

  // Another base folder; a blank one falls back to the executable's folder
  // for these routes but not for the Base64 list.
  const fs::path other = Folder() / "outra";
  const std::string otherFallback = PngOf(3, 3);
  WriteFile(other / "imagem.jpg", otherFallback);
  UsePath(other.string());
  EXPECT_TRUE(get("/Imagem/Produto/ambas").body == otherFallback);
  UsePath("");
  EXPECT_TRUE(get("/Imagem/Produto/ambas").body == jpg);
  WriteFile(DocumentFolder("D1") / "D1.jpg", jpg);
  const bj::array noBase = Pictures("/Produto/Imagem/D1", "D1");
  ASSERT_EQ(noBase.size(), 1u);
  EXPECT_TRUE(noBase[0].at("imagem").is_null());
  UsePath(Folder().string());
  EXPECT_EQ(Pictures("/Produto/Imagem/D1", "D1").size(), 3u);

  fs::remove(Folder() / "imagem.jpg");
  for (const auto& [target, prefix] :
       {std::pair{"/Imagem/Produto/nenhuma", "Não foi possível processar imagem produto: "},
        {"/Imagem/Documento/Produto/D1/nenhuma", "Não foi possível processar imagem documento produto: "}}) {
    const HttpResponse r = get(target);
    EXPECT_EQ(r.status, 400) << target;
    EXPECT_EQ(ErrorOf(r).rfind(std::string(prefix) + "Arquivo não encontrado: ", 0), 0u) << ErrorOf(r);
  }
}

TEST_F(ImagemRoutes, NamesThatWouldLeaveThePictureFoldersAreRefused) {
  WriteFile(Folder() / "segredo.jpg", "outside the store");
  struct Case {
    const char* target;
    const char* error;
  } cases[] = {
      {"/Imagem/Produto/..%5C..%5Csegredo", "Não foi possível processar imagem produto: nome_arquivo inválido."},
      {"/Imagem/Produto/C:segredo", "Não foi possível processar imagem produto: nome_arquivo inválido."},
      {"/Imagem/Documento/Produto/%2E%2E/segredo", "Não foi possível processar imagem documento produto: codigo inválido."},
      {"/Imagem/Documento/Produto/a%5C..%5C..%5C..%5C..%5C/segredo",
       "Não foi possível processar imagem documento produto: codigo inválido."},
      {"/Imagem/Documento/Produto/D1/..%5C..%5C..%5C..%5Csegredo",
       "Não foi possível processar imagem documento produto: nome_arquivo inválido."},
      {"/Produto/Imagem/%2E%2E", "Não foi possível buscar imagem: codigo inválido."},
      {"/CarregaImagemProduto?codigo=..%2F..%2F..%2F..%2Fsegredo", "Não foi possível buscar imagem: codigo inválido."},
      {"/CarregaImagemProduto?codigo=a%00b", "Não foi possível buscar imagem: codigo inválido."},
  };
  for (const Case& c : cases) {
    const HttpResponse r = get(c.target);
    EXPECT_EQ(r.status, 400) << c.target << " " << r.body;
    EXPECT_EQ(ErrorOf(r), c.error) << c.target;
  }

  const std::string picture = utils::EncodeBase64("bytes");
  struct BodyCase {
    std::string body;
    const char* error;
  } bodies[] = {
      {R"([{"codigo":"../../../segredo","imagem":")" + picture + R"(","padrao":"S"}])", "codigo inválido."},
      {R"([{"codigo":"..","imagem":")" + picture + R"("}])", "codigo inválido."},
      {R"([{"codigo":"..\\..\\x","imagem":")" + picture + R"("}])", "codigo inválido."},
      {R"([{"codigo":"/tmp/x","imagem":")" + picture + R"("}])", "codigo inválido."},
      {R"([{"codigo":"999999","imagem":")" + picture + R"("}])", "codigo inválido."},
      {R"([{"imagem":")" + picture + R"("}])", "codigo inválido."},
      {R"([])", "codigo inválido."},
      {R"(["000001"])", "codigo inválido."},
      {R"([{"codigo":"000001"}])", "imagem inválida."},
      {R"([{"codigo":"000001","imagem":""}])", "imagem inválida."},
      {R"([{"codigo":"000001","imagem":"não é base64!"}])", "imagem inválida."},
      {R"([{"codigo":"000001","imagem":42}])", "imagem inválida."},
      {R"({"codigo":"000001"})", "O corpo da requisição deve ser um array JSON."},
  };
  const auto filesBefore = std::distance(fs::recursive_directory_iterator(Folder()), {});
  for (const BodyCase& c : bodies) {
    const HttpResponse r = post("/ImagemProduto", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), std::string("Não foi possível processar imagem: ") + c.error) << c.body;
  }
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Folder()), {}), filesBefore);
  EXPECT_EQ(ReadFile(Folder() / "segredo.jpg"), "outside the store");
}

TEST_F(ImagemRoutes, CorruptAndOversizedPicturesAreLoggedAndSkippedTheOthersListed) {
  const std::string good = JpegOf(800, 600);
  const fs::path folder = DocumentFolder("CORROMPIDAS");
  WriteFile(folder / "a_boa.jpg", good);
  WriteFile(folder / "b_lixo.jpg", "not a picture");
  WriteFile(folder / "c_cortada.png", PngOf(300, 200).substr(0, 400));
  WriteFile(folder / "d_bomba.jpg", WithJpegSize(good, 60000, 60000));
  WriteFile(folder / "e_bomba.png", WithPngSize(PngOf(10, 10), 200000, 200000));
  WriteFile(folder / "f_boa.PNG", PngOf(50, 40));
  WriteFile(folder / "notas.txt", "not listed");
  fs::create_directories(folder / "g_pasta.jpg");
  WriteFile(MainFolder() / "CORROMPIDAS.jpg", "not a picture either");

  const bj::array all = Pictures("/Produto/Imagem/CORROMPIDAS", "CORROMPIDAS");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(bj::serialize(all[0]), R"({"imagem":null,"arquivo":"CORROMPIDAS.jpg"})");
  EXPECT_EQ(FileName(all[1]), "a_boa.jpg");
  EXPECT_EQ(JpegFrameSize(JpegOfEntry(all[1])).width, 500);
  EXPECT_EQ(FileName(all[2]), "f_boa.PNG");
  EXPECT_EQ(JpegFrameSize(JpegOfEntry(all[2])).height, 40);

  const std::string log = server().logText();
  for (const char* line : {"Erro: Imagem JPEG inválida", "Erro: Imagem PNG inválida",
                           "Erro: Imagem grande demais: 60000 x 60000 pixels",
                           "Erro: Imagem grande demais: 200000 x 200000 pixels"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(get("/Produto/Imagem/CORROMPIDAS").status, 200);  // still serving
}

}  // namespace
}  // namespace navro::test
