#include "Components/VXBoleto.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "Components/VXBoletoConta.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"
#include "vxoboleto.h"

namespace navro::components {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kErroCarga = "Erro na DLL VXBoleto.DLL não pode ser carregada ou não encontrada: ";
constexpr std::string_view kErroMotor = "Erro na DLL VXBoleto.DLL: ";

// The library file: beside the executable when it is there, otherwise the
// bare name, which the loader looks up on the system's library search path.
std::string DefaultLibrary() {
  const fs::path beside = utils::ExecutableFolder() / VXOBOLETO_LIBRARY_NAME;
  std::error_code ec;
  return fs::exists(beside, ec) ? beside.string() : std::string(VXOBOLETO_LIBRARY_NAME);
}

// Loads `library` once per process and keeps it loaded: engines created from
// it may live on any thread until their components are destroyed.
void* LoadLibraryOnce(const std::string& library) {
  static std::mutex mutex;
  static auto* loaded = new std::map<std::string, void*>;  // never destroyed: the libraries stay loaded
  std::lock_guard lock(mutex);
  if (auto it = loaded->find(library); it != loaded->end()) return it->second;
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string(kErroCarga) + (reason ? reason : library));
  }
  loaded->emplace(library, handle);
  return handle;
}

::VXoBoleto* CreateEngine(void* library) {
  dlerror();
  auto factory = reinterpret_cast<VXfBoletoFunc>(dlsym(library, VXOBOLETO_FACTORY_NAME));
  if (!factory) throw std::runtime_error(std::string(kErroMotor) + "função " + VXOBOLETO_FACTORY_NAME + " não encontrada");
  ::VXoBoleto* engine = nullptr;
  const char* error = nullptr;
  if (factory(VXOBOLETO_ABI_VERSION, &engine, &error) != 0 || !engine) {
    throw std::runtime_error(std::string(kErroMotor) + (error && *error ? error : "motor não criado"));
  }
  return engine;
}

bool IsAccountNumber(std::string_view property, const char*& numberName, const char*& digitName) {
  if (property == "Agencia") {
    numberName = "Agencia";
    digitName = "AgenciaDigito";
    return true;
  }
  if (property == "NumeroContaCorrente") {
    numberName = "NumeroContaCorrente";
    digitName = "ContaCorrenteDigito";
    return true;
  }
  return false;
}

}  // namespace

TVXBoleto::TVXBoleto() : TVXBoleto(fs::path(DefaultLibrary())) {}

TVXBoleto::TVXBoleto(const fs::path& library) {
  FbDLLOK = true;
  try {
    FoBoleto = CreateEngine(LoadLibraryOnce(library.string()));
  } catch (...) {
    FbDLLOK = false;
    throw;
  }
}

TVXBoleto::~TVXBoleto() {
  if (FoBoleto) FoBoleto->api->Release(FoBoleto);
}

void TVXBoleto::ChecaErro() {
  const char* error = FoBoleto->api->Erro(FoBoleto);
  if (error && !utils::Trim(error).empty()) throw std::runtime_error(error);
}

std::string TVXBoleto::EngineGet(const char* name) {
  const char* value = FoBoleto->api->Get(FoBoleto, name);
  if (!value) {
    ChecaErro();
    throw std::runtime_error(std::string("Valor desconhecido do boleto: ") + name);
  }
  return value;
}

void TVXBoleto::EngineSet(const char* name, std::string_view value) {
  const std::string text(value);
  if (FoBoleto->api->Set(FoBoleto, name, text.c_str()) != 0) {
    ChecaErro();
    throw std::runtime_error(std::string("Valor recusado pelo boleto: ") + name);
  }
}

std::string TVXBoleto::Get(std::string_view property) {
  const char* numberName = nullptr;
  const char* digitName = nullptr;
  if (IsAccountNumber(property, numberName, digitName)) {
    const std::string numero = EngineGet(numberName);
    return JoinNumeroDigito(numero, EngineGet(digitName));
  }
  return EngineGet(std::string(property).c_str());
}

void TVXBoleto::Set(std::string_view property, std::string_view value) {
  const char* numberName = nullptr;
  const char* digitName = nullptr;
  if (IsAccountNumber(property, numberName, digitName)) {
    const NumeroDigito parts = SplitNumeroDigito(value);
    EngineSet(numberName, parts.numero);
    EngineSet(digitName, parts.digito);
    return;
  }
  EngineSet(std::string(property).c_str(), value);
  if (property == "Instrucao1" || property == "NossoNumero") ChecaErro();
}

void TVXBoleto::CriarTituloNaLista() { FoBoleto->api->CriarTituloNaLista(FoBoleto); }

void TVXBoleto::BuscaLayout(std::string_view layoutFile) {
  FoBoleto->api->BuscaLayout(FoBoleto, std::string(layoutFile).c_str());
}

bool TVXBoleto::BuscaLogotipo(const std::string& directory) {
  std::string file = directory;
  if (file.empty() || file.back() != '/') file += '/';
  file += FsBanco + ".bmp";
  std::error_code ec;
  if (!fs::exists(file, ec)) throw std::runtime_error("Não encontrou o logotipo do Banco : \r" + file);
  FoBoleto->api->BuscaLogotipo(FoBoleto, directory.c_str());
  return true;
}

std::string TVXBoleto::Gerabarra() {
  if (FoBoleto->api->Gerabarra(FoBoleto) != 0) {
    ChecaErro();
    throw std::runtime_error("Código de barras não gerado.");
  }
  ChecaErro();
  return EngineGet("CodigoBarras");
}

void TVXBoleto::GeraRemessa(int numeroRemessa) {
  FoBoleto->api->GeraRemessa(FoBoleto, numeroRemessa);
  ChecaErro();
}

void TVXBoleto::GeraPDF() {
  FoBoleto->api->GeraPDF(FoBoleto);
  ChecaErro();
}

void TVXBoleto::Imprimir() {
  FoBoleto->api->Imprimir(FoBoleto);
  ChecaErro();
}

void TVXBoleto::EnviaEmail() {
  FoBoleto->api->EnviaEmail(FoBoleto);
  ChecaErro();
}

void TVXBoleto::LimpaBoletos() { FoBoleto->api->LimpaBoletos(FoBoleto); }

void TVXBoleto::SetaAceite(std::string_view aceite) { FoBoleto->api->SetaAceite(FoBoleto, std::string(aceite).c_str()); }

void TVXBoleto::SetaBanco(std::string_view banco) {
  FsBanco = banco;
  FoBoleto->api->SetaBanco(FoBoleto, FsBanco.c_str());
}

void TVXBoleto::SetaBancoEmiteBoleto(bool emite) { FoBoleto->api->SetaBancoEmiteBoleto(FoBoleto, emite ? 1 : 0); }

void TVXBoleto::SetaLayoutRemessa(std::string_view layout) {
  FoBoleto->api->SetaLayoutRemessa(FoBoleto, std::string(layout).c_str());
}

}  // namespace navro::components
