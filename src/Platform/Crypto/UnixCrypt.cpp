#include "Platform/Crypto/UnixCrypt.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "Utils/Utf16.h"

namespace navro::crypto {

namespace {

// The DES tables (FIPS 46), 1-based bit numbers as published.
constexpr std::uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                  38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                  36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                  34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr std::uint8_t kPC1C[28] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36};
constexpr std::uint8_t kPC1D[28] = {63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t kPC2C[24] = {14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2};
constexpr std::uint8_t kPC2D[24] = {41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                 12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,  13, 1,  10, 6, 12, 11,
     9,  5,  3,  8, 4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9, 7,  3, 10, 5,  0,  15, 12, 8,  2,  4,  9, 1,  7,
     5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4, 7,  15, 2,  8,  14, 12, 0,  1, 10,
     6,  9,  11, 5,  0,  14, 7,  11, 10, 4, 13, 1,  5,  8, 12, 6,  9,  3,  2, 15, 13, 8,  10, 1,  3,  15, 4, 2,
     11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7, 0, 9,  3,  4,  6,  10, 2,  8,  5,  14,
     12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7, 1, 10, 13, 0,  6,  9,  8,  7,
     4,  15, 14, 3,  11, 5, 2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5, 6, 15, 0,  3,  4,  7,  2, 12,
     1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7, 13, 15, 1,  3,  14, 5,  2,  8,  4, 3, 15, 0,  6,  10, 1,  13, 8,
     9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10,
     3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9, 12, 5,  6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13,
     6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2, 7,  12, 9,  5,  6,  1, 13, 14,
     0,  11, 3,  8,  9,  14, 15, 5, 2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6, 4,  3,  2,  12, 9,  5, 15, 10,
     11, 14, 1,  7,  6,  0,  8, 13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,  1,  10, 14, 3, 5, 12,
     2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,  0,  5,  9,  2,  6,  11, 13, 8,  1,  4, 10, 7,
     9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7, 1,  15, 13, 8,  10, 3,  7,  4,  12, 5,  6, 11,
     0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2, 0,  6,  10, 13, 15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8, 13,
     15, 12, 9,  0,  3,  5,  6,  11}};
constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// One bit per byte, as the classic implementation keeps them: simple and
// fast enough for a handful of hashes per login.
struct Des {
  std::uint8_t ks[16][48];  // key schedule
  std::uint8_t e[48];       // expansion table, perturbed by the salt

  explicit Des(const std::uint8_t key[64]) {
    std::uint8_t c[28], d[28];
    for (int i = 0; i < 28; ++i) {
      c[i] = key[kPC1C[i] - 1];
      d[i] = key[kPC1D[i] - 1];
    }
    for (int round = 0; round < 16; ++round) {
      for (int k = 0; k < kShifts[round]; ++k) {
        const std::uint8_t c0 = c[0], d0 = d[0];
        for (int j = 0; j < 27; ++j) {
          c[j] = c[j + 1];
          d[j] = d[j + 1];
        }
        c[27] = c0;
        d[27] = d0;
      }
      for (int j = 0; j < 24; ++j) {
        ks[round][j] = c[kPC2C[j] - 1];
        ks[round][j + 24] = d[kPC2D[j] - 28 - 1];
      }
    }
    for (int i = 0; i < 48; ++i) e[i] = kE[i];
  }

  void encrypt(std::uint8_t block[64]) const {
    std::uint8_t lr[64];
    for (int j = 0; j < 64; ++j) lr[j] = block[kIP[j] - 1];
    std::uint8_t* l = lr;
    std::uint8_t* r = lr + 32;
    std::uint8_t saved[32], preS[48], f[32];
    for (int round = 0; round < 16; ++round) {
      for (int j = 0; j < 32; ++j) saved[j] = r[j];
      for (int j = 0; j < 48; ++j) preS[j] = r[e[j] - 1] ^ ks[round][j];
      for (int j = 0; j < 8; ++j) {
        const std::uint8_t* b = preS + 6 * j;
        const int k = kS[j][(b[0] << 5) | (b[5] << 4) | (b[1] << 3) | (b[2] << 2) | (b[3] << 1) | b[4]];
        f[4 * j + 0] = (k >> 3) & 1;
        f[4 * j + 1] = (k >> 2) & 1;
        f[4 * j + 2] = (k >> 1) & 1;
        f[4 * j + 3] = k & 1;
      }
      for (int j = 0; j < 32; ++j) r[j] = l[j] ^ f[kP[j] - 1];
      for (int j = 0; j < 32; ++j) l[j] = saved[j];
    }
    for (int j = 0; j < 32; ++j) std::swap(l[j], r[j]);
    for (int j = 0; j < 64; ++j) block[j] = lr[kFP[j] - 1];
  }
};

// A salt character's value: 0..63 for the crypt alphabet.
int SaltValue(char16_t ch) {
  int c = ch & 0xFF;
  if (c > 'Z') c -= 6;
  if (c > '9') c -= 7;
  return c - '.';
}

char AlphabetChar(int v) {
  int c = v + '.';
  if (c > '9') c += 7;
  if (c > 'Z') c += 6;
  return static_cast<char>(c);
}

}  // namespace

std::string UnixCrypt(std::u16string_view key, std::u16string_view salt) {
  if (salt.empty()) throw std::invalid_argument("UnixCrypt: salt vazio.");

  std::uint8_t keyBits[64] = {};
  for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
    const int c = key[i] & 0x7F;
    for (int j = 0; j < 7; ++j) keyBits[8 * i + j] = static_cast<std::uint8_t>((c >> (6 - j)) & 1);
  }
  Des des(keyBits);

  // A one-character salt perturbs as if its second character had code 0.
  const char16_t saltChars[2] = {salt[0], salt.size() > 1 ? salt[1] : u'\0'};
  for (int i = 0; i < 2; ++i) {
    const int c = SaltValue(saltChars[i]);
    for (int j = 0; j < 6; ++j)
      if ((c >> j) & 1) std::swap(des.e[6 * i + j], des.e[6 * i + j + 24]);
  }

  std::uint8_t block[66] = {};  // 64 result bits and two zero bits for the last character
  for (int i = 0; i < 25; ++i) des.encrypt(block);

  std::u16string head(1, salt[0]);
  head += salt.size() > 1 ? salt[1] : salt[0];
  std::string out = utils::Utf16ToUtf8(head);
  for (int i = 0; i < 11; ++i) {
    int v = 0;
    for (int j = 0; j < 6; ++j) v = (v << 1) | block[6 * i + j];
    out += AlphabetChar(v);
  }
  return out;
}

std::string UnixCrypt(std::string_view key, std::string_view salt) {
  return UnixCrypt(utils::Utf8ToUtf16(key), utils::Utf8ToUtf16(salt));
}

}  // namespace navro::crypto
