// One member of a site value set, held as an RDT row the way the server
// keeps it, and offered as a coded element, a hierarchic designator and a
// person location over the same row.
//
// Columns: 0 set name (upper case), 1 member ID, 2 revision, 3 label,
// 4 value type ("CE", "PL", "HD"), 5 provider (empty for the default list),
// 6 and 7 the two extra values; 20-25 the coded element, 20-28 the person
// location (20 point of care, 21 room, 22 bed, 24 status, 25 type,
// 26 building, 27 floor, 28 description); 40-42 the designator, which is
// also the facility of a location. The CE and PL columns overlap.
//
//   Ref<TebValueSet> m = MakeRef<TebValueSet>();
//   m->SetSetName("Places");          // stored "PLACES"
//   m->AsPL()->SetPointOfCare("W1");  // AsCE()->GetIdentifier() == "W1"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"

namespace qv {

class THL7ComboBase;

class IebValueSet : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{984B6CA6-6A45-4688-88DE-D45C18832A88}"};
  virtual Ref<IHL7CE> AsCE() = 0;
  virtual Ref<IHL7HD> AsHD() = 0;
  virtual Ref<IHL7PL> AsPL() = 0;
  virtual Ref<IRDT> GetRow() = 0;
  virtual std::string GetValueType() = 0;
  virtual std::string GetLabel() = 0;
  virtual std::string GetColumn(int Column) = 0;
  // EConvertError when column 1 is no number.
  virtual int32_t GetMemberID() = 0;
  // 0 when column 2 is no number.
  virtual int32_t GetRevision() = 0;
  virtual std::string GetValue1() = 0;
  virtual std::string GetValue2() = 0;
  virtual std::string GetSetName() = 0;
  virtual std::string GetProvider() = 0;
  virtual Ref<IebValueSet> Clone() = 0;
  virtual void SetValueType(const std::string& Text) = 0;
  virtual void SetLabel(const std::string& Text) = 0;
  virtual void SetColumn(int Column, const std::string& Text) = 0;
  virtual void SetMemberID(int32_t Value) = 0;
  virtual void SetRevision(int32_t Value) = 0;
  virtual void SetValue1(const std::string& Text) = 0;
  virtual void SetValue2(const std::string& Text) = 0;
  virtual void SetSetName(const std::string& Text) = 0;
  virtual void SetProvider(const std::string& Text) = 0;
};

// What the editor tracks of a member besides its row.
enum TebValueSetChange : uint8_t { vscUnchanged = 0, vscNew = 1, vscModified = 2 };

class TebValueSet : public TebInterfacedObject,
                    public IebValueSet,
                    public IHL7CE,
                    public IHL7HD,
                    public IHL7PL {
 public:
  // Without a row the member gets a free-standing RDT of its own.
  explicit TebValueSet(const Ref<IRDT>& Row = nullptr);

  // The MD5 (lower-case hex) of column 3 and of columns 6 up to the last:
  // what a member means, without its place (set, ID, revision, type,
  // provider).
  static std::string ContentDigest(const Ref<IRDT>& Row);
  // Copies this member's content over Target's, keeping Target's place;
  // false, and nothing changed, when the content is the same already.
  bool CopyValueTo(TebValueSet& Target);
  // Clone as the class: a row of its own, the same MemberKey, unchanged.
  Ref<TebValueSet> CloneMember();
  // Members with rows of their own copied from Rows, all held in one
  // message: a member costs its row's text, not a message or a segment
  // object of its own (a large value set would take many times its reply);
  // a member's row is read through a view the message lends.
  static std::vector<Ref<TebValueSet>> MembersOf(const std::vector<Ref<IRDT>>& Rows);

  TebValueSetChange ChangeState = vscUnchanged;
  bool Deleted = false;
  // The label for members read from the server, a GUID for new ones.
  std::string MemberKey;

  // IebValueSet
  Ref<IHL7CE> AsCE() override { return Ref<IHL7CE>(static_cast<IHL7CE*>(this)); }
  Ref<IHL7HD> AsHD() override { return Ref<IHL7HD>(static_cast<IHL7HD*>(this)); }
  Ref<IHL7PL> AsPL() override { return Ref<IHL7PL>(static_cast<IHL7PL*>(this)); }
  Ref<IRDT> GetRow() override { return Row(); }
  std::string GetValueType() override { return GetColumn(4); }
  std::string GetLabel() override { return GetColumn(3); }
  std::string GetColumn(int Column) override;
  int32_t GetMemberID() override;
  int32_t GetRevision() override;
  std::string GetValue1() override { return GetColumn(6); }
  std::string GetValue2() override { return GetColumn(7); }
  std::string GetSetName() override;
  std::string GetProvider() override { return GetColumn(5); }
  Ref<IebValueSet> Clone() override { return CloneMember(); }
  void SetValueType(const std::string& Text) override { SetColumn(4, Text); }
  void SetLabel(const std::string& Text) override { SetColumn(3, Text); }
  void SetColumn(int Column, const std::string& Text) override;
  void SetMemberID(int32_t Value) override { SetColumn(1, std::to_string(Value)); }
  void SetRevision(int32_t Value) override { SetColumn(2, std::to_string(Value)); }
  void SetValue1(const std::string& Text) override { SetColumn(6, Text); }
  void SetValue2(const std::string& Text) override { SetColumn(7, Text); }
  void SetSetName(const std::string& Text) override;
  void SetProvider(const std::string& Text) override { SetColumn(5, Text); }

  // IHL7CE
  std::string GetIdentifier() override { return GetColumn(20); }
  void SetIdentifier(const std::string& V) override { SetColumn(20, V); }
  std::string GetText() override { return GetColumn(21); }
  void SetText(const std::string& V) override { SetColumn(21, V); }
  std::string GetNameOfCodingSystem() override { return GetColumn(22); }
  void SetNameOfCodingSystem(const std::string& V) override { SetColumn(22, V); }
  std::string GetAlternateIdentifier() override { return GetColumn(23); }
  void SetAlternateIdentifier(const std::string& V) override { SetColumn(23, V); }
  std::string GetAlternateText() override { return GetColumn(24); }
  void SetAlternateText(const std::string& V) override { SetColumn(24, V); }
  std::string GetNameOfAlternateCodingSystem() override { return GetColumn(25); }
  void SetNameOfAlternateCodingSystem(const std::string& V) override { SetColumn(25, V); }

  // IHL7HD
  std::string GetNameSpaceID() override { return GetColumn(40); }
  void SetNameSpaceID(const std::string& V) override { SetColumn(40, V); }
  std::string GetUniversalID() override { return GetColumn(41); }
  void SetUniversalID(const std::string& V) override { SetColumn(41, V); }
  std::string GetUniversalIDType() override { return GetColumn(42); }
  void SetUniversalIDType(const std::string& V) override { SetColumn(42, V); }

  // IHL7PL; the facility is this member's own designator.
  std::string GetPointOfCare() override { return GetColumn(20); }
  void SetPointOfCare(const std::string& V) override { SetColumn(20, V); }
  std::string GetRoom() override { return GetColumn(21); }
  void SetRoom(const std::string& V) override { SetColumn(21, V); }
  std::string GetBed() override { return GetColumn(22); }
  void SetBed(const std::string& V) override { SetColumn(22, V); }
  Ref<IHL7HD> GetFacility() override { return AsHD(); }
  void SetFacility(const Ref<IHL7HD>& Value) override;
  std::string GetLocationStatus() override { return GetColumn(24); }
  void SetLocationStatus(const std::string& V) override { SetColumn(24, V); }
  std::string GetPersonLocationType() override { return GetColumn(25); }
  void SetPersonLocationType(const std::string& V) override { SetColumn(25, V); }
  std::string GetBuilding() override { return GetColumn(26); }
  void SetBuilding(const std::string& V) override { SetColumn(26, V); }
  std::string GetFloor() override { return GetColumn(27); }
  void SetFloor(const std::string& V) override { SetColumn(27, V); }
  std::string GetLocationDescription() override { return GetColumn(28); }
  void SetLocationDescription(const std::string& V) override { SetColumn(28, V); }

 private:
  TebValueSet(std::shared_ptr<THL7ComboBase> Rows, int32_t Index);
  Ref<IRDT> Row();

  Ref<IRDT> row_;                       // a row of its own, else
  std::shared_ptr<THL7ComboBase> rows_;  // the message its row is in
  int32_t index_ = 0;
};

}  // namespace qv
