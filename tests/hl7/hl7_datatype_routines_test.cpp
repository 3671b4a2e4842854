/*
 * Checks the HL7 data type helpers on small values built with the fakes: matching, ordering, list
 * search, classification, display text and validity. The body is compiled when the datatypes
 * header can be found; otherwise the file adds no tests. Several helpers read process-wide hooks,
 * home designators or a staff cache, so a test that installs one clears it again for the tests
 * that follow. Null arguments have no common rule: depending on the helper they raise, give false,
 * give an empty text or give "Not assigned".
 */
#if __has_include("hl7/hl7_datatypes.h")
#include <gtest/gtest.h>

#include "hl7/hl7_routines.h"
#include "hl7/hl7_services.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "hl7dt_fakes.h"
#include "hl7dt_error_of.h"

namespace qv {
namespace {

using namespace dtfake;

// CE takes code, text and coding system, then the same three for the alternate triplet. With true,
// SameCE tells "Fever" from "fever"; with false, code and system decide and the texts play no
// part.
TEST(DataTypeRoutines, CodedElementEquality) {
  const auto a = CE("123", "Fever", "SCT", "F1", "Fev", "L");
  EXPECT_TRUE(SameCE(a, CE("123", "Fever", "SCT", "F1", "Fev", "L"), true));
  EXPECT_FALSE(SameCE(a, CE("123", "fever", "SCT", "F1", "Fev", "L"), true));
  // Loose: the code in the coding system, either triplet, without regard to case.
  EXPECT_TRUE(SameCE(a, CE("x", "", "y", "123", "", "sct"), false));
  // The alternate triplet F1/L of a meets the first triplet f1/l of the other value.
  EXPECT_TRUE(SameCE(a, CE("f1", "", "l"), false));
  // The code 123 is there, but under SCT and not LN, so a code without its system is no match.
  EXPECT_FALSE(SameCE(a, CE("123", "", "LN"), false));
  // A long coding system name stands as its hashed code in the other value.
  const std::string longName = "http://example.org/a/very/long/coding/system";
  EXPECT_TRUE(SameCE(CE("9", "", longName), CE("9", "", HashedCode(longName)), false));
  // The hashed name is not accepted on both paths: CEHasCodeInSystem called with false rejects it,
  // CEHasCode called with true takes it.
  EXPECT_FALSE(CEHasCodeInSystem(CE("9", "", HashedCode(longName)), "9", longName, false));
  EXPECT_TRUE(CEHasCode(CE("9", "", HashedCode(longName)), "9", longName, true));

  // Exact matching across the triplets.
  EXPECT_TRUE(CEMatchesCE(CE("1", "", "S"), CE("1", "x", "S")));
  // One shared triplet is enough, wherever it stands: first against alternate, alternate against
  // first, or alternate against alternate.
  EXPECT_TRUE(CEMatchesCE(CE("1", "", "S"), CE("2", "", "T", "1", "", "S")));
  EXPECT_TRUE(CEMatchesCE(CE("2", "", "T", "1", "", "S"), CE("1", "", "S")));
  EXPECT_TRUE(CEMatchesCE(CE("2", "", "T", "1", "", "S"), CE("3", "", "U", "1", "", "S")));
  // Unlike the loose SameCE, this match keeps case: the systems S and s differ.
  EXPECT_FALSE(CEMatchesCE(CE("1", "", "S"), CE("1", "", "s")));
  EXPECT_FALSE(CEMatchesCE(CE("1", "", "S"), CE("2", "", "S")));
  // The alternate triplet is looked at too, and the code does not decide alone: the same code
  // under SCT gives false.
  EXPECT_TRUE(IsSnomedRootCE(CE("x", "", "y", "31874001", "", "SNOMED-CT")));
  EXPECT_FALSE(IsSnomedRootCE(CE("31874001", "", "SCT")));
}

TEST(DataTypeRoutines, EqualityOfOtherTypes) {
  EXPECT_TRUE(SameHD(HD("A", "1", "GUID"), HD("A", "1", "GUID")));
  EXPECT_FALSE(SameHD(HD("A", "1", "GUID"), HD("a", "1", "GUID")));
  // A null on one side makes the values unequal and does not raise, unlike CompareCE further down.
  EXPECT_FALSE(SameHD(HD("A"), nullptr));
  // Case and the prefix "Dr" are ignored, while one changed letter in the ID makes two different
  // people.
  EXPECT_TRUE(SameXCN(XCN("abc", "SMITH", "John"), XCN("ABC", "smith", "JOHN", "Dr")));
  EXPECT_FALSE(SameXCN(XCN("abc", "SMITH", "John"), XCN("abd", "SMITH", "John")));
}

TEST(DataTypeRoutines, Ordering) {
  // Family names decide first and without case, so adams sorts before Brown although its ID is
  // higher. Passing true as the last argument turns the order round, as the next line shows with
  // the same pair.
  EXPECT_LT(CompareXCNNames(XCN("2", "adams", "Zed"), XCN("1", "Brown", "Amy"), false), 0);
  EXPECT_GT(CompareXCNNames(XCN("2", "adams", "Zed"), XCN("1", "Brown", "Amy"), true), 0);
  // The names are equal once case is ignored, so the ID breaks the tie and 2 sorts after 1. XPN
  // has no ID, which is why the next pair can compare as 0.
  EXPECT_GT(CompareXCNNames(XCN("2", "Smith", "Amy"), XCN("1", "SMITH", "amy"), false), 0);
  EXPECT_EQ(CompareXPNNames(XPN("Smith", "Amy"), XPN("SMITH", "AMY"), false), 0);
  EXPECT_LT(CompareXPNNames(XPN("Smith", "Amy", "B"), XPN("Smith", "Amy", "C"), false), 0);
  // Coded elements sort by text and not by code: Apple comes before Banana although 2 is greater
  // than 1.
  EXPECT_LT(CompareCE(CE("2", "Apple"), CE("1", "Banana"), false), 0);
  EXPECT_EQ(CompareHD(HD("A", "1", "L"), HD("A", "1", "L"), true), 0);
  // The namespace outranks the universal ID: A before B wins over 1 after 0.
  EXPECT_LT(CompareHD(HD("A", "1", "L"), HD("B", "0", "L"), false), 0);
  // Differing use and equipment codes do not order two entries that carry no number; they compare
  // as equal.
  EXPECT_EQ(CompareXTN(XTN("PRN", "PH"), XTN("WPN", "FX"), false), 0);
  EXPECT_EQ(ErrorOf([] { CompareCE(CE("1"), nullptr, false); }), "Assertion failure");
}

TEST(DataTypeRoutines, Lists) {
  auto ces = MakeRef<TCEList>();
  ces->Add(CE("1", "", "S"));
  ces->Add(CE("2", "", "T", "9", "", "L"));
  // Starts at a value that is neither a position nor -1, so the results below must have been
  // written by the call.
  int index = 7;
  // The list search is the loose one: the code 9 is found in the alternate triplet of the second
  // entry, whose system is L and not l, giving the zero-based index 1.
  EXPECT_TRUE(FindCEInList(CE("9", "", "l"), ces, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(FindCEInList(CE("3", "", "S"), ces, index));
  // A miss overwrites the earlier 1, so a caller cannot go on with a stale position.
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(CEListContains(CE("1", "", "S"), ces));
  // CEListContains matches exactly, so a system differing in case is a miss here although
  // FindCEInList would accept it.
  EXPECT_FALSE(CEListContains(CE("1", "", "s"), ces));
  auto hds = MakeRef<THDList>();
  hds->items = {HD("A", "1", "L")};
  EXPECT_TRUE(HDListContains(HD("A", "1", "L"), hds));
  // The type takes part as well: the same namespace and ID with an empty type is a different
  // designator.
  EXPECT_FALSE(HDListContains(HD("A", "1", ""), hds));
  auto xcns = MakeRef<TXCNList>();
  xcns->items = {XCN("246810AT", "Smith")};
  EXPECT_TRUE(XCNListHasID("246810at", xcns));
  EXPECT_FALSE(XCNListHasID("246811AT", xcns));
}

// Installs a home authority and a home facility for the classification of identifiers. Both are
// process-wide, so TearDown removes them; otherwise later tests would see QVNET as home.
class CXTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHL7HomeDesignators({[] { return HD("QVNET", "{home}", "GUID"); },
                           [] { return HD("SITE1", "{site}", "GUID"); }});
  }
  void TearDown() override { SetHL7HomeDesignators({}); }
  // Builds identifier 42 issued by the home authority. SITE1 also gets the home facility's
  // universal ID, while another facility keeps just its name and so stands for a different
  // practice.
  static Ref<IHL7CX> Home(std::string typeCode, std::string facility = "") {
    auto cx = CX("42", "QVNET", typeCode, facility);
    cx->GetAssigningAuthority()->SetUniversalID("{home}");
    cx->GetAssigningAuthority()->SetUniversalIDType("GUID");
    if (facility == "SITE1") {
      cx->GetAssigningFacility()->SetUniversalID("{site}");
      cx->GetAssigningFacility()->SetUniversalIDType("GUID");
    }
    return cx;
  }
};

TEST_F(CXTypes, Classification) {
  // One row for each identifier: the kind expected in the out argument and the display text with
  // the number. The authority is weighed together with the type code and, for home SR identifiers,
  // the facility: SITE1 is "Our", SITE2 is "Other Practice".
  struct Case {
    Ref<IHL7CX> cx;
    TCXType type;
    const char* text;
  } cases[] = {
      {Home("UPIN"), cxQuorvane, "42 (Quorvane Provider ID)"},
      {Home("SR", "SITE1"), cxHomeQvPatientID, "42 SITE1(Our Quorvane ID)"},
      {Home("SR", "SITE2"), cxOtherQvPatientID, "42 SITE2(Other Practice Quorvane ID)"},
      {Home("MR", "WARD"), cxUnitRecord, "42 (UR number WARD)"},
      {Home("XX"), cxNone, "42 ID Type: XX Created by: QVNET "},
      {CX("42", "AUSHICPR", ""), cxProviderNumber, "42 (Australian provider Number)"},
      {CX("42", "NATA", ""), cxNATA, "42 ()"},
      {CX("2123456701", "AUSHIC", "MC"), cxMedicare, "2123456701 (Medicare Number)"},
      {CX("42", "AUSHIC", "UR", "WARD"), cxUnitRecord, "42 (UR number WARD)"},
      {CX("42", "AUSDVA", ""), cxDVA, "42 (DVA Number)"},
      {CX("42", "AUSLINK", "PN"), cxPension, "42 (Pension Number)"},
      {CX("42", "AUSLINK", "HC"), cxHCCard, "42 (Health care card number)"},
      {CX("42", "AUSLINK", "SN"), cxSafetyNet, "42 (Safety net number)"},
      {CX("42", "AUSLINK", "MR"), cxNone, "42 ID Type: MR Created by: AUSLINK "},
      {CX("42", "AUSPKIKEY", ""), cxPKIKeyName, "42 (PKI Token name)"},
      {CX("42", "AUSPKIFACILITYKEY", ""), cxPKIFacilityKey, "42 (PKI Facility Key)"},
      {CX("42", "OTHER", "SR", "CLINIC"), cxOtherSurgeryReference, "42 (Surgery reference CLINIC)"},
      {CX("42", "OTHER", "WC"), cxWorkersComp, "42 (Workers Compensation Number)"},
      {CX("42", "OTHER", "XR"), cxExternal, "42 (External Identifier)"},
      {CX("42", "", ""), cxNone, "42 "},
  };
  for (const Case& c : cases) {
    // Preset to a kind other than cxNone, so the rows expecting cxNone show that the call writes
    // the argument even when nothing is recognised.
    TCXType type = cxExternal;
    EXPECT_EQ(CXDisplayText(c.cx, type, true), c.text) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
  }
  TCXType type;
  // Leaving out the number keeps the space that would have followed it, so the text starts with a
  // blank.
  EXPECT_EQ(CXDisplayText(CX("2123456701", "AUSHIC", "MC"), type, false), " (Medicare Number)");
  // The words in brackets for a laboratory come from this hook. Without it they are empty, which
  // is the "42 ()" row above.
  SetHL7AuthorityDisplayNameHook([](const Ref<IHL7HD>& hd) { return "Lab of " + hd->GetNameSpaceID(); });
  EXPECT_EQ(CXDisplayText(CX("42", "AUSNATA", ""), type, true), "42 (Lab of AUSNATA)");
  // The hook outlives the test, so it is taken out here and not by the fixture, whose TearDown
  // resets the designators.
  SetHL7AuthorityDisplayNameHook(nullptr);
  EXPECT_EQ(CXTypeToText(cxMedicare), "Medicare number");
  EXPECT_EQ(CXTypeToText(cxPKIFacilityKey), "PKI Facility Key Name");
  // A number cast to the enumeration gets a fallback text and does not raise.
  EXPECT_EQ(CXTypeToText(static_cast<TCXType>(17)), "Unknown identifier");
}

// The use code picks the group and the equipment code the device within it. For NET the equipment
// separates e-mail from X.400, and a pairing without a kind of its own, such as NET with PH or ORN
// with FX, falls back to xtOther.
TEST(DataTypeRoutines, TelecomKinds) {
  struct Case {
    const char* use;
    const char* equipment;
    TXTNType type;
  } cases[] = {
      {"NET", "internet", xtEMail},   {"NET", "X.400", xtX400},       {"NET", "PH", xtOther},
      {"PRN", "PH", xtHomePhone},     {"PRN", "FX", xtHomeFax},       {"PRN", "CP", xtHomeMobile},
      {"WPN", "PH", xtWorkPhone},     {"WPN", "FX", xtWorkFax},       {"WPN", "CP", xtWorkMobile},
      {"ORN", "PH", xtOtherPhone},    {"VHN", "PH", xtVacationPhone}, {"EMR", "PH", xtEmergencyPhone},
      {"BPN", "BP", xtBeeper},        {"ORN", "FX", xtOther},         {"", "", xtOther},
  };
  for (const Case& c : cases) EXPECT_EQ(GetXTNType(XTN(c.use, c.equipment)), c.type) << c.use << c.equipment;
  EXPECT_EQ(ErrorOf([] { GetXTNType(nullptr); }), "Assertion failure");
  EXPECT_EQ(XTNTypeToText(xtEmergencyPhone), "Emergancy phone number");
  EXPECT_EQ(XTNTypeToText(xtOther), "Unknown");
  // xtNone and xtOther have different texts, so one cannot stand in for the other.
  EXPECT_EQ(XTNTypeToText(xtNone), "Unknown contact type");
}

TEST(DataTypeRoutines, DesignatorAndObservationKinds) {
  // Two ways lead to true: the type itself is PIT, or the namespace is PIT under the type RUVUVU,
  // both without regard to case. The namespace with an empty type is not enough.
  EXPECT_TRUE(IsPITHD(HD("X", "", "pit")));
  EXPECT_TRUE(IsPITHD(HD("pit", "", "RUVUVU")));
  EXPECT_FALSE(IsPITHD(HD("PIT", "", "")));
  EXPECT_TRUE(IsRTFHD(HD("rtf", "", "ruvuvu")));
  // With an empty namespace the type RUVUVU must be in capitals, as the next line shows, while the
  // name "report" is accepted in lower case and under another type.
  EXPECT_TRUE(IsReportHD(HD("", "", "RUVUVU")));
  EXPECT_FALSE(IsReportHD(HD("", "", "ruvuvu")));
  EXPECT_TRUE(IsReportHD(HD("report", "", "LN")));
  // The same tests on a coded element: identifier and coding system.
  EXPECT_TRUE(IsPITHD(CE("X", "", "pit")));
  EXPECT_TRUE(IsPITHD(CE("pit", "", "RUVUVU")));
  // The alternate triplet is not consulted: PIT as alternate system does not help a first triplet
  // without a system.
  EXPECT_FALSE(IsPITHD(CE("PIT", "", "", "", "", "PIT")));
  EXPECT_TRUE(IsReportHD(CE("", "", "RUVUVU")));
  EXPECT_FALSE(IsReportHD(CE("", "", "ruvuvu")));
  EXPECT_TRUE(IsReportHD(CE("report", "", "LN")));
  EXPECT_TRUE(IsReportHD(CE("x", "", "Pit")));
  // An empty reference gives false and does not raise.
  EXPECT_FALSE(IsReportHD(Ref<IHL7CE>()));

  auto obx = MakeRef<TOBX>();
  // The first triplet matches without regard to case, but an alternate system has to be written
  // ARCHETYPE in capitals: the lower-case one below is refused.
  obx->identifier = CE("archetype", "", "l");
  EXPECT_TRUE(IsArchetypeOBX(obx));
  obx->identifier = CE("x", "", "y", "", "", "ARCHETYPE");
  EXPECT_TRUE(IsArchetypeOBX(obx));
  obx->identifier = CE("ENTRY", "", "EN 13606");
  EXPECT_TRUE(IsArchetypeOBX(obx));
  obx->identifier = CE("x", "", "y", "", "", "archetype");
  EXPECT_FALSE(IsArchetypeOBX(obx));

  obx->SetValue_Type("CE");
  // The listed code sits in the alternate triplet of the value, so both triplets are searched. The
  // next value shows that a code without a coding system counts too.
  obx->values = {"1^Pain^SCT^28491007^^SCT"};
  EXPECT_TRUE(IsSpecialCodeOBX(obx));
  obx->values = {"103764000^x"};
  EXPECT_TRUE(IsSpecialCodeOBX(obx));
  obx->values = {"1^x"};
  EXPECT_FALSE(IsSpecialCodeOBX(obx));
  // The same digits as plain text are not a code, because the value type must be CE for the value
  // to be examined.
  obx->SetValue_Type("ST");
  obx->values = {"103764000"};
  EXPECT_FALSE(IsSpecialCodeOBX(obx));

  // The label depends on the kind of observation. An alternate identifier of ARCHETYPE under
  // openEHR takes the first component of the value; the RP value below gives its pointer, and the
  // plain ST value falls back to the alternate coding system.
  obx->identifier = CE("x", "", "y", "ARCHETYPE", "", "openEHR");
  obx->values = {"openEHR-EHR-OBSERVATION.bp.v1^Blood pressure"};
  EXPECT_EQ(OBXValueLabel(obx), "openEHR-EHR-OBSERVATION.bp.v1");
  obx->identifier = CE("x", "", "y", "z", "", "Alt system");
  obx->SetValue_Type("RP");
  obx->values = {"docs/report.pdf^APP^application^pdf"};
  EXPECT_EQ(OBXValueLabel(obx), "docs/report.pdf");
  obx->SetValue_Type("ST");
  EXPECT_EQ(OBXValueLabel(obx), "Alt system");
}

TEST(DataTypeRoutines, CodedElementTexts) {
  // The second hook turns a "system:code" pair into a description. Without it the bare pair is
  // shown, as after the reset below.
  SetHL7RoutineHooks({nullptr, [](std::string_view s) { return "Desc of " + std::string(s); }});
  const auto ce = CE("123", "Fever", "SCT", "F1", "Fev", "L");
  EXPECT_EQ(CEToDisplayText(ce, false, false), "Fever");
  // The first flag asks for the alternate text, which comes with a trailing space.
  EXPECT_EQ(CEToDisplayText(ce, true, false), "Fev ");
  EXPECT_EQ(CEToDisplayText(ce, false, true), "Fever (Desc of SCT:123)");
  // With an empty first triplet the code shown comes from the alternate one, and the missing text
  // leaves the leading space.
  EXPECT_EQ(CEToDisplayText(CE("", "", "", "F1", "", "L"), false, true), " (L:F1)");
  EXPECT_EQ(CEToDisplayText(CE("7"), false, false), "7");
  EXPECT_EQ(CEToDisplayText(nullptr, false, true), "");
  SetHL7RoutineHooks({});
  EXPECT_EQ(CEToDisplayText(ce, false, true), "Fever (SCT:123)");
  EXPECT_EQ(CEToListText(CE("123", "", "SCT", "", "Fev")), "123, SCT, Fev");
  // The key prefers the code whose system is LN, even from the alternate triplet. Failing that it
  // takes the text, as with "glucose", and then a fixed phrase; letters are put in capitals.
  EXPECT_EQ(CEResultKey(CE("abc", "t", "L", "1234-5", "", "LN")), "1234-5");
  EXPECT_EQ(CEResultKey(CE("abc-1", "", "LN")), "ABC-1");
  EXPECT_EQ(CEResultKey(CE("", "glucose")), "GLUCOSE");
  EXPECT_EQ(CEResultKey(CE("")), "Unidentified Result");
}

TEST(DataTypeRoutines, NameAddressAndPhoneTexts) {
  EXPECT_EQ(XPNToDisplayText(XPN("MCDONALD", "mary", "", "MRS")), "Mrs Mary McDonald");
  auto xad = MakeRef<TXAD>();
  xad->SetOtherDesignation("Unit 4"), xad->SetStreetAddress("1 High St"), xad->SetCity("Brisbane");
  xad->SetState("QLD"), xad->SetPostCode("4000");
  EXPECT_EQ(XADToDisplayText(xad, true), "Unit 4 1 High St Brisbane QLD 4000");
  EXPECT_EQ(XADToDisplayText(xad, false), "1 High St Brisbane QLD 4000");
  // Each line ends with CR LF, including the last, and city, state and post code share one line.
  EXPECT_EQ(XADToMultiLineText(xad), "Unit 4\r\n1 High St\r\nBrisbane QLD 4000\r\n");
  auto xtn = XTN("WPN", "PH");
  xtn->SetCountryCode("61"), xtn->SetAreaCode("07"), xtn->SetPhoneNumber("3333 4444");
  EXPECT_EQ(XTNToDisplayText(xtn), "61 (07) 3333 4444");
  xtn->SetFullNumber("(07) 9999 0000");
  EXPECT_EQ(XTNToDisplayText(xtn), "61 (07) 3333 4444") << "the components win over XTN-1";
  auto only = XTN("PRN", "PH");
  only->SetFullNumber(" 2253351752 ");
  EXPECT_EQ(XTNToDisplayText(only), "2253351752") << "an HL7 2.3.1 number held in XTN-1 alone";
  auto mail = XTN("NET", "Internet");
  mail->SetEmailAddress("a@b.example");
  EXPECT_EQ(XTNToDisplayText(mail), "a@b.example");
  EXPECT_EQ(XTNToDisplayText(nullptr), "Not assigned");
}

// Staff entry whose details 4 and 5 the test sets directly; other indexes give an empty text.
class TStaffRecord : public TebInterfacedObject, public ISTFRecord {
 public:
  std::string d4, d5;
  std::string GetDetail(int i) override { return i == 4 ? d4 : i == 5 ? d5 : ""; }
};

// Directory that knows one person. It compares the ID exactly, so a lookup succeeds only with the
// capitalised form 246810AT.
class TStaffCache : public TebInterfacedObject, public ISTFCache {
 public:
  // Shared with the caller, so a test can change the details between two calls without installing
  // the cache again.
  Ref<TStaffRecord> record = MakeRef<TStaffRecord>();
  Ref<ISTFRecord> FindByIdentifier(std::string_view id, std::string_view kind) override {
    return id == "246810AT" && kind == "UPIN" ? Ref<ISTFRecord>(record) : Ref<ISTFRecord>();
  }
};

TEST(DataTypeRoutines, ProviderTexts) {
  // The flags of XCNToDisplayText are, in order: initial instead of given name, show the ID, leave
  // out the given name, capitalise the name, and add staff details.
  const auto xcn = XCN("246810at", "van-dyke", "peter", "dr.");
  EXPECT_EQ(XCNToDisplayText(xcn, false, false, false, true, false), "Dr Peter Van-Dyke");
  EXPECT_EQ(XCNToDisplayText(xcn, true, false, false, false, false), "Dr P van-dyke");
  EXPECT_EQ(XCNToDisplayText(xcn, false, false, true, false, false), "Dr van-dyke");
  // The calls so far did not show the ID and left it alone; showing it below writes the
  // capitalised form back into the value.
  EXPECT_EQ(xcn->GetIDNumber(), "246810at");
  EXPECT_EQ(XCNToDisplayText(xcn, false, true, false, true, false), "Dr Peter Van-Dyke (246810AT)");
  EXPECT_EQ(xcn->GetIDNumber(), "246810AT");  // changed in place
  EXPECT_EQ(XCNToDisplayText(nullptr, false, true, false, true, true), "Not assigned");

  // Without a directory there are no details.
  EXPECT_EQ(XCNToDisplayText(xcn, false, true, false, true, true), "Dr Peter Van-Dyke (246810AT)");
  auto cache = MakeRef<TStaffCache>();
  SetSTFCache(cache);
  // A blank detail 4 is passed over and detail 5 is used with its spaces trimmed. Once detail 4
  // has text it wins, even with "Surgery" still set.
  cache->record->d4 = "  ";
  cache->record->d5 = " Surgery ";
  EXPECT_EQ(XCNToDisplayText(xcn, false, true, false, true, true),
            "Dr Peter Van-Dyke (246810AT Surgery)");
  cache->record->d4 = "Clinic";
  EXPECT_EQ(XCNToDisplayText(xcn, false, false, false, true, true), "Dr Peter Van-Dyke (Clinic)");
  // An ID missing from the directory adds no details and is still shown.
  EXPECT_EQ(XCNToDisplayText(XCN("12345", "Smith"), false, true, false, false, true), "Smith (12345)");
  SetSTFCache({});
  // Clearing the cache leaves an object that finds nothing, so callers can use GetSTFCache without
  // a null check.
  EXPECT_FALSE(GetSTFCache()->FindByIdentifier("246810AT", "UPIN"));
}

TEST(DataTypeValidity, EmptinessChecks) {
  EXPECT_TRUE(IsValidXPN(XPN("Smith")));
  EXPECT_TRUE(IsValidXPN(XPN("", "Amy")));
  // A family or a given name is needed; a middle name and a prefix do not make a name.
  EXPECT_FALSE(IsValidXPN(XPN("", "", "B", "Dr")));
  EXPECT_EQ(ErrorOf([] { IsValidXPN(nullptr); }), "Assertion failure");

  EXPECT_TRUE(IsValidCE(CE("1")));
  EXPECT_TRUE(IsValidCE(CE("", "text only")));
  // Text may stand alone, but a coding system without a code is refused. Null is simply invalid
  // here, while IsValidXPN raises.
  EXPECT_FALSE(IsValidCE(CE("", "text", "SCT")));
  EXPECT_FALSE(IsValidCE(nullptr));

  // A designator needs a namespace, or a universal ID together with its type. Half of that pair is
  // refused even when a namespace is present.
  struct HDCase {
    const char *ns, *id, *type;
    bool valid;
  } hds[] = {{"NS", "", "", true},    {"", "1", "GUID", true},  {"", "1", "", false},
             {"NS", "1", "", false},  {"NS", "1", "GUID", true}, {"", "", "", false}};
  for (const HDCase& c : hds) EXPECT_EQ(IsValidHD(HD(c.ns, c.id, c.type)), c.valid) << c.ns << c.id << c.type;

  auto xad = MakeRef<TXAD>();
  xad->SetCountry("AUS"), xad->SetAddressType("H");
  // Country and address type do not count as content, whereas a census tract alone does.
  EXPECT_FALSE(IsValidXAD(xad));
  xad->SetCensusTract("7");
  EXPECT_TRUE(IsValidXAD(xad));

  auto xtn = XTN("PRN", "PH");
  EXPECT_FALSE(IsValidXTN(xtn));
  xtn->SetEmailAddress("a@b");
  EXPECT_TRUE(IsValidXTN(xtn));

  EXPECT_TRUE(IsValidXCN(XCN("1", "")));
  EXPECT_FALSE(IsValidXCN(XCN("", "", "", "Dr")));
  // Completeness asks for both ID and family name, and for an ID shorter than 60 characters: 59
  // pass, 60 do not.
  EXPECT_TRUE(IsCompleteXCN(XCN("1", "Smith")));
  EXPECT_FALSE(IsCompleteXCN(XCN("1", "")));
  EXPECT_FALSE(IsCompleteXCN(XCN(std::string(60, '1'), "Smith")));
  EXPECT_TRUE(IsCompleteXCN(XCN(std::string(59, '1'), "Smith")));
}

TEST(DataTypeValidity, Identifiers) {
  // An ID of nothing but underscores and blanks counts as empty. By the public Medicare rule, the
  // weights 1, 3, 7, 9 used twice over 21234567 sum to 170, so the ninth digit must be 0 and the 9
  // fails. The lower-case "aushic" row passes because the authority is matched with case and the
  // check is not applied.
  struct Case {
    const char *id, *authority, *type;
    bool valid;
  } cases[] = {
      {"_ _ ", "", "", false},
      {"2123456701", "AUSHIC", "MC", true},
      {"2123456791", "AUSHIC", "MC", false},  // bad check digit
      {"2123456791", "AUSHIC", "UR", true},   // not a Medicare number
      {"2123456791", "aushic", "MC", true},
      {"A_1", "", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidCX(CX(c.id, c.authority, c.type)), c.valid) << c.id;
}

}  // namespace
}  // namespace qv
#endif
