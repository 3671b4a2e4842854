// The clinical details of a laboratory request that OBR has no field for,
// kept as "Name:Value" pairs in the Text of the repetitions of OBR-39, and
// the test names kept as comma text in the Text of OBR-12. The OBR segment
// lends one TOBROrders (THL7OBR::GetOBROrders); its references count on the
// segment.
#pragma once

#include <string>
#include <vector>

#include "hl7/hl7_segments.h"

namespace qv {

class IOBROrders : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A24836E7-7534-4E1A-BC76-59BA9C05FDAD}"};
  virtual bool GetCervicalSmear() = 0;
  virtual void SetCervicalSmear(bool Value) = 0;
  // The smear details read empty (false) unless the smear is asked for;
  // setting one asks for the smear.
  virtual std::string GetSmearSite() = 0;
  virtual void SetSmearSite(const std::string& Value) = 0;
  virtual std::string GetSmearAppearance() = 0;
  virtual void SetSmearAppearance(const std::string& Value) = 0;
  virtual bool GetIUCD() = 0;
  virtual void SetIUCD(bool Value) = 0;
  virtual bool GetAbnormalBleeding() = 0;
  virtual void SetAbnormalBleeding(bool Value) = 0;
  virtual bool GetPostNatal() = 0;
  virtual void SetPostNatal(bool Value) = 0;
  virtual bool GetPostMenopausal() = 0;
  virtual void SetPostMenopausal(bool Value) = 0;
  virtual bool GetPregnant() = 0;
  // Not pregnant also forgets LNMP and the gestational age.
  virtual void SetPregnant(bool Value) = 0;
  virtual std::string GetLNMP() = 0;
  virtual void SetLNMP(const std::string& Value) = 0;
  virtual int GetGestationalAge() = 0;
  virtual void SetGestationalAge(int Value) = 0;
  virtual bool HasTest(const std::string& Name) = 0;
  virtual void SetTest(const std::string& Name, bool Include) = 0;
  virtual bool GetFasting() = 0;
  virtual void SetFasting(bool Value) = 0;
  virtual bool GetHormonalTherapy() = 0;
  virtual void SetHormonalTherapy(bool Value) = 0;
  virtual bool GetRadiotherapy() = 0;
  virtual void SetRadiotherapy(bool Value) = 0;
  // Between the first BeginUpdate and the last EndUpdate the pairs live in
  // memory only; the last EndUpdate writes them.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The tests of OBR-12, refilled on every call.
  virtual const std::vector<std::string>& GetTests() = 0;
  virtual std::string GetHeight() = 0;
  virtual std::string GetWeight() = 0;
  virtual void SetHeight(const std::string& Value) = 0;
  virtual void SetWeight(const std::string& Value) = 0;
};

class TOBROrders : public TebInterfacedObject, public virtual IOBROrders {
 public:
  // Owner is not counted; it is also the controller that counts for us.
  explicit TOBROrders(IOBR* Owner);

  bool GetCervicalSmear() override;
  void SetCervicalSmear(bool Value) override;
  std::string GetSmearSite() override;
  void SetSmearSite(const std::string& Value) override;
  std::string GetSmearAppearance() override;
  void SetSmearAppearance(const std::string& Value) override;
  bool GetIUCD() override;
  void SetIUCD(bool Value) override;
  bool GetAbnormalBleeding() override;
  void SetAbnormalBleeding(bool Value) override;
  bool GetPostNatal() override;
  void SetPostNatal(bool Value) override;
  bool GetPostMenopausal() override;
  void SetPostMenopausal(bool Value) override;
  bool GetPregnant() override;
  void SetPregnant(bool Value) override;
  std::string GetLNMP() override;
  void SetLNMP(const std::string& Value) override;
  int GetGestationalAge() override;
  void SetGestationalAge(int Value) override;
  bool HasTest(const std::string& Name) override;
  void SetTest(const std::string& Name, bool Include) override;
  bool GetFasting() override;
  void SetFasting(bool Value) override;
  bool GetHormonalTherapy() override;
  void SetHormonalTherapy(bool Value) override;
  bool GetRadiotherapy() override;
  void SetRadiotherapy(bool Value) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  const std::vector<std::string>& GetTests() override;
  std::string GetHeight() override;
  std::string GetWeight() override;
  void SetHeight(const std::string& Value) override;
  void SetWeight(const std::string& Value) override;

 private:
  void Load();
  void Save();
  std::string Value(const std::string& Name) const;
  bool Flag(const std::string& Name) const;
  void Put(const std::string& Name, const std::string& Value);
  void PutFlag(const std::string& Name, bool Value) { Put(Name, Value ? "True" : "False"); }
  void Plain(const std::string& Name, const std::string& Value);
  void Detail(const std::string& Name, const std::string& Value);

  IOBR* FOwner;
  std::vector<std::string> FPairs;
  int FUpdateCount = 0;
  std::vector<std::string> FTests;
};

}  // namespace qv
