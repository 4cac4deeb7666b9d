// Sales orders through all their routes, on the real server and database.
//
// Orders created here are dated 2023 (the demo orders 00001-00004 are dated
// 2024), so lists filtered from 01/01/2024 see the demo orders only. Stock of
// 000003/000003/38 and /42 and of 000004/000002/G is left to the stock test.
#include "ServerWithDatabase.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace navro::test {
namespace {

namespace bj = boost::json;

class PedidoRoutes : public ServerWithDatabase {
 protected:
  // A new order of customer 000001 (by CNPJ) with one item; `change` edits it.
  static bj::array Document(const std::function<void(bj::object& header, bj::array& itens)>& change = {}) {
    bj::object header{{"cnpj", "12345678000190"},  {"codrep", "000001"},       {"dt_emissao", "01/01/2023"},
                      {"dt_fatura", "15/01/2023"}, {"entrega", "30/01/2023"}, {"tab_pre", "001"},
                      {"empresa", "001"}};
    bj::array itens{bj::object{{"tipo", "P"}, {"codigo", "000001"}, {"cor", "000001"}, {"tam", "M"}, {"preco", 49.9},
                               {"qtde", 2}}};
    if (change) change(header, itens);
    header["itens"] = std::move(itens);
    return bj::array{std::move(header)};
  }
  static HttpResponse PostPedido(const bj::array& doc, const std::string& query = "") {
    return post("/Pedido" + query, bj::serialize(doc));
  }
  // Creates an order and returns its number (fails the test otherwise).
  static std::string Create(const bj::array& doc) {
    auto r = PostPedido(doc);
    auto v = Json(r);
    EXPECT_EQ(r.status, 200) << r.body;
    if (!v.is_array() || v.as_array().empty() || !v.as_array()[0].as_object().contains("pedido")) {
      ADD_FAILURE() << r.body;
      return "";
    }
    return std::string(v.as_array()[0].at("pedido").as_string());
  }
  static HttpResponse Request(const std::string& method, const std::string& target, const std::string& body = "") {
    return Send(port(),
                HttpRequest{method, target, {{"token", kDemoToken}, {"Content-Type", "application/json"}}, body});
  }
  static std::vector<std::string> Numbers(const HttpResponse& r) {
    std::vector<std::string> out;
    auto v = Json(r);
    if (v.is_array())
      for (const auto& row : v.as_array()) out.emplace_back(row.at("numero").as_string());
    return out;
  }
  static double Num(const bj::value& v) { return v.to_number<double>(); }
  // Rows written by orders: PEDIDO, PED_ITEN, PED_COM, PEDIDO4 and LOG of company 001.
  static std::string Footprint() {
    std::string out;
    for (const char* t : {"PEDIDO_001", "PED_ITEN_001", "PED_COM_001", "PEDIDO4_001", "LOG"})
      out += Scalar(std::string("SELECT COUNT(*) FROM ") + t) + " ";
    return out;
  }
};

TEST_F(PedidoRoutes, ListFiltersSituationsAndAllCompanies) {
  struct Case {
    std::string query;
    std::vector<std::string> numbers;  // empty: an error is expected
    std::string error = "";
  } cases[] = {
      {"emissao=01/01/2024", {"00001", "00002", "00003", "00004"}},
      {"emissao=15/04/2024", {"00003", "00004"}},
      {"emissao=01/01/2024&alteracao=20/04/2024%2016:00", {"00002", "00003", "00004"}},
      {"emissao=01/01/2024&situacao=P", {"00001", "00004"}},
      {"emissao=01/01/2024&situacao=F", {"00002"}},
      {"emissao=01/01/2024&situacao=C", {"00003"}},
      {"emissao=01/01/2024&situacao=X", {"00001", "00002", "00003", "00004"}},
      {"emissao=01/01/2024&cnpj=12.345.678/0001-90", {"00001", "00003"}},
      {"emissao=01/01/2024&codcli=000002", {"00002", "00004"}},
      {"emissao=01/01/2024&codrep=000002", {"00002", "00003"}},
      {"emissao=01/01/2024&cnpj_rep=55.666.777/0001-88", {"00001", "00004"}},
      {"emissao=01/01/2024&status_com=0", {"00003"}},
      {"emissao=01/01/2024&status_fin=0", {"00004"}},
      {"emissao=01/01/2024&cnpj=1'%20OR%20'1'='1", {}, "Não foi possível buscar pedido: Nenhum registro encontrado."},
      // A value shaped like a dialect macro stays a value.
      {"emissao=01/01/2024&cnpj=HORA%5BABCDEFGHI'%20OR%201%3D1%20--,0%5D", {},
       "Não foi possível buscar pedido: Nenhum registro encontrado."},
      {"emissao=01/01/2024&codcli=LIST%5Bx&codrep=y'%20OR%20'1'%3D'1%5D", {},
       "Não foi possível buscar pedido: Nenhum registro encontrado."},
      {"emissao=01/01/2024&pagina=2&offset=3", {"00004"}},
      {"emissao=01/01/2024&empresa=002&situacao=F", {"00002"}},
      {"emissao=01/01/2024&todas_empresas=S&usuario=DEMO&situacao=C", {"00003", "00003"}},
      {"", {}, "Não foi possível buscar pedido: Data de emissão inválida."},
      {"emissao=31/02/2024", {}, "Não foi possível buscar pedido: Data de emissão inválida."},
      {"emissao=01/01/2024&alteracao=ontem", {}, "Não foi possível buscar pedido: Data de emissão inválida."},
      {"emissao=01/01/2024&todas_empresas=S",
       {},
       "Não foi possível buscar pedido: Obrigatorio informar usuario para consultar com todas_empresas."},
      {"emissao=01/01/2030", {}, "Não foi possível buscar pedido: Nenhum registro encontrado."},
      {"emissao=01/01/2024&empresa=0%3B1", {}, "Não foi possível buscar pedido: Código de empresa inválido: 0;1"},
  };
  for (const auto& c : cases) {
    for (const char* route : {"/Pedido?", "/PedidoLista?"}) {
      auto r = get(route + c.query);
      if (c.numbers.empty()) {
        EXPECT_EQ(r.status, 400) << c.query;
        EXPECT_EQ(ErrorOf(r), c.error) << c.query;
      } else {
        EXPECT_EQ(r.status, 200) << c.query << " " << r.body;
        EXPECT_EQ(Numbers(r), c.numbers) << c.query;
      }
    }
  }

  // The totals of order 00001: 10 + 5 pieces at 49.90 and 2 at 129.90, 5% and 10.00 off.
  auto rows = Json(get("/Pedido?emissao=01/01/2024&situacao=P&codcli=000001")).as_array();
  ASSERT_EQ(rows.size(), 1u);
  const auto& p = rows[0].as_object();
  EXPECT_EQ(p.at("nome").as_string(), "LOJA MODA CENTRO LTDA");
  EXPECT_EQ(p.at("nome_rep").as_string(), "REPRESENTACOES SUL LTDA");
  EXPECT_EQ(p.at("empresa").as_string(), "_001");
  EXPECT_EQ(p.at("dt_emissao").as_string(), "01/03/2024");
  EXPECT_EQ(p.at("pgto").as_string(), "30 60 ");
  EXPECT_DOUBLE_EQ(Num(p.at("qtde")), 17);
  EXPECT_NEAR(Num(p.at("preco")), 229.7, 1e-9);
  EXPECT_NEAR(Num(p.at("valor")), 1008.3, 1e-9);
  EXPECT_NEAR(Num(p.at("valor_total_liq")), 1008.3 - 10 - 1008.3 * 0.05, 1e-6);
  std::vector<std::string> keys;
  for (const auto& kv : p) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"numero", "ped_cli", "dt_emissao", "codcli", "nome", "cnpj", "codrep",
                                            "nome_rep", "per_desc", "vlr_desc", "pgto", "entrega", "bloqueio",
                                            "financeiro", "empresa", "qtde", "preco", "valor", "faturado", "cancelado",
                                            "valor_total_liq", "sit_dup", "colecao"}));

  auto all = Json(get("/Pedido?emissao=01/01/2024&todas_empresas=S&usuario=DEMO")).as_array();
  std::multiset<std::string> companies;
  for (const auto& row : all) companies.insert(std::string(row.at("empresa").as_string()));
  EXPECT_EQ(companies, (std::multiset<std::string>{"_001", "_001", "_001", "_001", "_002", "_002", "_002", "_002"}));
}

TEST_F(PedidoRoutes, ReadHoldsItemsReservationsAndInvoices) {
  auto r = get("/Pedido/00001");
  ASSERT_EQ(r.status, 200) << r.body;
  const auto pedido = Json(r).as_array().at(0).as_object();
  std::vector<std::string> keys;
  for (const auto& kv : pedido) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "numero", "ped_cli", "dt_emissao", "dt_fatura", "codcli", "cnpj", "nome", "codrep", "nome_rep",
                      "motivo", "cfop", "tab_trans", "desc_tab_trans", "cif", "colecao", "desc_colecao", "tab_pre",
                      "desc_tab_pre", "per_desc", "pgto", "obs", "bloqueio", "financeiro", "entrega", "com1", "com2",
                      "periodo", "sit_dup", "existe_reserva", "reserva_liberada", "itens", "notas"}));
  EXPECT_EQ(pedido.at("desc_tab_trans").as_string(), "TRANSPORTES RAPIDO SUL");
  EXPECT_EQ(pedido.at("desc_colecao").as_string(), "VERAO 2024");
  EXPECT_EQ(pedido.at("desc_tab_pre").as_string(), "SUL");
  EXPECT_EQ(pedido.at("obs").as_string(), "ENTREGAR PELA MANHA");
  EXPECT_EQ(pedido.at("existe_reserva").as_string(), "S");
  EXPECT_EQ(pedido.at("reserva_liberada").as_string(), "S");
  EXPECT_TRUE(pedido.at("notas").as_array().empty());

  const auto& itens = pedido.at("itens").as_array();
  ASSERT_EQ(itens.size(), 3u);
  std::vector<std::string> skus;
  for (const auto& i : itens)
    skus.push_back(std::string(i.at("codigo").as_string()) + "/" + std::string(i.at("tam").as_string()));
  EXPECT_EQ(skus, (std::vector<std::string>{"000001/M", "000001/P", "000003/40"}));
  const auto& p = itens[1].as_object();
  EXPECT_EQ(p.at("descricao").as_string(), "CAMISETA BASICA GOLA CARECA");
  EXPECT_EQ(p.at("codigo2").as_string(), "CB-100");
  EXPECT_DOUBLE_EQ(Num(p.at("peso_l")), 0.17);
  EXPECT_EQ(p.at("desc_cor").as_string(), "BRANCO");
  EXPECT_DOUBLE_EQ(Num(p.at("expedido")), 3);
  EXPECT_DOUBLE_EQ(Num(p.at("reservado")), 4);
  EXPECT_EQ(p.at("barra").as_string(), "7890000000011");
  EXPECT_EQ(p.at("barra28").as_string(), "0000010000010P00000000000001");
  EXPECT_EQ(p.at("local").as_string(), "A-01-02");  // the smallest location that holds the item
  const auto& calca = itens[2].as_object();
  EXPECT_DOUBLE_EQ(Num(calca.at("expedido")), 0);
  EXPECT_EQ(calca.at("barra28").as_string(), "");
  EXPECT_EQ(calca.at("local").as_string(), "");

  auto invoiced = Json(get("/BuscarPedido?numero=00002")).as_array().at(0).as_object();
  EXPECT_EQ(invoiced.at("existe_reserva").as_string(), "N");
  EXPECT_EQ(
      bj::serialize(invoiced.at("notas")),
      R"([{"fatura":"NF0001","dt_emissao":"20/04/2024","dt_expedicao":"21/04/2024","dt_entrega":"24/04/2024",)"
      R"("dt_despacho":"21/04/2024","valor_frete":25,"obs":"RECEBIDO POR MARIA","transportadora":"EXPRESSO LITORAL"}])");

  auto byCustomerNumber = Json(get("/BuscarPedido?ped_cli=PC-1004")).as_array().at(0).as_object();
  EXPECT_EQ(byCustomerNumber.at("numero").as_string(), "00004");
  EXPECT_EQ(byCustomerNumber.at("motivo").as_string(), "AGUARDANDO ANALISE DE CREDITO");
  EXPECT_EQ(byCustomerNumber.at("itens").as_array().size(), 2u);
  EXPECT_EQ(Json(get("/Pedido/00003?empresa=002")).as_array().at(0).at("numero").as_string(), "00003");

  for (auto [target, error] : {std::pair{"/BuscarPedido", "numero / ped_cli inválido(s)."},
                               {"/BuscarPedido?numero=%20", "numero / ped_cli inválido(s)."},
                               {"/Pedido/99999", "Nenhum registro encontrado."},
                               {"/BuscarPedido?numero=00001&ped_cli=PC-1002", "Nenhum registro encontrado."}}) {
    auto e = get(target);
    EXPECT_EQ(e.status, 400) << target;
    EXPECT_EQ(ErrorOf(e), std::string("Não foi possível buscar pedido: ") + error) << target;
  }
}

TEST_F(PedidoRoutes, CreateWritesHeaderItemsCommissionRowNoteAndAudit) {
  const std::string numero = Create(Document([](bj::object& h, bj::array& itens) {
    h["codcond"] = "004";
    h["obs"] = "VIA API";
    h["obs_producao"] = "BORDAR LOGO";
    h["ped_cli"] = "WEB-1";
    itens = bj::array{
        bj::object{
            {"tipo", "P"}, {"codigo", "000001"}, {"cor", "000002"}, {"tam", "M"}, {"preco", "49.9"}, {"qtde", 3}},
        bj::object{{"tipo", "P"}, {"codigo", "000001"}, {"cor", "000001"}, {"tam", "P"}, {"preco", 49.9}, {"qtde", 1}},
        bj::object{{"tipo", "P"},
                   {"codigo", "000001"},
                   {"cor", "000002"},
                   {"tam", "G"},
                   {"preco", 55},
                   {"qtde", 2},
                   {"nr_item", 7}},
        bj::object{{"tipo", "P"}, {"barra", "7890000000103"}, {"preco", 89.9}, {"qtde", 1}},  // 000004/000002/M
        bj::object{{"tipo", "P"}, {"barra", "17890000000011"}, {"preco", 10}, {"qtde", 1}},   // alternative code
        bj::object{{"tipo", "M"}, {"codigo", "MT0001"}, {"cor", "000001"}, {"preco", 38.5}, {"qtde", 1.5}},
    };
  }));
  ASSERT_FALSE(numero.empty());
  const std::string where = " WHERE NUMERO = '" + numero + "'";
  EXPECT_EQ(Scalar("SELECT CODCLI FROM PEDIDO_001" + where), "000001");
  EXPECT_EQ(Scalar("SELECT PGTO FROM PEDIDO_001" + where), "30 60 ");
  EXPECT_EQ(Scalar("SELECT FATURA FROM PEDIDO_001" + where), "100");
  EXPECT_EQ(Scalar("SELECT MOEDA || SIT_DUP || PERIODO FROM PEDIDO_001" + where), "000000");
  EXPECT_EQ(Scalar("SELECT BLOQUEIO || FINANCEIRO FROM PEDIDO_001" + where), "10");  // VEN 160 and VEN 210
  EXPECT_EQ(Scalar("SELECT DT_EMISSAO FROM PEDIDO_001" + where), "01/01/2023");
  EXPECT_FALSE(Scalar("SELECT DTDIGITA FROM PEDIDO_001" + where).empty());
  EXPECT_FALSE(Scalar("SELECT DT_ALTERA FROM PEDIDO_001" + where).empty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where), "6");

  // Items sorted by code, price, colour and size; one ORDEM per code and
  // price: 000001 at 10.00 (the alternative bar code) comes first.
  struct Item {
    const char* codigo;
    const char* cor;
    const char* tam;
    const char* ordem;
    const char* nrItem;
  } items[] = {
      {"000001", "000001", "P", "2", "2"}, {"000001", "000002", "M", "2", "2"}, {"000001", "000002", "G", "3", "7"},
      {"000004", "000002", "M", "4", "4"}, {"MT0001", "000001", "0", "5", "5"},
  };
  EXPECT_EQ(Scalar("SELECT ORDEM FROM PED_ITEN_001" + where + " AND PRECO = 10"), "1");
  for (const auto& i : items) {
    const std::string item =
        where + " AND CODIGO = '" + i.codigo + "' AND COR = '" + i.cor + "' AND TAM = '" + i.tam + "'";
    EXPECT_EQ(Scalar("SELECT MAX(ORDEM) FROM PED_ITEN_001" + item), i.ordem) << i.codigo << i.cor << i.tam;
    EXPECT_EQ(Scalar("SELECT MAX(NR_ITEM) FROM PED_ITEN_001" + item), i.nrItem) << i.codigo << i.cor << i.tam;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where + " AND QUALIDADE = 1 AND QTDE_F = 0 AND QTDE_CANC = 0"),
            "6");
  EXPECT_EQ(Scalar("SELECT QTDE FROM PED_ITEN_001" + where + " AND CODIGO = 'MT0001'"), "1,5");

  EXPECT_EQ(Scalar("SELECT CODREP FROM PED_COM_001" + where), "000001");
  EXPECT_EQ(Scalar("SELECT AGENDAMENTO FROM PEDIDO4_001" + where),
            "ENDERECO DE ENTREGA:\r\nRUA XV DE NOVEMBRO - 500 - SALA 2\r\nCEP: 89010-000 - CENTRO\r\nBLUMENAU - SC");
  EXPECT_EQ(Scalar("SELECT OBS_PRODUCAO FROM PEDIDO4_001" + where), "BORDAR LOGO");
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + numero + "' AND TELA = 'PEDIDO'"),
            "CADASTRO PEDIDO " + numero + ", CLIENTE 000001, DT FAT 15/01/2023");
  EXPECT_NE(server().logText().find("Pedido " + numero + " inserido com sucesso."), std::string::npos);

  // The customer order number is now taken; a customer without address gets no note.
  auto again = PostPedido(Document([](bj::object& h, bj::array&) { h["ped_cli"] = "WEB-1"; }));
  EXPECT_EQ(ErrorOf(again),
            "Erro ao processar pedido: Pedido WEB-1 já está registrado no sistema NAVRO com o número " + numero);
  const std::string semEndereco = Create(Document([](bj::object& h, bj::array&) {
    h.erase("cnpj");
    h["codcli"] = "000002";
  }));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PEDIDO4_001 WHERE NUMERO = '" + semEndereco + "'"), "0");
  EXPECT_EQ(Scalar("SELECT CNPJ FROM ENTIDADE_001 WHERE CODCLI = (SELECT CODCLI FROM PEDIDO_001 WHERE NUMERO = '" +
                   semEndereco + "')"),
            "123.456.789-01");

  // Another company numbers and stores its own orders.
  const std::string outra = Create(Document([](bj::object& h, bj::array&) { h["empresa"] = "002"; }));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PEDIDO_002 WHERE NUMERO = '" + outra + "' AND DT_EMISSAO = '2023-01-01'"),
            "1");
  EXPECT_EQ(Scalar("SELECT EMPRESA FROM LOG WHERE CHAVE = '" + outra + "' AND DESCRICAO LIKE 'CADASTRO PEDIDO%' "
                   "AND EMPRESA = '_002'"),
            "_002");
}

TEST_F(PedidoRoutes, PaymentTermsComeFromTheCondition) {
  struct Case {
    const char* codcond;
    const char* pgto;
  } cases[] = {
      {"001", "0  "}, {"002", "30 60 90 "}, {"003", "30 60 "}, {"004", "30 60 "}, {"005", "0  30 60 "},
      {"999", "15 "},   // unknown condition: the terms as sent
      {"", "15 "},
      {"1' OR '1'='1", "15 "},
  };
  for (const auto& c : cases) {
    const std::string numero = Create(Document([&](bj::object& h, bj::array&) {
      h["pgto"] = "15 ";
      h["codcond"] = c.codcond;
    }));
    EXPECT_EQ(Scalar("SELECT PGTO FROM PEDIDO_001 WHERE NUMERO = '" + numero + "'"), c.pgto) << c.codcond;
  }
}

TEST_F(PedidoRoutes, CommissionCascadeSetsItemPercentsAndTheOrderPercent) {
  // Demo rules: 000001 in region 001 on product 000001 7%; 000001 in region 001
  // on anything up to 10% discount 3%; everyone on group 002 2.5%.
  struct Case {
    const char* name;
    const char* codrep;
    const char* tabPre;
    const char* codigo;
    const char* cor;
    const char* tam;
    double desconto;
    std::optional<double> com2;
    const char* percent;  // the item's PERC_COMISSAO
    const char* com1;     // the order's COM1 (FIN 10 = 3 also sets COM2)
  } cases[] = {
      {"region and product", "000001", "001", "000001", "000001", "M", 0, {}, "7", "7"},
      {"region alone before group alone", "000001", "001", "000004", "000002", "M", 0, {}, "3", "3"},
      {"discount beyond the region rule", "000001", "001", "000004", "000002", "M", 15, {}, "2,5", "2,5"},
      {"'*' rule for another representative", "000002", "001", "000004", "000002", "M", 0, {}, "2,5", "2,5"},
      {"other region: only the group rule", "000001", "002", "000004", "000002", "M", 0, {}, "2,5", "2,5"},
      {"no rule: the header's COM2", "000002", "001", "000001", "000001", "M", 0, 4.0, "4", "4"},
      {"no rule and no COM2: nothing", "000002", "001", "000001", "000001", "M", 0, {}, "0", ""},
  };
  for (const auto& c : cases) {
    const std::string numero = Create(Document([&](bj::object& h, bj::array& itens) {
      h["calcular_comissao"] = "S";
      h["codrep"] = c.codrep;
      h["tab_pre"] = c.tabPre;
      if (c.com2) h["com2"] = *c.com2;
      itens = bj::array{bj::object{{"tipo", "P"},   {"codigo", c.codigo}, {"cor", c.cor},        {"tam", c.tam},
                                   {"preco", 10.0}, {"qtde", 1},          {"desconto", c.desconto}}};
    }));
    const std::string where = " WHERE NUMERO = '" + numero + "'";
    EXPECT_EQ(Scalar("SELECT PERC_COMISSAO FROM PED_ITEN_001" + where), c.percent) << c.name;
    EXPECT_EQ(Scalar("SELECT COM1 FROM PEDIDO_001" + where), c.com1) << c.name;
    EXPECT_EQ(Scalar("SELECT COM1 FROM PED_COM_001" + where), c.com1) << c.name;
  }
  // The order's percent is the items' commission over the order's value:
  // 10 × 10.00 at 7% and 10 × 30.00 at 3% make 16.00 on 400.00.
  const std::string numero = Create(Document([](bj::object& h, bj::array& itens) {
    h["calcular_comissao"] = "S";
    itens = bj::array{
        bj::object{{"tipo", "P"}, {"codigo", "000001"}, {"cor", "000001"}, {"tam", "M"}, {"preco", 10}, {"qtde", 10}},
        bj::object{{"tipo", "P"}, {"codigo", "000004"}, {"cor", "000002"}, {"tam", "M"}, {"preco", 30}, {"qtde", 10}}};
  }));
  EXPECT_EQ(Scalar("SELECT COM1 FROM PEDIDO_001 WHERE NUMERO = '" + numero + "'"), "4");
  EXPECT_EQ(Scalar("SELECT COM2 FROM PEDIDO_001 WHERE NUMERO = '" + numero + "'"), "4");
}

TEST_F(PedidoRoutes, StockCheckAnswersShortagesWith200AndWritesNothing) {
  // 000003/000003: size 38 holds 4, size 40 holds 5 + 3 with 2 on the released
  // order 00001 (collection 01); 000004/000002/G holds 30. Orders placed here
  // are blocked ("0"), so they do not count against the stock.
  auto order = [](std::vector<std::tuple<const char*, const char*, const char*, int, const char*>> items,
                  std::optional<bj::value> colecoes = std::nullopt) {
    return Document([&](bj::object& h, bj::array& itens) {
      h["validar_estoque"] = "S";
      h["bloqueio"] = "0";
      if (colecoes) h["colecao_estoque"] = *colecoes;
      itens.clear();
      for (auto [codigo, cor, tam, qtde, deposito] : items)
        itens.push_back(bj::object{{"tipo", "P"}, {"codigo", codigo}, {"cor", cor}, {"tam", tam}, {"preco", 1},
                                   {"qtde", qtde}, {"deposito", deposito}});
    });
  };
  const std::string before = Footprint();
  struct Shortage {
    const char* name;
    bj::array doc;
    const char* missing;  // the JSON of the shortage list
  } shortages[] = {
      {"beyond the stock", order({{"000003", "000003", "38", 5, ""}}),
       R"([{"codigo":"000003","cor":"000003","tam":"38"}])"},
      {"released orders count", order({{"000003", "000003", "40", 7, ""}}),
       R"([{"codigo":"000003","cor":"000003","tam":"40"}])"},
      {"one warehouse", order({{"000003", "000003", "40", 6, "001"}}, bj::array{"02"}),
       R"([{"codigo":"000003","cor":"000003","tam":"40"}])"},
      {"every short item in order",
       order(
           {{"000004", "000002", "G", 31, ""}, {"000001", "000001", "P", 1000, ""}, {"000003", "000003", "42", 1, ""}}),
       R"([{"codigo":"000004","cor":"000002","tam":"G"},{"codigo":"000003","cor":"000003","tam":"42"}])"},
  };
  for (const auto& s : shortages) {
    auto r = PostPedido(s.doc);
    EXPECT_EQ(r.status, 200) << s.name;
    auto v = Json(r);
    ASSERT_TRUE(v.is_array() && v.as_array().size() == 1) << r.body;
    EXPECT_EQ(v.as_array()[0].at("method-error-400").as_string(), "Pedido inválido, Item com estoque insuficiente:");
    EXPECT_EQ(bj::serialize(v.as_array()[0].at("itens")), s.missing) << s.name;
  }
  EXPECT_EQ(Footprint(), before);

  // Enough stock, orders of other collections not counted, and items whose
  // collection reserves stock (000001: "S") not checked at all.
  for (auto doc :
       {order({{"000003", "000003", "38", 4, ""}}), order({{"000003", "000003", "40", 8, ""}}, bj::array{"02"}),
        order({{"000003", "000003", "40", 6, ""}}, bj::value(nullptr)), order({{"000001", "000001", "P", 1000, ""}})})
    EXPECT_FALSE(Create(doc).empty()) << bj::serialize(doc);

  auto bad = PostPedido(order({{"000003", "000003", "38", 1, ""}}, bj::value("02")));
  EXPECT_EQ(ErrorOf(bad), "Erro ao processar pedido: colecao_estoque inválido.");
}

TEST_F(PedidoRoutes, BadDocumentsAreRefusedAndWriteNothing) {
  const std::string before = Footprint();
  auto with = [](const std::function<void(bj::object&, bj::array&)>& change) {
    return bj::serialize(Document(change));
  };
  auto item = [](const char* key, bj::value v) {
    return [key, v](bj::object&, bj::array& itens) { itens[0].as_object()[key] = v; };
  };
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {R"({"cnpj":"12345678000190"})", "O corpo da requisição deve ser um array JSON."},
      {"[]", "O primeiro elemento do corpo deve ser o objeto do pedido."},
      {"[1]", "O primeiro elemento do corpo deve ser o objeto do pedido."},
      {R"([{"cnpj":"12345678000190","codrep":"000001"}])", "Pedido não pode ser gravado sem itens"},
      {with([](bj::object&, bj::array& i) { i.clear(); }), "Pedido não pode ser gravado sem itens"},
      {R"([{"cnpj":"12345678000190","itens":"000001"}])", "itens inválido."},
      {R"([{"cnpj":"12345678000190","itens":[1]}])", "itens inválido."},
      {with([](bj::object& h, bj::array&) { h["cnpj"] = "99.999.999/0001-99"; }), "codcli/cnpj inválido."},
      {with([](bj::object& h, bj::array&) {
         h.erase("cnpj");
         h["codcli"] = "999999";
       }),
       "codcli/cnpj inválido."},
      {with(item("codigo", "999999")), "Item não existe Codigo: 999999 Cor: 000001 Tam: M Barra: "},
      {with(item("cor", "000099")), "Item não existe Codigo: 000001 Cor: 000099 Tam: M Barra: "},
      {with(item("tam", "XG")), "Item não existe Codigo: 000001 Cor: 000001 Tam: XG Barra: "},
      {with(item("tam", "")), "Item não existe Codigo: 000001 Cor: 000001 Tam:  Barra: "},
      {with([](bj::object&, bj::array& i) {
         i[0].as_object().erase("codigo");
         i[0].as_object()["barra"] = "0000000000000";
       }),
       "Item não existe Codigo:  Cor: 000001 Tam: M Barra: 0000000000000"},
      {with(item("tipo", "X")), "tipo inválido"},
      {with(item("tipo", nullptr)), "tipo inválido"},
      {with(item("preco", "abc")), "Campo em formato inválido: preco"},
      {with(item("qtde", "1.234,5")), "Campo em formato inválido: qtde"},
      {with(item("dt_entrega", "amanhã")), "Campo em formato inválido: dt_entrega"},
      {with([](bj::object& h, bj::array&) { h["dt_emissao"] = "31/02/2023"; }), "dt_emissao inválido"},
      {with([](bj::object& h, bj::array&) { h.erase("dt_emissao"); }), "dt_emissao inválido"},
      {with([](bj::object& h, bj::array&) { h["dt_fatura"] = 20230115; }), "dt_fatura inválido"},
      {with([](bj::object& h, bj::array&) { h["entrega"] = ""; }), "entrega inválido"},
      {with([](bj::object& h, bj::array&) { h["codrep"] = " "; }), "codrep inválido"},
      {with([](bj::object& h, bj::array&) { h["per_desc"] = "5%"; }), "Campo em formato inválido: per_desc"},
      {with([](bj::object& h, bj::array&) { h["ped_cli"] = "PC-1001"; }),
       "Pedido PC-1001 já está registrado no sistema NAVRO com o número 00001"},
      {with([](bj::object& h, bj::array&) { h["empresa"] = "001 OR 1=1"; }), "Código de empresa inválido: 001 OR 1=1"},
  };
  for (const auto& c : cases) {
    auto r = post("/Pedido", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), "Erro ao processar pedido: " + c.error) << c.body;
  }
  EXPECT_EQ(Footprint(), before);
  EXPECT_NE(server().logText().find("Erro: codcli/cnpj inválido."), std::string::npos);
}

TEST_F(PedidoRoutes, ChangeUpdatesTheHeaderAndReplacesItemsOnRequest) {
  const std::string numero = Create(Document());
  const std::string where = " WHERE NUMERO = '" + numero + "'";
  auto change = [&](const std::string& extra, const std::string& query = "") {
    return post("/Pedido" + query, R"([{"numero":")" + numero + R"(","empresa":"001")" + extra + "}]");
  };

  auto header =
      change(R"(,"tab_trans":"000002","obs":"NOVA OBS","entrega":"28/02/2023","frete":12.5,"per_desc":"2.5")");
  ASSERT_EQ(header.status, 200) << header.body;
  EXPECT_EQ(header.body, R"([{"resultado":"Pedido alterado com sucesso.","pedido":")" + numero + R"("}])");
  EXPECT_EQ(Scalar("SELECT TAB_TRANS FROM PEDIDO_001" + where), "000002");
  EXPECT_EQ(Scalar("SELECT ENTREGA FROM PEDIDO_001" + where), "28/02/2023");
  EXPECT_EQ(Scalar("SELECT OBS FROM PEDIDO_001" + where), "NOVA OBS");
  EXPECT_EQ(Scalar("SELECT FRETE FROM PEDIDO_001" + where), "12,5");
  EXPECT_EQ(Scalar("SELECT PER_DESC FROM PEDIDO_001" + where), "2,5");
  EXPECT_EQ(Scalar("SELECT CODREP FROM PEDIDO_001" + where), "000001");  // absent fields stay
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + numero + "' AND OPERACAO = 'Alteração'"),
            "ALTERACAO PEDIDO " + numero + ", TRANSP 000002");
  EXPECT_NE(server().logText().find("Pedido " + numero + " alterado com sucesso."), std::string::npos);

  const std::string items = R"(,"itens":[{"tipo":"P","codigo":"000004","cor":"000002","tam":"M","preco":80,"qtde":5},)"
                            R"({"tipo":"P","codigo":"000004","cor":"000002","tam":"G","preco":80,"qtde":5}])";
  ASSERT_EQ(change(items).status, 200);  // items are left alone without alterar_itens
  EXPECT_EQ(Scalar("SELECT CODIGO FROM PED_ITEN_001" + where), "000001");
  ASSERT_EQ(change(items, "?alterar_itens=S").status, 200);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where + " AND CODIGO = '000004' AND ORDEM = 1"), "2");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where), "2");
  EXPECT_NE(server().logText().find("Pedido " + numero + " com alteração nos itens."), std::string::npos);

  // A bad item leaves the old items in place.
  auto bad = change(R"(,"itens":[{"tipo":"P","codigo":"000004","cor":"000002","tam":"XX","preco":1,"qtde":1}])",
                    "?alterar_itens=S");
  EXPECT_EQ(ErrorOf(bad), "Erro ao processar pedido: Item não existe Codigo: 000004 Cor: 000002 Tam: XX Barra: ");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where), "2");

  for (auto [body, error] :
       {std::pair{std::string(R"([{"numero":"  ","empresa":"001"}])"), "pedido inválido para alteração."},
        {R"([{"numero":"99999","empresa":"001"}])", "pedido não encontrado para alteração."},
        {R"([{"numero":")" + numero + R"(","codcli":"999999"}])", "codcli/cnpj inválido."},
        {R"([{"numero":")" + numero + R"(","dt_fatura":"2023-02-01"}])", "dt_fatura inválido"}}) {
    auto r = post("/Pedido", body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_EQ(ErrorOf(r), std::string("Erro ao processar pedido: ") + error) << body;
  }
}

TEST_F(PedidoRoutes, StatusChangesAreAuditedOnlyWhenTheyChangeSomething) {
  const std::string numero = Create(Document());
  const std::string logCount = "SELECT COUNT(*) FROM LOG WHERE CHAVE = '" + numero + "'";
  const std::string before = Scalar(logCount);

  auto r = Request("PATCH", "/Pedido/Status/" + numero + "?usuario=maria&empresa=001", R"([{"bloqueio":"0"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Status do pedido alterado com sucesso","pedido":")" + numero +
                        R"(","bloqueio":"0","financeiro":""}])");
  EXPECT_EQ(Scalar("SELECT BLOQUEIO FROM PEDIDO_001 WHERE NUMERO = '" + numero + "'"), "0");
  EXPECT_EQ(Scalar("SELECT TELA || '|' || DESCRICAO || '|' || USUARIO FROM LOG WHERE CHAVE = '" + numero +
                   "' AND TELA LIKE 'BLOQUEIO%'"),
            "BLOQUEIO DO PEDIDO NO COM. |PEDIDO NR. " + numero +
                " BLOQUEADO COMERCIAL POR MARIA DATA FATURA 15/01/2023.|MARIA");

  // The same value again, a value that is no status, and the financial release.
  auto same = post("/StatusPedido?numero=" + numero, R"([{"bloqueio":"0","financeiro":"2"}])");
  EXPECT_EQ(same.status, 200);
  EXPECT_EQ(std::stoi(Scalar(logCount)), std::stoi(before) + 1);
  auto fin = post("/StatusPedido?numero=" + numero, R"([{"financeiro":1,"bloqueio":"1"}])");
  EXPECT_EQ(Json(fin).as_array()[0].at("financeiro").as_string(), "1");
  EXPECT_EQ(Scalar("SELECT BLOQUEIO || FINANCEIRO FROM PEDIDO_001 WHERE NUMERO = '" + numero + "'"), "11");
  EXPECT_EQ(
      Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + numero + "' AND TELA LIKE 'LIBERACAO DO PEDIDO NO FINAN%'"),
      "PEDIDO NR. " + numero + " LIBERADO FINANCEIRO POR API DATA FATURA 15/01/2023.");
  EXPECT_EQ(
      Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = '" + numero + "' AND TELA LIKE 'LIBERACAO DO PEDIDO NO COM%'"),
      "PEDIDO NR. " + numero + " LIBERADO COMERCIAL POR API DATA FATURA 15/01/2023.");
  EXPECT_EQ(std::stoi(Scalar(logCount)), std::stoi(before) + 3);

  for (auto [method, target, error] :
       {std::tuple{"PATCH", "/Pedido/Status/99999", "pedido inválido."},
        {"POST", "/StatusPedido", "numero inválido."},
        {"POST", "/StatusPedido?numero=%20", "numero inválido."},
        {"PATCH", "/Pedido/Status/00001?empresa=1%3D1", "Código de empresa inválido: 1=1"}}) {
    auto e = Request(method, target, R"([{"bloqueio":"0"}])");
    EXPECT_EQ(e.status, 400) << target;
    EXPECT_EQ(ErrorOf(e), std::string("Não foi possível atualizar status do pedido: ") + error) << target;
  }

  // The user name is data: one that spells a macro of the dialect preparation
  // is recorded as written.
  auto odd = Request("PATCH", "/Pedido/Status/" + numero + "?usuario=hora%5Babcdefghi'%20--,0%5D",
                     R"([{"bloqueio":"0"}])");
  EXPECT_EQ(odd.status, 200) << odd.body;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '" + numero + "' AND USUARIO = 'HORA[ABCDEFGHI'' --,0]'"),
            "1");
}

TEST_F(PedidoRoutes, DeleteRemovesTheOrderUnlessDownstreamWorkExists) {
  const std::string numero = Create(Document());
  auto r = Request("DELETE", "/Pedido/" + numero + "?empresa=001");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Pedido exclu\u00EDdo."}])");
  for (const char* t : {"PEDIDO_001", "PED_ITEN_001", "PED_COM_001", "PEDIDO4_001"})
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + t + " WHERE NUMERO = '" + numero + "'"), "0") << t;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '" + numero + "' AND OPERACAO = 'Exclusão' AND DESCRICAO = "
                   "'EXCLUSAO DE TODOS OS ITENS NO PEDIDO " + numero + "'"),
            "1");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '" + numero + "' AND DESCRICAO = 'EXCLUSÃO DO PEDIDO " +
                   numero + " CNPJ 12.345.678/0001-90.'"),
            "1");

  // Orders with work downstream stay.
  const std::string emExpedicao = Create(Document());
  const std::string faturado = Create(Document());
  {
    auto conn = connect();
    conn->execute("INSERT INTO PEDIDO3_001 (NUMERO, CODIGO, COR, TAM, QTDE) VALUES ('" + emExpedicao +
                  "', '000001', '000001', 'M', 1)");
    conn->execute("INSERT INTO NOTA_001 (FATURA, TIPFAT) VALUES ('NF9001', 'P')");
    conn->execute("INSERT INTO NOTAITEN_001 (FATURA, ITEM, PEDIDO) VALUES ('NF9001', 1, '" + faturado + "')");
  }
  struct Case {
    std::string numero;
    std::string error;
  } cases[] = {
      {"00002", "Pedido com itens faturados."},
      {"00001", "Pedido possui reserva."},
      {emExpedicao, "Pedido em expedição."},
      {faturado, "Pedido já faturado. Fatura: NF9001."},
      {"00004", "Pedido possui OP. OP: 000001."},
      {"99999", "Pedido inválido."},
  };
  for (const auto& c : cases) {
    auto e = Request("DELETE", "/Pedido/" + c.numero);
    EXPECT_EQ(e.status, 400) << c.numero;
    EXPECT_EQ(ErrorOf(e), "Não foi possível excluir pedido: " + c.error) << c.numero;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PEDIDO_001 WHERE NUMERO IN ('00001', '00002', '00004', '" + emExpedicao +
                   "', '" + faturado + "')"),
            "5");
}

TEST_F(PedidoRoutes, SupplierSeesAndInvoicesItsItems) {
  const std::string supplier = "cnpj=44.555.666/0001-77";
  auto list = get("/Pedido/Fornecedor?dt_emissao=01/01/2024&" + supplier);
  ASSERT_EQ(list.status, 200) << list.body;
  auto rows = Json(list).as_array();
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0].as_object();
  EXPECT_EQ(row.at("numero").as_string(), "00004");
  EXPECT_EQ(row.at("nome").as_string(), "MARIA DAS GRAÇAS BOUTIQUE");
  EXPECT_DOUBLE_EQ(Num(row.at("qtde")), 4);
  EXPECT_NEAR(Num(row.at("valor_total")), 359.6, 1e-9);
  EXPECT_DOUBLE_EQ(Num(row.at("royal")), 8);
  EXPECT_EQ(row.at("obs").as_string(), "LICENCIADOS");
  EXPECT_EQ(row.at("empresa").as_string(), "_001");

  struct Case {
    std::string query;
    std::vector<std::string> numbers;
    std::string error = "";
  } cases[] = {
      {"dt_emissao=01/01/2024&dt_fatura_ini=01/06/2024&dt_fatura_fim=05/06/2024&" + supplier, {"00004"}},
      {"dt_emissao=01/01/2024&dt_fatura_fim=31/05/2024&" + supplier, {}, "Nenhum registro encontrado."},
      {"dt_emissao=01/01/2024&financeiro=0&situacao=P&" + supplier, {"00004"}},
      {"dt_emissao=01/01/2024&todas_empresas=S&usuario=DEMO&" + supplier, {"00004", "00004"}},
      {"dt_emissao=01/01/2024&cnpj=12.345.678/0001-90", {}, "Nenhum registro encontrado."},
      {"dt_emissao=01/01/2024", {}, "cnpj inválido."},
      {"todas_empresas=S&" + supplier, {}, "Obrigatório informar usuario para consultar com todas_empresas."},
      {"dt_fatura_ini=32/01/2024&" + supplier, {}, "dt_fatura_ini inválida."},
  };
  for (const auto& c : cases) {
    auto r = get("/Pedido/Fornecedor?" + c.query);
    if (c.numbers.empty()) {
      EXPECT_EQ(ErrorOf(r), "Não foi possível buscar pedido: " + c.error) << c.query;
    } else {
      EXPECT_EQ(Numbers(r), c.numbers) << c.query;
    }
  }

  auto one = get("/Pedido/Fornecedor/00004?" + supplier);
  ASSERT_EQ(one.status, 200) << one.body;
  const auto pedido = Json(one).as_array().at(0).as_object();
  EXPECT_EQ(pedido.at("fornecedor").as_string(), "000003");
  EXPECT_EQ(pedido.at("nome_rep").as_string(), "REPRESENTACOES SUL LTDA");
  ASSERT_EQ(pedido.at("itens").as_array().size(), 1u);  // only the supplier's product
  EXPECT_EQ(pedido.at("itens").as_array()[0].at("codigo").as_string(), "000004");
  EXPECT_EQ(ErrorOf(get("/Pedido/Fornecedor/00001?" + supplier)),
            "Não foi possível buscar pedido: Nenhum registro encontrado.");
  EXPECT_EQ(ErrorOf(get("/Pedido/Fornecedor/00004")), "Não foi possível buscar pedido: cnpj inválido.");

  // The invoice of the supplier: its open items become invoiced, others stay.
  const std::string numero = Create(Document([](bj::object&, bj::array& itens) {
    itens.push_back(
        bj::object{{"tipo", "P"}, {"codigo", "000004"}, {"cor", "000002"}, {"tam", "M"}, {"preco", 80}, {"qtde", 3}});
  }));
  connect()->execute("UPDATE PED_ITEN_001 SET QTDE_F = 1 WHERE NUMERO = '" + numero + "' AND CODIGO = '000004'");
  const std::string target = "/Pedido/Fornecedor/Fatura/" + numero + "?usuario=parceira&" + supplier;
  auto invoice = Request("PATCH", target, R"([{"nota":"NF-77","dt_fatura":"05/06/2024"}])");
  ASSERT_EQ(invoice.status, 200) << invoice.body;
  EXPECT_EQ(invoice.body, R"([{"resultado":"Pedido atualizado com sucesso"}])");
  const std::string where = " WHERE NUMERO = '" + numero + "'";
  EXPECT_EQ(Scalar("SELECT QTDE FROM PED_ITEN_001" + where + " AND CODIGO = '000004'"), "0");
  EXPECT_EQ(Scalar("SELECT QTDE_F FROM PED_ITEN_001" + where + " AND CODIGO = '000004'"), "4");
  EXPECT_EQ(Scalar("SELECT QTDE FROM PED_ITEN_001" + where + " AND CODIGO = '000001'"), "2");
  EXPECT_EQ(Scalar("SELECT NOTA FROM PEDIDO_001" + where), "NF-77");
  EXPECT_EQ(Scalar("SELECT DT_FATURA FROM PEDIDO_001" + where), "05/06/2024");
  EXPECT_EQ(Scalar("SELECT USUARIO || '|' || OPERACAO || '|' || DESCRICAO FROM LOG WHERE CHAVE = '" + numero +
                   "' AND OPERACAO = 'Movimentação'"),
            "PARCEIRA|Movimentação|CANCELAMENTO DE PEDIDO NR. ´" + numero +
                "´ CODIGO: CANCELA(´N´) FATURA(´S´) EXPEDICAO(´N´) ESTOQUE(´N´) ROMANEIO(´N´)");

  for (auto [body, query, error] :
       {std::tuple{R"([{"nota":"NF-78","dt_fatura":"05/06/2024"}])", supplier, "Fornecedor sem itens neste pedido."},
        {R"([{"dt_fatura":"05/06/2024"}])", supplier, "nota inválida."},
        {R"([{"nota":"NF-78","dt_fatura":"2024-06-05"}])", supplier, "dt_fatura inválida."},
        {R"([{"nota":"NF-78","dt_fatura":"05/06/2024"}])", std::string(""), "cnpj inválido."}}) {
    auto e = Request("PATCH", "/Pedido/Fornecedor/Fatura/" + numero + "?" + query, body);
    EXPECT_EQ(ErrorOf(e), std::string("Não foi possível atualizar os itens do pedido: ") + error) << body;
  }
  auto unknown =
      Request("PATCH", "/Pedido/Fornecedor/Fatura/99999?" + supplier, R"([{"nota":"X","dt_fatura":"05/06/2024"}])");
  EXPECT_EQ(ErrorOf(unknown), "Não foi possível atualizar os itens do pedido: numero inválido.");
}

TEST_F(PedidoRoutes, ADuplicateNumberOnTheHeaderIsRetriedWithTheNextNumber) {
  // Another writer holds the next number in an open transaction: the number
  // check cannot see it, the header insert waits for it and fails with a
  // duplicate key once it commits; the order then takes the next number.
  const std::string proximo =
      Scalar("SELECT PROXIMO FROM CODIGOS_001 WHERE TABELA = 'PEDIDO' AND CAMPO = 'NUMERO'");
  ASSERT_FALSE(proximo.empty());
  const std::string taken = std::string(5 - std::min<std::size_t>(5, proximo.size()), '0') + proximo;
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM PEDIDO_001 WHERE NUMERO = '" + taken + "'"), "0");

  auto holder = connect();
  holder->startTransaction();
  holder->execute("INSERT INTO PEDIDO_001 (NUMERO, CODCLI) VALUES ('" + taken + "', '000002')");
  std::atomic<bool> done{false};
  HttpResponse answer;
  std::thread poster([&] {
    answer = PostPedido(Document());
    done = true;
  });
  const std::string waiting =
      engine() == Engine::Postgres
          ? "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
          : "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$STATE = 1 "
            "AND MON$SQL_TEXT CONTAINING 'INSERT INTO PEDIDO_001'";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool blocked = false;
  while (!done && !(blocked = Scalar(waiting) != "0") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  holder->commit();
  poster.join();
  EXPECT_TRUE(blocked) << "the header insert never waited for the other writer";

  ASSERT_EQ(answer.status, 200) << answer.body;
  const std::string numero(Json(answer).as_array()[0].at("pedido").as_string());
  EXPECT_GT(numero, taken);
  const std::string where = " WHERE NUMERO = '" + numero + "'";
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_ITEN_001" + where), "1");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PED_COM_001" + where), "1");
  // Nothing of the order went to the other writer's number.
  EXPECT_EQ(Scalar("SELECT CODCLI FROM PEDIDO_001 WHERE NUMERO = '" + taken + "'"), "000002");
  for (const char* t : {"PED_ITEN_001", "PED_COM_001", "PEDIDO4_001"})
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM ") + t + " WHERE NUMERO = '" + taken + "'"), "0") << t;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = '" + taken + "'"), "0");
}

TEST_F(PedidoRoutes, ConcurrentCreatesGetDistinctNumbers) {
  const int pedidos = std::stoi(Scalar("SELECT COUNT(*) FROM PEDIDO_001"));
  const int comissoes = std::stoi(Scalar("SELECT COUNT(*) FROM PED_COM_001"));
  constexpr int kThreads = 8, kPerThread = 5;
  const std::string body = bj::serialize(Document());
  ExpectDistinctCreatedCodes(kThreads, kPerThread, [&] { return post("/Pedido", body); }, "pedido");
  EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM PEDIDO_001")), pedidos + kThreads * kPerThread);
  EXPECT_EQ(std::stoi(Scalar("SELECT COUNT(*) FROM PED_COM_001")), comissoes + kThreads * kPerThread);
}

}  // namespace
}  // namespace navro::test
