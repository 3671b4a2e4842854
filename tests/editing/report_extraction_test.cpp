// Report text extraction: the routines, the patient's name, date of birth
// and reference, addresses, provider numbers, and what the model does with
// them; hostile texts end without a crash.
#include "editing/report_extraction.h"

#include <gtest/gtest.h>

#include "config/framework_config.h"
#include "editing/editing_model.h"
#include "framework/thread_test_support.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "config/general_config.h"
#include "hl7/staff_cache.h"

namespace qv {
namespace {

// The first valid short provider number with the stem and location.
std::string ProviderNumber(const std::string& stem, char location) {
  // The real validator picks the check letter, so the test needs no copy of the check rule. With
  // stem "135790" and location 'A', it tries "135790AA", "135790AB" and so on, and returns the
  // first one accepted.
  for (char check : std::string("ABFHJKLTWXY")) {
    const std::string n = stem + location + check;
    if (IsValidProviderNumber(n)) return n;
  }
  // ADD_FAILURE marks the test failed but does not stop it. The empty string still reaches the
  // caller, which has to check for it before using the number.
  ADD_FAILURE() << "no check character for " << stem;
  return {};
}

// Month names match in either case and may be cut short, as "Sept" and "mar" show, but two letters
// are too few: "Ma" is refused.
TEST(ReportExtraction, MonthsDaysAndYears) {
  struct Case {
    const char* text;
    const char* month;  // nullptr: "Invalid Month"
  } cases[] = {{"Jan", "01"}, {"Sept", "09"}, {"DECEMBER", "12"}, {"mar", "03"}, {"Ma", nullptr}, {"Foo", nullptr}};
  for (const Case& c : cases) {
    if (c.month) {
      EXPECT_EQ(MonthNumber(c.text), c.month) << c.text;
    } else {
      // A try block is used instead of EXPECT_THROW because the message text is compared too, not
      // just the fact of an exception.
      try {
        MonthNumber(c.text);
        ADD_FAILURE() << c.text;
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Month");
      }
    }
  }
  // The second argument is the year to count from. Against 2025, "30" would lie ahead as 2030 and
  // so becomes 1930, "25" is the year itself and stays 2025, and four digits pass through
  // unchanged.
  EXPECT_EQ(ExpandYear("30", 2025), "1930");
  EXPECT_EQ(ExpandYear("25", 2025), "2025");
  EXPECT_EQ(ExpandYear("1961", 2025), "1961");
  EXPECT_TRUE(IsValidDay("31"));
  EXPECT_FALSE(IsValidDay("32"));
  EXPECT_FALSE(IsValidMonth("13"));
  // Text that is no number throws, while a number out of range gives false, so a caller has to be
  // ready for both.
  EXPECT_THROW(IsValidDay("x"), std::exception);
  // The whole word has to match, in either case: "vance" merely begins with a particle and is
  // refused.
  EXPECT_TRUE(IsNameParticle("Van"));
  EXPECT_FALSE(IsNameParticle("vance"));
}

TEST(ReportExtraction, NamesSplitIntoTheirParts) {
  struct Case {
    const char* name;
    const char* given;
    const char* middle;
    const char* family;
  } cases[] = {
      {"John Smith", "John", "", "Smith"},
      {"John Paul van der Berg", "John", "Paul", "van der Berg"},
      {"van Dyke", "van Dyke", "", ""},
      {"Smith", "", "", "Smith"},
      {"Mary - Jane O'Neil", "Mary", "Jane", "O'Neil"},
  };
  // One extractor parses every row, so a part left over from an earlier name would show up where a
  // later row expects an empty string.
  TPIDExtractGeneric extractor;
  for (const Case& c : cases) {
    // A particle after the first word opens the family name, so "van der Berg" stays whole. A name
    // that starts with a particle goes entirely into the given name, a single word counts as the
    // family name, and a hyphen standing alone is dropped.
    Ref<IHL7XPN> xpn = extractor.ParseName(c.name);
    EXPECT_EQ(xpn->GetGivenName(), c.given) << c.name;
    EXPECT_EQ(xpn->GetMiddleName(), c.middle) << c.name;
    EXPECT_EQ(xpn->GetFamilyName(), c.family) << c.name;
  }
}

TEST(ReportExtraction, ThePatientOfAReportHeader) {
  struct Case {
    const char* text;
    const char* family;
    const char* given;
    const char* prefix;
    const char* birth;
    const char* ref;
  } cases[] = {
      {"RE: Mr John SMITH DOB: 12/03/1961 Ref: 12345", "SMITH", "John", "Mr", "19610312", "12345"},
      {"Dear Doctor,\nPatient: Mrs Jane Mary DOE\nD.O.B. 3rd Sept 1945\nThank you", "DOE", "Jane", "Mrs", "19450903",
       ""},
      // A one-word name is no name: the search goes on to the next label.
      {"Name: SMITH\nRE: Ann Lee dob 1/2/99", "Lee", "Ann", "", "19990201", ""},
      {"Nothing to see here", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each text gets a new extractor, so nothing found in one header can satisfy the next row.
    TPIDExtractGeneric extractor;
    extractor.Extract(c.text);
    Ref<IPID> pid = extractor.GetPID();
    EXPECT_EQ(pid->GetPatient_Name(0)->GetFamilyName(), c.family);
    EXPECT_EQ(pid->GetPatient_Name(0)->GetGivenName(), c.given);
    EXPECT_EQ(pid->GetPatient_Name(0)->GetPrefix(), c.prefix);
    // Dates are read day first and stored as year, month, day: "12/03/1961" gives 19610312 and
    // "1/2/99" gives 19990201.
    EXPECT_EQ(pid->GetDate_Of_Birth(), c.birth);
    EXPECT_EQ(pid->GetInternal_ID(0)->GetIDNumber(), c.ref);
  }
  // The extractor lets a bad date escape as an exception; it neither skips the field nor returns a
  // partial patient quietly. ExtractPatient in the model has to catch this.
  TPIDExtractGeneric bad;
  try {
    bad.Extract("RE: Mr John SMITH DOB: 32/03/1961");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Invalid day of month");
  }
}

TEST(ReportExtraction, AddressesInLetterForm) {
  struct Case {
    const char* text;
    const char* street;
    const char* city;
    const char* state;
    const char* postCode;
    const char* phone;
  } cases[] = {
      {"Re: SMITH, 12 Main St, PARRAMATTA 2150. DOB: 12/03/1961\r\n", "12 Main St", "PARRAMATTA", "NSW", "2150", ""},
      {"Re: SMITH, 1 Far Rd, DARWIN 0800. DOB: 12/03/1961\r\n", "1 Far Rd", "DARWIN", "UNKNOWN", "0800", ""},
      {"Dear Dr\r\nRe: John SMITH DOB: 12/03/1961\r\n4 High Street\r\nBRISBANE QLD 4000 Tel: 07 3333 4444\r\n",
       "4 High Street", "BRISBANE", "QLD", "4000", "07 3333 4444"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TXADExtract extractor;
    extractor.Extract(c.text);
    // This has to be an ASSERT, since the lines below read address 0 and make sense only if it
    // exists.
    ASSERT_EQ(extractor.GetCount(), 1);
    EXPECT_EQ(extractor.GetXAD(0)->GetStreetAddress(), c.street);
    EXPECT_EQ(extractor.GetXAD(0)->GetCity(), c.city);
    // A state written in the letter is used as it stands. Without one it comes from the post code:
    // 2150 gives NSW, while 0800 gives UNKNOWN and the address is still kept.
    EXPECT_EQ(extractor.GetXAD(0)->GetState(), c.state);
    EXPECT_EQ(extractor.GetXAD(0)->GetPostCode(), c.postCode);
    Ref<IPID> pid = extractor.GetPID();
    // The count is tested first because a letter without a phone may leave the list empty; such
    // rows expect an empty string.
    EXPECT_EQ(pid->GetPhone_Number_HomeCount() > 0 ? pid->GetPhone_Number_Home(0)->GetFullNumber() : "", c.phone);
  }
  TXADExtract none;
  none.Extract("No letter here\r\n");
  EXPECT_EQ(none.GetCount(), 0);
}

// A staff cache with a fixed list of doctors. Lookups by identifier find nothing, so a provider
// can count as local only through that list or through the ignored numbers in the configuration.
class TPractice : public TebInterfacedObject, public ISTFCache {
 public:
  explicit TPractice(std::vector<std::string> doctors) : doctors_(std::move(doctors)) {}
  Ref<ISTFRecord> FindByIdentifier(std::string_view, std::string_view) override { return {}; }
  std::vector<std::string> PracticeDoctors() override { return doctors_; }

 private:
  std::vector<std::string> doctors_;
};

// Shared between the fixture and the fake finders. The model obtains its finders through the
// makers and the test never holds them, so calls and callbacks are kept here, where the test can
// read the calls and fire the callbacks itself.
struct TFinderLog {
  std::vector<std::string> patients, providers;
  IHL7PatientFinder::TFoundEvent patientFound;
  IHL7ProviderFinder::TFoundEvent providerFound;
};

class TFakePatientFinder : public TebInterfacedObject, public IHL7PatientFinder {
 public:
  // The pointer is not owned. The log is a member of the fixture and so outlives the models
  // declared inside a test body.
  explicit TFakePatientFinder(TFinderLog* log) : log_(log) {}
  void SetOnFound(TFoundEvent e) override { log_->patientFound = std::move(e); }
  // Records the query and returns without an answer. The lookup stays open until the test calls
  // patientFound, which lets it check the model before and after the reply.
  void Find(const std::string& f, const std::string& g, const std::string& b) override {
    log_->patients.push_back(f + "|" + g + "|" + b);
  }
  void Reset() override {}

 private:
  TFinderLog* log_;
};

class TFakeProviderFinder : public TebInterfacedObject, public IHL7ProviderFinder {
 public:
  explicit TFakeProviderFinder(TFinderLog* log) : log_(log) {}
  void SetOnFound(TFoundEvent e) override { log_->providerFound = std::move(e); }
  void FindProvider(const std::string& n, bool async) override {
    log_->providers.push_back(n + (async ? " async" : " sync"));
  }
  void Reset() override {}

 private:
  TFinderLog* log_;
};

class ModelExtraction : public test::ReportingTest {
 protected:
  void SetUp() override {
    test::ReportingTest::SetUp();
    // The makers capture the fixture's address, so TearDown has to clear them; otherwise a later
    // test could call into a destroyed fixture.
    SetPatientFinderMaker([this] { return MakeRef<TFakePatientFinder>(&log_); });
    SetProviderFinderMaker([this] { return MakeRef<TFakeProviderFinder>(&log_); });
  }
  void TearDown() override {
    SetPatientFinderMaker({});
    SetProviderFinderMaker({});
    SetSTFCache({});
    // The configuration outlives the fixture, so ignored numbers left here would change what later
    // tests count as local.
    GetFrameworkConfig()->GetCaptureMessage()->SetIgnoredProvIDs({});
    test::ReportingTest::TearDown();
  }
  // Searches the text of messages but the name of exceptions, and a hit in either is enough.
  bool Logged(const std::string& text) {
    for (const auto& m : report_->Of("message"))
      if (m.text.find(text) != std::string::npos) return true;
    for (const auto& m : report_->Of("exception"))
      if (m.name.find(text) != std::string::npos) return true;
    return false;
  }
  TFinderLog log_;
};

TEST_F(ModelExtraction, ThePatientIsFilledInAndLookedUp) {
  Ref<IGeneralConfig> general = GetFrameworkConfig()->GetGeneralConfig();
  // The authority is shared configuration, so the old value is put back further down. Only EXPECT
  // checks stand in between, because a failing ASSERT would leave the test before the restore.
  Ref<IHL7HD> saved = general->GetPIDEntityIdentifierHD();
  Ref<IHL7HD> surgery = MakeRef<TDefaultHD>();
  surgery->SetNameSpaceID("BAYSIDE SURGERY");
  general->SetPIDEntityIdentifierHD(surgery);
  THL7EditingModel model;
  model.SetOBXText("RE: Mr John SMITH DOB: 12/03/1961 Ref: 12345\nThe report.");
  model.ExtractPatient();
  Ref<IPID> pid = model.GetPID();
  EXPECT_EQ(pid->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  EXPECT_EQ(pid->GetPatient_Name(0)->GetGivenName(), "John");
  EXPECT_EQ(pid->GetPatient_Name(0)->GetPrefix(), "Mr");
  EXPECT_EQ(pid->GetDate_Of_Birth(), "19610312");
  EXPECT_EQ(pid->GetInternal_ID(0)->GetIDNumber(), "12345");
  EXPECT_EQ(GetCXType(pid->GetInternal_ID(0)), cxOtherSurgeryReference);
  EXPECT_EQ(pid->GetInternal_ID(0)->GetAssigningAuthority()->GetNameSpaceID(), "BAYSIDE SURGERY");
  general->SetPIDEntityIdentifierHD(saved);
  // Exactly one query, made of family name, given name and birth date as extracted.
  EXPECT_EQ(log_.patients, (std::vector<std::string>{"SMITH|John|19610312"}));
  // The directory's answer completes the patient.
  THL7ComboBase found;
  found.SetMessageText("MSH|^~\\&|DIR\rPID|1||2123456701^^^AUSHIC^MC||SMITH^JOHN||19610312|M|||1 Long "
                       "Rd^^SYDNEY^NSW^2000");
  // Segment 0 is the MSH header, so the patient segment is number 1.
  Ref<IPID> answer = As<IPID>(found.GetHL7Decoder().GetSegment(1));
  // Sex is blanked first so that the "M" checked below can come only from the answer. The same pid
  // is read afterwards, which shows the answer changes the model's own patient and replaces the
  // letter's reference 12345 as first identifier.
  pid->SetSex("");
  ASSERT_TRUE(log_.patientFound);
  log_.patientFound(answer);
  EXPECT_EQ(pid->GetPatient_Address(0)->GetCity(), "SYDNEY");
  EXPECT_EQ(pid->GetInternal_ID(0)->GetIDNumber(), "2123456701");
  EXPECT_EQ(pid->GetSex(), "M");

  THL7EditingModel quiet;
  // With the lookup off the patient is still filled in from the text, but the finder is not asked,
  // so the log stays at one query.
  quiet.PatientLookup = false;
  quiet.SetOBXText("RE: Mrs Ann LEE DOB: 1/2/1950");
  quiet.ExtractPatient();
  EXPECT_EQ(quiet.GetPID()->GetPatient_Name(0)->GetFamilyName(), "LEE");
  EXPECT_EQ(log_.patients.size(), 1u);
}

TEST_F(ModelExtraction, AnInvalidDayIsLoggedAndTheNamesStay) {
  THL7EditingModel model;
  // The patient has a name beforehand, so the test can tell that a failed extraction copies
  // nothing: day 32 is refused and JONES stays, although SMITH was readable in the text.
  model.SetPIDText("PID|1||||JONES^MARY");
  model.SetOBXText("RE: Mr John SMITH DOB: 32/03/1961");
  EXPECT_NO_THROW(model.ExtractPatient());
  EXPECT_TRUE(Logged("Error extracting demographics"));
  EXPECT_TRUE(Logged("Invalid day of month"));
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");
  // The log names the text's size, never its words.
  for (const auto& m : report_->Of("message")) EXPECT_EQ(m.text.find("SMITH"), std::string::npos);
}

// The letter's address goes into the patient's address list; the phones
// the patient already has are not the letter's to change.
TEST_F(ModelExtraction, TheLettersAddressLeavesThePhonesAlone) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||||JONES^MARY||||||||^PRN^CP^^^^0412345678");  // PID-13: a mobile
  model.SetOBXText("Dear Dr\r\nRe: Mary JONES DOB: 12/03/1961\r\n4 High Street\r\nBRISBANE QLD 4000 Tel: 07 3333 4444\r\n");
  model.ExtractAddresses();
  Ref<IPID> pid = model.GetPID();
  EXPECT_EQ(pid->GetPatient_Address(0)->GetStreetAddress(), "4 High Street");
  EXPECT_EQ(pid->GetPatient_Address(0)->GetCity(), "BRISBANE");
  ASSERT_EQ(pid->GetPhone_Number_HomeCount(), 1);
  // The mobile sits in the seventh component and the first is empty. An empty full number
  // therefore shows that 07 3333 4444 from the letter was not written over it.
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetFullNumber(), "");
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetPhoneNumber(), "0412345678");
  EXPECT_EQ(pid->GetPhone_Number_Home(0)->GetTelecommunicationUseCode(), "PRN");
}

TEST_F(ModelExtraction, ProvidersOfThePracticeIgnoredAndOthers) {
  const std::string ours = ProviderNumber("135790", 'A');
  const std::string referrer = ProviderNumber("246810", 'A');
  const std::string copy = ProviderNumber("112233", 'B');
  const std::string ignored = ProviderNumber("445566", 'B');
  // An empty number would make the texts and lists below meaningless, so the test stops here if
  // any could not be built.
  ASSERT_FALSE(ours.empty() || referrer.empty() || copy.empty() || ignored.empty());
  SetSTFCache(MakeRef<TPractice>(std::vector<std::string>{ours + "^WHO^Doctor"}));
  GetFrameworkConfig()->GetCaptureMessage()->SetIgnoredProvIDs({ignored});
  EXPECT_TRUE(IsLocalProvider(ours));
  // An ignored number counts as local although the practice list does not hold it.
  EXPECT_TRUE(IsLocalProvider(ignored));
  EXPECT_FALSE(IsLocalProvider(referrer));

  TXCNExtract extractor;
  const std::string text = "From Dr Who (" + ours + ")\nReferred by " + referrer + ", copy to " + copy + " and " +
                           ignored + ".\n";
  extractor.Extract(text);
  // The extractor drops the ignored number but keeps the practice's own doctor, in the order of
  // the text. Setting that doctor apart is left to the model.
  EXPECT_EQ(extractor.GetIDList(), (std::vector<std::string>{ours, referrer, copy}));

  THL7EditingModel model;
  model.SetOBXText(text);
  model.ExtractProviders(true);
  // The practice's doctor becomes the interpreter straight from the text, without a query. Only
  // the other two go to the finder, and are asked for with async false.
  EXPECT_EQ(model.GetOBR()->GetPrincipal_Result_Interpreter()->GetName()->GetIDNumber(), ours);
  EXPECT_EQ(log_.providers, (std::vector<std::string>{referrer + " sync", copy + " sync"}));
  EXPECT_EQ(model.GetExtractedProviders(), (std::vector<std::string>{referrer, copy}));
  // The answers: the first is the ordering provider, the next a copy.
  ASSERT_TRUE(log_.providerFound);
  log_.providerFound(XCNFromText(referrer + "^REFER^Rita"));
  log_.providerFound(XCNFromText(copy + "^COPY^Carl"));
  EXPECT_EQ(model.GetOBR()->GetOrdering_Provider(0)->GetFamilyName(), "REFER");
  ASSERT_EQ(model.GetOBR()->GetResult_Copies_ToCount(), 1);
  EXPECT_EQ(model.GetOBR()->GetResult_Copies_To(0)->GetFamilyName(), "COPY");
}

TEST_F(ModelExtraction, HostileTextsEndAndLeaveTheModelUsable) {
  const std::string shapes[] = {
      "RE:", "RE: Mr ", "dob ", "(", "Re: a b c d e f ", " . ", "RE: A'B-C(D)E ", "Patient details ",
      "12/12/", "0123456AB ", "Re:\n", "Mr Mr Mr ", "\t \t", "RE:RE:",
  };
  for (const std::string& shape : shapes) {
    SCOPED_TRACE(shape);
    // Each shape is repeated until the text reaches 204800 bytes; "RE:" takes 68267 copies. Long
    // runs of half-finished matches would expose a search that backtracks without end or recurses
    // too deeply.
    std::string text;
    while (text.size() < 200 * 1024) text += shape;
    THL7EditingModel model;
    model.SetOBXText(text);
    model.ExtractPatient();
    model.ExtractAddresses();
    model.ExtractProviders(true);
    // What was extracted does not matter here. Setting a new patient and reading back "9" shows
    // that the model still works after all three extractions.
    model.SetPIDText("PID|1||9");
    EXPECT_EQ(model.GetPID()->GetInternal_ID(0)->GetIDNumber(), "9");
  }
}

}  // namespace
}  // namespace qv
