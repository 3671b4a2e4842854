// The set of archetypes edited together and saved as one file: the object
// the main form, the importers, the library and the data-entry forms hand to
// one another. The collection owns its archetypes; their nodes refer back to
// it weakly, so the collection and all its nodes die with the last outside
// reference to it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TArchetype;

class IArchetypeCollection : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{649E47CA-3E48-4654-B3F3-80E88163E3AF}"};
  virtual TArchetype* GetArchetype(int index) = 0;
  // A new empty archetype of this collection, appended under the identifier
  // (the archetype's own ArchetypeID stays empty until the caller sets it).
  virtual TArchetype* NewArchetype(const std::string& archetypeID) = 0;
  // Takes the archetype over, under its trimmed ArchetypeID.
  virtual TArchetype* AddArchetype(std::unique_ptr<TArchetype> archetype) = 0;
  // The first archetype whose key equals the identifier ignoring case.
  virtual TArchetype* FindArchetype(const std::string& archetypeID) = 0;
  virtual int IndexOfID(const std::string& archetypeID) = 0;
  virtual int IndexOfArchetype(const TArchetype* archetype) = 0;
  virtual void Clear() = 0;
  virtual int GetCount() = 0;
  virtual void Delete(int index) = 0;
  virtual void Remove(const TArchetype* archetype) = 0;
  virtual std::string GetFileName() = 0;
  virtual bool GetModified() = 0;
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual void SetModified(bool value) = 0;
};

class TArchetypeCollection : public TebInterfacedObject, public IArchetypeCollection {
 public:
  TArchetypeCollection();
  ~TArchetypeCollection() override;

  TArchetype* GetArchetype(int index) override;
  TArchetype* NewArchetype(const std::string& archetypeID) override;
  TArchetype* AddArchetype(std::unique_ptr<TArchetype> archetype) override;
  TArchetype* FindArchetype(const std::string& archetypeID) override;
  int IndexOfID(const std::string& archetypeID) override;
  int IndexOfArchetype(const TArchetype* archetype) override;
  void Clear() override;
  int GetCount() override { return static_cast<int>(archetypes_.size()); }
  void Delete(int index) override;
  void Remove(const TArchetype* archetype) override;
  std::string GetFileName() override { return fileName_; }
  bool GetModified() override { return modified_; }
  void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
  void SetModified(bool value) override { modified_ = value; }

  // The key an archetype was added under.
  const std::string& KeyOf(int index) const;

 private:
  void CheckIndex(int index) const;
  // Appends under the key as given.
  TArchetype* Append(std::string key, std::unique_ptr<TArchetype> archetype);

  std::vector<std::pair<std::string, std::unique_ptr<TArchetype>>> archetypes_;
  std::string fileName_;
  bool modified_ = false;
};

}  // namespace qv
