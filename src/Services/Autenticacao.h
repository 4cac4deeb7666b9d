#pragma once
#include <string>
#include <string_view>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Login and logout of ERP users (table ACESSO_USUARIOS) and the tokens they
// work with: app tokens issued to the management client ("app-" + 28
// hexadecimal digits), tokens an administrator configured, and the permanent
// token, which a user holding it always keeps.
class TServiceAutenticacao : public providers::TProviderConnection {
 public:
  // Body [{"usuario", "senha", "token"}] → [{"resultado": 0..4, "mensagem", ...}].
  // The user is found by name (any letter case) or else by e-mail; the
  // password is checked with the name as typed (the stored NOME when found by
  // e-mail). The management client (ClienteSource csNAVROGestao) gets back
  // the token it presented when that token is still active and belongs to
  // this user, else a new app token that is stored for the user; any other
  // client gets back the token it sent. Throws for a body that is not an
  // array whose first element is an object, and when a token write fails.
  boost::json::array PostAutenticar(const std::string& body);

  // Body [{"token"}]: clears an app token (one beginning with "app") from its
  // user; other tokens stay. Throws "token inválido." for a blank token.
  boost::json::array PostDesconectar(const std::string& body);

  // Stores `token` as the user's token with DT_ACESSO = now (committed at
  // once), unless the user holds the permanent token: then `token` becomes
  // the permanent token and nothing is written. Does nothing when the code
  // or the token is blank.
  void AtualizarTokenUsuario(const std::string& codigo, std::string& token);

  // "app-" + the first 28 digits of MD5Hex(nome + now as "YYMMDDHHNNSS").
  static std::string GerarTokenApp(std::string_view nome);

  // The password digest of the ERP: 11 characters of the crypt alphabet made
  // from the first 15 characters of `text` (characters 16 on never count).
  static std::string GerarFBPass(std::string_view text);

  // The password check: GerarFBPass(senha + "!*+;^=?" + nome + "qotmvewcr27hb")
  // equals `senhaGravada` exactly. `senha` and `nome` are taken as given (not
  // trimmed, not upper-cased).
  static bool ConferirSenha(std::string_view senha, std::string_view nome, std::string_view senhaGravada);

  // The permanent token: [Servico2] "TokenPermanente" of VX.ini, by default
  // "9d04b7e1c25a6f38e0b1d7c4a9f26e53". A blank setting means there is none.
  static std::string TokenPermanente();
};

}  // namespace navro::services
