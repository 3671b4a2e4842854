// One HL7 v2 message as GELLO collections: the result observations (the
// GELLO value of the collection type "Observations", read only), the
// reports, the archetyped observation trees, the medication orders and the
// allergies; also the observation manager through which messages load.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gello/bindings/ocl_observation.h"
#include "hl7/hl7_combo_base.h"

namespace qv {

class IOCLObservationManager : public virtual IOCLAny {
 public:
  static constexpr TGUID IID{"{3E5CD99E-9B3E-4868-80E5-A8A4BEE2C8CC}"};
  virtual void AddMessageText(const std::string& text, bool sortOBX) = 0;
  virtual void AddMessage(THL7ComboBase& combo, bool sortOBX) = 0;
  virtual Ref<IOCLSequence> GetAllergies() = 0;
  virtual Ref<IOCLObservationSequence> GetArchetypes() = 0;
  virtual Ref<IOCLSequence> GetMedications() = 0;
  virtual Ref<IOCLObservationSequence> GetObservations() = 0;
  virtual Ref<IPID> GetPID() = 0;
  virtual Ref<IOCLSequence> GetReports() = 0;
  virtual Ref<IOCLObservationManager> GetManager() = 0;
  virtual void LoadMessageText(const std::string& text, std::string& name) = 0;
  // The message is shared: whoever else holds it keeps it too. Walking
  // starts at segment Start.
  virtual void LoadMessage(const std::shared_ptr<THL7ComboBase>& combo, std::string& name, int32_t start) = 0;
  virtual void LoadMessageFile(const std::string& fileName, std::string& name) = 0;
  // The name must lie inside the working folder.
  virtual Ref<IOCLString> LoadObservationsFromFile(const Ref<IOCLString>& fileName) = 0;
  virtual void SetManager(const Ref<IOCLObservationManager>& manager) = 0;
};

class TOCLComboToCollection : public TOCLAny, public virtual IOCLObservationManager, public virtual IOCLBag {
 public:
  TOCLComboToCollection() = default;
  // A usable manager of an empty message.
  static Ref<TOCLComboToCollection> CreateEmpty();

  std::string GetTypeName() override { return "Bag(Observation)"; }
  Ref<IGelloType> GetGelloType() override { return GelloObservationsType; }
  std::string AsString() override { return std::to_string(Count()) + " Elements"; }
  bool IsCollection() override { return true; }
  IOCLCollection* AsCollectionValue() override { return this; }

  // The observation manager.
  void AddMessageText(const std::string& text, bool sortOBX) override;
  void AddMessage(THL7ComboBase& combo, bool sortOBX) override;
  Ref<IOCLSequence> GetAllergies() override { return FAllergies; }
  Ref<IOCLObservationSequence> GetArchetypes() override;
  Ref<IOCLSequence> GetMedications() override;
  Ref<IOCLObservationSequence> GetObservations() override { return FObservations; }
  Ref<IPID> GetPID() override;
  Ref<IOCLSequence> GetReports() override;
  Ref<IOCLObservationManager> GetManager() override { return Ref<IOCLObservationManager>(this); }
  void LoadMessageText(const std::string& text, std::string& name) override;
  void LoadMessage(const std::shared_ptr<THL7ComboBase>& combo, std::string& name, int32_t start) override;
  void LoadMessageFile(const std::string& fileName, std::string& name) override;
  Ref<IOCLString> LoadObservationsFromFile(const Ref<IOCLString>& fileName) override;
  void SetManager(const Ref<IOCLObservationManager>&) override {}

  // The collection: reading works, changing raises "Not Supported".
  Ref<IOCLBoolean> AllowsDuplicates() override;
  void AddAll(const Ref<IOCLCollection>& other) override;
  Ref<IOCLBidirectionalIterator> CreateBidirectionalIterator(const Ref<IOCLBoolean>& option) override;
  Ref<IOCLInteger> Size() override;
  void Clear() override;
  Ref<IOCLBoolean> Includes(const Ref<IOCLAny>& value) override;
  int32_t Count() override { return FObservations ? FObservations->Count() : 0; }
  void Exchange(int32_t index1, int32_t index2) override;
  Ref<IOCLAny> GetItem(int32_t index) override;
  void Add(const Ref<IOCLAny>& value) override;
  Ref<IOCLBoolean> IsEmpty() override;
  Ref<IOCLBoolean> IsOrdered() override;
  Ref<IOCLIterator> CreateIterator(const Ref<IOCLBoolean>& option) override;
  void Remove(const Ref<IOCLAny>& value) override;
  Ref<IOCLIterator> GetIterator() override;
  void SetItem(int32_t index, const Ref<IOCLAny>& value) override;
  Ref<IOCLBoolean> Sort() override;
  Ref<IOCLInteger> OccurencesOf(const Ref<IOCLAny>&) override { return {}; }

  // The message held, or null.
  THL7ComboBase* GetCombo() const { return FCombo.get(); }

 private:
  void BuildCollections(int32_t start);
  bool IsObservationOBX(const Ref<IOBX>& obx, int32_t index);
  void GroupReports();
  void NestArchetypes();
  // The name of segment Index, empty outside the message.
  const std::string& SegmentName(int32_t index);
  Ref<TOCLObservationList> EnsureObservations();

  std::shared_ptr<THL7ComboBase> FCombo;
  bool FDone = false;
  Ref<IPID> FPID;
  Ref<TOCLObservationList> FObservations;
  Ref<TOCLSequence> FReports;
  Ref<TOCLObservationList> FArchetypes;
  Ref<TOCLSequence> FMedications, FAllergies;
  // Segment position -> the result made for it (a hash map: one lookup per
  // OBX of a report group, whatever the size of the message).
  std::unordered_map<int32_t, Ref<IOCLObservation>> FIndexMap;
  std::vector<std::string> FNames;
};

// Where LoadObservationsFromFile may read: the working folder and below.
// Raises for a name that leads outside it.
std::string ConfineToWorkingFolder(const std::string& fileName);

}  // namespace qv
