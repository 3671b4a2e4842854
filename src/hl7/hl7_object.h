// The base of the typed HL7 objects, the assign interface through which one
// object copies another's content into itself, and the abstract translator
// that turns a parsed message into segment objects.
#pragma once

#include <string>

#include "hl7/hl7_enums.h"
#include "platform/interfaced.h"

namespace qv {

class IHL7HD;
class IHL7Message;
class IFHS;

// Copies the content of Source into the object.
class IHL7Assign : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{65D3BC20-5CA5-11D2-8F2C-444553540000}"};
  virtual void HL7Assign(const Ref<IInterface>& Source) = 0;
};

// Base of every typed segment and data-type object. It counts nothing:
// interface references neither keep the object alive nor free it, and the
// creator frees it. Segment classes override the counting to live by their
// references (the counted base's, so that the message's cache can hold them
// weakly); data-type objects pass it on to the object that owns them.
class THL7Object : public TebInterfacedObject, public virtual IHL7Assign {
 public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  // Every class that supports copying overrides this; the base raises.
  void HL7Assign(const Ref<IInterface>& Source) override;
  std::string GetClassName() const override { return ClassName(); }
  TObject* GetObject() override { return this; }
};

// Turns a parsed message into segment objects; the message translator is
// its concrete form.
class THL7Translator : public TObject {
 public:
  // The kind of translator ("MESSAGE" for the message translator).
  virtual std::string GetTranslatorName() = 0;
  virtual int GetSegmentCount() = 0;
  // The typed segment object at Index (0-based).
  virtual Ref<IInterface> GetSegment(int Index) = 0;
  // The three-letter name of segment Index.
  virtual std::string GetSegmentName(int Index) = 0;
  virtual Ref<IHL7Message> GetHL7Message() = 0;
  // Rebuilds the segment list from the bound message.
  virtual void ReadMessage() = 0;
  // Kept free; no translator does anything here.
  virtual void Reserved() {}
  // Drops all segments and cached objects.
  virtual void Clear() = 0;
  // Clears Dest, adds every segment to it in order with AddSegmentFrom, then
  // runs Dest's Changed.
  virtual void CopyTo(THL7Translator& Dest) = 0;
  // Announces new content.
  virtual void Changed() = 0;
  // Appends an empty segment of that name and answers its index.
  virtual int AddSegment(const std::string& Name) = 0;
  virtual std::string GetMessageString() = 0;
  // Appends a segment of that name and copies Source into it through
  // IHL7Assign.
  virtual void AddSegmentFrom(const std::string& Name, const Ref<IInterface>& Source, Ref<IInterface>& Segment) = 0;
  // The file header when segment 0 is "FHS", else nothing.
  virtual Ref<IFHS> GetFHS() = 0;
  virtual void SwapSegments(int Index1, int Index2) = 0;
};

// The PGP key ring; its operations belong to the PGP subsystem.
class IPGPKeys : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B23D52C1-0697-11D6-88EE-0010A497C634}"};
};

// True when namespace ID, universal ID and universal ID type are equal as
// exact texts. A missing HD counts as an empty one.
bool IsSameHD(const Ref<IHL7HD>& A, const Ref<IHL7HD>& B);

// The errors of the HL7 units, raised without a sender object.
[[noreturn]] void RaiseHL7ParameterError(const std::string& Message);
[[noreturn]] void RaiseHL7FailedMethod(const std::string& Message);
// An assertion failure of the HL7 units, naming the file and line.
[[noreturn]] void RaiseHL7Assertion(const char* File, int Line);

}  // namespace qv
