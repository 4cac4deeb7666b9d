#include "Main/Routes.h"

#include "Controllers/Acesso.h"
#include "Controllers/AcessoEmpresa.h"
#include "Controllers/Aplicacao.h"
#include "Controllers/ApontamentoOP.h"
#include "Controllers/Autenticacao.h"
#include "Controllers/Boleto.h"
#include "Controllers/CRM.h"
#include "Controllers/Caixa.h"
#include "Controllers/Colecao.h"
#include "Controllers/Combinacao.h"
#include "Controllers/Cotacao.h"
#include "Controllers/Condicao.h"
#include "Controllers/Contato.h"
#include "Controllers/Defeito.h"
#include "Controllers/Deposito.h"
#include "Controllers/Email.h"
#include "Controllers/Empresa.h"
#include "Controllers/Entidade.h"
#include "Controllers/Estampa.h"
#include "Controllers/EstampaProduto.h"
#include "Controllers/Estoque.h"
#include "Controllers/Etiqueta.h"
#include "Controllers/Expedicao.h"
#include "Controllers/FaixaTamanho.h"
#include "Controllers/Fatura.h"
#include "Controllers/FichaTecnicaProduto.h"
#include "Controllers/Familia.h"
#include "Controllers/Funcionario.h"
#include "Controllers/Grupo.h"
#include "Controllers/GrupoCliente.h"
#include "Controllers/Imagem.h"
#include "Controllers/Linha.h"
#include "Controllers/Local.h"
#include "Controllers/Log.h"
#include "Controllers/Maquina.h"
#include "Controllers/Marca.h"
#include "Controllers/Material.h"
#include "Controllers/Medida.h"
#include "Controllers/Mensagem.h"
#include "Controllers/MedidaProduto.h"
#include "Controllers/NotaEntrega.h"
#include "Controllers/Inspecao.h"
#include "Controllers/OP.h"
#include "Controllers/Operacao.h"
#include "Controllers/OrdemCompra.h"
#include "Controllers/OrdemTinturaria.h"
#include "Controllers/Pagar.h"
#include "Controllers/ParteProduto.h"
#include "Controllers/Pedido.h"
#include "Controllers/Cor.h"
#include "Controllers/Prazo.h"
#include "Controllers/PrecoParteProduto.h"
#include "Controllers/Produto.h"
#include "Controllers/Preco.h"
#include "Controllers/Processo.h"
#include "Controllers/RastreioFatura.h"
#include "Controllers/Receber.h"
#include "Controllers/Producao.h"
#include "Controllers/ProducaoFuncionario.h"
#include "Controllers/Regiao.h"
#include "Controllers/Representante.h"
#include "Controllers/Server.h"
#include "Controllers/Setor.h"
#include "Controllers/SFA.h"
#include "Controllers/SQL.h"
#include "Controllers/Sistema.h"
#include "Controllers/Status.h"
#include "Controllers/Subgrupo.h"
#include "Controllers/Transportadora.h"
#include "Controllers/TipoInspecao.h"
#include "Controllers/Usuario.h"
#include "Controllers/Varejo.h"
#include "Controllers/Widget.h"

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
  controllers::Entidade::Registry(router);
  controllers::Produto::Registry(router);
  controllers::Estoque::Registry(router);
  controllers::Expedicao::Registry(router);
  controllers::FichaTecnicaProduto::Registry(router);
  controllers::Contato::Registry(router);
  controllers::Fatura::Registry(router);
  controllers::NotaEntrega::Registry(router);
  controllers::Preco::Registry(router);
  controllers::ParteProduto::Registry(router);
  controllers::Status::Registry(router);
  controllers::Combinacao::Registry(router);
  controllers::Cor::Registry(router);
  controllers::Inspecao::Registry(router);
  controllers::Operacao::Registry(router);
  controllers::Processo::Registry(router);
  controllers::OP::Registry(router);
  controllers::Etiqueta::Registry(router);
  controllers::Colecao::Registry(router);
  controllers::Aplicacao::Registry(router);
  controllers::Representante::Registry(router);
  controllers::Transportadora::Registry(router);
  controllers::Condicao::Registry(router);
  controllers::Funcionario::Registry(router);
  controllers::Defeito::Registry(router);
  controllers::Maquina::Registry(router);
  controllers::Setor::Registry(router);
  controllers::Prazo::Registry(router);
  controllers::Grupo::Registry(router);
  controllers::Subgrupo::Registry(router);
  controllers::Marca::Registry(router);
  controllers::Linha::Registry(router);
  controllers::Familia::Registry(router);
  controllers::FaixaTamanho::Registry(router);
  controllers::Material::Registry(router);
  controllers::Log::Registry(router);
  controllers::ApontamentoOP::Registry(router);
  controllers::Pagar::Registry(router);
  controllers::Receber::Registry(router);
  controllers::Server::Registry(router);
  controllers::SQL::Registry(router);
  controllers::OrdemCompra::Registry(router);
  controllers::Regiao::Registry(router);
  controllers::Caixa::Registry(router);
  controllers::Deposito::Registry(router);
  controllers::Acesso::Registry(router);
  controllers::AcessoEmpresa::Registry(router);
  controllers::Local::Registry(router);
  controllers::SFA::Registry(router);
  controllers::Autenticacao::Registry(router);
  controllers::Producao::Registry(router);
  controllers::Widget::Registry(router);
  controllers::TipoInspecao::Registry(router);
  controllers::Usuario::Registry(router);
  controllers::Sistema::Registry(router);
  controllers::Varejo::Registry(router);
  controllers::Estampa::Registry(router);
  controllers::EstampaProduto::Registry(router);
  controllers::PrecoParteProduto::Registry(router);
  controllers::Medida::Registry(router);
  controllers::MedidaProduto::Registry(router);
  controllers::Empresa::Registry(router);
  controllers::Cotacao::Registry(router);
  controllers::Email::Registry(router);
  controllers::OrdemTinturaria::Registry(router);
  controllers::ProducaoFuncionario::Registry(router);
  controllers::Imagem::Registry(router);
  controllers::GrupoCliente::Registry(router);
  controllers::Boleto::Registry(router);
  controllers::RastreioFatura::Registry(router);
  controllers::Mensagem::Registry(router);
  controllers::CRM::Registry(router);
}

}  // namespace navro
