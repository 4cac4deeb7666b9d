// The rules the service-manager wrapper uses to find the server among the
// installed services: path and name comparison, start-type codes.
#include "Platform/Service/ServiceMatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace navro::service {
namespace {

struct MatchCase {
  const char* registered;
  const char* running;
  bool same;
};

TEST(ServiceMatchTest, RegisteredPathComparedWithRunningExecutable) {
  const MatchCase cases[] = {
      // Equal once upper-cased, whatever case either side was written in.
      {R"(C:\NAVRO\NAVROServidorAPL.exe)", R"(C:\NAVRO\NAVROServidorAPL.exe)", true},
      {R"(C:\NAVRO\NAVROSERVIDORAPL.EXE)", R"(c:\navro\NAVROServidorAPL.exe)", true},
      {R"(c:\navro\navroservidorapl.exe)", R"(C:\NAVRO\NAVROServidorAPL.exe)", true},
      // Accented folder names common on Brazilian installs (UTF-8).
      {"C:\\GESTÃO\\AÇÕES\\NAVROServidorAPL.exe", "C:\\Gestão\\Ações\\NAVROServidorAPL.exe", true},
      {"C:\\ŁÓDŹ\\Сервер\\NAVRO.exe", "C:\\łódź\\сервер\\navro.exe", true},
      // The registration is compared as stored: quotes and arguments make it differ.
      {R"("C:\NAVRO\NAVROServidorAPL.exe")", R"(C:\NAVRO\NAVROServidorAPL.exe)", false},
      {R"("C:\Program Files\NAVRO\NAVROServidorAPL.exe")", R"(C:\Program Files\NAVRO\NAVROServidorAPL.exe)", false},
      {R"(C:\NAVRO\NAVROServidorAPL.exe -service)", R"(C:\NAVRO\NAVROServidorAPL.exe)", false},
      // Another copy in another folder, or a prefix of the path, is another service.
      {R"(C:\NAVRO2\NAVROServidorAPL.exe)", R"(C:\NAVRO\NAVROServidorAPL.exe)", false},
      {R"(C:\NAVRO\NAVROServidorAPL)", R"(C:\NAVRO\NAVROServidorAPL.exe)", false},
      {"", R"(C:\NAVRO\NAVROServidorAPL.exe)", false},
      {"", "", true},
      // Only letters change case: "/" and "\" stay different, "ß" has no one-letter capital.
      {"C:/NAVRO/x.exe", R"(C:\NAVRO\x.exe)", false},
      {"C:\\STRASSE\\x.exe", "C:\\straße\\x.exe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameTextUpperCase(c.registered, c.running), c.same) << c.registered << " vs " << c.running;
    EXPECT_EQ(SameTextUpperCase(c.running, c.registered), c.same) << c.running << " vs " << c.registered;
  }
}

TEST(ServiceMatchTest, MalformedUtf8ComparesByteForByte) {
  const std::string latin1Lower = "C:\\Gest\xE3o\\x.exe";  // "ã" as a Latin-1 byte
  const std::string latin1Upper = "C:\\GEST\xC3O\\X.EXE";  // "Ã" as a Latin-1 byte: not its upper case here
  EXPECT_TRUE(SameTextUpperCase(latin1Lower, latin1Lower));
  EXPECT_TRUE(SameTextUpperCase(latin1Lower, "c:\\gest\xE3O\\X.EXE"));
  EXPECT_FALSE(SameTextUpperCase(latin1Lower, latin1Upper));
  // A stray byte never equals the character whose encoding it starts, nor a truncated sequence.
  EXPECT_FALSE(SameTextUpperCase("\xC3", "\xC3\x83"));
  EXPECT_FALSE(SameTextUpperCase("a\xE3\x81", "a\xE3\x81\x81"));
  // Overlong encodings are not read as the ASCII letter they spell.
  EXPECT_FALSE(SameTextUpperCase("\xC1\x81", "A"));
}

TEST(ServiceMatchTest, StartTypeCodes) {
  EXPECT_EQ(StartTypeFromCode(2), TServiceStartType::stAuto);
  EXPECT_EQ(StartTypeFromCode(3), TServiceStartType::stManual);
  EXPECT_EQ(StartTypeFromCode(4), TServiceStartType::stDisabled);

  for (std::uint32_t code : {0u, 1u, 5u, 0xFFFFFFFFu}) {
    try {
      StartTypeFromCode(code);
      ADD_FAILURE() << "start type " << code << " was accepted";
    } catch (const EServiceManagerError& e) {
      EXPECT_STREQ(e.what(), "Service Start Type unknown") << code;
      EXPECT_EQ(e.OSError(), 0u);
    }
  }
}

}  // namespace
}  // namespace navro::service
