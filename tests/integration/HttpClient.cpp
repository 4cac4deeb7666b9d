#include "HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <openssl/ssl.h>

#include "Utils/Text.h"

namespace navro::test {

std::string HttpResponse::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (utils::EqualsNoCase(n, name)) return v;
  return "";
}

bool HttpResponse::hasHeader(const std::string& name) const {
  for (const auto& h : headers)
    if (utils::EqualsNoCase(h.first, name)) return true;
  return false;
}

namespace {

int ConnectTo(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  timeval tv{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

HttpResponse Parse(const std::string& raw) {
  HttpResponse r;
  auto headerEnd = raw.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return r;
  std::string head = raw.substr(0, headerEnd);
  r.body = raw.substr(headerEnd + 4);
  std::size_t lineEnd = head.find("\r\n");
  r.statusLine = head.substr(0, lineEnd);
  if (r.statusLine.size() >= 12) r.status = std::atoi(r.statusLine.c_str() + 9);
  std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    auto colon = line.find(':');
    if (colon != std::string::npos) r.headers.emplace_back(line.substr(0, colon), utils::Trim(line.substr(colon + 1)));
    pos = end + 2;
  }
  return r;
}

std::string Serialize(const HttpRequest& request) {
  std::string out = request.method + " " + request.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const auto& [n, v] : request.headers) out += n + ": " + v + "\r\n";
  if (!request.body.empty() || request.method == "POST" || request.method == "PATCH" || request.method == "PUT")
    out += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  out += "\r\n" + request.body;
  return out;
}

}  // namespace

std::string SendRaw(int port, const std::string& bytes, int timeoutMs) {
  int fd = ConnectTo(port);
  if (fd < 0) return "";
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[8192];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

HttpResponse Send(int port, const HttpRequest& request, bool tls) {
  if (!tls) return Parse(SendRaw(port, Serialize(request), 30000));

  int fd = ConnectTo(port);
  if (fd < 0) return {};
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  HttpResponse r;
  if (SSL_connect(ssl) == 1) {
    std::string wire = Serialize(request);
    SSL_write(ssl, wire.data(), static_cast<int>(wire.size()));
    std::string raw;
    char buf[8192];
    int n;
    while ((n = SSL_read(ssl, buf, sizeof buf)) > 0) raw.append(buf, static_cast<std::size_t>(n));
    r = Parse(raw);
    r.tlsVersion = SSL_get_version(ssl);
  }
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  ::close(fd);
  return r;
}

HttpResponse Get(int port, const std::string& target, std::vector<std::pair<std::string, std::string>> headers) {
  return Send(port, HttpRequest{"GET", target, std::move(headers), ""});
}

HttpResponse Post(int port, const std::string& target, const std::string& body, const std::string& contentType,
                  std::vector<std::pair<std::string, std::string>> headers) {
  headers.emplace_back("Content-Type", contentType);
  return Send(port, HttpRequest{"POST", target, std::move(headers), body});
}

bool PortOpen(int port) {
  int fd = ConnectTo(port);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

}  // namespace navro::test
