#include "Components/VXSqlLog.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::components {

namespace fs = std::filesystem;

std::string ComputerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string LocalIP() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "";
  std::string ip;
  for (ifaddrs* a = list; a && ip.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (ntohl(in->sin_addr.s_addr) >> 24 == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) ip = text;
  }
  freeifaddrs(list);
  return ip;
}

namespace {

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

fs::path SqlLogFile() {
  const std::tm now = LocalNow();
  char date[32];
  std::snprintf(date, sizeof date, "%04d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
  std::string computer = ComputerName();
  if (computer.empty()) computer = "MaqDesconhecida";
  const fs::path folder = utils::ExecutableFolder() / "Log" / "SQL";
  std::error_code ec;
  return (fs::is_directory(folder, ec) ? folder : utils::ExecutableFolder()) / (computer + "-" + date + ".log");
}

void GravarLogSQL(std::string_view user, std::string_view message, const std::vector<std::string>& secrets) {
  try {
    std::string text(message);
    for (const std::string& secret : secrets)
      if (!secret.empty()) text = utils::ReplaceAll(std::move(text), secret, "***");
    text = utils::ReplaceAll(std::move(text), "\r\n", " ");
    text = utils::ReplaceAll(std::move(text), "|", "ß");
    const std::tm now = LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", now.tm_mday, now.tm_mon + 1,
                  now.tm_year % 100, now.tm_hour, now.tm_min, now.tm_sec);
    // The form name of the desktop programs is always empty in a service.
    const std::string line =
        "|" + LocalIP() + "||" + std::string(user) + "|" + stamp + "|" + utils::Trim(text) + "|\n";
    std::FILE* f = std::fopen(SqlLogFile().c_str(), "ab");
    if (!f) return;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  } catch (...) {
    // A log line never fails the statement's own error.
  }
}

}  // namespace navro::components
