#pragma once
// Rules of the invoice resource that need no database: the bytes of an
// invoice XML before Base64, and the names of the stored invoice files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace navro::services::fatura {

// The XML text as the ERP sends it in Base64: `utf8` read as UTF-8 code
// points, each code point up to 255 becoming the byte of that value and every
// other one (and every byte that is not part of a valid UTF-8 sequence) the
// byte "?".
std::string XmlBytes(std::string_view utf8);

// True when `text` may become part of a file name of the invoice folders:
// no "..", "/", "\", ":" (drive letters, streams), NUL or other control
// character. Says nothing about blank texts.
bool SafeFileText(std::string_view text);

// The company of the invoice folder "XML_<company>": `empresa` without any
// "_", "001" when that is blank.
std::string EmpresaDaPasta(std::string_view empresa);

// The stored file of the invoice `chave` below `base`: for `tipo` "xml"
// NFe/XML_<company>/<chave>-nfe.xml, for "pdf" NFe/XML_<company>/PDF/<chave>.pdf,
// every existing folder and file matched without regard to case. Throws
// "Parâmetro de consulta inválido: chave." for a blank or unsafe key,
// "Parâmetro de consulta inválido: tipo." for a tipo other than exactly "pdf"
// or "xml", "Parâmetro de consulta inválido: empresa." for an unsafe company
// and "Arquivo não encontrado." when no such regular file exists.
std::filesystem::path ArquivoDaFatura(const std::filesystem::path& base, std::string_view empresa,
                                      std::string_view chave, std::string_view tipo);

}  // namespace navro::services::fatura
