// The quality check types with their sampling plans and checklists, on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class QualityCheckTypeRoutes : public ServerWithDatabase {};

TEST_F(QualityCheckTypeRoutes, ListsEveryTypeWithItsSamplingRowsAndChecklist) {
  for (const char* target : {"/TipoInspecao", "/TipoInspecaoLista"}) {
    auto r = get(target);
    ASSERT_EQ(r.status, 200) << target << " " << r.body;
    auto types = Json(r).as_array();
    ASSERT_EQ(types.size(), 2u) << target;

    const auto& finalType = types[0].as_object();
    EXPECT_EQ(finalType.at("codigo").as_string(), "01");
    EXPECT_EQ(finalType.at("descricao").as_string(), "FINAL");
    const auto& samples = finalType.at("qtde_amostra").as_array();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FALSE(samples[0].as_object().contains("tipo_insp"));
    EXPECT_EQ(boost::json::serialize(samples[1]),
              R"({"qtde_min":51,"qtde_max":500,"qtde_amostra":32,"qtde_def":2})");
    const auto& checklist = finalType.at("checklist").as_array();
    ASSERT_EQ(checklist.size(), 2u);
    EXPECT_EQ(boost::json::serialize(checklist[0]),
              R"({"campo":"COSTURA","descricao":"COSTURA FIRME","ordem":1})");
    EXPECT_EQ(checklist[1].as_object().at("campo").as_string(), "ETIQUETA");

    // A type without sampling rows nor checklist still lists, with empty arrays.
    const auto& cut = types[1].as_object();
    EXPECT_EQ(cut.at("codigo").as_string(), "02");
    EXPECT_TRUE(cut.at("qtde_amostra").as_array().empty());
    EXPECT_TRUE(cut.at("checklist").as_array().empty());
  }
}

TEST_F(QualityCheckTypeRoutes, NoTypesIsReportedWithTheMessageAlone) {
  // Company 002 is left without types; the other tests use company 001.
  connect()->execute(db::Query("DELETE FROM DEF_TIPO_002"));
  auto r = get("/TipoInspecao?empresa=002");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, R"([{"method-error-400":"Nenhum registro encontrado."}])");
}

}  // namespace
}  // namespace navro::test
