#include "Controllers/Imagem.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "Controllers/Handler.h"
#include "Utils/Ini.h"
#include "Utils/Imagem.h"
#include "Utils/PastasImagem.h"

namespace navro::controllers::Imagem {

namespace fs = std::filesystem;

namespace {

// The picture `nomeArquivo` + ".jpg", else + ".png", of the folder `pastas`
// (below the product's folder `codigo` when one is given), else the
// fallback "imagem.jpg" of the base folder; a missing fallback fails.
void AnswerPicture(http::Response& res, std::string_view pastas, const std::string* codigo,
                   const std::string& nomeArquivo) {
  const fs::path base = utils::PastaBaseImagens(utils::LerIni("Caminho", "path", ""), true);
  if (codigo && !utils::CaminhoNoAcervo(base, pastas, {*codigo})) throw std::runtime_error("codigo inválido.");
  static constexpr std::pair<const char*, const char*> kCandidates[] = {{".jpg", "image/jpeg"},
                                                                        {".png", "image/png"}};
  for (const auto& [extension, contentType] : kCandidates) {
    const std::string name = nomeArquivo + extension;
    const auto file = codigo ? utils::CaminhoNoAcervo(base, pastas, {*codigo, name})
                             : utils::CaminhoNoAcervo(base, pastas, {name});
    if (!file) throw std::runtime_error("nome_arquivo inválido.");
    std::error_code ec;
    if (fs::is_regular_file(*file, ec)) {
      res.text(utils::LerArquivoImagem(*file), contentType, 200);
      return;
    }
  }
  res.text(utils::LerArquivoImagem(*utils::CaminhoNoAcervo(base, "", {"imagem.jpg"})), "image/jpeg", 200);
}

void PictureRoute(http::Router& router, const char* route, std::string prefix, std::string_view pastas,
                  bool byProduct) {
  AddRoutes(
      router, {route},
      [prefix = std::move(prefix), pastas, byProduct](http::Request& req, http::Response& res) {
        try {
          const Inputs in(req);
          AnswerPicture(res, pastas, byProduct ? &in.path("codigo") : nullptr, in.path("nome_arquivo"));
        } catch (const std::exception& e) {
          RaiseRouteError(prefix, e.what(), kSingle);
        }
      },
      http::StepCost::kMayWait);
}

}  // namespace

void Registry(http::Router& router) {
  PictureRoute(router, "GET /Imagem/Produto/:nome_arquivo", "Não foi possível processar imagem produto: ",
               "arquivos/imagens/produto", false);
  PictureRoute(router, "GET /Imagem/Documento/Produto/:codigo/:nome_arquivo",
               "Não foi possível processar imagem documento produto: ", "arquivos/documentos/produto", true);
}

}  // namespace navro::controllers::Imagem
