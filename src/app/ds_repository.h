// The online template repository on an HL7 messaging server: templates are
// published and deleted as master-file updates MFN^M06 (master file "TEM",
// or "ZRT" for a template record) and queried as MFQ^M06, through a named
// server configuration; one template is shown over HTTP from the
// repository's base address.
//
//   Ref<IDSRepository> repository = CreateDSRepository();
//   Ref<IZDS> zds = repository->NewPublishMessage();   // fill it, then
//   repository->SendMessage("DEFAULT");                  // an error reply raises
#pragma once

#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class IDSRepository : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6E3E3A15-BF7A-4836-8315-C1A058053810}"};
  // Sends the message built as a write (an empty one is an internal
  // error, "No Message!"); the reply replaces it, and an error reply raises.
  virtual void SendMessage(const std::string& Server) = 0;
  // The deletion of the template as MFN^M06 with record event "MDL".
  virtual void DeleteTemplate(const std::string& TemplateID, const std::string& Server) = 0;
  // The queries append a copy of every ZRT of the reply to Target and
  // answer whether there was one; an error reply raises.
  virtual bool QueryByName(const std::string& Name, THL7ComboBase& Target, const std::string& Server) = 0;
  virtual bool QueryByArchetypeID(const std::string& ArchetypeID, THL7ComboBase& Target,
                                  const std::string& Server) = 0;
  // The template's record from the repository's display address; any
  // failure is logged and answers false.
  virtual bool DisplayByTemplateID(const Ref<IHL7CE>& TemplateID, Ref<IZRT>& ZRT) = 0;
  // The last ZRT of the reply to a query by identifier; any failure is
  // logged and answers false, with no record.
  virtual bool QueryByID(const Ref<IHL7CE>& TemplateID, Ref<IZRT>& ZRT, const std::string& Server) = 0;
  // Builds MSH, MFI, MFE ("MAD") and an empty ZDS for the caller to fill,
  // without sending.
  virtual Ref<IZDS> NewPublishMessage() = 0;
  // Publishes a copy of the record (its empty ActiveDate set to now first)
  // under master file "ZRT".
  virtual void PublishTemplate(const Ref<IZRT>& ZRT, const std::string& Server) = 0;
  // The message built or the last reply.
  virtual THL7Combo& GetCombo() = 0;
};

// A client over the repository at RepositoryBase (an address ending in "/");
// empty: the archetype library's repository.
Ref<IDSRepository> CreateDSRepository(const std::string& RepositoryBase = {});

// Appends MSH (MSH-7 now, MSH-9 "MFN^M06"), MFI (MFI-1 MasterFile, MFI-3
// "UPD", MFI-4 now, MFI-6 "AL") and MFE (MFE-1 Event, MFE-2 the control ID
// of MSH-10) to Combo; answers the MFE.
Ref<IMFE> AddMasterFileHead(THL7ComboBase& Combo, const std::string& MasterFile, const std::string& Event);

}  // namespace qv
