/*
 * Opens a result text on its first message and first patient, and registers that cursor as the
 * reply reader from a static initializer.
 */
#include "processing/oru_result_cursor.h"

#include "report/hl7_series_formatter.h"

namespace qv {

TORUResultCursor::TORUResultCursor(const std::string& Text) : FWalker(CreateORUProcess()) {
  FWalker->LoadMessage(Text);
  FORU = FWalker->SelectMessage(0);
  FORU->SetPatientIndex(0);
}

namespace {

const bool kInstalled = [] {
  SetResultReplyReader([](const std::string& text) { return Ref<IMESSAGE_ORX>(new TORUResultCursor(text)); });
  return true;
}();

}  // namespace

}  // namespace qv
