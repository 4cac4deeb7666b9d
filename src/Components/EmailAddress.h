#pragma once
// The address rule of the e-mail outbox.
#include <string_view>

namespace navro::components {

// True when `endereco` (already trimmed) is one mail address: a local part of
// atoms joined by single dots, each atom plain or in double quotes (inside
// quotes any byte but CR, backslash escaping the next byte), then "@" and a
// domain of at least two labels of ASCII letters, digits and inner hyphens.
// Atom characters are ASCII letters and digits, !#$%&'*+-=?^_`{|}~ and every
// byte 128..255 (so UTF-8 letters pass). Empty text is invalid.
bool EnderecoEmailValido(std::string_view endereco);

}  // namespace navro::components
