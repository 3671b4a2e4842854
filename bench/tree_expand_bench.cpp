// deps: qv_app_ui
// Expanding every node of the editor's tree: 200 archetypes of about 100
// nodes each (20,000 in all), through the editor's tree model and through a plain
// QStandardItemModel of the same shape and texts, in the same view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

#include "app/archetype_tree_model.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"

namespace qv {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "tree_expand_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// 200 archetypes of about 100 nodes: under each definition 9 groups of 5
// elements (each element shows its value below it).
Ref<IArchetypeCollection> Generated() {
  auto c = MakeRef<TArchetypeCollection>();
  for (int i = 0; i < 200; ++i) {
    const std::string id = "openEHR-EHR-CLUSTER.generated" + std::to_string(i) + ".v1";
    TArchetype* a = c->NewArchetype(id);
    a->SetArchetypeID(id);
    TDataGroup* root = a->GetDefinition()->GetRootGroup();
    for (int g = 0; g < 9; ++g) {
      auto group = CreateDataGroup(*a);
      group->SetOpenEHRName("GROUP " + std::to_string(g));
      auto* added = static_cast<TDataGroup*>(root->AddItem(std::move(group)));
      for (int e = 0; e < 5; ++e) {
        auto element = CreateDataElement(*a);
        element->SetOpenEHRName("ELEMENT " + std::to_string(e));
        added->AddItem(std::move(element));
      }
    }
  }
  return c;
}

void CopyRows(const QAbstractItemModel& from, const QModelIndex& parent, QStandardItem& to, int& count) {
  for (int r = 0; r < from.rowCount(parent); ++r) {
    const QModelIndex i = from.index(r, 0, parent);
    auto* item = new QStandardItem(i.data().toString());
    item->setData(i.data(Qt::DecorationRole), Qt::DecorationRole);
    item->setData(i.data(Qt::ToolTipRole), Qt::ToolTipRole);
    item->setEditable(false);
    ++count;
    CopyRows(from, i, *item, count);
    to.appendRow(item);
  }
}

struct TFixture {
  TFixture() {
    collection = Generated();
    ours.SetCollection(collection);
    CopyRows(ours, {}, *plain.invisibleRootItem(), nodes);
    view.setHeaderHidden(true);
    view.resize(500, 700);
    view.show();
  }
  // Before any widget.
  QApplication& app = App();
  Ref<IArchetypeCollection> collection;
  TArchetypeTreeModel ours;
  QStandardItemModel plain;
  QTreeView view;
  int nodes = 0;
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

// A model set afresh, every node expanded and the first page drawn.
void ExpandAll(benchmark::State& state, QAbstractItemModel& model, const std::function<void()>& reset) {
  TFixture& f = Fixture();
  QPixmap page(f.view.size());
  for (auto _ : state) {
    reset();
    f.view.setModel(&model);
    f.view.expandAll();
    f.view.render(&page);
    benchmark::DoNotOptimize(f.view.indexBelow(model.index(0, 0)));
    f.view.setModel(nullptr);
  }
  state.counters["nodes"] = f.nodes;
}

void BM_ExpandAllArchetypeTree(benchmark::State& state) {
  TFixture& f = Fixture();
  ExpandAll(state, f.ours, [&f] { f.ours.SetCollection(f.collection); });
}
BENCHMARK(BM_ExpandAllArchetypeTree)->Unit(benchmark::kMillisecond);

void BM_ExpandAllStandardItemModel(benchmark::State& state) {
  TFixture& f = Fixture();
  ExpandAll(state, f.plain, [] {});
}
BENCHMARK(BM_ExpandAllStandardItemModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
