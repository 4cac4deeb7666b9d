#pragma once
// The rules of the customer write that need no database: the tax number's
// normal form and kind, e-mail validity, the entries of the "codrep" value,
// the required fields of a new customer and the tax-number filter of the
// customer list. The service feeds them what the document holds.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::services::entidade {

// A tax number as the ERP stores it.
struct Documento {
  std::string formatado;  // "12.345.678/0001-90" or "123.456.789-01"
  std::string tipo;       // "1" for a CPF (person), "2" for a CNPJ (company)
};

// The tax number with ".", "-", "/" and blanks removed must keep 11 (CPF) or
// 14 (CNPJ) characters; it is then punctuated with FormatarCNPJ. Letters are
// accepted: the length alone decides (CNPJs may carry letters).
// nullopt when the length is neither.
std::optional<Documento> NormalizarDocumento(std::string_view cnpj);

// The all-zero CNPJ: a document carrying it always creates a new customer.
inline constexpr std::string_view kCnpjZerado = "00.000.000/0000-00";

// An address is valid when its first "@" is at the second position or later,
// it ends with a letter or digit, and the first "." after the "@" exists and
// is not right after it. "a@b.com" is valid; "@b.com", "a@.com", "a@b.com."
// and "a@bcom" are not.
bool EmailValido(std::string_view email);

// The entries of the "codrep" value given as its JSON text ("\"000001\"",
// "[\"01\",\"111.222.333-96\"]", "[]"): "[", "]" and double quotes removed,
// split at ",", each entry trimmed; blank entries and repeated entries
// dropped (the first one stays, in order).
std::vector<std::string> EntradasCodRep(std::string_view jsonText);

// An entry that is no representative code is looked up as a CPF only when
// it is longer than 5 characters.
bool PodeSerCpf(std::string_view entry);

// The field value of the document by column name ("" when absent or null).
using LerCampo = std::function<std::string(std::string_view column)>;

// The message of the first required field a new customer lacks, in this
// order: the main, delivery and billing addresses, COD_PAIS, NOME, GRUPO,
// TELEFONE and EMAIL (blank or not valid: "email inválido."); a blank value
// is empty after trimming. A known customer is never refused: nullopt.
std::optional<std::string> CampoObrigatorioFaltando(const LerCampo& campo, bool clienteNovo);

// The customer list matches a tax number of 10 or more characters as a
// prefix (the root of a company's CNPJ) and a shorter one exactly.
bool CnpjPorPrefixo(std::string_view cnpj);

}  // namespace navro::services::entidade
