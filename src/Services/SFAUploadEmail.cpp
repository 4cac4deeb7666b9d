// The e-mail step of an order upload: for each order stored, its document
// as a PDF queued in the ERP's outbox for the customer and the
// representative. Nothing here changes the upload's answer; failures are
// logged and the order's PDF stays on disk when its message is not queued.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "Classes/EspelhoPedido.h"
#include "Components/VXDatabase.h"
#include "Components/VXEmail.h"
#include "Providers/Fields.h"
#include "Services/SFAUpload.h"
#include "Services/ServiceHelpers.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

// The first value of the first row, "" when none.
std::string Primeiro(const db::DataSet& rows) {
  // An empty result or one with no columns yields "", so FieldText is only asked for a field that
  // exists.
  if (rows.empty() || rows.fields().empty()) return "";
  return FieldText(rows, rows.fields()[0].name);
}

}  // namespace

// Only orders marked gravado are mailed. The items of all of them go into one shared list, and
// their products are read once. The VX user, each configuration's EMPPAT and the representative's
// address are each read at most once per run. Each order then gets a destination, a PDF and an
// outbox message. A failure at any order-level step logs the order and moves on to the next one; a
// failure before the loop stops the whole step.
void TServiceSFA::MontaGradeEmail(TUploadSFA& up) {
  const std::string rep = "Representante (" + up.codRep;
  const auto log = [&](const std::string& texto) { utils::GravarLogTxt(rep + texto); };
  log(") Iniciando o processo de montagem da grade e envio de E-Mail com *.PDF");

  std::vector<std::size_t> gravados;
  for (std::size_t i = 0; i < up.lista.size(); ++i)
    if (up.lista[i].gravado) gravados.push_back(i);
  // With no stored order nothing is queried and no closing line is logged.
  if (gravados.empty()) return;

  std::vector<classes::TItemUpload> itens;
  std::vector<std::string> codigos;
  // Each item carries its order number, so one list can serve every order's document.
  for (std::size_t i : gravados) {
    for (std::size_t linha : up.lista[i].itens) {
      up.itens.moveTo(linha);
      classes::TItemUpload item{up.lista[i].numero, FieldText(up.itens, "PEDIT_CODI"), FieldText(up.itens, "PEDIT_COR"),
                                FieldText(up.itens, "PEDIT_TAM"), FieldNumber(up.itens, "PEDIT_QTDE"),
                                FieldNumber(up.itens, "PEDIT_PREC")};
      // Codes are kept once each, in first-seen order: items A,B in one order and B,C in another
      // give codes A,B,C.
      if (std::find(codigos.begin(), codigos.end(), item.codigo) == codigos.end()) codigos.push_back(item.codigo);
      itens.push_back(std::move(item));
    }
  }
  std::vector<classes::TProdutoUpload> produtos;
  try {
    // The product query takes PED_CONFIG from the row of the last stored order.
    up.pedidos.moveTo(up.lista[gravados.back()].linha);
    produtos = classes::LerProdutosDoUpload(FDConfig, codigos, FieldText(up.pedidos, "PED_CONFIG"));
  } catch (const std::exception& e) {
    log(") Erro na consulta das descrições dos produtos e cores. Erro: " + std::string(e.what()));
    return;
  }

  std::string usuarioVX;
  try {
    providers::SqlParams p;
    // Every message is saved under this user code, so failing to read it stops the step before any
    // PDF is made.
    usuarioVX = Primeiro(Open(PrepareSQL("SELECT CODIGO FROM ACESSO_USUARIOS WHERE NOME = " + p("VX")), p));
  } catch (const std::exception& e) {
    log(") Erro na consulta do código do usuário VX no banco do ERP. Erro: " + std::string(e.what()));
    return;
  }

  std::map<std::string, std::string> empPatPorConfig;
  std::optional<std::string> emailRep;
  // The flag is cleared at the start of each order, so the closing line is logged only when the
  // last stored order's message was queued.
  bool ultimoSemErro = false;
  for (std::size_t i : gravados) {
    ultimoSemErro = false;
    const std::string numero = up.lista[i].numero;
    up.pedidos.moveTo(up.lista[i].linha);
    const std::string ccli = FieldText(up.pedidos, "PED_CCLI");
    const std::string cnpj = FieldText(up.pedidos, "PED_CC_CNPJ");
    const std::string etapa = ". Pedido " + numero + " Erro: ";

    // The orders of one upload mostly share a configuration and always the
    // representative: each is read once.
    const std::string config = FieldText(up.pedidos, "PED_CONFIG");
    auto empPatLido = empPatPorConfig.find(config);
    // A failed read leaves the configuration out of the map, so the next order with the same
    // configuration tries it again.
    if (empPatLido == empPatPorConfig.end()) {
      try {
        providers::SqlParams p;
        empPatLido = empPatPorConfig
                         .emplace(config, Primeiro(FDConfig.Open(
                                              FDConfig.PrepareSQL("SELECT CONF_EMPPAT FROM CONFIG WHERE CONF_CODIGO = " +
                                                                  p(FieldValue(up.pedidos, "PED_CONFIG"))),
                                              p)))
                         .first;
      } catch (const std::exception& e) {
        log(") Erro na consulta do EMPPAT da empresa no Configurador" + etapa + e.what());
        continue;
      }
    }
    const std::string& empPat = empPatLido->second;

    std::string destino;
    // The address of a customer new to this upload is searched across every order that is not
    // rejected, not only this one, by matching CLI_CODI to this order's PED_CCLI.
    for (const TUploadSFA::Pedido& outro : up.lista)
      if (!outro.rejeitado && outro.cliente && UploadText(up.clientes, *outro.cliente, "CLI_CODI") == ccli) {
        destino = UploadText(up.clientes, *outro.cliente, "CLI_MAIL");
        break;
      }
    if (destino.empty()) {
      try {
        // The ERP's customer table of the order's company ("_001" names company 001).
        const std::string empresa = empPat.rfind('_', 0) == 0 ? empPat.substr(1) : empPat;
        providers::SqlParams p;
        destino = Primeiro(Open(PrepareSQL("SELECT EMAIL FROM " + DBLocal("ENTIDADE", empresa) + "\nWHERE " +
                                           CnpjSemPontuacaoSql("CNPJ") + " = " + p(cnpj)),
                                p));
      } catch (const std::exception& e) {
        log(") Erro na consulta do E-Mail do cliente no ERP" + etapa + e.what());
        continue;
      }
    }
    // Last fallback: the configurator's customer table, matched on the CNPJ digits.
    if (destino.empty()) {
      try {
        providers::SqlParams p;
        destino = Primeiro(FDConfig.Open(
            FDConfig.PrepareSQL("SELECT CLI_MAIL FROM CLIENTE\nWHERE " + CnpjSemPontuacaoSql("CLI_CNPJ") + " = " + p(cnpj)), p));
      } catch (const std::exception& e) {
        log(") Erro na consulta do E-Mail do cliente no Configurador" + etapa + e.what());
        continue;
      }
    }
    // The optional stores even an empty answer, so REPRESEN is read once per run.
    if (!emailRep) {
      try {
        providers::SqlParams p;
        emailRep = Primeiro(FDConfig.Open(FDConfig.PrepareSQL("SELECT DSEMAIL FROM REPRESEN WHERE CODREP = " + p(up.codRep)), p));
      } catch (const std::exception& e) {
        log(") Erro na consulta do E-Mail do representante no Configurador" + etapa + e.what());
        continue;
      }
    }
    // Without a customer address no PDF is made; the representative alone is never mailed.
    if (Blank(destino)) continue;
    if (!Blank(*emailRep)) destino += ";" + *emailRep;
    log(") Iniciando a montagem da grade do pedido " + numero);

    log(") Iniciando a exportação do *.PDF do pedido " + numero);
    classes::TEspelhoEntrada entrada{numero, config, up.codRep, empPat, destino, &itens,
                                     &produtos};
    const classes::TEspelhoResultado espelho = classes::GerarEspelhoPedido(*this, FDConfig, entrada);
    if (!espelho.Ok()) {
      // The document's own failure line is logged, and the order gets no message.
      utils::GravarLogTxt(classes::LinhaDeLogDaFalha(up.codRep, numero, espelho));
      continue;
    }
    log(") Finalizando a exportação do *.PDF do pedido " + numero);

    log(") Iniciando a gravação do E-Mail do pedido " + numero);
    try {
      // The outbox is in the ERP database: the request's own connection.
      components::TVXDatabase erp(Connection());
      components::TVXEmail email;
      email.NovoEMail();
      email.Automatico = true;
      email.Database = &erp;
      email.CodUsuario = usuarioVX;
      email.EMailDestinos = {destino};
      email.Assunto = "Espelho de Pedido " + numero;
      email.Corpo = {"Espelho de Pedido " + numero + " do Representante " + espelho.nomeRepresentante, "",
                     "Empresa " + espelho.nomeEmpresa};
      email.Anexo = {espelho.arquivo.string()};
      email.PastaAnexos = LeINIEmail("Email", "PastaAnexo");
      email.SalvaEMail();
      // SalvaEMail reports its failure through MensagemErro. The order is skipped, and its PDF
      // stays on disk.
      if (!email.MensagemErro().empty()) {
        log(") Problema na gravação do E-Mail do pedido " + numero + " Erro: " + email.MensagemErro());
        continue;
      }
      std::error_code ec;
      // The PDF is deleted only after the message is saved. The error_code overload keeps a failed
      // delete from throwing into the catch below.
      std::filesystem::remove(espelho.arquivo, ec);
      log(") Finalizando a gravação do E-Mail do pedido " + numero);
      log(") Finalizando a montagem da grade do pedido " + numero);
      ultimoSemErro = true;
    } catch (const std::exception& e) {
      log(") Problema na gravação do E-Mail do pedido " + numero + "Erro: " + e.what());
    }
  }
  if (ultimoSemErro) log(") Finalizando o processo de montagem da grade e envio de E-Mail com *.PDF");
}

}  // namespace navro::services
