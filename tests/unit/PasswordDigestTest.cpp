// The password digest and its parts: the DES-based crypt against libcrypt's
// crypt(), MD5 against RFC 1321, and the properties of GerarFBPass.
#include <crypt.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Platform/Crypto/MD5.h"
#include "Platform/Crypto/UnixCrypt.h"
#include "Services/Autenticacao.h"

namespace navro {
namespace {

using services::TServiceAutenticacao;
using crypto::UnixCrypt;

const std::string kAlphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string LibCrypt(const std::string& key, const std::string& salt) {
  crypt_data data{};
  const char* out = crypt_r(key.c_str(), salt.c_str(), &data);
  return out ? out : "";
}

std::string RandomAscii(std::mt19937& rng, std::size_t length) {
  std::uniform_int_distribution<int> code(1, 127);  // crypt() stops at code 0
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(code(rng));
  return s;
}

TEST(UnixCrypt, MatchesLibcryptForRandomAsciiKeysAndSalts) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::size_t> length(0, 12);
  std::uniform_int_distribution<std::size_t> saltChar(0, kAlphabet.size() - 1);
  for (int i = 0; i < 400; ++i) {
    const std::string key = RandomAscii(rng, length(rng));
    std::string salts[] = {"Qm", "qZ", {kAlphabet[saltChar(rng)], kAlphabet[saltChar(rng)]}};
    for (const std::string& salt : salts) {
      ASSERT_EQ(UnixCrypt(key, salt), LibCrypt(key, salt)) << "key #" << i << " salt " << salt;
    }
  }
}

TEST(UnixCrypt, KeyBitsComeFromTheLowSevenBitsOfTheFirstEightCharacters) {
  // Empty key: 13 characters, the salt first.
  for (const char* salt : {"Qm", "qZ"}) {
    const std::string empty = UnixCrypt("", salt);
    EXPECT_EQ(empty.size(), 13u);
    EXPECT_EQ(empty.substr(0, 2), salt);
    EXPECT_EQ(empty, LibCrypt("", salt));
    EXPECT_EQ(empty.find_first_not_of(kAlphabet), std::string::npos);
  }
  // Characters after the eighth are ignored.
  EXPECT_EQ(UnixCrypt("abcdefgh", "Qm"), UnixCrypt("abcdefghXYZ", "Qm"));
  EXPECT_NE(UnixCrypt("abcdefgh", "Qm"), UnixCrypt("abcdefgX", "Qm"));

  struct Case {
    const char* key;      // UTF-8
    const char* ascii;    // the key crypt() sees (bit 7 set where ours ignores it)
  } cases[] = {
      {"a\u00E1b", "a\xE1" "b"},   // á = 0xE1: bit 7 ignored, like "a" "a" "b"
      {"\u0141ock", "Aock"},       // Ł = U+0141: high byte ignored, low byte "A"
      {"x\u0080y", "x\x80y"},      // U+0080: low 7 bits are zero
      {"ç", "\xE7"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnixCrypt(c.key, "Qm"), LibCrypt(c.ascii, "Qm")) << c.ascii;
  EXPECT_EQ(UnixCrypt("a\u00E1b", "qZ"), UnixCrypt("aab", "qZ"));

  // A character of code 0 does not end the key: it contributes zero bits,
  // exactly like a character whose low 7 bits are zero.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(UnixCrypt(withNul, "Qm"), LibCrypt("a\x80" "b", "Qm"));
  EXPECT_NE(UnixCrypt(withNul, "Qm"), UnixCrypt("a", "Qm"));
  EXPECT_EQ(UnixCrypt(std::u16string(u"a\0b", 3), u"Qm"), UnixCrypt(withNul, "Qm"));

  // A one-character salt is written twice.
  EXPECT_EQ(UnixCrypt("key", "Q").substr(0, 2), "QQ");
  EXPECT_THROW(UnixCrypt("key", ""), std::invalid_argument);
}

TEST(MD5Hex, RfcVectorsInUpperCaseAndNonAsciiAsQuestionMark) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::MD5Hex(c.text), c.digest) << c.text;
  EXPECT_EQ(crypto::MD5Hex("ç"), crypto::MD5Hex("?"));
  EXPECT_EQ(crypto::MD5Hex("Joaçã"), crypto::MD5Hex("Joa??"));
  EXPECT_EQ(crypto::MD5Hex("\xFF\xFE"), crypto::MD5Hex("??"));  // invalid UTF-8 bytes are characters too
}

// GerarFBPass composed from libcrypt's crypt(), for ASCII texts.
std::string ReferenceFBPass(const std::string& x) {
  const std::size_t n = x.size();
  const std::string a = LibCrypt(x.substr(0, std::min<std::size_t>(n, 8)), "Qm");
  const std::string b = LibCrypt(n > 8 ? x.substr(7, std::min<std::size_t>(n - 8, 8)) : "", "Qm");
  const std::string s = a + b;
  std::string t;
  for (int p : {19, 17, 15, 13, 11, 9, 7, 5}) t += s[p - 1];
  return LibCrypt(t, "qZ").substr(2);
}

TEST(GerarFBPass, IsElevenAlphabetCharactersOfTheFirstFifteenCharacters) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> length(0, 30);
  for (int i = 0; i < 200; ++i) {
    const std::string x = RandomAscii(rng, length(rng));
    const std::string digest = TServiceAutenticacao::GerarFBPass(x);
    ASSERT_EQ(digest.size(), 11u);
    ASSERT_EQ(digest.find_first_not_of(kAlphabet), std::string::npos);
    ASSERT_EQ(digest, ReferenceFBPass(x)) << "text #" << i;
  }
  EXPECT_EQ(TServiceAutenticacao::GerarFBPass("").size(), 11u);

  const std::string base = "segredo!*+;^=?DEMOqotmvewcr27hb";  // a password check's text
  const std::string digest = TServiceAutenticacao::GerarFBPass(base);
  for (std::size_t position = 1; position <= base.size(); ++position) {
    std::string changed = base;
    changed[position - 1] = changed[position - 1] == 'Z' ? 'Y' : 'Z';
    if (position >= 16)
      EXPECT_EQ(TServiceAutenticacao::GerarFBPass(changed), digest) << "character " << position;
    else
      EXPECT_NE(TServiceAutenticacao::GerarFBPass(changed), digest) << "character " << position;
  }
  // For 9 to 15 characters the last one takes part in neither piece.
  EXPECT_EQ(TServiceAutenticacao::GerarFBPass("abcdefghijkl"), TServiceAutenticacao::GerarFBPass("abcdefghijkX"));
  EXPECT_NE(TServiceAutenticacao::GerarFBPass("abcdefghijkl"), TServiceAutenticacao::GerarFBPass("abcdefghijXl"));
}

TEST(PasswordCheck, UsesPasswordAndNameExactlyAsGiven) {
  const std::string stored = TServiceAutenticacao::GerarFBPass("s3nha!*+;^=?DEMOqotmvewcr27hb");
  EXPECT_TRUE(TServiceAutenticacao::ConferirSenha("s3nha", "DEMO", stored));
  EXPECT_FALSE(TServiceAutenticacao::ConferirSenha("s3nha", "demo", stored));  // the name as typed counts
  EXPECT_FALSE(TServiceAutenticacao::ConferirSenha("s3nha ", "DEMO", stored));
  EXPECT_FALSE(TServiceAutenticacao::ConferirSenha("S3nha", "DEMO", stored));
  EXPECT_FALSE(TServiceAutenticacao::ConferirSenha("s3nha", "DEMO", ""));       // no stored digest
  EXPECT_FALSE(TServiceAutenticacao::ConferirSenha("s3nha", "DEMO", crypto::UnixCrypt("x", "qZ")));
}

TEST(GerarTokenApp, IsAppAndTwentyEightUpperCaseHexDigits) {
  for (const char* nome : {"DEMO", "JOSÉ", ""}) {
    const std::string token = TServiceAutenticacao::GerarTokenApp(nome);
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.substr(0, 4), "app-");
    EXPECT_EQ(token.find_first_not_of("0123456789ABCDEF", 4), std::string::npos) << token;
  }
}

}  // namespace
}  // namespace navro
