/*
 * Carries a concept's attribute query to and from an HL7 QRD segment and gives it a text form. The
 * MD5 digest of that text is the key, so two queries with the same text have the same key.
 */
#include "terminology/sm_queries.h"

#include "util/encoders.h"

namespace qv {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string TsmAttributeQuery::Key() { return MD5Hex(AsText()); }

// Each attribute ends in CR LF, so concept 73211009 with attribute 363698007, defining only, gives
// ATTRIB:73211009:363698007, CR LF, then :True:False.
std::string TsmAttributeQuery::AsText() {
  std::string text = "ATTRIB:" + concept_ + ":";
  for (const std::string& a : attributes_) text += a + "\r\n";
  return text + ":" + TrueFalse(defining_) + ":" + TrueFalse(recursive_);
}

void TsmAttributeQuery::ReadFromQRD(const Ref<IQRD>& QRD) {
  concept_ = QRD->GetWhat_Subject_FilterCount() > 0 ? QRD->GetWhat_Subject_Filter(0)->GetIdentifier() : "";
  const int count = QRD->GetWhat_Data_Code_Value_QualCount();
  defining_ = count > 0 && QRD->GetWhat_Data_Code_Value_Qual(0) == "DEFINING";
  // After a DEFINING flag the attributes start at repetition 1, otherwise at 0.
  for (int i = defining_ ? 1 : 0; i < count; ++i) attributes_.push_back(QRD->GetWhat_Data_Code_Value_Qual(i));
  recursive_ = QRD->GetQuery_Results_Level() == "RECURSIVE";
}

void TsmAttributeQuery::WriteToQRD(const Ref<IQRD>& QRD) {
  QRD->GetWhat_Subject_Filter(0)->SetIdentifier(concept_);
  const int first = defining_ ? 1 : 0;
  if (defining_) QRD->SetWhat_Data_Code_Value_Qual(0, "DEFINING");
  for (size_t i = 0; i < attributes_.size(); ++i)
    QRD->SetWhat_Data_Code_Value_Qual(first + static_cast<int>(i), attributes_[i]);
  QRD->SetQuery_ID("FIND_ATTRIBUTES");
  if (recursive_) QRD->SetQuery_Results_Level("RECURSIVE");
}

}  // namespace qv
