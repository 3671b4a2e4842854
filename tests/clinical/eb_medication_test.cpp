// Medication orders: lists that grow when read, copies from another order
// and from a referral's drug, the segments written, and the editing model's
// list installed by this library.
#include "clinical/eb_medication.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editing/editing_model.h"
#include "hl7/hl7_values.h"
#include "processing/ref_handler.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// These tests fill one medication order by moving cursors, loading text or copying, then write it
// into a fresh message and compare the segment names. Names lists the segments of a message and
// Written does so for one order, so the expected vectors also pin the order of output: ORC, RXO,
// then the RXR, RXC and OBX lists. The cast to IMESSAGE_RXO gives the form that Assign and
// AddFromOrder accept. The later tests move up to the list of orders and to the editing model that
// writes that list into a referral.
std::vector<std::string> Names(THL7ComboBase& combo) {
  std::vector<std::string> names;
  for (int i = 0; i < combo.GetHL7Decoder().GetSegmentCount(); ++i)
    names.push_back(combo.GetHL7Decoder().GetSegmentName(i));
  return names;
}

// Writing moves the order's own cursors to their last items, so set an index again before reading
// a particular item after this call.
std::vector<std::string> Written(const Ref<IebMedication>& m) {
  THL7ComboBase out;
  m->WriteTo(out.GetHL7Decoder());
  return Names(out);
}

TEST(Medication, ANewOrderIsOneORCAndOneRXO) {
  Ref<IebMedication> m = MakeRef<TebMedication>();
  // The counts are read before any item, because GetRXR on an empty list would itself add one.
  EXPECT_EQ(m->GetRXRCount() + m->GetRXCCount() + m->GetRXO_OBXCount(), 0);
  EXPECT_EQ(Written(m), (std::vector<std::string>{"ORC", "RXO"}));
  Ref<IMESSAGE_RXO> order = As<IMESSAGE_RXO>(m);
  // Comparing pointers shows that both interfaces hand out the same segment object, so a change
  // made through one is seen through the other.
  EXPECT_EQ(order->GetRXO().get(), m->GetRXO().get());
  EXPECT_EQ(order->GetRXO_ORC().get(), m->GetRXO_ORC().get());
}

TEST(Medication, ReadingOrMovingACursorGrowsItsList) {
  Ref<IebMedication> m = MakeRef<TebMedication>();
  Ref<IRXR> route = m->GetRXR();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->GetRoute()->GetIdentifier(), "");
  EXPECT_EQ(m->GetRXRCount(), 1);
  route->SetRoute(MakeRef<TDefaultCE>("PO", "Oral", "HL70162"));
  EXPECT_EQ(m->GetRXR()->GetRoute()->GetIdentifier(), "PO") << "reading again made another";
  EXPECT_EQ(m->GetRXRCount(), 1);

  // Index 2 on an empty list needs items 0, 1 and 2, hence a count of 3.
  m->SetRXO_OBXIndex(2);
  EXPECT_EQ(m->GetRXO_OBXCount(), 3);
  EXPECT_EQ(m->GetRXO_OBXIndex(), 2);
  m->SetRXO_OBXIndex(0);
  EXPECT_EQ(m->GetRXO_OBXCount(), 3) << "moving back shrank the list";

  // Moving straight to 1 also creates component 0. Reading 0 as blank and 1 as 125 shows that the
  // amount went to the item under the cursor and to no other.
  m->SetRXCIndex(1);
  m->GetRXC()->SetComponent_Amount("125");
  m->SetRXCIndex(0);
  EXPECT_EQ(m->GetRXC()->GetComponent_Amount(), "");
  m->SetRXCIndex(1);
  EXPECT_EQ(m->GetRXC()->GetComponent_Amount(), "125");
  // One route, two components and three observations were made above, which gives six segments
  // after the ORC and RXO.
  EXPECT_EQ(Written(m), (std::vector<std::string>{"ORC", "RXO", "RXR", "RXC", "RXC", "OBX", "OBX", "OBX"}));
  // Writing leaves each cursor at the last item written.
  EXPECT_EQ(m->GetRXRIndex(), 0);
  EXPECT_EQ(m->GetRXCIndex(), 1);
  EXPECT_EQ(m->GetRXO_OBXIndex(), 2);
}

TEST(Medication, ListsLoadFromTextOfTheirKindOnly) {
  Ref<IebMedication> m = MakeRef<TebMedication>();
  // This creates two blank routes. The load replaces them, so the count is 2 and not 4, and the
  // kept cursor now selects SL.
  m->SetRXRIndex(1);
  m->LoadRXRText("RXR|PO^Oral^HL70162\rRXR|SL^Sublingual^HL70162\r");
  EXPECT_EQ(m->GetRXRCount(), 2);
  EXPECT_EQ(m->GetRXRIndex(), 1) << "loading moved the cursor";
  EXPECT_EQ(m->GetRXR()->GetRoute()->GetIdentifier(), "SL");
  // A header, segments of other kinds and blank lines are passed over;
  // LF ends a line as CR does.
  m->LoadOBXText("MSH|^~\\&|A\nOBX|1|ST|N^Note^L||Take with food\n\nRXC|B|X\nOBXX|9\nOBX|2|ST|N^Note^L||At night");
  // OBXX begins like OBX but is not counted, so the whole segment name must match. The last line
  // counts although nothing ends it.
  ASSERT_EQ(m->GetRXO_OBXCount(), 2);
  m->SetRXO_OBXIndex(1);
  EXPECT_EQ(m->GetRXO_OBX()->GetSet_ID(), "2");
  // Empty text gives an empty list, not one blank component.
  m->LoadRXCText("");
  EXPECT_EQ(m->GetRXCCount(), 0);
}

TEST(Medication, AssignCopiesEveryListInOrderAndClearsFirst) {
  Ref<IebMedication> source = MakeRef<TebMedication>();
  source->GetRXO_ORC()->SetOrder_Control("NW");
  source->GetRXO()->SetRequested_Give_Amount_Minimum("500");
  source->LoadRXRText("RXR|PO^Oral^HL70162\rRXR|SL^Sublingual^HL70162");
  source->LoadRXCText("RXC|B|AMOX^Amoxicillin^L|500|mg");
  source->LoadOBXText("OBX|1|ST|N1\rOBX|2|ST|N2\rOBX|3|ST|N3");

  Ref<IebMedication> copy = MakeRef<TebMedication>();
  copy->SetRXCIndex(4);  // whatever the copy held goes
  copy->GetRXO()->SetNumber_of_Refills("9");
  copy->Assign(As<IMESSAGE_RXO>(source));
  // The single RXC comes from the source; the five blank ones made by SetRXCIndex(4) are gone.
  EXPECT_EQ(Written(copy), (std::vector<std::string>{"ORC", "RXO", "RXR", "RXR", "RXC", "OBX", "OBX", "OBX"}));
  EXPECT_EQ(copy->GetRXO_ORC()->GetOrder_Control(), "NW");
  EXPECT_EQ(copy->GetRXO()->GetRequested_Give_Amount_Minimum(), "500");
  EXPECT_EQ(copy->GetRXO()->GetNumber_of_Refills(), "");
  copy->SetRXRIndex(1);
  EXPECT_EQ(copy->GetRXR()->GetRoute()->GetIdentifier(), "SL");
  copy->SetRXO_OBXIndex(2);
  EXPECT_EQ(copy->GetRXO_OBX()->GetObservation_Identifier()->GetIdentifier(), "N3");
  // The copy is its own: changing it leaves the source.
  copy->GetRXO()->SetRequested_Give_Amount_Minimum("250");
  EXPECT_EQ(source->GetRXO()->GetRequested_Give_Amount_Minimum(), "500");

  // Assign clears its target first, so copying an order onto itself would empty the source too
  // unless that case is handled.
  copy->Assign(As<IMESSAGE_RXO>(copy));  // onto itself: nothing is lost
  EXPECT_EQ(copy->GetRXRCount(), 2);
}

TEST(Medication, AReferralsDrugCopiesIn) {
  Ref<IREFHandler> h =
      CreateREFHandler(FileToString((std::filesystem::path(QV_TESTDATA_DIR) / "models" / "referral.ref").string()));
  Ref<IMESSAGE_REF> ref = h->GetREF();
  Ref<IQvMedications> list = MakeRef<TebMedications>();
  // The cast gives the drug under the referral's cursor, so the same expression yields another
  // drug once SetDrugIndex has moved it.
  list->AddFromOrder(As<IMESSAGE_RXO>(ref));
  ref->SetDrugIndex(1);  // no routes, no components
  list->AddFromOrder(As<IMESSAGE_RXO>(ref));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Items(0)->GetRXO()->GetRequested_Give_Code()->GetIdentifier(), "AMOXCLAV");
  EXPECT_EQ(list->Items(0)->GetRXO_ORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), "D1");
  EXPECT_EQ(list->Items(1)->GetRXO()->GetRequested_Give_Code()->GetIdentifier(), "PARA");
  THL7ComboBase out;
  list->WriteTo(out.GetHL7Decoder());
  // Each order is written whole before the next: five segments for the first drug, then the bare
  // ORC and RXO of the second.
  EXPECT_EQ(Names(out), (std::vector<std::string>{"ORC", "RXO", "RXR", "RXC", "RXC", "ORC", "RXO"}));
}

TEST(Medications, AddDeleteAndBounds) {
  Ref<IQvMedications> list = MakeRef<TebMedications>();
  THL7ComboBase empty;
  list->WriteTo(empty.GetHL7Decoder());
  EXPECT_EQ(empty.GetHL7Decoder().GetSegmentCount(), 0);

  Ref<IebMedication> a, b;
  // Add fills the null reference it is given with a new order and returns that order's index.
  EXPECT_EQ(list->Add(a), 0);
  EXPECT_EQ(list->Add(b), 1);
  EXPECT_EQ(list->Items(1).get(), b.get());
  // Deleting item 0 moves b from index 1 to 0, which puts index 1 out of range.
  list->Delete(0);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0).get(), b.get());
  EXPECT_THROW(list->Items(1), std::out_of_range);
  EXPECT_THROW(list->Items(-1), std::out_of_range);
  EXPECT_THROW(list->Delete(3), std::out_of_range);
}

TEST(Medications, TheEditingModelsReferralCarriesThemAfterThePV1) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  model.GetPRDItem(0);
  model.GetOBXItem(0);
  Ref<IQvMedications> list = model.GetMedications();
  ASSERT_NE(dynamic_cast<TebMedications*>(list.get()), nullptr) << "the stand-in is still installed";
  Ref<IebMedication> m;
  list->Add(m);
  m->GetRXO()->SetRequested_Give_Code(MakeRef<TDefaultCE>("12345", "Panadol", "MIMS"));
  m->GetRXR()->SetRoute(MakeRef<TDefaultCE>("PO", "Oral", "HL70162"));
  THL7ComboBase ref;
  model.BuildReferral(ref);
  std::vector<std::string> names = Names(ref);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
            (std::vector<std::string>{"PV1", "ORC", "RXO", "RXR"}));
  // What the model wrote reads back as the referral's drug.
  Ref<IMESSAGE_REF> back = CreateREFHandler(ref.GetMessageText())->GetREF();
  ASSERT_EQ(back->GetDrugCount(), 1);
  EXPECT_EQ(back->GetRXO()->GetRequested_Give_Code()->GetText(), "Panadol");
  EXPECT_EQ(back->GetRXR()->GetRoute()->GetIdentifier(), "PO");
}

}  // namespace
}  // namespace qv
