#pragma once
// Rules of the product engineering resources that need no database: the
// colour rows of a technical-sheet line, the share of an operation step, and
// the grouping of piece prices and measurements into the answers' trees.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

namespace navro::services::engenharia {

// The input colour that marks "no input colour chosen".
inline constexpr const char* kSemCorInsumo = "*****";

// One colour row of a sheet line: product colour `cor`, input colour `corInsumo`.
struct CorDaLinha {
  std::string cor;
  std::string corInsumo;
  bool operator==(const CorDaLinha&) const = default;
};

// The product colours that `dadas` lacks (compared as texts), in the order of
// `coresProduto`, each as a row with input colour "*****". A colour listed
// twice in `coresProduto` is added once.
std::vector<CorDaLinha> CoresFaltantes(const std::vector<CorDaLinha>& dadas,
                                       const std::vector<std::string>& coresProduto);

// An operation step's share must be at least 20; `perc` null counts as 0.
bool PercSuficiente(std::optional<double> perc);

// A whole number from a JSON member: an integer, a float without fraction
// or a text holding an integer (blanks around allowed). nullopt otherwise,
// also for null.
std::optional<std::int64_t> InteiroDoJson(const boost::json::value& v);

// A JSON scalar as the text a client meant: a string as it is, a number or
// boolean by the JSON text the API writes (1.5, 2, true); null and structures give nullopt.
std::optional<std::string> TextoDoJson(const boost::json::value& v);

// One stored piece price, in the order of the read (NUMERO, PARTE, SETOR).
struct PrecoParte {
  std::string parte, setor, cor, tam;
  double preco = 0;
  std::string observacao;
};

// The "partes" of the piece-price answer: one {"parte", "setores"} per
// distinct part (an empty part is a part like any other), in the order of
// each part's first row; "setores" holds the part's rows in order as
// {"setor", "cor", "tam", "preco" (number), "observacao"}.
boost::json::array AgruparPrecosPorParte(const std::vector<PrecoParte>& linhas);

// One stored measurement, in the order of the read (PARTE, ORDEM).
struct MedidaParte {
  std::string parte, abrev, descricao;
  std::int64_t ordem = 0;
  double tolerancia = 0;
  std::string tam;
  double medida = 0;
};

// The "partes" of the measurement answer: one {"parte", "medidas"} per
// distinct part in order of first row; within it one measure per distinct
// ORDEM in order of first row ({"abrev", "descricao", "ordem", "tolerancia"}
// from that first row, and "tamanhos": [{"tam", "medida"}] for every row of
// that part and ORDEM, in row order).
boost::json::array AgruparMedidasPorParte(const std::vector<MedidaParte>& linhas);

}  // namespace navro::services::engenharia
