#pragma once
// Customers: the list and look-up with representatives, contacts, credit
// used and the overdue flag, and the create or change of a customer from a
// JSON document.
//
// The customer write checks the whole document first (representatives, tax
// number, code, required fields, e-mail, dates) and then writes the cities,
// postal codes, customer, representative links, contacts and audit row in
// one transaction: a failure leaves nothing behind.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/Connection.h"

namespace navro::services {

// The filters of the customer list and look-up; every field is optional ("" = absent).
struct EntidadeFilter {
  std::string cnpj, codcli, data, ativo, tipoEntidade, empresa, codrep, cnpjRep, nome, nomeCid, codEst, endereco;
};

class TServiceEntidade : public providers::TProviderConnection {
 public:
  // Customers matching the filter, oldest change first, each with "codrep"
  // (array of the linked representatives), "inadimplente" ("S" when a
  // receivable of any company is overdue), "contatos", and, when a tax
  // number or code was given, "credito_utilizado". Paged.
  // `data` is a date ("dd/mm/yyyy[ hh:nn[:ss]]") the change must not be older than.
  boost::json::array Get(const EntidadeFilter& filter);
  // Creates the customer of the body's first element, or changes the one
  // with its tax number. Answers [{"resultado", "codcli", "cnpj"}].
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);

 private:
  // The customer document of Post while it is processed.
  struct Documento {
    db::DataSet entidade;                 // one row: ENTIDADE's columns plus the held city fields
    db::DataSet contatos;                 // CONTATO's columns
    std::vector<std::string> representantes;  // REPRESEN codes, without repeats
    bool comRepresentantes = false;       // the document carried "codrep"
    std::string empresa;
    std::string tabEntidade, tabContato, tabCliCom;  // physical names
  };

  Documento LerDocumento(const std::string& sBody, const std::string& sEmpresa);
  // The representative code of each entry (a code, or a CPF of 6 or more
  // characters); throws "Representante(s) inválido(s): " + the invalid ones.
  std::vector<std::string> ResolverRepresentantes(const std::vector<std::string>& entradas, const std::string& empresa);
  // A stored customer found by its tax number.
  struct Conhecido {
    std::string codcli, ativo, bloqueio;  // a blank BLOQUEIO reads "N"
  };
  // The first stored customer (by code) with that formatted tax number; never
  // one for the all-zero CNPJ.
  std::optional<Conhecido> ClienteConhecido(const Documento& doc, const std::string& cnpj);
  void GravarCidadesECeps(const Documento& doc);
  void GravarRepresentantes(const Documento& doc, const std::string& codcli, bool conhecido);
  void GravarContatos(Documento& doc, const std::string& codcli);
  void AlterarCliente(const Documento& doc, const std::string& codcli);

  // The receivables tables of every company in EMPRESA that has one (or the
  // one shared table).
  std::vector<std::string> TabelasReceber();
  // The open balance of the customers matching the tax number and code, over all companies.
  double CreditoUtilizado(const std::vector<std::string>& receber, const EntidadeFilter& filter);
  // "contatos" of each customer code among `codigos`.
  std::map<std::string, boost::json::array> ContatosDe(const std::vector<std::string>& codigos,
                                                      const std::string& empresa);
};

}  // namespace navro::services
