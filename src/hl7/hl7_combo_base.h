// The unit of work for one HL7 v2 message: a message component and a
// translator bound to it, kept in step, with typed segments appended by
// name, text loaded and saved, and a reply checked for errors.
//
//   THL7ComboBase combo;
//   Ref<IMSH> msh = combo.AddMSH();          // header with its defaults
//   combo.SetMessageText(replyText);
//   combo.CheckReply();                      // raises on a rejected reply
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_segments.h"

namespace qv {

class THL7ComboBase : public TObject {
 public:
  THL7ComboBase();
  ~THL7ComboBase() override;
  THL7ComboBase(const THL7ComboBase&) = delete;
  THL7ComboBase& operator=(const THL7ComboBase&) = delete;

  // Kept for subclasses that decide whether a failed reply raises; the
  // checks here always raise.
  bool GetException_on_Error() const { return exceptionOnError_; }
  void SetException_on_Error(bool On) { exceptionOnError_ = On; }
  THL7MsgTranslator& GetHL7Decoder() { return *decoder_; }
  THL7Message& GetHL7Message() { return *message_; }

  // Both parts emptied and bound to each other again; IndividualMessages off.
  virtual void Clear();
  // Raises the first error of the reply, in segment order: an ERR segment
  // (EHL7ResponseException from its entries), an MSA whose code is neither
  // "AA" nor "CA" (its next ERR, else EHL7ResponseException with the text
  // of MSA-6, else of MSA-3, else "The server refused the message (AE)"
  // with the code), an MFA whose MFA-4 identifier is "U" (EHL7AccessException
  // with the text of MFA-4).
  virtual void CheckReply();
  // CheckReply, and the reply must acknowledge the message sent: an MSA
  // whose MSA-2 is that message's control ID (MSH-10). Anything else, no
  // MSA at all included, raises EHL7ResponseException.
  void CheckAcknowledges(const std::string& ControlID);

  Ref<IInterface> AddSegment(const std::string& Name);
  Ref<IMSH> AddMSH();
  Ref<IOBX> AddOBX();
  Ref<IORC> AddORC();
  Ref<IRDT> AddRDT();
  Ref<IRXO> AddRXO();

  // Parses the text; EHL7ParserException, the message left as it was, for
  // more segments than kSegmentFloor and than one per kBytesPerSegment bytes
  // (what keeps the parsed form a small multiple of the text).
  static constexpr size_t kSegmentFloor = 10000;
  static constexpr size_t kBytesPerSegment = 32;
  void SetMessageText(const std::string& Text);
  std::string GetMessageText();
  void LoadFromFile(const std::filesystem::path& File);
  void LoadFromStream(std::istream& In);
  // The message text, segments each ended by CR; the file is replaced only
  // once the new text is on disk.
  void SaveToFile(const std::filesystem::path& File);

  // The control ID (a file's FHS-9, else the first MSH-10), the file control
  // ID (FHS-11), trigger event, message type and date of the first MSH.
  static void GetMessageSummary(const std::string& Text, std::string& ControlID, std::string& FileControlID,
                                std::string& TriggerEvent, std::string& MessageType, std::string& MessageDate);
  // True when the text parses and passes CheckReply; otherwise logs
  // "Bad ACK" and the error and answers false.
  static bool IsAckOK(const std::string& Text);
  // A segment made in a scratch combo (copied from Source when given); it
  // keeps its message alive.
  static Ref<IInterface> NewSegment(const std::string& Name, const Ref<IInterface>& Source);
  // The HL7 text of one segment copied from Source.
  static std::string SegmentToText(const std::string& Name, const Ref<IInterface>& Source);

 protected:
  // Raises EHL7ResponseException from the entries of an ERR segment.
  [[noreturn]] void RaiseErrSegment(const Ref<IInterface>& Err);

 private:
  void Bind();
  void CheckMessage();

  bool exceptionOnError_ = true;
  std::unique_ptr<THL7Message> message_;
  std::unique_ptr<THL7MsgTranslator> decoder_;
};

}  // namespace qv
