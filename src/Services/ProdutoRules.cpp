#include "Services/ProdutoRules.h"

#include <stdexcept>

#include "Utils/Text.h"

namespace navro::services::produto {

namespace {

constexpr std::size_t kTextoLogMax = 150;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A text of digits only (after trimming) as a number; nullopt otherwise.
std::optional<long long> WholeNumber(std::string_view text) {
  const std::string t = utils::Trim(text);
  if (t.empty() || t.size() > 18) return std::nullopt;
  for (char c : t)
    if (!Digit(c)) return std::nullopt;
  return std::stoll(t);
}

}  // namespace

std::vector<std::string> ListaDeCores(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != '[' && c != ']' && c != '"') clean += c;
  std::vector<std::string> cores;
  if (clean.empty()) return cores;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = clean.find(',', start);
    cores.push_back(clean.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return cores;
}

std::vector<std::string> ListaSemBrancos(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string entry = utils::Trim(text.substr(start, end - start));
    if (!entry.empty()) out.push_back(std::move(entry));
    start = end + 1;
  }
  return out;
}

std::optional<int> TamanhoDoCodigo(std::string_view param50) {
  const std::string t = utils::Trim(param50);
  if (t.empty() || !Digit(t[0])) return std::nullopt;
  int value = 0;
  if (!utils::TryStrToInt(t, value))
    throw std::runtime_error("Tamanho do código inválido no parâmetro PRO 50: " + t);
  return value;
}

std::string PrefixoDoCodigo(std::string_view mascara, const CamposDoCodigo& campos) {
  std::string prefixo;
  for (char c : mascara) {
    switch (c) {
      case 'G': prefixo += campos.grupo; break;
      case 'M': prefixo += campos.marca; break;
      case 'L': prefixo += campos.linha; break;
      case 'C': prefixo += campos.colecao; break;
      case 'E': prefixo += campos.etiqueta; break;
      case 'F': prefixo += campos.familia; break;
      default: break;
    }
  }
  return prefixo;
}

std::string Sequencia(long long n, int tamanho) {
  std::string text = std::to_string(n);
  if (tamanho > 0 && static_cast<int>(text.size()) < tamanho)
    text.insert(0, static_cast<std::size_t>(tamanho) - text.size(), '0');
  return text;
}

std::string PrimeiraSequencia(const std::optional<std::string>& ultima, int tamanho) {
  if (!ultima) return Sequencia(0, tamanho);
  const auto n = WholeNumber(*ultima);
  if (!n) throw std::runtime_error(MensagemSequencialComLetras(utils::Trim(*ultima)));
  return Sequencia(*n + 1, tamanho);
}

std::string ProximaSequencia(std::string_view atual, int tamanho) {
  const auto n = WholeNumber(atual);
  if (!n) throw std::runtime_error(MensagemSequencialComLetras(atual));
  return Sequencia(*n + 1, tamanho);
}

std::string MensagemSequencialComLetras(std::string_view valor) {
  return "Sequencial do código com letras " + std::string(valor) + ". O código deve ser cadastrado manualmente.";
}

std::string TextoLogProduto(bool inclusao, const ProdutoAuditado& p) {
  const std::string texto = std::string(inclusao ? "INCLUSAO" : "ALTERACAO") + " PRODUTO(PRODUTOORDEM) COD.: " +
                            p.codigo + " STATUS: " + p.status + " ATIVO: " + p.ativo + " CONT. ESTOQUE: " +
                            p.estoque + " CUSTO: " + p.custo + " GRUPO: " + p.grupo + " FAIXA TAM: " + p.faixa;
  return utils::FirstCharacters(texto, kTextoLogMax);
}

std::string TextoLogPrototipo(bool inclusao, std::string_view prototipo, std::string_view status) {
  return std::string(inclusao ? "INCLUSAO" : "ALTERACAO") + " CODIGO " + std::string(prototipo) + " STATUS " +
         std::string(status);
}

std::string TextoLogBarra(std::string_view codigo, std::string_view cor, std::string_view tam,
                          const std::optional<std::string>& barra, const std::optional<std::string>& barracli,
                          const std::optional<std::string>& barra28) {
  std::string texto = "ALTERACAO DE CODIGO DE BARRAS PRODUTO " + std::string(codigo) + " COR " + std::string(cor) +
                      " TAM " + std::string(tam);
  if (barra) texto += " BARRA " + *barra;
  if (barracli) texto += " BARRRACLI " + *barracli;
  if (barra28) texto += " BARRRA28 " + *barra28;
  return utils::FirstCharacters(texto, kTextoLogMax);
}

}  // namespace navro::services::produto
