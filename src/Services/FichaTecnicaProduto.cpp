// Technical-sheet read and the look-ups its write shares.
#include "Services/FichaTecnicaProduto.h"

#include <algorithm>
#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

boost::json::array TServiceFichaTecnicaProduto::Get(const std::string& sCodigo, const std::string& sParte,
                                                    const std::string& sEmpresa, const std::string& sInsumo) {
  if (Blank(sCodigo)) throw std::runtime_error("Parâmetro de consulta inválido: codigo.");
  SqlParams p;
  std::string sql =
      "SELECT PCPFT2.CODIGO, PCPFT2.PARTE, PCPFT2.INSUMO, PCPFT2.ID, PCPFT2.CONSUMO, PCPFT2.APLICACAO,"
      "\nPCPFT2.FAIXA, PCPFT2.PRECO, PCPFT2.TIPO, PCPFT2.SETOR"
      "\nFROM " + DBLocal("PCPFT2", sEmpresa) + " PCPFT2"
      "\nWHERE PCPFT2.CODIGO = " + p(sCodigo);
  if (!Blank(sParte)) sql += "\nAND PCPFT2.PARTE = " + p(sParte);
  if (!Blank(sInsumo)) sql += "\nAND PCPFT2.INSUMO = " + p(sInsumo);
  db::DataSet linhas = Open(PrepareSQL(sql), p);
  if (linhas.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  SqlParams c;
  std::string sqlCores = "SELECT CODIGO, INSUMO, ID, COR, COR_I\nFROM " + DBLocal("PCPFT3", sEmpresa) +
                         "\nWHERE CODIGO = " + c(sCodigo);
  if (!Blank(sInsumo)) sqlCores += "\nAND INSUMO = " + c(sInsumo);
  db::DataSet cores = Open(PrepareSQL(sqlCores), c);

  bj::array insumos;
  const auto converter = converter::TConverter::ForDataSet(linhas);
  for (linhas.first(); !linhas.eof(); linhas.next()) {
    // Rebuilt rather than erased from: object::erase moves the last member into the gap.
    bj::object linha, lida = *converter.RowToJSON(converter::ncLowerCase);
    for (auto& member : lida)
      if (member.key() != "codigo") linha.emplace(member.key(), std::move(member.value()));
    bj::array corDaLinha;
    for (cores.first(); !cores.eof(); cores.next()) {
      if (FieldText(cores, "CODIGO") != FieldText(linhas, "CODIGO") ||
          FieldText(cores, "INSUMO") != FieldText(linhas, "INSUMO") || FieldText(cores, "ID") != FieldText(linhas, "ID"))
        continue;
      corDaLinha.push_back(bj::object{{"cor", FieldText(cores, "COR")}, {"cor_i", FieldText(cores, "COR_I")}});
    }
    linha["cor"] = std::move(corDaLinha);
    insumos.push_back(std::move(linha));
  }
  return bj::array{bj::object{{"codigo", sCodigo}, {"insumos", std::move(insumos)}}};
}

bool TServiceFichaTecnicaProduto::Existe(const std::string& sql, const SqlParams& p) {
  return !Open(PrepareSQL(sql), p).empty();
}

bool TServiceFichaTecnicaProduto::ExisteCodigo(const std::string& tabela, const std::string& coluna,
                                               const std::string& valor, const std::string& empresa) {
  SqlParams p;
  return Existe("SELECT " + coluna + " FROM " + DBLocal(tabela, empresa) + "\nWHERE " + coluna + " = " + p(valor), p);
}

void TServiceFichaTecnicaProduto::TravarProduto(const std::string& produto, const std::string& empresa) {
  SqlParams p;
  std::string sql = "SELECT CODIGO FROM " + DBLocal("PRODUTO", empresa) + "\nWHERE CODIGO = " + p(produto) +
                    "\nOR PROTOTIPO = " + p(produto) + "\nFOR UPDATE";
  if (Driver() == db::Dialect::FB) sql += " WITH LOCK";
  Open(PrepareSQL(sql), p);
}

std::int64_t TServiceFichaTecnicaProduto::ProximoId(const std::string& produto, const std::string& empresa) {
  auto maior = [&](const std::string& sql, const SqlParams& p) {
    db::DataSet r = Open(PrepareSQL(sql), p);
    return r.empty() ? std::int64_t{0} : static_cast<std::int64_t>(FieldNumber(r, "ID"));
  };
  SqlParams f;
  std::int64_t maximo = maior("SELECT MAX(ID) AS ID FROM " + DBLocal("PCPFT2", empresa) +
                                  " PCPFT2\nWHERE PCPFT2.CODIGO = " + f(produto),
                              f);
  // Production orders copy sheet lines with their numbers: a new line numbers above those too.
  SqlParams o;
  maximo = std::max(maximo, maior("SELECT MAX(PCPFTOF.ID) AS ID FROM " + DBLocal("OF1", empresa) + " OF1\nINNER JOIN " +
                                      DBLocal("PCPFTOF", empresa) + " PCPFTOF ON PCPFTOF.NUMERO = OF1.NUMERO" +
                                      "\nWHERE OF1.CODIGO = " + o(produto),
                                  o));
  return maximo + 1;
}

std::vector<std::string> TServiceFichaTecnicaProduto::CoresDoProduto(const std::string& produto,
                                                                     const std::string& empresa) {
  SqlParams p;
  db::DataSet r = Open(PrepareSQL("SELECT DISTINCT PA_ITEN.COR FROM " + DBLocal("PA_ITEN", empresa) +
                                  " PA_ITEN\nWHERE PA_ITEN.CODIGO = " + p(produto) + "\nORDER BY PA_ITEN.COR"),
                       p);
  std::vector<std::string> cores;
  for (r.first(); !r.eof(); r.next()) cores.push_back(FieldText(r, "COR"));
  return cores;
}

}  // namespace navro::services
