#include "RedisServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"

namespace navro::test {
namespace fs = std::filesystem;

std::string RedisServer::Binary() {
  std::vector<fs::path> candidates;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');)
      if (!folder.empty()) candidates.push_back(fs::path(folder) / "redis-server");
  }
  candidates.emplace_back("/usr/bin/redis-server");
  for (const fs::path& candidate : candidates)
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  return "";
}

RedisServer::RedisServer(int port, const std::string& password) : port_(port ? port : FreePort()) {
  const std::string binary = Binary();
  if (binary.empty()) {
    problem_ = "redis-server is not installed (scripts/install-deps.sh installs it)";
    return;
  }
  static std::atomic<int> counter{0};
  folder_ = fs::temp_directory_path() /
            ("navro-redis-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder_);
  fs::create_directories(folder_);

  std::vector<std::string> args = {binary,       "--port",     std::to_string(port_), "--bind", "127.0.0.1",
                                   "--save",     "",           "--appendonly",        "no",     "--dir",
                                   folder_.string(), "--logfile", (folder_ / "redis.log").string()};
  if (!password.empty()) {
    args.emplace_back("--requirepass");
    args.push_back(password);
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const bool up = WaitUntil(
      [&] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          return true;
        }
        return PortOpen(port_);
      },
      10000);
  if (up && pid_ > 0) return;
  problem_ = "redis-server did not start on port " + std::to_string(port_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

RedisServer::~RedisServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 10000)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace navro::test
