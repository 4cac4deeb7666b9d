#pragma once
// What the quotation and purchase-order lists share: their filters, the
// emission date they require, and their company scope (one company, or every
// active company of a user).
#include <string>
#include <string_view>

#include "Platform/Db/Value.h"
#include "Providers/Connection.h"

namespace navro::services {

// The query filters of a purchasing list; "" = absent.
struct PurchasingListFilter {
  std::string empresa, emissao, cnpj, todasEmpresas, usuario, liberado;
};

// Checks the filter and returns its emission date. Throws "Parâmetro de
// consulta inválido: emissao." when it is blank, "Parâmetro de consulta
// inválido. Obrigatorio informar usuario para consultar com todas_empresas."
// when todas_empresas is "S" without usuario, and "Data de emissão inválida."
// when emissao is not strictly "dd/mm/yyyy".
db::Date CheckListFilter(const PurchasingListFilter& filter);

// `sql` (with "{TABLE}" placeholders and "{}" for the company code) resolved
// for the filter's company, or, when todas_empresas (trimmed) is "S", once per
// active company of the user (base table COMPRA) joined with UNION ALL.
// Throws "Nenhum registro encontrado." when the user has no company.
std::string InListScope(providers::TProviderConnection& conn, const std::string& sql,
                        const PurchasingListFilter& filter);

// The first 4000 characters of a text or text-blob column, as a text that
// DISTINCT and GROUP BY compare by content on every engine.
std::string First4000(std::string_view column);

}  // namespace navro::services
