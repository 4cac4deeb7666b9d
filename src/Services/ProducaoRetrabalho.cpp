// Rework of a work item: an employee starts it in a sector (a new item there,
// or the same item with its done quantity taken back) and finishes it later.
// An employee has at most one rework open.
#include <stdexcept>

#include "Classes/EstoqueTransacao.h"
#include "Services/HeaderItemsBody.h"
#include "Services/Producao.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// Both the LOCAL of a sector row opened as rework and the DESCRICAO of its time posting carry this
// text, so the lookups below can find the rows the start inserted.
const char* const kRetrabalho = "Retrabalho";

}  // namespace

bj::array TServiceProducao::PostProcessarRetrabalho(const std::string& sNumero, const std::string& sInsumo,
                                                    const std::string& sPosicao, const std::string& sSetor,
                                                    const std::string& sProduto, const std::string& sFuncionario,
                                                    const std::string& sEmpresa, const std::string& sBody) {
  const bj::object body = FirstBodyObject(sBody);
  // A missing or blank "setor_retrabalho" becomes empty and is refused inside the transaction; a
  // blank "qtde" reads as 0.
  const std::string setorRetrabalho = utils::Trim(MemberText(body, "setor_retrabalho").value_or(""));
  const double q = QuantidadeApontada(MemberText(body, "qtde").value_or(""));

  // `item` is the work item in the sector the rework comes from; `noRetrabalho` is the same item
  // in the rework sector, which locates an open rework row and its time posting.
  const Item item{sNumero, sProduto, sInsumo, sPosicao, sSetor};
  Item noRetrabalho = item;
  noRetrabalho.setor = setorRetrabalho;
  const std::string ofSetor = DBLocal("OF_SETOR", sEmpresa);
  const std::string ofTempo = DBLocal("OF_TEMPO", sEmpresa);
  std::string resultado;

  classes::EmTransacao(Connection(), [&] {
    SqlParams pi;
    // Total quantity of the item in its current sector; no rows means the order, item or sector
    // does not match and nothing is written.
    db::DataSet trabalho =
        Open(PrepareSQL("SELECT OF_SETOR.NUMERO, OF_SETOR.PROGRAMACAO, SUM(OF_SETOR.QTDE) AS QTDE\nFROM " + ofSetor +
                        " OF_SETOR\nWHERE 1=1" + FiltroItem(pi, item, "OF_SETOR.", "SETOR") +
                        "\nGROUP BY OF_SETOR.NUMERO, OF_SETOR.PROGRAMACAO"),
             pi);
    if (trabalho.empty()) throw std::runtime_error("Ordem de produção inválida.");
    const std::string turno = TurnoDoFuncionario(sFuncionario, sEmpresa, "Funcionário inválido.");
    // Rework cannot exceed what the source sector produced: QTDE 10 with q 12 throws, while q 10
    // passes.
    if (q > FieldNumber(trabalho, "QTDE"))
      throw std::runtime_error("Quantidade de retrabalho maior que a quantidade produzida. Impossível continuar.");
    if (Blank(setorRetrabalho)) throw std::runtime_error("Setor de retrabalho inválido.");
    const std::string programacao = FieldText(trabalho, "PROGRAMACAO");
    // Every rework posting of the employee queues here: one open rework at most.
    TravarFuncionario(sFuncionario, sEmpresa);

    // The employee's open ('I') row of the item in the rework sector that a rework start tagged
    // with kRetrabalho.
    auto itemEmRetrabalho = [&](SqlParams& p) {
      return FiltroItem(p, noRetrabalho, "", "SETOR") + "\nAND SITUACAO = 'I' AND COALESCE(LOCAL, '') = " +
             p(std::string(kRetrabalho)) + " AND CODFUN = " + p(sFuncionario);
    };
    // Time postings keep the sector in MAQUINA (the start inserts setorRetrabalho there), so the
    // item filter is applied on that column.
    auto postagemAberta = [&](SqlParams& p, const Item& onde) {
      return FiltroItem(p, onde, "", "MAQUINA") + "\nAND SITUACAO = 'I' AND CODFUN = " + p(sFuncionario);
    };

    SqlParams pr;
    db::DataSet emCurso = Open(PrepareSQL("SELECT QTDE, QTDE_B FROM " + ofSetor + "\nWHERE 1=1" + itemEmRetrabalho(pr)), pr);
    // An open rework row means this call finishes it; without one the call starts a new rework.
    if (!emCurso.empty()) {
      SqlParams pa;
      db::DataSet aberto = Open(PrepareSQL("SELECT HR_INICIO FROM " + ofTempo + "\nWHERE 1=1" +
                                           postagemAberta(pa, noRetrabalho) + "\nAND DESCRICAO = " +
                                           pa(std::string(kRetrabalho))),
                                pa);
      if (aberto.empty()) throw std::runtime_error("Apontamento em aberto não encontrado.");
      // HR_INICIO is checked before any write, so an unreadable start leaves every row untouched.
      const std::optional<int> inicio = SegundosDoDia(FieldText(aberto, "HR_INICIO"));
      if (!inicio) throw std::runtime_error("hr_inicio inválida.");
      const int fim = SegundosDoDia(utils::Now().time);
      // No balance check here: with QTDE 10 and QTDE_B 4, q 6 gives 10 <= 10, "B"; q 5 gives "P".
      const std::string nova = SituacaoAposRetrabalho(FieldNumber(emCurso, "QTDE"), FieldNumber(emCurso, "QTDE_B"), q);

      SqlParams pu;
      Execute(PrepareSQL("UPDATE " + ofSetor + " SET SITUACAO = " + pu(nova) + ", QTDE_B = COALESCE(QTDE_B, 0) + " +
                         pu(q) + ", DT_BAIXA = " + pu(utils::Today()) + "\nWHERE 1=1" + itemEmRetrabalho(pu)),
              pu);
      SqlParams pt;
      // Matching also on the HR_INICIO just read closes only that posting; HorasDecorridas counts
      // an end past midnight on the next day.
      std::string sql = "UPDATE " + ofTempo + " SET HR_FIM = " + pt(TextoDoRelogio(fim)) + ", SITUACAO = " +
                        pt(nova) + ", QTDE = COALESCE(QTDE, 0) + " + pt(q) +
                        ", HR_TOTAL = " + pt(HorasDecorridas(*inicio, fim)) + ", MOTIVO = ''\nWHERE 1=1" +
                        postagemAberta(pt, noRetrabalho) + "\nAND DESCRICAO = " + pt(std::string(kRetrabalho)) +
                        "\nAND HR_INICIO = " + pt(FieldText(aberto, "HR_INICIO"));
      // Any count other than one closed posting throws after the sector row was already updated.
      if (Execute(PrepareSQL(sql), pt) != 1) throw std::runtime_error("Apontamento em aberto não encontrado.");
      resultado = "Setor baixado.";
      // Leaves only the lambda; `resultado` already holds the finish message.
      return;
    }

    SqlParams pa;
    // An ordinary open posting (blank DESCRICAO) of this employee and item in the rework sector
    // blocks the start.
    if (!Open(PrepareSQL("SELECT NUMERO FROM " + ofTempo + "\nWHERE 1=1" + postagemAberta(pa, noRetrabalho) +
                         "\nAND (DESCRICAO = '' OR DESCRICAO IS NULL)"),
              pa)
             .empty())
      throw std::runtime_error("OP já iniciada no setor " + setorRetrabalho + ".");
    SqlParams po;
    // No item filter: an open rework of the employee on any order blocks the start, keeping one
    // open rework per employee.
    if (!Open(PrepareSQL("SELECT NUMERO FROM " + ofTempo + "\nWHERE SITUACAO = 'I' AND CODFUN = " + po(sFuncionario) +
                         " AND DESCRICAO = " + po(std::string(kRetrabalho))),
              po)
             .empty())
      throw std::runtime_error("Funcionário já possui retrabalho em aberto.");

    // Another sector gets a new row with QTDE q tagged as rework; the same sector reopens its own
    // row and takes q back from QTDE_B, which the finish later adds again.
    if (setorRetrabalho != sSetor) {
      SqlParams pn;
      Execute(PrepareSQL("INSERT INTO " + ofSetor +
                         " (NUMERO, DT_INICIO, PRODUTO, CODIGO, POSICAO, QTDE, SETOR, LOCAL, SITUACAO, CODFUN)\n"
                         "VALUES (" +
                         pn(sNumero) + ", " + pn(utils::Today()) + ", " + pn(sProduto) + ", " + pn(sInsumo) + ", " +
                         pn(sPosicao) + ", " + pn(q) + ", " + pn(setorRetrabalho) + ", " +
                         pn(std::string(kRetrabalho)) + ", 'I', " + pn(sFuncionario) + ")"),
              pn);
    } else {
      SqlParams pu;
      std::string sql = "UPDATE " + ofSetor + " SET SITUACAO = 'I', CODFUN = " + pu(sFuncionario) + ", LOCAL = " +
                        pu(std::string(kRetrabalho)) + ", QTDE_B = COALESCE(QTDE_B, 0) - " + pu(q) + "\nWHERE 1=1" +
                        FiltroItem(pu, item, "", "SETOR");
      // A blank PROGRAMACAO matches empty and NULL alike, because "= ''" alone would miss the NULL
      // rows.
      sql += Blank(programacao) ? "\nAND (PROGRAMACAO = '' OR PROGRAMACAO IS NULL)"
                                : "\nAND PROGRAMACAO = " + pu(programacao);
      Execute(PrepareSQL(sql), pu);
    }
    SqlParams pt;
    // The posting opens with QTDE 0 and the current time; the finish branch adds q and fills
    // HR_FIM and HR_TOTAL.
    Execute(PrepareSQL("INSERT INTO " + ofTempo +
                       " (DATA, HR_INICIO, MAQUINA, NUMERO, SITUACAO, QTDE, CODIGO, PROGRAMACAO, CODFUN, POSICAO, "
                       "PRODUTO, DESCRICAO, TURNO)\nVALUES (" +
                       pt(utils::Today()) + ", " + pt(utils::FormatTime(utils::Now().time)) + ", " + pt(setorRetrabalho) +
                       ", " + pt(sNumero) + ", 'I', 0, " + pt(sInsumo) + ", " + pt(FieldValue(trabalho, "PROGRAMACAO")) +
                       ", " + pt(sFuncionario) + ", " + pt(sPosicao) + ", " + pt(sProduto) + ", " +
                       pt(std::string(kRetrabalho)) + ", " + pt(turno) + ")"),
            pt);
    resultado = "Retrabalho iniciado.";
  });
  return bj::array{bj::object{{"resultado", resultado}}};
}

}  // namespace navro::services
