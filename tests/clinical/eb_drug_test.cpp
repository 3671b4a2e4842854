// The drug model filled from hand-made product replies: forms, packs,
// display strings, pack keys, copies and the drug list's look-up.
#include "clinical/eb_drug.h"

#include <gtest/gtest.h>

#include "directory/directory_peer.h"
#include "mims_test_support.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::RowOf;

// Builds drugs from hand-made reply rows and checks their packs, choices, keys and copies. The
// helpers each give one row with its values keyed by field number, and Load joins the rows, parses
// them and adds the product to a list. Row order carries the structure: a pack belongs to the
// formulation before it, and a component to the pack before it. A pack is addressed as
// product:formulation:pack, and its choice text is strength, unit and form.
std::string Product(const std::string& Id) {
  return RowOf("PRODDAT", {{1, Id}, {5, "five"}, {18, "eighteen"}, {21, "twentyone"}, {23, "Panadol " + Id}});
}
// The two flags differ in value and in letter case, so a test can tell which column each one was
// read from.
std::string Form(const std::string& Id, const std::string& Name) {
  return RowOf("FORMDAT", {{2, Id}, {4, Name}, {8, "YES"}, {12, "no"}});
}
// Per and PerUnit extend the strength: with 5 and mL it reads "250 mg/5 mL", and left empty it
// stops at the unit. Field 14 is deliberately no number, to reach the fallback value.
std::string Pack(const std::string& Id, const std::string& Strength, const std::string& Unit,
                 const std::string& Per = "", const std::string& PerUnit = "") {
  return RowOf("PACKDAT", {{3, Id}, {5, Strength}, {6, Unit}, {7, Per}, {8, PerUnit}, {13, "20"}, {14, "x"},
                           {16, "Authority required"}, {17, "5"}, {18, "Yes"}});
}

// Returns the same object that the list holds, which lets the look-up test compare pointers.
Ref<IebDrug> Load(const Ref<IebDrugList>& List, const std::vector<std::string>& Rows,
                  Ref<IMimsHandler>* Keep = nullptr) {
  Ref<IMimsHandler> h;
  createMimsHandler(test::MimsReply(Rows), h);
  if (Keep) *Keep = h;
  return List->AddFromProduct(h->AbbrevProduct());
}

TEST(Drug, OnePackIsSelectedAtOnce) {
  Ref<IebDrugList> list = MakeRef<TebDrugList>();
  Ref<IebDrug> drug = Load(list, {Product("123"), Form("F1", "Tablet"), RowOf("GENDAT", {{1, "G"}, {5, "paracetamol"}}),
                                  Pack("P1", "500", "mg"), RowOf("INDDAT", {{2, "Pain"}}),
                                  RowOf("INDDAT", {{2, "Fever"}, {3, "children"}}),
                                  RowOf("INKSTREAMLINEDAUTHORITY", {{1, "1234"}, {2, "Chronic pain"}}),
                                  RowOf("ACTIVECOMPOSITION", {{6, "C1"}, {15, "500"}, {16, "mg"}, {25, "Paracetamol"}})});
  EXPECT_EQ(drug->GetProductID(), "123");
  EXPECT_EQ(drug->GetCode()->GetText(), "Panadol 123");
  EXPECT_EQ(drug->GetCode()->GetNameOfCodingSystem(), "MIMS");
  EXPECT_EQ(drug->GetProductColumn5() + drug->GetProductColumn18() + drug->GetProductColumn21(),
            "fiveeighteentwentyone");
  ASSERT_EQ(drug->GetFormulationCount(), 1);
  TebFormulation* form = drug->GetFormulation(0);
  EXPECT_TRUE(form->Column8Yes);
  EXPECT_FALSE(form->Column12Yes);
  EXPECT_EQ(form->Generics->Item(0)->GetText(), "paracetamol");
  // Nothing has been selected by hand: a product with a single pack chooses it while loading.
  TebPack* pack = drug->GetSelectedPack();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->PackQuantity, 20);
  EXPECT_EQ(pack->Column14Value, 1);  // not a number
  EXPECT_EQ(pack->Repeats, 5);
  EXPECT_TRUE(pack->Column18Yes);
  EXPECT_EQ(pack->AuthorityText, "Authority required");
  // The third field of an indication, when filled, is appended after " Note: ".
  EXPECT_EQ(pack->Indications, (std::vector<std::string>{"Pain", "Fever Note: children"}));
  EXPECT_EQ(pack->AuthorityCodes, (std::vector<std::string>{"1234=Chronic pain"}));
  ASSERT_EQ(pack->Components.size(), 1u);
  EXPECT_EQ(pack->Components[0]->Code->GetIdentifier() + " " + pack->Components[0]->Code->GetText(), "C1 Paracetamol");
  EXPECT_EQ(drug->GetChoices(), (std::vector<std::string>{"500 mg : Tablet"}));
  EXPECT_EQ(drug->GetKey(), "123:F1:P1");
  // Choices are matched without regard to case.
  EXPECT_EQ(drug->FormulationOfChoice("500 MG : tablet"), form);
}

TEST(Drug, ChoicesPacksAndKeys) {
  Ref<IebDrugList> list = MakeRef<TebDrugList>();
  // P1 and P2 share a strength, so they share one choice. P4 occurs under two formulations,
  // without a strength in F2 and with 1.5 % in F3, so a pack ID alone does not identify a pack.
  Ref<IebDrug> drug = Load(list, {Product("9"), Form("F1", "Tablet"), Pack("P1", "500", "mg"), Pack("P2", "500", "mg"),
                                  Form("F2", "Oral liquid"), Pack("P3", "250<sup>2</sup>", "mg", "5", "mL"),
                                  Pack("P4", "", ""), Form("F3", "Cream"), Pack("P4", "1.5", "%")});
  // Five packs give four choices, sorted as text: the two 500 mg packs are merged, and the pack
  // without a strength is offered under its form alone.
  EXPECT_EQ(drug->GetChoices(),
            (std::vector<std::string>{"1.5 % : Cream", "250^2 mg/5 mL : Oral liquid", "500 mg : Tablet", "Oral liquid"}));
  // With several packs none is chosen in advance, and the key is then just the product ID.
  EXPECT_EQ(drug->GetSelectedPack(), nullptr);
  EXPECT_EQ(drug->GetKey(), "9");
  Ref<IebPackMatches> twins = drug->FindPacks("500 mg : tablet");
  ASSERT_EQ(twins->Count(), 2);
  EXPECT_EQ(twins->Items(1)->PackID, "P2");
  // The first formulation with the form decides.
  EXPECT_EQ(drug->SelectPackByKey("x:F2:P4")->Strength, "");
  // The key asked for began with x, yet the pack was found: the product part is not compared, and
  // GetKey puts the drug's own ID in front.
  EXPECT_EQ(drug->GetKey(), "9:F2:P4");
  EXPECT_EQ(drug->SelectPackByKey("9:F9:P1"), nullptr);
  // A failed look-up also clears the pack selected before it, so the old choice cannot linger.
  EXPECT_EQ(drug->GetSelectedPack(), nullptr);
  // A known formulation with an unknown pack gives null as well.
  EXPECT_EQ(drug->SelectPackByKey("9:F1:P9"), nullptr);
}

TEST(Drug, StrengthTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"250<sup>2</sup>", "250^2"}, {"10<SUP>6</SUP>", "10^6"}, {"1.5", "1.5"}, {"-", "-"}, {"", ""}, {"5 mg", "5 mg"}};
  // Superscript tags in either case turn into a caret, and the other texts come back unchanged.
  // The input is printed on failure to show which case broke.
  for (const auto& [in, out] : cases) EXPECT_EQ(RenderStrength(in), out) << in;
}

TEST(Drug, CopiesKeepTheChosenPack) {
  Ref<IebDrugList> list = MakeRef<TebDrugList>();
  Ref<IebDrug> first = Load(list, {Product("123"), Form("F1", "Tablet"), RowOf("GENDAT", {{1, "G"}, {5, "paracetamol"}}),
                                   Pack("P1", "500", "mg"),
                                   RowOf("ACTIVECOMPOSITION", {{6, "C1"}, {25, "Paracetamol"}}), Pack("P2", "1", "g")});
  // Two packs mean no automatic choice. Taking the second one makes a copy that fell back to the
  // first pack show up in the key.
  first->SelectPackByKey("123:F1:P2");
  Ref<IebDrug> copy = list->AddCopy(first);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(copy->GetKey(), "123:F1:P2");
  // The copy has packs of its own, and its selection must point to one of them, not into the drug
  // it was copied from.
  EXPECT_NE(copy->GetSelectedPack(), first->GetSelectedPack());
  EXPECT_EQ(copy->GetFormulation(0)->Packs[0]->Components[0]->Code->GetText(), "Paracetamol");
  EXPECT_EQ(copy->GetCode()->GetText(), "Panadol 123");
  EXPECT_EQ(copy->GetFormulation(0)->Generics->Item(0)->GetText(), "paracetamol");
  EXPECT_EQ(copy->GetChoices().size(), 2u);
}

// A drug whose choices were built and that is then copied over offers the
// copied packs, not the ones the copy freed.
TEST(Drug, ACopyOverABuiltDrugOffersTheCopiedPacks) {
  Ref<IebDrugList> list = MakeRef<TebDrugList>();
  Ref<IebDrug> target = Load(list, {Product("1"), Form("F1", "Tablet"), Pack("P1", "500", "mg"), Pack("P2", "1", "g")});
  Ref<IebDrug> source = Load(list, {Product("2"), Form("F2", "Capsule"), Pack("P3", "250", "mg")});
  // Asking for the choices first is essential: it makes the target build them from its old packs,
  // which Assign then has to replace.
  ASSERT_EQ(target->GetChoices().size(), 2u);
  target->Assign(source);
  EXPECT_EQ(target->GetChoices(), (std::vector<std::string>{"250 mg : Capsule"}));
  EXPECT_EQ(target->FindPacks("500 mg : Tablet")->Count(), 0);
  Ref<IebPackMatches> packs = target->FindPacks("250 mg : Capsule");
  ASSERT_EQ(packs->Count(), 1);
  EXPECT_EQ(packs->Items(0)->PackKey(), "2:F2:P3");
  EXPECT_EQ(target->FormulationOfChoice("250 mg : Capsule"), target->GetFormulation(0));
  // The product ID and the selected pack come over together, so the key is wholly the source's.
  EXPECT_EQ(target->GetKey(), "2:F2:P3");
}

TEST(Drug, ListFindsByPackKeyThenProduct) {
  Ref<IebDrugList> list = MakeRef<TebDrugList>();
  Ref<IebDrug> a = Load(list, {Product("123"), Form("F1", "Tablet"), Pack("P1", "500", "mg")});
  Ref<IebDrug> b = Load(list, {Product("456"), Form("F1", "Tablet"), Pack("P1", "5", "mg"), Pack("P2", "10", "mg")});
  // The drug's own key is 123:F1:P1, so the bare product ID is found by the second step of the
  // look-up.
  EXPECT_EQ(list->FindByKey("123").get(), a.get());
  EXPECT_EQ(list->FindByKey("123:F1:P1").get(), a.get());
  EXPECT_EQ(list->FindByKey("456:F1:P2").get(), b.get());  // no pack chosen: by product
  // An unknown key gives null, while an index past the end throws.
  EXPECT_EQ(list->FindByKey("789"), nullptr);
  EXPECT_EQ(list->Items(1).get(), b.get());
  EXPECT_THROW(list->Items(2), std::out_of_range);
}

// The product of a chosen value, fetched from an MLLP peer on 127.0.0.1.
TEST(Drug, LoadsTheChosenProductFromTheServer) {
  // The text stops after "RDT|" so that the first row can be appended directly; further rows bring
  // their own RDT segment. {ID} stands in MSA-2, where HL7 echoes the control ID of the request,
  // which is not known until the query arrives.
  const std::string head = "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R1|P|2.3.1\rMSA|AA|{ID}\rQAK|Q1|OK\rRDT|";
  TDirectoryPeer peer({{"^12345", head + Product("12345") + "\rRDT|" + Form("2", "Capsule") + "\rRDT|" +
                                      Pack("7", "250", "mg")},
                       {"^999", head + "MIMS|2026"}});
  // The product part goes to the server, as the checks on the query show. The reply has a single
  // pack, which is chosen on loading and completes the key as 12345:2:7.
  Ref<IebDrug> drug = LoadMimsProduct("12345:2");
  EXPECT_EQ(drug->GetKey(), "12345:2:7");
  EXPECT_EQ(drug->GetChoices(), (std::vector<std::string>{"250 mg : Capsule"}));
  const std::vector<std::string> vtq = SegmentFields(peer.Requests().at(0), "VTQ");
  // Index 5 is read below, so a shorter segment must end the test here.
  ASSERT_GE(vtq.size(), 6u);
  EXPECT_EQ(vtq[3], "Mims_Query_Abbrev_Product_By_prodcode_Ex");
  EXPECT_NE(vtq[5].find("12345"), std::string::npos);
  EXPECT_EQ(vtq[5].find("12345:"), std::string::npos);
  // No product in the answer, and a refused query.
  EXPECT_THROW(LoadMimsProduct("999"), EHL7ParameterError);
  // The peer has no pattern for 555. The refusal raises a different exception type from an answer
  // without a product, so a caller can tell the two apart.
  EXPECT_THROW(LoadMimsProduct("555"), EHL7ResponseException);
}

}  // namespace
}  // namespace qv
