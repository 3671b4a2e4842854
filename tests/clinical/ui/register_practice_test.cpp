// "Register Practice" driven offscreen: the request built from the pages,
// the checks of OK, a request loaded back and built again, the specialty
// picker and the directory buttons, and the two entry points.
#include "clinical/ui/register_practice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "clinical/ui/provider_registration.h"
#include "config/framework_config.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xtn_editor.h"
#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_values.h"
#include "pki/ldap_directory.h"
#include "pki/ldap_peer.h"
#include "pki/ui/ldap_lookup.h"
#include "platform/sys_exceptions.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"
#include "terminology/ui/ce_fragment.h"
#include "user_actions.h"

namespace qv {
namespace {

// Fills the practice registration dialog, has it build an HL7 message, and checks that text with
// small splitting helpers. Fill enters enough to pass the checks of OK; BuildRegistration or a
// click on OK then leaves the message in BuiltText, and LoadFromTranslator reads such a message
// into a form again. The fixture replaces the error dialog, so shown_ holds the problems last
// listed and answer_ decides whether OK goes on. Observations are looked up by the dotted number
// in OBX-4. The closing tests cover the directory look-up and the specialty picker, on data of
// their own.
Ref<IHL7XCN> Provider(const std::string& id, const std::string& family, const std::string& given) {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(id);
  xcn->SetFamilyName(family);
  xcn->SetGivenName(given);
  return xcn;
}

// The fields of the segment (its name at field 0); empty beyond the segment.
std::vector<std::string> Fields(const std::string& segment) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    // Without a further bar this is npos, and npos less from is still long enough for substr to
    // take the rest. The piece is stored before the loop ends, so "PV1||x" gives "PV1", "" and
    // "x", and an empty text gives one empty field.
    const size_t bar = segment.find('|', from);
    fields.push_back(segment.substr(from, bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return fields;
}

std::vector<std::string> Segments(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  // A carriage return at the very end adds no empty line: "A\rB\r" gives two lines, and an empty
  // text gives none.
  while (from < text.size()) {
    const size_t cr = text.find('\r', from);
    lines.push_back(text.substr(from, cr - from));
    if (cr == std::string::npos) break;
    from = cr + 1;
  }
  return lines;
}

std::string Segment(const std::string& text, const std::string& name) {
  // The bar is part of the comparison, so a longer name that starts the same does not match. The
  // first match wins, and a missing segment gives an empty string.
  for (const std::string& s : Segments(text))
    if (s.compare(0, name.size() + 1, name + "|") == 0) return s;
  return {};
}

// The segment name is field 0, so n is the HL7 field number for segments other than MSH: in
// "OBX|1|ST" field 2 is "ST". A field past the end reads as empty, just like one that is present
// without a value.
std::string Field(const std::string& segment, size_t n) {
  std::vector<std::string> f = Fields(segment);
  return n < f.size() ? f[n] : std::string();
}

// OBX-4 to "OBX-2|OBX-3|OBX-5|OBX-11" of each OBX.
std::map<std::string, std::string> Observations(const std::string& text) {
  // A second OBX with the same number would replace the first unnoticed, so a check for duplicates
  // has to count the segments instead.
  std::map<std::string, std::string> obx;
  for (const std::string& s : Segments(text))
    if (s.compare(0, 4, "OBX|") == 0)
      obx[Field(s, 4)] = Field(s, 2) + "|" + Field(s, 3) + "|" + Field(s, 5) + "|" + Field(s, 11);
  return obx;
}

class RegisterPractice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the error list on screen. It clears shown_ first, so just the latest listing
    // is kept, and it reads answer_ at the moment of the call, so a test may change the answer
    // between two clicks on OK.
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown_.clear();
                       for (const TRzError& e : h.Items()) shown_.emplace_back(e.Message, static_cast<int>(e.Kind));
                       return answer_;
                     },
                     nullptr});
    // Written before a test creates its form, because the form takes the division's identity from
    // this setting.
    SetProviderID("0123456A");
  }
  void TearDown() override {
    // The handler set in SetUp holds a pointer to this fixture, so it has to be replaced before
    // the fixture goes. The new one captures nothing and answers Cancel.
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
    SetProviderID("");
    // The look-up is a static member shared by all frames, so a replacement would carry over into
    // later tests.
    TfrProviderRegistration::LookupEntry = lookup_;
  }
  static void SetProviderID(const std::string& id) {
    Ref<IFramework> fw = GetFramework();
    // Held until the function returns, so the store stays locked for the whole write.
    TebWriteLock<IebStore> lock(*fw->GetStore());
    fw->GetGlobalStorage()->WriteString(kRegistrationSection, kRegistrationProviderIDKey, id);
  }
  // A form that passes every check: a division, a provider, a name, a
  // phone and an address (without the division and the name, the rest).
  static void Fill(TFRegisterPractice& form, bool divisionAndName = true) {
    // Left out by tests that enter these two themselves or check that their absence is reported.
    if (divisionAndName) {
      form.edDivision->SetCE(MakeRef<TDefaultCE>("at0045", "Gold Coast DGP", "CEN-GPQ-GPPracticeRegistration"));
      form.edPracticeName->setText("Surfside Clinic");
    }
    Ref<IHL7XTN> phone = MakeRef<TDefaultXTN>();
    phone->SetTelecommunicationUseCode("WPN");
    phone->SetTelecommunicationEquipmentType("PH");
    phone->SetPhoneNumber("55551234");
    // The contact and the address go in as finished values through the list edits, without the
    // editors a user would open.
    form.edPhone->AddXTN(phone);
    Ref<IHL7XAD> address = MakeRef<TDefaultXAD>();
    address->SetStreetAddress("1 Beach Rd");
    address->SetCity("SURFERS PARADISE");
    address->SetAddressType("O");
    form.edAddress->AddXAD(address);
    form.edProviders->AddRegisteredProvider(Provider("0455555B", "SMITH", "ANNE"), "Dr Anne Smith",
                                            MakeRef<TDefaultCE>("62247001", "General Practitioner", "SNOMED-CT"));
  }
  // Message and kind of each problem, in the order the dialog listed them.
  std::vector<std::pair<std::string, int>> shown_;
  // Cancel by default, so OK stays in the dialog whenever a problem is listed; mrProceed lets it
  // go past a warning.
  int32_t answer_ = mrCancel;
  // Taken when the fixture is constructed, before SetUp or a test body can replace it.
  TfrProviderRegistration::TLookupEntry lookup_ = TfrProviderRegistration::LookupEntry;
};

using test::ButtonOf;

TEST_F(RegisterPractice, TheFormOpensOnInstallDetailsWithItsLists) {
  TFRegisterPractice form;
  EXPECT_EQ(form.windowTitle(), "Register Practice");
  EXPECT_EQ(form.pcPages->currentWidget(), form.tsInstallDetails);
  EXPECT_EQ(form.pcPages->tabPosition(), QTabWidget::West);
  EXPECT_EQ(form.edDivision->count(), 18);
  // With nothing selected, a division the user forgot is reported by OK instead of being sent as
  // the first in the list.
  EXPECT_EQ(form.edDivision->currentIndex(), -1) << "no default division";
  EXPECT_EQ(form.edDivision->itemText(0), "Brisbane South DGP") << "sorted by name";
  EXPECT_GE(form.edDivision->findText(kDivisionAt0040Name), 0);
  EXPECT_EQ(form.edOS->count(), 9);
  EXPECT_EQ(form.edInternetConnection->count(), 4);
  EXPECT_EQ(form.edDownloadFormat->count(), 4);
  EXPECT_EQ(form.edClinicalSoftware->count(), 12);
  EXPECT_TRUE(form.edClinicalSoftware->isEditable());
  EXPECT_FALSE(form.edOS->isEditable());
  // The division identity from the setting, normalised as a provider.
  Ref<IHL7XCN> division = form.HL7EditingModel1.GetOBR()->GetOrdering_Provider(0);
  EXPECT_EQ(division->GetIDNumber(), "0123456A");
  EXPECT_EQ(division->GetFamilyName(), "DIVISION");
  EXPECT_EQ(division->GetGivenName(), "REGISTRATIONS");
  // The same setting also fills the consulting doctor, which the request carries in PV1-9.
  EXPECT_EQ(form.HL7EditingModel1.GetPV1()->GetConsulting_Doctor(0)->GetIDNumber(), "0123456A");
  // The given name and the birth date are fixed values, present before anything is entered. The
  // practice's name joins them later as the family name.
  EXPECT_EQ(form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->GetGivenName(), "DIVISION REGISTRATION");
  EXPECT_EQ(form.HL7EditingModel1.GetPID()->GetDate_Of_Birth(), "20080101");
}

TEST_F(RegisterPractice, OKListsEachMissingPartWithItsKind) {
  TFRegisterPractice form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::Click(form.btnOK));
  // Order and kinds are compared as well as the texts. Nothing has been filled in and answer_ is
  // still Cancel, so the dialog must list all five and stay open.
  const std::vector<std::pair<std::string, int>> all = {{"No Division specified", 1},
                                                        {"At least one provider must be specified", 2},
                                                        {"No Practice Name", 3},
                                                        {"At least one phone contact must be specified", 2},
                                                        {"At least one address must be specified", 2}};
  EXPECT_EQ(shown_, all);
  EXPECT_TRUE(form.isVisible()) << "nothing built, the dialog stays";
  EXPECT_TRUE(form.BuiltText().empty());

  // A missing division alone is a warning the user may go past.
  Fill(form, false);
  // Typing the name leaves the division as the one thing missing, which isolates the warning.
  ASSERT_TRUE(test::Retype(form.edPracticeName, "Surfside Clinic"));
  // Read by the error handler during the next click, so it has to be set first.
  answer_ = mrProceed;
  ASSERT_TRUE(test::Click(form.btnOK));
  EXPECT_EQ(shown_, (std::vector<std::pair<std::string, int>>{{"No Division specified", 1}}));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.BuiltText().empty());
}

// The install details as a user enters them on the page the dialog opens
// on: the lists chosen by keyboard, the texts typed, OK. The request
// carries what was chosen and typed.
TEST_F(RegisterPractice, InstallDetailsChosenAndTypedReachTheRequest) {
  TFRegisterPractice form;
  // Supplies the provider, phone and address that OK insists on; the division and the name are
  // left for the steps below.
  Fill(form, false);
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::ChooseAfterClick(form.edDivision, "Gold Coast DGP"));
  ASSERT_TRUE(test::Retype(form.edPracticeName, "Surfside Clinic"));
  ASSERT_TRUE(test::Retype(form.edITSupport, "Sam 5555 0000"));
  ASSERT_TRUE(test::ChooseAfterClick(form.edOS, "Linux"));
  ASSERT_TRUE(test::ChooseAfterClick(form.edInternetConnection, "Satellite"));
  ASSERT_TRUE(test::ChooseAfterClick(form.edDownloadFormat, "PDF"));
  ASSERT_TRUE(test::Retype(form.edClinicalSoftware->lineEdit(), "Own system"));
  ASSERT_TRUE(test::Click(form.btnOK));
  // If OK refuses, the printed list tells which check stopped it.
  ASSERT_EQ(form.result(), QDialog::Accepted) << ::testing::PrintToString(shown_);
  std::map<std::string, std::string> obx = Observations(form.BuiltText());
  // The coding system that follows the codes of this form, in the questions as well as in the list
  // answers.
  const std::string R = "CEN-GPQ-GPPracticeRegistration";
  // Read as type, question, value and status: the list entry the user picked by its name arrives
  // with its code, at0045.
  EXPECT_EQ(obx["1.1.1.1"], "CE|at0004^Division name^" + R + "|at0045^Gold Coast DGP^" + R + "|F");
  EXPECT_EQ(obx["1.1.2.1"], "ST|at0006^Practice Name^" + R + "|Surfside Clinic|F");
  EXPECT_EQ(obx["1.1.2.5"], "FT|at0017^IT Support Contact^" + R + "|Sam 5555 0000|F");
  // The clinical system can be typed freely, so it travels as plain text (ST), while the fixed
  // lists below travel as coded values (CE).
  EXPECT_EQ(obx["1.1.3.1"], "ST|at0029^Clinical System^" + R + "|Own system|F");
  EXPECT_EQ(obx["1.1.3.2"], "CE|at0023^Operating system^" + R + "|at0107^Linux^" + R + "|F");
  EXPECT_EQ(obx["1.1.3.3"], "CE|at0025^Internet connection^" + R + "|at0110^Satellite^" + R + "|F");
  EXPECT_EQ(obx["1.1.3.4"], "CE|at0031^Download Type^" + R + "|at0111^PDF^" + R + "|F");
}

// The providers' page as a user meets it: "Add" gives an empty provider,
// a general practitioner at first; unticking "General Practitioner" shows
// "Specialty", ticking it hides it again; the page passes the window check;
// "Delete" takes the provider the user is in.
TEST_F(RegisterPractice, ProvidersAreAddedAndDeletedOnTheirPage) {
  TFRegisterPractice form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::ClickTab(form.pcPages, "Providers"));
  EXPECT_TRUE(test::CheckWindow(&form));
  ASSERT_TRUE(test::Click(form.edProviders->RzToolButton1));
  ASSERT_EQ(form.edProviders->GetProviderCount(), 1);
  TfrProviderRegistration* frame = form.edProviders->GetProviderFrame(0);
  EXPECT_TRUE(frame->cbGP->isChecked());
  EXPECT_FALSE(frame->edSpecialty->isVisible());
  // A click that unticks the box; the specialty must appear at once, without saving or leaving the
  // row.
  ASSERT_TRUE(test::ClickBox(frame->cbGP));
  EXPECT_TRUE(frame->edSpecialty->isVisible());
  // Delete serves the row the user is in; from the page's tab there is none.
  ASSERT_TRUE(test::ClickTab(form.pcPages, "Providers"));
  EXPECT_TRUE(test::CheckWindow(&form));
  // Ticking the box also brings the user back into the row. Without a click in the row Delete
  // would have no provider to serve, since the tab had taken the focus.
  ASSERT_TRUE(test::ClickBox(frame->cbGP));
  EXPECT_FALSE(frame->edSpecialty->isVisible());
  ASSERT_TRUE(test::Click(form.edProviders->RzToolButton2));
  EXPECT_EQ(form.edProviders->GetProviderCount(), 0);
}

TEST_F(RegisterPractice, TheRequestCarriesThePracticeInItsObservations) {
  TFRegisterPractice form;
  Fill(form);
  // The first panel has no complete provider: it writes nothing but keeps
  // its line, so the second gives line 6.
  form.edProviders->GetProviderFrame(0)->edXCN->SetXCN(Provider("", "NOBODY", ""));
  // The empty token and the specialty outside general practice are both checked below: the first
  // must leave no observation, the second must give one.
  form.edProviders->AddRegisteredProvider(Provider("0455556K", "JONES", "BOB"), "",
                                          MakeRef<TDefaultCE>("394582007", "Dermatology", "SNOMED-CT"));
  ASSERT_TRUE(test::ShowWindow(&form));
  // The fields lie on different pages, so the helper is given the page control along with the
  // field.
  ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edContactname, "Jan Division"));
  ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edPracticeManager, "Pat Manager"));
  form.edInstalldate->SetHL7Value("20270301");
  form.edOS->SetCE(MakeRef<TDefaultCE>("at0107", "Linux", "CEN-GPQ-GPPracticeRegistration"));
  form.edNotes->SetHL7Text("Open late\r\nsecond line");
  // Called directly and not through OK, so the form stays open and can be built a second time
  // below.
  form.BuildRegistration();
  const std::string text = form.BuiltText();

  const std::string obr = Segment(text, "OBR");
  EXPECT_EQ(Field(obr, 4), "QVREGISTER^Registration Request^L");
  // Twelve digits for the date and time down to the minute, and five for a zone such as +1000,
  // make 17.
  EXPECT_EQ(Field(obr, 7).size(), 17u) << "yyyymmddhhnn and the zone: " << Field(obr, 7);
  // Compares the first 32 characters, which end with the caret after the given name; what follows
  // is left open.
  EXPECT_EQ(Field(obr, 16).substr(0, 32), "0123456A^DIVISION^REGISTRATIONS^");
  EXPECT_EQ(Field(obr, 25), "F") << "a new request";
  const std::string pid = Segment(text, "PID");
  // The practice's name stands as the family name, in front of the fixed given name the form began
  // with.
  EXPECT_EQ(Field(pid, 5).substr(0, 37), "Surfside Clinic^DIVISION REGISTRATION");
  EXPECT_NE(Field(pid, 11).find("1 Beach Rd"), std::string::npos);
  EXPECT_NE(Field(pid, 14).find("55551234"), std::string::npos);
  EXPECT_EQ(Field(Segment(text, "PV1"), 9).substr(0, 8), "0123456A");

  std::map<std::string, std::string> obx = Observations(text);
  const std::string R = "CEN-GPQ-GPPracticeRegistration";
  // The root of the tree: each further number begins with this 1 and adds a dot and a digit for
  // every level below it.
  EXPECT_EQ(obx["1"], "RP|ENTRY^^EN 13606|" + R + "^GP-Practice Registration&99A-27BDB31D00E3C150&L^TX^Octet-stream|F");
  EXPECT_EQ(obx["1.1.1"].rfind("CE|15431-0^^LN^CLUSTER^^EN 13606|at0003^Division^" + R + "|", 0), 0u) << obx["1.1.1"];
  EXPECT_EQ(obx["1.1.1.1"], "CE|at0004^Division name^" + R + "|at0045^Gold Coast DGP^" + R + "|F");
  EXPECT_EQ(obx["1.1.1.2"], "ST|at0097^Division Contact name^" + R + "|Jan Division|F");
  EXPECT_EQ(obx["1.1.1.3"].substr(0, 3), "FT|");
  EXPECT_NE(obx["1.1.1.3"].find("Open late\\.br\\second line"), std::string::npos) << obx["1.1.1.3"];
  EXPECT_EQ(obx["1.1.2"], "CE|8251-1^^LN^CLUSTER^^EN 13606|at0005^Practice details^" + R + "|F");
  EXPECT_EQ(obx["1.1.2.1"], "ST|at0006^Practice Name^" + R + "|Surfside Clinic|F");
  EXPECT_EQ(obx["1.1.2.2.1.1"].substr(0, 4), "XAD|");
  EXPECT_NE(obx["1.1.2.2.1.1"].find("1 Beach Rd"), std::string::npos);
  // The 45 characters are 29 of type, code and text and the first 16 of the coding system, hence
  // the cut of R. Fill gave the phone the use code WPN, which is written as the work number
  // at0108.
  EXPECT_EQ(obx["1.1.2.3.1.1"].substr(0, 45), "XTN|at0108^Work phone number^" + R.substr(0, 16));
  EXPECT_EQ(obx["1.1.2.4"], "FT|at0015^Practice Manager^" + R + "|Pat Manager|F");
  // Asked with count, because reading a missing key with brackets would add an empty entry to the
  // map and spoil its comparison with the rebuilt request at the end.
  EXPECT_EQ(obx.count("1.1.2.5"), 0u) << "no IT support given";
  // Numbers belong to the field and do not close up: the manager is 4 and the install date stays 6
  // although 5 was left out.
  EXPECT_EQ(obx["1.1.2.6"], "DT|at0018^Requested Install date^" + R + "|20270301|F");
  EXPECT_EQ(obx.count("1.1.2.7"), 0u);
  // The clinical system is written even empty; the lists only when chosen.
  EXPECT_EQ(obx["1.1.3.1"], "ST|at0029^Clinical System^" + R + "||F");
  EXPECT_EQ(obx["1.1.3.2"], "CE|at0023^Operating system^" + R + "|at0107^Linux^" + R + "|F");
  EXPECT_EQ(obx.count("1.1.3.3"), 0u);
  EXPECT_EQ(obx.count("1.1.3.4"), 0u);
  EXPECT_EQ(obx["1.1.4"], "CE|8266-9^^LN^CLUSTER^^EN 13606|at0033^Provider details^" + R + "|F");
  // The first provider is "SMITH"; "NOBODY" was put over it, so the one
  // written is the second panel's.
  EXPECT_EQ(obx["1.1.4.1.1"].substr(0, 24), "XCN|8267-7^^LN|0455556K^");
  EXPECT_EQ(obx.count("1.1.4.1.2"), 0u) << "no token";
  // The specialty keeps its place 3 although the token before it is missing.
  EXPECT_EQ(obx["1.1.4.1.3"], "CE|at0106^Speciality^" + R + "|394582007^Dermatology^SNOMED-CT|F");
  EXPECT_EQ(obx.count("1.1.4.2.1"), 0u);

  // Building again gives the same observations, not twice as many.
  form.BuildRegistration();
  // Compared with the first build, so nothing may be carried over or dropped when the same form is
  // built twice.
  EXPECT_EQ(Observations(form.BuiltText()), obx);
  // The map would merge repeated numbers into one entry, so an observation written twice shows up
  // in the count of segments.
  EXPECT_EQ(Segments(form.BuiltText()).size(), Segments(text).size());
}

TEST_F(RegisterPractice, ARequestLoadsBackAndIsRebuiltAsACorrection) {
  // The first form lives in the inner block and is gone before the second is made, so this text is
  // all that passes between them.
  std::string first;
  {
    TFRegisterPractice form;
    Fill(form);
    form.edProviders->AddRegisteredProvider(Provider("0455556K", "JONES", "BOB"), "",
                                            MakeRef<TDefaultCE>("394582007", "Dermatology", "SNOMED-CT"));
    ASSERT_TRUE(test::ShowWindow(&form));
    ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edContactname, "Jan Division"));
    ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edITSupport, "Geeks 5555 0000"));
    ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edLocationCertificate, "Surfside Site"));
    form.edInstalldate->SetHL7Value("20270301");
    ASSERT_TRUE(test::RetypeOnPage(form.pcPages, form.edClinicalSoftware->lineEdit(), "Best Practice"));
    form.edInternetConnection->SetCE(MakeRef<TDefaultCE>("at0110", "Satellite", "CEN-GPQ-GPPracticeRegistration"));
    // Set as a code with its text, as opposed to the typed fields; loading has to find the
    // matching list entry again from the code.
    form.edDownloadFormat->SetCE(MakeRef<TDefaultCE>("at0080", "PIT", "CEN-GPQ-GPPracticeRegistration"));
    form.edNotes->SetHL7Text("Open late");
    form.BuildRegistration();
    first = form.BuiltText();
  }
  THL7ComboBase combo;
  combo.SetMessageText(first);
  TFRegisterPractice form;
  form.LoadFromTranslator(combo.GetHL7Decoder());
  // Loading marks the form as working on an existing request, and that is what turns the status of
  // the next build from F into C.
  EXPECT_TRUE(form.EditingExisting());
  EXPECT_EQ(form.pcPages->currentWidget(), form.tsInstallDetails);
  EXPECT_EQ(form.edDivision->currentText(), "Gold Coast DGP");
  EXPECT_EQ(form.edPracticeName->text(), "Surfside Clinic");
  EXPECT_EQ(form.edContactname->text(), "Jan Division");
  EXPECT_EQ(form.edITSupport->text(), "Geeks 5555 0000");
  EXPECT_EQ(form.edLocationCertificate->text(), "Surfside Site");
  EXPECT_EQ(form.edInstalldate->GetHL7Value(), "20270301");
  EXPECT_EQ(form.edClinicalSoftware->currentText(), "Best Practice");
  EXPECT_EQ(form.edInternetConnection->currentText(), "Satellite");
  EXPECT_EQ(form.edDownloadFormat->currentText(), "PIT");
  // No operating system was chosen, so the message has no observation for it, and loading must
  // leave the list without a selection.
  EXPECT_EQ(form.edOS->currentIndex(), -1);
  // Trimmed, so that a line break at the end of the loaded text makes no difference.
  EXPECT_EQ(form.edNotes->toPlainText().trimmed(), "Open late");
  EXPECT_EQ(form.edPhone->List()->Count(), 1);
  EXPECT_EQ(form.edAddress->List()->Count(), 1);
  ASSERT_EQ(form.edProviders->GetProviderCount(), 2);
  // General practice loads ticked with the specialty hidden.
  TfrProviderRegistration* gp = form.edProviders->GetProviderFrame(0);
  EXPECT_EQ(gp->edXCN->GetXCN()->GetFamilyName(), "SMITH");
  EXPECT_EQ(gp->edPKIToken->text(), "Dr Anne Smith");
  EXPECT_TRUE(gp->cbGP->isChecked());
  // This form is not shown, so isVisible would be false for any widget in it. isHidden tells that
  // the frame itself has hidden the field.
  EXPECT_TRUE(gp->edSpecialty->isHidden());
  TfrProviderRegistration* derm = form.edProviders->GetProviderFrame(1);
  EXPECT_FALSE(derm->cbGP->isChecked());
  EXPECT_EQ(derm->edSpecialty->text(), "Dermatology");

  form.BuildRegistration();
  const std::string again = form.BuiltText();
  EXPECT_EQ(Field(Segment(again, "OBR"), 25), "C");
  // OBR-3 must come through unchanged, as it is what ties the correction to the request it
  // corrects.
  EXPECT_EQ(Field(Segment(again, "OBR"), 3), Field(Segment(first, "OBR"), 3)) << "the same request";
  std::map<std::string, std::string> before = Observations(first), after = Observations(again);
  // Whole maps are compared, so a field that fails to load or to be written again shows up even
  // without a check of its own above.
  EXPECT_EQ(after, before);
}

TEST_F(RegisterPractice, RequestsNotLaidOutAsWrittenLoadWhatTheyCan) {
  auto load = [](const std::string& text, TFRegisterPractice& form) {
    // Gone once load returns, so the checks read what the form has taken over for itself.
    THL7ComboBase combo;
    combo.SetMessageText(text);
    form.LoadFromTranslator(combo.GetHL7Decoder());
  };
  // Valid patient and order segments without any OBX; the cases below append their observations to
  // it.
  const std::string head = "MSH|^~\\&|A|B|||20270101||ORU^R01|1|P|2.3.1\rPID|1||||DOE^JOHN\rOBR|1||F1|QVREGISTER\r";
  {
    // No observation: the fields keep their defaults.
    TFRegisterPractice form;
    load(head, form);
    EXPECT_EQ(form.pcPages->currentWidget(), form.tsInstallDetails);
    EXPECT_EQ(form.edPracticeName->text(), "");
    // The patient segment is taken over even when no observation follows it.
    EXPECT_EQ(form.HL7EditingModel1.GetPID()->GetPatient_Name(0)->GetFamilyName(), "DOE");
  }
  {
    // Unknown numbers, codes that are no numbers, a bad date and a value of
    // another type than expected are passed over.
    TFRegisterPractice form;
    // The good row comes first, so a later one that was wrongly accepted could overwrite it. The
    // last code ends in 6 like at0006 but is far too long for a code number; if it were taken for
    // the practice name, "z" would replace "Kept".
    load(head + "OBX||ST|at0006^Practice Name||Kept\rOBX||ST|at9999||x\rOBX||ST|atXY||y\r"
                "OBX||ST|at0018||notadate\rOBX||ST|at0004||plain\rOBX||ST|at00000000000000000006||z\r",
         form);
    EXPECT_EQ(form.edPracticeName->text(), "Kept");
    EXPECT_EQ(form.edInstalldate->GetHL7Value(), "");
    EXPECT_EQ(form.edDivision->currentIndex(), -1);
  }
  // A provider group without its second dot, or with the wrong value types,
  // is refused.
  for (const char* group : {"OBX||XCN|8267-7^^LN|1.1.4.1|0455556K^JONES\r",
                            "OBX||ST|8267-7^^LN|1.1.4.1.1|0455556K\r",
                            "OBX||XCN|8267-7^^LN|1.1.4.1.1|0455556K^JONES\rOBX||ST|at0106|1.1.4.1.3|x\r"}) {
    // A new form for each case, since a load that throws may leave one half filled. The cases are
    // a number one level short, plain text where a provider belongs, and a proper provider
    // followed by a specialty given as plain text.
    TFRegisterPractice form;
    EXPECT_THROW(load(head + group, form), EAssertionFailed) << group;
  }
}

TEST_F(RegisterPractice, TheEntryPointsAnswerTheTextOnOKOnly) {
  // Queued first, because RegisterPractice does not return until its dialog has been closed.
  test::RunWhenModal([this](QWidget* shown) {
    auto* form = dynamic_cast<TFRegisterPractice*>(shown);
    ASSERT_NE(form, nullptr);
    // Filled while the dialog is already running, as a user would do it.
    Fill(*form);
    EXPECT_TRUE(test::Click(form->btnOK));
  });
  std::string text;
  ASSERT_TRUE(TFRegisterPractice::RegisterPractice(text));
  EXPECT_NE(Segment(text, "OBR").find("QVREGISTER"), std::string::npos);

  THL7ComboBase combo;
  combo.SetMessageText(text);
  // Looks at the form as soon as it is modal: the request has to be loaded by then, not
  // afterwards. It then leaves by Cancel.
  test::RunWhenModal([](QWidget* shown) {
    auto* form = dynamic_cast<TFRegisterPractice*>(shown);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edPracticeName->text(), "Surfside Clinic") << "loaded before it shows";
    EXPECT_TRUE(test::Click(form->btnCancel));
  });
  // A marker that a cancelled dialog must leave alone; an emptied text would fail here as well.
  std::string changed = "unchanged";
  EXPECT_FALSE(TFRegisterPractice::RegisterPracticeFromTranslator(combo.GetHL7Decoder(), changed));
  EXPECT_EQ(changed, "unchanged");
}

// A practice name typed in is not dropped by Esc or the close box without a
// question; Cancel is the user's own choice and asks nothing.
TEST_F(RegisterPractice, EscAndTheCloseBoxAskBeforeTypedTextIsDropped) {
  // The first round presses Esc and answers Cancel to the question, the second uses the close box
  // and answers No.
  for (const char* answer : {"Cancel", "No"}) {
    SCOPED_TRACE(answer);
    std::string text = "untouched";
    // Fires once RegisterPractice at the end of the loop body runs its event loop; by then the
    // form is the active modal window.
    QTimer::singleShot(0, [answer] {
      auto* form = dynamic_cast<TFRegisterPractice*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      // A failure below leaves no form open for the test to wait on.
      struct TClose {
        TFRegisterPractice* form;
        // A failed ASSERT leaves the lambda early, and this destructor then rejects the form so
        // that RegisterPractice can return. After a normal run the form is already closed and
        // nothing is done.
        ~TClose() {
          if (form->isVisible()) form->done(QDialog::Rejected);
        }
      } close{form};
      ASSERT_TRUE(test::ShowWindow(form));
      // The practice's name is on "Install Details", the page it opens on.
      ASSERT_TRUE(test::Click(form->edPracticeName));
      ASSERT_TRUE(test::TypeText("Surfside Clinic"));
      QString asked;
      // Queued before the key or the close, as the question is modal and blocks the call that
      // raises it. If no question comes, asked stays empty and the comparison fails.
      test::RunWhenModal([&](QWidget* box) {
        // The object name Qt gives to the text label of a message box.
        if (auto* l = box->findChild<QLabel*>("qt_msgbox_label")) asked = l->text();
        ASSERT_TRUE(test::Click(test::FindByText<QPushButton>(box, answer)));
      });
      if (std::string(answer) == "Cancel") {
        ASSERT_TRUE(test::PressKey(Qt::Key_Escape));
        EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
        EXPECT_TRUE(form->isVisible()) << "Cancel stays in the form";
        EXPECT_EQ(form->edPracticeName->text().toStdString(), "Surfside Clinic");
        // The form's own Cancel is the choice to drop it.
        ASSERT_TRUE(test::Click(form->btnCancel));
      } else {
        // Answering No drops the text and closes the form, so this round needs no further click.
        ASSERT_TRUE(test::CloseByWindowManager(form));
        EXPECT_EQ(asked.toStdString(), "Keep the changes you made?");
      }
    });
    // Both rounds end without a request, so the answer is false and the caller's text stays as it
    // was.
    EXPECT_FALSE(TFRegisterPractice::RegisterPractice(text));
    EXPECT_EQ(text, "untouched");
  }
}

// The directory look-up itself, against slapd with the test directory.
TEST_F(RegisterPractice, TheTokenAndCertificateButtonsTakeTheChosenEntrysCommonName) {
  test::TLdapPeer peer;
  // These settings are global. They point at the peer of this test and are emptied at the end,
  // before the peer goes.
  SetLdapSettings(peer.Settings());
  // Just queues the steps for the next modal window, so it has to be called before the button that
  // opens the look-up.
  auto chooseJohn = [] {
    test::RunWhenModal([](QWidget* shown) {
      auto* lookup = dynamic_cast<TfrmLdapLookup*>(shown);
      ASSERT_NE(lookup, nullptr);
      ASSERT_TRUE(test::Click(lookup->SearchBox()));
      ASSERT_TRUE(test::TypeText("John"));
      ASSERT_TRUE(test::Click(lookup->SearchButton()));
      // OK must be enabled straight after the search, without a click on a result.
      ASSERT_TRUE(lookup->OKButton()->isEnabled());
      EXPECT_TRUE(test::Click(lookup->OKButton()));
    });
  };
  TFRegisterPractice form;
  ASSERT_TRUE(test::ShowWindow(&form));
  ASSERT_TRUE(test::ClickTabOf(form.pcPages, form.edProviders));
  form.edProviders->AddProvider();
  TfrProviderRegistration* frame = form.edProviders->GetProviderFrame(0);
  chooseJohn();
  ASSERT_TRUE(test::Click(frame->btnPKIToken));
  EXPECT_EQ(frame->edPKIToken->text(), "John Smith");
  // Queued before the change of page, which opens nothing modal, so the steps wait for the
  // certificate button.
  chooseJohn();
  ASSERT_TRUE(test::ClickTabOf(form.pcPages, form.edLocationCertificate));
  ASSERT_TRUE(test::Click(ButtonOf(form.edLocationCertificate->Button())));
  EXPECT_EQ(form.edLocationCertificate->text(), "John Smith");
  // Cancelled: the edit keeps what it shows.
  test::RunWhenModal([](QWidget*) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  ASSERT_TRUE(test::ClickTabOf(form.pcPages, form.edProviders));
  ASSERT_TRUE(test::Click(frame->btnPKIToken));
  // Leaving the directory keeps the token, unlike the specialty picker, where leaving empties the
  // field.
  EXPECT_EQ(frame->edPKIToken->text(), "John Smith");
  SetLdapSettings({});
}

// The "Providers" code set in a folder of the test's own.
class SpecialtyPicking : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("qv_specialty_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it. Binary mode keeps the bare carriage returns. The first row is
    // the root, and the other two name its code in their third field.
    std::ofstream(folder_ / "Occupation.hl7", std::ios::binary)
        << "MSH|^~\\&|QVTEST|TEST|||20261201000000||ZTV^Z01|T1|P|2.3.1\r"
           "ZTV|223366009|223366009|0|223366009^Healthcare professional^SNOMED-CT\r"
           "ZTV|394582007|223366009|1|394582007^Dermatology^SNOMED-CT\r"
           "ZTV|394579002|223366009|1|394579002^Cardiology^SNOMED-CT\r";
    Ref<ISnomedConfig> c = GetFrameworkConfig()->GetSnomedConfig();
    // Remembered because the configuration is shared; TearDown puts it back before it removes the
    // folder.
    old_ = c->GetTablePath();
    c->SetTablePath(folder_.string() + "/");
  }
  void TearDown() override {
    GetFrameworkConfig()->GetSnomedConfig()->SetTablePath(old_);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::string old_;
};

void WhenThePickerShows(std::function<void(TfrmCEFragment&)> act) {
  // The action is captured by value, since it runs after this function has returned. A window of
  // another class fails the test and the action is skipped.
  test::RunWhenModal([act](QWidget* shown) {
    auto* form = qobject_cast<TfrmCEFragment*>(shown);
    ASSERT_NE(form, nullptr);
    act(*form);
  });
}

TEST_F(SpecialtyPicking, OKKeepsTheChosenSpecialtyAndCancelEmptiesIt) {
  TfrProviderRegistration frame;
  ASSERT_TRUE(test::ShowWindow(&frame));
  // On the box itself: the row is wider than what takes a click.
  ASSERT_TRUE(test::ClickBox(frame.cbGP));
  // The picker's button shows once the box is unticked, so this has to hold before the button can
  // be clicked.
  ASSERT_FALSE(frame.cbGP->isChecked());
  ASSERT_TRUE(frame.btnSpecialty->isVisible());
  WhenThePickerShows([](TfrmCEFragment& form) {
    EXPECT_EQ(form.windowTitle(), "Choose specialty");
    QAbstractItemModel* m = form.VST()->model();
    // The file has three rows and the root is not offered, which leaves two.
    ASSERT_EQ(m->rowCount(), 2) << "the set's concepts below its root";
    // Row 0 is Dermatology: the concepts keep the order of the file here, where it stands before
    // Cardiology.
    ASSERT_TRUE(test::Click(form.VST()->viewport(), form.VST()->visualRect(m->index(0, 0)).center()));
    ASSERT_TRUE(form.OKButton()->isEnabled());
    EXPECT_TRUE(test::Click(form.OKButton()));
  });
  ASSERT_TRUE(test::Click(frame.btnSpecialty));
  EXPECT_EQ(frame.edSpecialty->text(), "Dermatology");
  Ref<IHL7CE> ce;
  frame.GetSpecialty(ce);
  EXPECT_EQ(ce->GetIdentifier(), "394582007");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "SNOMED-CT");

  // Esc stands for Cancel. Here it is a way of clearing the specialty: both the text and the code
  // given afterwards are empty.
  WhenThePickerShows([](TfrmCEFragment&) { EXPECT_TRUE(test::PressKey(Qt::Key_Escape)); });
  ASSERT_TRUE(test::Click(frame.btnSpecialty));
  EXPECT_EQ(frame.edSpecialty->text(), "");
  frame.GetSpecialty(ce);
  EXPECT_EQ(ce->GetIdentifier(), "");

  // Without the code set nothing opens and the specialty stays.
  frame.SetSpecialty(MakeRef<TDefaultCE>("394579002", "Cardiology", "SNOMED-CT"));
  // No steps are queued this time, so a picker that opened would stay open and hold up the test.
  // The missing file has to be noticed at the click itself, although two earlier clicks found it.
  std::filesystem::remove(folder_ / "Occupation.hl7");
  ASSERT_TRUE(test::Click(frame.btnSpecialty));
  EXPECT_EQ(frame.edSpecialty->text(), "Cardiology");
}

}  // namespace
}  // namespace qv
