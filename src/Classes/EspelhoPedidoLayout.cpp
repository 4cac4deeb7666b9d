#include "Classes/EspelhoPedidoLayout.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Pdf/BandReport.h"
#include "Platform/Pdf/Canvas.h"
#include "Utils/DateText.h"
#include "Utils/NumberFormat.h"
#include "Utils/Text.h"

namespace navro::classes {

namespace {

using pdf::Align;
using pdf::Box;
using pdf::Canvas;
using pdf::Family;
using pdf::Font;

constexpr double kLarguraBanda = 200;  // A4 less two margins of 5 mm
// Size and quantity columns print in 7 pt instead of 9 pt past this length.
constexpr std::size_t kColunasEmNove = 60;

Font Sans(double pt, bool bold = false) { return Font{.family = Family::Sans, .sizePt = pt, .bold = bold}; }

Font GradeFont(const std::string& text, bool bold) {
  const bool longo = utils::Trim(text).size() > kColunasEmNove;
  return Font{.family = Family::Mono, .sizePt = longo ? 7.0 : 9.0, .bold = bold};
}

std::string Inteiro(double v) { return utils::FormatarNumero(v, 0); }
std::string Moeda(double v) { return utils::FormatarNumero(v, 2); }

std::string DataCurta(const utils::Date& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.day % 100, d.month % 100, d.year % 100);
  return text;
}

// A right-aligned label ending just before its value at `valorX`.
void Rotulo(Canvas& c, double x, double y, double valorX, const std::string& text, const Font& font) {
  c.Text({x, y, std::max(valorX - x - 0.4, 1.0)}, text, font, Align::Right);
}

void CabecalhoDePagina(Canvas& c, const TEspelhoDados& d, const pdf::PageInfo& page) {
  const auto& e = d.empresa;
  if (!e.logo.empty()) c.Picture({0.5, 0.3, 25.1, 13.2}, e.logo);
  c.Text({27.3, 0.3, 150.8}, e.nome, Sans(12, true), Align::Center);
  Font titulo = Sans(12);
  titulo.underline = true;
  c.Text({27.3, 4.5, 150.8}, "Emissão de Pedido", titulo, Align::Center);
  c.Text({39.7, 10.3, 123.6}, e.endereco + " - " + e.bairro + " - " + e.cidade + " - " + e.estado, Sans(8),
         Align::Center);
  c.Text({39.7, 14.3, 123.6}, e.telefone + " - " + e.email, Sans(8), Align::Center);

  const Font f7 = Sans(7);
  const double passo = Canvas::LineHeight(f7);
  const std::string linhas[] = {DataCurta(d.emitidoEm.date), utils::FormatTime(d.emitidoEm.time),
                                "Pág.: " + std::to_string(page.number) + "/" + std::to_string(page.count),
                                "wEspelhoPF"};
  double y = 0;
  for (const auto& linha : linhas) {
    c.Text({180.2, y, 19.8}, linha, f7, Align::Right);
    y += passo;
  }
}

void CabecalhoDoPedido(Canvas& c, const TEspelhoDados& d) {
  const auto& p = d.cabecalho;
  const auto& r = d.representante;
  c.Line(0, 0, kLarguraBanda, 0);
  c.Line(0, 16.4, kLarguraBanda, 16.4);
  c.Line(0, 35.1, kLarguraBanda, 35.1);

  const Font b10 = Sans(10, true);
  c.Text({2.4, 1.9, 51.0}, "Numero: " + p.pedNume, b10);
  c.Text({54.0, 1.9, 56.0}, "Ped. Cliente: " + p.pedCcli, b10);
  c.Text({110.3, 1.9, 42.0}, "Emissão: " + p.dtEmissao, b10);
  c.Text({152.7, 1.9, 47.3}, "Entrega: " + p.dtEntrega, b10);

  const Font f8 = Sans(8);
  c.Text({1.7, 7.3, 21.2}, "Representante:", f8, Align::Right);
  c.Text({24.0, 7.3, 49.7}, r.codigo + " - " + r.nome, f8);
  c.Text({78.5, 7.3, 11.2}, "e-mail:", f8, Align::Right);
  c.Text({90.7, 7.3, 60.7}, r.email, f8);

  Rotulo(c, 1.9, 11.6, 23.3, "Condições Pagt:", f8);
  c.Text({23.3, 11.6, 47.4}, p.condicao, f8);
  Rotulo(c, 73.0, 11.6, 94.5, "Desconto:", f8);
  c.Text({94.5, 11.6, 8.7}, utils::FloatToStrBR(p.desconto) + "%", f8);
  c.Text({107.0, 11.6, 18.9}, "Tipo de Frete:", f8, Align::Right);
  c.Text({127.1, 11.6, 20.0}, p.cif == "0" ? "CIF" : "FOB", f8);

  struct Par {
    double y;
    const char* rotulo;
    std::string valor;
    const char* rotulo2;
    std::string valor2;
  };
  const Par linhas[] = {
      {17.7, "Cliente:", p.cliNome + " ", nullptr, ""},
      {22.0, "CNPJ:", p.cliCnpj, "Inscricao:", p.cliIest},
      {26.2, "Telefone:", p.cliTele, "e-mail:", p.cliMail},
      {30.4, "Entrega:", p.cliEnde, "CEP:", p.cliCep + " - " + p.cliCidade + " - " + p.cliUf},
  };
  for (const auto& l : linhas) {
    c.Text({1.6, l.y, 21.2}, l.rotulo, f8, Align::Right);
    c.Text({23.0, l.y, l.rotulo2 ? 71.5 : 116.7}, l.valor, f8);
    if (l.rotulo2) {
      Rotulo(c, 95.0, l.y, 116.4, l.rotulo2, f8);
      c.Text({116.4, l.y, 83.6}, l.valor2, f8);
    }
  }
}

void CabecalhoDoProduto(Canvas& c, const TLinhaGrade& linha) {
  const Font b8 = Sans(8, true);
  c.Text({0, 0, 32.0}, linha.codigo, b8);
  c.Text({32.0, 0, 124.0}, linha.descricao, b8);
  c.Text({43.1, 3.4, 116.0}, linha.dsTamanho, GradeFont(linha.dsTamanho, true));
  c.Text({159.0, 3.4, 10.0}, "Qtde.", b8, Align::Right);
  c.Text({171.0, 3.4, 11.0}, "Preço", b8, Align::Right);
  c.Text({184.1, 3.4, 15.0}, "Valor", b8, Align::Right);
  c.Line(0, 9.3, kLarguraBanda, 9.3);
}

void Detalhe(Canvas& c, const TLinhaGrade& linha) {
  const Font f8 = Sans(8);
  c.Text({1.0, 0, 41.0}, linha.dsCor, f8);
  c.Text({43.1, 0, 116.0}, linha.dsQuantidade, GradeFont(linha.dsQuantidade, false));
  c.Text({159.0, 0, 10.0}, Inteiro(linha.quantidade), f8, Align::Right);
  c.Text({171.0, 0, 11.0}, Moeda(linha.preco), f8, Align::Right);
  c.Text({184.1, 0, 15.0}, Moeda(linha.valor), f8, Align::Right);
}

void RodapeDoProduto(Canvas& c, double quantidade, double valor) {
  const Font b8 = Sans(8, true);
  Rotulo(c, 133.1, 0, 159.0, "Total do Produto:", b8);
  c.Text({159.0, 0, 10.0}, Inteiro(quantidade), Sans(8), Align::Right);
  c.Text({184.1, 0, 15.0}, Moeda(valor), Sans(8), Align::Right);
  c.Line(0, 4.5, kLarguraBanda, 4.5);
}

Font Observacao() {
  Font f = Sans(8);
  f.color = pdf::kRed;
  return f;
}

void RodapeDoPedido(Canvas& c, const TEspelhoDados& d, double alturaObservacao) {
  c.WrappedText({1.1, 0.3, 126.5, alturaObservacao}, d.cabecalho.observacao, Observacao());
  const TEspelhoTotais t = TotaisDoEspelho(d.grade, d.cabecalho.desconto);
  const Font b8 = Sans(8, true), f8 = Sans(8);
  // The labels end where "Totais:" ends; the longer ones reach further left.
  const double fimRotulo = 139.6 + 13.5;
  c.Text({139.6, 0, 13.5}, "Totais:", b8, Align::Right);
  c.Text({154.5, 0, 14.5}, Inteiro(t.quantidade), f8, Align::Right);
  c.Text({180.2, 0, 19.2}, Moeda(t.valor), f8, Align::Right);
  c.Text({fimRotulo - 40, 5.6, 40}, "Desconto:", b8, Align::Right);
  c.Text({180.2, 5.6, 19.2}, Moeda(t.desconto), f8, Align::Right);
  c.Text({fimRotulo - 40, 9.5, 40}, "Total Liquido do Pedido:", b8, Align::Right);
  c.Text({180.2, 9.5, 19.2}, Moeda(t.liquido), f8, Align::Right);
}

}  // namespace

TEspelhoTotais TotaisDoEspelho(const std::vector<TLinhaGrade>& grade, double percentualDesconto) {
  TEspelhoTotais t;
  for (const auto& linha : grade) {
    t.quantidade += linha.quantidade;
    t.valor += linha.valor;
  }
  t.desconto = t.valor * (percentualDesconto * 0.01);
  t.liquido = t.valor - t.desconto;
  return t;
}

void DesenharEspelho(const TEspelhoDados& d, const std::filesystem::path& arquivo) {
  const std::string fornecedor = kFornecedorNome;
  pdf::Canvas canvas(arquivo, {.title = "Emissão de Pedido " + d.cabecalho.pedNume,
                               .author = fornecedor,
                               .creator = fornecedor,
                               .subject = "FastReport PDF export"});
  pdf::BandReport report;
  report.margin = 5;
  report.pageHeader = {18.7, [&d](Canvas& c, const pdf::PageInfo& page) { CabecalhoDePagina(c, d, page); }};
  report.pageFooter = {3.2, [&fornecedor](Canvas& c, const pdf::PageInfo&) {
                         Font f = Sans(6);
                         f.italic = true;
                         c.Text({0, 0, kLarguraBanda}, fornecedor + " - " + kFornecedorTelefone, f, Align::Right);
                       }};

  report.bands.push_back({35.5, [&d](Canvas& c) { CabecalhoDoPedido(c, d); }});
  // Consecutive rows of the same product form one group.
  for (std::size_t i = 0; i < d.grade.size();) {
    std::size_t fim = i;
    double quantidade = 0, valor = 0;
    while (fim < d.grade.size() && d.grade[fim].codigo == d.grade[i].codigo) {
      quantidade += d.grade[fim].quantidade;
      valor += d.grade[fim].valor;
      ++fim;
    }
    const TLinhaGrade* primeira = &d.grade[i];
    report.bands.push_back({10.3, [primeira](Canvas& c) { CabecalhoDoProduto(c, *primeira); }});
    for (; i < fim; ++i) {
      const TLinhaGrade* linha = &d.grade[i];
      report.bands.push_back({5.5, [linha](Canvas& c) { Detalhe(c, *linha); }});
    }
    report.bands.push_back({5.5, [quantidade, valor](Canvas& c) { RodapeDoProduto(c, quantidade, valor); }});
  }
  // The observation stretches the order footer when it needs more room.
  const double alturaObservacao = std::max(17.7, canvas.LinesHeight(126.5, d.cabecalho.observacao, Observacao()));
  report.bands.push_back({std::max(18.5, alturaObservacao + 0.8),
                          [&d, alturaObservacao](Canvas& c) { RodapeDoPedido(c, d, alturaObservacao); }});

  report.Render(canvas);
  canvas.Finish();
}

}  // namespace navro::classes
