// One field of an RTF document: a merge field, a date field or a form field
// (a drop-down list). The reader feeds it the text and control words met
// inside the field's group; at every inner group end the gathered text is
// read as the instruction ("fldinst ..."), a form-field entry or the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class IRTFField : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{390956ED-1C05-4BE2-993E-0CDE0693321A}"};
  virtual void AppendText(const std::string& text) = 0;
  virtual std::string GetName() = 0;
  virtual int32_t GetDepth() = 0;
  // The form field's chosen entry, "UNVALUED FIELD" for a drop-down without
  // form-field data, a date read with the picture, or the result text.
  virtual std::string GetResult() = 0;
  virtual void EndGroup() = 0;
  virtual bool HandleControlWord(const std::string& word, const std::string& parameter) = 0;
  virtual bool IsDropDown() = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual void SetResult(const std::string& result) = 0;
};

struct TebRTFFormField {
  int32_t DefaultIndex = 0;
  bool EntryExpected = false;
  bool Valued = false;  // set by "formfield"
  int32_t ResultIndex = 0;
  std::vector<std::string> Entries;
};

class TRTFField : public TebInterfacedObject, public IRTFField {
 public:
  // The group depth at which the field begins.
  explicit TRTFField(int32_t depth) : Depth(depth) {}

  void AppendText(const std::string& text) override { Pending += text; }
  std::string GetName() override { return Name; }
  int32_t GetDepth() override { return Depth; }
  std::string GetResult() override;
  void EndGroup() override;
  bool HandleControlWord(const std::string& word, const std::string& parameter) override;
  bool IsDropDown() override { return FieldKind == 2; }
  void SetName(const std::string& name) override { Name = name; }
  void SetResult(const std::string& result) override { Result = result; }

  const std::string& GetPicture() const { return Picture; }
  const TebRTFFormField& GetFormField() const { return FormField; }

 private:
  void Interpret(std::string text);
  // The text after "@" becomes the picture; the name keeps what is before.
  void TakePicture(std::string& name);
  std::string DateFromPicture() const;

  std::string Picture;
  bool StatusExpected = false;
  std::string Name;
  int32_t FieldKind = 0;
  std::string Pending;
  int32_t Depth;
  std::string Result;
  std::string StatusText;
  TebRTFFormField FormField;
};

}  // namespace qv
