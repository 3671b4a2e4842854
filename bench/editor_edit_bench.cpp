// deps: qv_app_ui
// One edit in the editor (a node moved down and back up, through the form's
// own operations) with 20 and with 200 archetypes open: the cost of an edit
// must not grow with the collection. Opening is measured beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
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
  static char name[] = "editor_edit_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

Ref<IArchetypeCollection> Generated(int archetypes) { return bench::GeneratedArchetypes(archetypes); }

std::unique_ptr<TfrmArchetypeEdit> Form() {
  App();
  return std::make_unique<TfrmArchetypeEdit>(std::make_unique<TQtEditorPrompt>(nullptr), std::make_unique<TArchetypeXmlFiles>());
}

// The first node below parent, depth first, that shows the text.
QModelIndex FindFirst(const QAbstractItemModel& model, const QModelIndex& parent, const QString& text) {
  for (int r = 0; r < model.rowCount(parent); ++r) {
    const QModelIndex i = model.index(r, 0, parent);
    if (i.data().toString() == text) return i;
    const QModelIndex below = FindFirst(model, i, text);
    if (below.isValid()) return below;
  }
  return {};
}

void BM_EditorEdit(benchmark::State& state) {
  auto form = Form();
  form->SetCollection(Generated(static_cast<int>(state.range(0))));
  // The first group of the first archetype's definition (the archetype's
  // description and other parts come before the definition).
  const QModelIndex node = FindFirst(*form->TreeModel(), form->TreeModel()->index(0, 0), "GROUP 0");
  if (!node.isValid()) return state.SkipWithError("no group node");
  form->Tree()->setCurrentIndex(node);
  for (auto _ : state) {
    form->MoveDown();
    form->MoveUp();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EditorEdit)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_EditorOpen(benchmark::State& state) {
  auto form = Form();
  for (auto _ : state) {
    state.PauseTiming();
    Ref<IArchetypeCollection> c = Generated(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    form->SetCollection(c);
  }
}
BENCHMARK(BM_EditorOpen)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
