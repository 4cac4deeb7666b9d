// Item resolution and the free-stock check of an order's items.
#include <stdexcept>

#include "Services/Pedido.h"
#include "Services/PedidoFields.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {


// Resolves an item by code, colour and size, or by barcode, and returns its key with catalogue
// data. Products ("P") and materials ("M") use separate tables, and an item that is not found
// throws with every key it was given.
TServicePedido::ItemEncontrado TServicePedido::ValidarItem(const std::string& tipo, const std::string& barra,
                                                           const std::string& empresa, const std::string& codigo,
                                                           const std::string& cor, const std::string& tam) {
  const std::string kind = utils::Trim(tipo);
  if (kind != "P" && kind != "M") throw std::runtime_error("tipo inválido");
  // Materials have no size, so code and colour are enough for "M", while products also need the
  // size. Example: "P" with code and colour but no size and no barcode runs no query and throws.
  const bool porCodigo = !Blank(codigo) && !Blank(cor) && (kind == "M" || !Blank(tam));
  const bool temBarra = !Blank(barra);

  db::DataSet found;
  if (kind == "P") {
    // Product data comes from the default company's catalogue.
    const std::string select =
        "SELECT DISTINCT PA_ITEN.CODIGO, PA_ITEN.COR, PA_ITEN.TAM, PRODUTO.LINHA, PRODUTO.GRUPO, PRODUTO.MARCA,\n"
        "COLECAO.RESERVAR\n";
    const std::string joins =
        "LEFT JOIN " + DBLocal("PRODUTO", "") + " PRODUTO ON (PRODUTO.CODIGO = PA_ITEN.CODIGO)\n"
        "LEFT JOIN " + DBLocal("COLECAO", "") + " COLECAO ON (COLECAO.CODIGO = PRODUTO.COLECAO)\n";
    // When both the code triple and a barcode are given, the code triple is looked up first.
    if (porCodigo || temBarra) {
      SqlParams b;
      std::string where = porCodigo ? "WHERE PA_ITEN.CODIGO = " + b(codigo) : "WHERE PA_ITEN.BARRA = " + b(barra);
      where += porCodigo ? " AND PA_ITEN.COR = " + b(cor) + " AND PA_ITEN.TAM = " + b(tam) : " AND PA_ITEN.BARRA <> ''";
      found = Open(PrepareSQL(select + "FROM " + DBLocal("PA_ITEN", empresa) + " PA_ITEN\n" + joins + where), b);
    }
    // A barcode not found on PA_ITEN is tried in PA_BARRA, joined back to PA_ITEN by code, colour
    // and size.
    if (found.empty() && temBarra) {
      SqlParams b;
      found = Open(PrepareSQL(select + "FROM " + DBLocal("PA_BARRA", empresa) + " PA_BARRA\nINNER JOIN " +
                               DBLocal("PA_ITEN", empresa) +
                               " PA_ITEN ON (PA_ITEN.CODIGO = PA_BARRA.CODIGO AND PA_ITEN.COR = PA_BARRA.COR AND "
                               "PA_ITEN.TAM = PA_BARRA.TAM)\n" +
                               joins + "WHERE PA_BARRA.BARRA = " + b(barra)), b);
    }
  } else if (porCodigo || temBarra) {
    SqlParams b;
    std::string where = porCodigo ? "WHERE CODIGO = " + b(codigo) : "WHERE BARRA = " + b(barra);
    where += porCodigo ? " AND COR = " + b(cor) : " AND BARRA <> ''";
    found = Open(PrepareSQL("SELECT CODIGO, COR FROM " + DBLocal("MAT_ITEN", empresa) + "\n" + where), b);
  }
  if (found.empty())
    throw std::runtime_error("Item não existe Codigo: " + codigo + " Cor: " + cor + " Tam: " + tam +
                             " Barra: " + barra);

  // Several rows can match, since DISTINCT only drops exact duplicates; the first row is used.
  found.first();
  // Materials have no size, line, group or brand, so those come back as "0" and the reservation
  // flag as empty.
  if (kind == "M") return {FieldText(found, "CODIGO"), FieldText(found, "COR"), "0", "0", "0", "0", ""};
  return {FieldText(found, "CODIGO"), FieldText(found, "COR"),   FieldText(found, "TAM"),     FieldText(found, "LINHA"),
          FieldText(found, "GRUPO"),  FieldText(found, "MARCA"), FieldText(found, "RESERVAR")};
}

// Per code, colour and size: stock quantity, plus open PEDIDO3 quantity, minus open item quantity
// on orders with BLOQUEIO '1', summed, then minus the requested quantity. Example: 10 + 2 - 5 = 7,
// and a request of 4 leaves 3. A negative result means the stock does not cover the request.
double TServicePedido::SaldoEstoque(const std::string& codigo, const std::string& cor, long long quantidade,
                                    const std::string& empresa, const std::vector<std::string>& colecoes,
                                    const std::string& barra, const std::string& deposito, const std::string& tam) {
  SqlParams b;
  std::string colecaoFilter;
  // With no collections, both order sums count every order of the company.
  if (!colecoes.empty()) {
    std::string list;
    for (const std::string& c : colecoes) list += (list.empty() ? "" : ",") + b(c);
    colecaoFilter = " AND P.COLECAO IN (" + list + ")";
  }
  auto sameSku = [](const std::string& alias) {
    return alias + ".CODIGO = PA_ITEN.CODIGO AND " + alias + ".COR = PA_ITEN.COR AND " + alias +
           ".TAM = PA_ITEN.TAM";
  };
  const std::string pedido = DBLocal("PEDIDO", empresa);

  std::string sql =
      "SELECT SUM(SALDO) AS SALDO FROM (\n"
      "SELECT PRODUTO.CODIGO, PA_ITEN.CODIGO AS CODIGO_PA, PA_ITEN.COR, PA_ITEN.TAM, TABTAM.ACRESCIMO,\n"
      "COALESCE(SUM(PA_ITEN.QUANTIDADE), 0)\n"
      "+ COALESCE((SELECT SUM(P3.QTDE) FROM " + DBLocal("PEDIDO3", empresa) + " P3 INNER JOIN " + pedido +
      " P ON (P.NUMERO = P3.NUMERO)\n  WHERE " + sameSku("P3") + " AND P3.QTDE > 0" + colecaoFilter + "), 0)\n"
      "- COALESCE((SELECT SUM(I.QTDE) FROM " + DBLocal("PED_ITEN", empresa) + " I INNER JOIN " + pedido +
      " P ON (P.NUMERO = I.NUMERO)\n  WHERE " + sameSku("I") + " AND I.QTDE > 0 AND P.BLOQUEIO = '1'" +
      colecaoFilter + "), 0) AS SALDO\n"
      "FROM " + DBLocal("PRODUTO", empresa) + " PRODUTO\n"
      "LEFT JOIN " + DBLocal("PA_ITEN", empresa) + " PA_ITEN ON (PA_ITEN.CODIGO = PRODUTO.CODIGO)\n"
      "LEFT JOIN " + DBLocal("TABTAM", empresa) + " TABTAM ON (TABTAM.TAM = PA_ITEN.TAM)\n"
      "WHERE PRODUTO.CODIGO = ";
  sql += b(codigo);
  // The barcode narrows the stock only when neither colour nor size is given.
  if (Blank(cor) && Blank(tam) && !Blank(barra)) sql += "\nAND PA_ITEN.BARRA = " + b(barra);
  if (!Blank(cor)) sql += "\nAND PA_ITEN.COR = " + b(cor);
  if (!Blank(tam)) sql += "\nAND PA_ITEN.TAM = " + b(tam);
  // A deposit restricts the stock rows only; the order sums are not filtered by deposit.
  if (!Blank(deposito)) sql += "\nAND PA_ITEN.DEPOSITO = " + b(deposito);
  sql += "\nGROUP BY PRODUTO.CODIGO, PA_ITEN.CODIGO, PA_ITEN.COR, PA_ITEN.TAM, TABTAM.ACRESCIMO\n) ESTOQUE";

  db::DataSet rows = Open(PrepareSQL(sql), b);
  rows.first();
  return FieldNumber(rows, "SALDO") - static_cast<double>(quantidade);
}

}  // namespace navro::services
