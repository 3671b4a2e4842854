// deps: qv_forms_ui
// "Preview as HTML" of an archetype of many elements: the form produced and
// laid out by the viewer, at sizes ten times apart.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <string>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "forms/ui/archetyped_html_form.h"
#include "report/ui/html_view.h"

namespace qv {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "archetype_preview_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// One entry of groups of ten string, Boolean and date elements.
Ref<IArchetypeCollection> WideArchetype(int elements) {
  auto c = MakeRef<TArchetypeCollection>();
  const std::string id = "openEHR-EHR-OBSERVATION.wide.v1";
  TArchetype* a = c->NewArchetype(id);
  a->SetArchetypeID(id);
  auto entry = CreateDataGroup(*a);
  entry->SetOpenEHRName("OBSERVATION");
  entry->SetLocalCode("at0000");
  auto* root = static_cast<TDataGroup*>(a->GetDefinition()->GetRootGroup()->AddItem(std::move(entry)));
  const TcADLMatchType kinds[] = {TcADLMatchType::mtString, TcADLMatchType::mtBoolean, TcADLMatchType::mtDate};
  TDataGroup* group = nullptr;
  for (int i = 0; i < elements; ++i) {
    if (i % 10 == 0) {
      auto g = CreateDataGroup(*a);
      g->SetOpenEHRName("CLUSTER");
      group = static_cast<TDataGroup*>(root->AddItem(std::move(g)));
    }
    auto element = CreateDataElement(*a);
    element->SetOpenEHRName("ELEMENT");
    element->SetADLMatchType(kinds[i % 3]);
    group->AddItem(std::move(element));
  }
  return c;
}

void BM_PreviewAsHTML(benchmark::State& state) {
  App();
  Ref<IArchetypeCollection> c = WideArchetype(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TfrmArchetypedHTML form;
    form.ShowArchetype(c, 0);
    benchmark::DoNotOptimize(form.HTMLViewer()->document()->documentLayout()->documentSize());
    // What the event loop would deliver before the form is closed.
    QCoreApplication::sendPostedEvents();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreviewAsHTML)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
