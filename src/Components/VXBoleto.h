#pragma once
// TVXBoleto: the server's front for the bank-slip engine, a shared library
// (libvxboleto.so, see engines/boleto/include/vxoboleto.h) loaded at run time.
// The engine knows the banks' rules; this component loads it, writes the
// slip's values to it by name, splits agency and account numbers from their
// check digits and turns the engine's error text into exceptions.
//
// One component serves one request: created, filled, asked for the bar code,
// destroyed. It is used by one thread at a time; components are independent.
// The library, once loaded, stays loaded for the life of the process.
#include <filesystem>
#include <string>
#include <string_view>

struct VXoBoleto;

namespace navro::components {

class TVXBoleto {
 public:
  // Loads the library from beside the executable (then from the system's
  // library search path) and creates an engine. Throws std::runtime_error
  // "Erro na DLL VXBoleto.DLL não pode ser carregada ou não encontrada: " +
  // the loader's text when the library cannot be loaded, and "Erro na DLL
  // VXBoleto.DLL: " + the reason when no engine can be obtained from it.
  TVXBoleto();
  // The same with the library file given (tests, tools).
  explicit TVXBoleto(const std::filesystem::path& library);
  ~TVXBoleto();
  TVXBoleto(const TVXBoleto&) = delete;
  TVXBoleto& operator=(const TVXBoleto&) = delete;

  // True once the library is loaded and the engine obtained (always true on
  // a constructed object: construction throws otherwise).
  bool bDLLOK() const { return FbDLLOK; }

  // The slip's values by their property names ("NomeSacado", "ValorDocumento",
  // "EmailPorta" as decimal text, "EmailSSL" as "1"/"0"...). Reading answers
  // what was last written. "Agencia" and "NumeroContaCorrente" are written as
  // number and check digit (SplitNumeroDigito) and read back joined.
  // Writing throws the engine's error text when the engine refuses the value
  // (an unknown name, a malformed integer or boolean) or, after "Instrucao1"
  // and "NossoNumero", when the engine reports an error about it.
  std::string Get(std::string_view property);
  void Set(std::string_view property, std::string_view value);

  // Engine operations. Those marked "checked" throw the engine's error text
  // when the engine reports one.
  void CriarTituloNaLista();                    // starts a new slip; later values belong to it
  void BuscaLayout(std::string_view layoutFile);
  // Throws "Não encontrou o logotipo do Banco : \r" + path when the file
  // `directory`/<bank code of SetaBanco>.bmp does not exist; otherwise passes
  // the directory to the engine and answers true.
  bool BuscaLogotipo(const std::string& directory);
  std::string Gerabarra();                      // checked; the 44-digit bar code
  void GeraRemessa(int numeroRemessa);          // checked
  void GeraPDF();                               // checked
  void Imprimir();                              // checked
  void EnviaEmail();                            // checked
  void LimpaBoletos();
  void SetaAceite(std::string_view aceite);
  void SetaBanco(std::string_view banco);       // remembered for BuscaLogotipo
  void SetaBancoEmiteBoleto(bool emite);
  void SetaLayoutRemessa(std::string_view layout);

 private:
  // Throws the engine's error text when it is not blank.
  void ChecaErro();
  std::string EngineGet(const char* name);
  void EngineSet(const char* name, std::string_view value);

  bool FbDLLOK = false;
  ::VXoBoleto* FoBoleto = nullptr;  // owned; released by the destructor
  std::string FsBanco;
};

}  // namespace navro::components
