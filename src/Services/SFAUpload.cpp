// The order upload of the sales-force app (POST "/UpdateEnviaInformacoes"):
// read the orders with their items and new customers, turn away those whose
// customer is unknown or that arrived before, and store each remaining order
// whole in a transaction of its own: its new customer and that customer's
// contacts, the header and every item. An order that fails leaves nothing
// behind; the orders before and after it are kept.
#include "Services/SFAUpload.h"

#include <stdexcept>

#include "Components/EmailNumber.h"
#include "Providers/Fields.h"
#include "Providers/ValueText.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Formatters.h"
#include "Utils/Ini.h"
#include "Utils/LogTxt.h"
#include "Utils/Text.h"

namespace navro::services {

namespace bj = boost::json;

namespace {

// Attempts of one order when the next customer code was taken meanwhile by
// another upload (codes come from MAX + 1).
constexpr int kTentativasCodigo = 3;

// A rejected order: the line for the answer; `repetir` when a new attempt
// may succeed (a customer code taken by a concurrent upload).
struct Rejeicao {
  std::string linha;
  bool repetir = false;
};

// CNPJ/CPF as compared: digits and letters only.
std::string CnpjLimpo(std::string_view cnpj) {
  std::string out;
  for (char c : cnpj)
    if (c != '.' && c != '-' && c != '/' && c != ' ') out += c;
  return out;
}

db::Field TextField(const char* name, int size) {
  db::Field f;
  f.name = name;
  f.size = size;
  return f;
}

bool HasField(const db::DataSet& rows, std::string_view name) { return rows.fieldIndex(name) >= 0; }

// Fills the current row of `rows` from the members of `obj` named as its
// columns in lower case; `textoLiteral` names the column kept as sent.
void PreencheLinha(db::DataSet& rows, const bj::object& obj, const sfa::Agora& agora,
                   std::string_view textoLiteral = "") {
  for (std::size_t c = 0; c < rows.fields().size(); ++c) {
    const db::Field& f = rows.fields()[c];
    const std::string key = utils::LowerCase(f.name);
    const bj::value* v = obj.if_contains(key);
    if (!v) continue;
    const std::string text = sfa::MemberText(*v);
    rows.value(c) = key == textoLiteral ? db::Value(sfa::TrataCampo(text, false)) : sfa::TrataCampoDado(f.kind, text, agora);
  }
}

// The member as an array: absent or null gives null, any other kind throws.
const bj::array* ArrayMember(const bj::object& obj, const char* key, bool required) {
  const bj::value* v = obj.if_contains(key);
  if (!v || v->is_null()) {
    if (required) throw std::runtime_error(std::string("Membro \"") + key + "\" ausente.");
    return nullptr;
  }
  if (!v->is_array()) throw std::runtime_error(std::string("Membro \"") + key + "\" não é uma lista.");
  return &v->get_array();
}

const bj::object& AsObject(const bj::value& v, const char* what) {
  if (!v.is_object()) throw std::runtime_error(std::string(what) + " não é um objeto.");
  return v.get_object();
}

// "INSERT INTO t (A, B) VALUES (:P1, :P2)" of the current row of `rows` over `columns`.
std::string InsertSql(const std::string& table, const std::vector<db::Field>& columns, const db::DataSet& rows,
                      providers::SqlParams& p) {
  std::string names, values;
  for (const db::Field& f : columns) {
    if (!names.empty()) {
      names += ", ";
      values += ", ";
    }
    names += f.name;
    values += p(providers::FieldValue(rows, f.name));
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

// "UPDATE t SET A = :P1, ... WHERE k1 = ... AND k2 = ..." of the current row.
std::string UpdateSql(const std::string& table, const std::vector<db::Field>& columns, const db::DataSet& rows,
                      const std::vector<std::string>& keys, providers::SqlParams& p) {
  std::string sql = "UPDATE " + table + " SET ";
  for (std::size_t i = 0; i < columns.size(); ++i)
    sql += (i ? ", " : "") + columns[i].name + " = " + p(providers::FieldValue(rows, columns[i].name));
  for (std::size_t i = 0; i < keys.size(); ++i)
    sql += (i ? " AND " : "\nWHERE ") + keys[i] + " = " + p(providers::FieldValue(rows, keys[i]));
  return sql;
}

}  // namespace

std::string CnpjSemPontuacaoSql(const std::string& column) {
  return "REPLACE(REPLACE(REPLACE(REPLACE(" + column + ", '.', ''), '-', ''), '/', ''), ' ', '')";
}

std::string UploadText(const db::DataSet& rows, std::size_t row, std::string_view field) {
  const int i = rows.fieldIndex(field);
  if (i < 0 || row >= rows.rowCount()) return "";
  return providers::ValueAsString(rows.rows()[row][static_cast<std::size_t>(i)]);
}

bool TServiceSFA::RepresentanteAtivo(const std::string& sCodRep) {
  providers::SqlParams p;
  return !FDConfig
              .Open(FDConfig.PrepareSQL("SELECT CODREP FROM REPRESEN WHERE CODREP = " + p(sCodRep) +
                                        " AND IDATIVO = " + p("S")),
                    p)
              .empty();
}

std::string TServiceSFA::ClientePorCNPJ(const std::string& sCodRep, const std::string& cnpj) {
  providers::SqlParams p;
  db::DataSet rows = FDConfig.Open(FDConfig.PrepareSQL("SELECT CLI_CODI, CLI_MAIL, CLI_CODREP\nFROM CLIENTE\nWHERE " +
                                                       CnpjSemPontuacaoSql("CLI_CNPJ") + " = " + p(cnpj) +
                                                       " AND CLI_CODREP = " + p(sCodRep)),
                                   p);
  return rows.empty() ? "" : FieldText(rows, "CLI_CODI");
}

bool TServiceSFA::PedidoExiste(const std::string& sCodRep, const std::string& numero) {
  providers::SqlParams p;
  return !FDConfig
              .Open(FDConfig.PrepareSQL("SELECT PED_NUME FROM PEDIDO\nWHERE PED_CODREP = " + p(sCodRep) +
                                        " AND PED_NUME = " + p(numero)),
                    p)
              .empty();
}

std::string TServiceSFA::LeINIEmail(const std::string& secao, const std::string& chave) {
  return utils::LerIniConfigurador(secao, chave, "");
}

std::string TServiceSFA::ProximoConfig(const std::string& tabela, const std::string& coluna, int largura) {
  db::DataSet rows = FDConfig.Open(FDConfig.PrepareSQL("SELECT MAX(" + coluna + ") AS ULTIMO FROM " + tabela));
  std::int64_t ultimo = 0;
  if (!rows.empty() && !utils::TryStrToInt64(utils::Trim(FieldText(rows, "ULTIMO")), ultimo)) ultimo = 0;
  std::string codigo = std::to_string(ultimo + 1);
  if (static_cast<int>(codigo.size()) < largura) codigo.insert(0, static_cast<std::size_t>(largura) - codigo.size(), '0');
  return codigo;
}

void TServiceSFA::LerUpload(TUploadSFA& up, const bj::array& body) {
  up.pedidos = db::DataSet(FDConfig.Open(FDConfig.PrepareSQL("SELECT * FROM PEDIDO WHERE 1=2")).fields());
  up.colunasPedido = up.pedidos.fields();
  if (!HasField(up.pedidos, "PED_CC_CNPJ")) up.pedidos.addField(TextField("PED_CC_CNPJ", 18));
  up.itens = db::DataSet(FDConfig.Open(FDConfig.PrepareSQL("SELECT * FROM PED_ITEN WHERE 1=2")).fields());
  up.clientes = db::DataSet(FDConfig.Open(FDConfig.PrepareSQL("SELECT * FROM CLIENTE WHERE 1=2")).fields());
  up.contatos = db::DataSet(FDConfig.Open(FDConfig.PrepareSQL("SELECT * FROM CONTATO_CLI WHERE 1=2")).fields());
  up.colunasContato = up.contatos.fields();
  if (!HasField(up.contatos, "CONT_CNPJ")) up.contatos.addField(TextField("CONT_CNPJ", 18));

  for (const bj::value& element : body) {
    const bj::object& obj = AsObject(element, "Pedido");
    TUploadSFA::Pedido pedido;
    up.pedidos.append();
    pedido.linha = up.pedidos.recNo();
    PreencheLinha(up.pedidos, obj, up.agora);
    pedido.numero = FieldText(up.pedidos, "PED_NUME");

    pedido.clienteConhecido = !ClientePorCNPJ(up.codRep, FieldText(up.pedidos, "PED_CC_CNPJ")).empty();
    if (!pedido.clienteConhecido) {
      const bj::value* cliente = obj.if_contains("cliente");
      if (cliente && !cliente->is_null()) {
        const bj::object& cli = AsObject(*cliente, "Cliente");
        up.clientes.append();
        PreencheLinha(up.clientes, cli, up.agora);
        pedido.cliente = up.clientes.recNo();
        if (const bj::array* contatos = ArrayMember(cli, "contatos", false)) {
          for (const bj::value& c : *contatos) {
            up.contatos.append();
            PreencheLinha(up.contatos, AsObject(c, "Contato"), up.agora);
            // A contact without its customer's app code belongs to the customer it came in.
            if (Blank(FieldText(up.contatos, "CONT_CCLI"))) SetFieldValue(up.contatos, "CONT_CCLI", FieldValue(up.clientes, "CLI_CODI"));
            pedido.contatos.push_back(up.contatos.recNo());
          }
        }
      }
    }

    for (const bj::value& item : *ArrayMember(obj, "itens", true)) {
      up.itens.append();
      PreencheLinha(up.itens, AsObject(item, "Item"), up.agora, "pedit_codi");
      // An item belongs to the order it came in.
      SetFieldValue(up.itens, "PEDIT_NUME", pedido.numero);
      pedido.itens.push_back(up.itens.recNo());
    }
    up.lista.push_back(std::move(pedido));
  }
}

bool TServiceSFA::VerificaDadosGravacao(TUploadSFA& up) {
  try {
    for (TUploadSFA::Pedido& pedido : up.lista) {
      up.pedidos.moveTo(pedido.linha);
      const std::string ccli = FieldText(up.pedidos, "PED_CCLI");
      const std::string cnpj = FieldText(up.pedidos, "PED_CC_CNPJ");
      std::string motivo;
      if (!pedido.clienteConhecido) {
        bool noUpload = false;
        for (const TUploadSFA::Pedido& outro : up.lista)
          if (!outro.rejeitado && outro.cliente && UploadText(up.clientes, *outro.cliente, "CLI_CODI") == ccli)
            noUpload = true;
        if (!noUpload) motivo = "Cliente Inexistente : " + ccli + " | CNPJ : " + cnpj;
      }
      if (motivo.empty() && PedidoExiste(up.codRep, pedido.numero)) motivo = " Já Transmitido para Empresa! Favor Verificar";
      if (motivo.empty()) continue;
      // The order goes with its items and the customer and contacts it brought.
      pedido.rejeitado = true;
      up.cliRejeitados.emplace_back(pedido.numero, motivo);
    }
    for (const auto& [numero, motivo] : up.cliRejeitados)
      up.pedRejeitados.push_back("Pedido Rejeitado: " + numero + " - " + motivo);
    return true;
  } catch (const std::exception&) {
    utils::GravarLogTxt("Representante (" + up.codRep + ") Não foi possível fazer a verificação dos dados para gravação.");
    return false;
  }
}

std::string TServiceSFA::GravaNovoCliente(TUploadSFA& up, std::size_t i) {
  const TUploadSFA::Pedido& pedido = up.lista[i];
  db::DataSet& cli = up.clientes;
  cli.moveTo(*pedido.cliente);
  const std::string cnpj = CnpjLimpo(FieldText(cli, "CLI_CNPJ"));
  const std::string appCode = FieldText(cli, "CLI_CODI");
  const std::string existente = ClientePorCNPJ(up.codRep, cnpj);

  // The row as written, kept apart from the upload's row (a retry starts again from it).
  db::DataSet linha(cli.fields());
  linha.appendRow(cli.rows()[*pedido.cliente]);
  linha.first();
  const std::string codigo = existente.empty() ? ProximoConfig("CLIENTE", "CLI_CODI", 5) : existente;
  SetFieldValue(linha, "CLI_CODREP", up.codRep);
  SetFieldValue(linha, "CLI_CODCLIREP", appCode);
  SetFieldValue(linha, "CLI_CODI", codigo);
  SetFieldValue(linha, "CLI_CNPJ", utils::FormatarCNPJ(FieldText(cli, "CLI_CNPJ")));
  SetFieldValue(linha, "CLI_IDENVIADO", "S");

  providers::SqlParams p;
  const std::string sql = existente.empty() ? InsertSql("CLIENTE", cli.fields(), linha, p)
                                            : UpdateSql("CLIENTE", cli.fields(), linha, {"CLI_CODI"}, p);
  try {
    FDConfig.Execute(FDConfig.PrepareSQL(sql), p);
  } catch (const std::exception& e) {
    utils::GravarLogTxt("*** ERRO CLIENTE *** Representante (" + up.codRep + ") mensagem: " + e.what());
    throw Rejeicao{"Pedido Rejeitado: " + pedido.numero + " - Não Encontrou o Cliente!", components::ChaveDuplicada(e)};
  }
  utils::GravarLogTxt("Representante (" + up.codRep + ") gravando cliente novo: " + codigo);
  return codigo;
}

void TServiceSFA::GravaNovosContatos(TUploadSFA& up, std::size_t i) {
  const TUploadSFA::Pedido& pedido = up.lista[i];
  db::DataSet& cont = up.contatos;
  const std::vector<db::Field>& colunas = up.colunasContato;
  for (std::size_t linhaContato : pedido.contatos) {
    cont.moveTo(linhaContato);
    const std::string appCode = FieldText(cont, "CONT_CCLI");
    const std::string cnpj = CnpjLimpo(FieldText(cont, "CONT_CNPJ"));
    const db::Value item = static_cast<std::int64_t>(FieldNumber(cont, "CONT_ITEM"));
    try {
      providers::SqlParams p;
      std::string sql = "SELECT CLI.CLI_CODI,\n(SELECT 1 FROM CONTATO_CLI CT WHERE CT.CONT_CCLI = CLI.CLI_CODI AND CT.CONT_ITEM = " +
                        p(item) + ") AS ITEM\nFROM CLIENTE CLI\nWHERE CLI.CLI_CODREP = " + p(up.codRep);
      sql += cnpj.empty() ? "\nAND CLI.CLI_CODCLIREP = " + p(appCode) : "\nAND " + CnpjSemPontuacaoSql("CLI.CLI_CNPJ") + " = " + p(cnpj);
      db::DataSet achado = FDConfig.Open(FDConfig.PrepareSQL(sql), p);
      // A contact is stored only under its customer.
      if (achado.empty()) throw std::runtime_error("Cliente do contato não encontrado: " + appCode);
      const bool existe = FieldNumber(achado, "ITEM") != 0;

      db::DataSet linha(cont.fields());
      linha.appendRow(cont.rows()[linhaContato]);
      linha.first();
      SetFieldValue(linha, "CONT_CCLI", FieldText(achado, "CLI_CODI"));
      SetFieldValue(linha, "CONT_ITEM", item);
      providers::SqlParams w;
      const std::string gravar = existe ? UpdateSql("CONTATO_CLI", colunas, linha, {"CONT_CCLI", "CONT_ITEM"}, w)
                                        : InsertSql("CONTATO_CLI", colunas, linha, w);
      FDConfig.Execute(FDConfig.PrepareSQL(gravar), w);
    } catch (const std::exception& e) {
      utils::GravarLogTxt(std::string("*** ERRO  CONTATOS ***  mensagem : ") + e.what());
      throw Rejeicao{"Erro ao Gravar Contatos : " + appCode};
    }
  }
}

void TServiceSFA::GravaPedido(TUploadSFA& up, std::size_t i) {
  TUploadSFA::Pedido& pedido = up.lista[i];
  const std::string rejeitado = "Pedido Rejeitado: " + pedido.numero + " - ";
  // The same number twice in one upload: the second is turned away.
  if (PedidoExiste(up.codRep, pedido.numero)) {
    up.pedRejeitados.push_back(rejeitado + "Já cadastrado na Empresa! Favor Verificar");
    return;
  }
  up.pedidos.moveTo(pedido.linha);
  const std::string cnpjPedido = CnpjLimpo(FieldText(up.pedidos, "PED_CC_CNPJ"));
  db::Connection& conn = FDConfig.Connection();

  for (int tentativa = 1;; ++tentativa) {
    std::optional<std::pair<std::string, std::string>> clienteGravado;  // server code, app code
    std::string cnpjCliente;
    conn.startTransaction();
    try {
      if (pedido.cliente) {
        cnpjCliente = CnpjLimpo(UploadText(up.clientes, *pedido.cliente, "CLI_CNPJ"));
        if (!up.cnpjsGravados.count(cnpjCliente)) {
          const std::string codigo = GravaNovoCliente(up, i);
          clienteGravado.emplace(codigo, UploadText(up.clientes, *pedido.cliente, "CLI_CODI"));
          GravaNovosContatos(up, i);
        }
      }

      up.pedidos.moveTo(pedido.linha);
      db::DataSet cabecalho(up.pedidos.fields());
      cabecalho.appendRow(up.pedidos.rows()[pedido.linha]);
      cabecalho.first();
      const std::string ccli = ClientePorCNPJ(up.codRep, FieldText(up.pedidos, "PED_CC_CNPJ"));
      if (Blank(ccli)) throw Rejeicao{rejeitado + "Não Encontrou o Cliente!"};
      SetFieldValue(cabecalho, "PED_CODREP", up.codRep);
      SetFieldValue(cabecalho, "PED_NRLOTE", up.lote);
      SetFieldValue(cabecalho, "PED_DTSINCRONIZACAO", up.agora.hoje);
      SetFieldValue(cabecalho, "PED_HRSINCRONIZACAO", up.agora.hora);
      SetFieldValue(cabecalho, "PED_CCLI", ccli);
      try {
        providers::SqlParams p;
        FDConfig.Execute(FDConfig.PrepareSQL(InsertSql("PEDIDO", up.colunasPedido, cabecalho, p)), p);
      } catch (const std::exception& e) {
        utils::GravarLogTxt("*** ERRO PEDIDO *** Representante (" + up.codRep + ") mensagem: " + e.what());
        throw Rejeicao{rejeitado + "Não Encontrou o Cliente!"};
      }
      utils::GravarLogTxt("Representante (" + up.codRep + ") gravando pedido: " + pedido.numero);

      const bool temPrecoOri = HasField(up.itens, "PEDIT_PREC_ORI");
      for (std::size_t linhaItem : pedido.itens) {
        up.itens.moveTo(linhaItem);
        db::DataSet item(up.itens.fields());
        item.append();
        for (const char* c : {"PEDIT_ITEM", "PEDIT_CODI", "PEDIT_QTDE", "PEDIT_COR", "PEDIT_TAM", "PEDIT_PREC",
                              "PEDIT_TIPO", "PEDIT_DT_ENTREGA"})
          if (HasField(item, c)) SetFieldValue(item, c, FieldValue(up.itens, c));
        SetFieldValue(item, "PEDIT_CODREP", up.codRep);
        SetFieldValue(item, "PEDIT_NUME", pedido.numero);
        if (HasField(item, "PEDIT_DT_ENTREGA") && FieldIsNull(item, "PEDIT_DT_ENTREGA"))
          SetFieldValue(item, "PEDIT_DT_ENTREGA", sfa::DataZero());
        if (temPrecoOri) SetFieldValue(item, "PEDIT_PREC_ORI", FieldValue(up.itens, "PEDIT_PREC_ORI"));
        try {
          providers::SqlParams p;
          FDConfig.Execute(FDConfig.PrepareSQL(InsertSql("PED_ITEN", up.itens.fields(), item, p)), p);
        } catch (const std::exception& e) {
          utils::GravarLogTxt(e.what());
          throw Rejeicao{rejeitado + e.what()};
        }
      }
      conn.commit();
      pedido.gravado = true;
      if (clienteGravado) {
        up.codClientes.push_back(*clienteGravado);
        up.cnpjsGravados.insert(cnpjCliente);
      }
      return;
    } catch (const Rejeicao& r) {
      conn.rollback();
      if (r.repetir && tentativa < kTentativasCodigo) continue;
      up.pedRejeitados.push_back(r.linha);
      return;
    } catch (...) {
      conn.rollback();
      throw;
    }
  }
}

boost::json::array TServiceSFA::PostUpdateEnviaInformacoes(const std::string& sCodRep, const std::string& sLote,
                                                           const std::string& sBody) {
  if (!RepresentanteAtivo(sCodRep))
    throw std::runtime_error("Representante " + sCodRep + " inativo. Impossivel continuar.");
  utils::GravarLogTxt("Representante (" + sCodRep + ") enviando pedidos com o lote " + sLote);
  const bj::array body = ParseBodyArray(sBody);
  if (body.empty()) return {};

  TUploadSFA up;
  up.codRep = sCodRep;
  // Checked before anything is written: a batch number that is no integer fails the upload.
  if (!utils::TryStrToInt64(utils::Trim(sLote), up.lote))
    throw std::runtime_error("'" + sLote + "' is not a valid integer value");
  const utils::DateTime agora = utils::Now();
  up.agora = {agora.date, agora.time};
  std::string envia = LeINIEmail("Email", "Envia");
  if (envia.empty()) envia = "N";

  bool resultado = true;
  try {
    LerUpload(up, body);
  } catch (const std::exception&) {
    utils::GravarLogTxt("Representante (" + sCodRep + ") Não foi possível fazer a leitura dos pedidos do representante. " + sLote);
    up.lista.clear();
    resultado = false;
  }
  if (resultado) resultado = VerificaDadosGravacao(up);
  if (resultado) {
    try {
      for (std::size_t i = 0; i < up.lista.size(); ++i)
        if (!up.lista[i].rejeitado) GravaPedido(up, i);
    } catch (const std::exception& e) {
      utils::GravarLogTxt("*** ERRO PEDIDO *** Representante (" + sCodRep + ") mensagem: " + e.what());
      resultado = false;
    }
  }
  if (resultado) utils::GravarLogTxt("Representante (" + sCodRep + ") finalizando o envio de pedidos com o lote " + sLote);

  bj::array codClientes;
  for (const auto& [servidor, app] : up.codClientes) codClientes.push_back(bj::object{{"codcli", servidor}, {"codclirep", app}});
  bj::object answer{{"resultado", resultado ? "TRUE" : "FALSE"},
                    {"pedrejeitados", sfa::CommaText(up.pedRejeitados)},
                    {"CodClientes", std::move(codClientes)}};
  if (envia == "S") MontaGradeEmail(up);
  return {std::move(answer)};
}

}  // namespace navro::services
