// The carried archetypes' rules as a user meets them: the archetype in the
// preview's editor box, answers given through the panels'
// own controls (numbers typed, Yes/No and coded choices clicked), what the
// rules conclude read from the panels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cmath>
#include <functional>

#include "app/archetype_preview_form.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/embedded_archetypes.h"
#include "forms/ui/archetype_panel.h"
#include "forms/ui/coded_panels.h"
#include "forms/ui/data_element_panel.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "gello/bindings/ocl_model.h"
#include "gello/values/ocl_number.h"
#include "platform/ui/qt_text.h"
#include "type_over.h"

namespace qv {
namespace {

class CarriedArchetypeForm : public ::testing::Test {
 protected:
  // A fresh form of the carried archetype: nothing answered.
  void Open(const char* name = "CEN-CDAI.v1") {
    std::string text;
    ASSERT_TRUE(CreateArchetypeFinder()->FindArchetype(name, text));
    collection = new TArchetypeCollection;
    collection->LoadFromString(text, name);
    form = std::make_unique<TfrmArchetypePreview>();
    TQvArchetypeEditorBox* box = form->QvArchetypeEditorBox1();
    box->GetController()->SetOCLModel(MakeRef<TOCLModel>());
    box->AddArchetype(collection, 0);
    box->GetRootPanel()->Command(pcFrameController, "", 0, "");
    box->GetRootPanel()->Command(pcHostCommand, "GLIF", 0, "");
    ASSERT_TRUE(test::ShowWindow(form.get()));
  }

  TArchetypePanel* Panel(const std::string& code) {
    std::function<TArchetypePanel*(TArchetypePanel*)> find = [&](TArchetypePanel* p) -> TArchetypePanel* {
      if (p->GetItem() && p->GetItem()->GetLocalCode() == code) return p;
      for (int i = 0; i < p->Children().Count(); ++i)
        if (TArchetypePanel* found = find(p->Children().Items(i))) return found;
      return nullptr;
    };
    TArchetypePanel* p = find(form->QvArchetypeEditorBox1()->GetRootPanel());
    EXPECT_TRUE(p) << code;
    return p;
  }
  // A number typed into the element's first edit the user can reach.
  void Type(const std::string& code, const char* number) {
    TArchetypePanel* p = Panel(code);
    ASSERT_TRUE(p) << code;
    if (auto* pq = dynamic_cast<TPQArchetypePanel*>(p)) {
      ASSERT_TRUE(test::TypeOver(pq->ValueEdit(), number));
      return;
    }
    for (QLineEdit* edit : p->findChildren<QLineEdit*>())
      if (edit->isVisible() && !edit->isReadOnly()) {
        ASSERT_TRUE(test::TypeOver(edit, number));
        return;
      }
    ADD_FAILURE() << code << " has no edit";
  }
  // The radio button with the caption clicked.
  void Click(const std::string& code, const char* caption) {
    TArchetypePanel* p = Panel(code);
    ASSERT_TRUE(p) << code;
    for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
      if (b->text() == caption) {
        ASSERT_TRUE(test::Click(b));
        return;
      }
    ADD_FAILURE() << code << " offers no " << caption;
  }
  double Score() {
    Ref<IOCLAny> value = Panel("at0026")->GetValue();
    Ref<IOCLReal> real = Supports<IOCLReal>(value);
    EXPECT_TRUE(real) << (value ? value->AsString() : "nil");
    return real ? real->GetValue() : -1;
  }

  Ref<IArchetypeCollection> collection;
  std::unique_ptr<TfrmArchetypePreview> form;
};

// Items: at0003 sex, at0004 stools, at0005 pain, at0006 well-being,
// at0011-at0016 complications, at0017 opiates, at0018 abdominal mass,
// at0019/at0020 haematocrit (male/female), at0024/at0025 standard and
// actual weight.
TEST_F(CarriedArchetypeForm, TheCDAIScoreFollowsTheAnswersGivenInTheForm) {
  struct TAnswer {
    const char* code;
    const char* number;  // typed when set
    const char* choice;  // clicked otherwise
  };
  struct TCase {
    const char* what;
    std::vector<TAnswer> answers;
    double score;
  };
  const TCase cases[] = {
      {"stools alone", {{"at0004", "10", nullptr}}, 20},
      // Yes on a complication counts 20.
      {"one complication", {{"at0004", "10", nullptr}, {"at0011", nullptr, "Yes"}}, 40},
      {"a complication answered No", {{"at0004", "10", nullptr}, {"at0011", nullptr, "No"}}, 20},
      // 20 + 35 + 98 + 6 x (47 - 40) + 10 x 5 + 20 + 30
      {"male, definite mass, arthritis and opiates",
       {{"at0003", nullptr, "Male"},
        {"at0004", "10", nullptr},
        {"at0005", "7", nullptr},
        {"at0006", "14", nullptr},
        {"at0019", "40", nullptr},
        {"at0018", nullptr, "Definite"},
        {"at0011", nullptr, "Yes"},
        {"at0017", nullptr, "Yes"}},
       295},
      // Every complication and the weight: 6 x 20 + 30 + 10 x 2
      // + 6 x (42 - 39) + 100 x (1 - 54 / 60).
      {"female, all complications, weighed",
       {{"at0003", nullptr, "Female"},
        {"at0011", nullptr, "Yes"},
        {"at0012", nullptr, "Yes"},
        {"at0013", nullptr, "Yes"},
        {"at0014", nullptr, "Yes"},
        {"at0015", nullptr, "Yes"},
        {"at0016", nullptr, "Yes"},
        {"at0017", nullptr, "Yes"},
        {"at0018", nullptr, "Questionable"},
        {"at0020", "39", nullptr},
        {"at0024", "60", nullptr},
        {"at0025", "54", nullptr}},
       120 + 30 + 20 + 18 + 10},
  };
  for (const TCase& c : cases) {
    Open();
    for (const TAnswer& a : c.answers) {
      if (a.number)
        Type(a.code, a.number);
      else
        Click(a.code, a.choice);
    }
    // Typed numbers count after the panels' quiet time.
    static_cast<void>(QTest::qWaitFor([&] { return std::abs(Score() - c.score) < 1e-9; }, 3000));
    EXPECT_NEAR(Score(), c.score, 1e-9) << c.what;
  }
}

// The history's two visibility rules: "Time Ceased" and "Last Drank
// Alcohol" are asked only of someone who takes none now.
TEST_F(CarriedArchetypeForm, TheHistoryAsksWhenItStoppedOnlyOfSomeoneWhoStopped) {
  struct TCase {
    const char* current;  // the element typed into
    const char* amount;
    const char* asked;  // the element shown or hidden
    bool shown;
  };
  const TCase cases[] = {
      {"at0048", "0", "at0049", true},
      {"at0048", "5", "at0049", false},
      {"at0056", "0", "at0057", true},
      {"at0056", "3", "at0057", false},
  };
  for (const TCase& c : cases) {
    Open("CEN-PatientHistory.v1");
    Type(c.current, c.amount);
    TArchetypePanel* asked = Panel(c.asked);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->IsShown(), c.shown) << c.current << " " << c.amount;
  }
}

// No caption runs under its controls (which start at 300): a long one is
// shortened with its whole text in the tip, and messages use the whole.
TEST_F(CarriedArchetypeForm, CaptionsEndBeforeTheControls) {
  Open();
  int shortened = 0;
  for (const char* code : {"at0003", "at0004", "at0005", "at0006", "at0013", "at0017", "at0018", "at0026"}) {
    auto* element = dynamic_cast<TDataElementPanel*>(Panel(code));
    ASSERT_TRUE(element) << code;
    QLabel* label = element->GetLabel();
    EXPECT_LE(label->x() + label->width(), 300 - 6) << code;
    const QString whole = QString::fromUtf8(element->GetElement()->GetEnglishTerm().c_str());
    EXPECT_EQ(element->Caption().toLower(), whole.trimmed().toLower()) << code;
    if (label->text() != element->Caption()) {
      ++shortened;
      EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << code;
      EXPECT_EQ(label->toolTip(), element->Caption()) << code;
    }
  }
  EXPECT_GE(shortened, 2) << "the stools and the erythema captions are long";
}

}  // namespace
}  // namespace qv
