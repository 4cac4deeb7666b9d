// Product lists: the product rows (GET "/Produto") and the same rows with
// their colour and size grids (GET "/Produto/:codigo", "/ProdutoLista").
#include "Services/Produto.h"

#include <map>
#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

namespace {

// The WHERE clause every product list shares, its values bound through `p`.
// Refuses a list without "data" and "codigo" and a "data" that is no date.
std::string Filtro(const std::string& sCodigo, const std::string& sData, const std::string& sColecao,
                   SqlParams& p) {
  // One of the two must be given; a collection alone would list every product.
  if (Blank(sData) && Blank(sCodigo))
    throw std::runtime_error("Parâmetro de consulta inválido: Obrigatório informar data ou codigo.");
  std::optional<db::DateTime> data;
  if (!Blank(sData)) {
    data = utils::ParseDateTime(sData);
    if (!data) throw std::runtime_error("data inválida.");
  }
  // Excludes rows whose code is the empty string, bound as a parameter.
  std::string where = "WHERE PRODUTO.CODIGO <> " + p(std::string());
  if (!Blank(sCodigo)) where += "\nAND PRODUTO.CODIGO = " + p(sCodigo);
  if (data) where += "\nAND PRODUTO.DT_ALTERA >= " + p(*data);
  // Each collection code is bound through `p`; an empty list adds no condition.
  if (const std::string colecoes = p.CodeList(sColecao); !colecoes.empty())
    where += "\nAND PRODUTO.COLECAO IN (" + colecoes + ")";
  return where;
}

// The product rows of the current page; "Nenhum registro encontrado." when none.
db::DataSet ProdutosDaPagina(TServiceProduto& s, const std::string& sCodigo, const std::string& sData,
                                    const std::string& sColecao, const std::string& sTabPre,
                                    const std::string& sEmpresa) {
  SqlParams p;
  // Correlated subquery: the highest PRECO_00 of the product, limited to one region when `sTabPre`
  // is given.
  std::string precoTabela = "SELECT MAX(TABPRECO.PRECO_00) FROM " + s.DBLocal("TABPRECO", sEmpresa) +
                            " TABPRECO WHERE TABPRECO.CODIGO = PRODUTO.CODIGO";
  // The region is bound before Filtro binds its values, which keeps the parameters in the order
  // they appear in the text: the subquery in the SELECT list comes before the WHERE.
  if (!Blank(sTabPre)) precoTabela += " AND TABPRECO.REGIAO = " + p(sTabPre);
  const std::string where = Filtro(sCodigo, sData, sColecao, p);
  const std::string sql =
      "SELECT PRODUTO.DATA_CAD, PRODUTO.CODIGO, PRODUTO.DESCRICAO, PRODUTO.CODIGO2, PRODUTO.ETIQUETA,\n"
      "PRODUTO.UNIDADE, PRODUTO_ECOM.TITULO AS TITULO_ECOMMERCE, PRODUTO_ECOM.DESCRICAO AS DESCRICAO_ECOMMERCE,\n"
      "PRODUTO.GRUPO, PRODUTO.LINHA, PRODUTO.FAMILIA, PRODUTO.STATUS, PRODUTO.ATIVO, PRODUTO.COLECAO,\n"
      "PRODUTO.DT_ALTERA, PRODUTO.FORNECEDOR, PRODUTO.LARGURA, PRODUTO.COMPRI, PRODUTO.ESPESSURA, PRODUTO.PESO,\n"
      "PRODUTO.ESTILISTA, PRODUTO.MODELISTA, PRODUTO.MARCA, PRODUTO.CODFIS, PRODUTO.CODSPED, PRODUTO.CODTRIB,\n"
      "PRODUTO.ORIGEM,\n(" + precoTabela + ") AS PRECO_TABELA\n"
      "FROM " + s.DBLocal("PRODUTO", sEmpresa) + " PRODUTO\n"
      "LEFT JOIN " + s.DBLocal("PRODUTO_ECOM", sEmpresa) + " PRODUTO_ECOM ON (PRODUTO_ECOM.CODIGO = PRODUTO.CODIGO)\n" +
      where + "\nORDER BY PRODUTO.DT_ALTERA, PRODUTO.CODIGO";
  // Only the current page is read; colours and sizes below are matched to these rows by code.
  db::DataSet rows = s.OpenPaged(s.PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return rows;
}

}  // namespace

boost::json::array TServiceProduto::Get(const std::string& sCodigo, const std::string& sData,
                                        const std::string& sColecao, const std::string& sTabPre,
                                        const std::string& sEmpresa) {
  // Same rows as GetList, without the colour and size arrays.
  return RowsOrNotFound(ProdutosDaPagina(*this, sCodigo, sData, sColecao, sTabPre, sEmpresa));
}

boost::json::array TServiceProduto::GetList(const std::string& sCodigo, const std::string& sData,
                                            const std::string& sColecao, const std::string& sTabPre,
                                            const std::string& sEmpresa) {
  db::DataSet produtos = ProdutosDaPagina(*this, sCodigo, sData, sColecao, sTabPre, sEmpresa);

  const std::string tabelas = "FROM " + DBLocal("PRODUTO", sEmpresa) + " PRODUTO\nINNER JOIN " +
                              DBLocal("PA_ITEN", sEmpresa) + " PA_ITEN ON (PA_ITEN.CODIGO = PRODUTO.CODIGO)\n";
  SqlParams pc;
  // Every statement gets its own SqlParams and its own Filtro call, since values are bound per
  // statement.
  const std::string whereCores = Filtro(sCodigo, sData, sColecao, pc);
  // Not paged: colours of every product the filter matches are read, and entries for products
  // outside the page go unused. Column 4 in the ORDER BY is ATIVO.
  db::DataSet cores = Open(
      PrepareSQL("SELECT DISTINCT PRODUTO.CODIGO, PRODUTO.DT_ALTERA, PA_ITEN.COR,\n"
                 "COALESCE(PA_ITEN.ATIVO, 'N') AS ATIVO\n" + tabelas + whereCores +
                 "\nORDER BY PRODUTO.DT_ALTERA, PRODUTO.CODIGO, PA_ITEN.COR, 4"),
      pc);
  SqlParams pt;
  const std::string whereTamanhos = Filtro(sCodigo, sData, sColecao, pt);
  // Sizes come in the order of their TABTAM.ACRESCIMO, then by size.
  db::DataSet tamanhos = Open(
      PrepareSQL("SELECT DISTINCT PRODUTO.CODIGO, PRODUTO.DT_ALTERA, PA_ITEN.TAM, TABTAM.ACRESCIMO\n" + tabelas +
                 "INNER JOIN " + DBLocal("TABTAM", sEmpresa) + " TABTAM ON (TABTAM.TAM = PA_ITEN.TAM)\n" +
                 whereTamanhos + "\nORDER BY PRODUTO.DT_ALTERA, PRODUTO.CODIGO, TABTAM.ACRESCIMO, PA_ITEN.TAM"),
      pt);

  struct Grade {
    boost::json::array cor, corAtiva, tam;
  };
  // A product with no grid rows gets a default Grade through operator[], so its "cor", "cor_ativa"
  // and "tam" are empty arrays.
  std::map<std::string, Grade> grades;
  for (cores.first(); !cores.eof(); cores.next()) {
    Grade& g = grades[FieldText(cores, "CODIGO")];
    g.cor.emplace_back(FieldText(cores, "COR"));
    // "cor" and "cor_ativa" grow together, so position i of both describes the same colour row.
    g.corAtiva.emplace_back(FieldText(cores, "ATIVO"));
  }
  for (tamanhos.first(); !tamanhos.eof(); tamanhos.next())
    grades[FieldText(tamanhos, "CODIGO")].tam.emplace_back(FieldText(tamanhos, "TAM"));

  boost::json::array out;
  for (produtos.first(); !produtos.eof(); produtos.next()) {
    // Column names become lower-case JSON keys before the grid arrays are added.
    boost::json::object row = *converter::TConverter::ForDataSet(produtos).RowToJSON(converter::ncLowerCase);
    const Grade& g = grades[FieldText(produtos, "CODIGO")];
    row["cor"] = g.cor;
    row["cor_ativa"] = g.corAtiva;
    row["tam"] = g.tam;
    out.emplace_back(std::move(row));
  }
  return out;
}

}  // namespace navro::services
