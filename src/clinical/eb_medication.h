// The medication orders of a message being written: each order is one ORC
// and one RXO with any number of routes (RXR), components (RXC) and notes
// (OBX), kept as typed segments and copied to and from messages. Reading a
// list's current segment, or moving its cursor past the end, grows the list
// with empty segments, so an editor can fill an order without counting.
//
//   Ref<IQvMedications> orders = MakeRef<TebMedications>();
//   Ref<IebMedication> order;
//   orders->Add(order);
//   order->GetRXO()->SetRequested_Give_Amount_Minimum("500");
//   order->GetRXR()->SetRoute(route);          // the first route, made here
//   orders->WriteTo(referral.GetHL7Decoder()); // ORC, RXO, RXR ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_msg_intf.h"

namespace qv {

class TebMedication : public TebInterfacedObject, public IMESSAGE_RXO, public IebMedication {
 public:
  TebMedication();

  // Shared by both interfaces.
  Ref<IRXO> GetRXO() override { return RXO; }
  Ref<IORC> GetRXO_ORC() override { return ORC; }
  Ref<IRXR> GetRXR() override;
  int32_t GetRXRCount() override { return Count(RXRHolder); }
  int32_t GetRXRIndex() override { return RXRIndex; }
  void SetRXRIndex(int32_t Index) override;
  Ref<IRXC> GetRXC() override;
  int32_t GetRXCCount() override { return Count(RXCHolder); }
  int32_t GetRXCIndex() override { return RXCIndex; }
  void SetRXCIndex(int32_t Index) override;
  Ref<IOBX> GetRXO_OBX() override;
  int32_t GetRXO_OBXCount() override { return Count(OBXHolder); }
  int32_t GetRXO_OBXIndex() override { return OBXIndex; }
  void SetRXO_OBXIndex(int32_t Index) override;

  // The list's segments become those of the text's lines of its kind (a
  // header or any other segment in the text is passed over); the cursor
  // stays where it was.
  void LoadOBXText(const std::string& Text) override;
  void LoadRXCText(const std::string& Text) override;
  void LoadRXRText(const std::string& Text) override;
  // Clears, then copies the source's ORC, RXO and every route, component
  // and note in order.
  void Assign(const Ref<IMESSAGE_RXO>& Source) override;
  // ORC, RXO, then each RXR, RXC and OBX in order; the cursors are left at
  // the last of each list written.
  void WriteTo(THL7Translator& Translator) override;

  THL7ComboBase OrderHolder;
  THL7ComboBase RXCHolder, RXRHolder, OBXHolder;
  Ref<IORC> ORC;
  Ref<IRXO> RXO;
  int32_t OBXIndex = 0, RXRIndex = 0, RXCIndex = 0;

 private:
  void NewOrder();
  void Clear();
  static int32_t Count(THL7ComboBase& Holder) { return Holder.GetHL7Decoder().GetSegmentCount(); }
  // Appends segments of the holder's kind until it holds more than Index.
  static void Grow(THL7ComboBase& Holder, const std::string& Name, int32_t Index);
  static void LoadText(THL7ComboBase& Holder, const std::string& Name, const std::string& Text);
};

class TebMedications : public TebInterfacedObject, public IQvMedications {
 public:
  // An index outside the list raises std::out_of_range.
  Ref<IebMedication> Items(int32_t Index) override;
  int32_t Add(Ref<IebMedication>& Medication) override;
  void AddFromOrder(const Ref<IMESSAGE_RXO>& Source) override;
  int32_t Count() override { return static_cast<int32_t>(items_.size()); }
  void Delete(int32_t Index) override;
  void WriteTo(THL7Translator& Translator) override;

 private:
  size_t Checked(int32_t Index) const;
  std::vector<Ref<IebMedication>> items_;
};

}  // namespace qv
