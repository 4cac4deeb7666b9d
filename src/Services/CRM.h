#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"
#include "Providers/SqlParams.h"

namespace navro::services {

// The filters of the contact list; each applies only when not blank.
struct CrmListFilter {
  std::string dataIni, dataFim;  // "dd/mm/yyyy": contacts recorded (DATA) from, up to and including
  std::string contato, docto, assunto, codcli, usuario, usuarioDest, tipo, tpContato, motivo;
  std::string codrep;            // the customer's representative
  std::string empresa;
};

// The customer contact log of a company: contact headers (CONTATO_MOV) with
// numbered follow-ups (CONTATO_ITEM). Every write runs in one transaction
// together with its audit rows: a failure leaves nothing of it behind.
class TServicesCRM : public providers::TProviderConnection {
 public:
  // One contact with its follow-ups under "itens". Throws "numero inválido."
  // for a blank number, "Nenhum registro encontrado." for an unknown one. Paged.
  boost::json::array Get(const std::string& sNumero, const std::string& sEmpresa);

  // Contacts by the date they were recorded. Throws "data_ini inválida." or
  // "data_fim inválida." for a date that is not "dd/mm/yyyy" of the calendar. Paged.
  boost::json::array GetLista(const CrmListFilter& f);

  // Creates the contact of the body's first object with the next number and
  // its follow-ups ("itens", numbered 1, 2, ...), or, without "itens", one
  // follow-up holding the observation.
  // Answers [{"resultado": "Contato cadastrado com sucesso.", "numero": number}].
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);

  // Changes the contact `sNumero`: the header's non-null members, the
  // follow-ups of "itens" that carry an "ordem", and appends those that do
  // not after the highest existing order. An unknown number without "itens"
  // changes nothing; with "itens" it throws "numero inválido.".
  // Answers [{"resultado": "Contato alterado com sucesso.", "numero": sNumero}].
  boost::json::array Patch(const std::string& sBody, const std::string& sEmpresa, const std::string& sNumero);

  // Deletes the contact and its follow-ups; "numero inválido." when unknown.
  // Answers [{"resultado": "Contato excluído com sucesso.", "numero": sNumero}].
  boost::json::array Delete(const std::string& sEmpresa, const std::string& sNumero, const std::string& sUsuario);

 private:
  // A request body read into the tables' shapes, checked before any write.
  struct Documento {
    db::DataSet header;     // one row of CONTATO_MOV columns
    bool temItens = false;  // the body carries "itens"
    db::DataSet itens;      // rows of CONTATO_ITEM columns
  };
  Documento LerDocumento(const std::string& sBody, const std::string& tabMov, const std::string& tabItem);

  // The contacts of the read shape matching `where` (conditions after
  // "WHERE 1=1" with their values in `p`), ordered by `orderBy`, one page.
  db::DataSet OpenContatos(const std::string& empresa, const std::string& where, const std::string& orderBy,
                           const providers::SqlParams& p);

  // Sets every column of `table` whose field in the current row of `row` is
  // not null, except the key columns, in the rows whose key columns hold the
  // key values ("SET NUMERO = NUMERO" when nothing else is set). Returns the
  // number of rows changed.
  std::int64_t UpdateNonNull(const std::string& table, const db::DataSet& row,
                             const std::vector<std::pair<std::string, db::Value>>& key);

  // The audit row of the current follow-up of `itens`, by `usuario`.
  void LogItem(const std::string& numero, const db::DataSet& itens, const std::string& usuario,
               const std::string& empresa);
};

}  // namespace navro::services
