/*
 * Turns the server's answer to an interaction query into a list of drug pairs, each holding its
 * detail and action rows, and writes that list out as text or HTML. Check has to run first: it
 * fills Pairs, which the summary and HTML methods only read, so without a check, or after one that
 * found nothing, they report no interactions. Each RDT row becomes an object in a constructor that
 * first checks the row's kind. Drug names are not kept in the pairs; they are looked up in the
 * drug list by key when text is made.
 */
#include "clinical/mims_interaction_checker.h"

#include "hl7/comma_text.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "messaging/dm_vqq.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "xml/native_html.h"

namespace qv {

namespace {

const char* const kDetails = "MIMS_INTERACTION_DETAILS";
const char* const kActions = "MIMS_INTERACTION_ACTIONS";

// Guards the row constructors, because the meaning of a column depends on the kind in column 0:
// column 3 is the relation in a details row but the action code in an actions row.
void CheckKind(const Ref<IRDT>& Row, const char* Kind) {
  Assert(Row != nullptr, "Incorrect RDT segment");
  Assert(Row->GetColumnValue(0) == Kind, "Wrong RDT Type");
}

std::string DisplayOf(const Ref<IHL7CE>& Code) { return CEToDisplayText(Code, false, false); }

}  // namespace

TebDrugInteractionDetail::TebDrugInteractionDetail(const Ref<IRDT>& Row) {
  CheckKind(Row, kDetails);
  Description = Row->GetColumnValue(8);
  Relation = Row->GetColumnValue(3);
  // The identifier stands one column after its text in the row, so the higher column is passed
  // first: 5 then 4 here, 7 then 6 for the severity.
  Likelihood = MakeRef<TDefaultCE>(Row->GetColumnValue(5), Row->GetColumnValue(4), "MIMS_LIKELYHOOD");
  Severity = MakeRef<TDefaultCE>(Row->GetColumnValue(7), Row->GetColumnValue(6), "MIMS_SEVERITY");
  Remark = Row->GetColumnValue(9);
}

TebDrugInteractionAction::TebDrugInteractionAction(const Ref<IRDT>& Row) {
  CheckKind(Row, kActions);
  ActionCode = Row->GetColumnValue(3);
  ActionText = Row->GetColumnValue(4);
}

std::string TebDrugInteractionPair::NameOf(const std::string& Key) const {
  Ref<IebDrug> drug = DrugList ? DrugList->FindByKey(Key) : Ref<IebDrug>();
  return drug ? DisplayOf(drug->GetCode()) : Key;
}

// A second check starts from no pairs: the earlier answer is never shown
// beside the new one.
void TebMIMSInteractionChecker::Check(int32_t& Found) {
  Found = 0;
  DrugKeys.clear();
  Pairs.clear();
  if (!DrugList || DrugList->Count() < 2) return;
  for (int i = 0, n = DrugList->Count(); i < n; ++i) DrugKeys.push_back(DrugList->Items(i)->GetKey());
  TdmVQQ query;
  query.InteractionsQuery(DrugKeys);
  const int32_t first = query.Execute(mtMASTER);
  // Filled locally and moved into Pairs at the end, so an exception from a bad row leaves Pairs
  // empty, not half filled.
  std::vector<std::unique_ptr<TebDrugInteractionPair>> pairs;
  if (first >= 0) {
    THL7MsgTranslator& t = query.GetHL7Decoder();
    for (int32_t i = first; i <= query.LastRow(); ++i) {
      if (!SameText(t.GetSegmentName(i), "RDT")) continue;
      Ref<IRDT> row = query.GetRDT(i);
      const std::string a = row->GetColumnValue(1), b = row->GetColumnValue(2), kind = row->GetColumnValue(0);
      // A row is compared with the last pair only, so the rows of one pair must arrive together.
      // Rows A-B, A-B, A-C give two pairs; A-B, A-C, A-B would give three. A row of neither known
      // kind still opens its pair but adds nothing to it.
      if (pairs.empty() || pairs.back()->DrugKeyA + "-" + pairs.back()->DrugKeyB != a + "-" + b)
        pairs.push_back(std::make_unique<TebDrugInteractionPair>(a, b, DrugList));
      if (kind == kDetails) pairs.back()->Details.push_back(std::make_unique<TebDrugInteractionDetail>(row));
      else if (kind == kActions) pairs.back()->Actions.push_back(std::make_unique<TebDrugInteractionAction>(row));
    }
  }
  // Counted before the move, which takes the contents out of the local vector.
  Found = static_cast<int32_t>(pairs.size());
  Pairs = std::move(pairs);
}

void TebMIMSInteractionChecker::GetSummaryLines(std::vector<std::string>& Lines) {
  if (Pairs.empty()) {
    Lines.push_back("No reported Interactions");
    return;
  }
  for (const auto& pair : Pairs) {
    std::vector<std::string> severities;
    for (const auto& detail : pair->Details) {
      const std::string severity = DisplayOf(detail->Severity);
      bool seen = false;
      // Each severity is listed once per pair, ignoring case and in order of first appearance:
      // "Major", "major", "Minor" gives Major and Minor.
      for (const auto& s : severities) seen = seen || SameText(s, severity);
      if (!seen) severities.push_back(severity);
    }
    Lines.push_back(pair->NameA() + " - " + pair->NameB() + " :" + WriteCommaText(severities));
  }
}

void TebMIMSInteractionChecker::GetSummaryText(std::string& Text) {
  std::vector<std::string> lines;
  GetSummaryLines(lines);
  Text = WriteCommaText(lines);
}

void TebMIMSInteractionChecker::RenderHTML(std::string& Html) {
  TNativeHTML page;
  TXMLNode* body = page.Body();
  if (Pairs.empty()) {
    body->SetString("No Interactions");
    Html = page.GetHTML();
    return;
  }
  // Returns the node it adds, so that calls can be nested to build a path such as li, then div;
  // without a class name no attribute is written.
  auto child = [](TXMLNode* parent, const char* name, const char* cls = nullptr) {
    TXMLNode* node = parent->AddChild(name);
    if (cls) node->AddAttribute("class", cls);
    return node;
  };
  TXMLNode* list = child(body, "ul");
  for (const auto& pair : Pairs) {
    const std::string a = pair->NameA(), b = pair->NameB();
    TXMLNode* box = child(child(list, "li"), "div", "interactionPair");
    child(child(box, "div", "DrugPairNames"), "h2")->SetString(a + " - " + b);
    TXMLNode* instances = child(box, "ul", "druginteraction");
    for (const auto& detail : pair->Details) {
      TXMLNode* title = child(child(instances, "li", "interactionInstance"), "div", "interactionInstanceTitle");
      child(title, "h4")->SetString(a + " " + detail->Relation + " " + b);
      child(title, "span", "severity")->SetString("Severity: " + DisplayOf(detail->Severity));
      child(title, "span", "likelyhood")->SetString("Likelyhood: " + DisplayOf(detail->Likelihood));
      // The server's fragment; one that does not parse is shown as its text.
      TXMLNode* description = child(title, "div");
      try {
        description->SetInnerXML(detail->Description);
      } catch (const std::exception&) {
        description->SetString(detail->Description);
      }
      child(title, "div")->SetString(detail->Remark);
    }
    child(box, "h3")->SetString("Suggested Actions");
    TXMLNode* actions = child(box, "ul", "interactionActionList");
    for (const auto& action : pair->Actions) child(actions, "li", "interactionAction")->SetString(action->ActionText);
  }
  Html = page.GetHTML();
}

}  // namespace qv
