#pragma once
// The order document's layout: A4 portrait, 5 mm margins, a page header with
// the company and "Pág.: N/M" on every page, the order header once, one group
// per product (size header, one detail line per colour, product total), the
// order totals with discount and net total, and the supplier line at the foot
// of every page. Draws from plain data; nothing here reads a database.
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/EspelhoPedidoGrade.h"
#include "Utils/Calendar.h"

namespace navro::classes {

struct TEspelhoEmpresa {
  std::string nome, endereco, bairro, cidade, estado, email, telefone;
  std::string logo;  // PNG or JPEG bytes; empty: no picture
};

struct TEspelhoRepresentante {
  std::string codigo, nome, email;
};

// The order header (CDSRel): dates already as text in the short date format.
struct TEspelhoCabecalho {
  std::string pedNume, pedCcli, dtEmissao, dtEntrega;
  double desconto = 0;  // PED_PDESC, percent
  std::string cif;      // PED_CIF: "0" is CIF, anything else FOB
  std::string observacao;
  std::string condicao;  // COND_DESCRICAO
  std::string cliNome, cliCnpj, cliIest, cliTele, cliMail, cliEnde, cliCep, cliUf, cliCidade;
};

struct TEspelhoDados {
  TEspelhoEmpresa empresa;
  TEspelhoRepresentante representante;
  TEspelhoCabecalho cabecalho;
  std::vector<TLinhaGrade> grade;
  utils::DateTime emitidoEm;  // printed in the page header
};

// The maker of the program, printed at the foot of every page and written
// into the document's author and creator.
inline constexpr const char* kFornecedorNome = "NAVRO Sistemas";
inline constexpr const char* kFornecedorTelefone = "(47) 3333-0000";

// Totals of the document (order footer).
struct TEspelhoTotais {
  double quantidade = 0, valor = 0, desconto = 0, liquido = 0;
};
TEspelhoTotais TotaisDoEspelho(const std::vector<TLinhaGrade>& grade, double percentualDesconto);

// Writes the document to `arquivo`. Throws pdf::PdfError when the file cannot
// be written.
void DesenharEspelho(const TEspelhoDados& dados, const std::filesystem::path& arquivo);

}  // namespace navro::classes
