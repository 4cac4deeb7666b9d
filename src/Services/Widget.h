#pragma once
// TServiceWidget: the dashboard widgets configured in the ERP's report
// tables (RELATORIO with TIPO_REL "M", REL_PARAM, REL_GRAFICO): which ones a
// user may see, and one widget run and shaped by its kind:
//   "G" chart   the report has a REL_GRAFICO row
//   "V" values  otherwise RESUMIDO "S"
//   "L" list    otherwise RESUMIDO "N"
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

class TServiceWidget : public providers::TProviderConnection {
 public:
  // [{codigo, nome, descricao, tipo}] of the widgets whose menu entry the
  // user (ACESSO_USUARIOS.NOME, without regard to case) may consult; [] when none.
  boost::json::array GetWidgetLista(const std::string& usuario);
  // The widget `codigo` run with its ":data" (dd/mm/yyyy), ":usuario" and
  // ":codrep" parameters, shaped by its kind. Throws "Campos não configurados
  // para o widget." or "Consulta não configurada para o widget." for a widget
  // without configuration, and the limit errors of SqlLimits.h.
  boost::json::array GetExecutarWidget(const std::string& usuario, const std::string& data, const std::string& codrep,
                                       const std::string& codigo);
};

}  // namespace navro::services
