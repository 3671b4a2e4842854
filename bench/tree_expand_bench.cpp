// deps: qv_app_ui
// Expanding every node of the editor's tree: 200 archetypes of about 100
// nodes each (20,000 in all), through the editor's tree model and through a plain
// QStandardItemModel of the same shape and texts, in the same view; and the
// whole of it, the editor opening the collection and expanding every node
// beside a QStandardItemModel filled with the same rows and icons and expanded.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStyle>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

#include "app/archetype_editor_form.h"
#include "app/archetype_tree_model.h"
#include "app/collection_files.h"
#include "app/editor_prompt.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "generated_archetypes.h"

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

// 200 archetypes of about 100 nodes (each element shows its value below it).
Ref<IArchetypeCollection> Generated() { return bench::GeneratedArchetypes(200); }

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
    // Made and shown here, so that what Qt sets up for it outlives the
    // fixture's widgets at exit.
    form = std::make_unique<TfrmArchetypeEdit>(std::make_unique<TQtEditorPrompt>(nullptr),
                                               std::make_unique<TArchetypeXmlFiles>());
    form->resize(1350, 690);
    form->show();
  }
  // Before any widget.
  QApplication& app = App();
  Ref<IArchetypeCollection> collection;
  TArchetypeTreeModel ours;
  QStandardItemModel plain;
  QTreeView view;
  int nodes = 0;
  std::unique_ptr<TfrmArchetypeEdit> form;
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

// A row as the plain model is filled with it: text, tip and which icon.
struct TRow {
  QString text, tip;
  bool group = false;
  std::vector<TRow> children;
};

void CaptureRows(const QAbstractItemModel& from, const QModelIndex& parent, std::vector<TRow>& to) {
  for (int r = 0; r < from.rowCount(parent); ++r) {
    const QModelIndex i = from.index(r, 0, parent);
    TRow row{i.data().toString(), i.data(Qt::ToolTipRole).toString(), from.rowCount(i) > 0, {}};
    CaptureRows(from, i, row.children);
    to.push_back(std::move(row));
  }
}

void Fill(const std::vector<TRow>& rows, QStandardItem& to, const QIcon& file, const QIcon& folder) {
  for (const TRow& row : rows) {
    auto* item = new QStandardItem(row.group ? folder : file, row.text);
    item->setToolTip(row.tip);
    item->setEditable(false);
    Fill(row.children, *item, file, folder);
    to.appendRow(item);
  }
}

// The editor's side: the form given a fresh collection of 200 archetypes,
// every node of its tree expanded and the first page of the tree drawn.
void BM_OpenAndExpandAllEditor(benchmark::State& state) {
  TfrmArchetypeEdit& form = *Fixture().form;
  QPixmap page(form.Tree()->size());
  for (auto _ : state) {
    state.PauseTiming();
    Ref<IArchetypeCollection> collection = Generated();
    state.ResumeTiming();
    form.SetCollection(std::move(collection));
    form.Tree()->expandAll();
    form.Tree()->render(&page);
    benchmark::DoNotOptimize(form.Tree()->indexBelow(form.TreeModel()->index(0, 0)));
  }
}
BENCHMARK(BM_OpenAndExpandAllEditor)->Unit(benchmark::kMillisecond);

// The yardstick: a new QStandardItemModel filled with the same rows and
// icons, shown in the view and expanded, the old one freed.
void BM_FillAndExpandAllStandardItemModel(benchmark::State& state) {
  TFixture& f = Fixture();
  std::vector<TRow> rows;
  CaptureRows(f.ours, {}, rows);
  const QIcon file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  QPixmap page(f.view.size());
  auto model = std::make_unique<QStandardItemModel>();
  for (auto _ : state) {
    auto next = std::make_unique<QStandardItemModel>();
    Fill(rows, *next->invisibleRootItem(), file, folder);
    f.view.setModel(next.get());
    model = std::move(next);
    f.view.expandAll();
    f.view.render(&page);
    benchmark::DoNotOptimize(f.view.indexBelow(model->index(0, 0)));
  }
  f.view.setModel(nullptr);
}
BENCHMARK(BM_FillAndExpandAllStandardItemModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
