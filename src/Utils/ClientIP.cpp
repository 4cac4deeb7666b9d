/*
 * Finds the client address for a request. The connection's peer is trimmed, stripped of an
 * IPv4-mapped prefix and compared with loopback and the configured proxies. Only for such a peer
 * are the forwarding headers read, in a fixed order; otherwise the trimmed connection address is
 * returned. FirstListed and ParseAddressList split comma lists the same way.
 */
#include "Utils/ClientIP.h"

#include <algorithm>

#include "Utils/Ini.h"
#include "Utils/Text.h"

namespace navro::utils {

namespace {

// "::ffff:10.0.0.1" → "10.0.0.1": the same IPv4 peer seen on a dual-stack socket.
std::string_view WithoutV4Mapping(std::string_view address) {
  // `> 7` keeps a bare "::ffff:" as it is; the case-blind comparison also matches "::FFFF:".
  if (address.size() > 7 && EqualsNoCase(address.substr(0, 7), "::ffff:")) address.remove_prefix(7);
  return address;
}

// The first part of a comma-separated list that is not blank, trimmed.
std::string FirstListed(std::string_view list) {
  std::size_t start = 0;
  // `<=` lets the part after the last comma be read; an empty list yields one empty part and so
  // returns "".
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string part = Trim(list.substr(start, end - start));
    if (!part.empty()) return part;
    start = end + 1;
  }
  return "";
}

bool Trusted(std::string_view connection, const std::vector<std::string>& trustedProxies) {
  const std::string peer(WithoutV4Mapping(Trim(connection)));
  if (peer.empty()) return false;
  // Loopback peers are believed without being listed, so a local reverse proxy needs no setting.
  if (IsLoopbackAddress(peer)) return true;
  return std::any_of(trustedProxies.begin(), trustedProxies.end(),
                     [&](const std::string& proxy) { return EqualsNoCase(WithoutV4Mapping(proxy), peer); });
}

}  // namespace

bool IsLoopbackAddress(std::string_view address) {
  const std::string a(WithoutV4Mapping(Trim(address)));
  return a.starts_with("127.") || a == "::1" || a == "0:0:0:0:0:0:0:1";
}

std::vector<std::string> ParseAddressList(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string part = Trim(list.substr(start, end - start));
    if (!part.empty()) out.push_back(std::move(part));
    start = end + 1;
  }
  return out;
}

std::string GetClientIP(std::string_view connectionAddress, const HeaderLookup& header,
                        const std::vector<std::string>& trustedProxies) {
  if (Trusted(connectionAddress, trustedProxies)) {
    if (std::string v = Trim(header("HTTP_CLIENT_IP")); !v.empty()) return v;
    if (std::string v = FirstListed(header("HTTP_X_FORWARDED_FOR")); !v.empty()) return v;
    if (std::string v = FirstListed(header("x-forwarded-for")); !v.empty()) return v;
    for (const char* name : {"HTTP_X_FORWARDED", "HTTP_X_CLUSTER_CLIENT_IP", "HTTP_FORWARDED_FOR", "HTTP_FORWARDED",
                             "REMOTE_ADDR"})
      if (std::string v = Trim(header(name)); !v.empty()) return v;
  }
  return Trim(connectionAddress);
}

const std::vector<std::string>& TrustedProxies() {
  // A function-local static: read on the first call, initialised once even under concurrent first
  // calls, and unchanged until the process restarts.
  static const std::vector<std::string> proxies = ParseAddressList(LerIni("Servico2", "ProxiesConfiaveis", ""));
  return proxies;
}

}  // namespace navro::utils
