// Modules and libraries: a module is a named GELLO text held as a value; a
// library holds modules that GELLO code finds by name (the global Lib) and
// runs against a Model with parameters. Every run parses the text again with
// a parser of its own, so modules may run one another through Lib.
#pragma once

#include <string>

#include "gello/values/gello_value.h"
#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_string.h"

namespace qv {

// Module runs nest at most this deep: a module that runs itself ends with
// an error instead of exhausting the stack.
constexpr int kMaxModuleNesting = 32;

class IOCLModule : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{F08CCC0C-3384-49C7-93AC-0F8C6266E2A2}"};
  virtual Ref<IOCLString> GetGelloCode() = 0;
  virtual Ref<IOCLString> GetModuleName() = 0;
  // The value the text concludes; parse and run errors pass through.
  // Nested deeper than kMaxModuleNesting: "Module runs nest deeper than 32".
  virtual Ref<IOCLAny> Run(const Ref<IOCLModel>& model, const Ref<IOCLSequence>& params) = 0;
  virtual void SetGelloCode(const Ref<IOCLString>& code) = 0;
  virtual void SetModuleName(const Ref<IOCLString>& name) = 0;
};

class IOCLLib : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{00F6F080-AA68-469C-BAB2-4DF18FA1F171}"};
  // The first module whose name equals Name as Strings do, or null.
  virtual Ref<IOCLModule> FindModule(const Ref<IOCLString>& name) = 0;
  // Made empty (of the type "Modules") on first use.
  virtual Ref<IOCLSequence> GetModules() = 0;
  // The module's result, or the shared Null when no module has that name.
  virtual Ref<IOCLAny> Run(const Ref<IOCLString>& name, const Ref<IOCLModel>& model,
                           const Ref<IOCLSequence>& params) = 0;
  virtual void SetModules(const Ref<IOCLSequence>& modules) = 0;
  // Orders the modules by name.
  virtual void SortModules() = 0;
};

class TOCLModule : public TOCLAny, public virtual IOCLModule {
 public:
  TOCLModule();
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string GetTypeName() override { return "Module"; }
  Ref<IGelloType> GetGelloType() override { return GelloModuleType; }
  std::string AsString() override { return "<Module>"; }
  // By module name.
  int32_t Compare(const Ref<IOCLAny>& other) override;
  // Name and text as child elements carrying Strings.
  void WriteToXML(TXMLNode* element) override;

  Ref<IOCLString> GetGelloCode() override { return code_; }
  Ref<IOCLString> GetModuleName() override { return name_; }
  Ref<IOCLAny> Run(const Ref<IOCLModel>& model, const Ref<IOCLSequence>& params) override;
  void SetGelloCode(const Ref<IOCLString>& code) override { code_ = code; }
  void SetModuleName(const Ref<IOCLString>& name) override { name_ = name; }

 private:
  Ref<IOCLString> name_;
  Ref<IOCLString> code_;
};

class TOCLLib : public TOCLAny, public virtual IOCLLib {
 public:
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string GetTypeName() override { return "Lib"; }
  Ref<IGelloType> GetGelloType() override { return GelloLibType; }
  std::string AsString() override { return "<Lib>"; }

  Ref<IOCLModule> FindModule(const Ref<IOCLString>& name) override;
  Ref<IOCLSequence> GetModules() override;
  Ref<IOCLAny> Run(const Ref<IOCLString>& name, const Ref<IOCLModel>& model,
                   const Ref<IOCLSequence>& params) override;
  void SetModules(const Ref<IOCLSequence>& modules) override { modules_ = modules; }
  void SortModules() override;

 private:
  Ref<IOCLSequence> modules_;
};

}  // namespace qv
