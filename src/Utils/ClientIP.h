#pragma once
// The address of the client a request comes from, for the rate limiter.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Http/Request.h"

namespace navro::utils {

// The client address of a request. The forwarding headers are believed only
// when the connection comes from loopback or from one of `trustedProxies`
// (anyone else could name any address in them); then the first of these that
// is not blank, trimmed:
//   "HTTP_CLIENT_IP";
//   the first non-blank comma-separated part of "HTTP_X_FORWARDED_FOR", then of "x-forwarded-for";
//   "HTTP_X_FORWARDED", "HTTP_X_CLUSTER_CLIENT_IP", "HTTP_FORWARDED_FOR", "HTTP_FORWARDED", "REMOTE_ADDR".
// Otherwise (and when none of them names one) the connection's address; ""
// when even that is unknown.
std::string GetClientIP(const http::Request& req, const std::vector<std::string>& trustedProxies);

// The same with the proxies of the setting [Servico2] "ProxiesConfiaveis" of
// VX.ini (comma-separated addresses), read once per process.
std::string GetClientIP(const http::Request& req);

// 127.0.0.0/8, ::1 and their IPv4-mapped forms.
bool IsLoopbackAddress(std::string_view address);

// "10.0.0.1, 10.0.0.2" → {"10.0.0.1", "10.0.0.2"} (blank entries dropped).
std::vector<std::string> ParseAddressList(std::string_view list);

}  // namespace navro::utils
