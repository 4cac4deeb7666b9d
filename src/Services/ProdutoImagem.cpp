// The pictures of products: the Base64 list of a product's (or material's)
// pictures and the store of a new one.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <boost/json.hpp>

#include "Services/HeaderItemsBody.h"
#include "Services/Produto.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Files.h"
#include "Utils/Imagem.h"
#include "Utils/Ini.h"
#include "Utils/IniValues.h"
#include "Utils/LogTxt.h"
#include "Utils/PastasImagem.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::services {

namespace fs = std::filesystem;
namespace bj = boost::json;

namespace {

constexpr std::string_view kPastaDocumentos = "arquivos/documentos/produto";

// The picture files of a product's document folder, ordered by name as a
// Windows listing gives them.
std::vector<fs::path> PicturesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && utils::NomeDeImagem(it->path().filename().string()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return utils::UpperCase(a.filename().string()) < utils::UpperCase(b.filename().string());
  });
  return files;
}

// The Base64 JPEG of a picture file; on failure the reason is logged and
// nullopt returned, so one bad file does not hide the others.
std::optional<std::string> LoadOrLog(const fs::path& file) {
  try {
    return utils::CarregarImagemBase64(file);
  } catch (const std::exception& e) {
    utils::GravarLogTxt(std::string("Erro: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

bj::array TServiceProduto::GetImagem(const std::string& sCodigo, const std::string& sTipoItem,
                                     const std::string& sImgPadrao) {
  const auto ini = utils::VxIniValues();
  if (!ini) throw std::runtime_error("VX.ini não encontrado.");
  const std::string* caminho = ini->Find("Caminho", "path");
  const fs::path base = utils::PastaBaseImagens(caminho ? *caminho : "", false);
  const std::string tipoItem = Blank(sTipoItem) ? "P" : sTipoItem;
  const bool produto = tipoItem == "P";

  const std::string mainName = sCodigo + ".jpg";
  const auto mainFile = utils::CaminhoNoAcervo(base, "arquivos/imagens/" + utils::PastaDoTipoItem(tipoItem), {mainName});
  const auto documents = utils::CaminhoNoAcervo(base, kPastaDocumentos, {sCodigo});
  if (!mainFile || !documents) throw std::runtime_error("codigo inválido.");

  bj::array imagens;
  // The main picture's entry is always first; null when there is none or it cannot be read.
  bj::object main{{"imagem", nullptr}, {"arquivo", mainName}};
  std::error_code ec;
  if (fs::is_regular_file(*mainFile, ec))
    if (auto base64 = LoadOrLog(*mainFile)) main["imagem"] = *base64;
  imagens.push_back(std::move(main));

  if (produto && sImgPadrao != "S")
    for (const fs::path& file : PicturesOf(*documents))
      if (auto base64 = LoadOrLog(file))
        imagens.push_back(bj::object{{"imagem", *base64}, {"arquivo", file.filename().string()}});

  return bj::array{bj::object{{"codigo", sCodigo}, {"imagens", std::move(imagens)}}};
}

bj::array TServiceProduto::PostImagem(const std::string& sBody, const std::string& sEmpresa) {
  const bj::array body = ParseBodyArray(sBody);
  const bj::object* item = body.empty() ? nullptr : body[0].if_object();
  const std::string codigo = item ? MemberText(*item, "codigo").value_or("") : "";
  if (Blank(codigo)) throw std::runtime_error("codigo inválido.");
  const bj::value* imagem = item->if_contains("imagem");
  if (!imagem || !imagem->is_string() || Blank(imagem->get_string())) throw std::runtime_error("imagem inválida.");
  const std::string padrao = MemberText(*item, "padrao").value_or("");

  // Every check before anything is written.
  const fs::path& root = utils::ExecutableFolder();
  const auto mainFile = utils::CaminhoNoAcervo(root, "arquivos/imagens/produto", {codigo + ".jpg"});
  const auto documents = utils::CaminhoNoAcervo(root, kPastaDocumentos, {codigo});
  if (!mainFile || !documents) throw std::runtime_error("codigo inválido.");
  const std::optional<std::string> bytes = utils::DecodeBase64(imagem->get_string());
  if (!bytes || bytes->empty()) throw std::runtime_error("imagem inválida.");
  SqlParams p;
  const std::string sql = "SELECT CODIGO\nFROM " + DBLocal("PRODUTO", sEmpresa) + "\nWHERE CODIGO = " + p(codigo);
  if (Open(PrepareSQL(sql), p).empty()) throw std::runtime_error("codigo inválido.");

  // The bytes are stored as they came: the main picture replaces the
  // previous one, a further picture never does.
  if (padrao == "S")
    utils::WriteFileAtomically(*mainFile, *bytes);
  else
    utils::GravarArquivoNumerado(*documents, codigo, ".jpg", *bytes);
  return bj::array{bj::object{{"resultado", "Imagem gravada com sucesso."}}};
}

}  // namespace navro::services
