#pragma once
// The tables and answers of one sales-force order upload, shared by the
// upload's steps (SFAUpload.cpp) and its e-mail step (SFAUploadEmail.cpp).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Db/DataSet.h"
#include "Services/SFA.h"
#include "Services/SFAUploadRules.h"

namespace navro::services {

struct TServiceSFA::TUploadSFA {
  std::string codRep;
  std::int64_t lote = 0;
  sfa::Agora agora;

  // One row per order, item, new customer and contact, with the columns of
  // the configurator tables (orders also PED_CC_CNPJ, contacts CONT_CNPJ).
  db::DataSet pedidos, itens, clientes, contatos;
  std::vector<db::Field> colunasPedido, colunasContato;  // those of PEDIDO and CONTATO_CLI

  // An order of the upload and the rows it brought.
  struct Pedido {
    std::size_t linha = 0;  // in `pedidos`
    std::string numero;
    std::vector<std::size_t> itens;
    std::optional<std::size_t> cliente;  // a customer new to the configurator
    std::vector<std::size_t> contatos;   // that customer's contacts
    bool clienteConhecido = false;       // the configurator already holds the order's CNPJ
    bool rejeitado = false;
    bool gravado = false;
  };
  std::vector<Pedido> lista;

  std::vector<std::pair<std::string, std::string>> cliRejeitados;  // order number → reason
  std::vector<std::string> pedRejeitados;                          // lines of the answer
  std::vector<std::pair<std::string, std::string>> codClientes;    // server code, app code
  std::set<std::string> cnpjsGravados;  // customers this upload wrote (CNPJ digits)
};

// A text column of an upload row ("" when null).
std::string UploadText(const db::DataSet& rows, std::size_t row, std::string_view field);

// SQL of the CNPJ stored in `column` without ".", "-", "/" and blanks, to
// compare with the digits the app sends.
std::string CnpjSemPontuacaoSql(const std::string& column);

}  // namespace navro::services
