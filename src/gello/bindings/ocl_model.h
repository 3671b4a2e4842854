// The GELLO value "Model": the root from which a rule reaches the clinical
// data of one evaluation. It joins the observations of a message (the
// observation manager), the patient, a library of modules and the
// terminology service, each made on first use, and finds archetype headers
// by identifier and the observations inside them by dotted path.
#pragma once

#include <string>

#include "gello/bindings/ocl_combo_to_collection.h"
#include "gello/bindings/ocl_patient.h"
#include "gello/lang/gello_module.h"
#include "gello/values/gello_cts.h"

namespace qv {

class TOCLModel : public TOCLAny, public virtual IOCLModel {
 public:
  TOCLModel() = default;
  // A patient over a copy of the PID (lists included); no manager.
  static Ref<TOCLModel> CreateFromPID(const Ref<IPID>& pid);
  // The message loaded, and a patient reading its PID; parse errors pass.
  static Ref<TOCLModel> CreateFromMessage(const std::string& text);
  static const IGelloValueClass& Class();
  static Ref<IGelloType> RegisterType(const Ref<IGelloRegistry>& registry);

  std::string GetTypeName() override { return "Model"; }
  std::string AsString() override { return "<Observations,Patient>"; }

  // An empty manager is made on first use.
  Ref<IOCLObservationManager> GetObservations() override;
  void AddMessageText(const std::string& text) override;
  // Without a manager the message is copied, not kept.
  void AddMessage(THL7ComboBase& combo) override;
  Ref<IOCLObservation> FindArchetype(const std::string& id) override;
  // An undefined Observation when no header has the identifier.
  Ref<IOCLObservation> GetArchetypeById(const Ref<IOCLString>& id) override;
  Ref<IOCLString> CodesToCumulative(const Ref<IOCLCollection>& codes, const Ref<IOCLInteger>& count,
                                    const Ref<IOCLAbsoluteTime>& beforeTS) override;
  Ref<IOCLObservation> FindArchetypeObservationText(const std::string& id, const std::string& path) override;
  Ref<IOCLObservation> FindArchetypeObservation(const Ref<IOCLString>& id, const Ref<IOCLString>& path) override;
  // Without a manager these four answer nothing.
  Ref<IOCLSequence> GetAllergies() override;
  Ref<IOCLObservationSequence> GetArchetypes() override;
  Ref<IOCLSequence> GetMedications() override;
  Ref<IOCLSequence> GetReports() override;
  Ref<IOCLCTS> GetCTS() override;
  // The library (a TOCLLib), made on first use.
  Ref<IOCLAny> GetLibrary() override { return Library(); }
  Ref<IOCLLib> Library();
  // A patient without source is made on first use.
  Ref<IOCLPatient> GetPatient() override;
  // Never stored: a new empty Sequence at every call.
  Ref<IOCLSequence> GetPedigree() override;
  Ref<IOCLSequence> GetProblemList() override;
  Ref<IOCLSequence> GetProcedures() override;
  bool HasPatient() override { return static_cast<bool>(FPatient); }
  Ref<IOCLString> ObservationsToString(const Ref<IOCLCollection>& observations) override;
  // The shared Null when the library has no module of that name.
  Ref<IOCLAny> RunLibraryModule(const Ref<IOCLString>& name, const Ref<IOCLSequence>& params) override;
  void SetLibrary(const Ref<IOCLLib>& lib) override { FLib = lib; }
  void SetManager(const Ref<IOCLObservationManager>& manager) override { FManager = manager; }
  void SetPatient(const Ref<IOCLPatient>& patient) override { FPatient = patient; }
  // Fills a fictional patient into a model that has none.
  void MakeSamplePatient() override;

 private:
  void LoadFromText(const std::string& text);

  Ref<IOCLCTS> FCTS;
  Ref<IOCLLib> FLib;
  Ref<IOCLObservationManager> FManager;
  Ref<IOCLPatient> FPatient;
};

}  // namespace qv
