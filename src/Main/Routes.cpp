#include "Main/Routes.h"

#include "Controllers/Pedido.h"
#include "Controllers/Cor.h"
#include "Controllers/Server.h"

namespace navro {

// Registration follows the order of the route table:
// Pedido Entidade Produto Estoque Expedicao FichaTecnicaProduto Contato Fatura
// NotaEntrega Preco ParteProduto Status Combinacao Cor Inspecao Operacao
// Processo OP Etiqueta Colecao Aplicacao Representante Transportadora Condicao
// Funcionario Defeito Maquina Setor Prazo Grupo Subgrupo Marca Linha Familia
// FaixaTamanho Material Log ApontamentoOP Pagar Receber Server SQL OrdemCompra
// Regiao Caixa Deposito Acesso AcessoEmpresa Local SFA Autenticacao Producao
// Widget TipoInspecao Usuario Sistema Varejo Estampa EstampaProduto
// PrecoParteProduto Medida MedidaProduto Empresa Cotacao Email OrdemTinturaria
// ProducaoFuncionario Imagem GrupoCliente Boleto RastreioFatura Mensagem CRM
void RegisterRoutes(http::Router& router) {
  controllers::Pedido::Registry(router);
  controllers::Cor::Registry(router);
  controllers::Server::Registry(router);
}

}  // namespace navro
