#include "Services/PurchasingLists.h"

#include <stdexcept>

#include "Services/PurchasingRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

db::Date CheckListFilter(const PurchasingListFilter& filter) {
  if (Blank(filter.emissao)) throw std::runtime_error("Parâmetro de consulta inválido: emissao.");
  if (utils::Trim(filter.todasEmpresas) == "S" && Blank(filter.usuario))
    throw std::runtime_error(
        "Parâmetro de consulta inválido. Obrigatorio informar usuario para consultar com todas_empresas.");
  const auto emissao = compras::DataEmissao(filter.emissao);
  if (!emissao) throw std::runtime_error("Data de emissão inválida.");
  return *emissao;
}

std::string InListScope(providers::TProviderConnection& conn, const std::string& sql,
                        const PurchasingListFilter& filter) {
  const std::string scoped = utils::Trim(filter.todasEmpresas) == "S"
                                 ? conn.UnionTodasEmpresas(sql, filter.usuario, "COMPRA", true)
                                 : conn.DBLocal_SQL(sql, "", filter.empresa);
  if (scoped.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  return scoped;
}

std::string First4000(std::string_view column) {
  return "CAST(SUBSTRING(" + std::string(column) + " FROM 1 FOR 4000) AS VARCHAR(4000))";
}

}  // namespace navro::services
