#include "Services/EngineeringRules.h"

#include <algorithm>
#include <cmath>

#include <boost/json/object.hpp>
#include "Platform/Json/Writer.h"
#include "Utils/Text.h"

namespace navro::services::engenharia {

namespace bj = boost::json;

std::vector<CorDaLinha> CoresFaltantes(const std::vector<CorDaLinha>& dadas,
                                       const std::vector<std::string>& coresProduto) {
  std::vector<CorDaLinha> faltantes;
  auto presente = [](const std::vector<CorDaLinha>& rows, const std::string& cor) {
    return std::any_of(rows.begin(), rows.end(), [&](const CorDaLinha& c) { return c.cor == cor; });
  };
  for (const std::string& cor : coresProduto)
    if (!presente(dadas, cor) && !presente(faltantes, cor)) faltantes.push_back({cor, kSemCorInsumo});
  return faltantes;
}

bool PercSuficiente(std::optional<double> perc) { return perc.value_or(0) >= 20; }

std::optional<std::int64_t> InteiroDoJson(const bj::value& v) {
  if (v.is_int64()) return v.get_int64();
  if (v.is_uint64()) {
    if (v.get_uint64() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(v.get_uint64());
  }
  if (v.is_double()) {
    const double d = v.get_double();
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (v.is_string()) {
    std::int64_t n = 0;
    if (utils::TryStrToInt64(utils::Trim(v.get_string()), n)) return n;
  }
  return std::nullopt;
}

std::optional<std::string> TextoDoJson(const bj::value& v) {
  if (v.is_string()) return std::string(v.get_string());
  if (v.is_number() || v.is_bool()) return json::WriteJson(v);
  return std::nullopt;
}

bj::array AgruparPrecosPorParte(const std::vector<PrecoParte>& linhas) {
  bj::array partes;
  std::vector<std::string> ordem;  // the part of each entry of `partes`
  for (const PrecoParte& l : linhas) {
    auto it = std::find(ordem.begin(), ordem.end(), l.parte);
    if (it == ordem.end()) {
      ordem.push_back(l.parte);
      partes.push_back(bj::object{{"parte", l.parte}, {"setores", bj::array{}}});
      it = std::prev(ordem.end());
    }
    bj::object& parte = partes[static_cast<std::size_t>(it - ordem.begin())].as_object();
    parte["setores"].as_array().push_back(bj::object{
        {"setor", l.setor}, {"cor", l.cor}, {"tam", l.tam}, {"preco", l.preco}, {"observacao", l.observacao}});
  }
  return partes;
}

bj::array AgruparMedidasPorParte(const std::vector<MedidaParte>& linhas) {
  struct Medida {
    std::int64_t ordem;
    bj::object json;
  };
  struct Parte {
    std::string parte;
    std::vector<Medida> medidas;
  };
  std::vector<Parte> partes;
  for (const MedidaParte& l : linhas) {
    auto p = std::find_if(partes.begin(), partes.end(), [&](const Parte& x) { return x.parte == l.parte; });
    if (p == partes.end()) p = partes.insert(partes.end(), Parte{l.parte, {}});
    auto m = std::find_if(p->medidas.begin(), p->medidas.end(), [&](const Medida& x) { return x.ordem == l.ordem; });
    if (m == p->medidas.end())
      m = p->medidas.insert(p->medidas.end(),
                            Medida{l.ordem, bj::object{{"abrev", l.abrev},
                                                       {"descricao", l.descricao},
                                                       {"ordem", l.ordem},
                                                       {"tolerancia", l.tolerancia},
                                                       {"tamanhos", bj::array{}}}});
    m->json["tamanhos"].as_array().push_back(bj::object{{"tam", l.tam}, {"medida", l.medida}});
  }
  bj::array out;
  for (Parte& p : partes) {
    bj::array medidas;
    for (Medida& m : p.medidas) medidas.push_back(std::move(m.json));
    out.push_back(bj::object{{"parte", p.parte}, {"medidas", std::move(medidas)}});
  }
  return out;
}

}  // namespace navro::services::engenharia
