// The hand-written parts of the header segment classes: the separators,
// which live in the message's delimiters rather than in fields, and the
// version text of MSH.
#include "hl7types/hl7_segment_classes.h"

namespace qv {

namespace {

std::string EncodingCharacters(const Ref<IHL7Message>& Message) {
  return Message->GetComponentSep() + Message->GetRepetitionSep() + Message->GetEscapeChar() +
         Message->GetSubComponentSep();
}

// The message keeps field 1 of a header equal to its encoding characters
// whatever is written there. It is written without reading it first: read
// as a value, the escape character in it is no escape.
void RewriteEncodingField(THL7MessageSegment& Segment) {
  Ref<IHL7Message> m = Segment.HL7Message();
  m->ResetCursor();
  m->SetSegmentIndex(Segment.GetSegmentIndex());
  m->SetField(1);
  m->SetText(EncodingCharacters(m));
}

}  // namespace

std::string THL7MSH::GetField_Separator() { return HL7Message()->GetFieldSep(); }
void THL7MSH::SetField_Separator(const std::string&) { RewriteEncodingField(*this); }
std::string THL7MSH::GetEncoding_Characters() { return EncodingCharacters(HL7Message()); }
void THL7MSH::SetEncoding_Characters(const std::string&) { RewriteEncodingField(*this); }
std::string THL7MSH::GetVersion_ID() { return FVersionID->GetVersionID(); }
void THL7MSH::SetVersion_ID(const std::string& Value) { FVersionID->SetVersionID(Value); }

std::string THL7BHS::GetField_Separator() { return HL7Message()->GetFieldSep(); }
void THL7BHS::SetField_Separator(const std::string&) { RewriteEncodingField(*this); }
std::string THL7BHS::GetEncoding_Char() { return EncodingCharacters(HL7Message()); }
void THL7BHS::SetEncoding_Char(const std::string&) { RewriteEncodingField(*this); }

std::string THL7FHS::GetField_Separator() { return HL7Message()->GetFieldSep(); }
void THL7FHS::SetField_Separator(const std::string&) { RewriteEncodingField(*this); }
std::string THL7FHS::GetEncoding_Char() { return EncodingCharacters(HL7Message()); }
void THL7FHS::SetEncoding_Char(const std::string&) { RewriteEncodingField(*this); }

}  // namespace qv
