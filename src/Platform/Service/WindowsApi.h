#pragma once
// Small helpers over the wide-character Win32 API shared by the Windows
// service files: UTF-16 <-> UTF-8, system error messages, the executable's
// path. Windows only.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winsvc.h>

#include <climits>
#include <string>
#include <string_view>

namespace navro::service::win {

// UTF-8 text of `length` UTF-16 units. Unpaired surrogates become U+FFFD.
inline std::string Utf8FromWide(const wchar_t* text, std::size_t length) {
  if (text == nullptr || length == 0 || length > INT_MAX) return {};
  const int n = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, n, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, n, result.data(), size, nullptr, nullptr);
  return result;
}

// UTF-8 text of a zero-terminated UTF-16 text; "" for a null pointer.
inline std::string Utf8FromWide(const wchar_t* text) {
  return text == nullptr ? std::string() : Utf8FromWide(text, std::wstring_view(text).size());
}

inline std::string Utf8FromWide(std::wstring_view text) { return Utf8FromWide(text.data(), text.size()); }

// UTF-16 text of UTF-8 text. Malformed sequences become U+FFFD.
inline std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int n = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), n, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), n, result.data(), size);
  return result;
}

// The system's own description of an error code, in the format
// "System Error. Code: 5. Access is denied.".
inline std::string SystemErrorMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) text = Utf8FromWide(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::string message = "System Error. Code: " + std::to_string(code) + ".";
  if (!text.empty()) message += " " + text;
  return message;
}

// Full path of the running executable, as the system reports it (no quotes),
// also when it is longer than MAX_PATH. Empty on failure.
inline std::wstring ExecutablePathW() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return {};
    if (length < size) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};  // longer than any Windows path: give up
    path.resize(path.size() * 2);
  }
}

// Owns a service-manager or service handle and closes it once.
class ScHandle {
 public:
  ScHandle() = default;
  explicit ScHandle(SC_HANDLE handle) : FHandle(handle) {}
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
  ScHandle(ScHandle&& other) noexcept : FHandle(other.Release()) {}
  ScHandle& operator=(ScHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~ScHandle() { Reset(); }

  SC_HANDLE Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  SC_HANDLE Release() {
    SC_HANDLE handle = FHandle;
    FHandle = nullptr;
    return handle;
  }
  void Reset(SC_HANDLE handle = nullptr) {
    if (FHandle != nullptr) CloseServiceHandle(FHandle);
    FHandle = handle;
  }

 private:
  SC_HANDLE FHandle = nullptr;
};

}  // namespace navro::service::win
