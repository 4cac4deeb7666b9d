#include "Providers/Paging.h"

#include "Utils/Ini.h"

namespace navro::providers {

void Paging::SetPagina(std::string_view value) { pagina = utils::IniToInt(value, 1); }
void Paging::SetOffset(std::string_view value) { offset = utils::IniToInt(value, 300); }

}  // namespace navro::providers
