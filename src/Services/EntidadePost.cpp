// Create or change of a customer from a JSON document (POST "/Entidade").
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "Converter/Converter.h"
#include "Services/BodyDates.h"
#include "Services/Entidade.h"
#include "Services/EntidadeRules.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// The document's keys that are no ENTIDADE columns: city code, city name and
// state of the main, delivery and billing address.
struct Endereco {
  const char *codCid, *nomeCid, *uf, *bairro, *logradouro, *cep;
};
// There are three address groups: main, delivery and billing. The city code, name and state become
// extra text fields of the document. The neighbourhood, street and CEP are ENTIDADE columns that
// are read to fill CADCEP.
constexpr Endereco kEnderecos[] = {
    {"COD_CID", "NOME_CID", "UF", "BAIRRO", "ENDERECO", "CEP"},
    {"COD_CID_ENT", "NOME_CID_ENT", "UF_ENT", "BAIRRO_ENT", "END_ENT", "CEP_ENT"},
    {"COD_CID_COB", "NOME_CID_COB", "UF_COB", "BAIRRO_COB", "END_COB", "CEP_COB"},
};

// The fields a known customer's document changes when they are not empty, in this order.
constexpr const char* kCamposAlterados[] = {
    "CEP",     "ENDERECO", "NUM_END",  "COMPLEMENTO", "BAIRRO",     "COD_PAIS", "CEP_ENT",   "END_ENT",
    "NUM_ENT", "BAIRRO_ENT", "COMP_ENT", "CEP_COB",   "END_COB",    "NUM_COB",  "BAIRRO_COB", "FONE_COB",
    "ATIVO",   "EMAIL",    "FAX",      "TELEFONE",    "FANTASIA",   "GRUPO",    "CLASSE",    "HISTORICO",
    "SIT_DUP", "NATUREZA", "TRANSPORTE", "OBS",       "OBS_FINAN",  "BANCO",    "AGENCIA",   "CONTA",
    "TABELA"};

// The contact fields a matching stored contact takes when they are not null.
constexpr const char* kCamposContato[] = {"DT_NASC", "EMAIL", "FONE", "OBS", "TEXTO", "NOME", "TIPO"};

// The entry with its CPF punctuation removed, when only digits remain; else "".
std::string CpfDigits(const std::string& entry) {
  // "111.222.333-96" gives "11122233396", and "11a.222" gives "" because of the letter.
  std::string digits;
  for (char c : entry) {
    if (c == '.' || c == '-' || c == '/' || c == ' ') continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) return "";
    digits += c;
  }
  return digits;
}

}  // namespace

TServiceEntidade::Documento TServiceEntidade::LerDocumento(const std::string& sBody, const std::string& sEmpresa) {
  // Only the first element of the body array is read.
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!body[0].is_object()) throw std::runtime_error("O primeiro elemento do corpo deve ser o objeto da entidade.");
  const bj::object& obj = body[0].as_object();

  Documento doc;
  doc.empresa = sEmpresa;
  doc.tabEntidade = DBLocal("ENTIDADE", sEmpresa);
  doc.tabContato = DBLocal("CONTATO", sEmpresa);
  doc.tabCliCom = DBLocal("CLI_COM", sEmpresa);

  std::vector<db::Field> fields = TableColumns(doc.tabEntidade);
  CheckDateMembers(obj, fields);
  // Each address adds its city code, name and state as text fields of 7, 50 and 2 characters, nine
  // in all. GravarCidadesECeps then reads them from the same row.
  for (const Endereco& e : kEnderecos)
    for (auto [name, size] : {std::pair{e.codCid, 7}, {e.nomeCid, 50}, {e.uf, 2}})
      fields.push_back(db::Field{.name = name, .kind = db::FieldKind::Text, .size = size, .visible = true, .readOnly = false, .origin = ""});
  doc.entidade = db::DataSet(std::move(fields));
  converter::TConverter::ForJSON(bj::value(obj)).FillDataSet(doc.entidade);
  // This positions the dataset on the single row that every later FieldText and SetFieldValue of
  // Post reads.
  doc.entidade.first();

  doc.contatos = db::DataSet(TableColumns(doc.tabContato));
  // An absent or null "contatos" leaves the dataset empty, so GravarContatos does nothing.
  if (auto it = obj.find("contatos"); it != obj.end() && !it->value().is_null()) {
    if (!it->value().is_array()) throw std::runtime_error("contatos inválido.");
    // Every element is checked before any is converted, so one bad contact rejects the whole
    // document.
    for (const bj::value& contato : it->value().get_array()) {
      if (!contato.is_object()) throw std::runtime_error("contatos inválido.");
      CheckDateMembers(contato.get_object(), doc.contatos.fields());
    }
    converter::TConverter::ForJSON(it->value()).FillDataSet(doc.contatos);
  }

  if (auto it = obj.find("codrep"); it != obj.end() && !it->value().is_null()) {
    // This is set for any non-null "codrep", even "[]", whose empty list later nulls CODREP.
    doc.comRepresentantes = true;
    const bj::value& v = it->value();
    // A non-text value is split through its JSON text: ["01","02"] gives 01 and 02, and the number
    // 5 gives "5".
    doc.representantes = entidade::EntradasCodRep(v.is_string() ? std::string(v.get_string()) : bj::serialize(v));
  }
  return doc;
}

std::vector<std::string> TServiceEntidade::ResolverRepresentantes(const std::vector<std::string>& entradas,
                                                                  const std::string& empresa) {
  const std::string tab = DBLocal("REPRESEN", empresa);
  std::vector<std::string> codes;
  std::string invalid;
  // Each entry is tried first as a code. Then, when it is longer than 5 characters and holds only
  // digits and CPF punctuation, it is tried as a CPF compared without punctuation.
  for (const std::string& entry : entradas) {
    SqlParams p;
    db::DataSet found = Open(PrepareSQL("SELECT CODREP FROM " + tab + " WHERE CODREP = " + p(entry)), p);
    if (found.empty() && entidade::PodeSerCpf(entry)) {
      if (const std::string digits = CpfDigits(entry); !digits.empty()) {
        SqlParams c;
        // Several representatives with the same CPF resolve to the lowest CODREP.
        found = Open(PrepareSQL("SELECT CODREP FROM " + tab +
                                "\nWHERE REPLACE(REPLACE(REPLACE(REPLACE(CPF, '.', ''), '-', ''), '/', ''), ' ', '') = " +
                                c(digits) + "\nORDER BY CODREP"),
                     c);
      }
    }
    if (found.empty()) {
      // Invalid entries are gathered rather than thrown at once, so the message names all of them,
      // e.g. "99,abc".
      invalid += (invalid.empty() ? "" : ",") + entry;
      continue;
    }
    found.first();
    std::string code = FieldText(found, "CODREP");
    // A code reached twice, such as "01" and the CPF of representative 01, is kept once, in first
    // order.
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(std::move(code));
  }
  if (!invalid.empty()) throw std::runtime_error("Representante(s) inválido(s): " + invalid);
  return codes;
}

std::optional<TServiceEntidade::Conhecido> TServiceEntidade::ClienteConhecido(const Documento& doc,
                                                                             const std::string& cnpj) {
  if (cnpj == entidade::kCnpjZerado) return std::nullopt;
  SqlParams p;
  db::DataSet rows = Open(
      PrepareSQL("SELECT CODCLI, ATIVO, BLOQUEIO FROM " + doc.tabEntidade + " WHERE CNPJ = " + p(cnpj) +
                 "\nORDER BY CODCLI"),
      p);
  if (rows.empty()) return std::nullopt;
  rows.first();
  // ATIVO and BLOQUEIO are kept only for the audit text of Post.
  const std::string bloqueio = FieldText(rows, "BLOQUEIO");
  return Conhecido{FieldText(rows, "CODCLI"), FieldText(rows, "ATIVO"), Blank(bloqueio) ? "N" : bloqueio};
}

boost::json::array TServiceEntidade::Post(const std::string& sBody, const std::string& sEmpresa) {
  Documento doc = LerDocumento(sBody, sEmpresa);
  db::DataSet& ent = doc.entidade;

  // Every check runs before the first write.
  if (doc.comRepresentantes) {
    // The entries are replaced by resolved codes. The first code becomes ENTIDADE.CODREP, and an
    // empty list nulls it.
    doc.representantes = ResolverRepresentantes(doc.representantes, doc.empresa);
    SetFieldValue(ent, "CODREP", doc.representantes.empty() ? db::Value{} : db::Value{doc.representantes.front()});
  }
  const auto documento = entidade::NormalizarDocumento(FieldText(ent, "CNPJ"));
  if (!documento) throw std::runtime_error("cnpj inválido.");
  // The formatted text is both stored and used to find a known customer.
  SetFieldValue(ent, "CNPJ", documento->formatado);
  // A TIPO given in the document wins. Otherwise the type is "1" for 11 characters and "2" for 14.
  if (Blank(FieldText(ent, "TIPO"))) SetFieldValue(ent, "TIPO", documento->tipo);

  const std::string codcliDado = FieldText(ent, "CODCLI");
  // A given code must be new, even when the tax number belongs to a stored customer, whose own
  // code is then used.
  if (!Blank(codcliDado)) {
    SqlParams p;
    if (!Open(PrepareSQL("SELECT CODCLI FROM " + doc.tabEntidade + " WHERE CODCLI = " + p(codcliDado)), p).empty())
      throw std::runtime_error("codcli " + codcliDado + " já cadastrado. Impossível continuar.");
  }
  const std::optional<Conhecido> conhecido = ClienteConhecido(doc, documento->formatado);
  const entidade::LerCampo campo = [&ent](std::string_view column) { return FieldText(ent, column); };
  // Required fields are demanded only of a new customer.
  if (auto falta = entidade::CampoObrigatorioFaltando(campo, !conhecido)) throw std::runtime_error(*falta);

  // The stored customer's code wins, then the given code, and only then the next ERP number.
  const std::string codcli = conhecido              ? conhecido->codcli
                             : !Blank(codcliDado) ? codcliDado
                                                  : ProximoERP(doc.empresa, "ENTIDADE", "CODCLI", 5);
  // TIPO and CEP are read before the writes, for the audit text.
  const std::string tipo = FieldText(ent, "TIPO");
  const std::string cep = FieldText(ent, "CEP");

  Connection().startTransaction();
  // Cities and postal codes are written before the customer row.
  GravarCidadesECeps(doc);
  if (conhecido) {
    AlterarCliente(doc, codcli);
  } else {
    // The chosen code goes into the row before InsertRow, so the customer, links and contacts
    // share it.
    SetFieldValue(ent, "CODCLI", codcli);
    // The change date feeds the lists by "data" (the apps' incremental load).
    if (FieldIsNull(ent, "DT_ALTERA")) SetFieldValue(ent, "DT_ALTERA", utils::Now());
    // Dates given in the document are kept; only nulls are filled.
    if (FieldIsNull(ent, "DATA_CAD")) SetFieldValue(ent, "DATA_CAD", utils::Today());
    InsertRow(doc.tabEntidade, ent);
  }
  // A known customer only gets the links it lacks.
  GravarRepresentantes(doc, codcli, conhecido.has_value());
  GravarContatos(doc, codcli);
  if (conhecido) {
    // ATIVO and BLOQUEIO are logged as stored before this write, not as the document's values.
    GerarLogERP("CADASTRO DE CLIENTE",
                "ALTERACAO ENTIDADE CODIGO: " + codcli + " TIPO: " + tipo + " ATIVO: " + conhecido->ativo +
                    " BLOQUEADO: " + conhecido->bloqueio + " CEP: " + cep,
                TOperacaoLog::oplAlteracao, codcli, "API", doc.empresa);
  } else {
    GerarLogERP("CADASTRO DE CLIENTE",
                "INCLUSAO ENTIDADE CODIGO: " + codcli + " TIPO: " + tipo + " ATIVO: S BLOQUEADO: N CEP: " + cep,
                TOperacaoLog::oplInclusao, codcli, "API", doc.empresa);
  }
  Connection().commitRetaining();
  // The text log entry follows the commit and is written only for an insert.
  if (!conhecido) utils::GravarLogTxt("Cliente " + codcli + " inserido com sucesso.");
  return bj::array{bj::object{{"resultado", conhecido ? "Alteração efetuada com sucesso" : "Inclusão efetuada com sucesso"},
                              {"codcli", codcli},
                              {"cnpj", documento->formatado}}};
}

void TServiceEntidade::GravarCidadesECeps(const Documento& doc) {
  const db::DataSet& ent = doc.entidade;
  const std::string tabCidade = DBLocal("CIDADE", doc.empresa);
  const std::string tabCep = DBLocal("CADCEP", doc.empresa);
  for (const Endereco& e : kEnderecos) {
    // A city is inserted only when its code is given and not stored. An existing city is never
    // updated.
    if (const std::string codCid = FieldText(ent, e.codCid); !Blank(codCid)) {
      SqlParams p;
      if (Open(PrepareSQL("SELECT COD_CID FROM " + tabCidade + " WHERE COD_CID = " + p(codCid)), p).empty()) {
        SqlParams i;
        Execute(PrepareSQL("INSERT INTO " + tabCidade + " (COD_CID, COD_EST, NOME_CID) VALUES (" + i(codCid) + ", " +
                           i(FieldValue(ent, e.uf)) + ", " + i(FieldValue(ent, e.nomeCid)) + ")"),
                i);
      }
    }
    // A CEP row is likewise only inserted, with the address's neighbourhood, city code and street.
    if (const std::string cep = FieldText(ent, e.cep); !Blank(cep)) {
      SqlParams p;
      if (Open(PrepareSQL("SELECT CEP FROM " + tabCep + " WHERE CEP = " + p(cep)), p).empty()) {
        SqlParams i;
        Execute(PrepareSQL("INSERT INTO " + tabCep + " (CEP, BAIRRO, COD_CID, LOGR_CEP) VALUES (" + i(cep) + ", " +
                           i(FieldValue(ent, e.bairro)) + ", " + i(FieldValue(ent, e.codCid)) + ", " +
                           i(FieldValue(ent, e.logradouro)) + ")"),
                i);
      }
    }
  }
}

void TServiceEntidade::AlterarCliente(const Documento& doc, const std::string& codcli) {
  const db::DataSet& ent = doc.entidade;
  SqlParams u;
  // "CNPJ = CNPJ" changes nothing; it lets each following column start with a comma.
  std::string update = "UPDATE " + doc.tabEntidade + " SET CNPJ = CNPJ";
  for (const char* column : kCamposAlterados)
    if (!FieldText(ent, column).empty()) update += ",\n" + std::string(column) + " = " + u(FieldValue(ent, column));
  // CREDITO is written whenever it is not null, including 0.
  if (!FieldIsNull(ent, "CREDITO")) update += ",\nCREDITO = " + u(FieldNumber(ent, "CREDITO"));
  // DT_ALTERA is always refreshed, so the change shows in lists filtered by "data".
  update += ",\nDT_ALTERA = " + u(utils::Now());
  update += "\nWHERE CODCLI = " + u(codcli);
  Execute(PrepareSQL(update), u);
}

void TServiceEntidade::GravarRepresentantes(const Documento& doc, const std::string& codcli, bool conhecido) {
  // Links are only ever added. Stored links missing from the document stay.
  for (const std::string& codrep : doc.representantes) {
    if (conhecido) {
      SqlParams p;
      if (!Open(PrepareSQL("SELECT CODREP FROM " + doc.tabCliCom + " WHERE CODCLI = " + p(codcli) +
                           " AND CODREP = " + p(codrep)),
                p)
               .empty())
        continue;
    }
    SqlParams i;
    Execute(PrepareSQL("INSERT INTO " + doc.tabCliCom + " (CODCLI, CODREP, COM1, COM2) VALUES (" + i(codcli) + ", " +
                       i(codrep) + ", 0, 0)"),
            i);
  }
}

void TServiceEntidade::GravarContatos(Documento& doc, const std::string& codcli) {
  db::DataSet& contatos = doc.contatos;
  // With no contacts in the document, no query runs.
  if (contatos.empty()) return;
  // Read inside the write's transaction: a concurrent write of the same
  // customer's contacts meets the primary key instead of sharing a number.
  SqlParams m;
  db::DataSet maior =
      Open(PrepareSQL("SELECT MAX(ORDEM) AS ORDEM FROM " + doc.tabContato + " WHERE CODCLI = " + m(codcli)), m);
  maior.first();
  // New contacts take the numbers after the highest stored one: with ORDEM 1 to 3 stored, two new
  // contacts get 4 and 5.
  std::int64_t proxima = static_cast<std::int64_t>(FieldNumber(maior, "ORDEM")) + 1;

  for (contatos.first(); !contatos.eof(); contatos.next()) {
    const std::string nome = FieldText(contatos, "NOME");
    // A contact without a name is skipped entirely.
    if (Blank(nome)) continue;

    // A stored contact (or one written earlier from this document) matches
    // by its number, or by name and kind when the number is not given.
    SqlParams b;
    std::string match = "SELECT ORDEM FROM " + doc.tabContato + " WHERE CODCLI = " + b(codcli);
    const auto ordem = static_cast<std::int64_t>(FieldNumber(contatos, "ORDEM"));
    // A number below 1 falls back to matching by name and kind.
    if (ordem >= 1) {
      match += " AND ORDEM = " + b(ordem);
    } else {
      const std::string tipo = FieldText(contatos, "TIPO");
      match += " AND NOME = " + b(nome) +
               (Blank(tipo) ? std::string(" AND (TIPO IS NULL OR TIPO = '')") : " AND TIPO = " + b(tipo));
    }
    db::DataSet existente = Open(PrepareSQL(match + "\nORDER BY ORDEM"), b);

    // The lowest matching ORDEM is updated, and only non-null document fields overwrite it.
    if (!existente.empty()) {
      existente.first();
      SqlParams u;
      std::string update = "UPDATE " + doc.tabContato + " SET CODCLI = " + u(codcli);
      for (const char* column : kCamposContato)
        if (!FieldIsNull(contatos, column))
          update += ",\n" + std::string(column) + " = " + u(FieldValue(contatos, column));
      update += "\nWHERE CODCLI = " + u(codcli) + " AND ORDEM = " +
                u(static_cast<std::int64_t>(FieldNumber(existente, "ORDEM")));
      Execute(PrepareSQL(update), u);
      continue;
    }
    // An unknown birth date is stored as the ERP's zero date, 30/12/1899.
    const db::Value nascimento = FieldIsNull(contatos, "DT_NASC") ? db::Value{db::Date{}} : FieldValue(contatos, "DT_NASC");
    SqlParams i;
    std::string insert = "INSERT INTO " + doc.tabContato + " (CODCLI, DT_NASC, EMAIL, FONE, NOME, OBS, TEXTO, TIPO, ORDEM)\nVALUES (" +
                         i(codcli) + ", " + i(nascimento);
    for (const char* column : {"EMAIL", "FONE", "NOME", "OBS", "TEXTO", "TIPO"})
      insert += ", " + i(FieldValue(contatos, column));
    // A given ORDEM that matched nothing is not kept. The insert takes proxima, which grows only
    // on inserts.
    insert += ", " + i(proxima++) + ")";
    Execute(PrepareSQL(insert), i);
  }
}

}  // namespace navro::services
