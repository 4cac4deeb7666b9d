// Shop-floor decisions without database: work tickets, the situation a
// finish leaves, and elapsed clock times.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Services/ProducaoRules.h"

namespace navro::services {
namespace {

TEST(ProducaoRules, ReadsWorkTickets) {
  struct Case {
    const char* barra;
    std::optional<TicketProducao> ticket;  // nullopt: refused
  } cases[] = {
      {"000301*000002*MT0001*01*002", TicketProducao{"000301", "000002", "MT0001", "01", "002"}},
      {"000301*000002*MT0001*01*002*X", TicketProducao{"000301", "000002", "MT0001", "01", "002"}},
      {"000301 000002*MT0001  01*002", TicketProducao{"000301", "000002", "MT0001", "01", "002"}},
      {"000301**MT0001*01*002", TicketProducao{"000301", "", "MT0001", "01", "002"}},
      {"000301*000002*MT0001*01*", TicketProducao{"000301", "000002", "MT0001", "01", ""}},
      {"000301*000002*MT0001*01", std::nullopt},
      {"000301*000002*MT0001*01 ", std::nullopt},
      {"", std::nullopt},
      {"****", TicketProducao{}},
      {"***", std::nullopt},
  };
  for (const auto& c : cases) {
    if (!c.ticket) {
      EXPECT_THROW(LerTicketProducao(c.barra), std::runtime_error) << c.barra;
      continue;
    }
    TicketProducao t = LerTicketProducao(c.barra);
    EXPECT_EQ(t.numero, c.ticket->numero) << c.barra;
    EXPECT_EQ(t.produto, c.ticket->produto) << c.barra;
    EXPECT_EQ(t.insumo, c.ticket->insumo) << c.barra;
    EXPECT_EQ(t.posicao, c.ticket->posicao) << c.barra;
    EXPECT_EQ(t.setor, c.ticket->setor) << c.barra;
  }
  try {
    LerTicketProducao("1*2*3*4");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Código de barras inválido.");
  }
}

TEST(ProducaoRules, OrderOfAPieceRateTicket) {
  EXPECT_EQ(OrdemDoTicketTerceiro("000301"), "000301");
  EXPECT_EQ(OrdemDoTicketTerceiro("00030199"), "000301");
  EXPECT_THROW(OrdemDoTicketTerceiro("00030"), std::runtime_error);
  EXPECT_THROW(OrdemDoTicketTerceiro(""), std::runtime_error);
}

TEST(ProducaoRules, SituationAfterAFinish) {
  struct Case {
    double qtde, qtdeB, q;
    std::optional<std::string> situacao;
  } cases[] = {
      {30, 20, 10, "B"}, {30, 20, 5, "P"}, {30, 20, 11, std::nullopt},
      {30, 0, 0, "P"},   {30, 30, 0, "B"}, {0, 0, 0, "B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SituacaoDaBaixa(c.qtde, c.qtdeB, c.q), c.situacao) << c.qtde << " " << c.qtdeB << " " << c.q;
  EXPECT_EQ(SituacaoAposRetrabalho(5, 0, 7), "B");
  EXPECT_EQ(SituacaoAposRetrabalho(5, 0, 4), "P");
}

TEST(ProducaoRules, ClockTexts) {
  struct Case {
    const char* clock;
    std::optional<int> segundos;
  } cases[] = {
      {"08:00", 8 * 3600},       {"8:05", 8 * 3600 + 300}, {"22:30:15", 22 * 3600 + 1800 + 15},
      {" 00:00:00 ", 0},         {"23:59:59", 86399},      {"24:00", std::nullopt},
      {"12:60", std::nullopt},   {"12", std::nullopt},     {"12:5", std::nullopt},
      {"ab:cd", std::nullopt},   {"", std::nullopt},       {"12:00:00:00", std::nullopt},
      {"12:00:", std::nullopt},  {"-1:00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SegundosDoDia(c.clock), c.segundos) << c.clock;
  EXPECT_EQ(TextoDoRelogio(0), "00:00:00");
  EXPECT_EQ(TextoDoRelogio(86399), "23:59:59");
  EXPECT_EQ(SegundosDoDia(utils::Time{22, 30, 15}), 22 * 3600 + 1800 + 15);
}

TEST(ProducaoRules, PostedQuantities) {
  const struct {
    const char* texto;
    double qtde;
  } ok[] = {{"", 0}, {" ", 0}, {"12", 12}, {" 2.5 ", 2.5}, {"2,5", 2.5}, {"0", 0}};
  for (const auto& c : ok) EXPECT_DOUBLE_EQ(QuantidadeApontada(c.texto), c.qtde) << c.texto;
  for (const char* bad : {"-1", "abc", "1.2.3", "1,2,3"})
    EXPECT_THROW(QuantidadeApontada(bad), std::runtime_error) << bad;
}

TEST(ProducaoRules, ElapsedHoursWrapAtMidnight) {
  auto h = [](const char* a, const char* b) { return HorasDecorridas(*SegundosDoDia(a), *SegundosDoDia(b)); };
  EXPECT_DOUBLE_EQ(h("22:30", "01:15"), 2.75);
  EXPECT_DOUBLE_EQ(h("08:00", "12:30"), 4.5);
  EXPECT_DOUBLE_EQ(h("08:00", "08:00"), 0);
  EXPECT_DOUBLE_EQ(h("08:00:00", "08:00:20"), 0.0056);
  EXPECT_DOUBLE_EQ(h("12:00", "11:59"), 23.9833);
}

}  // namespace
}  // namespace navro::services
