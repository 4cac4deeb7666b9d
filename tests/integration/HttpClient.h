#pragma once
// A minimal HTTP/1.1 client for talking to the server under test, plain or TLS.
#include <map>
#include <string>
#include <vector>

namespace navro::test {

struct HttpResponse {
  int status = 0;
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string tlsVersion;  // negotiated protocol for TLS requests

  // First header of that name (without regard to case), "" when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

struct HttpRequest {
  std::string method = "GET";
  std::string target = "/";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Sends one request on a new connection ("Connection: close") and reads the answer.
// status 0 means the connection failed or was closed without an answer.
HttpResponse Send(int port, const HttpRequest& request, bool tls = false);
HttpResponse Get(int port, const std::string& target, std::vector<std::pair<std::string, std::string>> headers = {});
HttpResponse Post(int port, const std::string& target, const std::string& body,
                  const std::string& contentType = "application/json",
                  std::vector<std::pair<std::string, std::string>> headers = {});

// Sends raw bytes and returns whatever comes back until the peer closes (or timeout).
std::string SendRaw(int port, const std::string& bytes, int timeoutMs = 5000);

// Whether something accepts TCP connections on the port.
bool PortOpen(int port);
int FreePort();

}  // namespace navro::test
