#pragma once
// The error type of the dataset-JSON converter. Its messages reach the client
// through the calling operation's route.
#include <stdexcept>
#include <string>

namespace navro::converter {

class EDataSetConverterException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace navro::converter
