#pragma once
// The address of the client a request comes from, for the rate limiter.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::utils {

// What the client address is read from: the connection's address and the
// request's headers by name, "" for a header that is absent. The HTTP
// layer's request is one.
template <typename R>
concept ClientRequest = requires(const R& req, std::string_view name) {
  { req.clientAddress } -> std::convertible_to<std::string_view>;
  { req.header(name) } -> std::convertible_to<std::string_view>;
};

using HeaderLookup = std::function<std::string_view(std::string_view name)>;

// The client address of a request. The forwarding headers are believed only
// when the connection comes from loopback or from one of `trustedProxies`
// (anyone else could name any address in them); then the first of these that
// is not blank, trimmed:
//   "HTTP_CLIENT_IP";
//   the first non-blank comma-separated part of "HTTP_X_FORWARDED_FOR", then of "x-forwarded-for";
//   "HTTP_X_FORWARDED", "HTTP_X_CLUSTER_CLIENT_IP", "HTTP_FORWARDED_FOR", "HTTP_FORWARDED", "REMOTE_ADDR".
// Otherwise (and when none of them names one) the connection's address; ""
// when even that is unknown.
std::string GetClientIP(std::string_view connectionAddress, const HeaderLookup& header,
                        const std::vector<std::string>& trustedProxies);

template <ClientRequest R>
std::string GetClientIP(const R& req, const std::vector<std::string>& trustedProxies) {
  return GetClientIP(req.clientAddress, [&req](std::string_view name) -> std::string_view { return req.header(name); },
                     trustedProxies);
}

// The proxies of the setting [Servico2] "ProxiesConfiaveis" of VX.ini
// (comma-separated addresses), read once per process.
const std::vector<std::string>& TrustedProxies();

// GetClientIP with TrustedProxies().
template <ClientRequest R>
std::string GetClientIP(const R& req) {
  return GetClientIP(req, TrustedProxies());
}

// 127.0.0.0/8, ::1 and their IPv4-mapped forms.
bool IsLoopbackAddress(std::string_view address);

// "10.0.0.1, 10.0.0.2" → {"10.0.0.1", "10.0.0.2"} (blank entries dropped).
std::vector<std::string> ParseAddressList(std::string_view list);

}  // namespace navro::utils
