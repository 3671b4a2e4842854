// The row operations of THL7RDT: columns by field, or by repetition of
// field 1 when that field holds more repetitions than the row has fields.
#include "hl7types/hl7_segment_classes.h"

namespace qv {

namespace {
bool RepetitionLayout(THL7RDT& Row) {
  Row.SetField(1);
  return Row.GetRepetitionCount() > Row.GetFieldCount();
}
}  // namespace

int THL7RDT::ColumnCount() {
  if (RepetitionLayout(*this)) return GetRepetitionCount();
  return GetFieldCount();
}

std::string THL7RDT::GetColumnValue(int Index) {
  if (RepetitionLayout(*this)) {
    SetRepetition(Index + 1);
    SetField(1);
  } else {
    SetRepetition(0);
    SetField(Index + 1);
  }
  auto wrap = WordWrap(*this, false);
  const std::string value = GetValue(0, 0);
  SetRepetition(0);
  return value;
}

void THL7RDT::SetColumnValue(int Index, const std::string& Value) {
  SetRepetition(0);
  SetField(Index + 1);
  SetValue(Value, 0, 0);
}

}  // namespace qv
