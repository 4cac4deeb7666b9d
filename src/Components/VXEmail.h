#pragma once
// TVXEmail: queues one message in the ERP's outbox (table EMAILS) through a
// TVXDatabase, after checking the sender and the addresses, and copies the
// attachment files into the message's own folder.
//
// It never throws for the conditions it checks: SalvaEMail and
// ValidaEnvioEMail return false and leave the reason in MensagemErro(). The
// sender's password (Remetente().Senha) is loaded but never written to a log
// or a message. Not thread-safe: one message at a time.
#include <filesystem>
#include <string>
#include <vector>

#include "Components/EmailNumber.h"
#include "Components/VXDatabase.h"
#include "Utils/Calendar.h"

namespace navro::components {

// The sending user's mail settings, read from ACESSO_USUARIOS.
struct TRemetente {
  std::string Servidor;
  std::string EmailUsuario;
  std::string Senha;
  int Porta = 0;
  char IdAutenticacao = '\0';  // first character of AUTENT_EMAIL, '\0' when blank
  char IdSeguro = '\0';        // first character of SEGURO_EMAIL, '\0' when blank
  std::string Usuario;
};

class TVXEmail {
 public:
  using Lista = std::vector<std::string>;

  // A new, empty message (NovoEMail), automatic mode off.
  TVXEmail();

  // Resets for a new message: status 0, sender, lists, user code and subject
  // empty, no database. Automatico and PastaAnexos are kept.
  void NovoEMail();

  // Loads the sender, validates and queues the message. With attachments the
  // row is inserted with status 9, the files are copied into the message's
  // folder and the status becomes IdStatus; when a copy fails, the row, the
  // files copied so far and the folder made for it are removed again, and
  // the result is false. Every statement is committed here. True when queued;
  // CodEMail() then holds the message number.
  bool SalvaEMail();
  // Loads the sender and validates, without queuing.
  bool ValidaEnvioEMail();

  // When `lista` is not empty: the attachments become the regular files found
  // in the attachment folder of message IdEMail (sorted paths). When that
  // folder cannot be read, IdStatus becomes 2 and MensagemErro says why.
  void CarregaAnexosPath(const Lista& lista);
  // Deletes the files listed in Anexo; `pasta` receives the folder of the
  // first of them (empty without attachments). False when any deletion failed.
  bool ApagaAnexos(std::string& pasta);

  // The folder of message `numero`'s attachments: base + "EMails" + separator
  // + "E" + numero, base being PastaAnexos or, when blank, the program's
  // folder with its trailing separator. Creates the missing folders;
  // `criada` tells whether the message folder itself was made now. Throws
  // std::runtime_error with the outbox's message when a folder is missing and
  // cannot be made.
  std::filesystem::path PastaDoEMail(const std::string& numero, bool* criada = nullptr) const;

  TVXDatabase* Database = nullptr;
  std::string IdEMail;
  std::string CodUsuario;
  std::string Assunto;
  Lista EMailDestinos;
  Lista EMailCC;
  Lista Corpo;    // lines of the body, joined with CR
  Lista Anexo;    // attachment file paths
  utils::DateTime DtEnvio;
  int IdStatus = 0;
  std::string PastaAnexos;
  bool Automatico = false;  // this server has no dialogs: messages always go to MensagemErro

  const TRemetente& Remetente() const { return FRemetente; }
  const std::string& MensagemErro() const { return FMensagemErro; }
  // The number of the message last saved.
  const std::string& CodEMail() const { return FCodEMail; }

  // For tests: the clock of the message numbering.
  void SetRelogio(RelogioEmail relogio) { FRelogio = std::move(relogio); }

 private:
  bool CarregaRemetente();
  bool Valida();
  bool Falha(std::string mensagem);
  // Copies the attachments into the message's folder; on failure removes
  // what it made and sets the message.
  bool CopiaAnexos(const std::string& numero);
  std::string Grava(int status);
  void MudaStatus(const std::string& numero);
  void Apaga(const std::string& numero);

  TRemetente FRemetente;
  std::string FMensagemErro;
  std::string FCodEMail;
  RelogioEmail FRelogio;
};

// Splits every entry that holds ";": the first part replaces it, the further
// parts are appended at the end of the list. Every entry comes out trimmed.
TVXEmail::Lista NormalizaEnderecos(const TVXEmail::Lista& lista);

}  // namespace navro::components
