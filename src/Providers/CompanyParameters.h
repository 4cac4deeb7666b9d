#pragma once
// Company parameters (EMP_PARAM): settings of the ERP per company, by type and number.
#include <string>
#include <string_view>

#include "Platform/Db/Connection.h"

namespace navro::providers {

// The VALOR of parameter `tipo`/`codigo` of the company `empresa` ("_" removed;
// `empPat` when blank). Throws "Necessário fazer a conversão dos parâmetros de
// empresa. Parâmetro tipo: <tipo> número: <codigo> não existe." when missing.
std::string CompanyParameter(db::Connection& conn, std::string_view tipo, int codigo, std::string_view empresa,
                             std::string_view empPat);

}  // namespace navro::providers
