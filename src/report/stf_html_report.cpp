// The provider information page and its values.
#include "report/stf_html_report.h"

#include "framework/framework.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/staff_cache.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "report/orx_style_sheet.h"
#include "security/login.h"

namespace qv {
namespace {

class TebSTFhtmlGeneration : public TebInterfacedObject, public IebSTFhtmlGeneration {
 public:
  Ref<ISTF> GetSTF() override { return STF; }
  void Generate(TNativeHTML* document, const Ref<ISTF>& stf) override;
  bool GetNoLinks() override { return NoLinks; }
  std::string GetHTML() override {
    TNativeHTML document;
    const Ref<ISTF> stf = STF;
    Generate(&document, stf);
    STF = stf;
    return document.GetHTML();
  }
  void SetNoLinks(bool value) override { NoLinks = value; }
  void SetSTF(const Ref<ISTF>& stf) override {
    STF = stf;
    if (Generator) Generator->SetSTF(stf);
  }

 private:
  std::string StaffIdentifier();

  bool NoLinks = false;
  Ref<ISTF> STF;
  std::unique_ptr<TSTFHtmlReportGenerator> Generator;
  TdmHTMLORXStyleSheet StyleSheet;
};

TXMLNode* AddTH(TXMLNode* row, std::initializer_list<std::pair<const char*, const char*>> attributes) {
  TXMLNode* th = row->AddChild("th");
  for (const auto& [name, value] : attributes) th->AddAttribute(name, value);
  return th;
}

std::string TebSTFhtmlGeneration::StaffIdentifier() {
  std::string id;
  TCXType kind = cxNone;
  if (Ref<IHL7CXList> ids = STF->GetStaff_ID_Code_List(); ids && ids->GetPreferredID(id, kind) && !id.empty())
    return id;
  Ref<IHL7CE> key = STF->GetPrimary_Key_Value_STF();
  return key ? key->GetIdentifier() : std::string();
}

void TebSTFhtmlGeneration::Generate(TNativeHTML* document, const Ref<ISTF>& stf) {
  if (!document || !stf) Assert(false, "Assertion failure (stf_html_report)");
  STF = stf;
  if (Generator)
    Generator->SetSTF(stf);
  else
    Generator = std::make_unique<TSTFHtmlReportGenerator>(stf);
  Generator->PlainIdentifiers = NoLinks;
  struct TDrop {
    TebSTFhtmlGeneration* self;
    ~TDrop() {
      self->STF = nullptr;
      self->Generator->SetSTF(nullptr);
    }
  } drop{this};

  document->Clear();
  document->SetTitle("Provider information");
  document->Style()->SetText(StyleSheet.StyleSheetText(true));
  TXMLNode* table = document->Body()->AddChild("table");
  table->AddAttribute("width", "520");
  table->AddAttribute("cellspacing", "0");

  TXMLNode* name = AddTH(table->AddChild("tr"), {{"width", "100%"}, {"colspan", "3"}});
  Ref<IXPNDisplay> display = GetXPNDisplay(stf->GetStaff_Name());
  name->AddText(TextToHTML(display ? display->GetFullName(true) : std::string()));
  name->AddText("  (" + TextToHTML(StaffIdentifier()) + ")  ");

  TXMLNode* state = table->AddChild("tr");
  std::string active = stf->GetActive_Inactive_Flag();
  if (active.empty()) active = "I";
  AddTH(state, {{"width", "100%"}, {"colspan", "3"}, {"class", "underline"}})
      ->AddText(TextToHTML(GetHL7LookupTables()->Describe("183", active)) +
                (GetSTFCache()->IsSTFRoutable(stf) ? " &amp; Online" : " (Not Online)"));
  AddTH(state, {{"align", "right"}, {"class", "underline"}})->AddText(TextToHTML(stf->GetJob_Title()));

  const char* const rows[][4] = {
      {"Employment&nbsp;Status:", "EmploymentStatus", "Staff&nbsp;Type:", "StaffType"},
      {"Job&nbsp;Code:", "JobCode", "Job&nbsp;Class:", "JobClass"},
      {"Date&nbsp;of&nbsp;birth:", "DateOfBirth", "Age:", "Age"},
      {"Sex", "Sex", "", ""},
      {"Marital&nbsp;Status:", "MaritalStatus", "", ""},
      {"Driver's&nbsp;License&nbsp;Number:", "DriversLicenseNumber", "License&nbsp;Expiry:", "DriversLicenseExpiry"},
      {"Last&nbsp;License&nbsp;Review:", "LastLicenseReview", "Next&nbsp;License&nbsp;Review:", "NextLicenseReview"}};
  for (const auto& row : rows) Generator->AddDatumRow(table, row[0], row[1], row[2], row[3]);
  Generator->AddAddressDetails(table, stf->GetOffice_Home_Address_List());
  Generator->AddContactDetails(table, stf->GetPhone_List(), nullptr);

  TXMLNode* backupRow = table->AddChild("tr");
  backupRow->AddAttribute("class", "odd");
  TXMLNode* backup = backupRow->AddChild("td");
  backup->AddAttribute("colspan", "4");
  backup->AddChild("b")->SetText("Backup Persons: ");
  Ref<IHL7CE> first = stf->GetBackup_Person_IDCount() > 0 ? stf->GetBackup_Person_ID(0) : nullptr;
  backup->AddText("&nbsp;" + TextToHTML(first ? first->GetText() : std::string()));

  if (stf->GetStaff_ID_CodeCount() > 0) {
    Generator->AddIdentifierHeader(table, "");
    Generator->AddIdentifiers(table, stf->GetStaff_ID_Code_List(), "");
  }
  Generator->AddSpacerRow(table);

  if (!NoLinks) {
    TXMLNode* body = document->Body();
    // The attribute writer escapes the ampersands once, so the viewer reads
    // the parameters (refresh among them) as written here.
    if (UserMayEditSTF()) {
      TXMLNode* edit = body->AddChild("a");
      edit->AddAttribute("href", "action=Edit&hint=Edit+staff+details&refresh=1");
      edit->SetText("Edit");
      body->AddText(" ");
    }
    TXMLNode* view = body->AddChild("a");
    view->AddAttribute("href", "action=VIEWSTF&hint=View+staff+details&refresh=1");
    view->SetText("View");
  }
}

}  // namespace

TSTFHtmlReportGenerator::TSTFHtmlReportGenerator(Ref<ISTF> stf) : STF(std::move(stf)) { PersonKind = 0; }

std::string TSTFHtmlReportGenerator::DescribeStaffCode(const std::string& table, const std::string& code) {
  if (table.empty()) Assert(false, "Assertion failure (stf_html_report)");
  if (code.empty()) return {};
  std::string description;
  if (!GetHL7LookupTables()->TryDescribe(table, code, description)) return "(" + TextToHTML(code) + ")";
  return TextToHTML(description);
}

std::string TSTFHtmlReportGenerator::GetValue(const std::string& name) {
  const std::string n = AsciiUpper(name);
  if (n == "EMPLOYMENTSTATUS") return DescribeStaffCode("66", STF->GetEmployment_Status());
  if (n == "STAFFTYPE") return DescribeStaffCode("182", STF->GetStaff_TypeCount() > 0 ? STF->GetStaff_Type(0) : "");
  Ref<IHL7JCC> job = STF->GetJob_Code_Class();
  if (n == "JOBCODE") return DescribeStaffCode("3271", job ? job->GetJobCode() : "");
  if (n == "JOBCLASS") return DescribeStaffCode("327", job ? job->GetJobClass() : "");
  if (n == "DATEOFBIRTH") return FormatDateOfBirth(STF->GetDate_Time_of_Birth());
  if (n == "AGE") return FormatAge(STF->GetDate_Time_of_Birth());
  if (n == "SEX") return DescribeSex(STF->GetSex());
  if (n == "MARITALSTATUS") return DescribeMaritalStatus(STF->GetMarital_Status());
  return {};
}

Ref<IebSTFhtmlGeneration> CreateSTFHtmlGeneration() { return MakeRef<TebSTFhtmlGeneration>(); }

bool UserMayEditSTF() {
  try {
    Ref<IebUserRights> rights;
    if (Ref<IebLoginService> login = LoginService(GetFramework())) login->UserRights(rights);
    return rights && rights->CanEdit_STF_Records();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qv
