#pragma once
// The pure rules of storage places: what a scanned bar code names for each
// kind of goods, which place type each kind needs, the toggle of a scan, and
// the invoice number of an electronic invoice key. No database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::services::local {

// The kinds of goods a scan may name ("EXP", "PCP", "MAT", "PRO", "PAD", "TNG").
bool TipoScanValido(std::string_view tipo);

// The place type a kind of goods needs: "EXP" → "EXP", "PCP" → "PCP",
// "MAT", "PRO", "PAD" → "EST"; "" for "TNG" (any place) and for what is no kind.
std::string TipoLocalExigido(std::string_view tipo);

// `barra` split at "*"; missing pieces are empty, so "123" gives {"123", ""}
// for two pieces. Pieces beyond `count` are ignored.
std::vector<std::string> PartesBarra(std::string_view barra, std::size_t count);

// A production package's bar code: order*sector*part*movement*package; the
// movement read as a whole number, 0 when it is not one.
struct BarraPacote {
  std::string numero, setor, parte;
  long long mov = 0;
  std::string pacote;
};
BarraPacote LerBarraPacote(std::string_view barra);

// A raw-material lot: 6 to 15 characters, not "000000".
bool LoteMaterialValido(std::string_view lote);

// A finished product named by its code: code*colour*size when the bar code
// holds two or more "*"; nullopt otherwise (the text is a bar code).
struct ProdutoCorTam {
  std::string codigo, cor, tam;
};
std::optional<ProdutoCorTam> ProdutoPorCodigo(std::string_view barra);

// The place goods get when scanned at `scanned`: none ("") when they already
// lie somewhere (a non-blank `atual`), else the scanned place.
std::string NovoLocal(std::string_view atual, std::string_view scanned);

// The invoice number inside an electronic invoice key: the key must be
// exactly 44 digits (surrounding blanks ignored); the number is its
// characters 29 to 34, the last six digits of the invoice-number field.
// nullopt for anything else.
std::optional<std::string> NumeroDaChaveNFe(std::string_view chave);

// The quantity of a scan: a positive number, given as a JSON number or as a
// numeric text ("2", "2.5", "2,5"); nullopt otherwise.
std::optional<double> QuantidadeScan(std::string_view text);

// Audit texts of the material and dyeing-lot scans are cut to this many characters.
inline constexpr std::size_t kTamanhoTextoLog = 150;

}  // namespace navro::services::local
