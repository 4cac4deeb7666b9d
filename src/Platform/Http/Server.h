#pragma once
// The HTTP/1.1 server: one listening port, plain or TLS 1.2, keep-alive,
// a bounded number of simultaneous connections. Requests are read on I/O
// threads and handled on a pool of worker threads, since handlers block on
// the database; a request whose every step is quick (Pipeline::isQuick: a
// preflight, a fixed answer) is answered on its I/O thread instead.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "Platform/Http/Pipeline.h"

namespace navro::http {

struct ServerOptions {
  std::string host;                       // an IP address; empty: all interfaces
  int port = 9000;
  int maxConnections = 1000;
  int listenQueue = 15;
  bool tls = false;
  std::string certificateFile;            // PEM
  std::string privateKeyFile;             // PEM
  std::size_t maxHeaderBytes = 64 * 1024;         // larger: 431
  std::size_t maxBodyBytes = 64 * 1024 * 1024;    // larger: 413
  std::chrono::seconds requestTimeout{60};  // a request (or keep-alive idle time) must arrive within this
  int ioThreads = 2;
  int workerThreads = 64;
};

class HttpServer {
 public:
  explicit HttpServer(const Pipeline& pipeline);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts listening. Throws std::runtime_error when the port cannot be opened.
  void start(const ServerOptions& options);
  // Stops accepting, lets requests in flight finish, closes every connection.
  // Throws std::runtime_error("Horse not listen") when not listening.
  void stop();
  bool listening() const;
  int port() const;  // the bound port

  struct Impl;  // defined in Server.cpp only

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace navro::http
