/*
 * Reads and writes the links between products and prints, together with the colour sets of each
 * link. Get runs two queries with the same product and print filter: a paged one over the links
 * and an unpaged one over the sets. It then nests the sets under their links through
 * estampa::PrintsWithColourSets. Post checks everything first: the product, the print and the
 * colour sets (through estampa::ColourSetProblem). Only then does it open a transaction, insert or
 * update the link, add only the colour sets not already stored, and write an audit row before
 * committing.
 */
#include "Services/EstampaProduto.h"

#include <algorithm>
#include <stdexcept>

#include <boost/json/object.hpp>

#include "Services/EstampaRules.h"
#include "Services/HeaderItemsBody.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

using providers::TOperacaoLog;
namespace bj = boost::json;

namespace {

// The screen name passed as the first argument of every audit row this file writes.
constexpr const char* kTela = "CADASTRO DE ESTAMPA";

// Columns of a colour set as the read answers them.
std::string ColourSetColumns() {
  // Each column is prefixed with the EST_QUADRO alias that Get's FROM clause gives the table.
  std::string columns = "EST_QUADRO.PRODUTO, EST_QUADRO.ESTAMPA, EST_QUADRO.ORDEM, EST_QUADRO.PARTE, EST_QUADRO.FUNDO,\n"
                        "EST_QUADRO.QUADRO, EST_QUADRO.OBS";
  // Appends the twenty layer columns, from ", EST_QUADRO.CAMADA1" to ", EST_QUADRO.CAMADA20".
  for (int i = 1; i <= 20; ++i) columns += ", EST_QUADRO.CAMADA" + std::to_string(i);
  return columns;
}

// The colour sets of a body: "cores", when present, must be an array of objects.
bj::array ColourSetsOf(const bj::object& body) {
  const bj::value* cores = body.if_contains("cores");
  // A missing or null "cores" gives no sets, so a link can be posted without colours.
  if (!cores || cores->is_null()) return {};
  // A single element that is not an object rejects the whole list.
  if (!cores->is_array() ||
      !std::all_of(cores->get_array().begin(), cores->get_array().end(), [](const bj::value& v) { return v.is_object(); }))
    throw std::runtime_error("cores inválidas.");
  return cores->get_array();
}

}  // namespace

bj::array TServiceEstampaProduto::Get(const std::string& sProduto, const std::string& sEstampa,
                                      const std::string& sEmpresa) {
  if (Blank(sProduto)) throw std::runtime_error("Parâmetro de consulta inválido: produto.");
  // The links and their colour sets share the filter.
  const auto filter = [&](const std::string& table, SqlParams& p) {
    std::string where = "\nWHERE " + table + ".PRODUTO = " + p(sProduto);
    if (!Blank(sEstampa)) where += "\nAND " + table + ".ESTAMPA = " + p(sEstampa);
    return where;
  };

  SqlParams p;
  // Only the links are paged. The sets query reads every set of the product (and print); sets
  // whose link is not on this page have no matching link row and never reach the answer.
  const db::DataSet links = OpenPaged(
      PrepareSQL("SELECT EST_PROD.PRODUTO, EST_PROD.ESTAMPA, EST_PROD.OBSERVACAO\nFROM " +
                 DBLocal("EST_PROD", sEmpresa) + " EST_PROD" + filter("EST_PROD", p) +
                 "\nORDER BY EST_PROD.PRODUTO, EST_PROD.ESTAMPA"),
      p);
  // Only an empty page of links fails; a link with no colour sets is still answered, with an empty
  // "cores".
  if (links.empty()) throw std::runtime_error("Nenhum registro encontrado.");

  SqlParams q;
  // Ordered by FUNDO and then ORDEM, and PrintsWithColourSets keeps this order inside each link's
  // "cores".
  const db::DataSet sets =
      Open(PrepareSQL("SELECT " + ColourSetColumns() + "\nFROM " + DBLocal("EST_QUADRO", sEmpresa) + " EST_QUADRO" +
                      filter("EST_QUADRO", q) +
                      "\nORDER BY EST_QUADRO.PRODUTO, EST_QUADRO.ESTAMPA, EST_QUADRO.FUNDO, EST_QUADRO.ORDEM"),
           q);
  return estampa::PrintsWithColourSets(links, sets);
}

bj::array TServiceEstampaProduto::Post(const std::string& sBody, const std::string& sEmpresa) {
  const bj::object body = FirstBodyObject(sBody);
  const auto produto = MemberText(body, "codigo");
  // A blank code would match the prototypes, whose CODIGO is ''.
  if (!produto || Blank(*produto)) throw std::runtime_error("codigo inválido.");
  const auto print = MemberText(body, "estampa");
  // Here the print only needs to be present; its existence in ESTAMPA is checked below.
  if (!print) throw std::runtime_error("estampa inválida.");
  // A missing note becomes "", and on an existing link that empty text overwrites the stored note.
  const std::string observacao = MemberText(body, "observacao").value_or("");
  const std::string tabLink = DBLocal("EST_PROD", sEmpresa);
  const std::string tabSets = DBLocal("EST_QUADRO", sEmpresa);
  // The sets are loaded as rows with EST_QUADRO's columns so that ColourSetProblem and InsertRow
  // can address them by column name.
  db::DataSet cores = LoadRows(TableColumns(tabSets), ColourSetsOf(body));

  // True when the statement finds a row.
  const auto finds = [this](const std::string& sql, const SqlParams& p) { return !Open(PrepareSQL(sql), p).empty(); };
  SqlParams pp;
  if (!finds("SELECT CODIGO\nFROM " + DBLocal("PRODUTO", sEmpresa) + "\nWHERE CODIGO = " + pp(*produto), pp))
    throw std::runtime_error("codigo inválido.");
  SqlParams pe;
  if (!finds("SELECT CODIGO\nFROM " + DBLocal("ESTAMPA", sEmpresa) + "\nWHERE CODIGO = " + pe(*print), pe))
    throw std::runtime_error("estampa inválida.");
  // This is the last check: nothing has been written so far, so a refusal at any step above leaves
  // the database untouched.
  if (auto problem = estampa::ColourSetProblem(cores)) throw std::runtime_error(*problem);

  Connection().startTransaction();
  SqlParams pl;
  // This one answer decides three things: update or insert for the link, whether stored sets are
  // looked up, and which kind of audit row is written.
  const bool linkExisted =
      finds("SELECT PRODUTO\nFROM " + tabLink + "\nWHERE PRODUTO = " + pl(*produto) + "\nAND ESTAMPA = " + pl(*print), pl);
  if (linkExisted) {
    SqlParams u;
    Execute(PrepareSQL("UPDATE " + tabLink + "\nSET OBSERVACAO = " + u(observacao) + "\nWHERE PRODUTO = " +
                       u(*produto) + "\nAND ESTAMPA = " + u(*print)),
            u);
  } else {
    SqlParams i;
    Execute(PrepareSQL("INSERT INTO " + tabLink + "\n(PRODUTO, ESTAMPA, OBSERVACAO)\nVALUES\n(" + i(*produto) + "," +
                       i(*print) + "," + i(observacao) + ")"),
            i);
  }

  // ColourSetProblem left the cursor past the end, so the loop must restart from the first row.
  for (cores.first(); !cores.eof(); cores.next()) {
    // A link that is new cannot have stored sets, so the lookup is skipped.
    if (linkExisted) {
      // A stored set is never changed here.
      SqlParams s;
      // A set is identified by product, print, FUNDO and ORDEM, the same FUNDO/ORDEM pair that
      // ColourSetProblem keeps unique within the body.
      if (finds("SELECT ORDEM\nFROM " + tabSets + "\nWHERE PRODUTO = " + s(*produto) + "\nAND ESTAMPA = " + s(*print) +
                    "\nAND FUNDO = " + s(FieldValue(cores, "FUNDO")) + "\nAND ORDEM = " + s(FieldValue(cores, "ORDEM")),
                s))
        continue;
    }
    // Any PRODUTO or ESTAMPA sent in a set is replaced by the checked codes before the set is
    // inserted.
    SetFieldValue(cores, "PRODUTO", *produto);
    SetFieldValue(cores, "ESTAMPA", *print);
    InsertRow(tabSets, cores);
  }

  // For example, print "00012" on product "ABC" gives "00012 PRODUTO ABC".
  const std::string link = *print + " PRODUTO " + *produto;
  if (linkExisted)
    GerarLogERP(kTela, "ALTERACAO NO CADASTRO DE ESTAMPA " + link, TOperacaoLog::oplAlteracao, *print, "API",
                sEmpresa);
  else
    GerarLogERP(kTela, "INCLUSAO DE CADASTRO DE ESTAMPA " + link, TOperacaoLog::oplInclusao, *print, "API",
                sEmpresa);
  // The link, its new sets and the audit row are committed together.
  Connection().commitRetaining();
  return bj::array{bj::object{{"resultado", "Estampa associada ao produto com sucesso."}}};
}

}  // namespace navro::services
