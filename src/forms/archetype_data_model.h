// The archetype data model: filled-in instances of one or more archetypes
// as a tree of data objects (archetype_data.h) under one root, loaded from
// archetyped results, written back through a result builder, and kept in
// step with other holders of the same form by versioned updates addressed
// by dotted path ("1.1.2": host 1, its first child, that one's second).
//
//   TQvArchetypeDataModel model;
//   model.LoadArchetype(collection, 0);
//   model.GetController().ApplyUpdate(update);   // false: update->SetError
//   for (auto& out : model.GetController().OutgoingUpdates) ...
//
// Everything runs on the thread that owns the model; nothing is locked.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "archetype/archetype_collection.h"
#include "forms/archetype_data.h"

namespace qv {

class IOutGoingUpdate : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1C0593C5-E92D-48CE-B5AD-EF479D79D080}"};
  virtual std::string GetEditedBy() = 0;
  virtual std::string GetNote() = 0;
  virtual std::string GetPath() = 0;
  virtual Ref<IOBX> GetSegment() = 0;
  virtual std::string GetSegmentName() = 0;
  virtual bool GetFlag() = 0;
  virtual int32_t GetVersion() = 0;
  virtual void SetEditedBy(const std::string& Value) = 0;
  virtual void SetNote(const std::string& Value) = 0;
  virtual void SetPath(const std::string& Value) = 0;
  virtual void SetSegment(const Ref<IOBX>& Value) = 0;
  virtual void SetSegmentName(const std::string& Value) = 0;
  virtual void SetFlag(bool Value) = 0;
  virtual void SetVersion(int32_t Value) = 0;
};

// One value change leaving the model. The note and the flag are carried for
// whoever sends the update on; the model sets neither.
class TOutGoingUpdate : public TebInterfacedObject, public IOutGoingUpdate {
 public:
  std::string GetEditedBy() override { return editedBy_; }
  std::string GetNote() override { return note_; }
  std::string GetPath() override { return path_; }
  Ref<IOBX> GetSegment() override { return segment_; }
  std::string GetSegmentName() override { return segmentName_; }
  bool GetFlag() override { return flag_; }
  int32_t GetVersion() override { return version_; }
  void SetEditedBy(const std::string& Value) override { editedBy_ = Value; }
  void SetNote(const std::string& Value) override { note_ = Value; }
  void SetPath(const std::string& Value) override { path_ = Value; }
  void SetSegment(const Ref<IOBX>& Value) override { segment_ = Value; }
  void SetSegmentName(const std::string& Value) override { segmentName_ = Value; }
  void SetFlag(bool Value) override { flag_ = Value; }
  void SetVersion(int32_t Value) override { version_ = Value; }

 private:
  std::string note_, path_;
  Ref<IOBX> segment_;
  std::string segmentName_, editedBy_;
  bool flag_ = false;
  int32_t version_ = 0;
};

// A change arriving from outside: the target's path, the OBX with the new
// value, the editor and the version the change is based on. The model
// answers a refusal through SetError.
class IIncomingUpdate : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4E6C6210-BBD2-40EB-BF0C-7A5526780BE9}"};
  virtual std::string GetPath() = 0;
  virtual Ref<IInterface> GetSegment() = 0;
  virtual std::string GetEditedBy() = 0;
  virtual int32_t GetVersion() = 0;
  virtual void SetError(const std::string& Text) = 0;
};

class TArchetypeController : public TObject {
 public:
  TArchetypeController();
  ~TArchetypeController() override;

  virtual void QueueUpdate(const Ref<IOutGoingUpdate>& Update);
  virtual void Validate(TebErrors& Errors);
  // Applies the update to its target when its version is the target's;
  // otherwise, and on any error, the update's SetError says why.
  bool ApplyUpdate(const Ref<IIncomingUpdate>& Update);
  // The object at the path; failures raise.
  bool FindTarget(const std::string& Path, TArchetypeData*& Target);
  TRootArchetypeData& RootData();
  bool HasRoot() const { return root_ != nullptr; }

  bool Changed = false;
  std::string LastError;
  // The data objects of the tree. A hostile definition whose references
  // fan out could otherwise make billions; real forms have a few hundred.
  int64_t ObjectCount = 0;
  static constexpr int64_t kMaxObjects = 20000;
  std::vector<Ref<IOutGoingUpdate>> OutgoingUpdates;

 private:
  std::unique_ptr<TRootArchetypeData> root_;
};

class TQvArchetypeDataModel : public TObject {
 public:
  TQvArchetypeDataModel();
  ~TQvArchetypeDataModel() override;

  // Every loaded archetype into the writer; Prefix leads the model's and
  // the root's notes lines.
  virtual void WriteResult(IHL7ResultBuilder& Writer, const std::string& Prefix);
  // Builds the data objects of the archetype at Index of the collection.
  virtual TArchetypeContainerHost& LoadArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index);
  virtual void Validate(TebErrors& Errors);

  TArchetypeController& GetController();
  TArchetypeContainerHost* GetLastHost() const { return lastHost_; }

 private:
  std::unique_ptr<TArchetypeController> controller_;
  TArchetypeContainerHost* lastHost_ = nullptr;
  std::vector<Ref<IArchetypeCollection>> collections_;
};

// A rule of an archetype's node run as the data-entry form runs it: an
// empty form of the archetype is built, and the parameters are what its
// data object of the rule's item passes (TArchetypeData::RuleParameters).
// The observations read the form's data objects, which live as long as this.
class TFormRuleParameters {
 public:
  TFormRuleParameters(const Ref<IArchetypeCollection>& Collection, int32_t Index, const TConstraint& Rule);
  ~TFormRuleParameters();
  // Empty when no node of the archetype holds the rule.
  Ref<IOCLSequence> Parameters() const { return parameters_; }

 private:
  std::unique_ptr<TQvArchetypeDataModel> model_;
  Ref<IOCLSequence> parameters_;
};

}  // namespace qv
