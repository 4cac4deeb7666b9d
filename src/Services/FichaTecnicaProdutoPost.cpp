// Technical-sheet write (POST "/FichaTecnicaProduto").
#include <stdexcept>
#include <tuple>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Platform/Json/Writer.h"
#include "Services/FichaTecnicaProduto.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

using engenharia::CorDaLinha;
using providers::TOperacaoLog;
namespace bj = boost::json;

// A line of the body: its colour rows as given, then as completed and checked.
struct TServiceFichaTecnicaProduto::Linha {
  std::vector<CorDaLinha> cores;
  std::vector<bool> corExiste;  // per entry of `cores`: a stored PCPFT3 row
  db::DataSet::Row modeloCor;   // the line's values in the columns of PCPFT3
  bool existe = false;          // the body names a stored line by its "id"
};

namespace {

const char* const kCorMalFormada = "Cada cor da ficha técnica deve ser um objeto com \"cor\" e \"cor_i\".";

std::vector<CorDaLinha> CoresDoCorpo(const bj::object& linha) {
  std::vector<CorDaLinha> cores;
  auto it = linha.find("cor");
  if (it == linha.end() || it->value().is_null()) return cores;
  if (!it->value().is_array()) throw std::runtime_error(kCorMalFormada);
  for (const bj::value& entrada : it->value().get_array()) {
    if (!entrada.is_object()) throw std::runtime_error(kCorMalFormada);
    const bj::object& o = entrada.get_object();
    const bj::value* cor = o.if_contains("cor");
    const bj::value* corI = o.if_contains("cor_i");
    auto textoCor = cor ? engenharia::TextoDoJson(*cor) : std::nullopt;
    auto textoCorI = corI ? engenharia::TextoDoJson(*corI) : std::nullopt;
    if (!textoCor || !textoCorI) throw std::runtime_error(kCorMalFormada);
    cores.push_back({*textoCor, *textoCorI});
  }
  return cores;
}

}  // namespace

boost::json::array TServiceFichaTecnicaProduto::Post(const std::string& sBody, const std::string& sEmpresa) {
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  const std::string tabLinhas = DBLocal("PCPFT2", sEmpresa);
  const std::string tabCores = DBLocal("PCPFT3", sEmpresa);

  // The body: line objects without their colour arrays, ids as integers.
  bj::array objetos;
  std::vector<Linha> extra(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (!body[i].is_object()) throw std::runtime_error("Cada linha da ficha técnica deve ser um objeto.");
    extra[i].cores = CoresDoCorpo(body[i].get_object());
    bj::object linha;
    for (const auto& member : body[i].get_object())
      if (member.key() != "cor") linha.emplace(member.key(), member.value());
    if (const bj::value* id = linha.if_contains("id"); id && !id->is_null()) {
      const auto numero = engenharia::InteiroDoJson(*id);
      if (!numero) throw std::runtime_error("id inválido: " + engenharia::TextoDoJson(*id).value_or(json::WriteJson(*id)));
      linha["id"] = *numero;
    }
    objetos.push_back(std::move(linha));
  }
  db::DataSet linhas = LoadRows(TableColumns(tabLinhas), objetos);
  const std::vector<db::Field>& camposCor = TableColumns(tabCores);
  for (std::size_t i = 0; i < objetos.size(); ++i) {
    db::DataSet modelo = LoadRows(camposCor, bj::array{objetos[i]});
    extra[i].modeloCor = modelo.rows().front();
  }

  linhas.moveTo(linhas.rowCount() - 1);
  const std::string produto = FieldText(linhas, "CODIGO");

  // Checks and numbering read inside the transaction that writes, after the
  // product's row is held: a concurrent write of the same sheet waits here.
  Connection().startTransaction();
  if (!Blank(produto)) TravarProduto(produto, sEmpresa);
  std::int64_t proximo = ProximoId(produto, sEmpresa);
  const std::vector<std::string> coresProduto = CoresDoProduto(produto, sEmpresa);

  for (std::size_t i = 0; i < linhas.rowCount(); ++i) {
    linhas.moveTo(i);
    Linha& linha = extra[i];
    const std::string tipo = FieldText(linhas, "TIPO");
    const std::string codigo = FieldText(linhas, "CODIGO");
    const std::string insumo = FieldText(linhas, "INSUMO");
    if (tipo != "P" && tipo != "M") throw std::runtime_error("Tipo inválido.");
    // A blank code would match every prototype (their CODIGO is '').
    if (Blank(codigo) || (!ExisteCodigo("PRODUTO", "CODIGO", codigo, sEmpresa) &&
                          !ExisteCodigo("PRODUTO", "PROTOTIPO", codigo, sEmpresa)))
      throw std::runtime_error("Codigo / Produto inválido.");
    if (codigo != produto) throw std::runtime_error("Todas as linhas da ficha técnica devem ser do mesmo produto.");
    if (Blank(insumo) || !ExisteCodigo(tipo == "P" ? "PRODUTO" : "MATERIAL", "CODIGO", insumo, sEmpresa))
      throw std::runtime_error("Insumo inválido.");
    for (const auto& [coluna, tabela, chave, mensagem] :
         {std::tuple{"SETOR", "CADFLUXO", "CODIGO", "Setor inválido."},
          {"APLICACAO", "PCPAPL", "CODIGO", "Aplicacao inválida."},
          {"PARTE", "TIPO_APL", "CODIGO", "Parte inválida."},
          {"FAIXA", "PCPFAIXA", "FAIXA", "Faixa inválida."}})
      if (!FieldIsNull(linhas, coluna) && !ExisteCodigo(tabela, chave, FieldText(linhas, coluna), sEmpresa))
        throw std::runtime_error(mensagem);

    if (FieldIsNull(linhas, "ID")) {
      SetFieldValue(linhas, "ID", proximo++);
    } else {
      SqlParams p;
      const bool guardada =
          Existe("SELECT ID FROM " + tabLinhas + "\nWHERE CODIGO = " + p(codigo) + "\nAND INSUMO = " + p(insumo) +
                     "\nAND ID = " + p(FieldValue(linhas, "ID")),
                 p);
      if (!guardada) throw std::runtime_error("id inválido: " + FieldText(linhas, "ID"));
      linha.existe = true;
    }

    for (CorDaLinha& falta : engenharia::CoresFaltantes(linha.cores, coresProduto)) linha.cores.push_back(falta);
    linha.corExiste.assign(linha.cores.size(), false);
    for (std::size_t c = 0; c < linha.cores.size(); ++c) {
      const CorDaLinha& cor = linha.cores[c];
      SqlParams pc;
      if (!Existe("SELECT CODIGO FROM " + DBLocal("PA_ITEN", sEmpresa) + "\nWHERE CODIGO = " + pc(codigo) +
                      "\nAND COR = " + pc(cor.cor),
                  pc))
        throw std::runtime_error("cor " + cor.cor + " não encontrada no produto " + codigo);
      if (cor.corInsumo != engenharia::kSemCorInsumo) {
        SqlParams pi;
        if (!Existe("SELECT CODIGO FROM " + DBLocal(tipo == "M" ? "MAT_ITEN" : "PA_ITEN", sEmpresa) +
                        "\nWHERE CODIGO = " + pi(insumo) + "\nAND COR = " + pi(cor.corInsumo),
                    pi))
          throw std::runtime_error("cor " + cor.corInsumo + " não cadastrada no insumo " + insumo);
      }
      if (linha.existe) {
        SqlParams pe;
        linha.corExiste[c] = Existe("SELECT COR FROM " + tabCores + "\nWHERE CODIGO = " + pe(codigo) + "\nAND INSUMO = " +
                                        pe(insumo) + "\nAND ID = " + pe(FieldValue(linhas, "ID")) + "\nAND COR = " +
                                        pe(cor.cor),
                                    pe);
      }
    }
  }

  db::DataSet cores(camposCor);
  for (std::size_t i = 0; i < linhas.rowCount(); ++i) {
    linhas.moveTo(i);
    const Linha& linha = extra[i];
    const db::Value id = FieldValue(linhas, "ID");
    if (linha.existe) {
      SqlParams p;
      std::string sql = "UPDATE " + tabLinhas + "\nSET CODIGO = CODIGO";
      for (const char* coluna :
           {"CONSUMO", "APLICACAO", "FAIXA", "PRECO", "TIPO", "POSICAO", "PARTE", "SETOR", "DEPOSITO"})
        if (!FieldIsNull(linhas, coluna)) sql += std::string(", ") + coluna + " = " + p(FieldValue(linhas, coluna));
      sql += "\nWHERE CODIGO = " + p(FieldValue(linhas, "CODIGO")) + "\nAND INSUMO = " +
             p(FieldValue(linhas, "INSUMO")) + "\nAND ID = " + p(id);
      Execute(PrepareSQL(sql), p);
    } else {
      InsertRow(tabLinhas, linhas);
    }

    for (std::size_t c = 0; c < linha.cores.size(); ++c) {
      cores.appendRow(linha.modeloCor);
      SetFieldValue(cores, "ID", id);
      SetFieldValue(cores, "COR", linha.cores[c].cor);
      SetFieldValue(cores, "COR_I", linha.cores[c].corInsumo);
      if (linha.corExiste[c]) {
        SqlParams p;
        std::string sql = "UPDATE " + tabCores + "\nSET CODIGO = CODIGO";
        for (const char* coluna : {"APLICACAO", "FAIXA", "COR_I"})
          if (!FieldIsNull(cores, coluna)) sql += std::string(", ") + coluna + " = " + p(FieldValue(cores, coluna));
        sql += "\nWHERE CODIGO = " + p(FieldValue(cores, "CODIGO")) + "\nAND INSUMO = " +
               p(FieldValue(cores, "INSUMO")) + "\nAND ID = " + p(id) + "\nAND COR = " + p(FieldValue(cores, "COR"));
        Execute(PrepareSQL(sql), p);
      } else {
        InsertRow(tabCores, cores);
      }
    }
  }

  GerarLogERP("CADASTRO DE CONSUMOS", "ALTERACAO DE CONSUMOS NO PRODUTO " + produto, TOperacaoLog::oplAlteracao,
              produto, "", sEmpresa);
  Connection().commitRetaining();

  return bj::array{bj::object{{"resultado", "Ficha técnica cadastrada com sucesso."},
                              {"insumos", *converter::TConverter::ForDataSet(linhas).RowsToJSON()}}};
}

}  // namespace navro::services
