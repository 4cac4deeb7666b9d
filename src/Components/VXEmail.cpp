#include "Components/VXEmail.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "Components/EmailAddress.h"
#include "Components/VXQuery.h"
#include "Platform/Db/DataSet.h"
#include "Utils/DateText.h"
#include "Utils/Files.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::components {
namespace fs = std::filesystem;

namespace {

constexpr int kStatusCopiandoAnexos = 9;
constexpr int kStatusPastaIlegivel = 2;

std::string Juntar(const TVXEmail::Lista& lista) {
  std::string texto;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (i > 0) texto += '\r';
    texto += lista[i];
  }
  return texto;
}

std::string Texto(const db::DataSet& rows, const char* column) {
  const db::Value& v = rows[column];
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return "";
}

int Inteiro(const db::DataSet& rows, const char* column) {
  const db::Value& v = rows[column];
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<int>(*i);
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int>(*d);
  int n = 0;
  if (const auto* s = std::get_if<std::string>(&v)) utils::TryStrToInt(utils::Trim(*s), n);
  return n;
}

char PrimeiroCaractere(const std::string& s) { return s.empty() ? '\0' : s.front(); }

// The first address of `lista` (trimmed) that the address rule refuses, or nullptr.
const std::string* PrimeiroInvalido(const TVXEmail::Lista& lista) {
  for (const std::string& e : lista)
    if (!EnderecoEmailValido(utils::Trim(e))) return &e;
  return nullptr;
}

}  // namespace

TVXEmail::Lista NormalizaEnderecos(const TVXEmail::Lista& lista) {
  TVXEmail::Lista resultado = lista;
  for (std::size_t i = 0; i < resultado.size(); ++i) {
    const std::string entrada = utils::Trim(resultado[i]);
    std::size_t fim = entrada.find(';');
    resultado[i] = utils::Trim(entrada.substr(0, fim));
    while (fim != std::string::npos) {
      const std::size_t inicio = fim + 1;
      fim = entrada.find(';', inicio);
      resultado.push_back(utils::Trim(entrada.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)));
    }
  }
  return resultado;
}

TVXEmail::TVXEmail() { NovoEMail(); }

void TVXEmail::NovoEMail() {
  IdStatus = 0;
  FRemetente = TRemetente{};
  EMailDestinos.clear();
  EMailCC.clear();
  Corpo.clear();
  Anexo.clear();
  CodUsuario.clear();
  Database = nullptr;
  Assunto.clear();
  FMensagemErro.clear();
}

bool TVXEmail::Falha(std::string mensagem) {
  FMensagemErro = std::move(mensagem);
  return false;
}

bool TVXEmail::CarregaRemetente() {
  FRemetente = TRemetente{};
  if (!Database || utils::Trim(CodUsuario).empty()) return true;  // Valida names what is missing
  try {
    TVXQuery q(Database);
    q.SQL =
        "SELECT EMAIL, SERVIDOR, SENHA_EMAIL, PORTA,\n"
        "AUTENT_EMAIL, SEGURO_EMAIL, USUARIO_EMAIL FROM ACESSO_USUARIOS\n"
        "WHERE CODIGO = :USUARIO";
    q.SetParam("USUARIO", CodUsuario);
    q.Open();
    if (q.Rows().rowCount() == 0) return Falha("Não encontrou dados do E-Mail");
    const db::DataSet& r = q.Rows();
    FRemetente.EmailUsuario = Texto(r, "EMAIL");
    FRemetente.Servidor = Texto(r, "SERVIDOR");
    FRemetente.Senha = Texto(r, "SENHA_EMAIL");
    FRemetente.Porta = Inteiro(r, "PORTA");
    FRemetente.IdAutenticacao = PrimeiroCaractere(Texto(r, "AUTENT_EMAIL"));
    FRemetente.IdSeguro = PrimeiroCaractere(Texto(r, "SEGURO_EMAIL"));
    FRemetente.Usuario = Texto(r, "USUARIO_EMAIL");
    return true;
  } catch (const std::exception& e) {
    return Falha(std::string("Erro na Leitura dos Dados do Destinatário : ") + e.what());
  }
}

bool TVXEmail::Valida() {
  if (!Database) return Falha("Base de dados não definida");
  if (utils::Trim(CodUsuario).empty()) return Falha("Código do Usuário não informado");
  if (utils::Trim(FRemetente.EmailUsuario).empty()) return Falha("E-mail do Usuário não cadastrado");
  EMailDestinos = NormalizaEnderecos(EMailDestinos);
  EMailCC = NormalizaEnderecos(EMailCC);
  if (EMailDestinos.empty()) return Falha("E-mail do destinatário não informado");
  if (const std::string* e = PrimeiroInvalido(EMailDestinos)) return Falha("E-mail do destinatário incorreto: " + *e);
  if (const std::string* e = PrimeiroInvalido(EMailCC)) return Falha("E-mail da Cópia Oculta incorreto: " + *e);
  if (utils::Trim(Assunto).empty()) return Falha("E-mail sem Assunto");
  return true;
}

bool TVXEmail::ValidaEnvioEMail() {
  FMensagemErro.clear();
  return CarregaRemetente() && Valida();
}

std::string TVXEmail::Grava(int status) {
  return GravarComNovoNumero(
      [&](const std::string& numero) {
        TVXQuery q(Database);
        q.SQL =
            "INSERT INTO EMAILS (\n"
            "NUM_EMAIL, CODUSUARIO, DSASSUNTO, DSDESTINOS, DSCC, DSCORPO,\n"
            "DSANEXOS, IDSTATUS, DTCRIACAO\n"
            ") VALUES (\n"
            ":NUM_EMAIL, :CODUSUARIO, :DSASSUNTO, :DSDESTINOS, :DSCC, :DSCORPO,\n"
            ":DSANEXOS, :IDSTATUS, :DTCRIACAO)";
        q.SetParam("NUM_EMAIL", numero);
        q.SetParam("CODUSUARIO", CodUsuario);
        q.SetParam("DSASSUNTO", Assunto);
        q.SetParam("DSDESTINOS", Juntar(EMailDestinos));
        q.SetParam("DSCC", Juntar(EMailCC));
        q.SetParam("DSCORPO", Juntar(Corpo));
        q.SetParam("DSANEXOS", Juntar(Anexo));
        q.SetParam("IDSTATUS", std::int64_t{status});
        q.SetParam("DTCRIACAO", utils::Now());
        try {
          q.ExecSQL();
          Database->CommitRetaining();
          return true;
        } catch (const std::exception& e) {
          Database->Rollback();  // PostgreSQL keeps a failed transaction open
          if (ChaveDuplicada(e)) return false;
          throw;
        }
      },
      FRelogio);
}

void TVXEmail::MudaStatus(const std::string& numero) {
  TVXQuery q(Database);
  q.SQL = "UPDATE EMAILS SET\nIDSTATUS = :IDSTATUS\nWHERE NUM_EMAIL = :NUM_EMAIL";
  q.SetParam("IDSTATUS", std::int64_t{IdStatus});
  q.SetParam("NUM_EMAIL", numero);
  q.ExecSQL();
  Database->CommitRetaining();
}

void TVXEmail::Apaga(const std::string& numero) {
  TVXQuery q(Database);
  q.SQL = "DELETE FROM EMAILS\nWHERE NUM_EMAIL = :NUM_EMAIL";
  q.SetParam("NUM_EMAIL", numero);
  q.ExecSQL();
  Database->CommitRetaining();
}

bool TVXEmail::SalvaEMail() {
  FMensagemErro.clear();
  if (!ValidaEnvioEMail()) return false;
  const int status = Anexo.empty() ? IdStatus : kStatusCopiandoAnexos;
  std::string numero;
  try {
    numero = Grava(status);
  } catch (const std::exception& e) {
    return Falha(std::string("Erro na Gravação do E-Mail : ") + e.what());
  }
  FCodEMail = numero;
  if (status != kStatusCopiandoAnexos) return true;
  const bool copiou = CopiaAnexos(numero);
  try {
    if (copiou) {
      MudaStatus(numero);
      return true;
    }
    Apaga(numero);
  } catch (const std::exception& e) {
    if (copiou) return Falha(std::string("Erro na Gravação do E-Mail : ") + e.what());
    FMensagemErro += std::string("\r") + e.what();
  }
  FCodEMail.clear();
  return false;
}

fs::path TVXEmail::PastaDoEMail(const std::string& numero, bool* criada) const {
  const std::string base = utils::Trim(PastaAnexos).empty()
                               ? (utils::ExecutableFolder() / "").string()
                               : PastaAnexos;
  std::error_code ec;
  if (!fs::is_directory(base, ec)) throw std::runtime_error("Diretório do sistema não encontrado");
  const fs::path emails = base + "EMails";  // joined to the name as it stands
  fs::create_directories(emails, ec);
  if (!fs::is_directory(emails, ec))
    throw std::runtime_error("Diretório de E-Mails não encontrado ou não conseguiu ser criado");
  const fs::path pasta = emails / ("E" + numero);
  const bool nova = fs::create_directory(pasta, ec);
  if (!fs::is_directory(pasta, ec))
    throw std::runtime_error("Diretório de Anexos E-Mails não encontrado ou não conseguiu ser criado");
  if (criada) *criada = nova;
  return pasta;
}

bool TVXEmail::CopiaAnexos(const std::string& numero) {
  if (Anexo.empty()) return true;
  bool pastaNova = false;
  fs::path pasta;
  try {
    pasta = PastaDoEMail(numero, &pastaNova);
  } catch (const std::exception& e) {
    return Falha(e.what());
  }
  std::vector<fs::path> copiados;
  auto desfaz = [&](std::string mensagem) {
    std::error_code ec;
    for (const fs::path& f : copiados) fs::remove(f, ec);
    if (pastaNova) fs::remove(pasta, ec);  // only when empty again
    return Falha(std::move(mensagem));
  };
  for (const std::string& anexo : Anexo) {
    std::error_code ec;
    const fs::path origem(anexo);
    if (!fs::is_regular_file(origem, ec)) return desfaz("Arquivo para Anexo não encontrado: " + anexo);
    const auto destino = utils::FileInFolder(pasta, origem.filename().string());
    if (!destino || !fs::copy_file(origem, *destino, fs::copy_options::none, ec) || ec)
      return desfaz("Não foi possível copiar o anexo: " + anexo);
    copiados.push_back(*destino);
    // copy_file returns once the copy is complete; a different size means it is not.
    if (fs::file_size(*destino, ec) != fs::file_size(origem, ec) || ec)
      return desfaz("Não foi possível copiar o anexo: " + anexo);
  }
  return true;
}

void TVXEmail::CarregaAnexosPath(const Lista& lista) {
  if (lista.empty()) return;
  try {
    const fs::path pasta = PastaDoEMail(IdEMail);
    Lista arquivos;
    for (const fs::directory_entry& e : fs::directory_iterator(pasta))
      if (e.is_regular_file()) arquivos.push_back(e.path().string());
    std::sort(arquivos.begin(), arquivos.end());
    Anexo = std::move(arquivos);
  } catch (const std::exception& e) {
    IdStatus = kStatusPastaIlegivel;
    FMensagemErro = e.what();
  }
}

bool TVXEmail::ApagaAnexos(std::string& pasta) {
  pasta = Anexo.empty() ? "" : fs::path(Anexo.front()).parent_path().string();
  bool todos = true;
  for (const std::string& anexo : Anexo) {
    std::error_code ec;
    if (!fs::remove(anexo, ec) || ec) todos = false;
  }
  return todos;
}

}  // namespace navro::components
