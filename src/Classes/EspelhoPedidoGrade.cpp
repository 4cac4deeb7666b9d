#include "Classes/EspelhoPedidoGrade.h"

#include "Utils/NumberFormat.h"
#include "Utils/Text.h"

namespace navro::classes {

namespace {

// Columns are 6 characters wide; the size and quantity texts start blank.
constexpr std::size_t kLarguraColuna = 6;
constexpr std::size_t kBrancosTamanho = 59;
constexpr std::size_t kBrancosQuantidade = 58;

// Byte offset of the `index`-th UTF-8 character (0-based), or the length.
std::size_t OffsetDoCaractere(const std::string& text, std::size_t index) {
  std::size_t offset = 0;
  while (offset < text.size() && index > 0) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    --index;
  }
  return offset;
}

struct TPar {
  std::string codigo, cor, descricao, dsCor;
  double preco = 0;
};

const TProdutoUpload* ProdutoCor(const std::vector<TProdutoUpload>& produtos, const std::string& codigo,
                                 const std::string& cor) {
  for (const auto& p : produtos) {
    if (p.codigo == codigo && p.cor == cor) return &p;
  }
  return nullptr;
}

}  // namespace

std::string InserirNaPosicao(std::string text, std::string_view value, std::size_t position) {
  std::size_t index = position > 0 ? position - 1 : 0;
  text.insert(OffsetDoCaractere(text, index), value);
  return text;
}

std::vector<TLinhaGrade> MontarGrade(std::string_view pedido, const std::vector<TItemUpload>& itens,
                                     const std::vector<TProdutoUpload>& produtos,
                                     const TTamanhosDoProduto& tamanhosDoProduto) {
  std::vector<const TItemUpload*> doPedido;
  std::vector<TPar> pares;
  for (const auto& item : itens) {
    if (item.numero != pedido) continue;
    doPedido.push_back(&item);
    bool novo = true;
    for (const auto& par : pares) {
      if (par.codigo == item.codigo && par.cor == item.cor) novo = false;
    }
    if (!novo) continue;
    TPar par{item.codigo, item.cor, "", "", item.preco};
    if (const TProdutoUpload* p = ProdutoCor(produtos, item.codigo, item.cor)) {
      par.descricao = p->descricao;
      par.dsCor = p->dsCor;
    }
    pares.push_back(std::move(par));
  }

  std::vector<TLinhaGrade> linhas;
  std::vector<std::string> tamanhos;
  for (std::size_t i = 0; i < pares.size(); ++i) {
    const TPar& par = pares[i];
    TLinhaGrade linha;
    linha.codigo = par.codigo;
    linha.descricao = par.descricao;
    linha.cdCor = par.cor;
    linha.dsCor = par.dsCor;
    linha.preco = par.preco;

    if (i == 0 || par.codigo != pares[i - 1].codigo) {
      tamanhos.clear();
      for (const std::string& tam : tamanhosDoProduto(par.codigo)) {
        tamanhos.push_back(utils::FirstCharacters(utils::Trim(tam), 4));
      }
      std::string cabecalho(kBrancosTamanho, ' ');
      for (std::size_t t = 0; t < tamanhos.size(); ++t) {
        cabecalho = InserirNaPosicao(std::move(cabecalho), tamanhos[t], 1 + t * kLarguraColuna);
      }
      linha.dsTamanho = std::move(cabecalho);
    }

    std::string quantidades(kBrancosQuantidade, ' ');
    for (std::size_t t = 0; t < tamanhos.size(); ++t) {
      const TItemUpload* achado = nullptr;
      for (const TItemUpload* item : doPedido) {
        if (item->codigo == par.codigo && item->cor == par.cor && item->tamanho == tamanhos[t]) {
          achado = item;
          break;
        }
      }
      std::string texto = "0";
      if (achado) {
        texto = utils::FloatToStrBR(achado->quantidade);
        linha.quantidade += achado->quantidade;
        linha.valor += achado->quantidade * achado->preco;
      }
      quantidades = InserirNaPosicao(std::move(quantidades), texto, 1 + t * kLarguraColuna);
    }
    linha.dsQuantidade = std::move(quantidades);
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

}  // namespace navro::classes
