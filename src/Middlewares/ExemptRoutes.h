#pragma once
// Which requests the security filters let pass unchecked. Each filter has a
// list of texts; a request is exempt when the path of the route it matched
// (its registered pattern, "/Cor/:cor"), in upper case, contains one of them.
// Values a client puts into path parameters therefore never make a request
// exempt: "/Cor/VERSAO" is checked like "/Cor/AZ". A request that matches no
// route is judged by its path as it stands.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Http/Request.h"

namespace navro::middlewares {

// The upper-cased text the exempt lists are matched against.
std::string ExemptionSubject(const http::Request& req);

bool IsExempt(const http::Request& req, std::span<const std::string_view> texts);

// The texts that exempt a request from the token and route-permission filters.
inline constexpr std::array<std::string_view, 6> kSecurityExemptTexts = {
    "GETVERSAOSERV", "VERSAO", "TESTECONEXAO", "ALTERARSTATUSFINANCEIRO", "AUTENTICAR", "DESCONECTAR"};

// The text of the payment-confirmation route among them. Outside callers
// confirm payments without a user token, so the route passes unchecked only
// when the request's header "chave-confirmacao" holds the confirmation key of
// VX.ini ([Servico2] ChaveConfirmacaoPagamento). Without a configured key, or
// with a missing or wrong header, it is checked like any other route.
inline constexpr std::string_view kPaymentConfirmationText = "ALTERARSTATUSFINANCEIRO";

// Whether the token and route-permission filters let the request pass
// unchecked: kSecurityExemptTexts, with the confirmation key required for
// the payment-confirmation route. The key is compared in constant time and
// never logged.
bool IsSecurityExempt(const http::Request& req);

}  // namespace navro::middlewares
