/*
 * Holds one HL7 v2 message as text in a message component and as typed segments in a translator
 * bound to it. Text comes in through SetMessageText or a load, ReadMessage parses it, and the
 * segments are then found by walking the translator's index. The reply checks make that walk and
 * hand the first failure to ExceptionFactory, which raises it. The static helpers each work in a
 * scratch combo of their own, so a caller's open message is not disturbed.
 */
#include "hl7/hl7_combo_base.h"

#include <algorithm>
#include <vector>

#include "hl7/hl7_services.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"

namespace qv {

namespace {

// The entries of an ERR segment as the exception factory takes them: the
// identifier and text of each repetition's error code.
std::vector<THL7ErrorEntry> ErrorEntries(const Ref<IERR>& Err) {
  std::vector<THL7ErrorEntry> entries;
  // A segment without the IERR interface gives an empty list, and RaiseErrSegment still raises
  // with it.
  if (!Err) return entries;
  for (int i = 0, n = Err->GetError_Code_And_LocationCount(); i < n; ++i) {
    Ref<IHL7CE> code = Err->GetError_Code_And_Location(i)->GetCodeIdentifyingError();
    entries.push_back({code->GetIdentifier(), code->GetText()});
  }
  return entries;
}

}  // namespace

void THL7ComboBase::RaiseErrSegment(const Ref<IInterface>& Err) {
  std::vector<THL7ErrorEntry> entries = ErrorEntries(Supports<IERR>(Err));
  ExceptionFactory().RaiseHL7Response(this, &entries);
}

THL7ComboBase::THL7ComboBase()
    : message_(std::make_unique<THL7Message>()), decoder_(std::make_unique<THL7MsgTranslator>()) {
  decoder_->SetMessageComponent(message_.get());
  // The handler captures the translator's raw pointer. That holds because decoder_ is never
  // replaced between construction and destruction; Clear and Bind reuse the same object.
  THL7MsgTranslator* decoder = decoder_.get();
  message_->SetOnNewMessages([decoder](TObject*) { decoder->ReadMessage(); });
}

THL7ComboBase::~THL7ComboBase() {
  // The translator goes first because it was given a raw pointer to message_, which must outlive
  // it.
  decoder_.reset();
  message_.reset();
}

void THL7ComboBase::Bind() {
  // Passing nullptr first makes the next call a change of component, not a repeat of the pointer
  // already set.
  decoder_->SetMessageComponent(nullptr);
  decoder_->SetMessageComponent(message_.get());
  decoder_->SetIndividualMessages(false);
}

void THL7ComboBase::Clear() {
  decoder_->Clear();
  message_->Clear();
  Bind();
}

void THL7ComboBase::CheckMessage() {
  THL7MsgTranslator& t = *decoder_;
  const int count = t.GetSegmentCount();
  for (int j = 0; j < count; ++j) {
    const std::string name = t.GetSegmentName(j);
    // RaiseErrSegment does not return, so an ERR standing before the MSA decides the error and the
    // MSA is never read.
    if (SameText(name, "ERR")) RaiseErrSegment(t.GetSegment(j));
    if (SameText(name, "MSA")) {
      Ref<IMSA> msa = As<IMSA>(t.GetSegment(j));
      const std::string code = msa->GetAcknowledgment_Code();
      // The code is compared exactly, so "aa" or an empty code counts as a refusal. An accepted
      // MSA does not end the check: a later ERR or MFA can still raise.
      if (code == "AA" || code == "CA") continue;
      // Only the segment directly after the MSA is tried. With MSA, ERR the error comes from the
      // ERR entries; with MSA, NTE, ERR it comes from the MSA's own texts.
      if (j + 1 < count && t.GetSegmentName(j + 1) == "ERR") RaiseErrSegment(t.GetSegment(j + 1));
      // The user is told why, or at least what, even when the server gave no
      // error condition text.
      std::string why = msa->GetError_Condition()->GetText();
      if (why.empty()) why = msa->GetText_Message();
      if (why.empty()) why = "The server refused the message (" + code + ")";
      ExceptionFactory().RaiseError<EHL7ResponseException>(this, why);
    }
    if (SameText(name, "MFA")) {
      // MFA-4 is read through the cursor: the reply check needs no
      // master-file segment class for one code.
      Ref<IHL7Message> m = t.GetHL7Message();
      auto part = [&](int32_t component) {
        m->ResetCursor();
        // j counts from the start of the selected message, while the cursor counts over the whole
        // text. For a message starting at segment 5, j = 2 is segment 7.
        m->SetSegmentIndex(t.MessageStart() + j);
        m->SetField(4);
        m->SetComponent(component);
        return m->GetText();
      };
      if (part(1) == "U") ExceptionFactory().RaiseError<EHL7AccessException>(this, part(2));
    }
  }
}

void THL7ComboBase::CheckReply() {
  THL7MsgTranslator& t = *decoder_;
  const bool was = t.GetIndividualMessages();
  // With this on, the segment calls in CheckMessage see just the message picked by
  // SetMessageIndex, so a batch is checked one message at a time. A reply with no messages raises
  // nothing here.
  t.SetIndividualMessages(true);
  try {
    for (int32_t i = 0, n = t.GetMessageCount(); i < n; ++i) {
      t.SetMessageIndex(i);
      CheckMessage();
    }
  } catch (...) {
    // The caller's mode is put back on the failing path too, since a refused reply leaves by
    // exception.
    t.SetIndividualMessages(was);
    throw;
  }
  t.SetIndividualMessages(was);
}

void THL7ComboBase::CheckAcknowledges(const std::string& ControlID) {
  // Runs first so that a refusal is reported with its own reason and not as a missing
  // acknowledgement.
  CheckReply();
  THL7MsgTranslator& t = *decoder_;
  bool any = false;
  for (int j = 0, n = t.GetSegmentCount(); j < n; ++j) {
    if (!SameText(t.GetSegmentName(j), "MSA")) continue;
    any = true;
    // One matching MSA is enough. An empty ControlID matches nothing, not even an MSA whose own ID
    // is empty.
    if (!ControlID.empty() && As<IMSA>(t.GetSegment(j))->GetMessage_Control_ID() == ControlID) return;
  }
  ExceptionFactory().RaiseError<EHL7ResponseException>(
      this, any ? "The reply acknowledges another message than " + ControlID
                : "The reply carries no acknowledgement (MSA) of " + ControlID);
}

Ref<IInterface> THL7ComboBase::AddSegment(const std::string& Name) {
  // The inner call appends the segment and gives its index, which the outer call turns into the
  // object.
  return decoder_->GetSegment(decoder_->AddSegment(Name));
}

Ref<IMSH> THL7ComboBase::AddMSH() { return As<IMSH>(AddSegment("MSH")); }
Ref<IOBX> THL7ComboBase::AddOBX() { return As<IOBX>(AddSegment("OBX")); }
Ref<IORC> THL7ComboBase::AddORC() { return As<IORC>(AddSegment("ORC")); }
Ref<IRDT> THL7ComboBase::AddRDT() { return As<IRDT>(AddSegment("RDT")); }
Ref<IRXO> THL7ComboBase::AddRXO() { return As<IRXO>(AddSegment("RXO")); }

void THL7ComboBase::SetMessageText(const std::string& Text) {
  // A reply's size is the peer's choice: millions of tiny segments would
  // take many times the text's bytes once parsed, so they are refused before
  // the message open now is touched.
  const size_t segments = static_cast<size_t>(std::count(Text.begin(), Text.end(), '\r')) + 1;
  // The count is the CRs plus one, so a closing CR adds one. A 640,000-byte text may have 640,000
  // / 32 = 20,000 segments; below 320,000 bytes the floor of 10,000 applies.
  if (segments > std::max(kSegmentFloor, Text.size() / kBytesPerSegment))
    ExceptionFactory().RaiseError<EHL7ParserException>(
        this, "The message has " + std::to_string(segments) + " segments, more than its size allows");
  message_->SetHL7MessageString(Text);
  // The parse is asked for outright, so it does not depend on the new-messages event being fired.
  decoder_->ReadMessage();
}

std::string THL7ComboBase::GetMessageText() { return message_->GetHL7MessageString(); }

void THL7ComboBase::LoadFromFile(const std::filesystem::path& File) {
  message_->LoadFromFile(File);
  decoder_->ReadMessage();
}

void THL7ComboBase::LoadFromStream(std::istream& In) {
  message_->LoadFromStream(In);
  decoder_->ReadMessage();
}

void THL7ComboBase::SaveToFile(const std::filesystem::path& File) { message_->SaveToFile(File); }

void THL7ComboBase::GetMessageSummary(const std::string& Text, std::string& ControlID, std::string& FileControlID,
                                      std::string& TriggerEvent, std::string& MessageType,
                                      std::string& MessageDate) {
  // Cleared before parsing, so the outputs are empty if the text is refused. Text must not be one
  // of the output strings, as it is read only afterwards.
  ControlID.clear();
  FileControlID.clear();
  TriggerEvent.clear();
  MessageType.clear();
  MessageDate.clear();
  THL7ComboBase combo;
  combo.SetMessageText(Text);
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  bool fromFile = false;
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (SameText(name, "FHS")) {
      // The name is matched in any case but must be upper case: "fhs" is an assertion failure, not
      // a skipped segment.
      if (name != "FHS") RaiseHL7Assertion(__FILE__, __LINE__);
      Ref<IFHS> fhs = As<IFHS>(t.GetSegment(i));
      ControlID = fhs->GetName_ID();
      FileControlID = fhs->GetControl_ID();
      fromFile = true;
    } else if (name == "MSH") {
      Ref<IMSH> msh = As<IMSH>(t.GetSegment(i));
      // Once an FHS was seen its name stays the control ID, even when empty; the date, type and
      // trigger still come from the MSH.
      if (!fromFile) ControlID = msh->GetMessage_Control_ID();
      MessageDate = msh->GetDate_Of_Message();
      MessageType = msh->GetMessage_Type()->GetMessageType();
      TriggerEvent = msh->GetMessage_Type()->GetTriggerEvent();
      // Later messages of a batch are ignored, and so is an FHS placed after the first MSH.
      break;
    }
  }
}

bool THL7ComboBase::IsAckOK(const std::string& Text) {
  try {
    THL7ComboBase combo;
    // Parsing is inside the try, so a text that cannot be parsed answers false just like a
    // rejected reply.
    combo.SetMessageText(Text);
    combo.CheckReply();
    return true;
  } catch (const std::exception& e) {
    HL7Log(2, "HL7", "Bad ACK");
    HL7Log(2, "HL7", ExceptionClassName(e) + ": " + e.what());
    return false;
  }
}

Ref<IInterface> THL7ComboBase::NewSegment(const std::string& Name, const Ref<IInterface>& Source) {
  THL7ComboBase combo;
  if (!Source) return combo.AddSegment(Name);
  Ref<IInterface> made;
  combo.GetHL7Decoder().AddSegmentFrom(Name, Source, made);
  return made;
}

std::string THL7ComboBase::SegmentToText(const std::string& Name, const Ref<IInterface>& Source) {
  THL7ComboBase combo;
  Ref<IInterface> made;
  combo.GetHL7Decoder().AddSegmentFrom(Name, Source, made);
  // The scratch message holds only the segment just added, hence index 0.
  return combo.GetHL7Message().GetSegmentText(0);
}

}  // namespace qv
