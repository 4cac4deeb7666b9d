// The bank slip of a receivable on the real server: the demo receivables of
// every bank (db/demo/company_finance.sql), the receivable number with and
// without instalment, unknown receivables and the engine's refusals.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class BoletoRoutes : public ServerWithDatabase {
 protected:
  static std::string AuditRows(const std::string& numero) {
    return Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'IMPRESSAO BOLETO' AND CHAVE = '" + numero + "'");
  }
};

// The general check digit of a bar code (position 5): modulus 11 over the
// other 43 digits, weights 2 to 9 from the right; 0, 10 and 11 give 1.
char GeneralCheckDigit(const std::string& barra) {
  const std::string digits = barra.substr(0, 4) + barra.substr(5);
  int sum = 0, weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int dv = 11 - sum % 11;
  return static_cast<char>('0' + ((dv == 0 || dv >= 10) ? 1 : dv));
}

TEST_F(BoletoRoutes, AnswersTheBarCodeAndTextsOfTheSlipOfEveryBank) {
  struct Case {
    const char* target;
    const char* bank;
    const char* amount;  // positions 10-19 of the bar code
    const char* agencia;
    const char* convenio;
    const char* nrbanco;
    const char* nomeBanco;
  } cases[] = {
      {"/Boleto/000201", "001", "0000015000", "1234-5", "1234567", "12345670000000123", "BANCO DO BRASIL"},
      {"/Boleto/000202/1", "033", "0000015050", "3421", "7654321", "0000000000045", "SANTANDER"},
      {"/Boleto/000203/1", "104", "0000123456", "0987", "123456", "14000000000000007", "CAIXA ECONOMICA FEDERAL"},
      {"/Boleto/000204/1", "237", "0000100000", "1020-3", "4567890", "00000000088", "BRADESCO"},
      {"/Boleto/000205/1", "341", "0000007525", "0057", "0057456781", "00000012", "ITAU"},
      {"/Boleto/000206/1", "748", "0000050000", "0165", "12345", "24200005", "SICREDI"},
      {"/Boleto/000207/1", "756", "0000032000", "3069", "1234567", "0000009", "SICOOB"},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    ASSERT_EQ(r.status, 200) << c.target << " " << r.body;
    const bj::array rows = Json(r).as_array();
    ASSERT_EQ(rows.size(), 1u) << c.target;
    const bj::object& slip = rows[0].as_object();
    std::vector<std::string> keys;
    for (const auto& kv : slip) keys.emplace_back(kv.key());
    EXPECT_EQ(keys, (Strings{"barra", "agencia", "convenio", "nrbanco", "intrucoes", "local_pagamento"})) << c.target;
    const std::string barra(slip.at("barra").as_string());
    ASSERT_EQ(barra.size(), 44u) << c.target << " " << barra;
    EXPECT_EQ(barra.find_first_not_of("0123456789"), std::string::npos) << barra;
    EXPECT_EQ(barra.substr(0, 3), c.bank) << c.target;
    EXPECT_EQ(barra[3], '9') << c.target;
    EXPECT_EQ(barra[4], GeneralCheckDigit(barra)) << c.target << " " << barra;
    EXPECT_EQ(barra.substr(9, 10), c.amount) << c.target;
    EXPECT_EQ(slip.at("agencia").as_string(), c.agencia) << c.target;
    EXPECT_EQ(slip.at("convenio").as_string(), c.convenio) << c.target;
    EXPECT_EQ(slip.at("nrbanco").as_string(), c.nrbanco) << c.target;
    EXPECT_EQ(slip.at("local_pagamento").as_string(), std::string("PAGAR PREFERENCIALMENTE NAS AGENCIAS ") + c.nomeBanco);
  }
}

TEST_F(BoletoRoutes, TheFineInTheInstructionsIsAPercentOfTheOpenAmount) {
  auto bb = Json(get("/Boleto/000201")).as_array();
  ASSERT_EQ(bb.size(), 1u);
  EXPECT_EQ(bb[0].at("intrucoes").as_string(),
            "APOS O VENCIMENTO COBRAR MULTA DE R$ 3,00\r\nMULTA DE 3,00 APOS O VENCIMENTO. NAO RECEBER APOS 30 DIAS");
  auto santander = Json(get("/Boleto/000202/1")).as_array();
  ASSERT_EQ(santander.size(), 1u);
  EXPECT_EQ(santander[0].at("intrucoes").as_string(), "MULTA DE R$ 1,51 APOS O VENCIMENTO\r\n");
}

TEST_F(BoletoRoutes, EveryCallWritesOneAuditRow) {
  const int before = std::stoi(AuditRows("000207/1"));
  for (int i = 1; i <= 2; ++i) {
    ASSERT_EQ(get("/Boleto/000207/1").status, 200);
    EXPECT_EQ(AuditRows("000207/1"), std::to_string(before + i));
  }
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'IMPRESSAO BOLETO' AND CHAVE = '000207/1'"),
            "IMPRESSAO DE BOLETO DUPLICATA 000207/1 NOSSO NUMERO 0000009");
}

TEST_F(BoletoRoutes, RefusalsCarryThePrefixAndWriteNoAuditRow) {
  const std::string prefix = "Não foi possível buscar Boleto: ";
  struct Case {
    const char* target;
    const char* numero;
    const char* message;  // the start of the message after the prefix
  } cases[] = {
      {"/Boleto/000999", "000999", "Nenhum registro encontrado."},
      {"/Boleto/000201/1", "000201/1", "Nenhum registro encontrado."},
      {"/Boleto/000202", "000202", "Nenhum registro encontrado."},
      {"/Boleto/x'%20OR%20'1'='1", "x' OR '1'='1", "Nenhum registro encontrado."},
      {"/Boleto/000201?empresa=1;DROP", "000201", ""},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(ErrorOf(r).rfind(prefix + c.message, 0), 0u) << c.target << " " << ErrorOf(r);
  }
  // A bank the engine does not know, and a receivable without a batch: the
  // engine's own text after the prefix.
  for (const char* target : {"/Boleto/000208/1", "/Boleto/000209/1"}) {
    auto r = get(target);
    EXPECT_EQ(r.status, 400) << target;
    const std::string error = ErrorOf(r);
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_GT(error.size(), prefix.size()) << error;
  }
  EXPECT_EQ(AuditRows("000208/1"), "0");
}

}  // namespace
}  // namespace navro::test
