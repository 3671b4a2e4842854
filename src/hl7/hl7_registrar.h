// What the HL7 core asks of the messaging client's HL7 registrar when it
// makes a new header (the site's facility, the sending application and a
// new message control ID), and the practice's identity the set-up pages
// edit. The messaging client installs its registrar; until then a local one
// answers from the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv {

// The numbered-line LOINC table: 1 "8251-1", 2 "8262-8", 3 "8264-4" ...
// 39 "15430-2"; any other line "15431-0".
std::string LineLOINCCode(int32_t Line);

class IHL7Registrar : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{79E67444-B7DC-11D2-8F2D-D0DB05C10000}"};
  // The registrar's own objects, not copies.
  virtual Ref<IHL7HD> GetHomeFacilityHD() = 0;
  virtual Ref<IHL7HD> GetApplicationHD() = 0;
  // A new text on every call.
  virtual std::string NewControlID() = 0;
  // A query identifier no other query of this process (nor, from the
  // messaging client's registrar, of another process) has: the file
  // prefix, "MMDDhhmmzzz", "-" and a sequence number below 10000.
  virtual std::string NewQueryID() = 0;
  // The next placer order number: a prefix, "-" and an 8-digit counter;
  // raises when no number can be had.
  virtual std::string NextOrderNumber() = 0;

  // The practice's assigning authority and facility: the registrar's own
  // objects, so writing through them changes the registrar's identity.
  // Readers and writers bracket their use with Lock and Unlock.
  virtual Ref<IHL7HD> AssigningAuthority() = 0;
  virtual Ref<IHL7HD> AssigningFacility() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // The name registered for the HD (its part before "|" when Before, else
  // after it), else the namespace ID as words, else the universal ID.
  virtual std::string GetHDDisplayText(const Ref<IHL7HD>& HD, bool Before) = 0;
  // Forgets what the registrar keeps of the current server, so that the
  // next use asks again.
  virtual void ClearServerCache() = 0;
  // The server application as the login reply names it (the registrar's
  // own object; empty until a reply has set it).
  virtual Ref<IHL7HD> GetServerApplication() = 0;
  // What the login reply says of the server and of the practice; kept in
  // memory only, never stored.
  virtual void SetServerApplication(const Ref<IHL7HD>& HD) = 0;
  virtual void SetOwnFacility(const std::string& NameSpace, const std::string& UniversalID,
                              const std::string& UniversalIDType) = 0;
  virtual void SetOwnAuthority(const std::string& NameSpace, const std::string& UniversalID,
                               const std::string& UniversalIDType) = 0;
  // The LOINC code of numbered text line Line ("15431-0" for any line
  // beyond the table, 0 included). Every registrar answers the same table.
  virtual std::string GetLineLOINCCode(int32_t Line) { return LineLOINCCode(Line); }
  // The practice's doctors as its contact record lists them, and that list
  // without the duplicates and the inactive doctors the staff cache knows
  // of. A registrar without a server knows none.
  virtual std::vector<Ref<IHL7XCN>> GetPracticeDoctorsUnfiltered() { return {}; }
  virtual std::vector<Ref<IHL7XCN>> GetPracticeDoctors() { return {}; }
};

// Holds a registrar's identity lock for a scope.
class THL7RegistrarLock {
 public:
  explicit THL7RegistrarLock(Ref<IHL7Registrar> Registrar) : registrar_(std::move(Registrar)) { registrar_->Lock(); }
  ~THL7RegistrarLock() { registrar_->Unlock(); }
  THL7RegistrarLock(const THL7RegistrarLock&) = delete;
  THL7RegistrarLock& operator=(const THL7RegistrarLock&) = delete;

 private:
  Ref<IHL7Registrar> registrar_;
};

// The organisation that makes this program: the preset assigning
// authority's universal ID (type "GUID", namespace "Quorvane").
inline constexpr const char* kOrganisationGUID = "5C0B7E2A-93D4-4F61-A8B5-2E7D09C3F14B";

// The display-text rule of GetHDDisplayText with the registered name given.
std::string HDDisplayText(const Ref<IHL7HD>& HD, const std::string& RegisteredName, bool Before);

// Loads the stored identity into the two HDs; HDs the store has no value
// for keep theirs. The configuration library installs the loader.
using THL7IdentityLoader = std::function<void(const Ref<IHL7HD>& Authority, const Ref<IHL7HD>& Facility)>;
void SetHL7IdentityLoader(THL7IdentityLoader Loader);

// The local registrar. The facility is the stored assigning facility, else
// the home facility's namespace ID ("Unassigned" unless the framework's
// registrar link says otherwise) with a fixed GUID as universal ID; the
// home facility is the same object. The authority is the stored one, else
// "Quorvane" with the organisation's GUID. The application is the
// program's name in capitals with "name:version" as universal ID and type
// "L". A control ID is SERVER/FILE_PREFIX ("XX" when not set), the month,
// day, hours, minutes and milliseconds of now, "-" and a counter modulo
// 10000. Order numbers come from the block stored in section
// "ORDER_NUMBER" (CURRENT_VALUE, MAX_VALUE, PREFIX); without a block, which
// only a server hands out, a GUID text stands in; a spent block raises.
class THL7LocalRegistrar : public TebInterfacedObject, public IHL7Registrar {
 public:
  static constexpr const char* kFacilityGUID = "{6A1D3F7E-2B94-4C58-9E0A-71C3B5D8F246}";

  Ref<IHL7HD> GetHomeFacilityHD() override;
  Ref<IHL7HD> GetApplicationHD() override;
  std::string NewControlID() override;
  std::string NextOrderNumber() override;
  Ref<IHL7HD> AssigningAuthority() override;
  Ref<IHL7HD> AssigningFacility() override;
  void Lock() override { identityLock_.lock(); }
  void Unlock() override { identityLock_.unlock(); }
  std::string GetHDDisplayText(const Ref<IHL7HD>& HD, bool Before) override;
  // Nothing of a server is kept here.
  void ClearServerCache() override {}
  // The control ID's form.
  std::string NewQueryID() override { return NewControlID(); }
  Ref<IHL7HD> GetServerApplication() override;
  void SetServerApplication(const Ref<IHL7HD>& HD) override;
  void SetOwnFacility(const std::string& NameSpace, const std::string& UniversalID,
                      const std::string& UniversalIDType) override;
  void SetOwnAuthority(const std::string& NameSpace, const std::string& UniversalID,
                       const std::string& UniversalIDType) override;

  // The prefix as the settings give it.
  static std::string ReadFilePrefix();

 protected:
  // The preset authority's universal ID.
  virtual std::string AuthorityPresetGUID() { return kOrganisationGUID; }
  void LoadIdentity();

 private:

  std::mutex lock_;
  std::recursive_mutex identityLock_;
  Ref<IHL7HD> authority_;
  Ref<IHL7HD> facility_;
  Ref<IHL7HD> application_;
  Ref<IHL7HD> serverApplication_;
  uint32_t counter_ = 0;
};

// The installed registrar, else the process's local one.
Ref<IHL7Registrar> GetHL7Registrar();
// Installs a registrar; an empty one brings the local one back.
void SetHL7Registrar(Ref<IHL7Registrar> Registrar);

}  // namespace qv
