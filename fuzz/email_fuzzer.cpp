// The address rule of the e-mail outbox over any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Components/EmailAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  // A valid address always has its "@".
  if (navro::components::EnderecoEmailValido(address) && address.find('@') == std::string_view::npos)
    __builtin_trap();
  return 0;
}
