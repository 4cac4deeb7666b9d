#pragma once
// The order document ("Emissão de Pedido") of an order uploaded by the
// sales-force app, written as a PDF for the upload's e-mail step:
//
//   auto produtos = LerProdutosDoUpload(config, codigosDoUpload, pedConfigDoUltimoPedido);
//   TEspelhoResultado r = GerarEspelhoPedido(erp, config, {...});
//   if (!r.Ok()) log(LinhaDeLogDaFalha(codRep, pedNume, r));
//
// Company data come from the ERP, the representative and the order header
// from the configurator database, the size grid from the upload's rows.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/EspelhoPedidoGrade.h"
#include "Classes/EspelhoPedidoLayout.h"
#include "Providers/ConfigConnection.h"
#include "Providers/Connection.h"

namespace navro::classes {

// The upload's product rows (once per upload): products `codigos` of
// configuration `pedConfig` with each of their colours. Throws db::DbError.
std::vector<TProdutoUpload> LerProdutosDoUpload(providers::TConfigConnection& config,
                                                const std::vector<std::string>& codigos, std::string_view pedConfig);

struct TEspelhoEntrada {
  std::string pedNume;
  std::string pedConfig;
  std::string codRep;
  std::string empPat;        // CONF_EMPPAT of the order's configuration
  std::string destinatario;  // printed as the customer's e-mail
  const std::vector<TItemUpload>* itens = nullptr;        // every item of the upload
  const std::vector<TProdutoUpload>* produtos = nullptr;  // LerProdutosDoUpload
};

// The step that failed, for the caller's log.
enum class TEtapaEspelho { Nenhuma, Grade, Empresa, Representante, Dados, Layout, Exportacao };

struct TEspelhoResultado {
  std::filesystem::path arquivo;  // the PDF written (Ok() only)
  TEtapaEspelho etapa = TEtapaEspelho::Nenhuma;
  std::string erro;
  // The data the e-mail quotes (NMREPRESENTANTE, EMP_NOME).
  std::string nomeRepresentante, nomeEmpresa;
  bool Ok() const { return etapa == TEtapaEspelho::Nenhuma; }
};

// The folder the documents are written to: Logs_NAVROServidorAPL beside the program.
std::filesystem::path PastaDosEspelhos();

// Reads the data and writes `pasta`/<PED_NUME>-<codRep>.pdf (the folder is
// created when missing). Never throws: a failure is answered with its step
// and message, and an order number or representative code that would name a
// file elsewhere is refused at the export step.
TEspelhoResultado GerarEspelhoPedido(providers::TProviderConnection& erp, providers::TConfigConnection& config,
                                     const TEspelhoEntrada& entrada, const std::filesystem::path& pasta = PastaDosEspelhos());

// The upload log's line for a failed document: "Representante (" + code + ...
std::string LinhaDeLogDaFalha(std::string_view codRep, std::string_view pedNume, const TEspelhoResultado& r);

}  // namespace navro::classes
