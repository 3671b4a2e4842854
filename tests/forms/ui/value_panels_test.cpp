// The value and coded panels over a real archetype element and real
// widgets offscreen: what each writes to its OBX and reads back.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>
#include <QApplication>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "forms/ui/allow_archetype_panel.h"
#include "forms/ui/coded_panels.h"
#include "forms/ui/group_panels.h"
#include "forms/ui/panel_factory.h"
#include "gello/values/ocl_snomed_expression.h"
#include "gello/values/ocl_concept.h"
#include "forms/ui/value_panels.h"
#include "gello/values/gello_globals.h"
#include "gello/values/ocl_absolute_time.h"
#include "gello/values/ocl_coded_value.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "hl7/hl7_values.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "terminology/ui/hl7_series.h"
#include "qt_test_application.h"
#include "user_actions.h"
#include "report/report_templates.h"
#include "terminology/ui/snomed_lite_combo.h"
#include "terminology/ui/snomed_lookup_combo.h"

namespace qv {
namespace {

// One group with one element that carries no type of its own. The tests give it one at run time
// through SetADLMatchType, so the same archetype serves every kind of panel. SetUp finds the
// element as item 0 of the root's item 0, and a change of nesting here must be followed there.
const char* const kArchetype =
    "<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>test.v1</identifier></concept>"
    "<definition><DataGroup openEHR=\"OBSERVATION\" id=\"at0000\"><DataElement id=\"at0004\" /></DataGroup>"
    "</definition></archetype></qva:qvArchetypes>";

// Holds one archetype element and at most one panel over it. A test usually goes round in a
// circle: Make builds the panel for a constraint, the test acts on the widget, Write returns the
// OBX, the widget is emptied, and LoadFromOBX must bring the value back. Make overwrites the panel
// pointer, so a test that builds a second panel deletes the first one itself.
class ValuePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collection = MakeRef<TArchetypeCollection>();
    collection->LoadFromString(kArchetype, "memory.xml");
    TDataGroup* root = collection->GetArchetype(0)->GetDefinition()->GetRootGroup();
    element = static_cast<TDataElement*>(static_cast<TDataGroup*>(root->GetItem(0))->GetItem(0));
    box.resize(800, 600);
    // The editor box's font, which the panels are laid out for.
    QFont f("Tahoma");
    f.setPointSize(8);
    box.setFont(f);
    controller.SetArchetypeContainer(&box);
  }
  // Runs while the box, the controller and the collection still exist, so the panel goes before
  // the things it was created with. Deleting null does nothing, which covers a test that makes no
  // panel.
  void TearDown() override { delete panel; }

  // The panel the factory picks for the element once its constraint is set.
  template <class T>
  T* Make(TcADLMatchType kind, const std::function<void(TDomainDataType*)>& setup = nullptr, bool shown = true) {
    // Has to come before the setup: the match type decides which domain data type the element
    // hands out, and the setups cast that object to the class they expect, for example
    // TIntegerRangeData for mtIntegerRange.
    element->SetADLMatchType(kind);
    if (setup) setup(element->GetDomainDataType());
    // The factory chooses the class and T merely checks the choice. If it picks another one, the
    // cast below gives null and the failure text carries the name it chose.
    const std::string name = ChooseElementPanelClass(*element, "");
    panel = dynamic_cast<TDataElementPanel*>(CreateRegisteredObject(name));
    EXPECT_TRUE(panel) << name;
    panel->Create(nullptr, &box, &controller);
    panel->BindElement(element);
    panel->LoadSubtree(nullptr);
    if (shown) Show(panel);
    T* typed = dynamic_cast<T*>(panel);
    EXPECT_TRUE(typed) << name;
    return typed;
  }
  // The panel across the shown box, where the user acts on it.
  void Show(TArchetypePanel* p) {
    // Takes the width from the box but leaves the height to the panel, since several tests check
    // the height it gave itself.
    p->resize(box.width(), p->height());
    EXPECT_TRUE(test::ShowWindow(&box));
  }
  Ref<IOBX> Write() {
    // A new builder for each call, so the model holds this one write and OBX 0 is the panel's own.
    // A second Write does not add to the first. Null means that the panel wrote nothing, which
    // many tests check for.
    builder = std::make_unique<THL7ResultBuilder>(nullptr, 0, 4);
    // The path given here comes back as the observation sub-ID of the OBX, "1" in these tests.
    panel->WriteOwnValue(*builder, "1");
    THL7EditingModel& m = builder->GetModel();
    return m.GetOBXCount() > 0 ? m.GetOBXItem(0) : nullptr;
  }
  static Ref<IHL7CE> CE(const Ref<IOBX>& obx) {
    // Reads the first observation value as an object, not as text, and gives null when it is no
    // CE. The object is part of the OBX: the day score test changes its text and then reloads the
    // same OBX.
    return Supports<IHL7CE>(dynamic_cast<IOBXValues*>(obx.get())->GetObservationValue(0));
  }
  Ref<IOBX> NewOBX(const std::string& type, const std::string& value) {
    builder = std::make_unique<THL7ResultBuilder>(nullptr, 0, 4);
    Ref<IOBX> obx = builder->GetModel().AddOBX();
    // The type is set first because it decides what the value is: an OBX of type ED offers IHL7ED
    // even with an empty value, and one of type RP offers IHL7RP.
    obx->SetValue_Type(type);
    obx->SetObservation_Value(0, value);
    return obx;
  }

  Ref<IArchetypeCollection> collection;
  // Points into the collection, which owns it, so it is good only as long as the collection is.
  TDataElement* element = nullptr;
  QWidget box;
  TArchetypeUIController controller;
  // Owned by the fixture through a plain pointer: freed in TearDown, or by the test before it
  // makes the next one.
  TDataElementPanel* panel = nullptr;
  // Shared by Write and NewOBX, each of which replaces it. It is a member so that the model behind
  // a returned OBX outlives the call.
  std::unique_ptr<THL7ResultBuilder> builder;
};

// Takes the text in by three ways, the user's edit, an OBX and a rule's value, and expects the
// same plain string out of each.
TEST_F(ValuePanelTest, TextIsWrittenAsSTAndLoadsWithoutFraming) {
  auto* p = Make<TStringArchetypePanel>(TcADLMatchType::mtString);
  EXPECT_TRUE(p->Edit()->objectName().startsWith("edSTX_"));
  EXPECT_EQ(p->Edit()->geometry(), QRect(300, 0, 265, 21));
  EXPECT_FALSE(Write()) << "an empty text writes nothing";
  p->Edit()->setText("left arm");
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(obx->GetValue_Type(), "ST");
  EXPECT_EQ(obx->GetObservation_Value(0), "left arm");
  EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
  // Neither r nor the space is a hex digit, so the escapes end after two digits and the value is
  // "right arm" with one control character on either side of the first word. Loading drops both of
  // them.
  p->LoadFromOBX(NewOBX("FT", "\x02right\x03 arm"));
  EXPECT_EQ(p->Edit()->text(), "right arm");
  p->LoadFromOBX(NewOBX("NM", "5"));
  EXPECT_EQ(p->Edit()->text(), "right arm") << "other types are not text";
  p->SetFromValue(Ref<IOCLAny>(new TOCLString("from a rule")));
  EXPECT_EQ(Supports<IOCLString>(p->GetValue())->GetValue(), "from a rule");
}

// With both types allowed, the text itself decides: one line goes out as ST, and a line break
// makes it FT.
TEST_F(ValuePanelTest, FreeTextIsSTForOneLineAndFTForTwo) {
  // As made (a shown edit grows with its text); nothing here is the user's.
  auto* p = Make<TFreeTextArchetypePanel>(
      TcADLMatchType::mtAny, [](TDomainDataType* d) { d->SetHL7Datatypes({THL7Datatype::ST, THL7Datatype::FT}); },
      false);
  EXPECT_TRUE(p->Edit()->objectName().startsWith("edFTX_"));
  EXPECT_EQ(p->TopRow()->height(), 24);
  EXPECT_FALSE(Write());
  struct TCase {
    const char* text;
    const char* type;
  };
  for (const TCase& c : {TCase{"one line", "ST"}, TCase{"first\r\nsecond", "FT"}}) {
    p->Edit()->Clear();
    p->Edit()->SetHL7Text(c.text);
    Ref<IOBX> obx = Write();
    ASSERT_TRUE(obx) << c.text;
    EXPECT_EQ(obx->GetValue_Type(), c.type) << c.text << "|" << ::testing::PrintToString(obx->GetObservation_Value(0));
    // Compares the last character only, the e of "one line" and the d of "second". A line break
    // added at the end by the edit would show up here.
    EXPECT_EQ(obx->GetObservation_Value(0).back(), c.text[std::strlen(c.text) - 1]) << "no trailing line break";
    // Emptied first, so that the comparison after loading cannot pass on text that was still
    // there.
    p->Edit()->Clear();
    p->LoadFromOBX(obx);
    EXPECT_EQ(p->GetText(), obx->GetObservation_Value(0)) << "reloads";
  }
  // Changed on the element while the panel stays bound. The next Write already follows it, so the
  // allowed types are read at the time of writing and not kept from the binding.
  element->GetDomainDataType()->SetHL7Datatypes({THL7Datatype::FT});
  p->Edit()->Clear();
  p->Edit()->SetHL7Text("one line");
  EXPECT_EQ(Write()->GetValue_Type(), "FT") << "without ST it is always FT";
}

// The host's focus colour is the free text's paper while it has the focus.
TEST_F(ValuePanelTest, FreeTextTakesTheFocusColourWhileFocused) {
  auto* p = Make<TFreeTextArchetypePanel>(TcADLMatchType::mtAny);
  // The paper before any focus event, kept so that the last check asks for a return to exactly
  // this colour.
  const QColor window = p->Edit()->palette().color(QPalette::Base);
  controller.SetFocusColour(QColor(255, 255, 225));
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  // Sent straight to the edit, and sendEvent returns after the event is handled, so the palette
  // can be checked on the next line without waiting.
  QApplication::sendEvent(p->Edit(), &in);
  EXPECT_EQ(p->Edit()->palette().color(QPalette::Base), QColor(255, 255, 225));
  QApplication::sendEvent(p->Edit(), &out);
  EXPECT_EQ(p->Edit()->palette().color(QPalette::Base), window);
}

// A word the report shortcuts know becomes its expansion as the word ends;
// other words, and a shortcut inside a longer word, stay as typed.
TEST_F(ValuePanelTest, FreeTextExpandsReportShortcutsAsAWordEnds) {
  auto* p = Make<TFreeTextArchetypePanel>(TcADLMatchType::mtAny);
  THL7ComboBase holder;
  // The shortcut is read from a message, as a ZSC segment would arrive: "bp" is the word and
  // "Blood pressure" its expansion. The MSH is segment 0, which makes the ZSC segment 1.
  holder.SetMessageText("MSH|^~\\&|QV||QV||20270101||ZSC^Z01|1|P|2.3.1\rZSC||Name|bp||Blood pressure\r");
  Ref<IReportTemplates> templates = GetReportTemplates();
  // The list is shared through GetReportTemplates, so the test must take its own entry out again.
  // The count before adding is the index of the entry that is added, and the last line deletes by
  // it.
  const int before = templates->ShortcutCount();
  templates->AddShortcut(As<IZSC>(holder.GetHL7Decoder().GetSegment(1)));
  // A space or a full stop ends the word and is kept after the expansion, and "BP" matches in
  // capitals too. In "bpx " the word is longer than the shortcut. In "a bp" nothing has ended the
  // word yet, so it stays.
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"bp ", "Blood pressure "}, {"BP.", "Blood pressure."}, {"bpx ", "bpx "}, {"a bp", "a bp"}};
  for (const Case& c : cases) {
    p->Edit()->Clear();
    // The click gives the edit the focus, which the typed keys need to reach it.
    ASSERT_TRUE(test::Click(p->Edit()));
    ASSERT_TRUE(test::TypeText(c.typed));
    EXPECT_EQ(p->Edit()->toPlainText().toStdString(), c.shown) << c.typed;
  }
  templates->DeleteShortcut(before);
}

// The same panel class serves both kinds. The 8 digits 20270131 go out as DT and the 12 digits
// 202701310830 as TS, each under a mask of the same length.
TEST_F(ValuePanelTest, DatesAreDTOrTSByLengthAndLoadBack) {
  struct TCase {
    TcADLMatchType kind;
    const char* mask;
    const char* value;
    const char* type;
  };
  for (const TCase& c : {TCase{TcADLMatchType::mtDate, "YYYYMMDD", "20270131", "DT"},
                         TCase{TcADLMatchType::mtDateTime, "YYYYMMDDHHMM", "202701310830", "TS"}}) {
    // Does nothing in the first round, where the pointer is still null; afterwards it frees the
    // panel of the round before.
    delete panel;
    auto* p = Make<TDateArchetypePanel>(c.kind, [&](TDomainDataType* d) {
      // Each setter runs only if its cast succeeds, which lets one setup serve the date and the
      // date with time.
      if (auto* date = dynamic_cast<TDateData*>(d)) date->SetDateMask(c.mask);
      if (auto* dt = dynamic_cast<TDateTimeData*>(d)) dt->SetDateTimeMask(c.mask);
    });
    EXPECT_EQ(p->Edit()->HL7MaximumMask, c.mask);
    p->Edit()->SetHL7Value(c.value);
    Ref<IOBX> obx = Write();
    ASSERT_TRUE(obx);
    EXPECT_EQ(obx->GetValue_Type(), c.type);
    EXPECT_EQ(obx->GetObservation_Value(0), c.value);
    p->Edit()->clear();
    p->LoadFromOBX(obx);
    EXPECT_EQ(p->Edit()->GetHL7Value(), c.value) << p->Edit()->text().toStdString();
  }
  TRzErrorHandler errors;
  // The panel is the last one of the loop and holds the value it has just reloaded, so no error
  // may be added yet.
  panel->CheckValidity(&errors);
  EXPECT_EQ(errors.ErrorCount(), 0);
  // Typed as the user would, day first. The handler keeps counting over both checks, so the 1
  // below comes from this text alone.
  static_cast<TDateArchetypePanel*>(panel)->Edit()->setText("31/02/2027");
  panel->CheckValidity(&errors);
  EXPECT_EQ(errors.ErrorCount(), 1) << "a day the month lacks";
}

// Here the mask is itself the value: it stands in the caption behind "Offset:" and is written as
// it is, as ST, without any input. An untouched panel of this kind therefore gives an OBX where
// others give null.
TEST_F(ValuePanelTest, ADurationAlwaysWritesItsMask) {
  auto* p = Make<TDurationArchetypePanel>(TcADLMatchType::mtDuration,
                                          [](TDomainDataType* d) { static_cast<TDurationData*>(d)->SetDurationMask("PnDTnH"); });
  EXPECT_EQ(p->Caption()->text(), "Offset:PnDTnH");
  EXPECT_EQ(p->GetLabel()->text(), "");
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(obx->GetValue_Type(), "ST");
  EXPECT_EQ(obx->GetObservation_Value(0), "Offset:PnDTnH");
}

TEST_F(ValuePanelTest, NumbersWriteNMAndTakeRuleValues) {
  // The bounds of the constraint become the panel's minimum and maximum. They do not put a number
  // into the edit, which starts blank and writes nothing.
  auto* i = Make<TINTArchetypePanel>(TcADLMatchType::mtIntegerRange, [](TDomainDataType* d) {
    static_cast<TIntegerRangeData*>(d)->SetRangeLow(1);
    static_cast<TIntegerRangeData*>(d)->SetRangeHigh(10);
  });
  EXPECT_EQ(i->Minimum(), 1);
  EXPECT_EQ(i->Maximum(), 10);
  EXPECT_FALSE(Write()) << "blank at the start";
  // A coded value whose number is its alternate identifier, under the ORDINAL system. The panel
  // shows that 3 and not the code at0005.
  Ref<IHL7CE> ordinal = MakeRef<TDefaultCE>("at0005", "Moderate", "local", "3", "", "ORDINAL");
  i->SetFromValue(Ref<IOCLAny>(new TOCLCodedvalue(ordinal)));
  EXPECT_EQ(i->Edit()->text(), "3");
  // Cut off, not rounded: 7.8 becomes 7, where rounding would give 8.
  i->SetFromValue(Ref<IOCLAny>(new TOCLReal(7.8)));
  EXPECT_EQ(i->Edit()->text(), "7");
  // Text that is no number becomes 0, although the minimum is 1, so a value from a rule is not
  // held to the range.
  i->SetFromValue(Ref<IOCLAny>(new TOCLString("none")));
  EXPECT_EQ(i->Edit()->text(), "0");
  i->Edit()->setText("4");
  EXPECT_EQ(Write()->GetValue_Type(), "NM");
  EXPECT_EQ(Write()->GetObservation_Value(0), "4");
  // The number panel reads its digits from an ST as well, unlike the text panel, which ignores an
  // NM.
  i->LoadFromOBX(NewOBX("ST", "9"));
  EXPECT_EQ(i->Edit()->text(), "9");

  delete panel;
  // Three decimal places give the format "#.###". Its places are optional, so 2.5 is shown and
  // written as 2.5, not 2.500.
  auto* r = Make<TRealArchetypePanel>(TcADLMatchType::mtExtendedrange,
                                      [](TDomainDataType* d) { static_cast<TNumericalData*>(d)->SetDecimalPlaces(3); });
  EXPECT_EQ(r->DisplayFormat(), "#.###");
  r->SetFromValue(Ref<IOCLAny>(new TOCLReal(2.5)));
  EXPECT_EQ(r->Edit()->text(), "2.5");
  Ref<IOBX> obx = Write();
  EXPECT_EQ(obx->GetValue_Type(), "NM");
  EXPECT_EQ(obx->GetObservation_Value(0), "2.5");
  EXPECT_DOUBLE_EQ(Supports<IOCLReal>(r->GetValue())->GetValue(), 2.5);
}

// Checks that the third state is kept apart from no answer: choosing Uncertain writes a code of
// its own, while an empty box writes nothing.
TEST_F(ValuePanelTest, ThreeStateBooleanWritesSnomedCodes) {
  auto* p = Make<TBooleanArchetypePanel>(TcADLMatchType::mtBoolean,
                                         [](TDomainDataType* d) { static_cast<TBooleanData*>(d)->SetAllowUnknown(true); });
  EXPECT_FALSE(Write()) << "nothing selected writes nothing";
  // A rule still gets a value from the empty box, the unknown one, even though no OBX is written.
  EXPECT_EQ(Supports<IOCLBoolean>(p->GetValue())->GetValue(), TOCLBool::oclUnknown);
  struct TCase {
    int index;
    const char* text;
    const char* code;
  };
  for (const TCase& c : {TCase{0, "True", "31874001"}, TCase{1, "False", "64100000"}, TCase{2, "Uncertain", "64957009"}}) {
    ASSERT_TRUE(test::ChooseInCombo(p->Box(), p->Box()->itemText(c.index)));
    Ref<IOBX> obx = Write();
    ASSERT_TRUE(obx);
    EXPECT_EQ(obx->GetValue_Type(), "CE");
    EXPECT_EQ(CE(obx)->GetIdentifier(), c.code);
    EXPECT_EQ(CE(obx)->GetText(), c.text);
    EXPECT_EQ(CE(obx)->GetNameOfCodingSystem(), "SNOMED-CT");
    // Deselected first, so the index checked below can only come from the OBX.
    p->Box()->setCurrentIndex(-1);
    p->LoadFromOBX(obx);
    EXPECT_EQ(p->Box()->currentIndex(), c.index);
  }
  // A rule's False selects item 1, the same item the code 64100000 was written from.
  p->SetFromValue(GetGelloGlobals()->False());
  EXPECT_EQ(p->Box()->currentIndex(), 1);
}

// A check box cannot show that nobody has answered, so unchecked counts as False and is written at
// once. The normal value is set to true here, so False gets the abnormal flag A, and checking the
// box takes the flag away.
TEST_F(ValuePanelTest, AnUncheckedBoxWritesFalseFlaggedAgainstTheNormalValue) {
  auto* p = Make<TBooleanCheckBoxArchetypePanel>(TcADLMatchType::mtBoolean, [](TDomainDataType* d) {
    static_cast<TBooleanData*>(d)->SetNormalValue(TOCLBool::oclTrue);
  });
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx) << "always written";
  EXPECT_EQ(CE(obx)->GetIdentifier() + "^" + CE(obx)->GetText() + "^" + CE(obx)->GetNameOfCodingSystem(),
            "64100000^False^SNOMED-CT");
  EXPECT_EQ(obx->GetAbnormal_Flags(0), "A");
  ASSERT_TRUE(test::Click(p->Box()));
  obx = Write();
  EXPECT_EQ(CE(obx)->GetIdentifier(), "31874001");
  EXPECT_EQ(obx->GetAbnormal_Flags(0), "");
  // Unchecked again without the user, so that the state below is the work of the load.
  p->Box()->setChecked(false);
  p->LoadFromOBX(obx);
  EXPECT_TRUE(p->Box()->isChecked());
  EXPECT_EQ(Supports<IOCLBoolean>(p->GetValue())->GetValue(), TOCLBool::oclTrue);
}

// Follows a picture through the panel and back, then data the panel cannot draw, a reference to a
// picture held elsewhere, and an OBX that is not multimedia at all. None of these may throw; the
// panel shows a caption or stays without a picture.
TEST_F(ValuePanelTest, MultimediaShowsImagesAndReferencesAndWritesThemBack) {
  auto* p = Make<TMultimediaArchetypePanel>(TcADLMatchType::mtMultimedia);
  p->resize(700, p->height());
  EXPECT_FALSE(p->HasValue());
  EXPECT_FALSE(Write()) << "nothing loaded, nothing written";

  // A 40 x 30 PNG, as Base64.
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  struct TCase {
    const char* subtype;
    std::string data;
    bool image;
    const char* caption;
  };
  // The first case is a real picture. The second is a subtype that gets a caption in place of one.
  // The third claims to be a JPEG but its data gives no picture, and it must end without image,
  // caption or exception.
  for (const TCase& c : {TCase{"PNG", png.toBase64().toStdString(), true, ""},
                         TCase{"DICOM", "AAAA", false, "Dicoom not supported"},
                         TCase{"JPEG", "bm90IGFuIGltYWdl", false, ""}}) {
    // A new panel for each case, so that no picture or caption of the case before can pass the
    // checks.
    delete panel;
    p = Make<TMultimediaArchetypePanel>(TcADLMatchType::mtMultimedia);
    Ref<IOBX> obx = NewOBX("ED", "");
    // The OBX is made with an empty value and filled through its ED interface. What is set here is
    // what LoadFromOBX reads below.
    Ref<IHL7ED> ed = Supports<IHL7ED>(dynamic_cast<IOBXValues*>(obx.get())->GetObservationValue(0));
    ASSERT_TRUE(ed);
    ed->SetMainTypeData("IM");
    ed->SetDataSubType(c.subtype);
    ed->SetEncoding("Base64");
    ed->SetData(c.data);
    EXPECT_NO_THROW(p->LoadFromOBX(obx)) << c.subtype;
    EXPECT_EQ(!p->Image()->isHidden(), c.image) << c.subtype;
    EXPECT_EQ(p->Caption()->text(), c.caption) << c.subtype;
    if (c.image) {
      // The row takes the height of the picture, 30 for the 40 x 30 one.
      EXPECT_EQ(p->TopRow()->height(), 30);
      Ref<IOBX> written = Write();
      ASSERT_TRUE(written);
      EXPECT_EQ(written->GetValue_Type(), "ED");
      EXPECT_EQ(written->GetObservation_SubID(), "1");
      EXPECT_EQ(written->GetObserv_Results_Status(), "F");
      // The same Base64 text that was loaded, character for character, so saving does not change a
      // picture that nobody touched.
      EXPECT_EQ(Supports<IHL7ED>(dynamic_cast<IOBXValues*>(written.get())->GetObservationValue(0))->GetData(), c.data);
    }
  }
  delete panel;
  p = Make<TMultimediaArchetypePanel>(TcADLMatchType::mtMultimedia);
  Ref<IOBX> rpOBX = NewOBX("RP", "");
  Ref<IHL7RP> rp = Supports<IHL7RP>(dynamic_cast<IOBXValues*>(rpOBX.get())->GetObservationValue(0));
  ASSERT_TRUE(rp);
  // The caption is put together from the two parts set here: the name space "PACS", then "://",
  // then the pointer "scan/42".
  rp->SetPointer("scan/42");
  rp->GetApplicationID()->SetNameSpaceID("PACS");
  p->LoadFromOBX(rpOBX);
  EXPECT_EQ(p->Caption()->text(), "PACS://scan/42");
  EXPECT_TRUE(p->HasValue());
  // Loaded over the reference, so the caption must also replace the one that was already there.
  p->LoadFromOBX(NewOBX("ST", ""));
  EXPECT_EQ(p->Caption()->text(), "Unable to display multimedia");
}

// ---- coded panels ----

class CodedPanelTest : public ValuePanelTest {
 protected:
  void SetUp() override {
    // The base class goes first, because it loads the collection whose ontology is filled here.
    ValuePanelTest::SetUp();
    TTermDefinitionManager* terms = collection->GetArchetype(0)->GetOntology()->GetTerminologyDefinition();
    // Gives the local codes a term to show, each with its own code as the text. Codes builds its
    // names from the same row, so it has terms for at most four.
    for (const char* code : {"at0010", "at0011", "at0012", "at0013"}) terms->AddTermDefinition(code, "en", code, "");
  }
  // A reference section of n local codes shown in that style.
  void Codes(TDomainDataType* d, int n, TCodeDisplayStyle style, bool text = false) {
    // The cast holds only after the element has been set to mtReferenceSection, so callers set the
    // match type first.
    auto* codes = static_cast<TReferenceSectionData*>(d);
    // The tests call this again on the same element, and without clearing, the choices of the last
    // round would stay in the list.
    codes->GetChoices().Clear();
    for (int i = 0; i < n; ++i) codes->GetChoices().Add("at001" + std::to_string(i));
    codes->SetDisplayStyle(style);
    codes->SetAllowTextValue(text);
  }
};

TEST_F(CodedPanelTest, RadioGroupsAreSizedByTheirStyle) {
  struct TCase {
    TCodeDisplayStyle style;
    int count;
    QSize size;
  };
  // Three choices in one row make a group 41 high and four in a column one 101 high. The row
  // around them is 3 higher, so 44 and 104.
  for (const TCase& c : {TCase{TCodeDisplayStyle::dsRadioHorizontal, 3, QSize(510, 41)},
                         TCase{TCodeDisplayStyle::dsRadio, 4, QSize(250, 101)}}) {
    delete panel;
    auto* p = Make<TReferenceSectionRadioArchetypePanel>(TcADLMatchType::mtReferenceSection,
                                                         [&](TDomainDataType* d) { Codes(d, c.count, c.style); });
    EXPECT_EQ(p->RadioGroup()->size(), c.size);
    EXPECT_EQ(p->RadioGroup()->Count(), c.count);
    EXPECT_EQ(p->TopRow()->height(), c.size.height() + 3);
    EXPECT_EQ(p->RadioGroup()->Selected(), -1);
    EXPECT_FALSE(Write()) << "nothing chosen, nothing written";
    // Button 1 is the second choice, at0011, as the codes start at at0010.
    ASSERT_TRUE(test::Click(p->RadioGroup()->Button(1)));
    Ref<IOBX> obx = Write();
    ASSERT_TRUE(obx);
    EXPECT_EQ(obx->GetValue_Type(), "CE");
    EXPECT_EQ(CE(obx)->GetIdentifier(), "at0011");
    // Selecting -1 means none, so the 1 expected after loading comes from the OBX.
    p->RadioGroup()->Select(-1);
    p->LoadFromOBX(obx);
    EXPECT_EQ(p->RadioGroup()->Selected(), 1);
  }
}

// An element that asks for a date of observation gets its date edit in
// every style of a reference section, the one-row radio group included.
TEST_F(CodedPanelTest, TheDateOfObservationShowsInEveryStyleThatAsksForIt) {
  for (TCodeDisplayStyle style :
       {TCodeDisplayStyle::dsList, TCodeDisplayStyle::dsRadio, TCodeDisplayStyle::dsRadioHorizontal}) {
    for (bool asked : {false, true}) {
      delete panel;
      // Set before the panel is made and bound. The panel is new in each of the six rounds, three
      // styles with and without the date.
      element->SetHasDateField(asked);
      element->SetADLMatchType(TcADLMatchType::mtReferenceSection);
      Codes(element->GetDomainDataType(), 3, style);
      const std::string name = ChooseElementPanelClass(*element, "") + (asked ? " with a date" : "");
      // Built by hand and not through Make, as the class depends on the style. The list and the
      // radio panels share TCodedEntryArchetypePanel, and the date edit is reached through that.
      auto* p = dynamic_cast<TCodedEntryArchetypePanel*>(CreateRegisteredObject(ChooseElementPanelClass(*element, "")));
      panel = p;
      ASSERT_TRUE(p) << name;
      p->Create(nullptr, &box, &controller);
      p->BindElement(element);
      p->LoadSubtree(nullptr);
      Show(p);
      EXPECT_EQ(p->DateEdit()->isHidden(), !asked) << name;
      // Without a date field there is only the hidden edit to check.
      if (!asked) continue;
      if (auto* radio = dynamic_cast<TReferenceSectionRadioArchetypePanel*>(p)) {
        ASSERT_TRUE(test::Click(radio->RadioGroup()->Button(2))) << name;
        // The date edit must start at or beyond the right edge of the group, so the two do not
        // overlap.
        EXPECT_GE(p->DateEdit()->x(), radio->RadioGroup()->x() + radio->RadioGroup()->width()) << name;
      } else {
        QComboBox* list = static_cast<TReferenceSectionArchetypePanel*>(p)->ListBox();
        ASSERT_TRUE(test::ChooseInCombo(list, list->itemText(2))) << name;
      }
      // Set after the choice, and written into the same OBX as the code: at0012 as the value, the
      // date as its date of observation.
      p->DateEdit()->SetHL7Value("20270131");
      Ref<IOBX> obx = Write();
      ASSERT_TRUE(obx) << name;
      EXPECT_EQ(CE(obx)->GetIdentifier(), "at0012") << name;
      EXPECT_EQ(obx->GetDate_Of_Observation(), "20270131") << name;
    }
  }
  element->SetHasDateField(false);
}

TEST_F(CodedPanelTest, TheAssumedValueWritesNothingAndIsNeverMissing) {
  element->SetAssumedValue("at0011");
  // Makes the element required. Validate would then report a missing value if it did not accept
  // the assumed one.
  element->SetOccurrencesLow(1);
  for (TCodeDisplayStyle style : {TCodeDisplayStyle::dsList, TCodeDisplayStyle::dsRadio}) {
    delete panel;
    element->SetADLMatchType(TcADLMatchType::mtReferenceSection);
    Codes(element->GetDomainDataType(), 3, style);
    const std::string name = ChooseElementPanelClass(*element, "");
    panel = dynamic_cast<TDataElementPanel*>(CreateRegisteredObject(name));
    ASSERT_TRUE(panel) << name;
    panel->Create(nullptr, &box, &controller);
    panel->BindElement(element);
    panel->LoadSubtree(nullptr);
    Show(panel);
    // The assumed value is shown as selected but does not count as the user's answer, so HasValue
    // is false and nothing is written.
    EXPECT_FALSE(panel->HasValue()) << name;
    EXPECT_FALSE(Write()) << name;
    TRzErrorHandler errors;
    panel->Validate(&errors);
    EXPECT_EQ(errors.ErrorCount(), 0) << name;
  }
  // The cast relies on the order of the loop: dsRadio comes last, so the panel left over is the
  // radio one. Selection 1 is at0011.
  auto* radio = static_cast<TReferenceSectionRadioArchetypePanel*>(panel);
  EXPECT_EQ(radio->RadioGroup()->Selected(), 1) << "the assumed value is selected";
}

// With free text allowed, a text that matches no choice goes out as a CE with an empty identifier,
// so a receiver can tell it from a coded answer.
TEST_F(CodedPanelTest, FreeTextIsACEOfTextOnlyAndReloadsFromST) {
  auto* p = Make<TReferenceSectionArchetypePanel>(TcADLMatchType::mtReferenceSection, [&](TDomainDataType* d) {
    Codes(d, 2, TCodeDisplayStyle::dsList, true);
  });
  EXPECT_TRUE(p->ListBox()->objectName().startsWith("ceListX_"));
  EXPECT_FALSE(Write());
  // Takes the selection away first, so that the text typed next belongs to no item.
  p->ListBox()->setCurrentIndex(-1);
  p->ListBox()->setEditText("swollen");
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(CE(obx)->GetIdentifier(), "");
  EXPECT_EQ(CE(obx)->GetText(), "swollen");
  p->ListBox()->setEditText("");
  // Words stored as plain ST by another sender come back into the edit too, although the panel
  // itself writes a CE.
  p->LoadFromOBX(NewOBX("ST", "swollen"));
  EXPECT_EQ(p->ListBox()->currentText(), "swollen");
}

TEST_F(CodedPanelTest, AnAlternateSnomedCodeReachesGelloAsAnExpression) {
  // The first three arguments are identifier, text and coding system, the last three the same for
  // the alternate. The primary code is local here, so the SNOMED one among the alternates becomes
  // the focus concept.
  Ref<IOCLAny> v = CodedValueOf(MakeRef<TDefaultCE>("at0010", "Left", "local", "7771000", "Left", "SNOMED-CT"));
  Ref<IOCLSnomedUtterance> e = Supports<IOCLSnomedUtterance>(v);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetFocusConcept()->GetCodeText(), "7771000");
  Ref<IOCLAny> primary = CodedValueOf(MakeRef<TDefaultCE>("24028007", "Right", "SNOMED-CT"));
  EXPECT_EQ(Supports<IOCLSnomedUtterance>(primary)->GetFocusConcept()->GetCodeText(), "24028007");
  // Neither coding is SNOMED, so the value is no expression and Supports gives null.
  EXPECT_FALSE(Supports<IOCLSnomedUtterance>(CodedValueOf(MakeRef<TDefaultCE>("1", "One", "local"))));
  // An empty primary coding is filled from the alternate one. The alternate text is empty
  // afterwards, so the coding has moved and is not there twice.
  Ref<IHL7CE> promoted = PromotedCE(MakeRef<TDefaultCE>("", "", "", "7771000", "Left", "SNOMED-CT"));
  EXPECT_EQ(promoted->GetIdentifier(), "7771000");
  EXPECT_EQ(promoted->GetNameOfCodingSystem(), "SNOMED-CT");
  EXPECT_EQ(promoted->GetText(), "Left");
  EXPECT_EQ(promoted->GetAlternateText(), "");
}

TEST_F(CodedPanelTest, BooleanRadioStartsFromTheInitialValue) {
  struct TCase {
    bool uncertain;
    TOCLBool initial;
    int selected;
    int width;
  };
  // An unknown start selects nothing when there are two buttons, but selects the third, index 2,
  // when Uncertain is offered. False selects index 1. The design width is 100 for two buttons and
  // 165 for three.
  for (const TCase& c : {TCase{false, TOCLBool::oclUnknown, -1, 100}, TCase{true, TOCLBool::oclUnknown, 2, 165},
                         TCase{false, TOCLBool::oclFalse, 1, 100}}) {
    delete panel;
    auto* p = Make<TBooleanRadioButtonPanel>(TcADLMatchType::mtBoolean, [&](TDomainDataType* d) {
      auto* b = static_cast<TBooleanData*>(d);
      b->SetUseYesNo(true);
      b->SetAllowUnknown(c.uncertain);
      b->SetInitialValue(c.initial);
    });
    EXPECT_EQ(p->RadioGroup()->Selected(), c.selected);
    // The design width, wider only where a caption would be cut.
    TChoiceRadioGroup* group = p->RadioGroup();
    EXPECT_EQ(group->height(), 41);
    EXPECT_EQ(group->width(), std::max(c.width, group->NeededWidth()));
    for (int i = 0; i < group->Count(); ++i)
      EXPECT_GE(group->Button(i)->width(), group->Button(i)->sizeHint().width()) << group->Button(i)->text().toStdString();
  }
  // Still the panel of the last case, which starts from False. The OBX below is therefore written
  // without a click.
  auto* p = static_cast<TBooleanRadioButtonPanel*>(panel);
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(CE(obx)->GetIdentifier(), "64100000");
  // With Yes and No in use only the text changes; the code is the same 64100000 as for False.
  EXPECT_EQ(CE(obx)->GetText(), "No");
  EXPECT_EQ(Supports<IOCLBoolean>(p->GetValue())->GetValue(), TOCLBool::oclFalse);
  p->SetFromValue(GetGelloGlobals()->True());
  EXPECT_EQ(p->RadioGroup()->Selected(), 0);
}

TEST_F(CodedPanelTest, OrdinalsWriteNothingUntilChosenAndReachGelloWithTheirValue) {
  for (TCodeDisplayStyle style : {TCodeDisplayStyle::dsList, TCodeDisplayStyle::dsRadio}) {
    delete panel;
    element->SetADLMatchType(TcADLMatchType::mtOrdinalChoice);
    auto* ordinals = static_cast<TOrdinalData*>(element->GetDomainDataType());
    // The element is used again for the second style, so the list would otherwise grow to six.
    ordinals->GetOrdinalList()->Clear();
    for (int i = 0; i < 3; ++i) {
      // Add returns the new item itself, which is filled in place before the next Add.
      TOrdinalItem& item = ordinals->GetOrdinalList()->Add();
      item.Code = "at001" + std::to_string(i);
      // The values run one ahead of the index: item 1 is at0011 with value 2, the alternate
      // identifier expected below.
      item.Value = i + 1;
    }
    ordinals->SetDisplayStyle(style);
    const std::string name = ChooseElementPanelClass(*element, "");
    panel = dynamic_cast<TDataElementPanel*>(CreateRegisteredObject(name));
    ASSERT_TRUE(panel) << name;
    panel->Create(nullptr, &box, &controller);
    panel->BindElement(element);
    panel->LoadSubtree(nullptr);
    Show(panel);
    EXPECT_FALSE(panel->HasValue()) << name;
    EXPECT_FALSE(Write()) << name;
    // Rules get an ordinal with code 0 before anything is chosen, not null, while the result still
    // stays without an OBX.
    Ref<IOCLCodedValue> none = Supports<IOCLCodedValue>(panel->GetValue());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetCodeText(), "0");
    EXPECT_EQ(none->GetCodeSystemText(), "ORDINAL");
    if (auto* list = dynamic_cast<TCodedOrdinalArchetypePanel*>(panel))
      ASSERT_TRUE(test::ChooseInCombo(list->ListBox(), list->ListBox()->itemText(1))) << name;
    else
      ASSERT_TRUE(test::Click(static_cast<TCodedOrdinalRadioArchetypePanel*>(panel)->RadioGroup()->Button(1))) << name;
    Ref<IOBX> obx = Write();
    ASSERT_TRUE(obx) << name;
    EXPECT_EQ(obx->GetValue_Type(), "CE");
    EXPECT_EQ(CE(obx)->GetAlternateIdentifier(), "2") << name;
    panel->SetFromValue(GetGelloGlobals()->Null());
    panel->LoadFromOBX(obx);
    EXPECT_TRUE(panel->HasValue());
  }
}

// Sets a concept with two codings, then follows both and the date into the OBX and back. The rule
// side sees the SNOMED coding, whereas the OBX keeps the local code L1 as its identifier.
TEST_F(CodedPanelTest, ASnomedConceptWithItsDateOfObservation) {
  element->SetHasDateField(true);
  auto* p = Make<TSnomedArchetypePanel>(TcADLMatchType::mtReferenceSection);
  EXPECT_TRUE(p->SearchBox()->objectName().startsWith("lbX_"));
  EXPECT_FALSE(p->DateEdit()->isHidden());
  EXPECT_FALSE(Write()) << "no concept, nothing written";
  p->SetConcept(MakeRef<TDefaultCE>("L1", "Left knee", "local", "72696002", "Knee", "SNOMED-CT"));
  Ref<IOCLSnomedUtterance> e = Supports<IOCLSnomedUtterance>(p->GetValue());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetFocusConcept()->GetCodeText(), "72696002") << "over the alternate identifier";
  p->DateEdit()->SetHL7Value("20270131");
  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(obx->GetValue_Type(), "CE");
  EXPECT_EQ(CE(obx)->GetIdentifier(), "L1");
  EXPECT_EQ(CE(obx)->GetAlternateIdentifier(), "72696002");
  EXPECT_EQ(obx->GetDate_Of_Observation(), "20270131");
  // An empty concept and an empty date wipe the panel, so what is found after loading was read
  // from the OBX.
  p->SetConcept(MakeRef<TDefaultCE>());
  p->DateEdit()->clear();
  p->LoadFromOBX(obx);
  EXPECT_EQ(p->Concept()->GetIdentifier(), "L1");
  EXPECT_EQ(p->DateEdit()->GetHL7Value(), "20270131");
}

// A terminology binding's query roots the search box's searches; a query
// that does not read leaves the box as it was.
TEST_F(CodedPanelTest, TheBindingsQueryRootsTheSearch) {
  // Each panel class gets a query that reads and one that does not. The hyphen in the second and
  // the comma at the end of the fourth make them unreadable, and those cases expect an empty
  // search.
  struct Case {
    const char* panelClass;
    const char* query;
    const char* searchText;  // of the lookup box's query
    const char* childOf;     // of the lite box
  } cases[] = {
      {"TSnomedArchetypePanel", "search phrase ['heart attack']", "heart attack", ""},
      {"TSnomedArchetypePanel", "search phrase ['heart-attack']", "", ""},
      {"TSQLiteSnomedArchetypePanel", "child of [64572001]", "", "64572001"},
      {"TSQLiteSnomedArchetypePanel", "child of [1] ,", "", ""},
  };
  TConstraintDefinitionManager* bindings = collection->GetArchetype(0)->GetOntology()->GetConstraintDefinition();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    element->SetADLMatchType(TcADLMatchType::mtReferenceSection);
    auto* codes = static_cast<TReferenceSectionData*>(element->GetDomainDataType());
    // A code of its own for each case, ac0001 to ac0004, so the binding of an earlier case cannot
    // answer for a later one.
    const std::string code = "ac000" + std::to_string(++n);
    codes->GetChoices().Clear();
    codes->GetChoices().Add(code);
    // Added before the panel is bound. LoadSubtree is not called in this test, so the search box
    // must have its root by the end of BindElement.
    bindings->AddConstraintBinding(code, "SNOMED-CT", c.query);
    delete panel;
    panel = dynamic_cast<TDataElementPanel*>(CreateRegisteredObject(c.panelClass));
    ASSERT_TRUE(panel);
    panel->Create(nullptr, &box, &controller);
    panel->BindElement(element);
    if (auto* lookup = dynamic_cast<TSnomedArchetypePanel*>(panel)) {
      Ref<ISMQuery> q = lookup->Box()->GetQuery();
      // A box without a query counts as one with an empty text.
      EXPECT_EQ(q ? q->GetSearchText() : std::string(), c.searchText);
    } else {
      auto* lite = dynamic_cast<TSQLiteSnomedArchetypePanel*>(panel);
      ASSERT_TRUE(lite);
      EXPECT_EQ(lite->Box()->ChildofCodes(), c.childOf);
    }
  }
}

TEST_F(CodedPanelTest, ADayScoreIsWrittenAsItsTermsAndTotal) {
  auto* p = Make<TCodedOrdinalByDayArchetypePanel>(TcADLMatchType::mtOrdinalDay, [](TDomainDataType* d) {
    auto* days = static_cast<TOrdinalDayData*>(d);
    // The panel builds one spin box per day, and the maximum becomes the upper bound of a term.
    days->SetDayCount(3);
    days->SetMax(5);
  });
  THL7Series* series = p->Series();
  EXPECT_EQ(series->pos(), QPoint(300, 0));
  EXPECT_EQ(p->TopRow()->height(), 23);
  ASSERT_EQ(series->GetTermCount(), 3) << "the constraint's day count";
  EXPECT_EQ(series->Term(0)->maximum(), 5);
  // Building the panel must not look like a change: the timer may be missing or stopped, but not
  // running.
  EXPECT_FALSE(p->ChangeTimer() && p->ChangeTimer()->isActive());
  // The third day is left alone and counts as 0, which gives "3 + 4 + 0 = 7" with the total 7 as
  // the ordinal.
  series->Term(0)->setValue(3);
  series->Term(1)->setValue(4);
  EXPECT_TRUE(p->ChangeTimer() && p->ChangeTimer()->isActive()) << "a change restarts the change timer";

  Ref<IOBX> obx = Write();
  ASSERT_TRUE(obx);
  EXPECT_EQ(obx->GetValue_Type(), "CE");
  EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
  EXPECT_EQ(CE(obx)->GetText(), "3 + 4 + 0 = 7");
  EXPECT_EQ(CE(obx)->GetAlternateIdentifier(), "7");
  EXPECT_EQ(CE(obx)->GetNameOfAlternateCodingSystem(), "ORDINAL");
  Ref<IOCLCodedValue> value = Supports<IOCLCodedValue>(p->GetValue());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->GetCodeText(), "7");
  EXPECT_EQ(value->GetCodeSystemText(), "ORDINAL");

  // Reloading takes the terms from the text, beyond the first bound too.
  CE(obx)->SetText("2 + 12 + 1 = 15");
  p->LoadFromOBX(obx);
  EXPECT_EQ(series->GetValueText(), "2 + 12 + 1 = 15");
  // Holds a readable score, but as ST, so the 15 from 2 + 12 + 1 stays.
  p->LoadFromOBX(NewOBX("ST", "1 + 1 + 1 = 3"));
  EXPECT_EQ(series->GetTotal(), 15) << "only a CE loads";
  // A rule's coded value: its code is one piece, the terms stay.
  p->SetFromValue(Ref<IOCLAny>(new TOCLCodedvalue("9", "", "ORDINAL")));
  EXPECT_EQ(series->GetValueText(), "2 + 12 + 1 = 15");

  // A message with more terms than a row holds builds a bounded row.
  std::string many;
  // Two thousand times "1 + " and a last 1 make 2001 terms. The row stops at kMaxTerms, so the
  // text of a message cannot decide how many widgets are built.
  for (int i = 0; i < 2000; ++i) many += "1 + ";
  Ref<IOBX> hostile = NewOBX("CE", "");
  dynamic_cast<IOBXValues*>(hostile.get())->SetObservationValue(0, MakeRef<TDefaultCE>("", many + "1 = 2001"));
  p->LoadFromOBX(hostile);
  EXPECT_EQ(series->GetTermCount(), THL7Series::kMaxTerms);
}

// The archetype slot over a library of the test's own: archetypes with one
// root node and one with two.
class SlotPanelTest : public ValuePanelTest {
 protected:
  void SetUp() override {
    ValuePanelTest::SetUp();
    // The process number keeps test runs at the same time out of each other's folders, and
    // removing the folder first clears what an earlier run may have left.
    folder_ = std::filesystem::temp_directory_path() / ("qv_slot_panel_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    library_ = Ref<TQvADLManager>(new TQvADLManager(folder_));
    // Installed as B before A, so the list can only come out sorted if the panel or the library
    // sorts it.
    for (const char* id : {"B.v1", "A.v1"}) Install(id, 1);
    Install("C.v1", 2);
    // Library() gives access to a function shared by the slot panels. It is saved here and put
    // back in TearDown, since the replacement below captures this fixture and must not outlive it.
    saved_ = TAllowArchetypePanel::Library();
    TAllowArchetypePanel::Library() = [this] { return Ref<IQvADLManager>(library_); };
  }
  void TearDown() override {
    // Deletes the panel while its library is still in place. The pointer is then cleared, so it
    // does not point at a deleted panel.
    ValuePanelTest::TearDown();
    panel = nullptr;
    TAllowArchetypePanel::Library() = saved_;
    // Released before the folder it was opened on is removed.
    library_ = nullptr;
    std::filesystem::remove_all(folder_);
  }
  // Builds a small archetype with as many root groups as asked, each with one string element. One
  // root can go into a slot, two cannot.
  void Install(const std::string& id, int roots) {
    std::string groups;
    for (int i = 0; i < roots; ++i)
      groups += "<DataGroup openEHR=\"SECTION\" id=\"at000" + std::to_string(i) +
                "\"><DataElement id=\"at0004\" elementType=\"mtString\"><string /></DataElement></DataGroup>";
    Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
    c->LoadFromString("<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>" + id +
                          "</identifier></concept><definition>" + groups + "</definition></archetype></qva:qvArchetypes>",
                      id + ".xml");
    c->SetFileName(id + ".xml");
    // AddCollection answers 0 when the archetype has been taken.
    ASSERT_EQ(library_->AddCollection(c, true), 0) << id;
  }
  void Choose(TAllowArchetypePanel* p, const char* id) {
    ASSERT_TRUE(test::ChooseInCombo(p->ChoiceBox(), id));
  }

  std::filesystem::path folder_;
  Ref<TQvADLManager> library_;
  std::function<Ref<IQvADLManager>()> saved_;
};

TEST_F(SlotPanelTest, TheChosenArchetypeGrowsASectionInTheSlot) {
  auto* p = Make<TAllowArchetypePanel>(TcADLMatchType::mtAllowArchetype);
  EXPECT_TRUE(p->ChoiceBox()->objectName().startsWith("edAAX_"));
  EXPECT_EQ(p->ChoiceBox()->geometry(), QRect(300, 0, 265, 21));
  EXPECT_EQ(p->TopRow()->height(), 30);
  EXPECT_EQ(p->AddButton()->x(), 575);
  EXPECT_FALSE(p->DeleteButton()->isEnabled());
  ASSERT_EQ(p->ChoiceBox()->count(), 3);
  EXPECT_EQ(p->ChoiceBox()->itemText(0), "A.v1") << "sorted";
  EXPECT_EQ(p->ChoiceBox()->itemText(2), "C.v1");
  EXPECT_EQ(p->ChoiceBox()->currentIndex(), -1);
  EXPECT_FALSE(p->HasValue());
  // A slot has no value of its own to give to a rule; it answers with this fixed text.
  EXPECT_EQ(Supports<IOCLString>(p->GetValue())->GetValue(), "TBA");

  ASSERT_TRUE(test::Click(p->AddButton()));
  // Pressing the button without a choice leaves the slot as it is and brings up no section.
  EXPECT_EQ(p->Children().Count(), 0) << "nothing chosen, nothing added";
  Choose(p, "B.v1");
  // Taken after the choice and just before the click, so the growth measured below is due to the
  // section.
  const int before = p->height();
  ASSERT_TRUE(test::Click(p->AddButton()));
  ASSERT_EQ(p->Children().Count(), 1);
  auto* section = dynamic_cast<TSectionHeaderArchetypePanel*>(p->Children().Items(0));
  ASSERT_TRUE(section);
  EXPECT_TRUE(section->GetArchetypeRoot());
  EXPECT_TRUE(section->IsShown());
  EXPECT_EQ(p->GetCurrentChild(), section);
  ASSERT_EQ(section->Children().Count(), 1) << "the section's own element";
  EXPECT_GT(p->height(), before) << "the slot grows with its section";

  // The slot writes no OBX of its own; its section writes below its path.
  auto* text = dynamic_cast<TStringArchetypePanel*>(section->Children().Items(0));
  ASSERT_TRUE(text);
  text->Edit()->setText("left arm");
  builder = std::make_unique<THL7ResultBuilder>(nullptr, 0, 4);
  // The slot is written at path 2, so its section appears at 2.1. The lines name the panel class
  // behind each path.
  p->WriteResult(*builder, "2");
  const std::vector<std::string>& lines = builder->GetLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "2: TAllowArchetypePanel");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2.1: TSectionHeaderArchetypePanel"), lines.end());
  THL7EditingModel& m = builder->GetModel();
  bool written = false;
  for (int i = 0; i < m.GetOBXCount(); ++i) {
    EXPECT_NE(m.GetOBXItem(i)->GetObservation_SubID(), "2") << "no OBX of the slot";
    // Collected with or over the whole model, because the position of the text's OBX is not fixed.
    written = written || m.GetOBXItem(i)->GetObservation_Value(0) == "left arm";
  }
  EXPECT_TRUE(written);
}

TEST_F(SlotPanelTest, AnArchetypeOfTwoRootNodesIsRefused) {
  auto* p = Make<TAllowArchetypePanel>(TcADLMatchType::mtAllowArchetype);
  Choose(p, "C.v1");
  // Called directly, the refusal reaches the caller as an exception, and the slot must be left
  // empty.
  EXPECT_THROW(p->AddChosen(), EAssertionFailed);
  EXPECT_EQ(p->Children().Count(), 0);
  std::vector<std::string> shown;
  // Takes the place of the message box, so the text can be read here. Pressing the button runs
  // into the same refusal, but the panel catches it and passes the text on once.
  p->message = [&](QWidget*, TMessageKind, const std::string& text) { shown.push_back(text); };
  ASSERT_TRUE(test::Click(p->AddButton()));
  ASSERT_EQ(shown.size(), 1u) << "the button tells, the event loop never sees it";
  EXPECT_NE(shown[0].find("Archetype must have one root node"), std::string::npos);
  EXPECT_EQ(p->Children().Count(), 0);
}

}  // namespace
}  // namespace qv
