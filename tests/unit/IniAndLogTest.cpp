// The ini reader's profile-file rules, the kept copy of a parsed file, and the
// text log's entry format.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "Utils/Ini.h"
#include "Utils/IniFileCache.h"
#include "Utils/IniSnapshot.h"
#include "Utils/IniValues.h"
#include "Utils/LogTxt.h"
#include "Utils/Paths.h"

namespace navro::utils {
namespace {
namespace fs = std::filesystem;

// The folder is named by process id and removed on destruction, so tests in one process reuse it
// one after another.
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
  // The spaces around "porta = 8080 " are trimmed, the quotes around "002" are dropped, and
  // backslashes in values are kept.
  std::ofstream(dir.path() / "VX.INI") << "; comment\n[SERVICO2]\n  porta = 8080 \nEmpresa=\"002\"\n[Banco]\nBase=C:\\dados\\ERP.FDB\n";
  std::string v;
  const fs::path file = FindCaseInsensitive(dir.path(), "vx.ini");
  ASSERT_TRUE(ReadIniValue(file, "servico2", "PORTA", v));
  EXPECT_EQ(v, "8080");
  ASSERT_TRUE(ReadIniValue(file, "Servico2", "empresa", v));
  EXPECT_EQ(v, "002");
  ASSERT_TRUE(ReadIniValue(file, "banco", "base", v));
  EXPECT_EQ(v, "C:\\dados\\ERP.FDB");
  // A key is looked up only in its own section, so Porta under Banco is not found.
  EXPECT_FALSE(ReadIniValue(file, "Banco", "Porta", v));
}

TEST(IniReader, OnlyAByteOrderMarkIsDropped) {
  // "\xEF\xBC\xA1" is a full-width letter that begins with the mark's first byte.
  const IniValues ini = IniValues::Parse("\xEF\xBB\xBF[S]\nA=1\n\xEF\xBC\xA1" "B=2\n");
  ASSERT_NE(ini.Find("s", "a"), nullptr);
  EXPECT_EQ(*ini.Find("s", "a"), "1");
  ASSERT_NE(ini.Find("s", "\xEF\xBC\xA1" "B"), nullptr);
  EXPECT_EQ(*ini.Find("s", "\xEF\xBC\xA1" "B"), "2");
}

TEST(IniReader, CaseInsensitivePathsFollowBackslashes) {
  TempFolder dir;
  fs::create_directories(dir.path() / "configurador");
  std::ofstream(dir.path() / "configurador" / "CONFIG.ini") << "[Email]\nEnvia=S\n";
  // The leading backslash and the backslash separators are read as path levels, each matched
  // regardless of case against "configurador/CONFIG.ini".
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
  // Trailing characters or a value beyond int range give the default. Surrounding spaces do not.
  EXPECT_EQ(IniToInt("80a", 211), 211);
  EXPECT_EQ(IniToInt("99999999999", 0), 0);
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// "<missing>" means no parsed file at all, and "<absent>" means the file is there without the key.
std::string ValueOf(IniFileCache& ini, std::string_view key) {
  const auto values = ini.Current();
  if (!values) return "<missing>";
  const std::string* v = values->Find("Servico2", key);
  return v ? *v : "<absent>";
}

// Pretends the file was last written an hour ago: old enough for its time to
// be trusted, so only a real change makes the cache read it again.
void Age(const fs::path& file) { fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1)); }

TEST(IniFileCache, KeepsTheParsedFileWhileItIsUnchanged) {
  TempFolder dir;
  Write(dir.path() / "VX.ini", "[Servico2]\nPorta=1\n");
  Age(dir.path() / "VX.ini");
  IniFileCache ini(dir.path(), "VX.ini");
  const auto first = ini.Current();
  ASSERT_TRUE(first);
  // The same pointer shows that an unchanged file is not parsed again.
  EXPECT_EQ(ini.Current().get(), first.get());
  EXPECT_EQ(ValueOf(ini, "porta"), "1");
}

TEST(IniFileCache, ChangedFileIsSeenAtTheNextRead) {
  TempFolder dir;
  const fs::path file = dir.path() / "VX.ini";
  IniFileCache ini(dir.path(), "vx.INI");

  // Rewritten in place with the same size within one tick of the file
  // system's clock, so that the file time does not move (set back here): a
  // time that recent is not trusted yet.
  Write(file, "[Servico2]\nPorta=1\n");
  EXPECT_EQ(ValueOf(ini, "Porta"), "1");
  const auto firstWrite = fs::last_write_time(file);
  Write(file, "[Servico2]\nPorta=2\n");
  // Restoring the first time leaves size and time identical, so only the distrust of recent times
  // makes the change visible.
  fs::last_write_time(file, firstWrite);
  EXPECT_EQ(ValueOf(ini, "Porta"), "2");

  // Rewritten in place once the kept copy was trusted.
  Age(file);
  EXPECT_EQ(ValueOf(ini, "Porta"), "2");
  Write(file, "[Servico2]\nPorta=3\n");
  EXPECT_EQ(ValueOf(ini, "Porta"), "3");

  // Replaced by another file of the same size and the same time, as editors
  // that write a copy and rename it over the original do.
  Age(file);
  const auto time = fs::last_write_time(file);
  EXPECT_EQ(ValueOf(ini, "Porta"), "3");
  Write(dir.path() / "VX.ini.new", "[Servico2]\nPorta=4\n");
  fs::last_write_time(dir.path() / "VX.ini.new", time);
  // The replacement matches in size and time, so only the file's identity differs.
  fs::rename(dir.path() / "VX.ini.new", file);
  EXPECT_EQ(ValueOf(ini, "Porta"), "4");

  fs::remove(file);
  EXPECT_EQ(ValueOf(ini, "Porta"), "<missing>");
}

TEST(IniFileCache, FileCreatedOrRenamedAfterAMissIsFound) {
  TempFolder dir;
  // The name is relative, uses a backslash, and does not exist yet. Later lookups must retry
  // rather than keep the miss.
  IniFileCache ini(dir.path(), "Configurador\\Config.ini");
  EXPECT_EQ(ValueOf(ini, "Porta"), "<missing>");

  fs::create_directories(dir.path() / "CONFIGURADOR");
  Write(dir.path() / "CONFIGURADOR" / "config.INI", "[Servico2]\nPorta=7\n");
  EXPECT_EQ(ValueOf(ini, "Porta"), "7");
  // Path reports the spelling on disk, not the requested one.
  EXPECT_EQ(ini.Path(), dir.path() / "CONFIGURADOR" / "config.INI");

  fs::rename(dir.path() / "CONFIGURADOR" / "config.INI", dir.path() / "CONFIGURADOR" / "Config.ini");
  EXPECT_EQ(ValueOf(ini, "Porta"), "7");
  EXPECT_EQ(ini.Path(), dir.path() / "CONFIGURADOR" / "Config.ini");

  fs::remove(dir.path() / "CONFIGURADOR" / "Config.ini");
  // A directory with the file's name counts as missing.
  fs::create_directories(dir.path() / "CONFIGURADOR" / "Config.ini");  // not a regular file
  EXPECT_EQ(ValueOf(ini, "Porta"), "<missing>");
}

TEST(IniFileCache, ConcurrentReadersSeeOneWholeVersion) {
  TempFolder dir;
  const fs::path file = dir.path() / "VX.ini";
  Write(file, "[Servico2]\nPorta=1\nEmpresa=1\n");
  IniFileCache ini(dir.path(), "VX.ini");
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t)
    readers.emplace_back([&] {
      while (!stop) {
        // One snapshot: both keys come from the same version of the file.
        const auto values = ini.Current();
        if (!values) continue;  // between the writer's truncation and its write
        const std::string* a = values->Find("servico2", "porta");
        const std::string* b = values->Find("servico2", "empresa");
        // A torn read would be one snapshot whose keys disagree, since each write gives both the
        // same number.
        if (a && b && *a != *b) ++torn;
      }
    });
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i % 2);
    Write(dir.path() / "VX.ini.new", "[Servico2]\nPorta=" + n + "\nEmpresa=" + n + "\n");
    fs::rename(dir.path() / "VX.ini.new", file);
  }
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(torn, 0);
  // The last write is i = 99, so both values end as "1".
  EXPECT_EQ(ValueOf(ini, "Porta"), "1");
}

TEST(IniReader, SettingsFallBackToTheDefaultAndLogAMissingFile) {
  TempFolder dir;
  IniFileCache ini(dir.path(), "VX.ini");
  const std::string message = "ERRO - Arquivo de teste " + std::to_string(::getpid()) + " não encontrado.";
  // A missing file gives "" rather than the default and logs the message. The process id makes the
  // logged text unique to this run.
  EXPECT_EQ(ReadSetting(ini, "Servico2", "Porta", "211", message), "");
  std::ifstream log(LogFilePath());
  std::stringstream logged;
  logged << log.rdbuf();
  EXPECT_NE(logged.str().find(" | " + message + "\n"), std::string::npos);

  Write(dir.path() / "VX.ini", "[Servico2]\nPorta=8080\n");
  EXPECT_EQ(ReadSetting(ini, "SERVICO2", "porta", "211", message), "8080");
  EXPECT_EQ(ReadSetting(ini, "Servico2", "Empresa", "001", message), "001");
  // A present file without the section gives the default, here "".
  EXPECT_EQ(ReadSetting(ini, "Banco", "Porta", "", message), "");
}

TEST(IniReader, ARequestReadsOneVersionOfVxIni) {
  const fs::path file = ExecutableFolder() / "VX.ini";
  // The test writes VX.ini beside the test program, so it refuses to run where one already exists.
  ASSERT_FALSE(fs::exists(file)) << "a VX.ini beside the test program would be overwritten";
  Write(file, "[Servico2]\nPorta=1\n");
  {
    TIniSnapshot request;
    Write(file, "[Servico2]\nPorta=2\nEmpresa=002\n");
    // The snapshot was taken before the rewrite, so this request still reads 1 and the absent
    // Empresa falls back.
    EXPECT_EQ(LerIni("Servico2", "Porta", ""), "1");
    EXPECT_EQ(LerIni("Servico2", "Empresa", "001"), "001");
  }
  EXPECT_EQ(LerIni("Servico2", "Porta", ""), "2");  // the next request sees the change
  fs::remove(file);
  {
    TIniSnapshot request;
    EXPECT_EQ(LerIni("Servico2", "Porta", "211"), "");  // missing: logged, no default
    // Inside a snapshot of a missing file there are no values at all.
    EXPECT_EQ(VxIniValues(), nullptr);
  }
}

TEST(TextLog, LineBreaksBecomeSpacesAndEntriesEndWithAnEmptyLine) {
  GravarLogTxt("Erro:\r\nlinha 2");
  std::ifstream in(LogFilePath());
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  // \r and \n each become a space, hence the two spaces, and each entry ends with an empty line.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d \| Erro:  linha 2\n\n)"))) << text;
  EXPECT_TRUE(std::regex_match(LogFilePath().filename().string(), std::regex(R"(NAVROServidorAPL_\d{6}\.log)")));
  EXPECT_EQ(LogFilePath().parent_path(), ExecutableFolder() / "Log" / "NAVROServidorAPL");
}

TEST(TextLog, ConcurrentWritersLoseNothing) {
  // Reading starts after the earlier content, so entries from earlier tests or runs are not
  // counted.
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
  // 8 writers * 50 entries = 400, each on its own line.
  EXPECT_EQ(count, 400);
}

}  // namespace
}  // namespace navro::utils
