// Laboratory messages as they are sent today, through every path a result
// takes: the message map, the result model, the HTML result report, the PIT
// text, and the editor's "Load HL7 File" on the shown window. First a table
// of messages written for these tests, one fault of the senders' world each;
// then every HL7 file the project holds, with the figures over them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <filesystem>
#include <iostream>

#include "app/editor_form_fixture.h"
#include "app/editor_services.h"
#include "app/archetype_preview_form.h"
#include "forms/archetype_hl7_reader.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/ui/eb_buttons.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"
#include "messaging/hl7_module.h"
#include "processing/hl72pit.h"
#include "processing/orx_handler.h"
#include "report/html_text.h"
#include "report/obx_value_display.h"
#include "report/orx_report.h"
#include "report/result_signer.h"
#include "user_actions.h"
#include "util/string_utils.h"

namespace qv::test {
namespace {

// The signatures are not what these tests look at.
class TNoSignatures : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override { return TResultSignatureState::None; }
};

// The value types whose values a reader must find in the report.
bool CountedType(const std::string& type) {
  for (const char* t : {"NM", "ST", "TX", "FT", "SN", "CE", "CWE", "CNE"})
    if (type == t) return true;
  return false;
}

// What each path made of one text.
struct TPaths {
  std::string map;     // the first refusal of the message map, or empty
  std::string model;   // the result model's refusal, or empty
  std::string report;  // the report's refusal, or empty
  std::string html;    // every order's page
  std::string pit;
  std::string pitError;
  int32_t messages = 0, orders = 0, specimenObservations = 0;
  int32_t values = 0, valuesShown = 0;
  std::vector<std::string> missing;  // values the report does not show
};

void CountValue(TPaths& p, const Ref<IOBX>& obx, const std::string& page) {
  if (!CountedType(obx->GetValue_Type())) return;
  const std::string text = TOBXValueDisplay(obx).GetValueText();
  if (Trim(text).empty()) return;
  ++p.values;
  // A type the display cannot read is no value shown.
  const bool read = text.find("Unsupported Datatype") == std::string::npos && text != "Invalid CE";
  if (read && page.find(TextToHTML(text)) != std::string::npos)
    ++p.valuesShown;
  else
    p.missing.push_back(text);
}

TPaths Through(const std::string& text) {
  TPaths p;
  // The message map, as the messaging client matches what it receives.
  {
    THL7Message message;
    message.SetHL7MessageString(text);
    THL7MsgTranslator translator;
    translator.SetMessageComponent(&message);
    translator.ReadMessage();
    translator.SetIndividualMessages(true);
    THL7Module module;
    p.messages = translator.GetMessageCount();
    for (int32_t m = 0; m < p.messages && p.map.empty(); ++m) {
      translator.SetMessageIndex(m);
      try {
        Ref<IHL7CM_MSH9> type = As<IMSH>(translator.GetSegment(0))->GetMessage_Type();
        module.Map().ParseMessage(type->GetMessageType() + "_" + type->GetTriggerEvent(), translator);
      } catch (const std::exception& e) {
        p.map = e.what();
      }
    }
  }
  // The result model and the report of every order.
  Ref<IORXHandler> handler;
  try {
    handler = CreateORXHandler(text);
    for (int32_t m = 0; m < handler->GetMessageCount(); ++m) {
      Ref<IMESSAGE_ORX> orx = handler->SelectResult(m, 0, 0);
      for (int32_t patient = 0; patient < orx->GetPIDCount(); ++patient) {
        orx = handler->SelectResult(m, patient, 0);
        for (int32_t o = 0, n = orx->GetOBRCount(); o < n; ++o) {
          orx = handler->SelectResult(m, patient, o);
          ++p.orders;
          std::string page;
          TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
          try {
            report.RenderHTML(nullptr, 1, page, false, 1);
          } catch (const std::exception& e) {
            if (p.report.empty()) p.report = e.what();
          }
          ReleaseHTMLORXReport(report);
          p.html += page;
          for (int32_t k = 0; k < orx->GetOBXCount(); ++k) {
            orx->SetOBXIndex(k);
            CountValue(p, orx->GetOBX(), page);
          }
          const Ref<IResultSpecimens> specimens = Supports<IResultSpecimens>(orx);
          for (int32_t s = 0; specimens && s < specimens->GetSpecimenCount(); ++s)
            for (int32_t k = 0; k < specimens->GetSpecimenOBXCount(s); ++k) {
              ++p.specimenObservations;
              CountValue(p, specimens->GetSpecimenOBX(s, k), page);
            }
        }
      }
    }
  } catch (const std::exception& e) {
    p.model = e.what();
  }
  // The PIT text.
  try {
    std::string file;
    CreatePITConverter("Central Lab", -1)->ConvertToPIT(text, "S01", p.pit, false, file);
  } catch (const std::exception& e) {
    p.pitError = e.what();
  }
  return p;
}

// What the archetyped reader behind "Load HL7 File" says of the text: empty
// when it reads it.
std::string ReaderRefusal(const std::string& text) {
  try {
    THL7ComboBase message;
    message.SetMessageText(text);
    CreateArchetypedMessageReader()->ReadTranslator(message.GetHL7Decoder());
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

class LaboratoryMessagesTest : public EditorFormTest {
 protected:
  void SetUp() override {
    EditorFormTest::SetUp();
    try {
      saved_ = GetPKISigner();
    } catch (const std::exception&) {
    }
    RegisterPKISigner(MakeRef<TNoSignatures>());
    form->SetServices(CreateEditorServices());
  }
  void TearDown() override {
    RegisterPKISigner(saved_);
    EditorFormTest::TearDown();
  }

  // "Load HL7 File" from the View menu of the shown editor by its keys, the
  // file chosen in the open dialog. Answers whether the preview showed
  // (closed with its OK button) and, when not, the error the editor showed.
  bool LoadHL7File(const std::string& text, const std::string& name, std::string& error) {
    WriteFile(Path(name), text);
    prompt->files.push_back(Path(name).string());
    prompt->messages.clear();
    EXPECT_TRUE(ShowWindow(form.get()));
    if (!QApplication::focusWidget()) {
      EXPECT_TRUE(Click(form->Tree()));
    }
    const bool expectPreview = ReaderRefusal(text).empty();
    bool shown = false;
    EXPECT_TRUE(PressKey(Qt::Key_V, Qt::AltModifier));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->title() != "&View") {
      ADD_FAILURE() << "Alt+V opened no View menu";
      if (menu) menu->close();
      return false;
    }
    std::function<void(QWidget*)> onPreview = [&](QWidget* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // A notice on the way: read, answered with its default button.
        notices_.push_back(Utf8(box->text()));
        RunWhenModal(onPreview);
        QAbstractButton* answer = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        EXPECT_TRUE(Click(answer));
        return;
      }
      auto* preview = dynamic_cast<TfrmArchetypePreview*>(dialog);
      if (!preview) {
        ADD_FAILURE() << "not the preview: " << Describe(dialog);
        return;
      }
      shown = preview->QvArchetypeEditorBox1()->GetRootPanel() != nullptr;
      EXPECT_TRUE(Click(preview->Buttons()->btnOKButton()));
    };
    if (expectPreview) RunWhenModal(onPreview);
    EXPECT_TRUE(PressKey(Qt::Key_L));
    Settle();
    error = prompt->messages.empty() ? std::string() : prompt->messages.back();
    return shown;
  }

  Ref<IResultSigner> saved_;
  std::vector<std::string> notices_;  // message boxes met on the way
};

const char* const kMSH251 = "MSH|^~\\&|LIS|RIVERLAB^9.9.9^ISO|EHR|CLINIC|20240306091500||ORU^R01^ORU_R01|C1|P|2.5.1";
const char* const kPatient =
    "PID|1||R4471^^^CLINIC^MR||Okafor^Ada^N||19750412|F|||8 Quay Rd^^Geelong^VIC^3220\r"
    "PV1|1|O|||||||0191324T^Allan^John^Andrew^^Dr";
const char* const kOrder =
    "ORC|RE|P300|F300^RIVERLAB\r"
    "OBR|1|P300|F300^RIVERLAB|MICRO^Urine culture^L|||202403051030|||||||||0211111A^Brown^Mary^^^Dr||||||"
    "202403060900|||F";

std::string Message(const std::string& header, const std::vector<std::string>& rest) {
  std::string text = header + "\r" + kPatient + "\r";
  for (const std::string& s : rest) text += s + "\r";
  return text;
}

// One message a case: what the report must show, what the PIT text must hold,
// and the refusal expected of the map, the result model and the PIT text.
struct TLabCase {
  const char* name;
  std::string text;
  std::vector<std::string> shown;  // in the report, as HTML text
  std::vector<std::string> inPIT;
  std::string refusal;  // of the map, the model and the PIT text alike
};

TEST_F(LaboratoryMessagesTest, MessagesAsLaboratoriesSendThemTakeEveryPath) {
  const std::vector<TLabCase> cases = {
      {"a coded result (CWE, CNE)",
       Message(kMSH251, {kOrder, "OBX|1|CWE|600-7^Bacteria identified^LN||112283007^Escherichia coli^SCT^^^^2.5.1||||||F",
                         "OBX|2|CNE|630-4^Culture^LN||LA6576-8^Positive^LN||||||F", "OBX|3|CWE|SUS^Susceptible^L||S^^L||||||F"}),
       {"Escherichia&nbsp;coli", "Positive", ">S<"},
       {"Escherichia coli", "Positive"},
       ""},
      {"a 2.5.1 header with the truncation character",
       Message("MSH|^~\\&#|LIS#2|RIVERLAB|EHR|CLINIC|20240306091500||ORU^R01^ORU_R01|C2|P|2.5.1",
               {kOrder, "OBX|1|NM|2345-7^Glucose#1^LN||5.2|mmol/L|3.0-6.0|N|||F"}),
       {">5.2<", "Glucose#1"},
       {"5.2"},
       ""},
      {"a repeated value",
       Message(kMSH251, {kOrder, "OBX|1|ST|ALG^Allergies^L||Penicillin~Sulfonamides~Latex||||||F"}),
       {"Penicillin,&nbsp;Sulfonamides,&nbsp;Latex"},
       {"Penicillin, Sulfonamides, Latex"},
       ""},
      {"observations under a specimen",
       Message(kMSH251, {"ORC|RE|P301|F301^RIVERLAB", "OBR|1|P301|F301^RIVERLAB|PB^Lead panel^L|||202403051030",
                         "SPM|1|S301||119297000^Blood specimen^SCT|||||||||||||202403051030",
                         "OBX|1|NM|5671-3^Lead Level^LN||50|ug/dL|<50|H|||F"}),
       {"Lead&nbsp;panel", "Specimen:&nbsp;Blood&nbsp;specimen", "Lead&nbsp;Level", ">50<", "ug/dL"},
       {},
       ""},
      {"an unreadable date",
       Message(kMSH251, {kOrder, "OBX|1|DT|DUE^Next due^L||99999999||||||F", "OBX|2|DT|LMP^Last period^L||20220229||||||F",
                         "OBX|3|NM|2345-7^Glucose^LN||7.1|mmol/L|3.0-6.0|H|||F"}),
       {"Invalid&nbsp;date", ">7.1<", "Glucose"},
       {"7.1"},
       ""},
      {"a result cut short", Message(kMSH251, {"ORC|RE|P302|F302^RIVERLAB"}), {}, {}, "Missing required segment OBR"},
      {"a character-set escape",
       Message(kMSH251, {kOrder, "OBX|1|ST|NAME^Name^L||M\\C2842\\uller\\S\\1||||||F"}),
       {"M\\C2842\\uller^1"},
       {"M\\C2842\\uller^1"},
       ""},
      {"local segments after the results",
       Message(kMSH251, {kOrder, "ZLB|1|LOCAL", "OBX|1|NM|2345-7^Glucose^LN||5.9|mmol/L|3.0-6.0|N|||F", "ZDS|1|x",
                         "ZLR|1", "OBX|2|NM|2951-2^Sodium^LN||140|mmol/L|135-145|N|||F", "ZDR|1"}),
       {">5.9<", ">140<"},
       {"5.9", "140"},
       ""},
  };
  for (const TLabCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TPaths p = Through(c.text);
    EXPECT_EQ(p.map, c.refusal);
    EXPECT_EQ(p.model, c.refusal);
    EXPECT_EQ(p.report, "");
    if (c.refusal.empty()) {
      EXPECT_EQ(p.valuesShown, p.values) << (p.missing.empty() ? "" : p.missing.front());
      for (const std::string& s : c.shown) EXPECT_NE(p.html.find(s), std::string::npos) << s << "\n" << p.html;
      EXPECT_EQ(p.pitError, "");
      for (const std::string& s : c.inPIT) EXPECT_NE(p.pit.find(s), std::string::npos) << s << "\n" << p.pit;
    } else {
      EXPECT_EQ(p.pitError, c.refusal);
    }
    // Read and written back, the text is as it came.
    auto m = MakeRef<THL7_Message>();
    m->SetMessageString(c.text);
    EXPECT_EQ(m->GetMessageString(), c.text);
    // The editor previews it, or says why not.
    std::string error;
    const bool shown = LoadHL7File(c.text, "case.oru", error);
    if (c.refusal.empty()) {
      EXPECT_TRUE(shown);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_TRUE(shown || !error.empty());
    }
  }
}

// Every HL7 file the project holds takes the same paths: results fit their
// map, every order renders and shows its values (the figures are printed),
// the PIT text converts or says why not, and the editor previews each file.
TEST_F(LaboratoryMessagesTest, EveryHL7FileOfTheProjectTakesEveryPath) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* folder : {"hl7", "models", "pit"})
    for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / folder))
      if (entry.path().extension() != ".PIT") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int32_t results = 0, resultsFit = 0, orders = 0, values = 0, shown = 0, pits = 0, loaded = 0, batches = 0;
  int32_t specimenValues = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = FileToString(file.string());
    const TPaths p = Through(text);
    const bool result = text.find("|ORU^R01") != std::string::npos;
    // Results and orders fit their maps; the project has no map of other
    // orders (OML^O21), and says so.
    if (result || text.find("|ORM^O01") != std::string::npos || text.find("|REF^I12") != std::string::npos)
      EXPECT_EQ(p.map, "");
    else
      EXPECT_NE(p.map.find("No Message map defined"), std::string::npos) << p.map;
    EXPECT_EQ(p.report, "");
    if (result) {
      ++results;
      if (p.map.empty() && p.model.empty()) ++resultsFit;
      EXPECT_EQ(p.model, "");
      EXPECT_GT(p.orders, 0);
    }
    orders += p.orders;
    specimenValues += p.specimenObservations;
    values += p.values;
    shown += p.valuesShown;
    for (const std::string& v : p.missing) ADD_FAILURE() << "not shown: " << v;
    // A result without a visit cannot be addressed; what is no result is
    // refused with the map's or the model's text.
    if (p.pitError.empty())
      ++pits;
    else if (result)
      EXPECT_NE(p.pitError.find("No PV1 segment to address message"), std::string::npos) << p.pitError;
    else
      EXPECT_FALSE(p.pitError.empty());
    // The preview shows one message: of a batch (FHS, BHS), its first. What
    // it refuses it refuses in words, never naming the program's source.
    std::string error;
    notices_.clear();
    const bool batch = text.rfind("FHS", 0) == 0 || text.rfind("BHS", 0) == 0;
    if (LoadHL7File(text, file.filename().string(), error)) ++loaded;
    EXPECT_EQ(error.find(".cpp"), std::string::npos) << error;
    if (batch && !error.empty())
      ++batches;
    else
      EXPECT_EQ(error, "");
    for (const std::string& n : notices_) std::cout << "[ notice   ] " << file.filename().string() << ": " << n << std::endl;
  }
  std::cout << "[ figures  ] " << files.size() << " files, " << results << " with results, " << resultsFit
            << " of them fit their map and are read by the result model; " << orders << " orders rendered; "
            << shown << " of " << values << " NM/ST/TX/SN/CE/CWE values shown (" << specimenValues
            << " under a specimen); " << pits << " PIT texts; " << loaded << " previewed by Load HL7 File, "
            << batches << " batches refused by it" << std::endl;
  EXPECT_EQ(resultsFit, results);
  EXPECT_EQ(shown, values);
  EXPECT_EQ(loaded + batches, static_cast<int32_t>(files.size()));
}

}  // namespace
}  // namespace qv::test
