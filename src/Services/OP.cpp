#include "Services/OP.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

std::string NumeroOf(const bj::object& row) {
  const bj::value* v = row.if_contains("numero");
  return v && v->is_string() ? std::string(v->as_string()) : "";
}

// "a,b," → ["a","b"]: the aggregate ends with a blank entry when a part is blank.
bj::array SplitPartes(const bj::value* partes) {
  bj::array out;
  if (!partes || !partes->is_string()) return out;
  const std::string text(partes->as_string());
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) {
      if (!part.empty()) out.emplace_back(part);
      break;
    }
    out.emplace_back(part);
    start = comma + 1;
  }
  return out;
}

}  // namespace

bj::array TServiceOP::Get(const std::string& sEmissao, const std::string& sNumero, const std::string& sTipo,
                          const std::string& sImpof, const std::string& sEmpresa) {
  if (Blank(sNumero) && Blank(sEmissao)) throw std::runtime_error("Parâmetro de consulta inválido: emissao.");
  std::optional<db::Date> emissao;
  if (!Blank(sEmissao)) {
    emissao = utils::ParseDate(sEmissao);
    if (!emissao) throw std::runtime_error("emissao inválida.");
  }
  std::string impof = sImpof;
  for (char& c : impof)
    if (c == ',') c = ';';

  const std::string tabOrder = DBLocal("OF1", sEmpresa);
  const auto filters = [&](SqlParams& p) {
    std::string where = "\nWHERE 1=1";
    if (emissao) where += "\nAND OF1.DT_INICIO >= " + p(*emissao);
    if (!Blank(sNumero)) where += "\nAND OF1.NUMERO = " + p(sNumero);
    if (!Blank(sTipo)) where += "\nAND OF1.TIPO = " + p(sTipo);
    if (!Blank(impof)) where += "\nAND OF1.IMPOF IN (" + p.CodeList(impof) + ")";
    return where;
  };

  SqlParams p;
  const db::DataSet orders = OpenPaged(
      PrepareSQL("SELECT OF1.NUMERO, OF1.PARTE, OF1.CODIGO, OF1.DT_INICIO, OF1.PERIODO,\n"
                 "LIST[DISTINCT PCPFTOF.PARTE, ',', PCPFTOF.PARTE] AS PARTES,\n"
                 "OF1.PEDIDO, OF1.TIPO, OF1.IMPOF, OF1.CODCLI, OF1.DESCRICAO, OF1.MAQUINA, OF1.SEQUENCIAL,\n"
                 "TIPO_OP.DEPOSITO\nFROM " + tabOrder + " OF1\n"
                 "LEFT JOIN " + DBLocal("PCPFTOF", sEmpresa) + " PCPFTOF ON (PCPFTOF.NUMERO = OF1.NUMERO)\n"
                 "LEFT JOIN " + DBLocal("TIPO_OP", sEmpresa) + " TIPO_OP ON (OF1.TIPO_OP = TIPO_OP.CODIGO)" +
                 filters(p) +
                 "\nGROUP BY OF1.NUMERO, OF1.PARTE, OF1.CODIGO, OF1.DT_INICIO, OF1.PERIODO, OF1.PEDIDO, OF1.TIPO,\n"
                 "OF1.IMPOF, OF1.CODCLI, OF1.DESCRICAO, OF1.MAQUINA, OF1.SEQUENCIAL, TIPO_OP.DEPOSITO\n"
                 "ORDER BY OF1.DT_INICIO, OF1.NUMERO"),
      p);
  bj::array answer = RowsOrNotFound(orders);

  SqlParams q;
  const db::DataSet items = Open(
      PrepareSQL("SELECT OF1.NUMERO, OF1.DT_INICIO, OF_ITEN.COR, OF_ITEN.TAM, PA_ITEN.BARRACLI, OF_ITEN.QTDE,\n"
                 "OF_ITEN.QTDE_B, TABTAM.ACRESCIMO, PA_ITEN.BARRA\nFROM " + tabOrder + " OF1\n"
                 "INNER JOIN " + DBLocal("OF_ITEN", sEmpresa) + " OF_ITEN ON (OF_ITEN.NUMERO = OF1.NUMERO)\n"
                 "LEFT JOIN (SELECT CODIGO, COR, TAM, MAX(BARRACLI) AS BARRACLI, MAX(BARRA) AS BARRA\nFROM " +
                 DBLocal("PA_ITEN", sEmpresa) +
                 "\nGROUP BY CODIGO, COR, TAM) PA_ITEN ON (PA_ITEN.CODIGO = OF1.CODIGO AND PA_ITEN.COR = OF_ITEN.COR\n"
                 "AND PA_ITEN.TAM = OF_ITEN.TAM)\n"
                 "LEFT JOIN " + DBLocal("TABTAM", sEmpresa) + " TABTAM ON (TABTAM.TAM = OF_ITEN.TAM)" + filters(q) +
                 "\nORDER BY OF1.DT_INICIO, OF1.NUMERO, OF_ITEN.COR, TABTAM.ACRESCIMO"),
      q);
  const bj::array itemRows =
      converter::TConverter::ForDataSet(items).RowsToJSON(converter::ncLowerCase).value_or(bj::array{});

  std::map<std::string, bj::array> itemsOfOrder;
  for (const bj::value& v : itemRows) {
    if (!v.is_object()) continue;
    // Copied member by member: erasing from a JSON object would reorder its members.
    bj::object item;
    for (const auto& member : v.as_object())
      if (member.key() != "numero" && member.key() != "dt_inicio" && member.key() != "acrescimo")
        item.emplace(member.key(), member.value());
    itemsOfOrder[NumeroOf(v.as_object())].push_back(std::move(item));
  }
  for (bj::value& v : answer) {
    if (!v.is_object()) continue;
    bj::object& order = v.as_object();
    order["partes"] = SplitPartes(order.if_contains("partes"));
    auto found = itemsOfOrder.find(NumeroOf(order));
    order["itens"] = found == itemsOfOrder.end() ? bj::array{} : found->second;
  }
  return answer;
}

bj::array TServiceOP::GetMovimentacao(const std::string& sNumero, const std::string& sParte, const std::string& sSetor,
                                      const std::string& sCodcli, const std::string& sEmpresa) {
  const std::string tabOrder = DBLocal("OF1", sEmpresa);
  SqlParams po;
  const db::DataSet order =
      Open(PrepareSQL("SELECT OF1.CODIGO FROM " + tabOrder + " OF1 WHERE OF1.NUMERO = " + po(sNumero)), po);
  if (order.empty()) throw std::runtime_error("op inválida.");
  const std::string produto = FieldText(order, "CODIGO");

  SqlParams p;
  std::string sql =
      "SELECT FACCAO.COR, FACCAO.TAM, PA_ITEN.BARRACLI, PA_ITEN.BARRA, SUM(FACCAO.QT_ORIG) AS QT_ORIG,\n"
      "SUM(FACCAO.QUANT) AS QUANT, SUM(FACCAO.QUANT_2) AS QUANT_2, SUM(FACCAO.QUANT_I) AS QUANT_I, FACCAO.CODCLI\n"
      "FROM " + tabOrder + " OF1\n"
      "LEFT JOIN " + DBLocal("FACCAO", sEmpresa) + " FACCAO ON (FACCAO.NUMERO = OF1.NUMERO)\n"
      "LEFT JOIN (SELECT CODIGO, COR, TAM, MAX(BARRACLI) AS BARRACLI, MAX(BARRA) AS BARRA\nFROM " +
      DBLocal("PA_ITEN", sEmpresa) +
      "\nGROUP BY CODIGO, COR, TAM) PA_ITEN ON (PA_ITEN.CODIGO = FACCAO.CODIGO AND PA_ITEN.COR = FACCAO.COR\n"
      "AND PA_ITEN.TAM = FACCAO.TAM)\n"
      "WHERE OF1.NUMERO = " + p(sNumero) + "\nAND FACCAO.PARTE = " + p(sParte) + "\nAND FACCAO.OP = " + p(sSetor);
  if (!Blank(sCodcli)) sql += "\nAND FACCAO.CODCLI = " + p(sCodcli);
  sql += "\nGROUP BY FACCAO.COR, FACCAO.TAM, PA_ITEN.BARRACLI, PA_ITEN.BARRA, FACCAO.CODCLI";
  bj::array rows = RowsOrNotFound(Open(PrepareSQL(sql), p));
  return bj::array{bj::object{{"numero", sNumero}, {"parte", sParte}, {"setor", sSetor}, {"codigo", produto},
                              {"itens", std::move(rows)}}};
}

bj::array TServiceOP::GetConsumos(const std::string& sNumero, const std::string& sSetor, const std::string& sLote,
                                  const std::string& sInsumo, const std::string& sCor_i, const std::string& sEmpresa) {
  SqlParams p;
  std::string sql =
      "SELECT DISTINCT PCPFTOF.PARTE, PCPFTOF.INSUMO, PCPFTOF.COR_I, MAT_ITEN.LOTE, MATERIAL.LARGURA,\n"
      "MATERIAL.GRAMATURA, MATERIAL.CODCLI, (PCPFTOF.CONSUMO * OF1.ATIVOS) AS CONSUMO\n"
      "FROM " + DBLocal("OF1", sEmpresa) + " OF1\n"
      "LEFT JOIN " + DBLocal("PCPFTOF", sEmpresa) + " PCPFTOF ON (PCPFTOF.NUMERO = OF1.NUMERO)\n"
      "LEFT JOIN " + DBLocal("MATERIAL", sEmpresa) + " MATERIAL ON (MATERIAL.CODIGO = PCPFTOF.INSUMO)\n"
      "LEFT JOIN " + DBLocal("MAT_ITEN", sEmpresa) +
      " MAT_ITEN ON (MAT_ITEN.CODIGO = PCPFTOF.INSUMO AND MAT_ITEN.COR = PCPFTOF.COR_I)\n"
      "WHERE 1=1";
  if (!Blank(sNumero)) sql += "\nAND OF1.NUMERO = " + p(sNumero);
  if (!Blank(sSetor)) sql += "\nAND PCPFTOF.SETOR = " + p(sSetor);
  if (!Blank(sLote)) sql += "\nAND MAT_ITEN.LOTE = " + p(sLote);
  if (!Blank(sInsumo)) sql += "\nAND PCPFTOF.INSUMO = " + p(sInsumo);
  if (!Blank(sCor_i)) sql += "\nAND PCPFTOF.COR_I = " + p(sCor_i);
  return RowsOrNotFound(Open(PrepareSQL(sql), p));
}

}  // namespace navro::services
