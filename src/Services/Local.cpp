// Storage places and what they hold (the read routes of TServiceLocal).
#include "Services/Local.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// The goods a place of `tipo` holds: table, the column shown as NUMERO and
// the one shown as PACOTE. Null table for a type that holds nothing listed.
struct ConteudoDoTipo {
  const char* tabela;
  const char* numero;
  const char* pacote;
};

// The type is compared exactly, so the caller trims it first. "EST" lists material lots from
// MAT_ITEN. Any other type, blank included, gives a null table, and Get then answers with empty
// "itens".
ConteudoDoTipo ConteudoDe(const std::string& tipo) {
  if (tipo == "EXP") return {"PEDIDO3", "NUMERO", "CAIXA"};
  if (tipo == "PCP") return {"PCP_PACOTE", "NUMERO", "PACOTE"};
  if (tipo == "EST") return {"MAT_ITEN", "CODIGO", "LOTE"};
  if (tipo == "TNG") return {"TNG_PROG", "NUMERO", "PARTIDA"};
  return {nullptr, nullptr, nullptr};
}

}  // namespace

bj::array TServiceLocal::Get(const std::string& sCodigo, const std::string& sEmpresa) {
  // A blank code is rejected before any query, so Get never lists every place.
  if (Blank(sCodigo)) throw std::runtime_error("Parâmetro de consulta inválido: codigo.");
  SqlParams p;
  db::DataSet local = Open(PrepareSQL("SELECT CODIGO, DESCRICAO, TIPO\nFROM " + DBLocal("LOCAL", sEmpresa) +
                                      "\nWHERE CODIGO = " + p(sCodigo)),
                           p);
  // An unknown place throws rather than answering [].
  if (local.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  local.first();
  // The place row exists here, so the converted object is dereferenced without a check; its keys
  // are lowercase ("codigo", "descricao", "tipo").
  bj::object place = *converter::TConverter::ForDataSet(local).RowToJSON(converter::ncLowerCase);

  bj::array itens;
  const ConteudoDoTipo conteudo = ConteudoDe(utils::Trim(FieldText(local, "TIPO")));
  if (conteudo.tabela) {
    SqlParams c;
    // Only the column and table names from ConteudoDe are pasted into the SQL; the place code is
    // bound. DISTINCT collapses repeated number and package pairs, and ORDER BY 1, 2 sorts by
    // number, then package.
    db::DataSet rows = Open(PrepareSQL(std::string("SELECT DISTINCT ") + conteudo.numero + " AS NUMERO, " +
                                       conteudo.pacote + " AS PACOTE\nFROM " + DBLocal(conteudo.tabela, sEmpresa) +
                                       "\nWHERE LOCAL = " + c(FieldValue(local, "CODIGO")) + "\nORDER BY 1, 2"),
                            c);
    // When the conversion yields nothing, "itens" stays an empty array, so the member is always
    // present.
    if (auto json = converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase))
      itens = std::move(*json);
  }
  place["itens"] = std::move(itens);
  return bj::array{std::move(place)};
}

bj::array TServiceLocal::GetLista(const std::string& sTipo, const std::string& sLiberado, const std::string& sEmpresa) {
  SqlParams p;
  std::string sql = "SELECT L.CODIGO, L.DESCRICAO, L.TIPO\nFROM " + DBLocal("LOCAL", sEmpresa) + " L\nWHERE 1=1";
  // An empty list from CodeList adds no type condition.
  if (const std::string tipos = p.CodeList(sTipo); !tipos.empty()) sql += "\nAND L.TIPO IN (" + tipos + ")";

  // The value is trimmed and uppercased, so " s " acts as "S"; any value other than S or N leaves
  // out the occupancy filter.
  const std::string liberado = utils::UpperCase(utils::Trim(sLiberado));
  if (liberado == "S" || liberado == "N") {
    std::string ocupado;
    // A place counts as occupied when a box, a production package or a dyeing lot row names it;
    // material lots and product rows are not considered.
    for (const char* tabela : {"PEDIDO3", "PCP_PACOTE", "TNG_PROG"}) {
      if (!ocupado.empty()) ocupado += " OR ";
      ocupado += std::string("EXISTS (SELECT 1 FROM ") + DBLocal(tabela, sEmpresa) + " G WHERE G.LOCAL = L.CODIGO)";
    }
    // For "S" the filter reads "AND NOT (EXISTS … OR EXISTS … OR EXISTS …)"; for "N" it reads the
    // same without NOT.
    sql += std::string("\nAND ") + (liberado == "S" ? "NOT " : "") + "(" + ocupado + ")";
  }
  sql += "\nORDER BY L.CODIGO";
  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  auto json = converter::TConverter::ForDataSet(rows).RowsToJSON(converter::ncLowerCase);
  // No rows gives [].
  return json ? std::move(*json) : bj::array{};
}

bj::array TServiceLocal::GetDocumentoLocal(const std::string& sNumero, const std::string& sEmpresa,
                                           const std::string& /*sTipo*/) {
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");
  SqlParams p;
  // The reserved items of the order, each with the smallest place code that
  // holds some of it, and that place's description.
  const std::string sql =
      "SELECT X.CODIGO, X.DESC_PRODUTO, X.COR, X.DESC_COR, X.TAM, X.QTDE, X.LOCAL, L.DESCRICAO AS DESC_LOCAL\n"
      "FROM (\n"
      "  SELECT PED_ITEN.CODIGO, PRODUTO.DESCRICAO AS DESC_PRODUTO, PED_ITEN.COR, CADCOR.DESCRICAO AS DESC_COR,\n"
      "    PED_ITEN.TAM, SUM(PED_RESERVA.QTDE) AS QTDE,\n"
      "    COALESCE((SELECT MIN(PL.LOCAL) FROM " +
      DBLocal("PA_LOCAL", sEmpresa) +
      " PL\n"
      "      WHERE PL.CODIGO = PED_ITEN.CODIGO AND PL.COR = PED_ITEN.COR AND PL.TAM = PED_ITEN.TAM\n"
      "      AND PL.QUANTIDADE > 0), '') AS LOCAL\n"
      "  FROM " +
      DBLocal("PED_ITEN", sEmpresa) + " PED_ITEN\n  LEFT JOIN " + DBLocal("PED_RESERVA", sEmpresa) +
      " PED_RESERVA ON (PED_RESERVA.NUMERO = PED_ITEN.NUMERO AND PED_RESERVA.CODIGO = PED_ITEN.CODIGO\n"
      "    AND PED_RESERVA.COR = PED_ITEN.COR AND PED_RESERVA.TAM = PED_ITEN.TAM)\n  LEFT JOIN " +
      DBLocal("PRODUTO", sEmpresa) + " PRODUTO ON (PRODUTO.CODIGO = PED_ITEN.CODIGO)\n  LEFT JOIN " +
      DBLocal("CADCOR", sEmpresa) + " CADCOR ON (CADCOR.COR = PED_ITEN.COR)\n  WHERE PED_ITEN.NUMERO = " + p(sNumero) +
      "\n  AND PED_RESERVA.QTDE > 0\n"
      "  GROUP BY PED_ITEN.CODIGO, PRODUTO.DESCRICAO, PED_ITEN.COR, CADCOR.DESCRICAO, PED_ITEN.TAM\n"
      ") X\nLEFT JOIN " +
      DBLocal("LOCAL", sEmpresa) + " L ON (L.CODIGO = X.LOCAL)\nORDER BY X.LOCAL, X.CODIGO, X.COR, X.TAM";
  // Only reservation rows with QTDE above zero reach the SUM, so items without one are left out.
  // An item that no PA_LOCAL row holds with a positive quantity gets LOCAL '' and a null
  // DESC_LOCAL. Rows are ordered by place, then item, colour and size.
  return RowsOrNotFound(Open(PrepareSQL(sql), p));
}

}  // namespace navro::services
