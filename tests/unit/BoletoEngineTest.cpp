// The engine library through its C interface, as the TVXBoleto component
// uses it.
#include <gtest/gtest.h>

#include <string>

#include "vxoboleto.h"

namespace {

class BoletoEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* error = nullptr;
    ASSERT_EQ(VXfBoleto(VXOBOLETO_ABI_VERSION, &e, &error), 0);
    ASSERT_STREQ(error, "");
    ASSERT_NE(e, nullptr);
  }
  void TearDown() override { e->api->Release(e); }

  std::string Get(const char* name) {
    const char* value = e->api->Get(e, name);
    return value ? value : "<null>";
  }
  void Set(const char* name, const char* value) { ASSERT_EQ(e->api->Set(e, name, value), 0) << name; }
  void FillBradescoSlip() {
    ASSERT_EQ(e->api->SetaBanco(e, "237"), 0);
    Set("Agencia", "1100");
    Set("AgenciaDigito", "0");
    Set("NumeroContaCorrente", "0102003");
    Set("ContaCorrenteDigito", "4");
    Set("Carteira", "06");
    Set("NossoNumero", "789");
    Set("DataVencimento", "16/06/2016");
    Set("ValorDocumento", "289,90");
  }

  VXoBoleto* e = nullptr;
};

TEST_F(BoletoEngine, FactoryRefusesAnotherInterfaceVersion) {
  VXoBoleto* other = reinterpret_cast<VXoBoleto*>(1);
  const char* error = nullptr;
  EXPECT_EQ(VXfBoleto(VXOBOLETO_ABI_VERSION + 1, &other, &error), -1);
  EXPECT_EQ(other, nullptr);
  EXPECT_NE(std::string(error), "");
  EXPECT_EQ(VXfBoleto(VXOBOLETO_ABI_VERSION, nullptr, nullptr), -1);
}

TEST_F(BoletoEngine, ValuesReadBackAsWritten) {
  Set("NomeSacado", "José da Silva");
  Set("Instrucao1", "");
  Set("EmailPorta", "587");
  Set("EmailSSL", "-1");
  EXPECT_EQ(Get("NomeSacado"), "José da Silva");
  EXPECT_EQ(Get("Instrucao1"), "");
  EXPECT_EQ(Get("Mensagem"), "");
  EXPECT_EQ(Get("EmailPorta"), "587");
  EXPECT_EQ(Get("EmailSSL"), "1");
  EXPECT_EQ(Get("NumeroArquivo"), "0");

  EXPECT_EQ(e->api->Set(e, "EmailPorta", "25a"), -1);
  EXPECT_NE(std::string(e->api->Erro(e)), "");
  EXPECT_EQ(Get("EmailPorta"), "587");
  EXPECT_STREQ(e->api->Erro(e), "");  // cleared by the next call

  EXPECT_EQ(e->api->Set(e, "Inexistente", "x"), -1);
  EXPECT_EQ(e->api->Get(e, "Inexistente"), nullptr);
  EXPECT_EQ(e->api->Set(e, "CodigoBarras", "1"), -1);
  EXPECT_EQ(e->api->Set(e, nullptr, nullptr), -1);
  Set("NomeSacado", nullptr);
  EXPECT_EQ(Get("NomeSacado"), "");
}

TEST_F(BoletoEngine, GerabarraFillsBarCodeLineAndNossoNumero) {
  FillBradescoSlip();
  ASSERT_EQ(e->api->Gerabarra(e), 0) << e->api->Erro(e);
  EXPECT_EQ(Get("CodigoBarras"), "23794682700000289901100060000000078901020030");
  EXPECT_EQ(Get("LinhaDigitavel"), "23791100066000000007989010200304468270000028990");
  EXPECT_EQ(Get("NossoNumeroCompleto"), "06/00000000789-9");
}

TEST_F(BoletoEngine, FailedGerabarraLeavesNoBarCode) {
  FillBradescoSlip();
  ASSERT_EQ(e->api->Gerabarra(e), 0);
  Set("ValorDocumento", "100000000,00");
  EXPECT_EQ(e->api->Gerabarra(e), -1);
  EXPECT_NE(std::string(e->api->Erro(e)).find("acima do limite"), std::string::npos);
  EXPECT_EQ(Get("CodigoBarras"), "");
  EXPECT_EQ(Get("LinhaDigitavel"), "");

  Set("ValorDocumento", "1,00");
  ASSERT_EQ(e->api->SetaBanco(e, "999"), 0);
  EXPECT_EQ(e->api->Gerabarra(e), -1);
  EXPECT_NE(std::string(e->api->Erro(e)).find("banco não suportado"), std::string::npos);
}

TEST_F(BoletoEngine, NewSlipStartsEmptyAndLimpaBoletosClearsTheList) {
  FillBradescoSlip();
  ASSERT_EQ(e->api->CriarTituloNaLista(e), 0);
  EXPECT_EQ(Get("NossoNumero"), "");
  EXPECT_EQ(e->api->Gerabarra(e), -1);  // the new slip has no data yet
  FillBradescoSlip();
  ASSERT_EQ(e->api->LimpaBoletos(e), 0);
  EXPECT_EQ(Get("Agencia"), "");
}

TEST_F(BoletoEngine, OperationsOutsideTheBarCodeAreNotSupported) {
  using Op = int (*)(VXoBoleto*);
  for (Op op : {e->api->EnviaEmail, e->api->GeraPDF, e->api->Imprimir}) {
    EXPECT_EQ(op(e), -1);
    EXPECT_STREQ(e->api->Erro(e), "não suportado");
  }
  EXPECT_EQ(e->api->GeraRemessa(e, 1), -1);
  EXPECT_STREQ(e->api->Erro(e), "não suportado");
  EXPECT_EQ(e->api->BuscaLayout(e, "x"), -1);
  for (int result : {e->api->SetaAceite(e, "N"), e->api->SetaBancoEmiteBoleto(e, 0),
                     e->api->SetaLayoutRemessa(e, "400"), e->api->BuscaLogotipo(e, "/tmp")}) {
    EXPECT_EQ(result, 0);
  }
  EXPECT_STREQ(e->api->Erro(e), "");
}

}  // namespace
