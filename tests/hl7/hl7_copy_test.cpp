/*
 * Tests the HL7 copy routines on in-memory data types and segments, filled with texts that name
 * their seed and their path. Two templates hold the general rules: fill source and destination
 * from different seeds, copy, compare the whole content, then try a null source and a null
 * destination. Two tables run these templates row by row. Fields that a routine treats in its own
 * way are lined up by hand before the comparison, so that the rest can still be compared in one
 * go. The separate tests below state those exceptions and cover lists, identifiers, logging and
 * errors.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "hl7/hl7_copy.h"
#include "hl7_mem_table.h"
#include "hl7_test_support.h"

namespace qv::test {

// Filled texts start with the seed and spell out the path, as in "s.Name.IDNumber", so a value
// seen after a copy tells which side it came from. The same seed gives the same content again,
// which lets a fresh object serve as the expected value.
template <class M>
Ref<M> Filled(const char* Seed) {
  Ref<M> value = MakeRef<M>();
  value->Fill(Seed);
  return value;
}

// Every component of Source reaches Dest (over a Dest that held other
// values); from nothing, the clearing routines empty Dest and the others
// leave it alone; into nothing, nothing happens.
template <class I, class M, void (*Copy)(const Ref<I>&, const Ref<I>&), bool Clears>
void CheckDataTypeCopy(const char* name) {
  std::string diff;
  if constexpr (!std::is_same_v<I, IHL7CM_OBR32_33_34_35>) {  // copies part of its Name; see its own test
    Ref<M> src = Filled<M>("s");
    Ref<M> dst = Filled<M>("d");
    Copy(src, dst);
    EXPECT_TRUE(SameContent(*src, *dst, diff)) << name << ": " << diff;
  }
  // Null source: what is left in kept depends on the routine, so the branches below choose between
  // empty, unchanged and, for TQ, a mix of both.
  Ref<M> kept = Filled<M>("k");
  Copy(nullptr, kept);
  if constexpr (std::is_same_v<I, IHL7SMA>) {
    EXPECT_FALSE(kept->IsFlagSet()) << name;  // the flag can only be written as "T" or "F"
    // A cleared flag still holds a text, which IsEmpty below would count as content. Writing the
    // stored text directly blanks it.
    kept->T("Flag", "");
  }
  // TQ takes this branch whatever Clears says, because its result is neither fully empty nor fully
  // kept.
  if constexpr (std::is_same_v<I, IHL7TQ>) {
    // Its texts go; its CQ, interval and order sequence do not clear.
    Ref<M> same = Filled<M>("k");
    EXPECT_EQ(kept->GetDuration(), "");
    EXPECT_EQ(kept->GetConjunction(), "");
    EXPECT_EQ(kept->GetQuantity()->GetQuantity(), "k.Quantity.Quantity");
    EXPECT_TRUE(SameContent(Bag(same->GetOrderSequencing()), Bag(kept->GetOrderSequencing()), diff)) << diff;
    EXPECT_TRUE(SameContent(Bag(same->GetInterval()), Bag(kept->GetInterval()), diff)) << diff;
  } else if (Clears) {
    EXPECT_TRUE(kept->IsEmpty()) << name << " from nothing";
  } else {
    // The expected value is a second object filled from the same seed, as kept itself may have
    // been changed by the call.
    Ref<M> same = Filled<M>("k");
    EXPECT_TRUE(SameContent(*same, *kept, diff)) << name << " from nothing: " << diff;
  }
  // Null destination: nothing happens, except that the PRD_ID routine raises a logic error.
  Ref<M> src = Filled<M>("s");
  if constexpr (std::is_same_v<I, IHL7PRD_ID>)
    EXPECT_THROW(Copy(src, nullptr), std::logic_error) << name;
  else
    EXPECT_NO_THROW(Copy(src, nullptr)) << name;
}

// The segment version of the check above. There is no Clears parameter here, since ZUA is the one
// segment treated as emptied by a null source.
template <class I, class M, void (*Copy)(const Ref<I>&, const Ref<I>&)>
void CheckSegmentCopy(const char* name) {
  std::string diff;
  // PID gathers its identifiers and OBX copies one value: their own tests.
  if constexpr (!std::is_same_v<I, IPID> && !std::is_same_v<I, IOBX>) {
    Ref<M> src = Filled<M>("s");
    Ref<M> dst = Filled<M>("d");
    // Set to false so that the check after the copy can tell that the source's flag was not
    // carried over. It is set to true again before the comparison, to match the filled source.
    if constexpr (std::is_same_v<I, IOBR> || std::is_same_v<I, IORC>) dst->SetPKIProcessed(false);
    if constexpr (std::is_same_v<I, IOBR>) {
      // The interpreters copy part of their content: see their own test.
      TMemBag::FillBag(dst->GetPrincipal_Result_Interpreter(), "s.Principal_Result_Interpreter");
      // Fill makes two repetitions and appends the index to the field name, as in "s.Technician0"
      // and "s.Technician1". The seeds here must follow that pattern or the comparison with the
      // source fails.
      for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        TMemBag::FillBag(dst->GetAssistant_Result_Interpreter(i), "s.Assistant_Result_Interpreter" + n);
        TMemBag::FillBag(dst->GetTechnician(i), "s.Technician" + n);
        TMemBag::FillBag(dst->GetTranscriptionist(i), "s.Transcriptionist" + n);
      }
    }
    Copy(src, dst);
    // The end date stays the destination's own. Once that is asserted, the source's value is put
    // in by hand so that SameContent can judge the remaining fields. The signature status of ORC
    // is handled likewise.
    if constexpr (std::is_same_v<I, IOBR>) {
      EXPECT_EQ(dst->GetObservation_End_Date(), "d.Observation_End_Date");
      dst->SetObservation_End_Date(src->GetObservation_End_Date());
    }
    if constexpr (std::is_same_v<I, IORC>) {
      EXPECT_EQ(dst->GetDigitalSignatureStatus(), "d.DigitalSignatureStatus");
      dst->SetDigitalSignatureStatus(src->GetDigitalSignatureStatus());
    }
    if constexpr (std::is_same_v<I, IOBR> || std::is_same_v<I, IORC>) {
      EXPECT_FALSE(dst->GetPKIProcessed()) << name;
      dst->SetPKIProcessed(true);
    }
    EXPECT_TRUE(SameContent(*src, *dst, diff)) << name << ": " << diff;
  }
  // The null cases also run for PID and OBX; only the full copy above leaves them out.
  Ref<M> kept = Filled<M>("k");
  Copy(nullptr, kept);
  if constexpr (std::is_same_v<I, IZUA>) {
    EXPECT_TRUE(kept->IsEmpty()) << name << " from nothing";
  } else {
    Ref<M> same = Filled<M>("k");
    EXPECT_TRUE(SameContent(*same, *kept, diff)) << name << " from nothing: " << diff;
  }
  Ref<M> src = Filled<M>("s");
  EXPECT_NO_THROW(Copy(src, nullptr)) << name;
}

namespace {

// Covers the rows of kDataTypeCopies, so a new routine is tested here only once it has a row. The
// name goes into the failure messages, as one test runs all the rows.
TEST(HL7Copy, EveryDataTypeRoutineCopiesEveryComponent) {
  for (const auto& c : kDataTypeCopies) c.check(c.name);
}

TEST(HL7Copy, EverySegmentRoutineCopiesEveryField) {
  for (const auto& c : kSegmentCopies) c.check(c.name);
}

TEST(HL7Copy, CEFromNothingEmptiesButXTNFromNothingKeeps) {
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>("I", "T", "S", "AI", "AT", "AS");
  CopyCE(nullptr, ce);
  for (const auto& text : {ce->GetIdentifier(), ce->GetText(), ce->GetNameOfCodingSystem(), ce->GetAlternateIdentifier(),
                           ce->GetAlternateText(), ce->GetNameOfAlternateCodingSystem()})
    EXPECT_EQ(text, "");
  // Creating it as a work phone already sets the use code to "WPN", so the check below covers a
  // preset value as well as the number set here.
  Ref<IHL7XTN> xtn = TDefaultXTN::CreateOfType(xtWorkPhone);
  xtn->SetPhoneNumber("5555 1234");
  CopyXTN(nullptr, xtn);
  EXPECT_EQ(xtn->GetPhoneNumber(), "5555 1234");
  EXPECT_EQ(xtn->GetTelecommunicationUseCode(), "WPN");
  EXPECT_NO_THROW(CopyCE(ce, nullptr));
}

TEST(HL7Copy, NestedComponentsAreCopiedNotShared) {
  Ref<IHL7CX> a = MakeRef<TMemCX>(), b = MakeRef<TMemCX>();
  a->GetAssigningAuthority()->SetNameSpaceID("AUSHIC");
  b->SetAssigningAuthority(a->GetAssigningAuthority());
  // The getter gives access to the authority inside a, so this write changes a. If the setter had
  // kept a reference, b would now read "CHANGED".
  a->GetAssigningAuthority()->SetNameSpaceID("CHANGED");
  EXPECT_EQ(b->GetAssigningAuthority()->GetNameSpaceID(), "AUSHIC");
}

TEST(HL7Copy, ClearingXCNEmptiesBothHDs) {
  Ref<TMemXCN> xcn = MakeRef<TMemXCN>();
  xcn->Fill("x");
  CopyXCN(nullptr, xcn);
  EXPECT_TRUE(xcn->IsEmpty());
  // Looks inside the nested facility itself, so the test does not rest on IsEmpty alone.
  EXPECT_EQ(xcn->GetAssigningFacility()->GetUniversalID(), "");
}

TEST(HL7Copy, ResultInterpreterKeepsProviderNumberTexts) {
  Ref<TMemCM_OBR32_33_34_35> src = MakeRef<TMemCM_OBR32_33_34_35>();
  src->Fill("s");
  Ref<TMemCM_OBR32_33_34_35> dst = MakeRef<TMemCM_OBR32_33_34_35>();
  dst->Fill("d");
  // In these three fields the text "AUSHICPR" is not copied and the destination keeps what it had.
  // The other "s." texts show that the rest of the copy still takes place.
  src->GetName()->SetSourceTable("AUSHICPR");
  src->SetPointOfCare("AUSHICPR");
  src->SetPatientLocationType("AUSHICPR");
  CopyCM_OBR32_33_34_35(src, dst);
  Ref<IHL7XCN> name = dst->GetName();
  EXPECT_EQ(name->GetIDNumber(), "s.Name.IDNumber");
  EXPECT_EQ(name->GetDegree(), "s.Name.Degree");
  EXPECT_EQ(name->GetSourceTable(), "d.Name.SourceTable");
  EXPECT_EQ(name->GetAssigningAuthority()->GetNameSpaceID(), "s.Name.AssigningAuthority.NameSpaceID");
  // Only the namespace of the authority, and none of the other XCN parts.
  EXPECT_EQ(name->GetAssigningAuthority()->GetUniversalID(), "d.Name.AssigningAuthority.UniversalID");
  EXPECT_EQ(name->GetNameTypeCode(), "d.Name.NameTypeCode");
  EXPECT_EQ(name->GetAssigningFacility()->GetNameSpaceID(), "d.Name.AssigningFacility.NameSpaceID");
  EXPECT_EQ(dst->GetPointOfCare(), "d.PointOfCare");
  EXPECT_EQ(dst->GetPatientLocationType(), "d.PatientLocationType");
  EXPECT_EQ(dst->GetRoom(), "s.Room");
  EXPECT_EQ(dst->GetFacility()->GetUniversalID(), "s.Facility.UniversalID");

  // Texts other than the provider authority are copied.
  src->GetName()->SetSourceTable("L");
  // The patient location type still holds "AUSHICPR" in this second copy; only the two fields
  // changed here are expected to arrive.
  src->SetPointOfCare("WARD 3");
  CopyCM_OBR32_33_34_35(src, dst);
  EXPECT_EQ(dst->GetName()->GetSourceTable(), "L");
  EXPECT_EQ(dst->GetPointOfCare(), "WARD 3");
}

TEST(HL7Copy, ListCopies) {
  Ref<TMemPID> pid = MakeRef<TMemPID>();
  Ref<IHL7CEList> race = pid->GetRace_List();
  race->Add(MakeRef<TDefaultCE>("1", "one"));
  race->Add(MakeRef<TDefaultCE>("2", "two"));
  // A routine that emptied Dest before reading Source would lose both items here. Comparing the
  // two references may not be enough to notice it, hence one call with a second view and one with
  // the same reference.
  CopyCEList(race, pid->GetRace_List());  // onto itself: a second view of the same field
  CopyCEList(race, race);
  ASSERT_EQ(race->Count(), 2);
  EXPECT_EQ(race->Item(1)->GetText(), "two");

  // Dest's extra items go; the copy has Source's items only.
  Ref<IHL7CEList> ethnic = pid->GetEthnic_Group_List();
  for (int i = 0; i < 5; ++i) ethnic->Add(MakeRef<TDefaultCE>("x"));
  CopyCEList(race, ethnic);
  // Five items become two: the list is replaced as a whole, not overwritten item by item.
  ASSERT_EQ(ethnic->Count(), 2);
  EXPECT_EQ(ethnic->Item(0)->GetIdentifier(), "1");

  CopyCEList(nullptr, ethnic);
  EXPECT_EQ(ethnic->Count(), 0);

  Ref<TMemNTE> nte = MakeRef<TMemNTE>(), other = MakeRef<TMemNTE>();
  nte->SetComment(0, "first");
  nte->SetComment(1, "second");
  // Index 2 lies beyond the two comments copied in, so a count of 2 afterwards proves that the
  // stale one was removed.
  other->SetComment(2, "stale");
  CopyStringList(nte->GetComment_List(), other->GetComment_List());
  ASSERT_EQ(other->GetCommentCount(), 2);
  EXPECT_EQ(other->GetComment(1), "second");
}

// Item is not a plain read: asked for the index equal to Count, it adds an item. Starting from an
// empty list, indexes 0 to 2 create three items and index 3 makes the fourth. The new items belong
// to the segment's field, as the last check shows.
TEST(HL7Copy, ListItemAtCountAppends) {
  Ref<TMemPID> pid = MakeRef<TMemPID>();
  Ref<IHL7CXList> ids = pid->GetInternal_ID_List();
  for (int i = 0; i < 3; ++i) ids->Item(i)->SetIDNumber(std::to_string(i));
  ids->Item(3)->SetIDNumber("3");
  EXPECT_EQ(ids->Count(), 4);
  EXPECT_EQ(pid->GetInternal_ID(3)->GetIDNumber(), "3");
}

Ref<IHL7CX> MakeCX(const std::string& id, const std::string& type) {
  Ref<IHL7CX> cx = MakeRef<TSpecificCX>(cxNone);
  cx->SetIDNumber(id);
  cx->SetIdentifierTypeCode(type);
  return cx;
}

// The ID numbers in list order. The loop must stop before Count, because Item at Count would
// append to the list being examined.
std::vector<std::string> IDs(const Ref<IHL7CXList>& list) {
  std::vector<std::string> ids;
  for (int i = 0; i < list->Count(); ++i) ids.push_back(list->Item(i)->GetIDNumber());
  return ids;
}

TEST(HL7Copy, PIDGathersEveryIdentifierIntoTheInternalList) {
  Ref<TMemPID> src = MakeRef<TMemPID>(), dst = MakeRef<TMemPID>();
  src->SetInternal_ID(0, MakeCX("A", "MR"));
  src->SetInternal_ID(1, MakeCX("B", "MC"));
  src->SetAlternate_ID(0, MakeCX("C", "SR"));
  src->SetExternal_ID(MakeCX("D", "XR"));
  src->GetPatient_Name_List()->Item(0)->SetFamilyName("CITIZEN");
  src->SetSex("F");
  dst->SetInternal_ID(0, MakeCX("X", "MR"));
  dst->SetAlternate_ID(0, MakeCX("Y", "SR"));
  dst->SetExternal_ID(MakeCX("E", "XR"));

  CopyPID(src, dst);
  // Order matters: internal identifiers first, then alternate, then external. The destination's
  // "X" and "Y" are gone, and its alternate list ends up empty, while its own external identifier
  // "E" stays in place.
  EXPECT_EQ(IDs(dst->GetInternal_ID_List()), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(dst->GetInternal_ID(3)->GetIdentifierTypeCode(), "XR");
  EXPECT_EQ(dst->GetAlternate_IDCount(), 0);
  EXPECT_EQ(dst->GetExternal_ID()->GetIDNumber(), "E");
  EXPECT_EQ(dst->GetPatient_Name(0)->GetFamilyName(), "CITIZEN");
  EXPECT_EQ(dst->GetSex(), "F");
}

TEST(HL7Copy, PIDCopiesEveryOtherField) {
  Ref<TMemPID> src = MakeRef<TMemPID>(), dst = MakeRef<TMemPID>();
  src->Fill("s");
  dst->Fill("d");
  CopyPID(src, dst);
  // Two internal, two alternate and one external identifier make five. Index 3 is therefore the
  // second alternate and index 4 the external one.
  ASSERT_EQ(dst->GetInternal_IDCount(), 5);
  EXPECT_EQ(dst->GetInternal_ID(0)->GetCheckDigit(), "s.Internal_ID0.CheckDigit");
  EXPECT_EQ(dst->GetInternal_ID(3)->GetAssigningFacility()->GetUniversalID(), "s.Alternate_ID1.AssigningFacility.UniversalID");
  EXPECT_EQ(dst->GetInternal_ID(4)->GetIDNumber(), "s.External_ID.IDNumber");
  // With the identifiers set aside, the rest is Source's.
  CopyCXList(src->GetInternal_ID_List(), dst->GetInternal_ID_List());
  CopyCXList(src->GetAlternate_ID_List(), dst->GetAlternate_ID_List());
  EXPECT_EQ(dst->GetExternal_ID()->GetIDNumber(), "d.External_ID.IDNumber");
  dst->SetExternal_ID(src->GetExternal_ID());
  std::string diff;
  EXPECT_TRUE(SameContent(*src, *dst, diff)) << diff;
}

TEST(HL7Copy, PIDWithoutExternalIdentifierAddsNoEmptyOne) {
  Ref<TMemPID> src = MakeRef<TMemPID>(), dst = MakeRef<TMemPID>();
  src->SetInternal_ID(0, MakeCX("A", "MR"));
  CopyPID(src, dst);
  // Appending the external identifier without checking it would give "A" followed by an empty
  // entry.
  EXPECT_EQ(IDs(dst->GetInternal_ID_List()), (std::vector<std::string>{"A"}));
}

TEST(HL7Copy, PIDCopiedOntoItselfKeepsItsIdentifiers) {
  Ref<TMemPID> pid = MakeRef<TMemPID>();
  pid->SetInternal_ID(0, MakeCX("A", "MR"));
  pid->SetAlternate_ID(0, MakeCX("C", "SR"));
  pid->SetExternal_ID(MakeCX("D", "XR"));
  // Source and destination are the same object, so the alternate and external identifiers must be
  // read before the lists are changed. Clearing first would lose "C".
  CopyPID(pid, pid);
  EXPECT_EQ(IDs(pid->GetInternal_ID_List()), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(pid->GetAlternate_IDCount(), 0);
}

TEST(HL7Copy, OBXCopiesTheFirstValueAndWarnsOnceAboutMore) {
  const struct {
    std::vector<std::string> values;
    int warnings;
  } cases[] = {{{"5.2", "6.1", "7.0"}, 1}, {{"5.2", "6.1"}, 1}, {{"5.2"}, 0}, {{}, 0}};
  for (const auto& c : cases) {
    Ref<TMemOBX> src = MakeRef<TMemOBX>(), dst = MakeRef<TMemOBX>();
    for (size_t i = 0; i < c.values.size(); ++i) src->SetObservation_Value(static_cast<int>(i), c.values[i]);
    src->SetValue_Type("NM");
    // Declared inside the loop and before the copy, so that each case counts only its own entries.
    LogCapture log;
    CopyOBX(src, dst);
    EXPECT_EQ(log.CountOf("Multiple OBX Values Warning"), c.warnings) << c.values.size();
    EXPECT_EQ(static_cast<int>(log.entries.size()), c.warnings);
    if (c.warnings) { EXPECT_EQ(log.entries[0].level, 2); }
    EXPECT_EQ(dst->GetObservation_Value(0), c.values.empty() ? "" : c.values[0]);
    // With no source values the destination still ends up with one value, an empty one.
    EXPECT_EQ(dst->GetObservation_ValueCount(), 1);
    EXPECT_EQ(dst->GetValue_Type(), "NM");
  }
}

TEST(HL7Copy, OBXCopiesEveryOtherField) {
  Ref<TMemOBX> src = MakeRef<TMemOBX>(), dst = MakeRef<TMemOBX>();
  src->Fill("s");
  // Fill leaves several values, of which only the first would be copied. Reducing them to one lets
  // the whole segment be compared.
  src->ClearRep("Observation_Value");
  src->SetObservation_Value(0, "only");
  CopyOBX(src, dst);
  std::string diff;
  EXPECT_TRUE(SameContent(*src, *dst, diff)) << diff;
}

// An OBX that also offers the separate suffix interface, which a plain TMemOBX does not. The
// suffix is stored with the segment's other texts through T, which reads with one argument and
// writes with two.
class TMemOBXWithSuffix : public TMemOBX, public IOBXSuffix {
 public:
  std::string GetObservationIDSuffix() override { return T("Suffix"); }
  void SetObservationIDSuffix(const std::string& Value) override { T("Suffix", Value); }
};

TEST(HL7Copy, OBXSuffixTravelsWhenBothSidesHaveIt) {
  Ref<TMemOBXWithSuffix> src = MakeRef<TMemOBXWithSuffix>(), dst = MakeRef<TMemOBXWithSuffix>();
  src->SetObservationIDSuffix("a");
  CopyOBX(src, dst);
  EXPECT_EQ(dst->GetObservationIDSuffix(), "a");
  Ref<TMemOBX> plain = MakeRef<TMemOBX>();
  EXPECT_NO_THROW(CopyOBX(src, plain));
  // A source without the interface leaves the destination's suffix alone instead of blanking it.
  EXPECT_NO_THROW(CopyOBX(plain, dst));
  EXPECT_EQ(dst->GetObservationIDSuffix(), "a");
}

TEST(HL7Copy, PV1RepeatingFieldsByIndexKeepExtraRepetitions) {
  Ref<TMemPV1> src = MakeRef<TMemPV1>(), dst = MakeRef<TMemPV1>();
  src->GetAttending_Doctor(0)->SetFamilyName("JONES");
  dst->GetAttending_Doctor(0)->SetFamilyName("OLD0");
  dst->GetAttending_Doctor(1)->SetFamilyName("OLD1");
  // Only the repetitions that the source has are overwritten. With one doctor against two, index 0
  // changes and index 1 remains, unlike CopyCEList, which drops the extra items.
  CopyPV1(src, dst);
  ASSERT_EQ(dst->GetAttending_DoctorCount(), 2);
  EXPECT_EQ(dst->GetAttending_Doctor(0)->GetFamilyName(), "JONES");
  EXPECT_EQ(dst->GetAttending_Doctor(1)->GetFamilyName(), "OLD1");
}

TEST(HL7Copy, HDHelpers) {
  EXPECT_THROW(ClearHD(nullptr), std::logic_error);
  Ref<IHL7HD> hd = MakeHD("A", "B", "C");
  ClearHD(hd);
  // The joined text is empty only if all three parts are.
  EXPECT_EQ(hd->GetNameSpaceID() + hd->GetUniversalID() + hd->GetUniversalIDType(), "");

  Ref<TDefaultEI> ei = MakeRef<TDefaultEI>("E1");
  // EI has a namespace, so that part is taken over while the entity identifier stays. CE offers no
  // matching interface, and the call below raises a cast error.
  CopyHDToInterface(MakeHD("NS", "U", "GUID"), Ref<IHL7EI>(ei));
  EXPECT_EQ(ei->GetNameSpaceID(), "NS");
  EXPECT_EQ(ei->GetEntityIdentifier(), "E1");
  EXPECT_THROW(CopyHDToInterface(hd, Ref<IHL7CE>(MakeRef<TDefaultCE>())), EIntfCastError);
}

TEST(HL7Copy, AssigningASegmentChecksItsSource) {
  Ref<TMemPID> pid = MakeRef<TMemPID>();
  pid->SetSex("M");
  Ref<TMemOBX> obx = MakeRef<TMemOBX>();
  obx->SetValue_Type("ST");
  Ref<TMemORC> orc = MakeRef<TMemORC>();

  // A null source is accepted for PID but is an error for ORC, where it gives the same message as
  // a source of the wrong type.
  EXPECT_NO_THROW(HL7AssignSegment<IPID>(nullptr, pid));
  EXPECT_EQ(pid->GetSex(), "M");

  const struct {
    std::function<void()> assign;
    const char* message;
  } failures[] = {
      {[&] { HL7AssignSegment<IORC>(nullptr, orc); }, "Source should support IORC"},
      {[&] { HL7AssignSegment<IOBX>(Ref<IInterface>(pid), obx); }, "No IOBX interface"},
      {[&] { HL7AssignSegment<IORC>(Ref<IInterface>(pid), orc); }, "Source should support IORC"},
  };
  // The exceptions are caught by hand because the exact message matters as well as the type.
  // ADD_FAILURE is reached only when an assignment raised nothing, and the loop then goes on to
  // the next case.
  for (const auto& f : failures) {
    try {
      f.assign();
      ADD_FAILURE() << f.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), f.message);
    }
  }
  // The refused assignment has not touched its destination.
  EXPECT_EQ(obx->GetValue_Type(), "ST");

  Ref<TMemPID> copy = MakeRef<TMemPID>();
  // The source is passed as a bare IInterface, so the routine has to obtain IPID from it before
  // copying.
  HL7AssignSegment<IPID>(Ref<IInterface>(pid), copy);
  EXPECT_EQ(copy->GetSex(), "M");
}

}  // namespace
}  // namespace qv::test
