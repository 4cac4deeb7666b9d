#include "Classes/EspelhoPedido.h"

#include <exception>
#include <system_error>
#include <variant>

#include "Platform/Db/DataSet.h"
#include "Providers/Fields.h"
#include "Providers/SqlParams.h"
#include "Utils/DateText.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::classes {

namespace {

using providers::FieldText;
using providers::FieldValue;
using providers::SqlParams;

std::string DataTexto(const db::DataSet& rows, std::string_view field) {
  const db::Value& v = FieldValue(rows, field);
  if (const auto* d = std::get_if<db::Date>(&v)) return utils::FormatDate(*d);
  if (const auto* dt = std::get_if<db::DateTime>(&v)) return utils::FormatDate(dt->date);
  return FieldText(rows, field);
}

std::vector<std::string> TamanhosDoProduto(providers::TConfigConnection& config, const std::string& codigo,
                                           std::string_view pedConfig) {
  SqlParams p;
  std::string sql = "SELECT DISTINCT PI.PAIT_CODI, PI.PAIT_TAM, PI.PAIT_POS_TAM FROM PA_ITEN PI WHERE PI.PAIT_CODI = " +
                    p(codigo) + " AND PI.PAIT_CONFIG = " + p(utils::Trim(pedConfig)) + " ORDER BY PI.PAIT_POS_TAM";
  db::DataSet rows = config.Open(config.PrepareSQL(sql), p);
  std::vector<std::string> tamanhos;
  for (rows.first(); !rows.eof(); rows.next()) tamanhos.push_back(FieldText(rows, "PAIT_TAM"));
  return tamanhos;
}

TEspelhoEmpresa LerEmpresa(providers::TProviderConnection& erp, const std::string& empPat) {
  SqlParams p;
  std::string sql =
      "SELECT EMP_NOME, EMP_ENDERECO, EMP_BAIRRO, EMP_CIDADE, EMP_ESTADO, EMP_EMAIL, EMP_TELEFONE, EMP_PAT, EMP_CEP, "
      "EMP_NUMERO, EMP_LOGO FROM EMPRESA WHERE EMP_PAT = " +
      p(empPat);
  db::DataSet rows = erp.Open(erp.PrepareSQL(sql), p);
  TEspelhoEmpresa e;
  if (rows.empty()) return e;
  rows.first();
  e.nome = FieldText(rows, "EMP_NOME");
  e.endereco = FieldText(rows, "EMP_ENDERECO");
  e.bairro = FieldText(rows, "EMP_BAIRRO");
  e.cidade = FieldText(rows, "EMP_CIDADE");
  e.estado = FieldText(rows, "EMP_ESTADO");
  e.email = FieldText(rows, "EMP_EMAIL");
  e.telefone = FieldText(rows, "EMP_TELEFONE");
  e.logo = FieldText(rows, "EMP_LOGO");
  return e;
}

TEspelhoRepresentante LerRepresentante(providers::TConfigConnection& config, const std::string& codRep) {
  SqlParams p;
  std::string sql = "SELECT CODREP, DSEMAIL, NMREPRESENTANTE FROM REPRESEN WHERE CODREP = " + p(codRep);
  db::DataSet rows = config.Open(config.PrepareSQL(sql), p);
  TEspelhoRepresentante r;
  if (rows.empty()) return r;
  rows.first();
  r.codigo = FieldText(rows, "CODREP");
  r.email = FieldText(rows, "DSEMAIL");
  r.nome = FieldText(rows, "NMREPRESENTANTE");
  return r;
}

TEspelhoCabecalho LerCabecalho(providers::TConfigConnection& config, const TEspelhoEntrada& e) {
  SqlParams p;
  std::string sql =
      "SELECT DISTINCT PD.PED_NUME, PD.PED_CCLI, PD.PED_DTEM, PD.PED_DTEN, PD.PED_CONP, PD.PED_PDESC, PD.PED_CIF, "
      "PD.PED_OBSE, PD.PED_TABPRE, PD.PED_NRLOTE, PD.PED_DTSINCRONIZACAO, CL.CLI_NOME, CL.CLI_CNPJ, CL.CLI_IEST, "
      "CL.CLI_TELE, CL.CLI_MAIL, CL.CLI_ENDE, CL.CLI_NEND, CL.CLI_COMP, CL.CLI_BAIR, CL.CLI_CEP, CL.CLI_UF, "
      "CL.CLI_NOMCID, CL.CLI_IDENVIADO, CD.COND_DESCRICAO, PD.PED_CODREP "
      "FROM PEDIDO PD LEFT JOIN CLIENTE CL ON CL.CLI_CODI = PD.PED_CCLI "
      "LEFT JOIN CONDICAO CD ON CD.COND_CODCOND = PD.PED_CONP AND CD.COND_CONF = PD.PED_CONFIG "
      "WHERE PD.PED_NUME = " +
      p(utils::Trim(e.pedNume)) + " AND PD.PED_CODREP = " + p(e.codRep);
  db::DataSet rows = config.Open(config.PrepareSQL(sql), p);
  TEspelhoCabecalho c;
  c.pedNume = utils::Trim(e.pedNume);
  c.cliMail = e.destinatario;
  if (rows.empty()) return c;
  rows.first();
  c.pedNume = FieldText(rows, "PED_NUME");
  c.pedCcli = FieldText(rows, "PED_CCLI");
  c.dtEmissao = DataTexto(rows, "PED_DTEM");
  c.dtEntrega = DataTexto(rows, "PED_DTEN");
  c.desconto = providers::FieldNumber(rows, "PED_PDESC");
  c.cif = FieldText(rows, "PED_CIF");
  c.observacao = FieldText(rows, "PED_OBSE");
  c.condicao = FieldText(rows, "COND_DESCRICAO");
  c.cliNome = FieldText(rows, "CLI_NOME");
  c.cliCnpj = FieldText(rows, "CLI_CNPJ");
  c.cliIest = FieldText(rows, "CLI_IEST");
  c.cliTele = FieldText(rows, "CLI_TELE");
  c.cliEnde = FieldText(rows, "CLI_ENDE");
  c.cliCep = FieldText(rows, "CLI_CEP");
  c.cliUf = FieldText(rows, "CLI_UF");
  c.cliCidade = FieldText(rows, "CLI_NOMCID");
  return c;
}

// A file name part from the upload must stay a plain name inside the folder.
bool NomeSeguro(std::string_view parte) {
  if (parte.empty() || parte == "." || parte == "..") return false;
  for (unsigned char ch : parte) {
    if (ch < 0x20 || ch == '/' || ch == '\\' || ch == ':') return false;
  }
  return true;
}

}  // namespace

std::vector<TProdutoUpload> LerProdutosDoUpload(providers::TConfigConnection& config,
                                                const std::vector<std::string>& codigos, std::string_view pedConfig) {
  std::vector<TProdutoUpload> produtos;
  if (codigos.empty()) return produtos;
  SqlParams p;
  std::string lista;
  for (const auto& codigo : codigos) lista += (lista.empty() ? "" : ", ") + p(codigo);
  std::string sql =
      "SELECT DISTINCT PR.PROD_CODI, PR.PROD_DESC, PR.PROD_UNID, PR.PROD_PESO, PR.PROD_COLECAO, PAIT.PAIT_COR, "
      "PAIT.PAIT_DSCOR FROM PRODUTO PR LEFT JOIN PA_ITEN PAIT ON PAIT.PAIT_CODI = PR.PROD_CODI AND "
      "PAIT.PAIT_CONFIG = PR.PROD_CONF WHERE PR.PROD_CODI IN (" +
      lista + ") AND PR.PROD_CONF = " + p(utils::Trim(pedConfig));
  db::DataSet rows = config.Open(config.PrepareSQL(sql), p);
  for (rows.first(); !rows.eof(); rows.next()) {
    produtos.push_back({FieldText(rows, "PROD_CODI"), FieldText(rows, "PROD_DESC"), FieldText(rows, "PAIT_COR"),
                        FieldText(rows, "PAIT_DSCOR")});
  }
  return produtos;
}

std::filesystem::path PastaDosEspelhos() { return utils::ExecutableFolder() / "Logs_NAVROServidorAPL"; }

TEspelhoResultado GerarEspelhoPedido(providers::TProviderConnection& erp, providers::TConfigConnection& config,
                                     const TEspelhoEntrada& entrada, const std::filesystem::path& pasta) {
  TEspelhoResultado r;
  TEspelhoDados dados;
  // Runs one step; an exception becomes the step's failure.
  auto passo = [&r](TEtapaEspelho etapa, auto&& corpo) {
    if (!r.Ok()) return;
    try {
      corpo();
    } catch (const std::exception& e) {
      r.etapa = etapa;
      r.erro = e.what();
    } catch (...) {
      r.etapa = etapa;
      r.erro = "erro desconhecido";
    }
  };

  passo(TEtapaEspelho::Grade, [&] {
    static const std::vector<TItemUpload> kNenhumItem;
    static const std::vector<TProdutoUpload> kNenhumProduto;
    dados.grade = MontarGrade(entrada.pedNume, entrada.itens ? *entrada.itens : kNenhumItem,
                              entrada.produtos ? *entrada.produtos : kNenhumProduto,
                              [&](const std::string& codigo) { return TamanhosDoProduto(config, codigo, entrada.pedConfig); });
  });
  passo(TEtapaEspelho::Empresa, [&] { dados.empresa = LerEmpresa(erp, entrada.empPat); });
  passo(TEtapaEspelho::Representante, [&] { dados.representante = LerRepresentante(config, entrada.codRep); });
  passo(TEtapaEspelho::Dados, [&] { dados.cabecalho = LerCabecalho(config, entrada); });
  r.nomeEmpresa = dados.empresa.nome;
  r.nomeRepresentante = dados.representante.nome;
  passo(TEtapaEspelho::Exportacao, [&] {
    if (!NomeSeguro(entrada.pedNume) || !NomeSeguro(entrada.codRep)) {
      throw std::runtime_error("Nome de arquivo inválido: " + entrada.pedNume + "-" + entrada.codRep);
    }
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) throw std::runtime_error("Não foi possível criar a pasta " + pasta.string() + ": " + ec.message());
    dados.emitidoEm = utils::Now();
    const auto arquivo = pasta / (entrada.pedNume + "-" + entrada.codRep + ".pdf");
    DesenharEspelho(dados, arquivo);
    r.arquivo = arquivo;
  });
  return r;
}

std::string LinhaDeLogDaFalha(std::string_view codRep, std::string_view pedNume, const TEspelhoResultado& r) {
  const std::string inicio = "Representante (" + std::string(codRep);
  const std::string numero(pedNume);
  switch (r.etapa) {
    case TEtapaEspelho::Nenhuma:
      return "";
    case TEtapaEspelho::Grade:
      return inicio + ") Não foi possível fazer a montagem da grade " + numero + "Erro: " + r.erro;
    case TEtapaEspelho::Empresa:
      return inicio + ") Erro na consulta do EMPPAT da Empresa no ERP. Pedido " + numero + "Erro: " + r.erro;
    case TEtapaEspelho::Representante:
      return inicio + ") Erro na consulta do Código do Representante. Pedido " + numero + "Erro: " + r.erro;
    case TEtapaEspelho::Dados:
      return inicio +
             ") Erro na consulta/transferência dos dados para montagem do layout para exportação para *.PDF. Pedido " +
             numero + "Erro: " + r.erro;
    case TEtapaEspelho::Layout:
      return inicio + ") Não foi possível configurar o layout para exportação para o *PDF. Pedido " + numero +
             "Erro: " + r.erro;
    case TEtapaEspelho::Exportacao:
      return inicio + ") Problema ao exportar o *.PDF do pedido " + numero + " Erro: " + r.erro;
  }
  return "";
}

}  // namespace navro::classes
