// The environment of one GELLO run: a chain of variable scopes with the
// seven globals, the result of the last run, and its text, JSON and XML
// forms. The clinical objects behind six of the globals (factory, model,
// observations, observation manager, patient, library) come from hooks that
// the clinical bindings install; until then stand-ins answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gello/values/gello_value.h"
#include "hl7/interface_map.h"

namespace qv {

class IGelloVariable : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{103D4BEF-1DC3-4FA7-AA24-3D06D7B123F7}"};
  virtual uint8_t GetKind() = 0;
  virtual Ref<IGelloType> GetType() = 0;
  virtual Ref<IOCLAny> GetValue() = 0;
  virtual void ReadFromXML(TXMLNode* element) = 0;
  virtual void SetKind(uint8_t kind) = 0;
  virtual void SetType(const Ref<IGelloType>& type) = 0;
  virtual void SetValue(const Ref<IOCLAny>& value) = 0;
  // The value's XML form, in an element the caller names and creates.
  virtual void WriteToXML(TXMLNode* element) = 0;
};

class TGelloVariable : public TebInterfacedObject, public IGelloVariable {
 public:
  TGelloVariable(const Ref<IGelloType>& type, const Ref<IOCLAny>& value) : type_(type), value_(value) {}
  uint8_t GetKind() override { return kind_; }
  Ref<IGelloType> GetType() override { return type_; }
  Ref<IOCLAny> GetValue() override { return value_; }
  void ReadFromXML(TXMLNode*) override {}
  void SetKind(uint8_t kind) override { kind_ = kind; }
  void SetType(const Ref<IGelloType>& type) override { type_ = type; }
  void SetValue(const Ref<IOCLAny>& value) override { value_ = value; }
  void WriteToXML(TXMLNode* element) override;

 private:
  uint8_t kind_ = 0;
  Ref<IGelloType> type_;
  Ref<IOCLAny> value_;
};

// One scope: upper-cased names to variables, in the order declared; a look-up
// finds the first entry of a name. Names are found through a hash index of
// each name's first position (a text may declare a hundred thousand), so
// the map's changes go through this class, which keeps the index.
class TGelloVarList : private TInterfaceMap {
 public:
  TGelloVarList* PreviousScope = nullptr;
  using TInterfaceMap::Count;
  using TInterfaceMap::GetItem;
  using TInterfaceMap::GetName;
  Ref<IGelloVariable> Variable(int32_t index) const { return As<IGelloVariable>(GetItem(index)); }
  Ref<IGelloVariable> FindVariable(const std::string& name) const;
  int32_t Add(const std::string& name, const Ref<IInterface>& value);
  bool Remove(const std::string& name, Ref<IInterface>& value);
  Ref<IInterface> Find(const std::string& name) const;
  int32_t IndexOf(const std::string& name) const;
  void Delete(int32_t index);
  void Clear();

 private:
  void Reindex();
  std::unordered_map<std::string, int32_t> first_;
};

class IGello : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6AE6A588-A4DA-4640-8AA7-6A7D03DC0F1E}"};
  virtual void Setup(const Ref<IOCLSequence>& parameters, const Ref<IOCLModel>& model, const Ref<IOCLAny>& lib) = 0;
  virtual void Reset() = 0;
  virtual std::string GetResultsText() = 0;
  virtual std::string GetResultsJSON() = 0;
  virtual std::string GetResultsXML() = 0;
  virtual Ref<IOCLAny> GetResult() = 0;
  virtual Ref<IGelloVariable> FindGlobal(const std::string& name) = 0;
  virtual int32_t GlobalCount() = 0;
  virtual void GetGlobalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) = 0;
  virtual Ref<IGelloVariable> GetLocal(const std::string& name) = 0;
  virtual Ref<IOCLModel> GetModel() = 0;
  virtual Ref<IGelloVariable> FindVariable(const std::string& name) = 0;
  virtual void GetLocalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) = 0;
  virtual int32_t LocalCount() = 0;
  virtual void VariablesToStrings(std::vector<std::string>& list) = 0;
  virtual void VariablesToStringsLimited(std::vector<std::string>& list, int32_t maxLength) = 0;
  virtual void VariablesToJSONStrings(std::vector<std::string>& list, int32_t maxLength) = 0;
  virtual void LoadObservations(const std::string& messageText) = 0;
  virtual Ref<IOCLAny> CreateValueOfType(const Ref<IGelloType>& type) = 0;
  // "Class TOCL<name> not found" for a class nobody registered.
  virtual Ref<IOCLAny> CreateValueOfClassName(const std::string& name) = 0;
  virtual void PopScope() = 0;
  virtual void PushScope() = 0;
  virtual void ResetVariablesToNull() = 0;
  virtual void SetResult(const Ref<IOCLAny>& value) = 0;
  virtual void AddVariable(const std::string& name, const Ref<IGelloVariable>& variable) = 0;
  virtual void SetModel(const Ref<IOCLModel>& model) = 0;
  // A null variable removes the first entry of that name from the current scope.
  virtual void DeclareVariable(const std::string& name, const Ref<IGelloVariable>& variable) = 0;
};

// What the clinical bindings provide to a run. Members left empty keep the
// stand-ins: plain values of the declared types, an empty Observations bag.
struct TGelloRunHooks {
  std::function<Ref<IOCLAny>()> NewFactory;
  // A new Model over the loaded observations (null when none were loaded),
  // with its observation manager and patient.
  std::function<Ref<IOCLModel>(const Ref<IOCLAny>& loadedObservations)> NewModel;
  std::function<Ref<IOCLAny>(const Ref<IOCLModel>& model)> ModelObservations;
  std::function<Ref<IOCLAny>(const Ref<IOCLModel>& model)> ModelPatient;
  std::function<Ref<IOCLAny>(const Ref<IOCLAny>& observations)> NewObservationManager;
  std::function<Ref<IOCLAny>()> NewLib;
  // The observation collection made from an HL7 v2 message text.
  std::function<Ref<IOCLAny>(const std::string& messageText)> LoadObservations;
  // The patient of the stand-in Model, read from its observations.
  std::function<Ref<IOCLAny>(const Ref<IOCLAny>& observations)> NewPatient;
};
void SetGelloRunHooks(TGelloRunHooks hooks);
// Installs the members given and keeps the others, so that each library
// adds the objects it owns.
void AddGelloRunHooks(TGelloRunHooks hooks);

class TGelloEnvironment : public TebInterfacedObject, public IGello {
 public:
  TGelloEnvironment();
  ~TGelloEnvironment() override;

  void Setup(const Ref<IOCLSequence>& parameters, const Ref<IOCLModel>& model, const Ref<IOCLAny>& lib) override;
  void Reset() override;
  std::string GetResultsText() override;
  std::string GetResultsJSON() override;
  std::string GetResultsXML() override;
  Ref<IOCLAny> GetResult() override { return result_; }
  Ref<IGelloVariable> FindGlobal(const std::string& name) override;
  int32_t GlobalCount() override { return globals_ ? globals_->Count() : 0; }
  void GetGlobalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) override;
  Ref<IGelloVariable> GetLocal(const std::string& name) override { return current_->FindVariable(name); }
  Ref<IOCLModel> GetModel() override;
  Ref<IGelloVariable> FindVariable(const std::string& name) override;
  void GetLocalAt(int32_t index, std::string& name, Ref<IGelloVariable>& variable) override;
  int32_t LocalCount() override { return current_->Count(); }
  void VariablesToStrings(std::vector<std::string>& list) override { VariablesToStringsLimited(list, 0); }
  void VariablesToStringsLimited(std::vector<std::string>& list, int32_t maxLength) override;
  void VariablesToJSONStrings(std::vector<std::string>& list, int32_t maxLength) override;
  void LoadObservations(const std::string& messageText) override;
  Ref<IOCLAny> CreateValueOfType(const Ref<IGelloType>& type) override;
  Ref<IOCLAny> CreateValueOfClassName(const std::string& name) override;
  void PopScope() override;
  void PushScope() override;
  void ResetVariablesToNull() override;
  void SetResult(const Ref<IOCLAny>& value) override { result_ = value; }
  void AddVariable(const std::string& name, const Ref<IGelloVariable>& variable) override {
    DeclareVariable(name, variable);
  }
  void SetModel(const Ref<IOCLModel>& model) override { model_ = model; }
  void DeclareVariable(const std::string& name, const Ref<IGelloVariable>& variable) override;

  // The scopes from the current one outwards (for tests and the IDE).
  TGelloVarList* CurrentScope() const { return current_; }
  TGelloVarList* BaseScope() const { return base_.get(); }

 private:
  void VariableLines(std::vector<std::string>& list, int32_t maxLength, bool json);

  Ref<IOCLAny> loaded_;
  Ref<IOCLAny> result_;
  TGelloVarList* globals_ = nullptr;
  Ref<IOCLAny> lib_;
  std::unique_ptr<TGelloVarList> base_;
  TGelloVarList* current_ = nullptr;
  Ref<IOCLModel> model_;
  Ref<IOCLSequence> parameters_;
};

}  // namespace qv
