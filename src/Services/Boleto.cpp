/*
 * Builds a bank payment slip for one receivable and returns its bar code with a few account
 * details. Get runs four queries in turn: the receivable with its customer, then the batch for
 * account and portfolio, then the payee (the company's entity, else the EMPRESA row), then the
 * account with its portfolio settings. It fills a TVXBoleto from these, reads the bar code, and
 * logs the printing.
 */
#include "Services/Boleto.h"

#include <cstdint>
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Components/VXBoleto.h"
#include "Services/BoletoRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// A date column as the slip writes it ("dd/mm/yyyy"); "" when null.
std::string DataBoleto(const db::Value& value) {
  // Date and date-time columns both give only the date; any other value, null included, gives "".
  if (const auto* d = std::get_if<db::Date>(&value)) return utils::FormatDate(*d);
  if (const auto* dt = std::get_if<db::DateTime>(&value)) return utils::FormatDate(dt->date);
  return "";
}

// The receivable's batch number as an integer; 0 when it has none.
std::int64_t NumeroBordero(const db::DataSet& receber) {
  const db::Value& value = FieldValue(receber, "BORDERO");
  // Integer values are used as they are; a double is truncated, so 12.0 gives 12.
  if (const auto* n = std::get_if<std::int64_t>(&value)) return *n;
  if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  // Otherwise the text form is trimmed; blank gives 0 and anything else goes through StrToInt64.
  const std::string text = utils::Trim(FieldText(receber, "BORDERO"));
  if (text.empty()) return 0;
  return utils::StrToInt64(text);
}

}  // namespace

bj::array TServiceBoleto::Get(const std::string& numero, const std::string& empresa) {
  SqlParams pr;
  // VALOR is the open balance (VALOR2 + JUROS) − (VALOR_PAGO + DESCONTO + VAL_DEV), so 500 + 10 −
  // (200 + 5 + 0) gives 305. EMAIL gathers the addresses of the customer's contacts of TIPO '3'.
  const std::string sqlReceber =
      "SELECT RECEBER.FATURA, RECEBER.NUMERO, RECEBER.CODCLI, CLIENTE.NOME,\n"
      "(RECEBER.VALOR2+RECEBER.JUROS) - (RECEBER.VALOR_PAGO+RECEBER.DESCONTO+RECEBER.VAL_DEV) AS VALOR,\n"
      "RECEBER.JUROS, RECEBER.DT_EMISSAO, RECEBER.DT_VENCTO, RECEBER.BANCO, CLIENTE.BAIRRO_COB,\n"
      "CADBAN.NOME_BANCO, RECEBER.NRBANCO, RECEBER.OBS AS OBSDUP, RECEBER.TAXA, RECEBER.BORDERO,\n"
      "CLIENTE.CNPJ, CLIENTE.INSCRICAO, CLIENTE.END_COB, CLIENTE.ENDERECO, CLIENTE.NUM_COB,\n"
      "CLIENTE.TELEFONE, CLIENTE.FONE_COB, CLIENTE.CEP_COB AS CEP, CIDADE.COD_EST AS ESTCEP,\n"
      "CIDADE.NOME_CID AS NOMCEP, RECEBER.DESPESAS, RECEBER.DESCONTO, RECEBER.TAXA AS TAXAVEN,\n"
      "(SELECT LIST[CONTATO.EMAIL, ',', CONTATO.EMAIL] FROM " + DBLocal("CONTATO", empresa) + " CONTATO\n"
      " WHERE CONTATO.CODCLI = RECEBER.CODCLI\n"
      " AND CONTATO.TIPO = '3') AS EMAIL,\n"
      "RECEBER.SITUACAO, TABSIT.DESCRICAO AS DESC_SIT, CLIENTE.EMAIL AS EMAIL_ENT,\n"
      "RECEBER.HISTORICO, HISTCP.DESCRICAO AS DESC_HIST, RECEBER.URL_PIX\n"
      "FROM " + DBLocal("RECEBER", empresa) + " RECEBER\n"
      "LEFT JOIN " + DBLocal("CADBAN", empresa) + " CADBAN ON (RECEBER.BANCO = CADBAN.BANCO)\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", empresa) + " CLIENTE ON (RECEBER.CODCLI = CLIENTE.CODCLI)\n"
      "LEFT JOIN " + DBLocal("CADCEP", empresa) + " CEP ON (CEP.CEP = CLIENTE.CEP_COB)\n"
      "LEFT JOIN " + DBLocal("CIDADE", empresa) + " CIDADE ON (CEP.COD_CID = CIDADE.COD_CID)\n"
      "LEFT JOIN " + DBLocal("NOTA", empresa) + " NOTA ON (RECEBER.FATURA = NOTA.FATURA)\n"
      "LEFT JOIN " + DBLocal("TABSIT", empresa) + " TABSIT ON (RECEBER.SITUACAO = TABSIT.CODIGO)\n"
      "LEFT JOIN " + DBLocal("HISTCP", empresa) + " HISTCP ON (HISTCP.HISTORICO = RECEBER.HISTORICO)\n"
      "WHERE RECEBER.NUMERO = " + pr(numero);
  db::DataSet receber = Open(PrepareSQL(sqlReceber), pr);
  receber.first();
  // first() on an empty result leaves it at eof, so a missing receivable raises this before any
  // other query runs.
  if (receber.eof()) throw std::runtime_error("Nenhum registro encontrado.");

  SqlParams pb;
  // The batch number comes from NumeroBordero, and only receivable batches (TIPO 'R') count.
  const std::string sqlBordero =
      "SELECT BORDERO.CONTA, BORDERO.CARTEIRA, CADBAN.BANCO, CADBAN.NOME_BANCO\n"
      "FROM " + DBLocal("BORDERO", empresa) + " BORDERO\n"
      "JOIN " + DBLocal("CADCONTA", empresa) + " CADCONTA ON (CADCONTA.CONTA = BORDERO.CONTA)\n"
      "JOIN " + DBLocal("CADBAN", empresa) + " CADBAN ON (CADBAN.BANCO = CADCONTA.BANCO)\n"
      "WHERE BORDERO.NUMERO = " + pb(NumeroBordero(receber)) + "\n"
      "AND BORDERO.TIPO = 'R'";
  db::DataSet bordero = Open(PrepareSQL(sqlBordero), pb);
  bordero.first();
  // The account and portfolio read here key the payee and account queries below.
  const std::string conta = FieldText(bordero, "CONTA");
  const std::string carteira = FieldText(bordero, "CARTEIRA");

  SqlParams pc;
  std::string sqlCedente =
      "SELECT ENTIDADE.NOME AS EMP_NOME, ENTIDADE.CNPJ AS EMP_CNPJ, ENTIDADE.ENDERECO AS EMP_ENDERECO,\n"
      "ENTIDADE.BAIRRO AS EMP_BAIRRO, ENTIDADE.CEP AS EMP_CEP, CIDADE.NOME_CID AS EMP_CIDADE,\n"
      "CIDADE.COD_EST AS EMP_ESTADO, ENTIDADE.NUM_END EMP_NUMERO\n"
      "FROM " + DBLocal("ENTIDADE", empresa) + " ENTIDADE\n"
      "LEFT JOIN " + DBLocal("CADCEP", empresa) + " CADCEP ON (ENTIDADE.CEP = CADCEP.CEP)\n"
      "LEFT JOIN " + DBLocal("CIDADE", empresa) + " CIDADE ON (CADCEP.COD_CID = CIDADE.COD_CID)\n"
      "LEFT JOIN " + DBLocal("CADCONTA", empresa) + " CADCONTA ON (CADCONTA.CNPJ = ENTIDADE.CNPJ)\n"
      "LEFT JOIN " + DBLocal("CARTEIRA", empresa) + " CARTEIRA ON (CADCONTA.CONTA = CARTEIRA.CONTA)\n"
      "WHERE CADCONTA.CONTA = " + pc(conta) + "\n"
      "AND CARTEIRA.CARTEIRA = " + pc(carteira);
  db::DataSet cedente = Open(PrepareSQL(sqlCedente), pc);
  cedente.first();
  // When the company's entity linked to the account finds no row, the payee comes from EMPRESA,
  // not a per-company table, aliased to the same EMP_ columns.
  if (cedente.eof()) {
    SqlParams pe;
    sqlCedente =
        "SELECT EMP.EMP_NOME, EMP.EMP_CNPJ, EMP.EMP_ENDERECO, EMP.EMP_BAIRRO, EMP.EMP_CEP, EMP.EMP_CIDADE,\n"
        "EMP.EMP_ESTADO, EMP.EMP_NUMERO\n"
        "FROM EMPRESA EMP\n"
        "JOIN " + DBLocal("CADCONTA", empresa) + " CADCONTA ON (CADCONTA.CNPJ = EMP.EMP_CNPJ)\n"
        "JOIN " + DBLocal("CARTEIRA", empresa) + " CARTEIRA ON (CADCONTA.CONTA = CARTEIRA.CONTA)\n"
        "WHERE CADCONTA.CONTA = " + pe(conta) + "\n"
        "AND CARTEIRA.CARTEIRA = " + pe(carteira);
    cedente = Open(PrepareSQL(sqlCedente), pe);
    cedente.first();
  }

  SqlParams pk;
  const std::string sqlBanco =
      "SELECT CADCONTA.CONTA, CADCONTA.AGENCIA, CADCONTA.BANCO, CARTEIRA.GERA_NOSSO,\n"
      "CARTEIRA.CARTEIRA, CARTEIRA.ACEITE, CARTEIRA.DESCRICAO2, CARTEIRA.DESCRICAO3,\n"
      "CARTEIRA.CONVENIO, CARTEIRA.NR_BANCO AS SEQNRBANCO, CARTEIRA.TIPO, CADCONTA.AVALISTA,\n"
      "CADCONTA.NR_BANCO AS SEQNRBANCO_CONTA, CARTEIRA.INSTRUCAO_1, CARTEIRA.INSTRUCAO_2,\n"
      "CADCONTA.MENSAGEM_1, CADCONTA.MENSAGEM_2, CARTEIRA.OBSERVACAO, CARTEIRA.MULTA,\n"
      "CADBAN.NOME_BANCO\n"
      "FROM " + DBLocal("CADCONTA", empresa) + " CADCONTA \n"
      "INNER JOIN " + DBLocal("CARTEIRA", empresa) + " CARTEIRA ON (CADCONTA.CONTA = CARTEIRA.CONTA)\n"
      "LEFT JOIN " + DBLocal("CADBAN", empresa) + " CADBAN ON (CADCONTA.BANCO = CADBAN.BANCO)\n"
      "WHERE CADCONTA.CONTA = " + pk(conta) + "\n"
      "AND CARTEIRA.CARTEIRA = " + pk(carteira) + "\n"
      "ORDER BY CADCONTA.CONTA, CARTEIRA.CARTEIRA ";
  db::DataSet banco = Open(PrepareSQL(sqlBanco), pk);
  banco.first();

  // Every money value below derives from this balance.
  const double valor = FieldNumber(receber, "VALOR");
  const std::string convenio = FieldText(banco, "CONVENIO");
  // The slip's payee code and agreement use only the digits of CONVENIO, while
  // NossoNumeroSemConvenio gets it unchanged.
  const std::string convenioDigitos = utils::SomenteNumeros(convenio);
  // MULTA is a percentage of the balance, so 2 on 150.00 gives 3.00.
  const double multa = FieldNumber(banco, "MULTA") * valor / 100;
  // Both instruction lines go through InstrucaoComMulta with that amount before InstrucoesBoleto
  // joins them.
  const std::string instrucoes = InstrucoesBoleto(InstrucaoComMulta(FieldText(banco, "DESCRICAO2"), multa),
                                                  InstrucaoComMulta(FieldText(banco, "DESCRICAO3"), multa));

  components::TVXBoleto boleto;
  // The bank code from the account query is set first, ahead of every Set call.
  boleto.SetaBanco(FieldText(banco, "BANCO"));
  boleto.SetaBancoEmiteBoleto(false);

  boleto.Set("NomeCedente", FieldText(cedente, "EMP_NOME"));
  boleto.Set("CNPJCedente", FieldText(cedente, "EMP_CNPJ"));
  boleto.Set("EnderecoCedente", FieldText(cedente, "EMP_ENDERECO"));
  boleto.Set("BairroCedente", FieldText(cedente, "EMP_BAIRRO"));
  boleto.Set("CEPCedente", FieldText(cedente, "EMP_CEP"));
  boleto.Set("CidadeCedente", FieldText(cedente, "EMP_CIDADE"));
  boleto.Set("UFCedente", FieldText(cedente, "EMP_ESTADO"));
  boleto.Set("NumeroEndereco", FieldText(cedente, "EMP_NUMERO"));
  boleto.Set("Agencia", FieldText(banco, "AGENCIA"));
  boleto.Set("NumeroContaCorrente", FieldText(banco, "CONTA"));
  boleto.Set("CodigoCedente", convenioDigitos);
  boleto.Set("Convenio", convenioDigitos);

  // Payee and account fields are set before this call and the slip's own fields after it; keep
  // that order when adding fields.
  boleto.CriarTituloNaLista();
  boleto.Set("CarteiraEnvio", "N");
  boleto.Set("Carteira", carteira);
  boleto.Set("NossoNumero", NossoNumeroSemConvenio(FieldText(receber, "NRBANCO"), convenio));
  boleto.Set("CNPJSacado", FieldText(receber, "CNPJ"));
  boleto.Set("NumeroDocumento", FieldText(receber, "NUMERO"));
  boleto.Set("NomeSacado", FieldText(receber, "NOME"));
  boleto.Set("EnderecoSacado", FieldText(receber, "END_COB") + " " + FieldText(receber, "NUM_COB"));
  boleto.Set("BairroSacado", FieldText(receber, "BAIRRO_COB"));
  boleto.Set("CidadeSacado", FieldText(receber, "NOMCEP"));
  boleto.Set("UFSacado", FieldText(receber, "ESTCEP"));
  // The customer's phone is carried in the CEP field after the postal code.
  boleto.Set("CEPSacado", FieldText(receber, "CEP") + ".   Fone:" + FieldText(receber, "FONE_COB"));
  // The processing date is the day of the request, not a stored date.
  boleto.Set("DataProcessamento", utils::FormatDate(utils::Today()));
  boleto.Set("DataDocumento", DataBoleto(FieldValue(receber, "DT_EMISSAO")));
  boleto.Set("DataVencimento", DataBoleto(FieldValue(receber, "DT_VENCTO")));
  boleto.Set("ValorDocumento", ValorBoleto(valor));
  // Daily interest is TAXA spread over 30 days as a percentage: 1000.00 with TAXA 3 gives 1000 ×
  // 0.1 × 0.01 = 1.00.
  boleto.Set("ValorJurosDia", ValorBoleto(valor * (FieldNumber(receber, "TAXA") / 30) * 0.01));
  boleto.Set("EspecieDocumento", FieldText(banco, "TIPO"));
  boleto.Set("Avalista", FieldText(banco, "AVALISTA"));
  boleto.Set("URL_PIX", FieldText(receber, "URL_PIX"));
  boleto.Set("NF", FieldText(receber, "FATURA"));
  boleto.Set("LocalPagamento", FieldText(banco, "MENSAGEM_2"));

  // Mensagem is set twice. This first value is read back at the later Set, which passes it with
  // OBSDUP to MensagemBoleto, so the two lines must stay in this order.
  boleto.Set("Mensagem", instrucoes);
  boleto.Set("Modalidade", FieldText(banco, "INSTRUCAO_1"));
  boleto.Set("Mensagem", MensagemBoleto(boleto.Get("Mensagem"), FieldText(receber, "OBSDUP")));

  bj::object answer;
  // The bar code is read only after every field is set.
  answer["barra"] = boleto.Gerabarra();
  answer["agencia"] = FieldText(banco, "AGENCIA");
  answer["convenio"] = convenioDigitos;
  answer["nrbanco"] = FieldText(receber, "NRBANCO");
  // The key is spelled "intrucoes"; changing it changes the answer clients receive.
  answer["intrucoes"] = instrucoes;
  answer["local_pagamento"] = "PAGAR PREFERENCIALMENTE NAS AGENCIAS " + FieldText(banco, "NOME_BANCO");

  // The log entry is written only after the slip was built without throwing.
  GerarLogERP("IMPRESSAO BOLETO",
              "IMPRESSAO DE BOLETO DUPLICATA " + numero + " NOSSO NUMERO " + FieldText(receber, "NRBANCO"),
              providers::TOperacaoLog::oplAlteracao, numero, "API", empresa);
  // The array holds this single answer object.
  return bj::array{std::move(answer)};
}

}  // namespace navro::services
