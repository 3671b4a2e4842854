// Duplicate addresses and phone numbers of a patient record: each address
// is compared with the earlier ones (same key at a level of detail, or the
// same sound of street, city and postcode), each number with the earlier
// ones (equal, or one containing the other), the votes decide which go,
// the rest are tidied, and what was tested is written as XML under a
// report node.
//
//   GetPIDCleaner()->Clean(pid, nullptr);                 // the editor's "Auto Fix"
//   GetPIDPhoneCleaner()->CleanList(pid->GetPhone_Number_Home_List());
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"
#include "xml/xml_node.h"

namespace qv {

class IPIDAddressCleaner : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1370B451-86A7-4DEB-AE0C-E3603B2B3DD5}"};
  virtual void Clean(const Ref<IPID>& pid, TXMLNode* report) = 0;
  virtual bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) = 0;
  virtual bool CleanList(const Ref<IHL7XADList>& list) = 0;
};

class IPIDPhoneCleaner : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{471CAD55-272C-40D7-A25F-C28A99005F9A}"};
  virtual void Clean(const Ref<IPID>& pid, TXMLNode* report) = 0;
  virtual bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) = 0;
  virtual bool CleanList(const Ref<IHL7XTNList>& list) = 0;
};

class IPIDCleaner : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1AAF9F98-5801-4145-B2FD-53CFCDBC8FDF}"};
  // A null report writes to a scratch "CLEAN" element.
  virtual void Clean(const Ref<IPID>& pid, TXMLNode* report) = 0;
  virtual bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) = 0;
};

Ref<IPIDAddressCleaner> GetPIDAddressCleaner();
Ref<IPIDPhoneCleaner> GetPIDPhoneCleaner();
Ref<IPIDCleaner> GetPIDCleaner();

// The street-type words, upper case, in their fixed order.
class TStreetList {
 public:
  TStreetList();
  bool Contains(std::string_view upperWord) const;
  // The entries joined by " | ".
  std::string GetPipedText() const;
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// The helpers the cleaners key and compare with.
std::string PhoneticKey(std::string_view text);
bool IsPOBox(std::string_view text);
// The text from its first digit (unchanged when it begins with one, is
// empty or is a PO box).
std::string FromFirstDigit(std::string_view text);
// Street-type words become "ST"; "ST" is appended when none is left.
std::string StreetTypes(const TStreetList& streets, std::string_view text);
// A number's digits as compared: the last ten, and a ten-digit number not
// beginning with "0" without its first two.
std::string NormalisedPhoneDigits(std::string_view text);

}  // namespace qv
