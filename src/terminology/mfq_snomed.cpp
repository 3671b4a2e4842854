/*
 * Asks the terminology server questions as MFQ^M03 messages and gives access to the RDT rows of
 * the answer. A question method opens the message with Begin, fills the QRD and passes it to
 * Exchange, which takes a stored reply from the file cache or sends the message to the named
 * server. CheckReply raises on a refusal or notes where the rows stand, and Row reads them from
 * there. Question and reply share one message object, so each new question discards the rows of
 * the last; read them first.
 */
#include "terminology/mfq_snomed.h"

#include <stdexcept>

#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "terminology/sm_queries.h"
#include "terminology/sm_types.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

void Check(bool Condition, const char* Text = "Assertion failure (HL7MFQSnomed)") { Assert(Condition, Text); }

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The server's reason; a refusal that gives none still names its code, so
// that the user never meets an empty error.
std::string RefusalText(IMSA& MSA) {
  // Looks in the MSA for the error condition's text, then the text message; with both empty, code
  // AE ends the sentence as "(AE)".
  std::string text = MSA.GetError_Condition()->GetText();
  if (text.empty()) text = MSA.GetText_Message();
  if (text.empty()) text = "The terminology server did not accept the question (" + MSA.GetAcknowledgment_Code() + ")";
  return text;
}

}  // namespace

// rows_ holds places in the message being dropped, so the two are cleared together.
void TMFQSnomed::Clear() {
  THL7Combo::Clear();
  rows_.clear();
}

// Reads message by message, so that each MSA is judged with its own segments, and puts the
// decoder's mode back on both ways out because Row looks places up in the whole reply.
void TMFQSnomed::CheckReply() {
  THL7MsgTranslator& t = GetHL7Decoder();
  const bool was = t.GetIndividualMessages();
  rows_.clear();
  t.SetIndividualMessages(true);
  try {
    for (int32_t i = 0, n = t.GetMessageCount(); i < n; ++i) {
      t.SetMessageIndex(i);
      for (int32_t j = 0, count = t.GetSegmentCount(); j < count; ++j) {
        const std::string name = t.GetSegmentName(j);
        if (SameText(name, "ERR")) RaiseErrSegment(t.GetSegment(j));
        if (SameText(name, "MSA")) {
          Ref<IMSA> msa = As<IMSA>(t.GetSegment(j));
          if (msa->GetAcknowledgment_Code() == "AA") continue;
          // The ERR is looked for here, one segment ahead, because raising on the MSA would end
          // the scan before reaching it.
          if (j + 1 < count && SameText(t.GetSegmentName(j + 1), "ERR")) RaiseErrSegment(t.GetSegment(j + 1));
          ExceptionFactory().RaiseError<EHL7FailedMethod>(this, RefusalText(*msa));
        }
        // j counts within one message: an RDT at 3 in a message starting at 5 is kept as 8.
        if (SameText(name, "RDT")) {
          // Rows are read with the whole reply in view, so they are kept
          // as places in it.
          rows_.push_back(t.MessageStart() + j);
        }
      }
    }
  } catch (...) {
    t.SetIndividualMessages(was);
    throw;
  }
  t.SetIndividualMessages(was);
}

// Looked up in the current message on each call, so Index is valid only until the next question on
// this object.
Ref<IRDT> TMFQSnomed::Row(int32_t Index) {
  if (Index < 0 || Index >= RowCount()) throw std::out_of_range("List index out of bounds");
  return As<IRDT>(GetHL7Decoder().GetSegment(rows_[static_cast<size_t>(Index)]));
}

// The returned QRD is part of the outgoing message, so what the callers set on it is sent. They
// must fill it before Exchange, whose cache lookup reads it.
Ref<IQRD> TMFQSnomed::Begin(const std::string& Kind) {
  Clear();
  Ref<IMSH> msh = AddMSH();
  msh->GetMessage_Type()->SetMessageType("MFQ");
  msh->GetMessage_Type()->SetTriggerEvent("M03");
  Ref<IQRD> qrd = As<IQRD>(AddSegment("QRD"));
  qrd->SetQuery_ID(Kind);
  return qrd;
}

void TMFQSnomed::Exchange(const Ref<IQRD>& QRD, bool Cached, const std::string& Server) {
  Ref<ISMFileCache> cache = Cached ? GetSMFileCache() : nullptr;
  std::string text, key;
  // On a miss the lookup leaves in key the name under which the reply is stored below.
  if (cache && cache->LookupQRD(QRD, text, key)) {
    // The stored reply takes the question's place as this object's message; CheckReply must run on
    // it, since Begin emptied rows_.
    SetMessageText(text);
    CheckReply();
    return;
  }
  std::string reply;
  Send(mtMASTER, Server, reply);  // a refused reply raises here, so it is never stored
  if (!cache) return;
  try {
    cache->Store(key, GetMessageText());
  } catch (const std::exception& e) {
    // The answer stands; only the next run will have to ask again.
    GetFramework()->GetLog()->LogException(e);
  }
}

int32_t TMFQSnomed::AskAbout(const std::string& Kind, const std::string& Subject, bool Cached,
                             const std::string& Server) {
  Ref<IQRD> qrd = Begin(Kind);
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(Subject);
  Exchange(qrd, Cached, Server);
  return RowCount();
}

// Adds to List without clearing it, so entries the caller already had stay in front.
void TMFQSnomed::AppendColumn0(std::vector<std::string>& List) {
  for (int32_t i = 0, n = RowCount(); i < n; ++i) List.push_back(Row(i)->GetColumnValue(0));
}

// Every top-level id gets its own repetition of the subject filter, so one exchange fetches them
// all.
int32_t TMFQSnomed::QueryTopLevelConcepts(const std::string& Server) {
  Ref<IQRD> qrd = Begin("CONCEPT_BY_ID");
  std::vector<std::string> ids;
  ListTopLevelConceptIDs(ids);
  for (size_t i = 0; i < ids.size(); ++i) {
    Ref<IHL7CE> ce = qrd->GetWhat_Subject_Filter(static_cast<int>(i));
    ce->SetIdentifier(ids[i]);
    ce->SetNameOfCodingSystem("SNOMEDCT");
  }
  Exchange(qrd, true, Server);
  return RowCount();
}

// Row is null unless exactly one row comes back, also when the call raises. Scheme indexes the
// table: 1 sends "SNOMED_ID"; a value outside 0 to 2 raises before the current message is cleared.
void TMFQSnomed::QueryConceptByID(const std::string& ID, int32_t Scheme, Ref<IRDT>& Row,
                                  const std::string& Server) {
  static const char* const schemes[] = {"SNOMEDCT", "SNOMED_ID", "CTV3_ID"};
  Row = nullptr;
  if (Scheme < 0 || Scheme > 2) throw std::runtime_error("Unknown Coding Scheme");
  Ref<IQRD> qrd = Begin("CONCEPT_BY_ID");
  Ref<IHL7CE> ce = qrd->GetWhat_Subject_Filter(0);
  ce->SetIdentifier(ID);
  ce->SetNameOfCodingSystem(schemes[Scheme]);
  Exchange(qrd, true, Server);
  if (RowCount() == 1) Row = this->Row(0);
}

int32_t TMFQSnomed::QueryLoincToSnomed(const std::string& LoincCode, const std::string& Server) {
  Ref<IQRD> qrd = Begin("LOINC_TO_SNOMED");
  Ref<IHL7CE> ce = qrd->GetWhat_Subject_Filter(0);
  ce->SetIdentifier(LoincCode);
  ce->SetNameOfCodingSystem("LOINC");
  Exchange(qrd, true, Server);
  return RowCount();
}

void TMFQSnomed::QueryBuildTree(const std::string& ConceptID, bool Flag, const std::string& Server) {
  Ref<IQRD> qrd = Begin("BUILD_TREE_FOR_CONCEPT");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(ConceptID);
  qrd->SetWhat_Data_Code_Value_Qual(0, TrueFalse(Flag));
  Exchange(qrd, false, Server);
}

int32_t TMFQSnomed::QueryConcepts(const Ref<ISMQuery>& Query, const std::string& Server) {
  Ref<IQRD> qrd = Begin("CONCEPT_SEARCH");
  Query->WriteToQRD(qrd);
  Exchange(qrd, true, Server);
  return RowCount();
}

int32_t TMFQSnomed::QueryAttributes(const Ref<ISMAttributeQuery>& Query, const std::string& Server) {
  Ref<IQRD> qrd = Begin("FIND_ATTRIBUTES");
  Query->WriteToQRD(qrd);
  Exchange(qrd, true, Server);
  return RowCount();
}

int32_t TMFQSnomed::QueryChildren(const std::string& ConceptID, const std::string& Server) {
  return AskAbout("CHILDREN", ConceptID, true, Server);
}

int32_t TMFQSnomed::QueryImmediateParents(const std::string& ConceptID, const std::string& Server) {
  return AskAbout("IMMEDIATE_PARENTS", ConceptID, true, Server);
}

void TMFQSnomed::QueryParentIds(const std::string& ConceptID, std::vector<std::string>& List,
                                const std::string& Server) {
  AskAbout("PARENT_IDS", ConceptID, true, Server);
  AppendColumn0(List);
}

int32_t TMFQSnomed::QuerySynonyms(const std::string& ConceptID, const std::string& Server) {
  return AskAbout("SYNONYM_OF", ConceptID, true, Server);
}

// The types fill repetitions 0 upward of one field. An empty list fails before Begin, so the
// previous rows stay readable.
int32_t TMFQSnomed::QuerySpecificSynonyms(const std::string& ConceptID,
                                          const std::vector<std::string>& DescriptionTypes,
                                          const std::string& Server) {
  Check(!DescriptionTypes.empty(), "Must pass in at least one description type");
  Ref<IQRD> qrd = Begin("SYNONYM_OF_SPECIFIC");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(ConceptID);
  for (size_t i = 0; i < DescriptionTypes.size(); ++i)
    qrd->SetWhat_Data_Code_Value_Qual(static_cast<int>(i), DescriptionTypes[i]);
  Exchange(qrd, true, Server);
  return RowCount();
}

// The ids travel in different QRD fields, which keeps first and second apart; the answer is left
// in the rows.
void TMFQSnomed::QueryRelationshipType(const std::string& FirstID, const std::string& SecondID,
                                       const std::string& Server) {
  Ref<IQRD> qrd = Begin("RELATIONSHIP_TYPE");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(FirstID);
  qrd->GetWhat_Department_Data_Code(0)->SetIdentifier(SecondID);
  Exchange(qrd, true, Server);
}

int32_t TMFQSnomed::QueryCanonicalForm(const std::string& Expression, bool Flag, const std::string& Server) {
  Ref<IQRD> qrd = Begin("SNOMED_CANONICAL_FORM");
  qrd->GetWhat_Subject_Filter(0)->SetIdentifier(Expression);
  qrd->SetWhat_Data_Code_Value_Qual(0, TrueFalse(Flag));
  Exchange(qrd, true, Server);
  return RowCount();
}

// List grows, but the result counts this reply alone: two old entries and three rows give a List
// of five and a return of 3.
int32_t TMFQSnomed::QueryWordEquivalents(const std::string& Word, std::vector<std::string>& List) {
  AskAbout("WORD_EQUIVALENTS", Word, false, "DEFAULT");
  AppendColumn0(List);
  return RowCount();
}

int32_t TMFQSnomed::QuerySnomedToICD10(const std::string& ConceptID) {
  return AskAbout("SNOMED-ICD10", ConceptID, false, "DEFAULT");
}

int32_t TMFQSnomed::QueryICD10Children(const std::string& Code) {
  Check(!Code.empty());
  return AskAbout("ICD10_CHILDREN", Code, false, "DEFAULT");
}

int32_t TMFQSnomed::QueryICD10ProcedureChildren(const std::string& Code) {
  Check(!Code.empty());
  return AskAbout("ICD10_PROCEDURE_CHILDREN", Code, false, "DEFAULT");
}

int32_t TMFQSnomed::QueryICD10Search(int32_t MaxCount, const Ref<ISMQuery>& Query) {
  Check(MaxCount >= 1 && Query != nullptr);
  Ref<IQRD> qrd = Begin("ICD10_SEARCH");
  Query->WriteToQRD(qrd);
  // Set after WriteToQRD so that the limit and the question kind hold whatever the query wrote
  // into these fields.
  qrd->GetQuantity_Limited_Request()->SetQuantity(std::to_string(MaxCount));
  qrd->SetQuery_ID("ICD10_SEARCH");
  Exchange(qrd, false, "DEFAULT");
  return RowCount();
}

int32_t TMFQSnomed::QueryICD10TopLevel() {
  Exchange(Begin("ICD10_TOP_LEVEL"), false, "DEFAULT");
  return RowCount();
}

int32_t TMFQSnomed::QueryICD10ProcedureTopLevel() {
  Exchange(Begin("ICD10_PROCEDURE_TOP_LEVEL"), false, "DEFAULT");
  return RowCount();
}

// Never cached, so the answer comes from the server itself. Zero or several rows give "UNKNOWN"; a
// refusal raises and leaves Version as it was.
void TMFQSnomed::QueryVersion(const std::string& Server, std::string& Version) {
  Exchange(Begin("VERSIONID"), false, Server);
  Version = RowCount() == 1 ? Row(0)->GetColumnValue(0) : "UNKNOWN";
}

}  // namespace qv
