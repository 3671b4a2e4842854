// A selection of one entry of a repeating field: which list, the type of its
// entries and the value that picks the entry (for the patient identifiers,
// the assigning authority of the one wanted). Its key names the filtered
// list in the field metadata: "Internal_ID_List|dtHL7CX:[*]|UserDefinedID",
// "[*]" standing for the selecting value until one is filled in.
//
//   Ref<IHL7ListFilter> filter = MakeRef<THL7ListFilter>();
//   std::string key;
//   filter->Setup("Internal_ID_List", dtHL7CX, key, "UserDefinedID");
#pragma once

#include <functional>
#include <string>

#include "editing/hl7_type_names.h"
#include "hl7/hl7_datatypes.h"

namespace qv {

class IHL7ListFilter : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{D23534AB-7D44-4DF4-8DA9-BE9AF08AF86B}"};
  virtual std::string GetCaption() = 0;
  // Reads the key in Text, asks for the selecting value and puts it in
  // place of "[*]"; false (Text unchanged) when no value is given.
  virtual bool PromptFilter(std::string& text) = 0;
  // Every "[*]" of Text becomes the identifier's HL7 text; always true.
  virtual bool Substitute(std::string& text, const Ref<IHL7CX>& cx) = 0;
  // Reads the key in Text; for a CX filter over a CX list, Result becomes
  // the identifier number of the first matching entry (unchanged without).
  virtual void FindEntry(const Ref<IInterface>& list, const std::string& text, std::string& result) = 0;
  virtual void GetKey(std::string& key) = 0;
  virtual THL7DataType GetDataType() = 0;
  virtual std::string GetLabel() = 0;
  virtual std::string GetListName() = 0;
  // dtCXList for a CX filter, else dtHL7Null.
  virtual THL7DataType GetListType() = 0;
  virtual void Setup(const std::string& listName, THL7DataType dataType, std::string& key,
                     const std::string& label) = 0;
  virtual void SetDataType(THL7DataType dataType) = 0;
  virtual void SetLabel(const std::string& label) = 0;
  virtual void SetListName(const std::string& listName) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
};

// Asks the user for an identifier (caption given); true with the identifier
// on OK. The identifier editors install it; until then nobody is asked and
// no value comes back.
using THL7IdentifierPrompt = std::function<bool(const std::string& caption, Ref<IHL7CX>& cx)>;
void SetHL7IdentifierPrompt(THL7IdentifierPrompt prompt);

class THL7ListFilter : public TebInterfacedObject, public IHL7ListFilter {
 public:
  std::string GetCaption() override { return caption_; }
  bool PromptFilter(std::string& text) override;
  bool Substitute(std::string& text, const Ref<IHL7CX>& cx) override;
  void FindEntry(const Ref<IInterface>& list, const std::string& text, std::string& result) override;
  void GetKey(std::string& key) override;
  THL7DataType GetDataType() override { return dataType_; }
  std::string GetLabel() override { return label_; }
  std::string GetListName() override { return listName_; }
  THL7DataType GetListType() override { return dataType_ == dtHL7CX ? dtCXList : dtHL7Null; }
  void Setup(const std::string& listName, THL7DataType dataType, std::string& key, const std::string& label) override;
  void SetDataType(THL7DataType dataType) override { dataType_ = dataType; }
  void SetLabel(const std::string& label) override { label_ = label; }
  void SetListName(const std::string& listName) override { listName_ = listName; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }

  // A field reference "…|dtHL7ListFilter|list|type:value|label": the value
  // is added to FilterValue and the type, when it names one, becomes the
  // filter's. Any other text changes nothing.
  void ParseKey(const std::string& text);
  // The selecting value as HL7 text of the entry type, asked of the user;
  // empty when none is given or the type is not a CX.
  std::string FilterValueText();
  const std::string& GetFilterValue() const { return filterValue_; }
  // The identifier number of the first entry whose assigning authority and
  // facility equal the filter CX's (namespace, universal ID and its type);
  // Result unchanged without a match.
  static void MatchCX(const std::string& filterValue, const Ref<IHL7CXList>& list, std::string& result);

 private:
  THL7DataType dataType_ = dtHL7Null;
  std::string label_;
  std::string listName_;
  std::string filterValue_;
  std::string caption_;
};

}  // namespace qv
