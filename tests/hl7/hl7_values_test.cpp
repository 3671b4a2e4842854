/*
 * Checks the preset HL7 values (identifiers, names, addresses, phone numbers) kind by kind against
 * tables of expected codes, then checks the rules that match a value to a kind. Table rows feed a
 * constructor or factory, the getters are compared with the row, and the result usually goes back
 * through the matching IsCompatible function. Later tests pin down ownership: which setters copy,
 * which getters hand out the live inner object, and which shared objects refuse changes. Tests
 * that touch the home site's designators declare HomeDesignators first and compare against its
 * authority and facility. The configured phone codes are process-wide, so the test that swaps them
 * puts the earlier ones back.
 */
#include <gtest/gtest.h>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_values.h"
#include "hl7_test_support.h"
#include "platform/text_case.h"

namespace qv::test {
namespace {

// A null designator becomes "<nil>", so a missing HD shows up as a mismatch with the expected
// text, distinct from an HD whose namespace is "".
std::string NS(const Ref<IHL7HD>& hd) { return hd ? hd->GetNameSpaceID() : "<nil>"; }

TEST(HL7Values, CXPresetsByKind) {
  HomeDesignators home;
  const struct {
    TCXType kind;
    const char* authority;
    const char* facility;
    const char* type;
  } cases[] = {
      {cxNone, "", "", ""},
      {cxQuorvane, "QVNET", "", "UPIN"},
      {cxHomeQvPatientID, "QVNET", "SITE1", "SR"},
      {cxOtherQvPatientID, "QVNET", "", "SR"},
      {cxMedicare, "AUSHIC", "", "MC"},
      {cxProviderNumber, "AUSHICPR", "", "UPIN"},
      {cxDVA, "AUSDVA", "", "MSN"},
      {cxPension, "AUSLINK", "", "PN"},
      {cxHCCard, "AUSLINK", "", "HC"},
      {cxSafetyNet, "AUSLINK", "", "SN"},
      {cxUnitRecord, "", "", "UR"},
      {cxExternal, "", "", "XR"},
      {cxWorkersComp, "", "", "WC"},
      {cxOtherSurgeryReference, "", "", "SR"},
      {cxNATA, "AUSNATA", "", ""},
      {cxPKIKeyName, "AUSPKIKEY", "", ""},
      {cxPKIFacilityKey, "AUSPKIFACILITYKEY", "", ""},
  };
  // Adding a kind raises kCXTypeCount and stops the test here until the table gains a row. Only
  // the number of rows is compared, so a duplicated row would hide a missing one.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kCXTypeCount));
  for (const auto& c : cases) {
    Ref<TSpecificCX> cx = MakeRef<TSpecificCX>(c.kind);
    EXPECT_EQ(NS(cx->GetAssigningAuthority()), c.authority) << int(c.kind);
    EXPECT_EQ(NS(cx->GetAssigningFacility()), c.facility) << int(c.kind);
    EXPECT_EQ(cx->GetIdentifierTypeCode(), c.type) << int(c.kind);
    // A preset describes who issued the number and of what type; the number itself starts blank.
    EXPECT_EQ(cx->GetIDNumber(), "");
    // Every preset is of its own kind.
    if (c.kind != cxNone) { EXPECT_TRUE(TSpecificCX::IsCompatibleCX(cx, c.kind)) << int(c.kind); }
  }
  // The home designators are copied in whole, not just by namespace.
  Ref<TSpecificCX> own = MakeRef<TSpecificCX>(cxHomeQvPatientID);
  // Equal by IsSameHD but not the same reference: the preset owns copies, so editing its
  // designators leaves the home ones alone.
  EXPECT_TRUE(IsSameHD(own->GetAssigningAuthority(), home.authority));
  EXPECT_TRUE(IsSameHD(own->GetAssigningFacility(), home.facility));
  EXPECT_NE(own->GetAssigningAuthority(), home.authority);
}

// Starts from cxNone, whose designators and type code are blank, so that nothing but the arguments
// decides a match. A null authority or facility empties the inner HD.
Ref<IHL7CX> CX(const Ref<IHL7HD>& authority, const std::string& type, const Ref<IHL7HD>& facility = nullptr) {
  Ref<IHL7CX> cx = MakeRef<TSpecificCX>(cxNone);
  cx->SetAssigningAuthority(authority);
  cx->SetAssigningFacility(facility);
  cx->SetIdentifierTypeCode(type);
  return cx;
}

TEST(HL7Values, CXCompatibility) {
  HomeDesignators home;
  const Ref<IHL7HD> other = MakeHD("OTHERNET", "x", "GUID");
  // Carries the home universal ID but a lower-case namespace. The cxQuorvane row using it expects
  // false, so a matching ID does not make up for the namespace's case.
  const Ref<IHL7HD> homeCased = MakeHD("qvnet", home.authority->GetUniversalID(), "GUID");
  // The facility separates the two patient ID kinds: home authority with "SR" is cxHomeQvPatientID
  // at the home facility and cxOtherQvPatientID at another one. Some kinds accept several codes,
  // such as "UPIN" or "L" for cxQuorvane and "MR" or "UR" for cxUnitRecord. For cxProviderNumber
  // the authority is enough, so "XX" and "" both pass, while cxMedicare with "PN" fails. Nothing
  // matches cxNone, and a null value gives false instead of raising.
  const struct {
    Ref<IHL7CX> cx;
    TCXType kind;
    bool compatible;
  } cases[] = {
      {CX(home.authority, "SR", home.facility), cxHomeQvPatientID, true},
      {CX(home.authority, "SR", home.facility), cxOtherQvPatientID, false},
      {CX(home.authority, "SR", other), cxOtherQvPatientID, true},
      {CX(home.authority, "SR", other), cxHomeQvPatientID, false},
      {CX(home.authority, "UPIN"), cxQuorvane, true},
      {CX(home.authority, "L"), cxQuorvane, true},
      {CX(home.authority, "upin"), cxQuorvane, false},
      {CX(homeCased, "UPIN"), cxQuorvane, false},
      {CX(other, "SR"), cxOtherSurgeryReference, true},
      {CX(home.authority, "SR"), cxOtherSurgeryReference, false},
      {CX(MakeHD("AUSHICPR"), "XX"), cxProviderNumber, true},
      {CX(MakeHD("AUSHICPR"), ""), cxProviderNumber, true},
      {CX(MakeHD("AUSHIC"), "MC"), cxMedicare, true},
      {CX(MakeHD("AUSHIC"), "PN"), cxMedicare, false},
      {CX(MakeHD("AUSDVA"), ""), cxDVA, true},
      {CX(MakeHD("AUSLINK"), "HC"), cxHCCard, true},
      {CX(MakeHD("AUSLINK"), "HC"), cxPension, false},
      {CX(MakeHD("AUSLINK"), "SN"), cxSafetyNet, true},
      {CX(nullptr, "MR"), cxUnitRecord, true},
      {CX(nullptr, "UR"), cxUnitRecord, true},
      {CX(nullptr, "XR"), cxExternal, true},
      {CX(nullptr, "WC"), cxWorkersComp, true},
      {CX(MakeHD("NATA"), ""), cxNATA, true},
      {CX(MakeHD("AUSNATA"), ""), cxNATA, true},
      {CX(MakeHD("ausnata"), ""), cxNATA, false},
      {CX(MakeHD("AUSPKIKEY"), ""), cxPKIKeyName, true},
      {CX(MakeHD("AUSPKIKEY"), ""), cxPKIFacilityKey, false},
      {CX(MakeHD("AUSPKIFACILITYKEY"), ""), cxPKIFacilityKey, true},
      {CX(home.authority, "UPIN"), cxNone, false},
      {nullptr, cxMedicare, false},
  };
  // The row index identifies a failure, since a row's value may be null and has no text of its own
  // to print.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TSpecificCX::IsCompatibleCX(cases[i].cx, cases[i].kind), cases[i].compatible) << "case " << i;
}

// Casts the first number past each enumeration: 11 and 14 are the lengths of the name and address
// code tables further down. For phone numbers xtNone is refused as well, both when creating and
// when matching. The message texts are compared exactly, so rewording one in the library breaks
// this test.
TEST(HL7Values, KindsOutsideTheirTypesRaise) {
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[] { TSpecificCX cx(static_cast<TCXType>(kCXTypeCount)); }, "Implementation of HL7Contrns.TSpecificCX needs updating"},
      {[] { TSpecificCX::IsCompatibleCX(MakeRef<TSpecificCX>(cxNone), static_cast<TCXType>(kCXTypeCount)); },
       "Implementation of HL7Contrns.TCompatableCX needs updating"},
      {[] { TSpecificXPN xpn(static_cast<TXPNType>(11)); }, "Implementation of TSpecificXPN.Create needs updating"},
      {[] { TSpecificXPN::IsCompatibleXPN(MakeRef<TDefaultXPN>(), static_cast<TXPNType>(11)); },
       "Implementation of TSpecificXPN.IsCompatibleXPN needs updating"},
      {[] { TSpecificXAD xad(static_cast<TXADType>(14)); }, "Implementation of TSpecificXAD.Create needs updating"},
      {[] { TSpecificXAD::IsCompatibleXAD(MakeRef<TDefaultXAD>(), static_cast<TXADType>(14)); },
       "Implementation of TSpecificXAD.IsCompatibleXAD needs updating"},
      {[] { TDefaultXTN::CreateOfType(xtNone); }, "Unhandled XTN Type"},
      {[] { TDefaultXTN::CreateOfType(static_cast<TXTNType>(kXTNTypeCount)); }, "Unhandled XTN Type"},
      {[] { TDefaultXTN::IsCompatibleXTN(MakeRef<TDefaultXTN>(), xtNone); }, "Unhandled XTN Type"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Reached only when the call returned without raising; the expected message tells which row
      // it was.
      ADD_FAILURE() << c.message;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(HL7Values, XTNPresetsByKind) {
  // Mobiles and the beeper get a country code but no area code. xtOther, xtOtherPhone, xtEMail and
  // xtX400 get neither. xtNone has no row because CreateOfType raises for it.
  const struct {
    TXTNType kind;
    const char* use;
    const char* equipment;
    const char* area;
    const char* country;
  } cases[] = {
      {xtOther, "", "", "", ""},           {xtHomePhone, "PRN", "PH", "07", "61"},
      {xtHomeFax, "PRN", "FX", "07", "61"}, {xtHomeMobile, "PRN", "CP", "", "61"},
      {xtOtherPhone, "ORN", "PH", "", ""},  {xtVacationPhone, "VHN", "PH", "07", "61"},
      {xtWorkPhone, "WPN", "PH", "07", "61"}, {xtWorkFax, "WPN", "FX", "07", "61"},
      {xtWorkMobile, "WPN", "CP", "", "61"}, {xtEmergencyPhone, "EMR", "PH", "07", "61"},
      {xtBeeper, "BPN", "BP", "", "61"},    {xtEMail, "NET", "Internet", "", ""},
      {xtX400, "NET", "X.400", "", ""},
  };
  for (const auto& c : cases) {
    Ref<TDefaultXTN> xtn = TDefaultXTN::CreateOfType(c.kind);
    EXPECT_EQ(xtn->GetTelecommunicationUseCode(), c.use) << int(c.kind);
    EXPECT_EQ(xtn->GetTelecommunicationEquipmentType(), c.equipment) << int(c.kind);
    EXPECT_EQ(xtn->GetAreaCode(), c.area) << int(c.kind);
    EXPECT_EQ(xtn->GetCountryCode(), c.country) << int(c.kind);
    EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(xtn, c.kind)) << int(c.kind);
  }
}

TEST(HL7Values, XTNPresetsTakeTheConfiguredCodes) {
  // The first function supplies the area code and the second the country code. The setter returns
  // the earlier pair, which must be put back or later tests would see "02" and "64" in place of
  // "07" and "61".
  auto previous = SetHL7EditingDefaults({[] { return std::string("02"); }, [] { return std::string("64"); }});
  Ref<TDefaultXTN> mobile = TDefaultXTN::CreateOfType(xtHomeMobile);
  Ref<TDefaultXTN> phone = TDefaultXTN::CreateOfType(xtHomePhone);
  // Restored before the checks, which still expect "64" and "02": a value takes its codes when it
  // is created and does not look them up again.
  SetHL7EditingDefaults(previous);
  EXPECT_EQ(mobile->GetCountryCode(), "64");
  EXPECT_EQ(mobile->GetAreaCode(), "");
  EXPECT_EQ(phone->GetAreaCode(), "02");
}

TEST(HL7Values, XTNCompatibility) {
  Ref<TDefaultXTN> work = TDefaultXTN::CreateOfType(xtWorkPhone);
  // xtOther accepts a work phone although its own preset is blank, so it acts as a catch-all here.
  EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(work, xtOther));
  // Use code and equipment type must both fit: xtHomePhone differs in use (PRN against WPN),
  // xtWorkFax only in equipment (FX against PH).
  EXPECT_FALSE(TDefaultXTN::IsCompatibleXTN(work, xtHomePhone));
  EXPECT_FALSE(TDefaultXTN::IsCompatibleXTN(work, xtWorkFax));
  // Phone use codes are case-sensitive, unlike the name type codes tested next.
  work->SetTelecommunicationUseCode("wpn");
  EXPECT_FALSE(TDefaultXTN::IsCompatibleXTN(work, xtWorkPhone));
}

TEST(HL7Values, XPNPresetsAndCompatibility) {
  // Indexed by the numeric value of TXPNType, so the order must follow the enumeration; reordering
  // either one alone breaks the test.
  const char* codes[] = {"", "A", "L", "D", "M", "C", "B", "P", "S", "T", "U"};
  for (int k = 0; k < kXPNTypeCount; ++k) {
    Ref<TSpecificXPN> xpn = MakeRef<TSpecificXPN>(static_cast<TXPNType>(k));
    EXPECT_EQ(xpn->GetNameTypeCode(), codes[k]);
    // Kind 0 has a blank code and does not match even its own preset, hence k != 0.
    EXPECT_EQ(TSpecificXPN::IsCompatibleXPN(xpn, static_cast<TXPNType>(k)), k != 0) << k;
    // Repeats the match with the code in lower case, for example "l" for "L", and expects the same
    // answer.
    xpn->SetNameTypeCode(AsciiLower(codes[k]));
    EXPECT_EQ(TSpecificXPN::IsCompatibleXPN(xpn, static_cast<TXPNType>(k)), k != 0) << k;
  }
  Ref<TSpecificXPN> legal = MakeRef<TSpecificXPN>(xpnLegal);
  EXPECT_FALSE(TSpecificXPN::IsCompatibleXPN(legal, xpnAlias));
}

TEST(HL7Values, XADPresetsAndCompatibility) {
  // Indexed by the numeric value of TXADType, in the same way as the name codes.
  const char* codes[] = {"", "C", "P", "M", "B", "O", "H", "N", "BDL", "BR", "F", "L", "RH", "BA"};
  for (int k = 0; k < kXADTypeCount; ++k) {
    Ref<TSpecificXAD> xad = MakeRef<TSpecificXAD>(static_cast<TXADType>(k));
    EXPECT_EQ(xad->GetAddressType(), codes[k]);
    EXPECT_EQ(TSpecificXAD::IsCompatibleXAD(xad, static_cast<TXADType>(k)), k != 0) << k;
  }
  // xadCurrent takes more than one code: "c", "p" and a blank type pass, and so does "H", but only
  // in upper case. So "h" is xadHome and not xadCurrent, while "H" is both.
  const struct {
    const char* type;
    TXADType kind;
    bool compatible;
  } cases[] = {
      {"h", xadHome, true},   {"h", xadCurrent, false}, {"H", xadHome, true},  {"H", xadCurrent, true},
      {"", xadCurrent, true}, {"c", xadCurrent, true},  {"p", xadCurrent, true}, {"M", xadCurrent, false},
      {"bdl", xadBirthDeliveryLocation, true}, {"", xadHome, false}, {"H", xadNone, false},
  };
  for (const auto& c : cases) {
    Ref<TDefaultXAD> xad = MakeRef<TDefaultXAD>();
    xad->SetAddressType(c.type);
    EXPECT_EQ(TSpecificXAD::IsCompatibleXAD(xad, c.kind), c.compatible) << c.type << " " << int(c.kind);
  }
}

TEST(HL7Values, InnerHDsCopyAndEmpty) {
  Ref<TDefaultXCN> xcn = MakeRef<TDefaultXCN>();
  Ref<IHL7HD> source = MakeHD("AUSHICPR", "u", "L");
  xcn->SetAssigningAuthority(source);
  // Changing the source after the call must not show in xcn, since the setter copied the fields.
  source->SetNameSpaceID("CHANGED");
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetNameSpaceID(), "AUSHICPR");
  // The getter returns the live inner HD, so a change made through it stays in xcn.
  xcn->GetAssigningAuthority()->SetUniversalID("live");
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetUniversalID(), "live");
  xcn->SetAssigningAuthority(nullptr);
  // Joining the fields checks in one comparison that both are empty. The inner HD itself is still
  // there after a null was set, so callers can go on using the getter's result.
  EXPECT_EQ(xcn->GetAssigningAuthority()->GetNameSpaceID() + xcn->GetAssigningAuthority()->GetUniversalID(), "");
  xcn->SetAssigningFacility(source);
  xcn->SetAssigningFacility(nullptr);
  EXPECT_EQ(xcn->GetAssigningFacility()->GetNameSpaceID(), "");

  Ref<TDefaultPL> pl = MakeRef<TDefaultPL>();
  pl->SetFacility(source);
  // The source was renamed above, so "CHANGED" is what this copy picks up.
  EXPECT_EQ(pl->GetFacility()->GetNameSpaceID(), "CHANGED");
  pl->SetFacility(nullptr);
  EXPECT_EQ(pl->GetFacility()->GetNameSpaceID(), "");

  Ref<TSpecificCX> cx = MakeRef<TSpecificCX>(cxMedicare);
  cx->SetAssigningAuthority(nullptr);
  EXPECT_EQ(cx->GetAssigningAuthority()->GetNameSpaceID(), "");
  // Clearing the authority leaves the rest of the preset in place.
  EXPECT_EQ(cx->GetIdentifierTypeCode(), "MC");
}

TEST(HL7Values, NullHDStaysEmpty) {
  // One shared object stands for "no designator". Its setters must do nothing, or a write by one
  // caller would show up for every other holder.
  Ref<IHL7HD> null = GetNullHD();
  null->SetNameSpaceID("X");
  null->SetUniversalID("Y");
  null->SetUniversalIDType("Z");
  EXPECT_EQ(GetNullHD()->GetNameSpaceID() + GetNullHD()->GetUniversalID() + GetNullHD()->GetUniversalIDType(), "");
  EXPECT_EQ(GetNullHD(), null);
}

TEST(HL7Values, EIAndItsHDShareTheirFields) {
  Ref<TDefaultEI> ei = MakeRef<TDefaultEI>("E", "NS", "U", "T");
  // Both interface references point at one object, so a namespace written through the HD side is
  // read back on the EI side.
  Ref<IHL7HD> hd(ei);
  Ref<IHL7EI> asEI(ei);
  hd->SetNameSpaceID("SHARED");
  EXPECT_EQ(asEI->GetNameSpaceID(), "SHARED");
  EXPECT_EQ(asEI->GetEntityIdentifier(), "E");
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>("I", "T", "S");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "S");
  EXPECT_EQ(ce->GetAlternateText(), "");
}

// Adds nothing to THomeCX, so the behaviour checked below is the base class's own.
class THomeValue : public THomeCX {};

TEST(HL7Values, HomeCXAnswersTheRegistrarsDesignators) {
  HomeDesignators home;
  Ref<IHL7CX> cx = MakeRef<THomeValue>();
  // Compares references: unlike a TSpecificCX preset, this value hands out the registrar's own
  // designators and not copies.
  EXPECT_EQ(cx->GetAssigningAuthority(), home.authority);
  EXPECT_EQ(cx->GetAssigningFacility(), home.facility);
  // A plain text setter is ignored without an error, whereas the two designator setters below
  // raise.
  cx->SetCheckDigit("7");
  EXPECT_EQ(cx->GetCheckDigit(), "");
  for (auto set : {&IHL7CX::SetAssigningAuthority, &IHL7CX::SetAssigningFacility}) {
    try {
      ((*cx).*set)(MakeHD("X"));
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "This object is for default values - cannot be changed");
    }
  }
  // The refused calls must also leave the shared home designator as it was.
  EXPECT_EQ(home.authority->GetNameSpaceID(), "QVNET");
}

TEST(HL7Values, CXValuesTraceTheirEnd) {
  // The capture has to exist before the value dies; the inner braces drop the last reference, so
  // the trace is written before the checks run.
  LogCapture log;
  { Ref<IHL7CX> cx = MakeRef<TSpecificCX>(cxMedicare); }
  // An ASSERT, because the lines after it index entries[0].
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].text, "TCXObj has died");
  EXPECT_EQ(log.entries[0].category, "ebcdsCX");
  EXPECT_EQ(log.entries[0].level, 5);
}

}  // namespace
}  // namespace qv::test
