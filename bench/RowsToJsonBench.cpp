// RowsToJSON and the JSON writer over one 300-row page of a wide table
// (30 columns of the usual kinds, some nulls): the per-request conversion cost
// of a list route.
#include <benchmark/benchmark.h>

#include "Converter/Converter.h"
#include "Platform/Json/Writer.h"

namespace {

using navro::db::DataSet;
using navro::db::Field;
using navro::db::FieldKind;

DataSet WidePage(int rows) {
  const FieldKind kinds[] = {FieldKind::Text, FieldKind::Integer, FieldKind::FmtBCD, FieldKind::Date,
                             FieldKind::Text, FieldKind::Float,   FieldKind::Time,   FieldKind::Text,
                             FieldKind::LargeInt, FieldKind::Memo};
  DataSet ds;
  for (int c = 0; c < 30; ++c) ds.addField(Field{"COLUNA_" + std::to_string(c), kinds[c % 10], 60});
  for (int r = 0; r < rows; ++r) {
    ds.append();
    for (int c = 0; c < 30; ++c) {
      auto& v = ds.value(static_cast<std::size_t>(c));
      if ((r + c) % 11 == 0) continue;  // null
      switch (kinds[c % 10]) {
        case FieldKind::Text: v = std::string("Descrição do item ") + std::to_string(r) + " / coluna"; break;
        case FieldKind::Memo: v = std::string("Observação longa com acentuação: ação, São Paulo, Maringá."); break;
        case FieldKind::Integer: case FieldKind::LargeInt: v = std::int64_t{r * 1000 + c}; break;
        case FieldKind::FmtBCD: case FieldKind::Float: v = r * 1.25 + c / 100.0; break;
        case FieldKind::Date: v = navro::db::Date{2024, 1 + r % 12, 1 + r % 28}; break;
        case FieldKind::Time: v = navro::db::Time{r % 24, r % 60, c % 60, 0}; break;
        default: break;
      }
    }
  }
  return ds;
}

void BM_RowsToJSON(benchmark::State& state) {
  const DataSet page = WidePage(300);
  for (auto _ : state) {
    auto rows = navro::converter::TConverter::ForDataSet(page).RowsToJSON(navro::converter::ncLowerCase);
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_RowsToJSON)->Unit(benchmark::kMicrosecond);

void BM_RowsToJSONAndWrite(benchmark::State& state) {
  const DataSet page = WidePage(300);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto rows = navro::converter::TConverter::ForDataSet(page).RowsToJSON(navro::converter::ncLowerCase);
    std::string text = navro::json::WriteJson(*rows);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * 300);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RowsToJSONAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
