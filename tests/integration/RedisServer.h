#pragma once
// A throw-away Redis server for one test or suite: redis-server on a free
// loopback port, without persistence, working in a temporary folder.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace navro::test {

class RedisServer {
 public:
  // Where the redis-server binary is ("" when it is not installed).
  static std::string Binary();

  // Starts on `port` (0: a free one); with `password`, clients must AUTH.
  explicit RedisServer(int port = 0, const std::string& password = "");
  ~RedisServer();
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  // Whether the server accepts connections; else `problem()` says why.
  bool running() const { return pid_ > 0; }
  const std::string& problem() const { return problem_; }
  int port() const { return port_; }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string problem_;
};

}  // namespace navro::test
