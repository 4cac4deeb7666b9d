#pragma once
// Runs the real server binary from a private folder (a copy of the binary with
// its own VX.ini, log and certificate folders) for one test suite.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace navro::test {

class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Writes a file below the server's folder (e.g. "VX.ini").
  void writeFile(const std::string& relative, const std::string& content) const;

  // Starts the binary and waits until `port` accepts connections.
  // Returns false when the process exits or the port does not open in time.
  bool start(int port);
  // Sends SIGTERM and waits; returns the exit status (-1 when killed by a signal).
  int stop();
  bool running() const { return pid_ > 0; }

  // The text of today's log file ("" when there is none).
  std::string logText() const;
  std::filesystem::path logFile() const;
  // Output the process wrote to stdout and stderr.
  std::string output() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
};

// Polls `condition` every 20 ms until it holds or `timeoutMs` passes.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

}  // namespace navro::test
