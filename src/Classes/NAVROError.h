#pragma once
// The error a filter or handler raises to choose the status and the JSON key
// of the error body. Built as a chain: ENAVROError::New().Error(..).Status(..).ErrorKind(..).
#include <exception>
#include <string>

namespace navro {

// Which key carries the message: "error" (ekNormal) or "method-error-400/500" (ekLegacy).
enum class TErrorKind { ekNormal, ekLegacy };

class ENAVROError : public std::exception {
 public:
  static ENAVROError New() { return ENAVROError(); }

  ENAVROError& Error(std::string text) { FError = std::move(text); return *this; }
  const std::string& Error() const { return FError; }
  ENAVROError& Status(int status) { FStatus = status; return *this; }
  int Status() const { return FStatus; }
  ENAVROError& ErrorKind(TErrorKind kind) { FErrorKind = kind; return *this; }
  TErrorKind ErrorKind() const { return FErrorKind; }

  // The inherited message stays empty: the text lives only in Error().
  const char* what() const noexcept override { return ""; }

 private:
  std::string FError;
  int FStatus = 500;
  TErrorKind FErrorKind = TErrorKind::ekNormal;
};

}  // namespace navro
