/*
 * Implements a value-set member as a view over one RDT row, which the member either owns or finds
 * by index in a message shared with other members. Reads and writes go through Row(), so both
 * kinds behave alike. Copying compares content digests first and then keeps the target's
 * identifying columns, while bulk loading turns many rows into one message text and hands out
 * members that point into it.
 */
#include "terminology/value_set.h"

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_text_support.h"
#include "hl7types/hl7_message_base.h"
#include "platform/text_case.h"
#include "util/date_time.h"
#include "util/encoders.h"

namespace qv {

namespace {
Ref<IRDT> FreeStandingRow() {
  Ref<IRDT> row = As<IRDT>(THL7ComboBase::NewSegment("RDT", nullptr));
  // A column written again replaces all of its old components.
  As<IHL7SegmentObject>(row)->HL7Message()->SetRewritable(true);
  return row;
}
}  // namespace

TebValueSet::TebValueSet(const Ref<IRDT>& Row) : row_(Row ? Row : FreeStandingRow()) {}

// Leaves row_ null, which is what makes Row() look the segment up by index; the shared pointer
// keeps the message alive as long as one of its members exists.
TebValueSet::TebValueSet(std::shared_ptr<THL7ComboBase> Rows, int32_t Index) : rows_(std::move(Rows)), index_(Index) {}

Ref<IRDT> TebValueSet::Row() {
  // The message's pool lends a segment object that nobody else holds.
  return row_ ? row_ : As<IRDT>(rows_->GetHL7Decoder().GetSegment(index_));
}

std::string TebValueSet::GetColumn(int Column) { return Row()->GetColumnValue(Column); }

void TebValueSet::SetColumn(int Column, const std::string& Text) { Row()->SetColumnValue(Column, Text); }

int32_t TebValueSet::GetMemberID() {
  const std::string text = GetColumn(1);
  int value = 0;
  // An empty column 1 also throws, so a member without an ID yet can't be asked for it;
  // GetRevision returns 0 instead.
  if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

int32_t TebValueSet::GetRevision() {
  int value = 0;
  return TryStrToInt(GetColumn(2), value) ? value : 0;
}

std::string TebValueSet::GetSetName() { return AsciiUpper(GetColumn(0)); }

void TebValueSet::SetSetName(const std::string& Text) { SetColumn(0, AsciiUpper(Text)); }

void TebValueSet::SetFacility(const Ref<IHL7HD>& Value) { CopyHD(Value, AsHD()); }

std::string TebValueSet::ContentDigest(const Ref<IRDT>& Row) {
  std::string text = Row->GetColumnValue(3);
  // Empty columns add nothing to the text, so a row ending at column 7 and one padded with empty
  // columns up to 42 digest the same.
  for (int i = 6, n = Row->ColumnCount(); i < n; ++i) text += Row->GetColumnValue(i);
  return MD5Hex(text);
}

bool TebValueSet::CopyValueTo(TebValueSet& Target) {
  // Both references are held through the copy, so two members of one message work on separate
  // segment objects.
  const Ref<IRDT> source = Row(), target = Target.Row();
  if (ContentDigest(source) == ContentDigest(target)) return false;
  // Read before CopyRDT overwrites the target row, then written back below.
  const std::string setName = Target.GetColumn(0), id = Target.GetColumn(1), revision = Target.GetColumn(2),
                    provider = Target.GetColumn(5), type = Target.GetColumn(4);
  CopyRDT(source, target);
  Target.SetColumn(0, setName);
  Target.SetColumn(1, id);
  Target.SetColumn(2, revision);
  Target.SetColumn(5, provider);
  Target.SetColumn(4, type);
  // A new member stays vscNew even when its content is replaced.
  if (Target.ChangeState == vscUnchanged) Target.ChangeState = vscModified;
  return true;
}

std::vector<Ref<TebValueSet>> TebValueSet::MembersOf(const std::vector<Ref<IRDT>>& Rows) {
  // Parsed once as one text, the rows stay text until a member reads them.
  std::string text = "MSH|^~\\&|\r";
  for (const auto& row : Rows) text += THL7ComboBase::SegmentToText("RDT", row) + "\r";
  auto combo = std::make_shared<THL7ComboBase>();
  combo->SetMessageText(text);
  // A column written again replaces all of its old components.
  combo->GetHL7Message().SetRewritable(true);
  std::vector<Ref<TebValueSet>> members;
  members.reserve(Rows.size());
  // Segment 0 is the MSH header, so three rows become members with indexes 1 to 3.
  for (int32_t i = 1, n = combo->GetHL7Decoder().GetSegmentCount(); i < n; ++i)
    members.push_back(Ref<TebValueSet>(new TebValueSet(combo, i)));
  return members;
}

Ref<TebValueSet> TebValueSet::CloneMember() {
  Ref<TebValueSet> copy = MakeRef<TebValueSet>();
  CopyRDT(Row(), copy->row_);
  copy->MemberKey = MemberKey;
  return copy;
}

}  // namespace qv
