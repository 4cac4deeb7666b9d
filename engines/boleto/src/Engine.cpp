// The engine object behind the C interface of vxoboleto.h. Keeps the slips'
// values by name and computes the bar code of the current slip. No C++
// exception leaves this file: every entry point turns one into the error text.
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Slip.h"
#include "vxoboleto.h"

namespace vxboleto {
namespace {

constexpr const char* kNotSupported = "não suportado";

const std::set<std::string>& TextNames() {
  static const std::set<std::string> kNames{
      "Agencia", "AgenciaDigito", "NumeroContaCorrente", "ContaCorrenteDigito", "Avalista",
      "BairroCedente", "BairroSacado", "CaracTitulo", "Carteira", "CarteiraEnvio", "CEPCedente",
      "CEPSacado", "CidadeCedente", "CidadeSacado", "CNPJCedente", "CNPJSacado", "CodigoCedente",
      "ComplementoSacado", "Convenio", "DataBaixa", "DataDesconto", "DataDocumento",
      "DataProcessamento", "DataProtesto", "DataVencimento", "DirArqRemessa", "NomeArqRemessa",
      "EmailRemessa", "EmailAssunto", "EmailFrom", "EmailMensagem", "EmailNomeArquivo",
      "EmailPassword", "EmailSMTP", "EmailTo", "EmailUserName", "EnderecoCedente", "EnderecoSacado",
      "NumeroEndereco", "EspecieDocumento", "Instrucao1", "Instrucao2", "LocalPagamento", "Mensagem",
      "Modalidade", "NomeCedente", "NomeSacado", "NossoNumero", "NumeroDocumento", "Ocorrencia",
      "PercentualMulta", "PercJurosDia", "UFCedente", "UFSacado", "ValorAbatimento", "ValorDesconto",
      "ValorDocumento", "ValorJurosDia", "ValorOutrosAcrescimos", "URL_PIX", "NF", "Chave_NF",
      "Data_NF", "Valor_NF"};
  return kNames;
}
const std::set<std::string> kIntegerNames{"EmailPorta", "NumeroArquivo"};
const std::set<std::string> kBooleanNames{"EmailSSL", "EmailTLS"};
const std::set<std::string> kComputedNames{"CodigoBarras", "LinhaDigitavel", "NossoNumeroCompleto"};

bool IsInteger(const std::string& text) {
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == start || text.size() - start > 9) return false;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// "1"/"0" for the accepted spellings of a boolean; "" when none.
std::string BooleanText(const std::string& text) {
  if (text == "1" || text == "-1" || text == "true" || text == "True" || text == "TRUE") return "1";
  if (text == "0" || text == "false" || text == "False" || text == "FALSE") return "0";
  return {};
}

using Slip = std::map<std::string, std::string>;

struct Engine : VXoBoleto {
  std::string error;
  std::string bank;
  std::string aceite, layoutRemessa, logoDirectory;
  bool bancoEmiteBoleto = false;
  std::vector<Slip> slips{1};
  std::string answer;  // text returned by the last Get of an unset value

  Slip& Current() { return slips.back(); }
};

Engine* Self(VXoBoleto* e) { return static_cast<Engine*>(e); }
std::string Text(const char* text) { return text ? text : ""; }

// Runs `body` on the engine as one entry point: clears the error text first
// and turns any exception into it.
template <typename Body>
int Guard(VXoBoleto* e, Body body) {
  if (!e) return -1;
  Engine* self = Self(e);
  self->error.clear();
  try {
    body(*self);
  } catch (const std::bad_alloc&) {
    self->error = "memória insuficiente";
  } catch (const std::exception& ex) {
    self->error = ex.what();
  } catch (...) {
    self->error = "erro interno";
  }
  return self->error.empty() ? 0 : -1;
}

void Release(VXoBoleto* e) { delete Self(e); }

const char* Erro(VXoBoleto* e) { return e ? Self(e)->error.c_str() : "objeto nulo"; }

const char* Get(VXoBoleto* e, const char* name) {
  const char* value = nullptr;
  Guard(e, [&](Engine& self) {
    std::string key = Text(name);
    if (!TextNames().count(key) && !kIntegerNames.count(key) && !kBooleanNames.count(key) &&
        !kComputedNames.count(key)) {
      self.error = "propriedade desconhecida: \"" + key + "\"";
      return;
    }
    auto found = self.Current().find(key);
    if (found != self.Current().end()) {
      value = found->second.c_str();
    } else {
      self.answer = kIntegerNames.count(key) || kBooleanNames.count(key) ? "0" : "";
      value = self.answer.c_str();
    }
  });
  return value;
}

int Set(VXoBoleto* e, const char* name, const char* value) {
  return Guard(e, [&](Engine& self) {
    std::string key = Text(name), text = Text(value);
    if (kComputedNames.count(key)) {
      self.error = "propriedade somente leitura: \"" + key + "\"";
    } else if (kIntegerNames.count(key)) {
      if (text.empty()) text = "0";
      if (!IsInteger(text)) self.error = "valor inteiro inválido para " + key + ": \"" + text + "\"";
      else self.Current()[key] = text;
    } else if (kBooleanNames.count(key)) {
      std::string flag = BooleanText(text);
      if (flag.empty()) self.error = "valor lógico inválido para " + key + ": \"" + text + "\"";
      else self.Current()[key] = flag;
    } else if (TextNames().count(key)) {
      self.Current()[key] = text;
    } else {
      self.error = "propriedade desconhecida: \"" + key + "\"";
    }
  });
}

int CriarTituloNaLista(VXoBoleto* e) {
  return Guard(e, [](Engine& self) { self.slips.emplace_back(); });
}

int NotSupported(VXoBoleto* e) {
  return Guard(e, [](Engine& self) { self.error = kNotSupported; });
}
int BuscaLayout(VXoBoleto* e, const char*) { return NotSupported(e); }
int EnviaEmail(VXoBoleto* e) { return NotSupported(e); }
int GeraRemessa(VXoBoleto* e, int32_t) { return NotSupported(e); }
int GeraPDF(VXoBoleto* e) { return NotSupported(e); }
int Imprimir(VXoBoleto* e) { return NotSupported(e); }

int BuscaLogotipo(VXoBoleto* e, const char* directory) {
  return Guard(e, [&](Engine& self) { self.logoDirectory = Text(directory); });
}

int Gerabarra(VXoBoleto* e) {
  return Guard(e, [](Engine& self) {
    Slip& slip = self.Current();
    for (const auto& name : kComputedNames) slip.erase(name);
    auto value = [&](const char* name) {
      auto found = slip.find(name);
      return found == slip.end() ? std::string() : found->second;
    };
    SlipAccount account;
    account.agencia = value("Agencia");
    account.agenciaDigito = value("AgenciaDigito");
    account.conta = value("NumeroContaCorrente");
    account.contaDigito = value("ContaCorrenteDigito");
    account.carteira = value("Carteira");
    account.convenio = value("Convenio");
    account.codigoCedente = value("CodigoCedente");
    account.nossoNumero = value("NossoNumero");
    account.modalidade = value("Modalidade");
    SlipCodes codes = ComputeSlip(self.bank, account, value("DataVencimento"), value("ValorDocumento"));
    if (!codes.error.empty()) {
      self.error = codes.error;
      return;
    }
    slip["CodigoBarras"] = codes.barCode;
    slip["LinhaDigitavel"] = codes.digitableLine;
    slip["NossoNumeroCompleto"] = codes.nossoNumero;
  });
}

int LimpaBoletos(VXoBoleto* e) {
  return Guard(e, [](Engine& self) { self.slips.assign(1, Slip{}); });
}

int SetaAceite(VXoBoleto* e, const char* aceite) {
  return Guard(e, [&](Engine& self) { self.aceite = Text(aceite); });
}
int SetaBanco(VXoBoleto* e, const char* bank) {
  return Guard(e, [&](Engine& self) { self.bank = Text(bank); });
}
int SetaBancoEmiteBoleto(VXoBoleto* e, int emite) {
  return Guard(e, [&](Engine& self) { self.bancoEmiteBoleto = emite != 0; });
}
int SetaLayoutRemessa(VXoBoleto* e, const char* layout) {
  return Guard(e, [&](Engine& self) { self.layoutRemessa = Text(layout); });
}

const VXoBoletoApi kApi{Release,     Erro,         Get,         Set,
                        CriarTituloNaLista, BuscaLayout, BuscaLogotipo, Gerabarra,
                        EnviaEmail,  GeraRemessa,  GeraPDF,     LimpaBoletos,
                        Imprimir,    SetaAceite,   SetaBanco,   SetaBancoEmiteBoleto,
                        SetaLayoutRemessa};

}  // namespace
}  // namespace vxboleto

extern "C" __attribute__((visibility("default"))) int VXfBoleto(uint32_t abiVersion, VXoBoleto** engine,
                                                                const char** error) {
  static const char kNoError[] = "";
  if (engine) *engine = nullptr;
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return -1;
  };
  if (!engine) return fail("VXfBoleto: destino do objeto nulo");
  if (abiVersion != VXOBOLETO_ABI_VERSION) return fail("versão de interface não suportada pelo libvxboleto.so");
  auto* created = new (std::nothrow) vxboleto::Engine;
  if (!created) return fail("memória insuficiente");
  created->api = &vxboleto::kApi;
  *engine = created;
  if (error) *error = kNoError;
  return 0;
}
