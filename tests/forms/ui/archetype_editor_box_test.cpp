// The editor box and the "Data Entry" form over a real archetype, real
// messages and real widgets offscreen: where a message's segments and OBX
// land in the panel tree, what the form writes into the caller's holder and
// how high it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <functional>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/archetype_library.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/pq_archetype_panel.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "forms/ui/segment_panels.h"
#include "forms/ui/value_panels.h"
#include "framework/ui/eb_buttons.h"
#include "gello/values/gello_globals.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// One archetype of two text elements under its OBSERVATION.
const char* const kArchetype =
    "<?xml version=\"1.0\"?>\n<qva:qvArchetypes><archetype><concept><identifier>box.test.v1</identifier></concept>"
    "<definition><DataGroup openEHR=\"OBSERVATION\" id=\"at0000\">"
    "<DataElement id=\"at0004\" elementType=\"mtString\"><string><HL7Datatypes>ST</HL7Datatypes></string>"
    "</DataElement><DataElement id=\"at0005\" elementType=\"mtString\"><string><HL7Datatypes>ST</HL7Datatypes>"
    "</string></DataElement></DataGroup></definition></archetype></qva:qvArchetypes>";
// Must equal the identifier inside kArchetype: the form tests list it among the requested
// archetypes and look up the built root group by it.
const char* const kID = "box.test.v1";

// Stops just before the message type field, so each test appends from there on, as in
// "ORU^R01|1|P|2.3.1\r" and then its segments, separated by \r.
const std::string kMSH = "MSH|^~\\&|LAB|SITE|QV|SITE|20270101120000||";

// Every call parses a new collection, so a test that loads values or changes archetype items
// leaves the archetypes of other tests alone.
Ref<IArchetypeCollection> NewCollection() {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  c->LoadFromString(kArchetype, "box.xml");
  return c;
}

Ref<IArchetypedMessageReader> Read(const std::string& text) {
  Ref<IArchetypedMessageReader> r = CreateArchetypedMessageReader();
  r->ReadHL7String(text, 0);
  return r;
}

// The OBX of the written message, in order.
std::vector<Ref<IOBX>> OBXOf(THL7ComboBase& message) {
  std::vector<Ref<IOBX>> list;
  // The segments come from the decoder in message order. Supports gives null for a segment that is
  // no OBX, so MSH, PID and the like are passed over.
  THL7MsgTranslator& t = message.GetHL7Decoder();
  for (int i = 0; i < t.GetSegmentCount(); ++i)
    if (Ref<IOBX> obx = Supports<IOBX>(t.GetSegment(i))) list.push_back(obx);
  return list;
}

// Finds the first OBX whose first value is exactly the text. With no match the result is null, so
// callers assert on it before they read further fields.
Ref<IOBX> OBXWithValue(THL7ComboBase& message, const std::string& value) {
  for (const Ref<IOBX>& obx : OBXOf(message))
    if (obx->GetObservation_Value(0) == value) return obx;
  return nullptr;
}

// The text panels of the box's first container, in order.
std::vector<TStringArchetypePanel*> TextPanels(TArchetypePanel* panel) {
  // Walks depth first, a panel before its children. With one archetype in the tree, index 0 is
  // therefore the edit of at0004 and index 1 that of at0005.
  std::vector<TStringArchetypePanel*> found;
  if (auto* p = dynamic_cast<TStringArchetypePanel*>(panel)) found.push_back(p);
  for (int32_t i = 0; i < panel->Children().Count(); ++i) {
    std::vector<TStringArchetypePanel*> more = TextPanels(panel->Children().Items(i));
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

// Runs the check on the "Data Entry" form once it shows; a form the check
// leaves open is cancelled, so a failing check never hangs the test.
void WhenShown(std::function<void(TfrmArchetypedEditor&)> check) {
  // Must be called before the entry point that opens the form, because that call returns only once
  // the form is closed. A failing ASSERT in the lambda leaves the lambda only, and the check is
  // then skipped.
  test::RunWhenModal([check](QWidget* dialog) {
    auto* form = dynamic_cast<TfrmArchetypedEditor*>(dialog);
    ASSERT_NE(form, nullptr) << "no Data Entry form";
    check(*form);
  });
}

// Types into a panel's edit as a user would: a click into it, the old text
// selected, the new typed; the panel marks the form modified when its
// change timer runs out.
void Type(TStringArchetypePanel* panel, const char* text, TfrmArchetypedEditor& form) {
  ASSERT_TRUE(test::Click(panel->Edit()));
  // Selecting everything first makes the typed text replace the old one; without it "eight" would
  // be added to "seven".
  ASSERT_TRUE(test::PressKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(test::TypeText(text));
  // Waits up to 60 x 50 ms = 3 s for both signs. OK may be enabled from the start when data was
  // loaded, so the panel's own modified mark is needed too. Running out of time is not reported
  // here but by the caller's expectations.
  for (int i = 0; i < 60 && !(panel->IsModified() && form.actOK()->isEnabled()); ++i) QTest::qWait(50);
}

// The form's OK or Cancel button, clicked.
void Press(TfrmArchetypedEditor& form, bool ok) {
  QPushButton* b = ok ? form.ebButtons1()->btnOKButton() : form.ebButtons1()->btnCancel();
  // Gives the button up to 40 x 25 ms = 1 s to become enabled, since a click on a disabled button
  // does nothing.
  for (int i = 0; i < 40 && !b->isEnabled(); ++i) QTest::qWait(25);
  EXPECT_TRUE(test::Click(b));
}

// Replaces the box's message display by a list, so a test can compare the exact texts and no
// message box stops the run.
class EditorBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(800, 600);
    box.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
  }
  TQvArchetypeEditorBox box;
  std::vector<std::string> messages;
};

// All four request segments must end up in the editing model of the same container, so the root
// has one child and not one for each segment.
TEST_F(EditorBoxTest, AnORUPutsItsRequestSegmentsIntoOneContainer) {
  box.LoadFromReader(Read(kMSH + "ORU^R01|1|P|2.3.1\rPID|1||123^^^SITE||CITIZEN^JANE\rPV1|1|O\r"
                                 "ORC|RE|ORD1\rOBR|1|ORD1|FIL1|SVC^Full service^L\r"));
  EXPECT_EQ(box.MessageType(), "ORU");
  EXPECT_EQ(box.TriggerEvent(), "R01");
  TRootArchetypePanel* root = box.GetRootPanel();
  ASSERT_EQ(root->Children().Count(), 1);
  auto* c = dynamic_cast<TArchetypeContainerPanel*>(root->Children().Items(0));
  ASSERT_TRUE(c);
  EXPECT_EQ(c, box.ResultContainer());
  EXPECT_EQ(c->GetMessageType(), "ORU");
  THL7EditingModel& m = c->EditingModel();
  EXPECT_EQ(m.GetPID()->GetPatient_Name(0)->GetFamilyName(), "CITIZEN");
  EXPECT_EQ(m.GetPV1()->GetPatient_Class(), "O");
  EXPECT_EQ(m.GetORC()->GetOrder_Control(), "RE");
  EXPECT_EQ(m.GetOBR()->GetUniversal_Service_ID()->GetIdentifier(), "SVC");
  EXPECT_TRUE(messages.empty());
  // Filling panels from a message is not an edit; the controller must still report nothing
  // modified.
  EXPECT_FALSE(box.GetController()->GetModified());
}

// RF1 comes before PID, so the test also shows that a segment without a panel is reported and does
// not stop the loading of those after it.
TEST_F(EditorBoxTest, AReferralGetsAPatientPanelAndNamesWhatItCannotShow) {
  box.LoadFromReader(Read(kMSH + "REF^I12|1|P|2.3.1\rRF1|A\rPID|1||123^^^SITE||CITIZEN^JANE\r"));
  TRootArchetypePanel* root = box.GetRootPanel();
  ASSERT_EQ(root->Children().Count(), 1);
  auto* pid = dynamic_cast<TPIDPanel*>(root->Children().Items(0));
  ASSERT_TRUE(pid);
  EXPECT_EQ(pid->GetPID()->GetPatient_Name(0)->GetFamilyName(), "CITIZEN");
  EXPECT_EQ(messages, (std::vector<std::string>{"RF1 Panel required"}));
  EXPECT_EQ(box.ResultContainer(), nullptr);
}

// The first OBX points at an archetype the library does not have, so no archetype panels can be
// built. Each OBX then gets a panel by its value type, NM becoming a quantity panel.
TEST_F(EditorBoxTest, AnOBXOfAnArchetypeNotInstalledGetsAPanelOfItsValueKind) {
  box.LoadFromReader(Read(kMSH + "ORU^R01|1|P|2.3.1\rPID|1||123\rOBR|1\r"
                                 "OBX|1|RP|ENTRY^Entry^EN 13606|1|not.installed.v1||||||F\r"
                                 "OBX|2|NM|8867-4^Heart rate^LN|1.1|72|/min|||||F\r"));
  TRootArchetypePanel* root = box.GetRootPanel();
  // The result container, then the archetype's header (a value of any
  // kind: free text) and its child as a quantity, each under the root.
  ASSERT_EQ(root->Children().Count(), 3);
  EXPECT_TRUE(dynamic_cast<TArchetypeContainerPanel*>(root->Children().Items(0)));
  EXPECT_EQ(root->Children().Items(1)->ClassName(), "TFreeTextArchetypePanel");
  auto* rate = dynamic_cast<TPQArchetypePanel*>(root->Children().Items(2));
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->ValueEdit()->text(), "72");
  // A plain OBX of no archetype is placed the same way; without a PID the
  // OBR gets a container of its own.
  box.LoadFromReader(Read(kMSH + "ORU^R01|1|P|2.3.1\rOBR|1\rOBX|1|NM|1234-5^Count^LN||12||||||F\r"));
  // Loading does not clear the box: the three panels of the first message stay and this one adds a
  // container and a quantity, 3 + 2 = 5. The new ones are at 3 and 4.
  ASSERT_EQ(root->Children().Count(), 5);
  EXPECT_TRUE(dynamic_cast<TArchetypeContainerPanel*>(root->Children().Items(3)));
  auto* count = dynamic_cast<TPQArchetypePanel*>(root->Children().Items(4));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->ValueEdit()->text(), "12");
}

TEST_F(EditorBoxTest, TheWheelScrollsOneLineAStep) {
  Ref<IArchetypeCollection> c = NewCollection();
  // Thirty archetypes in a box 100 high give the bar enough range. The largest position tested is
  // three steps, and a shorter range would clamp it.
  for (int i = 0; i < 30; ++i) box.AddArchetype(c, 0);
  box.resize(800, 100);
  box.show();
  QScrollBar* bar = box.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 3 * bar->singleStep()) << "the tree is taller than the box";
  auto wheel = [&](int delta) {
    // A wheel notch is an angle delta of 120. Negative deltas scroll down, positive ones up.
    QWheelEvent e(QPointF(10, 10), box.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(bar->value(), bar->singleStep());
  // Two notches in one event count as two steps: 1 + 2 = 3. The notch back then leaves 2.
  wheel(-240);
  EXPECT_EQ(bar->value(), 3 * bar->singleStep());
  wheel(120);
  EXPECT_EQ(bar->value(), 2 * bar->singleStep());
}

TEST_F(EditorBoxTest, ObservationsGoToTheContainerOfTheirArchetype) {
  EXPECT_FALSE(box.LoadObservation(nullptr, false)) << "no container yet";
  Ref<IArchetypeCollection> c = NewCollection();
  box.AddArchetype(c, 0);
  EXPECT_EQ(box.GetLastCollection(), c);
  // A second box serves only to make an observation: its panel tree is filled in and then read as
  // the data to load.
  TQvArchetypeEditorBox source;
  source.AddArchetype(c, 0);
  TextPanels(source.GetRootPanel())[0]->Edit()->setText("seven");
  auto* root = source.ContainerPanel()->FindRootGroup();
  // Set on purpose before the load, so that the false at the end proves that loading cleared the
  // mark.
  box.GetController()->SetModified(true);
  EXPECT_TRUE(box.LoadObservation(root->CreateObservation(), false));
  EXPECT_EQ(TextPanels(box.GetRootPanel())[0]->Edit()->text(), "seven");
  EXPECT_FALSE(box.GetController()->GetModified());
}

// ---- the "Data Entry" form ----

class DataEntryFormTest : public ::testing::Test {
 protected:
  // The requested list names an unknown archetype before the known one, so the tests of this
  // fixture that use the list also pass over an ID without an archetype.
  void SetUp() override {
    collection = NewCollection();
    params = MakeRef<TArchetypedEditingParams>();
    params->SetArchetypes(collection);
    params->GetLines() = {"unknown.archetype.v1", kID};
  }
  Ref<IArchetypeCollection> collection;
  Ref<TArchetypedEditingParams> params;
};

TEST_F(DataEntryFormTest, UnknownIDsAreSkippedAndCancelLeavesTheHolder) {
  params->GetMessage()->SetMessageText(kMSH + "ADT^A08|1|P|2.3.1\r");
  const std::string before = params->GetMessage()->GetMessageText();
  // Expectations inside the lambda are not run if no form ever shows. This flag, checked after the
  // call, makes that case fail.
  bool seen = false;
  WhenShown([&](TfrmArchetypedEditor& form) {
    seen = true;
    EXPECT_EQ(form.windowTitle(), "Data Entry");
    TRootArchetypePanel* root = form.QvArchetypeEditorBox()->GetRootPanel();
    ASSERT_EQ(root->Children().Count(), 1);
    auto* c = dynamic_cast<TArchetypeContainerPanel*>(root->Children().Items(0));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->FindRootGroupFor(kID));
    EXPECT_EQ(TextPanels(root).size(), 2u);
    EXPECT_FALSE(form.actOK()->isEnabled()) << "nothing entered yet";
    Type(TextPanels(root)[0], "entered", form);
    EXPECT_TRUE(form.actOK()->isEnabled());
    Press(form, false);
  });
  // Blocks until the lambda has pressed Cancel. The false result and the unchanged message text
  // together show that the typed "entered" went nowhere.
  EXPECT_FALSE(EditArchetypedResult(params));
  EXPECT_TRUE(seen);
  EXPECT_EQ(params->GetMessage()->GetMessageText(), before);
}

TEST_F(DataEntryFormTest, AWrittenResultReadsBackWithItsCodesPathsAndValues) {
  WhenShown([&](TfrmArchetypedEditor& form) {
    // Both elements are required.
    Type(TextPanels(form.QvArchetypeEditorBox()->GetRootPanel())[0], "pain", form);
    Type(TextPanels(form.QvArchetypeEditorBox()->GetRootPanel())[1], "left arm", form);
    Press(form, true);
  });
  ASSERT_TRUE(EditArchetypedResult(params));
  THL7ComboBase& written = *params->GetMessage();
  Ref<IOBX> obx = OBXWithValue(written, "left arm");
  ASSERT_TRUE(obx) << written.GetMessageText();
  // The sub-ID is the place in the tree: 1 for the archetype's root, .2 for its second element.
  EXPECT_EQ(obx->GetObservation_SubID(), "1.2");
  EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
  // Kept for comparison with the code written the second time, after the message has been read
  // into panels and built again.
  const Ref<IHL7CE> code = obx->GetObservation_Identifier();

  // Read back into a box of a library that knows the archetype, and written
  // again: the same identifier, sub-ID and value, still final.
  GetArchetypeManager()->AddCollection(NewCollection(), false);
  TQvArchetypeEditorBox box;
  box.LoadFromReader(Read(written.GetMessageText()));
  ASSERT_EQ(TextPanels(box.GetRootPanel()).size(), 2u);
  EXPECT_EQ(TextPanels(box.GetRootPanel())[1]->Edit()->text(), "left arm");
  THL7ResultBuilder builder(box.GetLastCollection(), 0, 4);
  box.WriteHL7(builder, "");
  // Each line is a path, a colon and a class name. The box writes from the empty path, so its line
  // starts with the colon.
  EXPECT_EQ(builder.GetLines().front(), ": TQvArchetypeEditorBox");
  // A new holder, so that what is found in it can come only from the second writing.
  THL7ComboBase again;
  builder.Build(again);
  Ref<IOBX> reread = OBXWithValue(again, "left arm");
  ASSERT_TRUE(reread) << again.GetMessageText();
  EXPECT_EQ(reread->GetObservation_SubID(), "1.2");
  EXPECT_EQ(reread->GetObservation_Identifier()->GetIdentifier(), code->GetIdentifier());
  EXPECT_EQ(reread->GetObservation_Identifier()->GetText(), code->GetText());
  EXPECT_EQ(reread->GetObservation_Identifier()->GetNameOfCodingSystem(), code->GetNameOfCodingSystem());
  EXPECT_EQ(reread->GetObserv_Results_Status(), "F");
}

TEST_F(DataEntryFormTest, ResultStatusCKeepsTheStatusesThePanelsWrote) {
  // An observation of the archetype holding "seven", as existing data.
  TQvArchetypeEditorBox source;
  source.AddArchetype(collection, 0);
  TextPanels(source.GetRootPanel())[0]->Edit()->setText("seven");
  // The observation made from the source box is handed over in a sequence, which the form loads
  // into its panels before it shows.
  Ref<IOCLSequence> values = NewOCLSequence();
  values->AddElement(source.ContainerPanel()->FindRootGroup()->CreateObservation());
  params->SetValues(values);
  // The same edit is made twice. "seven" changed to "eight" is written as C when the parameters
  // say C, and as F when their status is empty.
  for (const char* status : {"C", ""}) {
    SCOPED_TRACE(status);
    params->SetResultStatus(status);
    params->SetMessage(nullptr);
    THL7ComboBase holder;
    params->SetMessage(&holder);
    WhenShown([&](TfrmArchetypedEditor& form) {
      std::vector<TStringArchetypePanel*> panels = TextPanels(form.QvArchetypeEditorBox()->GetRootPanel());
      ASSERT_EQ(panels.size(), 2u);
      EXPECT_EQ(panels[0]->Edit()->text(), "seven");
      EXPECT_TRUE(form.actOK()->isEnabled()) << "existing data may be confirmed at once";
      Type(panels[0], "eight", form);
      Type(panels[1], "nine", form);
      Press(form, true);
    });
    ASSERT_TRUE(EditArchetypedObservations(params));
    Ref<IOBX> obx = OBXWithValue(holder, "eight");
    ASSERT_TRUE(obx) << holder.GetMessageText();
    EXPECT_EQ(obx->GetObserv_Results_Status(), *status ? "C" : "F");
    // The holder lives for one pass of the loop while the parameters outlive it, so they must let
    // go of it before it is destroyed.
    params->SetMessage(nullptr);
  }
}

TEST_F(DataEntryFormTest, TheRequestDetailsOfTheParamsGoIntoTheResult) {
  // The placer number and the service of this order are set so that their absence can be seen: the
  // result has an empty placer number, and the report type's code in place of "ORDERED".
  Ref<IOBR> order = As<IOBR>(THL7ComboBase::NewSegment("OBR", nullptr));
  order->GetPlacer_Order_No()->SetEntityIdentifier("PLACER");
  order->GetUniversal_Service_ID()->SetIdentifier("ORDERED");
  params->SetOrderOBR(order);
  params->SetFillerOrderNumber("FILL9");
  Ref<IHL7XCN> provider = order->GetOrdering_Provider(0);
  provider->SetIDNumber("D123");
  params->SetOrderingProvider(provider);
  params->SetServiceSection("LAB");
  params->SetObservationDate("202701021030");
  params->SetResultStatus("P");
  params->SetValues(nullptr);
  Ref<IHL7CE> report = MakeRef<TDefaultCE>();
  report->SetIdentifier("11502-2");
  report->SetText("Laboratory report");
  params->SetReportType(report);
  std::string caption;
  WhenShown([&](TfrmArchetypedEditor& form) {
    caption = FromQString(form.windowTitle());
    EXPECT_EQ(form.QvArchetypeEditorBox()->ContainerPanel()->TopRow()->height(), 0) << "always GLIF";
    for (TStringArchetypePanel* p : TextPanels(form.QvArchetypeEditorBox()->GetRootPanel())) Type(p, "x", form);
    Press(form, true);
  });
  ASSERT_TRUE(EditArchetypedObservations(params));
  EXPECT_EQ(caption, "Creating Laboratory report");
  Ref<IOBR> obr;
  THL7MsgTranslator& t = params->GetMessage()->GetHL7Decoder();
  Ref<IORC> orc;
  for (int i = 0; i < t.GetSegmentCount(); ++i) {
    // Keeps the first segment of each kind; later ones are passed over once the reference is set.
    if (!obr) obr = Supports<IOBR>(t.GetSegment(i));
    if (!orc) orc = Supports<IORC>(t.GetSegment(i));
  }
  ASSERT_TRUE(obr && orc) << params->GetMessage()->GetMessageText();
  EXPECT_EQ(obr->GetPlacer_Order_No()->GetEntityIdentifier(), "");
  EXPECT_EQ(obr->GetUniversal_Service_ID()->GetIdentifier(), "11502-2");
  EXPECT_EQ(obr->GetFiller_Order_No()->GetEntityIdentifier(), "FILL9");
  EXPECT_EQ(orc->GetFiller_Order_Number()->GetEntityIdentifier(), "FILL9");
  EXPECT_EQ(obr->GetOrdering_Provider(0)->GetIDNumber(), "D123");
  EXPECT_EQ(orc->GetOrdering_Provider()->GetIDNumber(), "D123");
  EXPECT_EQ(obr->GetDiagnostic_Serv_Sect_ID(), "LAB");
  // Compares only the start, down to the minutes, so whatever the written time has after them is
  // accepted.
  EXPECT_TRUE(obr->GetObservation_Date().starts_with("202701021030")) << obr->GetObservation_Date();
  EXPECT_EQ(obr->GetResult_Status(), "P");
  // The status P given in the parameters belongs to the OBR alone; the observations themselves
  // stay final.
  for (const Ref<IOBX>& obx : OBXOf(*params->GetMessage())) EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
}

TEST_F(DataEntryFormTest, TheFormOpensAsHighAsItsTreeWithinTheScreen) {
  TfrmArchetypedEditor form;
  form.QvArchetypeEditorBox()->AddArchetype(collection, 0);
  form.QvArchetypeEditorBox()->GetRootPanel()->resize(700, 300);
  form.FitHeight(1024, 0);
  // The height is the tree plus 150, raised to the second argument and cut to the screen less 50.
  // 300 + 150 = 450; with a minimum of 500 it is 500; 2000 + 150 = 2150 is cut to 1024 - 50 = 974.
  EXPECT_EQ(form.height(), 450);
  form.FitHeight(1024, 500);
  EXPECT_EQ(form.height(), 500);
  form.QvArchetypeEditorBox()->GetRootPanel()->resize(700, 2000);
  form.FitHeight(1024, 500);
  EXPECT_EQ(form.height(), 974);

  // The entry points size the form they show the same way.
  const int screen = QGuiApplication::primaryScreen()->size().height();
  for (bool observations : {false, true}) {
    int shown = 0, expected = 0;
    WhenShown([&](TfrmArchetypedEditor& f) {
      shown = f.height();
      const int tree = f.QvArchetypeEditorBox()->GetRootPanel()->height() + 150;
      // The two entry points differ in their minimum: the one for observations opens at 500 or
      // more, the other as low as its tree allows.
      expected = std::min(screen - 50, observations ? std::max(500, tree) : tree);
      Press(f, false);
    });
    if (observations) EditArchetypedObservations(params);
    else EditArchetypedResult(params);
    EXPECT_EQ(shown, expected) << observations;
  }
}

TEST_F(DataEntryFormTest, StatusTextsReachThePaneAndTheHelp) {
  TfrmArchetypedEditor form;
  form.StatusClient1().NewStatusText("pane", 26);
  form.StatusClient1().NewStatusText("help", 28);
  // Of the three kinds sent, 26 ends in the pane and 28 in the help; 27 must change neither of
  // them.
  form.StatusClient1().NewStatusText("ignored", 27);
  // The help text may arrive after the call has returned, so the test polls for up to 20 x 10 ms
  // before comparing.
  for (int i = 0; i < 20 && form.memHelp()->toPlainText().isEmpty(); ++i) QTest::qWait(10);
  EXPECT_EQ(form.RzStatusPane1()->text(), "pane");
  EXPECT_EQ(form.memHelp()->toPlainText(), "help");
  // Without the modal flag the buttons leave the form open.
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::Click(form.ebButtons1()->btnCancel()));
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace qv
