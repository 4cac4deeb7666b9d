#include "Services/Producao.h"

#include <stdexcept>

#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

std::string TServiceProducao::FiltroItem(SqlParams& p, const Item& item, const std::string& alias,
                                         const std::string& colunaSetor) {
  return "\nAND " + alias + "NUMERO = " + p(item.numero) + " AND " + alias + "PRODUTO = " + p(item.produto) +
         "\nAND " + alias + "CODIGO = " + p(item.insumo) + " AND " + alias + "POSICAO = " + p(item.posicao) +
         "\nAND " + alias + colunaSetor + " = " + p(item.setor);
}

std::string TServiceProducao::TurnoDoFuncionario(const std::string& funcionario, const std::string& empresa,
                                                 const std::string& mensagem) {
  if (Blank(funcionario)) throw std::runtime_error(mensagem);
  SqlParams p;
  db::DataSet r = Open(PrepareSQL("SELECT TURNO FROM " + DBLocal("PESSOAL", empresa) + "\nWHERE CODIGO = " +
                                  p(funcionario)),
                       p);
  if (r.empty()) throw std::runtime_error(mensagem);
  return FieldText(r, "TURNO");
}

void TServiceProducao::Travar(std::string sql, const SqlParams& p) {
  sql += "\nFOR UPDATE";
  if (Driver() == db::Dialect::FB) sql += " WITH LOCK";
  Open(PrepareSQL(sql), p);
}

void TServiceProducao::TravarFuncionario(const std::string& funcionario, const std::string& empresa) {
  SqlParams p;
  Travar("SELECT CODIGO FROM " + DBLocal("PESSOAL", empresa) + "\nWHERE CODIGO = " + p(funcionario), p);
}

bj::array TServiceProducao::PostProcessarBarraProducao(const std::string& sEmpresa, const std::string& sTipo,
                                                       const std::string& sBody) {
  const bj::object body = FirstBodyObject(sBody);
  const std::string funcionario = MemberText(body, "funcionario").value_or("");
  const std::string barra = utils::Trim(MemberText(body, "barra").value_or(""));
  if (Blank(funcionario)) throw std::runtime_error("Parâmetro inválido: funcionario.");
  if (Blank(barra)) throw std::runtime_error("Parâmetro inválido: barra.");
  const std::string tipo = Blank(sTipo) ? "M" : utils::UpperCase(utils::Trim(sTipo));

  if (tipo == "T") {
    SqlParams p;
    std::string sql = "SELECT OF1.NUMERO, OF1.CODIGO AS PRODUTO, PRODUTO.DESCRICAO AS DESC_PRODUTO\nFROM " +
                      DBLocal("OF1", sEmpresa) + " OF1\nLEFT JOIN " + DBLocal("PRODUTO", sEmpresa) +
                      " PRODUTO ON PRODUTO.CODIGO = OF1.CODIGO\nWHERE OF1.NUMERO = " + p(OrdemDoTicketTerceiro(barra));
    db::DataSet rows = Open(PrepareSQL(sql), p);
    if (rows.empty()) throw std::runtime_error("OP não encontrada.");
    return RowsOrNotFound(rows);
  }
  if (tipo != "M") throw std::runtime_error("Parâmetro inválido: tipo.");

  const TicketProducao t = LerTicketProducao(barra);
  const Item item{t.numero, t.produto, t.insumo, t.posicao, t.setor};
  const std::string ofSetor = DBLocal("OF_SETOR", sEmpresa);
  {  // the component must be worked in that sector at all, then the ticket's order
    SqlParams p;
    if (Open(PrepareSQL("SELECT NUMERO FROM " + ofSetor + "\nWHERE CODIGO = " + p(item.insumo) +
                        " AND SETOR = " + p(item.setor)),
             p)
            .empty())
      throw std::runtime_error("Item não encontrado no setor.");
  }
  // The ticket's order in that sector: no row is "OP não encontrada no setor.".
  SqlParams p;
  std::string sql =
      "SELECT OF_SETOR.NUMERO, OF_SETOR.SITUACAO, OF_SETOR.PRODUTO, PRODUTO.DESCRICAO AS DESC_PRODUTO,\n"
      "OF_SETOR.POSICAO, OF_SETOR.CODIGO AS INSUMO,\n"
      "CASE PCPFT.TIPO WHEN 'P' THEN INSUMO_P.DESCRICAO WHEN 'M' THEN INSUMO_M.DESCRICAO END AS DESC_INSUMO,\n"
      "OF_SETOR.SETOR, CADFLUXO.DESCRICAO AS DESC_SETOR,\n"
      "SUM(OF_SETOR.QTDE) AS QTDE, SUM(OF_SETOR.QTDE_B) AS QTDE_B\nFROM " +
      ofSetor + " OF_SETOR\nLEFT JOIN " + DBLocal("PRODUTO", sEmpresa) +
      " PRODUTO ON PRODUTO.CODIGO = OF_SETOR.PRODUTO\nLEFT JOIN " + DBLocal("PCPFT", sEmpresa) +
      " PCPFT ON PCPFT.CODIGO = OF_SETOR.PRODUTO AND PCPFT.CODIGO2 = OF_SETOR.CODIGO AND PCPFT.POSICAO = "
      "OF_SETOR.POSICAO\nLEFT JOIN " +
      DBLocal("PRODUTO", sEmpresa) + " INSUMO_P ON INSUMO_P.CODIGO = OF_SETOR.CODIGO\nLEFT JOIN " +
      DBLocal("MATERIAL", sEmpresa) + " INSUMO_M ON INSUMO_M.CODIGO = OF_SETOR.CODIGO\nLEFT JOIN " +
      DBLocal("CADFLUXO", sEmpresa) + " CADFLUXO ON CADFLUXO.CODIGO = OF_SETOR.SETOR\nWHERE 1=1" +
      FiltroItem(p, item, "OF_SETOR.", "SETOR") +
      "\nGROUP BY OF_SETOR.NUMERO, OF_SETOR.SITUACAO, OF_SETOR.PRODUTO, PRODUTO.DESCRICAO, OF_SETOR.POSICAO,\n"
      "OF_SETOR.CODIGO, PCPFT.TIPO, INSUMO_P.DESCRICAO, INSUMO_M.DESCRICAO, OF_SETOR.SETOR, CADFLUXO.DESCRICAO";
  db::DataSet rows = Open(PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("OP não encontrada no setor.");
  return RowsOrNotFound(rows);
}

bj::array TServiceProducao::GetSituacaoApontamentoProducao(const std::string& sNumero, const std::string& sInsumo,
                                                           const std::string& sPosicao, const std::string& sSetor,
                                                           const std::string& sProduto,
                                                           const std::string& sFuncionario,
                                                           const std::string& sEmpresa) {
  const Item item{sNumero, sProduto, sInsumo, sPosicao, sSetor};
  const std::string ofTempo = DBLocal("OF_TEMPO", sEmpresa);
  SqlParams p;
  std::string sql =
      "SELECT OF_SETOR.PROGRAMACAO, OF_TEMPO.DESCRICAO\nFROM " + DBLocal("OF_SETOR", sEmpresa) +
      " OF_SETOR\nLEFT JOIN " + ofTempo +
      " OF_TEMPO ON OF_TEMPO.NUMERO = OF_SETOR.NUMERO AND OF_TEMPO.CODIGO = OF_SETOR.CODIGO\n"
      "AND OF_TEMPO.POSICAO = OF_SETOR.POSICAO AND OF_TEMPO.PRODUTO = OF_SETOR.PRODUTO\n"
      "AND OF_TEMPO.MAQUINA = OF_SETOR.SETOR AND OF_TEMPO.SITUACAO = 'I' AND OF_TEMPO.CODFUN = " +
      p(sFuncionario) + "\nWHERE 1=1" + FiltroItem(p, item, "OF_SETOR.", "SETOR");
  db::DataSet work = Open(PrepareSQL(sql), p);
  const std::string programacao = work.empty() ? "" : FieldText(work, "PROGRAMACAO");
  const std::string descricao = work.empty() ? "" : FieldText(work, "DESCRICAO");

  SqlParams q;
  std::string postings = "SELECT OF_TEMPO.SITUACAO, DATA||' '||HR_INICIO AS MOMENTO\nFROM " + ofTempo +
                         " OF_TEMPO\nWHERE 1=1" + FiltroItem(q, item, "OF_TEMPO.", "MAQUINA") +
                         "\nAND OF_TEMPO.CODFUN = " + q(sFuncionario);
  if (!Blank(programacao)) postings += "\nAND OF_TEMPO.PROGRAMACAO = " + q(programacao);
  if (!Blank(descricao)) postings += "\nAND OF_TEMPO.DESCRICAO = " + q(descricao);
  postings += "\nGROUP BY OF_TEMPO.SITUACAO, DATA||' '||HR_INICIO\nORDER BY 2 DESC NULLS LAST";
  db::DataSet rows = Open(PrepareSQL(postings), q);
  const std::string situacao = rows.empty() ? "A" : FieldText(rows, "SITUACAO");
  return bj::array{bj::object{{"situacao", situacao}}};
}

}  // namespace navro::services
