// The ini reader's profile-file rules and the text log's entry format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "Utils/Ini.h"
#include "Utils/LogTxt.h"
#include "Utils/Paths.h"

namespace navro::utils {
namespace {
namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("navro-unit-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(IniReader, SectionsAndKeysIgnoreCase) {
  TempFolder dir;
  std::ofstream(dir.path() / "VX.INI") << "; comment\n[SERVICO2]\n  porta = 8080 \nEmpresa=\"002\"\n[Banco]\nBase=C:\\dados\\ERP.FDB\n";
  std::string v;
  const fs::path file = FindCaseInsensitive(dir.path(), "vx.ini");
  ASSERT_TRUE(ReadIniValue(file, "servico2", "PORTA", v));
  EXPECT_EQ(v, "8080");
  ASSERT_TRUE(ReadIniValue(file, "Servico2", "empresa", v));
  EXPECT_EQ(v, "002");
  ASSERT_TRUE(ReadIniValue(file, "banco", "base", v));
  EXPECT_EQ(v, "C:\\dados\\ERP.FDB");
  EXPECT_FALSE(ReadIniValue(file, "Banco", "Porta", v));
}

TEST(IniReader, CaseInsensitivePathsFollowBackslashes) {
  TempFolder dir;
  fs::create_directories(dir.path() / "configurador");
  std::ofstream(dir.path() / "configurador" / "CONFIG.ini") << "[Email]\nEnvia=S\n";
  const fs::path found = FindCaseInsensitive(dir.path(), "\\Configurador\\Config.ini");
  EXPECT_TRUE(fs::exists(found));
  std::string v;
  ASSERT_TRUE(ReadIniValue(found, "email", "envia", v));
  EXPECT_EQ(v, "S");
}

TEST(IniReader, IntegerValuesFallBackToTheDefault) {
  EXPECT_EQ(IniToInt("8080", 211), 8080);
  EXPECT_EQ(IniToInt(" -5 ", 0), -5);
  EXPECT_EQ(IniToInt("", 211), 211);
  EXPECT_EQ(IniToInt("80a", 211), 211);
  EXPECT_EQ(IniToInt("99999999999", 0), 0);
}

TEST(TextLog, LineBreaksBecomeSpacesAndEntriesEndWithAnEmptyLine) {
  GravarLogTxt("Erro:\r\nlinha 2");
  std::ifstream in(LogFilePath());
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d \| Erro:  linha 2\n\n)"))) << text;
  EXPECT_TRUE(std::regex_match(LogFilePath().filename().string(), std::regex(R"(NAVROServidorAPL_\d{6}\.log)")));
  EXPECT_EQ(LogFilePath().parent_path(), ExecutableFolder() / "Log" / "NAVROServidorAPL");
}

TEST(TextLog, ConcurrentWritersLoseNothing) {
  const auto before = fs::exists(LogFilePath()) ? fs::file_size(LogFilePath()) : 0;
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) GravarLogTxt("concorrente " + std::to_string(t) + "-" + std::to_string(i));
    });
  for (auto& w : writers) w.join();
  std::ifstream in(LogFilePath());
  in.seekg(static_cast<std::streamoff>(before));
  int count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(" | concorrente ") != std::string::npos) ++count;
  EXPECT_EQ(count, 400);
}

}  // namespace
}  // namespace navro::utils
