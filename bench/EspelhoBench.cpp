// Renders the order document of an order with 200 items (8 products in 5
// colours and 5 sizes: 40 grid rows) to a PDF file; reports the time per
// document and the file's size in bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Classes/EspelhoPedidoGrade.h"
#include "Classes/EspelhoPedidoLayout.h"

namespace {

using namespace navro::classes;

TEspelhoDados Pedido200Itens() {
  std::vector<TItemUpload> itens;
  std::vector<TProdutoUpload> produtos;
  const char* tamanhos[] = {"PP", "P", "M", "G", "GG"};
  for (int p = 0; p < 8; ++p) {
    const std::string codigo = "00010" + std::to_string(p);
    for (int c = 0; c < 5; ++c) {
      const std::string cor = "0000" + std::to_string(c);
      produtos.push_back({codigo, "PRODUTO DE TESTE " + std::to_string(p), cor, "COR " + std::to_string(c)});
      for (const char* t : tamanhos) itens.push_back({"B0001", codigo, cor, t, 3.0 + c, 49.9 + p});
    }
  }
  TEspelhoDados d;
  d.grade = MontarGrade("B0001", itens, produtos, [&](const std::string&) {
    return std::vector<std::string>(std::begin(tamanhos), std::end(tamanhos));
  });
  d.empresa = {"NAVRO CONFECCOES LTDA", "RUA XV DE NOVEMBRO", "CENTRO", "BLUMENAU", "SC", "matriz@example.com",
               "(47) 3333-0001", ""};
  d.representante = {"000001", "REPRESENTACOES SUL LTDA", "sul@example.com"};
  d.cabecalho.pedNume = "B0001";
  d.cabecalho.desconto = 5;
  d.cabecalho.observacao = "ENTREGAR NO DEPOSITO";
  return d;
}

void BM_Espelho200Itens(benchmark::State& state) {
  const TEspelhoDados dados = Pedido200Itens();
  const auto arquivo = std::filesystem::temp_directory_path() / ("espelho-bench-" + std::to_string(getpid()) + ".pdf");
  for (auto _ : state) DesenharEspelho(dados, arquivo);
  state.counters["itens"] = 200;
  state.counters["linhas_grade"] = static_cast<double>(dados.grade.size());
  state.counters["bytes_pdf"] = static_cast<double>(std::filesystem::file_size(arquivo));
  std::filesystem::remove(arquivo);
}
BENCHMARK(BM_Espelho200Itens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
