// Postings of shop-floor work: start and finish of a work item (kind "M"),
// piece-rate production (kind "T") and closed time postings (kind "D").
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

const char* const kSucesso = "Apontamento cadastrado com sucesso.";

// "MM/DD/YYYY", as the audit texts write dates.
std::string DataDoLog(const db::Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

// "\nAND <column> = :Pn", or the test for an empty value when `value` is blank.
std::string IgualOuVazio(SqlParams& p, const std::string& column, const std::string& value) {
  if (Blank(value)) return "\nAND (" + column + " = '' OR " + column + " IS NULL)";
  return "\nAND " + column + " = " + p(value);
}

}  // namespace

TServiceProducao::Apontamento TServiceProducao::LerApontamento(const std::string& sBody) {
  const bj::object body = FirstBodyObject(sBody);
  Apontamento a;
  a.situacao = utils::UpperCase(utils::Trim(MemberText(body, "situacao").value_or("")));
  a.motivo = MemberText(body, "motivo").value_or("");
  a.hrInicio = utils::Trim(MemberText(body, "hr_inicio").value_or(""));
  a.hrFim = utils::Trim(MemberText(body, "hr_fim").value_or(""));
  a.qtde = QuantidadeApontada(MemberText(body, "qtde").value_or(""));
  const std::string data = MemberText(body, "data").value_or("");
  if (Blank(data)) {
    a.data = utils::Today();
  } else {
    std::optional<db::Date> lida = utils::ParseDate(data);
    if (!lida) throw std::runtime_error("data inválida.");
    a.data = *lida;
  }
  return a;
}

bj::array TServiceProducao::PostProcessarProducao(const std::string& sEmpresa, const std::string& sTipo,
                                                  const std::string& sFuncionario, const std::string& sNumero,
                                                  const std::string& sProduto, const std::string& sInsumo,
                                                  const std::string& sPosicao, const std::string& sSetor,
                                                  const std::string& sOperacao, const std::string& sPacote,
                                                  const std::string& sBody) {
  const Apontamento a = LerApontamento(sBody);
  const std::string tipo = Blank(sTipo) ? "M" : utils::UpperCase(utils::Trim(sTipo));
  if (tipo == "M")
    IniciarOuBaixar(Item{sNumero, sProduto, sInsumo, sPosicao, sSetor}, sFuncionario, a, sEmpresa);
  else if (tipo == "T")
    ApontarTerceiro(sNumero, sOperacao, sFuncionario, sPacote, a, sEmpresa);
  else if (tipo == "D")
    ApontarTempo(sNumero, sFuncionario, sSetor, a, sEmpresa);
  return bj::array{bj::object{{"resultado", kSucesso}}};
}

void TServiceProducao::IniciarOuBaixar(const Item& item, const std::string& funcionario, const Apontamento& a,
                                       const std::string& empresa) {
  const std::string ofSetor = DBLocal("OF_SETOR", empresa);
  const std::string ofTempo = DBLocal("OF_TEMPO", empresa);
  classes::EmTransacao(Connection(), [&] {
    {  // the work item's rows stay ours until the posting is written
      SqlParams p;
      Travar("SELECT NUMERO FROM " + ofSetor + " OF_SETOR\nWHERE 1=1" + FiltroItem(p, item, "OF_SETOR.", "SETOR"), p);
    }
    SqlParams pi;
    db::DataSet trabalho = Open(
        PrepareSQL("SELECT OF_SETOR.NUMERO, OF_SETOR.PROGRAMACAO, OF_SETOR.ORDEM,\n"
                   "SUM(OF_SETOR.QTDE) AS QTDE, SUM(OF_SETOR.QTDE_B) AS QTDE_B\nFROM " +
                   ofSetor + " OF_SETOR\nWHERE 1=1" + FiltroItem(pi, item, "OF_SETOR.", "SETOR") +
                   "\nGROUP BY OF_SETOR.NUMERO, OF_SETOR.PROGRAMACAO, OF_SETOR.ORDEM"),
        pi);
    if (trabalho.empty()) throw std::runtime_error("Ordem de produção inválida.");
    const std::string turno = TurnoDoFuncionario(funcionario, empresa, "Funcionário inválido.");
    const std::string programacao = FieldText(trabalho, "PROGRAMACAO");
    const std::string ordem = FieldIsNull(trabalho, "ORDEM") ? "" : FieldText(trabalho, "ORDEM");
    auto filtroOrdem = [&](SqlParams& p) {
      return Blank(ordem) ? std::string("\nAND ORDEM IS NULL") : "\nAND ORDEM = " + p(FieldValue(trabalho, "ORDEM"));
    };
    auto filtroPostagem = [&](SqlParams& p) {
      return FiltroItem(p, item, "", "MAQUINA") + "\nAND CODFUN = " + p(funcionario) + "\nAND SITUACAO = 'I'";
    };

    if (a.situacao == "A" || a.situacao == "P") {
      SqlParams pa;
      if (!Open(PrepareSQL("SELECT NUMERO FROM " + ofTempo + "\nWHERE 1=1" + filtroPostagem(pa)), pa).empty())
        throw std::runtime_error("OP já iniciada no setor " + item.setor + ".");
      SqlParams pu;
      Execute(PrepareSQL("UPDATE " + ofSetor + " SET SITUACAO = 'I', CODFUN = " + pu(funcionario) + "\nWHERE 1=1" +
                         FiltroItem(pu, item, "", "SETOR") + filtroOrdem(pu)),
              pu);
      SqlParams pn;
      Execute(PrepareSQL("INSERT INTO " + ofTempo +
                         " (DATA, HR_INICIO, MAQUINA, NUMERO, SITUACAO, QTDE, CODIGO, PROGRAMACAO, CODFUN, POSICAO, "
                         "PRODUTO, TURNO)\nVALUES (" +
                         pn(utils::Today()) + ", " + pn(utils::FormatTime(utils::Now().time)) + ", " + pn(item.setor) +
                         ", " + pn(item.numero) + ", 'I', 0, " + pn(item.insumo) + ", " +
                         pn(FieldValue(trabalho, "PROGRAMACAO")) + ", " + pn(funcionario) + ", " + pn(item.posicao) +
                         ", " + pn(item.produto) + ", " + pn(turno) + ")"),
              pn);
      return;
    }
    if (a.situacao != "I") return;

    const double q = a.qtde;
    const std::optional<std::string> nova =
        SituacaoDaBaixa(FieldNumber(trabalho, "QTDE"), FieldNumber(trabalho, "QTDE_B"), q);
    const char* const kSaldo = "Quantidade maior que o saldo da OP. Impossível continuar.";
    if (!nova) throw std::runtime_error(kSaldo);

    SqlParams pa;
    db::DataSet aberto = Open(PrepareSQL("SELECT HR_INICIO, DESCRICAO FROM " + ofTempo + "\nWHERE 1=1" +
                                         filtroPostagem(pa) + IgualOuVazio(pa, "PROGRAMACAO", programacao)),
                              pa);
    if (aberto.empty()) throw std::runtime_error("Apontamento em aberto não encontrado.");
    const std::optional<int> inicio = SegundosDoDia(FieldText(aberto, "HR_INICIO"));
    if (!inicio) throw std::runtime_error("hr_inicio inválida.");
    const int fim = SegundosDoDia(utils::Now().time);

    SqlParams pu;
    std::string sql = "UPDATE " + ofSetor + " SET SITUACAO = " + pu(*nova) + ", QTDE_B = COALESCE(QTDE_B, 0) + " +
                      pu(q) + ", DT_BAIXA = " + pu(utils::Today()) + "\nWHERE 1=1" + FiltroItem(pu, item, "", "SETOR") +
                      filtroOrdem(pu) + IgualOuVazio(pu, "PROGRAMACAO", programacao) +
                      "\nAND COALESCE(QTDE, 0) - COALESCE(QTDE_B, 0) >= " + pu(q);
    if (Execute(PrepareSQL(sql), pu) < 1) throw std::runtime_error(kSaldo);

    SqlParams pt;
    const std::string descricao = FieldText(aberto, "DESCRICAO");
    sql = "UPDATE " + ofTempo + " SET HR_FIM = " + pt(TextoDoRelogio(fim)) + ", SITUACAO = " + pt(*nova) +
          ", QTDE = COALESCE(QTDE, 0) + " + pt(q) + ", HR_TOTAL = " + pt(HorasDecorridas(*inicio, fim)) +
          ", MOTIVO = " + pt(a.motivo) + ", TURNO = " + pt(turno) + "\nWHERE 1=1" + filtroPostagem(pt) +
          IgualOuVazio(pt, "PROGRAMACAO", programacao) + IgualOuVazio(pt, "DESCRICAO", descricao) +
          "\nAND HR_INICIO = " + pt(FieldText(aberto, "HR_INICIO"));
    if (Execute(PrepareSQL(sql), pt) != 1) throw std::runtime_error("Apontamento em aberto não encontrado.");
  });
}

void TServiceProducao::ApontarTerceiro(const std::string& numero, const std::string& operacao,
                                       const std::string& funcionario, const std::string& pacote,
                                       const Apontamento& a, const std::string& empresa) {
  const char* const kOrdem = "Ordem de produção inválida.";
  if (Blank(numero)) throw std::runtime_error(kOrdem);
  if (Blank(operacao)) throw std::runtime_error("Operação inválida.");
  if (Blank(funcionario)) throw std::runtime_error("Funcionário inválido.");
  if (!(a.qtde > 0)) throw std::runtime_error("Quantidade inválida.");
  if (Blank(pacote)) throw std::runtime_error("Pacote inválido.");
  const std::string of1 = DBLocal("OF1", empresa);
  auto existe = [&](const std::string& tabela, const std::string& valor, const char* mensagem) {
    SqlParams p;
    db::DataSet r = Open(PrepareSQL("SELECT * FROM " + tabela + "\nWHERE " +
                                    (tabela == of1 ? std::string("NUMERO") : std::string("CODIGO")) + " = " + p(valor)),
                         p);
    if (r.empty()) throw std::runtime_error(mensagem);
    return r;
  };
  existe(of1, numero, kOrdem);
  db::DataSet pessoa = existe(DBLocal("PESSOAL", empresa), funcionario, "Funcionário inválido.");
  existe(DBLocal("OPERACAO", empresa), operacao, "Operação inválida.");
  const db::Value minuto = FieldValue(pessoa, "MINUTO");
  const std::string producao1 = DBLocal("PRODUCAO1", empresa);
  const db::Date hoje = utils::Today();

  classes::EmTransacao(Connection(), [&] {
    {  // postings of one order queue here, so a package is checked against every committed one
      SqlParams p;
      Travar("SELECT NUMERO FROM " + of1 + "\nWHERE NUMERO = " + p(numero), p);
    }
    SqlParams pd;
    if (!Open(PrepareSQL("SELECT NUMERO FROM " + producao1 + "\nWHERE NUMERO = " + pd(numero) +
                         " AND OPERACAO = " + pd(operacao) + " AND SEQUENCIA = " + pd(pacote)),
              pd)
             .empty())
      throw std::runtime_error("Pacote já apontado para esta operação.");
    SqlParams pi;
    Execute(PrepareSQL("INSERT INTO " + producao1 +
                       " (NUMERO, DATA_EMI, FUNCIONARIO, MINUTOS, OPERACAO, QTDE, SEQUENCIA)\nVALUES (" + pi(numero) +
                       ", " + pi(hoje) + ", " + pi(funcionario) + ", " + pi(minuto) + ", " + pi(operacao) + ", " +
                       pi(a.qtde) + ", " + pi(pacote) + ")"),
            pi);
    GerarLogERP("CADPRODUCAO",
                "INCLUSAO / ALTERACAO NUMERO:" + numero + " FUNCIONARIO:" + funcionario + " DATA:" + DataDoLog(hoje),
                providers::TOperacaoLog::oplAlteracao, numero, "API", empresa);
  });
}

void TServiceProducao::ApontarTempo(const std::string& numero, const std::string& funcionario,
                                    const std::string& setor, const Apontamento& a, const std::string& empresa) {
  const char* const kColaborador = "Colaborador inválido.";
  if (Blank(numero)) throw std::runtime_error("Ordem de produção inválida.");
  if (Blank(funcionario)) throw std::runtime_error(kColaborador);
  if (Blank(setor)) throw std::runtime_error("Máquina inválida.");
  if (a.hrInicio.empty()) throw std::runtime_error("hr_inicio inválida.");
  if (a.hrFim.empty()) throw std::runtime_error("hr_fim inválida.");
  const std::string turno = TurnoDoFuncionario(funcionario, empresa, kColaborador);
  SqlParams po;
  db::DataSet ordem =
      Open(PrepareSQL("SELECT CODIGO FROM " + DBLocal("OF1", empresa) + "\nWHERE NUMERO = " + po(numero)), po);
  if (ordem.empty()) throw std::runtime_error("OP inválida.");
  const std::optional<int> inicio = SegundosDoDia(a.hrInicio);
  if (!inicio) throw std::runtime_error("hr_inicio inválida.");
  const std::optional<int> fim = SegundosDoDia(a.hrFim);
  if (!fim) throw std::runtime_error("hr_fim inválida.");

  const std::string ofTempo = DBLocal("OF_TEMPO", empresa);
  classes::EmTransacao(Connection(), [&] {
    SqlParams p;
    Execute(PrepareSQL("INSERT INTO " + ofTempo +
                       " (NUMERO, CODFUN, DATA, HR_INICIO, HR_FIM, MAQUINA, QTDE, QTDE_DEF, CODIGO, HR_TOTAL, TURNO)\n"
                       "VALUES (" +
                       p(numero) + ", " + p(funcionario) + ", " + p(a.data) + ", " + p(TextoDoRelogio(*inicio)) + ", " +
                       p(TextoDoRelogio(*fim)) + ", " + p(setor) + ", 0, 0, " + p(FieldValue(ordem, "CODIGO")) + ", " +
                       p(HorasDecorridas(*inicio, *fim)) + ", " + p(turno) + ")"),
            p);
  });
}

}  // namespace navro::services
