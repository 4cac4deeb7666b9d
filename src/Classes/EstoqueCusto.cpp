#include "Classes/EstoqueCusto.h"

#include <algorithm>
#include <cmath>

namespace navro::classes {

double CustoMedioProduto(const CustoProduto& m) {
  const double w = m.quantidade * m.fatorUnidade;
  if (m.custo <= 0 || w <= 0) return m.custoAtual;
  const double b = w * m.custo;
  const double s = m.estoque, c = m.custoAtual;
  if (s <= 0 || c <= 0) return m.custo;
  if (!m.saida) return (b + s * c) / (w + s);
  const double restante = s - w;
  if (restante <= 0.01) return c;
  const double valorRestante = s * c - b;
  if (valorRestante < 0.01) return 0;
  return valorRestante / restante;
}

double Arredonda4(double value) { return std::round(value * 10000.0) / 10000.0; }

double PrecoMedioMaterial(const PrecoMaterial& m) {
  const double q = m.quantidade, p = m.precoAtual;
  const double v = m.estoque * p;
  if (q <= 0 || m.valor <= 0) return Arredonda4(std::max(p, 0.0));
  if (m.estoque <= 0 || p <= 0) return Arredonda4(m.valor / q);
  if (m.saida) {
    const double d = v - m.valor;
    if (d < 0.01) return 0;
    const double restante = m.estoque - q;
    return restante == 0 ? p : Arredonda4(d / restante);
  }
  const double total = m.estoque + q;
  return total == 0 ? p : Arredonda4((v + m.valor) / total);
}

}  // namespace navro::classes
