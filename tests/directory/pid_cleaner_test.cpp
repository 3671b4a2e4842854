// The duplicate cleaner of patient records: the keys and sounds addresses
// are compared by, the votes, what is removed and tidied, the phone rules
// and the XML report.
#include "directory/pid_cleaner.h"

#include <gtest/gtest.h>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_routines.h"
#include "hl7_test_files.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

// Duplicate addresses and phones of a patient are found, scored and removed, tested first through
// the text helpers and then through the cleaners on PID segments built here or read from message
// files. NeedsCleaning only looks, while Clean and CleanList change the segment in place. The
// cleaners write their votes and reasons into an XML node given to them, and the tests compare
// that report with what is left in the segment. The last tests check that over whole messages
// nothing but duplicates is lost.
struct TAddr {
  const char *street, *city, *state, *postcode;
};

// A patient in a message of its own.
class PIDCleaner : public ::testing::Test {
 protected:
  // Must stay above pid, whose initialiser adds a segment to it; members are initialised in the
  // order they are declared.
  THL7Combo combo_;
  Ref<IPID> pid = As<IPID>(combo_.AddSegment("PID"));
  // Fills repetitions from index 0 in the order given, which matters because the report names a
  // match by its position.
  void Addresses(std::initializer_list<TAddr> list) {
    int i = 0;
    for (const TAddr& a : list) {
      Ref<IHL7XAD> xad = pid->GetPatient_Address(i++);
      xad->SetStreetAddress(a.street);
      xad->SetCity(a.city);
      xad->SetState(a.state);
      xad->SetPostCode(a.postcode);
    }
  }
  // Writes the same text to XTN-1 and to the number component, so these phones agree in both
  // forms. Mixed forms are built by hand in a later test.
  void HomePhones(std::initializer_list<const char*> numbers) {
    int i = 0;
    for (const char* n : numbers) {
      Ref<IHL7XTN> xtn = pid->GetPhone_Number_Home(i++);
      xtn->SetPhoneNumber(n);
      xtn->SetFullNumber(n);
    }
  }
  // Counts only children of the given name, since seen grows only after the name has matched.
  // Gives nullptr when there are too few, so tests check the result or know the count.
  static TXMLNode* Child(TXMLNode* parent, const char* name, int index) {
    int seen = 0;
    for (TXMLNode* child : parent->Children()->ElementList())
      if (child->Name() == name && seen++ == index) return child;
    return nullptr;
  }
};

TEST(PIDCleanerText, KeysWordsAndDigits) {
  // PH becomes F, the vowels go and the double L counts once.
  EXPECT_EQ(PhoneticKey("PHILLIPS"), "FLPS");
  EXPECT_EQ(PhoneticKey("SMYTHE"), "SMT");
  // With the vowel gone the two Bs meet and become one.
  EXPECT_EQ(PhoneticKey("BOB"), "B");
  EXPECT_EQ(PhoneticKey(" a b "), "AB") << "two characters are their own key";
  EXPECT_EQ(PhoneticKey("CHRIS"), "CRS");
  // Z sounds as S, and the vowels after it go.
  EXPECT_EQ(PhoneticKey("ZOE"), "S");

  TStreetList streets;
  EXPECT_EQ(streets.Items().size(), 103u);
  EXPECT_TRUE(streets.GetPipedText().starts_with("ALLEY | ALLY | APPROACH"));
  EXPECT_TRUE(streets.Contains("CAUSEWAY")) << "entries joined without a blank are trimmed";
  // The text before the first digit is cut, then Rd becomes ST. Since street types end up the
  // same, "Smith Rd" and "Smith St" compare as equal.
  EXPECT_EQ(StreetTypes(streets, FromFirstDigit("Unit 3, 12 Smith Rd")), "3, 12 Smith ST");
  // A post box keeps its words although it contains a digit.
  EXPECT_EQ(FromFirstDigit("PO Box 5"), "PO Box 5");
  EXPECT_TRUE(IsPOBox("P.O. Box 5"));
  // A street without a type is given ST, so it can match one that has a type.
  EXPECT_EQ(StreetTypes(streets, "Melbourne"), "Melbourne ST");

  struct {
    const char *in, *out;
  } phones[] = {{"61712345678", "12345678"}, {"0712345678", "0712345678"}, {"9912345678", "12345678"},
                {"12345678", "12345678"},    {"", ""}};
  // A ten-digit number with a leading 0 keeps its area code; the longer 61 form and the one
  // starting with 99 are cut to their last eight digits.
  for (const auto& p : phones) EXPECT_EQ(NormalisedPhoneDigits(p.in), p.out) << p.in;
}

TEST_F(PIDCleaner, TheSameAddressTwiceVotesTheSecondOut) {
  // The first two differ only in case and in "Street" against "ST". The third is no duplicate but
  // has stray blanks and small letters, to show the tidying.
  Addresses({{"12 Smith Street", "Melbourne", "VIC", "3000"}, {"12 SMITH ST", "Melbourne", "VIC", "3000"},
             {"4 high rd", " carlton ", "vic", "3053"}});
  TXMLDoc report("CLEAN");
  GetPIDCleaner()->Clean(pid, report.GetRoot());
  TXMLNode* tests = report.GetRoot()->FindChild("ADDRESS_TESTS");
  ASSERT_TRUE(tests);
  TXMLNode* second = Child(tests, "ADDRESS", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetAttribute("VOTE"), "100");
  // The position of the earlier address it matched; an address with no match has -1.
  EXPECT_EQ(second->GetAttribute("MATCHID"), "0");
  // Names of the tests that hit, joined by a bar.
  EXPECT_EQ(second->GetAttribute("INDICATOR"), "ALPHANUMERIC_CLONE|COUNTRY");
  // The report holds the form used for comparing, which is why two spellings give the same text.
  EXPECT_EQ(second->GetText(), Child(tests, "ADDRESS", 0)->GetText());
  EXPECT_EQ(Child(tests, "ADDRESS", 2)->GetAttribute("INDICATOR"), "UNIQUE");
  EXPECT_EQ(Child(tests, "ADDRESS", 2)->GetAttribute("MATCHID"), "-1");
  ASSERT_EQ(pid->GetPatient_AddressCount(), 2);
  // The earlier spelling stays and the later one goes, which moves the third address up to index
  // 1.
  EXPECT_EQ(pid->GetPatient_Address(0)->GetStreetAddress(), "12 Smith Street");
  EXPECT_EQ(pid->GetPatient_Address(1)->GetStreetAddress(), "4 High Road") << "the rest tidied (the framework's capitals)";
  EXPECT_EQ(pid->GetPatient_Address(1)->GetCity(), "CARLTON");
  EXPECT_EQ(pid->GetPatient_Address(1)->GetState(), "VIC");
}

TEST_F(PIDCleaner, AStreetWithoutPostcodeIsAClone) {
  Addresses({{"12 Smith St", "Melbourne", "VIC", "3000"}, {"12 Smith St", "", "", ""}});
  // A live view of the patient's addresses, not a copy: cleaning it below lowers the count seen
  // through pid.
  Ref<IHL7XADList> list = pid->GetPatient_Address_List();
  TXMLDoc report("CLEAN");
  EXPECT_TRUE(GetPIDAddressCleaner()->NeedsCleaning(pid, report.GetRoot()));
  TXMLNode* second = Child(report.GetRoot()->FindChild("ADDRESS_TESTS"), "ADDRESS", 1);
  EXPECT_EQ(second->GetAttribute("INDICATOR"), "CLONE|STREET+POSTCODE = STREET+BLANKPOSTCODE");
  // Less than the 100 of a full match, but still enough for CleanList to remove it.
  EXPECT_EQ(second->GetAttribute("VOTE"), "70");
  EXPECT_EQ(pid->GetPatient_AddressCount(), 2) << "testing changes nothing";
  EXPECT_TRUE(GetPIDAddressCleaner()->CleanList(list));
  EXPECT_EQ(pid->GetPatient_AddressCount(), 1);
  EXPECT_FALSE(GetPIDAddressCleaner()->CleanList(list)) << "nothing left to match";
}

// The longer number stays whichever comes first: "12345678" goes and "0712345678" is shown as
// "(07) 12345678". Of two equal numbers the later goes. In the last case nothing matches, and the
// 61 number keeps its full text.
TEST_F(PIDCleaner, ContainedAndRepeatedPhonesGo) {
  struct {
    std::initializer_list<const char*> numbers;
    std::vector<std::string> left;
    const char* firstIndicator;
    const char* secondIndicator;
  } cases[] = {
      {{"0712345678", "12345678"}, {"(07) 12345678"}, "UNIQUE", "CONTAINED"},
      {{"12345678", "0712345678"}, {"(07) 12345678"}, "CONTAINED", "CONTAIN"},
      {{"12345678", "12345678"}, {"12345678"}, "UNIQUE", "CLONE"},
      {{"61712345678", "99887766"}, {"61712345678", "99887766"}, "UNIQUE", "UNIQUE"},
  };
  for (const auto& c : cases) {
    combo_.Clear();
    // Clear discards the segment pid pointed to, so it has to be fetched anew.
    pid = As<IPID>(combo_.AddSegment("PID"));
    HomePhones(c.numbers);
    TXMLDoc report("CLEAN");
    GetPIDPhoneCleaner()->Clean(pid, report.GetRoot());
    TXMLNode* tests = report.GetRoot()->FindChild("HOME_PHONE_TESTS");
    ASSERT_TRUE(tests);
    EXPECT_EQ(Child(tests, "PHONE", 0)->GetAttribute("INDICATOR"), c.firstIndicator) << *c.numbers.begin();
    EXPECT_EQ(Child(tests, "PHONE", 1)->GetAttribute("INDICATOR"), c.secondIndicator) << *c.numbers.begin();
    std::vector<std::string> left;
    for (int i = 0; i < pid->GetPhone_Number_HomeCount(); ++i)
      left.push_back(pid->GetPhone_Number_Home(i)->GetFullNumber());
    EXPECT_EQ(left, c.left) << *c.numbers.begin();
    // A list without phones gets no node of its own in the report.
    EXPECT_FALSE(report.GetRoot()->FindChild("WORK_PHONE_TESTS"));
  }
  // pid is still the patient of the last case, whose 61 number was not split into area code and
  // number.
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetAreaCode(), "");
  combo_.Clear();
  pid = As<IPID>(combo_.AddSegment("PID"));
  HomePhones({"0712345678", "12345678"});
  TXMLDoc report("CLEAN");
  GetPIDPhoneCleaner()->Clean(pid, report.GetRoot());
  TXMLNode* second = Child(report.GetRoot()->FindChild("HOME_PHONE_TESTS"), "PHONE", 1);
  EXPECT_EQ(second->GetAttribute("VOTE"), "100");
  // The number that contains it, as bare digits, not the "(07)" form the cleaning leaves behind.
  EXPECT_EQ(second->GetAttribute("MATCH"), "0712345678");
  // Cleaning splits the ten digits into the area code 07 and the eight-digit number.
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetAreaCode(), "07");
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetPhoneNumber(), "12345678");
}

TEST_F(PIDCleaner, AnEMailAmongThePhonesIsKept) {
  HomePhones({"12345678", ""});
  Ref<IHL7XTN> mail = pid->GetPhone_Number_Home(1);
  mail->SetTelecommunicationUseCode("NET");
  mail->SetEmailAddress("john@example.org");
  // The result is true though both entries stay, so it must not be read as "something was
  // removed".
  EXPECT_TRUE(GetPIDPhoneCleaner()->CleanList(pid->GetPhone_Number_Home_List()));
  ASSERT_EQ(pid->GetPhone_Number_HomeCount(), 2);
  EXPECT_EQ(pid->GetPhone_Number_Home(1)->GetEmailAddress(), "john@example.org");
}

TEST_F(PIDCleaner, AnEmptyPatientIsReportedAndKeepsItsNames) {
  pid->GetPatient_Name(0)->SetFamilyName("ALIAS");
  pid->GetPatient_Name(0)->SetNameTypeCode("A");
  const std::string before = combo_.GetMessageText();
  TXMLDoc report("CLEAN");
  EXPECT_FALSE(GetPIDCleaner()->NeedsCleaning(pid, report.GetRoot()));
  GetPIDCleaner()->Clean(pid, report.GetRoot());
  // The report is optional; this run adds nothing to the four results counted below.
  GetPIDCleaner()->Clean(pid, nullptr);
  EXPECT_EQ(combo_.GetMessageText(), before) << "no legal name is added";
  EXPECT_EQ(pid->GetPatient_NameCount(), 1);
  // Family and given name around a comma. Only an alias is present, and it is not used, so both
  // sides are empty.
  EXPECT_EQ(report.GetRoot()->FindChild("PATIENT")->GetText(), ",");
  std::vector<std::string> results;
  for (TXMLNode* child : report.GetRoot()->Children()->ElementList())
    if (child->Name() == "RESULT") results.push_back(child->GetText());
  // Two results come from NeedsCleaning and two from the first Clean.
  EXPECT_EQ(results, (std::vector<std::string>{"No Addresses in list", "No Phones in list", "No Addresses in list",
                                               "No Phones in list"}));
  EXPECT_FALSE(GetPIDPhoneCleaner()->CleanList(pid->GetPhone_Number_Home_List()));

  pid->GetPatient_Name(1)->SetFamilyName("Smith");
  pid->GetPatient_Name(1)->SetGivenName("John");
  pid->GetPatient_Name(1)->SetNameTypeCode("L");
  TXMLDoc named("CLEAN");
  GetPIDCleaner()->Clean(pid, named.GetRoot());
  // The name of type L is taken though it stands second, with the family name in capitals.
  EXPECT_EQ(named.GetRoot()->FindChild("PATIENT")->GetText(), "SMITH,John");
}


// A home phone as senders give it: XTN-1 alone (2.3.1), the components, an
// e-mail or nothing.
struct TPhone {
  // The fields default to "", so a row gives only the parts it needs, and the test of *p.mail
  // below never meets a null pointer.
  const char* full = "";
  const char* area = "";
  const char* number = "";
  const char* mail = "";
  const char* text = "";
};

// An e-mail or a note without digits has nothing to compare and stays. Empty entries go, and so
// does an area code with no number. The same number in XTN-1 and in components counts as a repeat,
// and the first entry is the one kept.
TEST_F(PIDCleaner, NumbersItCannotMatchStay) {
  struct {
    const char* what;
    std::vector<TPhone> phones;
    std::vector<std::string> left;  // the display texts that stay
  } cases[] = {
      {"XTN-1 only", {{"2253351752"}}, {"2253351752"}},
      {"components after an e-mail", {{"", "", "", "john@example.org"}, {"", "", "33334444"}},
       {"john@example.org", "33334444"}},
      {"components after an empty entry", {{}, {"", "", "33334444"}}, {"33334444"}},
      {"an empty entry after a number", {{"", "", "33334444"}, {}}, {"33334444"}},
      {"XTN-1 twice", {{"2253351752"}, {"2253351752"}}, {"2253351752"}},
      {"XTN-1 and the same by components", {{"(07) 3333 4444"}, {"", "07", "33334444"}}, {"(07) 3333 4444"}},
      {"XTN-1 and another by components", {{"2253351752"}, {"", "", "99887766"}}, {"2253351752", "99887766"}},
      {"a note without digits", {{"", "", "", "", "after hours"}, {"", "", "33334444"}},
       {"after hours", "33334444"}},
      {"an area code alone is no number", {{"", "07"}, {"2253351752"}}, {"2253351752"}},
      {"XTN-1 beside an area code", {{"2253351752", "225"}}, {"2253351752"}},
  };
  for (const auto& c : cases) {
    combo_.Clear();
    pid = As<IPID>(combo_.AddSegment("PID"));
    int i = 0;
    for (const TPhone& p : c.phones) {
      Ref<IHL7XTN> xtn = pid->GetPhone_Number_Home(i++);
      // Parts are set one by one, empty ones included, so XTN-1 and the components can disagree or
      // be missing.
      xtn->SetFullNumber(p.full);
      xtn->SetAreaCode(p.area);
      xtn->SetPhoneNumber(p.number);
      xtn->SetAnyText(p.text);
      if (*p.mail) {
        xtn->SetTelecommunicationUseCode("NET");
        xtn->SetEmailAddress(p.mail);
      }
    }
    // Both passes run on the same patient, first the phone list, then the whole record. The second
    // starts from the cleaned list and must leave the same texts, so cleaning again may not remove
    // more.
    for (bool wholePatient : {false, true}) {
      if (wholePatient)
        GetPIDCleaner()->Clean(pid, nullptr);
      else
        GetPIDPhoneCleaner()->CleanList(pid->GetPhone_Number_Home_List());
      std::vector<std::string> left;
      for (int n = 0; n < pid->GetPhone_Number_HomeCount(); ++n)
        left.push_back(XTNToDisplayText(pid->GetPhone_Number_Home(n)));
      EXPECT_EQ(left, c.left) << c.what << (wholePatient ? ", Auto Fix" : ", Rationalise");
    }
  }
}

// The HL7 2.3.1 form keeps its number: XTN-1 is what the display and the
// cleaner read when the components are empty.
TEST(PIDCleanerOnMessages, TheEpicOrderKeepsItsOnlyHomePhone) {
  THL7ComboBase combo;
  combo.LoadFromFile(std::filesystem::path(QV_TESTDATA_DIR) / "hl7/Epic_001_Epic_ORM_O01.hl7");
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  Ref<IPID> pid;
  // Stops at the first PID, as the condition also tests pid.
  for (int32_t i = 0; i < t.GetSegmentCount() && !pid; ++i)
    if (t.GetSegmentName(i) == "PID") pid = As<IPID>(t.GetSegment(i));
  ASSERT_TRUE(pid);
  ASSERT_EQ(pid->GetPhone_Number_HomeCount(), 1);
  EXPECT_EQ(XTNToDisplayText(pid->GetPhone_Number_Home(0)), "2253351752");
  EXPECT_FALSE(GetPIDCleaner()->NeedsCleaning(pid, nullptr));
  TXMLDoc report("CLEAN");
  GetPIDCleaner()->Clean(pid, report.GetRoot());
  ASSERT_EQ(pid->GetPhone_Number_HomeCount(), 1) << report.GetRoot()->GetXML();
  // The full number is compared as well as the count, as an entry could stay and still lose its
  // text.
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetFullNumber(), "2253351752");
}

// Over every patient of every HL7 file there is: a clean removes only a
// number another number that stays holds, an e-mail never, and an address
// only when it matched an earlier one.
TEST(PIDCleanerOnMessages, EveryPatientOfTheTestMessagesLosesOnlyDuplicates) {
  // Reduces a phone to the digits duplicates are judged by, so that "(07) 1234 5678" and
  // "0712345678" are the same here.
  auto digitsOf = [](const Ref<IHL7XTN>& xtn) {
    std::string d;
    for (char ch : XTNToDisplayText(xtn))
      if (ch >= '0' && ch <= '9') d += ch;
    return NormalisedPhoneDigits(d);
  };
  int patients = 0;
  for (const auto& file : test::HL7TestFiles()) {
    THL7ComboBase combo;
    combo.LoadFromFile(file);
    THL7MsgTranslator& t = combo.GetHL7Decoder();
    for (int32_t s = 0; s < t.GetSegmentCount(); ++s) {
      if (t.GetSegmentName(s) != "PID") continue;
      ++patients;
      Ref<IPID> pid = As<IPID>(t.GetSegment(s));
      // Index 0 holds the home phones, 1 the business phones. Plain strings are kept because the
      // lists themselves change during the cleaning.
      std::vector<std::vector<std::string>> before(2);
      const Ref<IHL7XTNList> lists[] = {pid->GetPhone_Number_Home_List(), pid->GetPhone_Number_Business_List()};
      for (int l = 0; l < 2; ++l)
        for (int i = 0; i < lists[l]->Count(); ++i) {
          const Ref<IHL7XTN> xtn = lists[l]->Item(i);
          // An e-mail is remembered by its address, since its digits would say nothing about it.
          before[l].push_back(xtn->GetTelecommunicationUseCode() == "NET" ? xtn->GetEmailAddress()
                                                                          : digitsOf(xtn));
        }
      const int addresses = pid->GetPatient_AddressCount();
      TXMLDoc report("CLEAN");
      GetPIDCleaner()->Clean(pid, report.GetRoot());
      for (int l = 0; l < 2; ++l)
        for (const std::string& was : before[l]) {
          // Empty entries may go. They could not be checked either, as an empty string is found in
          // every text.
          if (was.empty()) continue;
          bool held = false;
          for (int i = 0; i < lists[l]->Count() && !held; ++i) {
            const Ref<IHL7XTN> xtn = lists[l]->Item(i);
            // A phone counts as held when a remaining one contains it, as "0712345678" contains
            // "12345678"; an e-mail has to be there unchanged.
            held = xtn->GetTelecommunicationUseCode() == "NET" ? xtn->GetEmailAddress() == was
                                                               : digitsOf(xtn).find(was) != std::string::npos;
          }
          EXPECT_TRUE(held) << file.filename() << ": " << was << " lost\n" << report.GetRoot()->GetXML();
        }
      int removed = 0;
      // Absent when the patient has no addresses; removed then stays 0 and the count must not
      // change.
      if (TXMLNode* tests = report.GetRoot()->FindChild("ADDRESS_TESTS"))
        for (TXMLNode* node : tests->Children()->ElementList())
          if (node->GetAttribute("VOTE") != "" && std::stoi(node->GetAttribute("VOTE")) > 50) {
            // A vote above 50 stands for a removal, such as the 70 and 100 seen earlier. An empty
            // vote is ruled out first because std::stoi throws on it.
            ++removed;
            EXPECT_NE(node->GetAttribute("MATCHID"), "-1") << file.filename();
          }
      // Ties report and record together: every address voted out is gone, and no other is.
      EXPECT_EQ(pid->GetPatient_AddressCount(), addresses - removed) << file.filename();
    }
  }
  // Without a least number of patients the test would pass on an empty folder, having checked
  // nothing.
  EXPECT_GE(patients, 15);
}

}  // namespace
}  // namespace qv
