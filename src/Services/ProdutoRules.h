#pragma once
// The rules of product saves that need no database: the colour list of a
// body, the code mask and the sequence of generated codes, and the audit
// texts. The service feeds them what it read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::services::produto {

// The colours of a body's "cor" text (a JSON array written as text, or a
// plain list): split at "," and stripped of "[", "]" and double quotes.
// `["01","02"]` gives 01 and 02; "" gives no colour; blank entries stay (the
// callers skip them).
std::vector<std::string> ListaDeCores(std::string_view text);

// The non-blank entries of a ";"-separated list, trimmed, in order, their
// case kept: "a;;b" gives a and b.
std::vector<std::string> ListaSemBrancos(std::string_view text);

// The length of generated product codes from company parameter PRO 50:
// nullopt (no code is generated) when the value is blank or does not begin
// with a digit. Throws "Tamanho do código inválido no parâmetro PRO 50: " +
// value when it begins with a digit but is no whole number.
std::optional<int> TamanhoDoCodigo(std::string_view param50);

// What the letters of a code mask stand for.
struct CamposDoCodigo {
  std::string grupo, marca, linha, colecao, etiqueta, familia;  // colecao: its SEQUENCIA, else its code
};

// The code prefix of `mascara` (company parameter PRO 210), character by
// character: "G" group, "M" brand, "L" line, "C" collection, "E" label,
// "F" family; other characters (and the mask "N") add nothing.
std::string PrefixoDoCodigo(std::string_view mascara, const CamposDoCodigo& campos);

// `n` padded with leading "0" to `tamanho` characters (never cut).
std::string Sequencia(long long n, int tamanho);

// The first sequence of a prefix after `ultima`, the trimmed maximum of the
// characters that follow the prefix in the existing codes (nullopt: no code
// has the prefix, so the first sequence is 0). Throws
// MensagemSequencialComLetras when `ultima` is no whole number.
std::string PrimeiraSequencia(const std::optional<std::string>& ultima, int tamanho);

// The sequence after `atual`, padded; throws MensagemSequencialComLetras
// when `atual` is no whole number.
std::string ProximaSequencia(std::string_view atual, int tamanho);

// "Sequencial do código com letras " + valor + ". O código deve ser cadastrado manualmente."
std::string MensagemSequencialComLetras(std::string_view valor);

// The audit text of a product save: "INCLUSAO PRODUTO(PRODUTOORDEM) COD.: "
// (or "ALTERACAO ...") followed by code, status, active flag, stock control,
// cost, group and size range, cut to 150 characters.
struct ProdutoAuditado {
  std::string codigo, status, ativo, estoque, custo, grupo, faixa;
};
std::string TextoLogProduto(bool inclusao, const ProdutoAuditado& p);

// The audit text of a prototype save: "INCLUSAO CODIGO " (or "ALTERACAO
// CODIGO ") + number + " STATUS " + status, not cut.
std::string TextoLogPrototipo(bool inclusao, std::string_view prototipo, std::string_view status);

// The audit text of a bar-code change, cut to 150 characters; each bar code
// that was given (not nullopt) adds its part.
std::string TextoLogBarra(std::string_view codigo, std::string_view cor, std::string_view tam,
                          const std::optional<std::string>& barra, const std::optional<std::string>& barracli,
                          const std::optional<std::string>& barra28);

}  // namespace navro::services::produto
