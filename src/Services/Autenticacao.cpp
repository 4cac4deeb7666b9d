/*
 * Logs ERP users in and out and manages their tokens. PostAutenticar reads the first object of the
 * body and finds the user by name or e-mail. It checks the password through ConferirSenha and
 * GerarFBPass, and for the management client keeps or replaces the token via GerarTokenApp and
 * AtualizarTokenUsuario. PostDesconectar clears app tokens by value, and TokenPermanente reads the
 * ini setting that lets a user keep a fixed token.
 */
#include "Services/Autenticacao.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include <boost/json.hpp>

#include "Platform/Crypto/MD5.h"
#include "Platform/Crypto/UnixCrypt.h"
#include "Services/ServiceHelpers.h"
#include "Services/ValidateToken.h"
#include "Utils/DateText.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"
#include "Utils/Utf16.h"

namespace navro::services {


namespace {

constexpr const char* kDefaultTokenPermanente = "9d04b7e1c25a6f38e0b1d7c4a9f26e53";

// A member of the request object as text: strings as they are, numbers and
// booleans in their JSON spelling, null or absent as "".
std::string MemberText(const boost::json::object& item, std::string_view name) {
  const boost::json::value* v = item.if_contains(name);
  if (!v || v->is_null()) return "";
  if (v->is_string()) return std::string(v->get_string());
  // Numbers and booleans are serialized, so 12 reads "12" and true reads "true"; arrays and
  // objects throw.
  if (v->is_number() || v->is_bool()) return boost::json::serialize(*v);
  throw std::runtime_error("O campo " + std::string(name) + " deve ser um texto.");
}

// The first element of the body array, which must be an object.
boost::json::object FirstObject(const std::string& body) {
  boost::json::array items = ParseBodyArray(body);
  if (items.empty() || !items[0].is_object())
    throw std::runtime_error("O primeiro elemento do corpo da requisição deve ser um objeto JSON.");
  return std::move(items[0].as_object());
}

boost::json::array Answer(int resultado, std::string_view mensagem) {
  return boost::json::array{boost::json::object{{"resultado", resultado}, {"mensagem", mensagem}}};
}

struct FoundUser {
  std::string codigo;
  std::string nome;  // the name the password is checked with
  std::string senha;
};

}  // namespace

// Trimmed, so a setting of only spaces becomes empty and disables the permanent token.
std::string TServiceAutenticacao::TokenPermanente() {
  return utils::Trim(utils::LerIni("Servico2", "TokenPermanente", kDefaultTokenPermanente));
}

std::string TServiceAutenticacao::GerarFBPass(std::string_view text) {
  const std::u16string x = utils::Utf8ToUtf16(text);
  const std::size_t n = x.size();
  const std::u16string_view view(x);
  // Example with 20 characters: the first piece holds characters 1 to 8, the second characters 8
  // to 15.
  const std::u16string_view first = view.substr(0, std::min<std::size_t>(n, 8));
  // The second piece starts at the 8th character (also part of the first) and
  // holds at most n - 8 characters, so it ends before the 16th.
  const std::u16string_view second = n > 8 ? view.substr(7, std::min<std::size_t>(n - 8, 8)) : std::u16string_view();

  const std::string s = crypto::UnixCrypt(first, u"Qm") + crypto::UnixCrypt(second, u"Qm");
  std::string t;
  // Takes the characters at indices 18, 16, …, 4 of s, eight in all, so s must be at least 19
  // characters long.
  for (int position : {19, 17, 15, 13, 11, 9, 7, 5}) t += s[static_cast<std::size_t>(position - 1)];
  // Drops the first two characters of this crypt result and keeps the next eleven.
  return crypto::UnixCrypt(t, "qZ").substr(2, 11);
}

bool TServiceAutenticacao::ConferirSenha(std::string_view senha, std::string_view nome, std::string_view senhaGravada) {
  std::string x(senha);
  x += "!*+;^=?";
  x += nome;
  x += "qotmvewcr27hb";
  return GerarFBPass(x) == senhaGravada;
}

std::string TServiceAutenticacao::GerarTokenApp(std::string_view nome) {
  const db::DateTime now = utils::Now();
  // Twelve digits: two each for year modulo 100, month, day, hour, minute and second, zero-padded.
  const std::string stamp = fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}", now.date.year % 100, now.date.month,
                                        now.date.day, now.time.hour, now.time.minute, now.time.second);
  // "app-" takes 4 of the 32 kept characters, leaving the first 28 of the 32 hex digits; the same
  // name in the same second yields the same token.
  return ("app-" + crypto::MD5Hex(std::string(nome) + stamp)).substr(0, 32);
}

void TServiceAutenticacao::AtualizarTokenUsuario(const std::string& codigo, std::string& token) {
  if (utils::Trim(codigo).empty() || utils::Trim(token).empty()) return;
  SqlParams p;
  db::DataSet rows = Open(PrepareSQL("SELECT TOKEN\nFROM ACESSO_USUARIOS\nWHERE CODIGO = " + p(codigo)), p);
  const std::string permanente = TokenPermanente();
  if (!rows.empty() && !permanente.empty()) {
    rows.first();
    // Only when the stored token equals the permanent one is `token` replaced and the write
    // skipped; a missing user or a blank setting falls through to the UPDATE.
    if (FieldText(rows, "TOKEN") == permanente) {
      token = permanente;
      return;
    }
  }
  Execute(db::Query("UPDATE ACESSO_USUARIOS\nSET TOKEN = :TOKEN\n, DT_ACESSO = :DT_ACESSO\nWHERE CODIGO = :CODIGO")
              .bind("TOKEN", token)
              .bind("DT_ACESSO", utils::Now())
              .bind("CODIGO", codigo));
}

boost::json::array TServiceAutenticacao::PostAutenticar(const std::string& body) {
  const boost::json::object item = FirstObject(body);
  const std::string usuario = MemberText(item, "usuario");
  const std::string senha = MemberText(item, "senha");
  const std::string tokenRecebido = MemberText(item, "token");

  if (Blank(usuario)) return Answer(1, "usuario inválido.");
  if (Blank(senha)) return Answer(2, "senha inválida.");

  std::optional<FoundUser> user;
  try {
    const std::string select = "SELECT CODIGO, NOME, SENHA, TIPO\nFROM ACESSO_USUARIOS\n";
    SqlParams p;
    const std::string upper = p(utils::UpperCase(usuario));
    // The input is upper-cased but not trimmed, so a name typed with surrounding spaces finds no
    // row.
    db::DataSet rows = Open(PrepareSQL(select + "WHERE TRIM(UPPER(NOME)) = " + upper), p);
    bool byName = !rows.empty();
    // E-mail is tried only when no name matched.
    if (!byName) rows = Open(PrepareSQL(select + "WHERE TRIM(UPPER(EMAIL)) = " + upper), p);
    if (!rows.empty()) {
      rows.first();
      // The password digest includes the name, so a name match uses the name as typed, while an
      // e-mail match uses the stored NOME.
      user = FoundUser{FieldText(rows, "CODIGO"), byName ? usuario : FieldText(rows, "NOME"), FieldText(rows, "SENHA")};
    }
  } catch (const std::exception& e) {
    // Only lookup failures are caught here and answered with code 4; a malformed body throws
    // earlier, before the try.
    utils::GravarLogTxt(std::string("Erro Autenticacao: ") + e.what());
    return Answer(4, "falha na autenticação.");
  }

  // An unknown user gets the same code 1 as a blank one.
  if (!user) return Answer(1, "usuario inválido.");
  if (!ConferirSenha(senha, user->nome, user->senha)) return Answer(2, "senha inválida.");

  std::string token = tokenRecebido;
  // Other clients skip this block and get back exactly the token they sent, possibly empty.
  if (ClienteSource() == providers::TClienteSource::csNAVROGestao) {
    bool keep = false;
    // The presented token is given back only when it is this user's own
    // token: another user's active token must not change hands at a login.
    if (!Blank(token)) {
      SqlParams p;
      db::DataSet own = Open(PrepareSQL("SELECT TOKEN\nFROM ACESSO_USUARIOS\nWHERE CODIGO = " + p(user->codigo)), p);
      if (!own.empty()) {
        own.first();
        if (FieldText(own, "TOKEN") == token) {
          TServiceValidateToken validate;
          std::string holder;
          keep = validate.TokenAppValido(token, holder);
        }
      }
    }
    if (!keep) {
      token = GerarTokenApp(user->nome);
      // May swap in the permanent token, which the answer then returns.
      AtualizarTokenUsuario(user->codigo, token);
    }
  }

  return boost::json::array{boost::json::object{{"resultado", 0},
                                                {"mensagem", "sucesso na autenticação."},
                                                {"usuario", user->nome},
                                                {"token", token}}};
}

boost::json::array TServiceAutenticacao::PostDesconectar(const std::string& body) {
  const std::string token = MemberText(FirstObject(body), "token");
  if (Blank(token)) throw std::runtime_error("token inválido.");
  // A token shorter than three characters compares unequal and clears nothing.
  if (token.compare(0, 3, "app") == 0) {
    SqlParams p;
    Execute(PrepareSQL("UPDATE ACESSO_USUARIOS\nSET TOKEN = NULL\nWHERE TOKEN = " + p(token)), p);
  }
  // The same answer is given whether or not any row held the token.
  return boost::json::array{boost::json::object{{"resultado", "Desconectado com sucesso."}}};
}

}  // namespace navro::services
