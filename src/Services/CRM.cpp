// Reads of the customer contact log (GET "/CRM", "/CRM/:numero").
#include "Services/CRM.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/CRMRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

namespace {

// A list date: blank is no filter; anything but "dd/mm/yyyy" of the calendar throws `message`.
std::optional<db::Date> ListDate(const std::string& text, const char* message) {
  if (Blank(text)) return std::nullopt;
  auto date = utils::ParseDate(text);
  if (!date) throw std::runtime_error(message);
  return date;
}

// The next day; nullopt after the last day a date column holds (31/12/9999).
std::optional<db::Date> DayAfter(const db::Date& d) {
  if (d.year >= 9999 && d.month == 12 && d.day == 31) return std::nullopt;
  namespace chr = std::chrono;
  const chr::year_month_day next{chr::sys_days{chr::year{d.year} / d.month / d.day} + chr::days{1}};
  return db::Date{static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                  static_cast<int>(static_cast<unsigned>(next.day()))};
}

}  // namespace

db::DataSet TServicesCRM::OpenContatos(const std::string& empresa, const std::string& where,
                                       const std::string& orderBy, const providers::SqlParams& p) {
  // DESC_TIPO is filled below from the channel code.
  const std::string sql =
      "SELECT CONTATO_MOV.NUMERO, CONTATO_MOV.DATA, CONTATO_MOV.DT_CONTATO, CONTATO_MOV.HR_CONTATO,\n"
      "CONTATO_MOV.DT_CONCLUSAO, CONTATO_MOV.CODCLI, ENTIDADE.NOME, CONTATO_MOV.CONTATO, CONTATO_MOV.ASSUNTO,\n"
      "CONTATO_MOV.MOTIVO, MENSAGEM.DESCRICAO AS DESC_MOTIVO, CONTATO_MOV.TP_CONTATO, CONTATO_MOV.TIPO,\n"
      "CAST(NULL AS VARCHAR(20)) AS DESC_TIPO, CONTATO_MOV.USUARIO, CONTATO_MOV.OBSERVACAO,\n"
      "CONTATO_MOV.USUARIO_DEST, CONTATO_MOV.DOCTO, ENTIDADE.CODREP\n"
      "FROM " + DBLocal("CONTATO_MOV", empresa) + " CONTATO_MOV\n"
      "LEFT JOIN " + DBLocal("ENTIDADE", empresa) + " ENTIDADE ON (ENTIDADE.CODCLI = CONTATO_MOV.CODCLI)\n"
      "LEFT JOIN " + DBLocal("MENSAGEM", empresa) + " MENSAGEM ON (MENSAGEM.CODMEN = CONTATO_MOV.MOTIVO)\n"
      "WHERE 1=1" + where + "\nORDER BY " + orderBy;
  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  for (rows.first(); !rows.eof(); rows.next()) {
    if (auto descricao = crm::DescricaoTipo(FieldText(rows, "TIPO"))) SetFieldValue(rows, "DESC_TIPO", *descricao);
  }
  return rows;
}

boost::json::array TServicesCRM::Get(const std::string& sNumero, const std::string& sEmpresa) {
  if (Blank(sNumero)) throw std::runtime_error("numero inválido.");
  SqlParams p;
  boost::json::array answer =
      RowsOrNotFound(OpenContatos(sEmpresa, "\nAND CONTATO_MOV.NUMERO = " + p(sNumero), "CONTATO_MOV.NUMERO", p));

  SqlParams b;
  const db::DataSet itens = Open(PrepareSQL("SELECT ORDEM, DATA, HORA, DT_RETORNO, USUARIO, DESCRICAO\nFROM " +
                                            DBLocal("CONTATO_ITEM", sEmpresa) + "\nWHERE NUMERO = " + b(sNumero) +
                                            "\nORDER BY ORDEM"),
                                 b);
  answer.resize(1);
  answer[0].as_object()["itens"] =
      converter::TConverter::ForDataSet(itens).RowsToJSON(converter::ncLowerCase).value_or(boost::json::array());
  return answer;
}

boost::json::array TServicesCRM::GetLista(const CrmListFilter& f) {
  const auto dataIni = ListDate(f.dataIni, "data_ini inválida.");
  const auto dataFim = ListDate(f.dataFim, "data_fim inválida.");
  SqlParams p;
  std::string where;
  if (dataIni) where += "\nAND CONTATO_MOV.DATA >= " + p(*dataIni);
  // DATA holds the time of day too: the whole last day is in.
  if (const auto end = dataFim ? DayAfter(*dataFim) : std::nullopt) where += "\nAND CONTATO_MOV.DATA < " + p(*end);
  where += p.Equals("CONTATO_MOV.CONTATO", f.contato);
  where += p.Equals("CONTATO_MOV.DOCTO", f.docto);
  where += p.Equals("CONTATO_MOV.CODCLI", f.codcli);
  where += p.Equals("CONTATO_MOV.USUARIO", f.usuario);
  where += p.Equals("CONTATO_MOV.USUARIO_DEST", f.usuarioDest);
  where += p.Equals("CONTATO_MOV.TIPO", f.tipo);
  where += p.Equals("CONTATO_MOV.TP_CONTATO", f.tpContato);
  where += p.Equals("CONTATO_MOV.MOTIVO", f.motivo);
  where += p.Like("CONTATO_MOV.ASSUNTO", f.assunto);
  where += p.Equals("ENTIDADE.CODREP", f.codrep);
  return RowsOrNotFound(OpenContatos(f.empresa, where, "CONTATO_MOV.DATA, CONTATO_MOV.NUMERO", p));
}

}  // namespace navro::services
