// The address fixer: an XAD value of ten strings that tidies itself and
// completes postcode, suburb and state from the postcode service. The
// address editor copies into it, fixes, and copies back.
#pragma once

#include <string>

#include "framework/services.h"
#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"

namespace qv {

class TebXADFixer : public TebInterfacedObject, public IHL7XAD {
 public:
  std::string GetStreetAddress() override { return street_; }
  void SetStreetAddress(const std::string& Value) override { street_ = Value; }
  std::string GetOtherDesignation() override { return other_; }
  void SetOtherDesignation(const std::string& Value) override { other_ = Value; }
  std::string GetCity() override { return city_; }
  void SetCity(const std::string& Value) override { city_ = Value; }
  std::string GetState() override { return state_; }
  void SetState(const std::string& Value) override { state_ = Value; }
  std::string GetPostCode() override { return postCode_; }
  void SetPostCode(const std::string& Value) override { postCode_ = Value; }
  std::string GetCountry() override { return country_; }
  void SetCountry(const std::string& Value) override { country_ = Value; }
  std::string GetAddressType() override { return type_; }
  void SetAddressType(const std::string& Value) override { type_ = Value; }
  std::string GetOtherGeographicDesignation() override { return geographic_; }
  void SetOtherGeographicDesignation(const std::string& Value) override { geographic_ = Value; }
  std::string GetCounty() override { return county_; }
  void SetCounty(const std::string& Value) override { county_ = Value; }
  std::string GetCensusTract() override { return census_; }
  void SetCensusTract(const std::string& Value) override { census_ = Value; }

  // Street capitalised word by word, the codes upper case, an empty type
  // "C"; a missing postcode from the state and city, a missing state or
  // city from the postcode. A typed state the service cannot confirm stays.
  void Fix(const Ref<IPostCode>& postCodes);
  // City, street, state and postcode all empty.
  bool IsBlank() const;

 private:
  std::string street_, other_, city_, state_, postCode_, country_, type_, geographic_, county_, census_;
};

}  // namespace qv
