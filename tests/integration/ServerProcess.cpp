#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "HttpClient.h"

namespace navro::test {
namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

ServerProcess::ServerProcess() {
  static std::atomic<int> counter{0};
  folder_ = fs::temp_directory_path() /
            ("navro-it-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  fs::copy_file(NAVRO_SERVER_BINARY, folder_ / "NAVROServidorAPL");
  fs::permissions(folder_ / "NAVROServidorAPL", fs::perms::owner_all, fs::perm_options::add);
  // The bank-slip engine is loaded from beside the binary.
  const fs::path engine = fs::path(NAVRO_SERVER_BINARY).parent_path() / "libvxboleto.so";
  if (fs::exists(engine)) fs::copy_file(engine, folder_ / "libvxboleto.so");
}

ServerProcess::~ServerProcess() {
  if (running()) stop();
  std::error_code ec;
  if (!std::getenv("NAVRO_KEEP_TEST_FOLDERS")) fs::remove_all(folder_, ec);
}

void ServerProcess::writeFile(const std::string& relative, const std::string& content) const {
  fs::path p = folder_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

bool ServerProcess::start(int port) {
  pid_ = ::fork();
  if (pid_ == 0) {
    int out = ::open((folder_ / "output.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::chdir("/");  // the server must not depend on the current folder
    const std::string exe = (folder_ / "NAVROServidorAPL").string();
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return WaitUntil(
      [&] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          return true;
        }
        return PortOpen(port);
      },
      60000) &&
         pid_ > 0;
}

int ServerProcess::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  bool exited = WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 60000);
  if (!exited) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path ServerProcess::logFile() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char name[64];
  std::snprintf(name, sizeof name, "NAVROServidorAPL_%02d%02d%02d.log", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
  return folder_ / "Log" / "NAVROServidorAPL" / name;
}

std::string ServerProcess::logText() const { return ReadAll(logFile()); }
std::string ServerProcess::output() const { return ReadAll(folder_ / "output.txt"); }

}  // namespace navro::test
