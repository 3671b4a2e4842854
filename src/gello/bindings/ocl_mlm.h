// The GELLO "MLM" value: runs the GELLO of the first medical logic module
// in the file named after the module, "<MLMName>.mlm" in the working folder.
// Every run reads, parses and runs the file again. The parameters reach the
// module as its Parameter global.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_string.h"

namespace qv {

class IOCLMLM : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{38B219D8-E16A-4FC0-9A43-1ED3A58641BF}"};
  virtual Ref<IOCLString> GetMLMName() = 0;
  virtual void SetMLMName(const Ref<IOCLString>& value) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& value) = 0;
  virtual Ref<IOCLBoolean> Execute() = 0;
  virtual Ref<IOCLBoolean> Execute(const Ref<IOCLString>& parameters) = 0;
  virtual Ref<IOCLBoolean> Execute(const Ref<IOCLSequence>& parameters) = 0;
  virtual Ref<IOCLAny> ExecuteAsAny(const Ref<IOCLAny>& parameters) = 0;
};

// Module runs nest at most this deep: a module that runs itself ends with an error.
constexpr int kMaxMLMNesting = 32;

class TOCLMLM : public TOCLAny, public virtual IOCLMLM {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  // The module name, or the empty text when none is set.
  std::string AsString() override;
  std::string GetTypeName() override { return "MLM"; }
  Ref<IGelloType> GetGelloType() override;

  Ref<IOCLString> GetMLMName() override { return name_; }
  void SetMLMName(const Ref<IOCLString>& value) override { name_ = value; }
  // The GELLO text of the module last loaded.
  std::string GetText() override { return text_; }
  void SetText(const std::string& value) override { text_ = value; }
  // The module's result as a Boolean ("Interface not supported" for another value).
  Ref<IOCLBoolean> Execute() override;
  Ref<IOCLBoolean> Execute(const Ref<IOCLString>& parameters) override;
  Ref<IOCLBoolean> Execute(const Ref<IOCLSequence>& parameters) override;
  // The module's result as it is; a Sequence is the Parameter global itself,
  // any other value its one element.
  Ref<IOCLAny> ExecuteAsAny(const Ref<IOCLAny>& parameters) override;

 private:
  // Raises for a module without a name, a name that is no plain file name of
  // the working folder, a file without any module, and errors of the file,
  // the wrapper and the GELLO run.
  Ref<IOCLAny> RunModule(const Ref<IOCLSequence>& parameters);
  std::string LoadModule(const std::string& fileName);

  Ref<IOCLString> name_;
  std::string text_;
};

}  // namespace qv
