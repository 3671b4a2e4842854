// What the HL7 core asks of the messaging client's HL7 registrar when it
// makes a new header: the site's facility, the sending application and a
// new message control ID. The messaging client installs its registrar; until
// then a local one answers from the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv {

class IHL7Registrar : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{79E67444-B7DC-11D2-8F2D-D0DB05C10000}"};
  // The registrar's own objects, not copies.
  virtual Ref<IHL7HD> GetHomeFacilityHD() = 0;
  virtual Ref<IHL7HD> GetApplicationHD() = 0;
  // A new text on every call.
  virtual std::string NewControlID() = 0;
};

// The local registrar. The facility is the home facility's namespace ID
// ("Unassigned" unless the framework's registrar link says otherwise) with
// a fixed GUID as universal ID; the application is the program's name in
// capitals with "name:version" as universal ID and type "L". A control ID
// is SERVER/FILE_PREFIX ("XX" when not set), the month, day, hours,
// minutes and milliseconds of now, "-" and a counter modulo 10000.
class THL7LocalRegistrar : public TebInterfacedObject, public IHL7Registrar {
 public:
  static constexpr const char* kFacilityGUID = "{6A1D3F7E-2B94-4C58-9E0A-71C3B5D8F246}";

  Ref<IHL7HD> GetHomeFacilityHD() override;
  Ref<IHL7HD> GetApplicationHD() override;
  std::string NewControlID() override;

  // The prefix as the settings give it.
  static std::string ReadFilePrefix();

 private:
  std::mutex lock_;
  Ref<IHL7HD> facility_;
  Ref<IHL7HD> application_;
  uint32_t counter_ = 0;
};

// The installed registrar, else the process's local one.
Ref<IHL7Registrar> GetHL7Registrar();
// Installs a registrar; an empty one brings the local one back.
void SetHL7Registrar(Ref<IHL7Registrar> Registrar);

}  // namespace qv
