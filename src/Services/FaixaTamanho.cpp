#include "Services/FaixaTamanho.h"

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceFaixaTamanho::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT FAIXA.CODIGO, FAIXA.DESCRICAO, FAIXA.TAMANHO\nFROM " + DBLocal("FAIXA", empresa) +
                          " FAIXA\nWHERE 1=1" + p.Equals("FAIXA.CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceFaixaTamanho::Post(const std::string& body, const std::string& empresa) {
  const boost::json::array items = ParseBodyArray(body);
  if (items.empty()) throw std::runtime_error("Nenhum registro informado.");
  if (!items[0].is_object()) throw std::runtime_error("O cabeçalho da faixa deve ser um objeto JSON.");
  const boost::json::object& header = items[0].as_object();

  const std::string rangeTable = DBLocal("FAIXA", empresa);
  const std::string sizeTable = DBLocal("FAIXA_ITEN", empresa);
  db::DataSet range = LoadBody(*this, rangeTable, boost::json::array{header});
  if (Blank(FieldText(range, "DESCRICAO"))) throw std::runtime_error("descricao inválida.");
  if (Blank(FieldText(range, "TAMANHO"))) throw std::runtime_error("tamanho inválido.");

  const auto member = header.find("tamanhos");
  bool sizesOk = member != header.end() && member->value().is_array();
  if (sizesOk)
    for (const auto& size : member->value().as_array()) sizesOk = sizesOk && size.is_object();
  if (!sizesOk) throw std::runtime_error("tamanhos inválidos.");
  db::DataSet sizes(Open("SELECT * FROM " + sizeTable + " WHERE 1=2").fields());
  converter::TConverter::ForJSON(member->value()).FillDataSet(sizes);
  for (sizes.first(); !sizes.eof(); sizes.next())
    if (Blank(FieldText(sizes, "TAMANHO"))) throw std::runtime_error("tamanho inválido.");

  const std::string code = ProximoERP(empresa, "FAIXA", "CODIGO", 2);
  SetFieldValue(range, "CODIGO", code);
  for (sizes.first(); !sizes.eof(); sizes.next()) SetFieldValue(sizes, "FAIXA", code);

  // The range, its sizes and the audit row are committed together (GerarLogERP commits).
  Connection().startTransaction();
  InsertRow(rangeTable, range);
  for (sizes.first(); !sizes.eof(); sizes.next()) InsertRow(sizeTable, sizes);
  GerarLogERP("FAIXA DE PRODUTO",
              "INCLUSAO DA FAIXA COD. " + code + ", DESC. " + FieldText(range, "DESCRICAO") + ", ESPACO ENTRE TAM. " +
                  FieldText(range, "TAMANHO"),
              providers::TOperacaoLog::oplInclusao, code, "API", empresa);
  Connection().commitRetaining();
  return CreatedAnswer("Faixa tamanho cadastrada com sucesso", code);
}

}  // namespace navro::services
