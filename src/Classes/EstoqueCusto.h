#pragma once
// The average-cost arithmetic of stock movements, free of any database: the
// movement reads the stock totals and the current cost, these functions say
// what the new average is.

namespace navro::classes {

// A finished-goods movement as the product's average cost sees it.
struct CustoProduto {
  bool saida = false;       // exit (true) or entry
  double custo = 0;         // c: unit cost of the movement
  double quantidade = 0;    // q: quantity in the movement's unit
  double fatorUnidade = 1;  // o: registered units per movement unit
  double estoque = 0;       // S: the product's stock over all its rows, before the movement
  double custoAtual = 0;    // C: the product's current average cost
};

// The product's average cost after the movement. With w = q × o and B = w × c:
// - no usable movement (c ≤ 0 or w ≤ 0, e.g. a cost that was not loaded or a
//   unit without factor): the current cost C is kept, never 0;
// - no stock or no current cost (S ≤ 0 or C ≤ 0): the movement's cost c;
// - entry: (B + S × C) / (w + S);
// - exit: C when the stock left u = S − w is at most 0.01 (the whole stock
//   leaves); 0 when the value left S × C − B is below 0.01; else
//   (S × C − B) / u. An exit at the current cost keeps it.
// Not rounded (the column rounds).
double CustoMedioProduto(const CustoProduto& m);

// A raw-material movement as the material's average price sees it.
struct PrecoMaterial {
  bool saida = false;     // exit (true) or entry
  double quantidade = 0;  // q
  double valor = 0;       // value of the movement: unit cost × q
  double estoque = 0;     // Q: the stock of the material's colour
  double precoAtual = 0;  // P: the colour's current average price
};

// The material's average price after the movement, rounded to 4 places
// (halves away from zero). With V = Q × P:
// - no usable movement (q ≤ 0 or value ≤ 0, e.g. a cost that was not
//   loaded): the current price P is kept (0 when below 0);
// - no stock or no current price (Q ≤ 0 or P ≤ 0): value / q;
// - exit: d = V − value; 0 when d < 0.01; else d / (Q − q), or P when the
//   whole stock leaves (Q − q = 0);
// - entry: (V + value) / (Q + q), or P when Q + q is 0.
double PrecoMedioMaterial(const PrecoMaterial& m);

// `value` rounded to 4 decimal places, halves away from zero.
double Arredonda4(double value);

}  // namespace navro::classes
