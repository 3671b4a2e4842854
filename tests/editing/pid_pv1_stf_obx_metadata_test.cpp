// Fields by path over the PID, PV1, STF and OBX of an edited message: the
// key tables, the plain rows, the typed items (which a read appends when
// they are missing), the display and titled texts, the locations' facilities
// and the observation's free-text value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/ehr_record.h"
#include "editing/hl7_field_link.h"
#include "editing/obx_metadata.h"
#include "editing/pid_metadata.h"
#include "editing/pv1_metadata.h"
#include "editing/stf_metadata.h"
#include "field_metadata_test_support.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_datatype_support.h"
#include "platform/interfaced.h"

namespace qv {
namespace {

using test::kAll;
using test::kText;
using test::Text;
using test::TextOf;

// "PID|" and the given fields, numbered from 1, the others empty.
std::string PIDText(std::initializer_list<std::pair<int, const char*>> fields) {
  // Index 0 is unused, which lets a field's number be its index; numbers must lie between 1 and
  // 30, as nothing checks them. {5, "X"} gives "PID|||||X" followed by 25 empty fields.
  std::vector<std::string> texts(31);
  for (const auto& [n, text] : fields) texts[static_cast<size_t>(n)] = text;
  std::string result = "PID";
  for (size_t n = 1; n < texts.size(); ++n) result += "|" + texts[n];
  return result;
}

// Gives the type's name and not its value; the tests turn it into a THL7DataType with
// HL7DataTypeOfName and check that the name is known.
std::string TypeOf(const std::string& key) { return key.substr(0, key.find(':')); }
std::string PathOf(const std::string& key) { return key.substr(key.find(':') + 1); }

// Whether the call raises an exception whose message begins with Text.
template <class F>
bool Raises(F call, const std::string& text) {
  // Compares just the first text.size() characters, so a longer message still counts. No exception
  // at all gives false, which makes EXPECT_TRUE fail when a call that should refuse goes through.
  try {
    call();
  } catch (const std::exception& e) {
    return std::string(e.what()).compare(0, text.size(), text) == 0;
  }
  return false;
}

// The four tables share one model, and scratch supplies objects that belong to another message.
// Writing those shows that values are carried across messages.
class PeopleMetadata : public ::testing::Test {
 protected:
  // The date settings and the record source are set through free functions and outlive the
  // fixture. They are reset here because TearDown also runs after an ASSERT has ended a test
  // early.
  void TearDown() override {
    UseFrameworkHL7DateTimeSettings();
    SetEHRRecordSource({});
  }
  std::string Read(TSegmentMetadata& m, const std::string& path, const THL7DataTypes& types = kAll) {
    Ref<IInterface> value;
    m.GetFieldValue(types, path, value);
    return TextOf(value);
  }
  // Returns the object itself where Read would turn it into text. The types have no default, since
  // for several paths they decide which of two objects comes back.
  Ref<IInterface> Object(TSegmentMetadata& m, const std::string& path, const THL7DataTypes& types) {
    Ref<IInterface> value;
    m.GetFieldValue(types, path, value);
    return value;
  }
  // Hands back the names of the fields the table reports as depending on the write; the STF test
  // checks them, such as "Phone_List" after a telephone is written.
  THL7Dependants Write(TSegmentMetadata& m, const std::string& path, const Ref<IInterface>& value,
                       const THL7DataTypes& types = kAll) {
    THL7Dependants dependants;
    m.SetFieldValue(types, path, dependants, value);
    return dependants;
  }
  // The text of the whole message, for showing that a read or a refused write left every segment
  // as it was.
  std::string MessageText() { return model.MainMessage().GetMessageText(); }
  Ref<IPID> Pid() { return model.GetPID(); }

  THL7EditingModelBase model;
  THL7EditingModelBase scratch;  // the source of values written in
  TPIDMetaData pid{&model};
  TPV1MetaData pv1{&model};
  TSTFMetaData stf{&model};
  TOBXMetaData obx{&model};
};

TEST_F(PeopleMetadata, TablesHoldTheirKeysAndEveryPlainKeyReachesItsField) {
  const std::pair<TTableSegmentMetadata*, size_t> tables[] = {{&pid, 114}, {&pv1, 149}, {&stf, 67}, {&obx, 54}};
  for (const auto& [m, count] : tables) {
    EXPECT_EQ(m->GetKeys().size(), count);
    EXPECT_EQ(m->UnreachableKeys(), std::vector<std::string>()) << m->KeyOf(0);
  }
  // Ordinal 46 has no key. That is why the count is 114 while KeyOf(114) below still finds one: 0
  // to 114 is 115 ordinals, less the gap.
  EXPECT_EQ(pid.KeyOf(46), "");
  EXPECT_EQ(pid.KeyOf(45), "dtHL7ID:Patient_Death_Indicator");
  EXPECT_EQ(pid.KeyOf(113), "dtDisplay:Titled_Work_Phone");
  EXPECT_EQ(pv1.KeyOf(22), "dtHL7HD:Assigned_Patient_Location");
  EXPECT_EQ(stf.KeyOf(66), "dtHL7ST:Titled_Fax_Number");
  EXPECT_EQ(obx.KeyOf(53), "dtHL7ST:Abnormal_Flags");
  // The list-filter key is the one the PID's filter builds.
  std::string filter;
  // Setup writes the filter's text into the string, so it outlives the temporary filter object.
  // The table's key, the text built here and the one from the PID's own filter must agree, because
  // a path is looked up by its text.
  MakeRef<THL7ListFilter>()->Setup("Internal_ID_List", dtHL7CX, filter, "UserDefinedID");
  EXPECT_EQ(pid.KeyOf(114), "dtHL7ListFilter:" + filter);
  std::string built;
  pid.ListFilter()->GetKey(built);
  EXPECT_EQ(built, filter);
}

TEST_F(PeopleMetadata, EveryKeyReadsAndEveryWritableTextKeyReadsBackWhatItWrote) {
  // The free-text row depends on the value type, so it is set to one the row serves before the
  // keys are read.
  model.GetOBX()->SetValue_Type("FT");
  for (TTableSegmentMetadata* m : std::initializer_list<TTableSegmentMetadata*>{&pid, &pv1, &stf, &obx}) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      THL7DataType t;
      ASSERT_TRUE(HL7DataTypeOfName(TypeOf(key), t)) << key;
      EXPECT_TRUE(Object(*m, PathOf(key), HL7DataTypes({t}))) << key;
    }
  }
  // The read-only rows: the PID's from 95 on, the STF's titled ones, and the
  // free-text value, whose round trip has a test of its own.
  const std::pair<TTableSegmentMetadata*, int32_t> writable[] = {{&pid, 95}, {&pv1, 149}, {&stf, 62}, {&obx, 52}};
  // Each number is the first ordinal not written. The OBX needs one exception: row 52 is the free
  // text, but row 53, Abnormal_Flags, can be written and lies past the limit. In the other tables
  // 53 is below the limit already, so the exception changes nothing for them.
  for (const auto& [m, end] : writable) {
    for (const auto& [key, ordinal] : m->GetKeys()) {
      THL7DataType t;
      ASSERT_TRUE(HL7DataTypeOfName(TypeOf(key), t));
      if (ordinal >= end && ordinal != 53) continue;
      if (t != dtHL7ST && t != dtHL7TS && t != dtHL7NM && t != dtHL7IS && t != dtHL7SI && t != dtHL7ID) continue;
      if (m == &obx && PathOf(key) == "Value_Type") continue;  // a type no wrapper serves would stay
      // Texts differ by ordinal, for example "19991053" for row 53. They are read back at once,
      // before another key that shares the same item can overwrite them.
      const std::string path = PathOf(key), text = "1999" + std::to_string(1000 + ordinal);
      Write(*m, path, Text(text), HL7DataTypes({t}));
      EXPECT_EQ(Read(*m, path, HL7DataTypes({t})), text) << key;
    }
  }
}

TEST_F(PeopleMetadata, PIDLegalNameIsReadByItsTypeAndWrittenAsTheFirstName) {
  // The seventh component is the name's type. The legal name, L, is put second on purpose, so that
  // finding it by type and taking the first name give different persons.
  model.SetPIDText(PIDText({{5, "JONES^ANN^^^^^A~SMITH^JOHN^^^^^L"}}));
  Ref<IInterface> legal = Object(pid, "Patients_Legal_Name", HL7DataTypes({dtHL7XPN}));
  EXPECT_EQ(As<IHL7XPN>(legal)->GetFamilyName(), "SMITH");
  // The component rows take the first name and not the legal one: JONES here, though the
  // whole-name row above gave SMITH. The next line shows that a path is found whatever its case.
  EXPECT_EQ(Read(pid, "Patients_Legal_Name.FamilyName"), "JONES");
  EXPECT_EQ(Read(pid, "patients_legal_name.givenname"), "ANN");
  // The display text follows the legal name again, and puts the capitals of the message into mixed
  // case.
  EXPECT_EQ(Read(pid, "Patients_Legal_Name.DisplayOnly"), "John Smith");
  Write(pid, "Patients_Legal_Name.GivenName", Text("MARY"));
  EXPECT_EQ(Pid()->GetPatient_Name(0)->GetGivenName(), "MARY");
  EXPECT_EQ(Pid()->GetPatient_Name(1)->GetGivenName(), "JOHN");

  Ref<IHL7XPN> name = scratch.GetPID()->GetPatient_Name(0);
  name->SetFamilyName("BROWN");
  name->SetNameTypeCode("L");
  // The whole name is written to the first repetition even though reading the same path gives the
  // legal one. BROWN replaces JONES, and SMITH stays second.
  Write(pid, "Patients_Legal_Name", name, HL7DataTypes({dtHL7XPN}));
  ASSERT_EQ(Pid()->GetPatient_NameCount(), 2);
  EXPECT_EQ(Pid()->GetPatient_Name(0)->GetFamilyName(), "BROWN");
  EXPECT_EQ(Pid()->GetPatient_Name(1)->GetFamilyName(), "SMITH");
  // A text is not a name object, so the write raises, and the first name must be untouched
  // afterwards.
  EXPECT_THROW(Write(pid, "Patients_Legal_Name", Text("x"), HL7DataTypes({dtHL7XPN})), EIntfCastError);
  EXPECT_EQ(Pid()->GetPatient_Name(0)->GetFamilyName(), "BROWN");

  // Without a legal name a read appends one, for the legal-name row and its
  // display text alike.
  for (const char* path : {"Patients_Legal_Name", "Patients_Legal_Name.DisplayOnly"}) {
    // Set again on each pass, because the first path's read has by then appended a legal name and
    // the second would find it.
    model.SetPIDText(PIDText({{5, "JONES^ANN^^^^^A"}}));
    // The result is dropped; what counts is the side effect. The appended name comes after JONES
    // and carries the type L, so a later read by type finds it instead of adding another.
    Object(pid, path, HL7DataTypes({dtHL7XPN}));
    ASSERT_EQ(Pid()->GetPatient_NameCount(), 2) << path;
    EXPECT_EQ(Pid()->GetPatient_Name(1)->GetNameTypeCode(), "L") << path;
    EXPECT_EQ(Pid()->GetPatient_Name(0)->GetFamilyName(), "JONES") << path;
  }
}

TEST_F(PeopleMetadata, PIDTelephonesAndIdentifiersAreAppendedPresetWhenMissing) {
  // Reading is enough to create the item: the field has one repetition afterwards, already marked
  // as a home phone.
  EXPECT_EQ(Read(pid, "Phone_Home"), "");
  ASSERT_EQ(Pid()->GetPhone_Number_HomeCount(), 1);
  EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(Pid()->GetPhone_Number_Home(0), xtHomePhone));
  Write(pid, "Phone_Home", Text("55551234"));
  // Finds the item by the kind preset on it, so the number and the area code end up in one
  // repetition and the count stays 1.
  Write(pid, "Phone_Home_AreaCode", Text("07"));
  ASSERT_EQ(Pid()->GetPhone_Number_HomeCount(), 1);
  EXPECT_EQ(Pid()->GetPhone_Number_Home(0)->GetPhoneNumber(), "55551234");
  EXPECT_EQ(Pid()->GetPhone_Number_Home(0)->GetAreaCode(), "07");
  EXPECT_EQ(Read(pid, "Titled_Home_Phone"), "Home Phone : 55551234");

  // The mobile and the e-mail address share PID-13 with the home phone.
  Write(pid, "Phone_Mobile", Text("0400000000"));
  Write(pid, "Email_Address", Text("ann@example.org"));
  // Items are appended in the order they were first asked for: home at 0, mobile at 1, e-mail at
  // 2. The checks by index below depend on that order.
  EXPECT_EQ(Pid()->GetPhone_Number_HomeCount(), 3);
  EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(Pid()->GetPhone_Number_Home(1), xtHomeMobile));
  EXPECT_EQ(Pid()->GetPhone_Number_Home(1)->GetPhoneNumber(), "0400000000");
  EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(Pid()->GetPhone_Number_Home(2), xtEMail));
  // The e-mail address is kept in its own component of the telecom, not in the phone number.
  EXPECT_EQ(Pid()->GetPhone_Number_Home(2)->GetEmailAddress(), "ann@example.org");
  EXPECT_EQ(Read(pid, "Email_Address"), "ann@example.org");
  EXPECT_EQ(Read(pid, "Titled_Email"), "Email : ann@example.org");
  EXPECT_EQ(Read(pid, "Titled_Mobile_Phone"), "Mobile Phone : 0400000000");

  // The work phone is PID-14's.
  Write(pid, "Phone_Work", Text("33330000"));
  EXPECT_EQ(Pid()->GetPhone_Number_BusinessCount(), 1);
  EXPECT_EQ(Read(pid, "Titled_Work_Phone"), "Work Phone : 33330000");

  // Identifiers by kind in PID-3, the pension number only under its title.
  Write(pid, "Medicare_Number", Text("2123456701"));
  // A second kind of identifier gets a repetition of its own and leaves the Medicare number in
  // place at index 0.
  Write(pid, "Veterans_DVA_Number", Text("NX123456"));
  EXPECT_EQ(Pid()->GetInternal_IDCount(), 2);
  EXPECT_TRUE(TSpecificCX::IsCompatibleCX(Pid()->GetInternal_ID(0), cxMedicare));
  EXPECT_EQ(Read(pid, "Titled_Medicare_No"), "Medicare : 2123456701");
  EXPECT_EQ(Read(pid, "Titled_DVA_No"), "DVA : NX123456");
  EXPECT_EQ(Read(pid, "Titled_Social_Security_No"), "");  // no pension number: no title alone
  // ItemOfType on the list gives the item for that kind even though the pension number was missing
  // until now, so the title appears as soon as the item has text.
  Pid()->GetInternal_ID_List()->ItemOfType(cxPension)->SetIDNumber("P77");
  EXPECT_EQ(Read(pid, "Titled_Social_Security_No"), "Pension : P77");

  // The alias did not exist, and the write creates it with the type A already set.
  Write(pid, "Primary_Alias.GivenName", Text("NAN"));
  EXPECT_EQ(Pid()->GetPatient_Alias(0)->GetNameTypeCode(), "A");
  EXPECT_EQ(Pid()->GetPatient_Alias(0)->GetGivenName(), "NAN");

  // Items a read appended and left empty go before a result is sent.
  THL7EditingModelBase other;
  // A second, empty model is used so that its items can come from these reads alone. PrepareResult
  // then has to bring all four counts back to 0.
  TPIDMetaData read(&other);
  for (const char* path : {"Phone_Home", "Phone_Work", "Medicare_Number", "Home_Address.City"}) Read(read, path);
  EXPECT_EQ(other.GetPID()->GetPhone_Number_HomeCount(), 1);
  other.PrepareResult();
  EXPECT_EQ(other.GetPID()->GetPhone_Number_HomeCount(), 0);
  EXPECT_EQ(other.GetPID()->GetPhone_Number_BusinessCount(), 0);
  EXPECT_EQ(other.GetPID()->GetInternal_IDCount(), 0);
  EXPECT_EQ(other.GetPID()->GetPatient_AddressCount(), 0);
}

TEST_F(PeopleMetadata, PIDHomeAddressIsTheCurrentOneElseTheFirstElseANewOne) {
  // The seventh component of an address is its type. Neither B nor M is taken as the current
  // address, so the first one serves for reading and for writing.
  model.SetPIDText(PIDText({{11, "1 WORK ST^^BRISBANE^QLD^4000^^B~PO BOX 9^^BRISBANE^QLD^4001^^M"}}));
  EXPECT_EQ(Read(pid, "Home_Address.StreetAddress"), "1 WORK ST");
  Write(pid, "Home_Address.City", Text("SPRING HILL"));
  EXPECT_EQ(Pid()->GetPatient_Address(0)->GetCity(), "SPRING HILL");
  EXPECT_EQ(Pid()->GetPatient_AddressCount(), 2);
  EXPECT_EQ(Read(pid, "Display_Address"), "1 WORK ST SPRING HILL QLD 4000");

  model.SetPIDText(
      PIDText({{5, "SMITH^ANN^^^^^L"}, {11, "1 WORK ST^^BRISBANE^QLD^4000^^B~2 HOME RD^FLAT 3^TOOWONG^QLD^4066^^H"}}));
  Ref<IInterface> home = Object(pid, "Home_Address", HL7DataTypes({dtHL7XAD}));
  EXPECT_EQ(As<IHL7XAD>(home)->GetStreetAddress(), "2 HOME RD");
  // The label takes the legal name, then the second address line before the street, then city,
  // state and postcode together. Every line ends in CR LF, the last one too.
  EXPECT_EQ(Read(pid, "Display_Address_Label"), "Ann Smith\r\nFLAT 3\r\n2 HOME RD\r\nTOOWONG QLD 4066\r\n");
  Ref<IHL7XAD> moved = MakeRef<TDefaultXAD>();
  moved->SetStreetAddress("5 NEW ST");
  // The write goes to the address the read chose, index 1, and not to the first, which must keep
  // "1 WORK ST".
  Write(pid, "Home_Address", moved, HL7DataTypes({dtHL7XAD}));
  EXPECT_EQ(Pid()->GetPatient_Address(1)->GetStreetAddress(), "5 NEW ST");
  EXPECT_EQ(Pid()->GetPatient_Address(0)->GetStreetAddress(), "1 WORK ST");

  // No address at all: reading a single component appends an address of type C, the third case
  // named in the test.
  model.SetPIDText(PIDText({{1, "1"}}));
  EXPECT_EQ(Read(pid, "Home_Address.City"), "");
  ASSERT_EQ(Pid()->GetPatient_AddressCount(), 1);
  EXPECT_EQ(Pid()->GetPatient_Address(0)->GetAddressType(), "C");
}

TEST_F(PeopleMetadata, PIDSexAndBirthDateTexts) {
  // Codes, whole words and either case lead to the same texts. An unknown or empty sex gives an
  // empty text, with no title standing alone and no default pronoun.
  const struct {
    const char* sex;
    const char* gender;
    const char* pronoun;
  } sexes[] = {{"f", "Gender : Female", "she"},
               {"Female", "Gender : Female", "she"},
               {"WOMAN", "Gender : Female", "she"},
               {"GIRL", "Gender : Female", "she"},
               {"m", "Gender : Male", "he"},
               {"U", "", ""},
               {"", "", ""}};
  for (const auto& c : sexes) {
    Pid()->SetSex(c.sex);
    EXPECT_EQ(Read(pid, "Titled_Gender"), c.gender) << c.sex;
    EXPECT_EQ(Read(pid, "He_or_She", HL7DataTypes({dtHL7IS})), c.pronoun) << c.sex;
  }

  // The first hook supplies the date separator; the other two are left null. The day comes first
  // and leading zeros are dropped, so 19700305 reads as 5/3/1970.
  SetHL7DateTimeHooks({[] { return '/'; }, nullptr, nullptr});
  Pid()->SetDate_Of_Birth("19700305");
  EXPECT_EQ(Read(pid, "Display_DOB"), "5/3/1970");
  EXPECT_EQ(Read(pid, "Titled_DOB"), "Date Of Birth : 5/3/1970");
  // The hook is asked on each read and not remembered, so the same stored date now shows dashes.
  SetHL7DateTimeHooks({[] { return '-'; }, nullptr, nullptr});
  EXPECT_EQ(Read(pid, "Display_DOB"), "5-3-1970");
  // An empty date gives an empty text and drops the title as well, as with the sex.
  Pid()->SetDate_Of_Birth("");
  EXPECT_EQ(Read(pid, "Display_DOB"), "");
  EXPECT_EQ(Read(pid, "Titled_DOB"), "");
  // Month 13 and day 45 cannot be converted. The titled text lets the exception out instead of
  // showing an empty date, so callers have to expect it.
  Pid()->SetDate_Of_Birth("19701345");
  EXPECT_THROW(Read(pid, "Titled_DOB"), EHL7DateTimeConversion);

  Pid()->GetNationality()->SetText("Australian");
  Pid()->GetPrimary_Language()->SetText("English");
  EXPECT_EQ(Read(pid, "Titled_Nationality"), "Nationality : Australian");
  EXPECT_EQ(Read(pid, "Titled_Primary_Language"), "Primary Language : English");
}

TEST_F(PeopleMetadata, PIDKeysOfOtherTextTypesNeedTheirTypeAndTheListFilterItsText) {
  // These paths have keys of types that kText does not hold. The same path must fail with kText,
  // naming the field in the message, and succeed with kAll, which shows that the type and not the
  // path was refused.
  for (const char* path : {"Date_Of_Birth", "Patient_Death_Date", "Birth_Order", "County_Code", "Sex", "He_or_She",
                           "Multiple_Birth_Indicator", "Patient_Death_Indicator", "SetID"}) {
    EXPECT_TRUE(Raises([&] { Read(pid, path, kText); }, std::string("Invalid datatype for Field: ") + path));
    EXPECT_NO_THROW(Read(pid, path, kAll)) << path;
  }
  Pid()->SetBirth_Order("2");
  EXPECT_EQ(Read(pid, "Birth_Order", HL7DataTypes({dtHL7NM})), "2");

  model.SetPIDText(PIDText({{3, "123^^^QV&1.2&ISO~456^^^MC"}}));
  const THL7DataTypes filter = HL7DataTypes({dtHL7ListFilter});
  // The path is the filter's whole text: the list, the item type with its pattern, and the field.
  // It is matched as one key, so changing the last part to "OtherID" below makes it invalid.
  Ref<IInterface> list = Object(pid, "Internal_ID_List|dtHL7CX:[*]|UserDefinedID", filter);
  ASSERT_TRUE(Supports<IHL7CXList>(list));
  // Both identifiers come through, although their assigning authorities differ.
  EXPECT_EQ(As<IHL7CXList>(list)->Count(), 2);
  EXPECT_EQ(As<IHL7CXList>(list)->Item(1)->GetIDNumber(), "456");
  EXPECT_TRUE(Raises([&] { Read(pid, "Internal_ID_List|dtHL7CX:[*]|OtherID", filter); },
                     "Invalid datatype for Field: Internal_ID_List|dtHL7CX:[*]|OtherID"));
}

TEST_F(PeopleMetadata, PIDReadOnlyRowsWriteNothing) {
  // Fills the fields behind the derived texts, so that a write which did get through would have
  // something to change and show in the message text.
  model.SetPIDText(PIDText({{3, "123^^^MC"},
                            {5, "SMITH^ANN^^^^^L"},
                            {7, "19700305"},
                            {8, "F"},
                            {11, "1 A ST^^B^Q^4000^^C"},
                            {13, "^PRN^PH^^^07^5555"},
                            {26, "AU"}}));
  const std::string before = MessageText();
  // The list is fetched before its items are set and still holds both when written. It has two
  // citizenships and the message one, so a write that took effect would change the count checked
  // at the end.
  Ref<IHL7CEList> citizens = scratch.GetPID()->GetCitizenship_List();
  scratch.GetPID()->GetCitizenship(0)->SetIdentifier("NZ");
  scratch.GetPID()->GetCitizenship(1)->SetIdentifier("UK");
  for (const auto& [key, ordinal] : pid.GetKeys()) {
    // Rows from 95 on are derived. Writing them is silently ignored: no exception and no change to
    // the message.
    if (ordinal < 95) continue;
    THL7DataType t;
    ASSERT_TRUE(HL7DataTypeOfName(TypeOf(key), t));
    // A list row gets a list and the others a text, so the value is of a fitting kind and a cast
    // error cannot be what stops the write. Both branches have to be a Ref<IInterface> for the
    // conditional to compile.
    const Ref<IInterface> value = t == dtCEList ? Ref<IInterface>(citizens) : Text("x");
    EXPECT_NO_THROW(Write(pid, PathOf(key), value, HL7DataTypes({t}))) << key;
  }
  EXPECT_EQ(MessageText(), before);
  EXPECT_EQ(As<IHL7CEList>(Object(pid, "Citizenship_List", HL7DataTypes({dtCEList})))->Count(), 1);
}

TEST_F(PeopleMetadata, PIDPastHistoryIsAnEmptyTableOutsideTheApplicationServer) {
  // The row gives a table object without rows and not null, so a control can ask for its row count
  // straight away.
  Ref<IInterface> table = Object(pid, "Past_History", HL7DataTypes({dtTextTable}));
  ASSERT_TRUE(Supports<ITextTable>(table));
  EXPECT_EQ(As<ITextTable>(table)->RowCount(), 0);

  // An installed record is not asked here: this program does not show it.
  class TRecord : public TEHRDataNullObject {
   public:
    // Must be false for this record to count as a real one; the check on the object the source
    // returns depends on it.
    bool IsNullObject() override { return false; }
    void PastHistoryTable(Ref<ITextTable>& t) override {
      // One row, so that the table's row count would reveal it if the Past_History row did ask the
      // record.
      t = NewTextTable();
      t->AddRow()->AddCell()->SetCellText("Asthma");
    }
    // Keeps the name from the PID it is given, which later proves that the model's own PID was
    // passed on.
    void UpdatePID(const Ref<IPID>& p) override { family = p->GetPatient_Name(0)->GetFamilyName(); }
    std::string family;
  };
  // Counts the calls of the source. It is 0 after the Past_History read and 1 once the model's
  // record has been asked for with the patient complete.
  int made = 0;
  Ref<TRecord> record = MakeRef<TRecord>();
  // The function holds references to local variables, so it must not be called after this test
  // ends. It is taken out again further down, and by TearDown if an ASSERT stops the test first.
  SetEHRRecordSource([&](const Ref<IPID>&) {
    ++made;
    return Ref<IEHRObject>(record);
  });
  table = Object(pid, "Past_History", HL7DataTypes({dtTextTable}));
  EXPECT_EQ(As<ITextTable>(table)->RowCount(), 0);
  EXPECT_EQ(made, 0);

  // The model's record: the null object until the patient has a name and a
  // date of birth, then the source's, given the model's PID.
  EXPECT_TRUE(GetEHRObject(model)->IsNullObject());
  model.SetPIDText(PIDText({{5, "SMITH^ANN^^^^^L"}, {7, "19700305"}}));
  Ref<IEHRObject> got = GetEHRObject(model);
  EXPECT_FALSE(got->IsNullObject());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(record->family, "SMITH");
  SetEHRRecordSource({});
  Ref<ITextTable> empty;
  // With the source gone, the complete patient gets a record that still creates the table itself.
  // Callers can pass in a null reference.
  GetEHRObject(model)->PastHistoryTable(empty);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->RowCount(), 0);
}

TEST_F(PeopleMetadata, PV1LocationsAndTheirFacilities) {
  Ref<IPV1> visit = model.GetPV1();
  // The room is there to tell the two kinds of write apart: writing the facility keeps it, writing
  // the whole location clears it.
  visit->GetAssigned_Patient_Location()->SetRoom("12");
  visit->GetAssigned_Patient_Location()->GetFacility()->SetNameSpaceID("NORTH");

  // dtHL7HD comes before dtHL7PL: every type gives the facility.
  const Ref<IHL7PL> location = MakeRef<TDefaultPL>();
  location->SetBed("B");
  location->GetFacility()->SetNameSpaceID("SOUTH");
  Ref<IHL7HD> facility = MakeRef<TDefaultHD>();
  facility->SetNameSpaceID("EAST");
  EXPECT_EQ(As<IHL7HD>(Object(pv1, "Assigned_Patient_Location", kAll))->GetNameSpaceID(), "NORTH");
  // With kAll the path means the facility, so a whole location is the wrong kind and raises. The
  // check after the next write shows that the room was not lost.
  EXPECT_THROW(Write(pv1, "Assigned_Patient_Location", location, kAll), EIntfCastError);
  Write(pv1, "Assigned_Patient_Location", facility, kAll);
  EXPECT_EQ(visit->GetAssigned_Patient_Location()->GetRoom(), "12");
  EXPECT_EQ(visit->GetAssigned_Patient_Location()->GetFacility()->GetNameSpaceID(), "EAST");

  // A location control reads and writes all of PV1-3.
  const THL7DataTypes pl = HL7DataTypes({dtHL7PL});
  EXPECT_EQ(As<IHL7PL>(Object(pv1, "Assigned_Patient_Location", pl))->GetRoom(), "12");
  EXPECT_THROW(Write(pv1, "Assigned_Patient_Location", facility, pl), EIntfCastError);
  // The new location has a bed but no room. Room "12" must therefore be gone, since the location
  // is replaced as a whole and not merged.
  Write(pv1, "Assigned_Patient_Location", location, pl);
  EXPECT_EQ(visit->GetAssigned_Patient_Location()->GetRoom(), "");
  EXPECT_EQ(visit->GetAssigned_Patient_Location()->GetBed(), "B");
  EXPECT_EQ(Read(pv1, "Assigned_Patient_Location.NameSpaceID"), "SOUTH");
  // PV1-3 has no key with ".Facility" under any of these type sets, because the plain path already
  // gives the facility when dtHL7HD is allowed.
  for (const THL7DataTypes& types : {kAll, pl, kText, HL7DataTypes({dtHL7HD})})
    EXPECT_TRUE(Raises([&] { Object(pv1, "Assigned_Patient_Location.Facility", types); },
                       "Invalid datatype for Field: Assigned_Patient_Location.Facility"));

  // The other locations' facilities have their own step.
  Write(pv1, "Temporary_Location.UniversalID", Text("1.2.36"));
  EXPECT_EQ(As<IHL7HD>(Object(pv1, "Temporary_Location.Facility", HL7DataTypes({dtHL7HD})))->GetUniversalID(),
            "1.2.36");
  Write(pv1, "Prior_Patient_Location.Facility", facility, HL7DataTypes({dtHL7HD}));
  EXPECT_EQ(visit->GetPrior_Patient_Location()->GetFacility()->GetNameSpaceID(), "EAST");
  EXPECT_EQ(Read(pv1, "Prior_Patient_Location.NameSpaceID"), "EAST");

  // Nothing there: an empty text, and the message as it was.
  const std::string before = MessageText();
  // Unlike the typed items of the PID, a missing component here is read without appending
  // anything: the message text has to be identical before and after.
  EXPECT_EQ(Read(pv1, "Alternate_Visit_ID.AssigningAuthority.NameSpaceID"), "");
  EXPECT_EQ(MessageText(), before);
}

TEST_F(PeopleMetadata, PV1ListsAreReplacedWhole) {
  Ref<IPV1> visit = model.GetPV1();
  // Three old doctors against two new ones, so a replacement by index alone would leave "OLD2"
  // behind.
  for (int i = 0; i < 3; ++i) visit->GetAttending_Doctor(i)->SetFamilyName("OLD" + std::to_string(i));
  Ref<IPV1> source = scratch.GetPV1();
  source->GetAttending_Doctor(0)->SetFamilyName("ONE");
  source->GetAttending_Doctor(1)->SetFamilyName("TWO");
  Write(pv1, "Attending_Doctor_List", source->GetAttending_Doctor_List(), HL7DataTypes({dtXCNList}));
  ASSERT_EQ(visit->GetAttending_DoctorCount(), 2);
  EXPECT_EQ(visit->GetAttending_Doctor(0)->GetFamilyName(), "ONE");
  EXPECT_EQ(visit->GetAttending_Doctor(1)->GetFamilyName(), "TWO");

  // A list of plain strings goes by another type than the composite lists, but is replaced in the
  // same way.
  source->SetContract_Code(0, "C1");
  Write(pv1, "Contract_Code_List", source->GetContract_Code_List(), HL7DataTypes({dtStringList}));
  EXPECT_EQ(visit->GetContract_CodeCount(), 1);
  EXPECT_EQ(visit->GetContract_Code(0), "C1");
}

TEST_F(PeopleMetadata, STFWorkTelecomsAndIdentifiersByTheirKind) {
  Ref<ISTF> staff = model.GetSTF();
  // The read appends an empty work phone, and the titled read after it finds that one: the count
  // is 1, not 2. An item without a number shows no title.
  EXPECT_EQ(Read(stf, "Phone_Work"), "");
  EXPECT_EQ(Read(stf, "Titled_Phone_Work"), "");
  ASSERT_EQ(staff->GetPhoneCount(), 1);
  EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(staff->GetPhone(0), xtWorkPhone));

  // A home phone first: the work phone is the second, and both of its
  // components go there.
  model.ClearSegment("STF");
  // ItemOfType appends a missing kind, so the order of these two calls decides the positions: home
  // at 0, work at 1. The staff reference taken before the segment was cleared is still in use
  // here.
  staff->GetPhone_List()->ItemOfType(xtHomePhone)->SetPhoneNumber("1111");
  staff->GetPhone_List()->ItemOfType(xtWorkPhone)->SetPhoneNumber("2222");
  EXPECT_EQ(Read(stf, "Phone_Work"), "2222");
  // The write names the list as its dependant, because a control showing the whole telephone list
  // would otherwise not learn of the change made through this row.
  EXPECT_EQ(Write(stf, "Phone_Work", Text("55551234")), THL7Dependants({"Phone_List"}));
  Write(stf, "Phone_Work_Area_Code", Text("07"));
  ASSERT_EQ(staff->GetPhoneCount(), 2);
  EXPECT_EQ(staff->GetPhone(0)->GetPhoneNumber(), "1111");
  EXPECT_EQ(staff->GetPhone(1)->GetPhoneNumber(), "55551234");
  EXPECT_EQ(staff->GetPhone(1)->GetAreaCode(), "07");
  EXPECT_EQ(Read(stf, "Titled_Phone_Work"), "Work Phone: 55551234");

  // Each kind has a repetition of its own, which its titled row shows.
  const struct {
    const char* path;
    const char* titled;
    const char* title;
    TXTNType kind;
    const char* text;
  } telecoms[] = {{"Phone_Mobile", "Titled_Phone_Mobile", "Work Mobile:", xtWorkMobile, "0411111111"},
                  {"Beeper", "Titled_Beeper", "Beeper:", xtBeeper, "0722222222"},
                  {"Email_Address", "Titled_Email_Address", "EMail:", xtEMail, "dr@example.org"},
                  {"Fax_Number", "Titled_Fax_Number", "Fax:", xtWorkFax, "0733333333"}};
  for (const auto& t : telecoms) {
    EXPECT_EQ(Write(stf, t.path, Text(t.text)), THL7Dependants({"Phone_List"})) << t.path;
    // None of these kinds exists yet, so the write has to append one and it is the last
    // repetition.
    const Ref<IHL7XTN> last = staff->GetPhone(staff->GetPhoneCount() - 1);
    EXPECT_TRUE(TDefaultXTN::IsCompatibleXTN(last, t.kind)) << t.path;
    // An e-mail address and a phone number are kept in different components, so the check looks
    // where the kind puts its text.
    EXPECT_EQ(t.kind == xtEMail ? last->GetEmailAddress() : last->GetPhoneNumber(), t.text);
    EXPECT_EQ(Read(stf, t.path), t.text);
    EXPECT_EQ(Read(stf, t.titled), std::string(t.title) + " " + t.text);
  }
  // Home and work from above plus the four kinds just written make six, so none of them reused
  // another's repetition.
  EXPECT_EQ(staff->GetPhoneCount(), 6);
  // Goes to the fax item that is already there, found by its kind.
  Write(stf, "Fax_Number_Area_Code", Text("02"));
  EXPECT_EQ(staff->GetPhone_List()->ItemOfType(xtWorkFax)->GetAreaCode(), "02");

  // Titled rows write nothing and name no dependant.
  const std::string before = MessageText();
  for (const char* titled :
       {"Titled_Phone_Work", "Titled_Phone_Mobile", "Titled_Beeper", "Titled_Email_Address", "Titled_Fax_Number"})
    EXPECT_EQ(Write(stf, titled, Text("x")), THL7Dependants()) << titled;
  EXPECT_EQ(MessageText(), before);

  // The staff member's own identifier is appended by the write.
  EXPECT_EQ(staff->GetStaff_ID_CodeCount(), 0);
  EXPECT_EQ(Write(stf, "Quorvane_ID", Text("QV123")), THL7Dependants({"Staff_ID_Code_List"}));
  ASSERT_EQ(staff->GetStaff_ID_CodeCount(), 1);
  EXPECT_TRUE(TSpecificCX::IsCompatibleCX(staff->GetStaff_ID_Code(0), cxQuorvane));
  EXPECT_EQ(staff->GetStaff_ID_Code(0)->GetIDNumber(), "QV123");
  // Another kind of identifier gets its own repetition, and both still read back separately below.
  Write(stf, "Australian_Provider_No", Text("2426621B"));
  EXPECT_EQ(staff->GetStaff_ID_CodeCount(), 2);
  EXPECT_EQ(Read(stf, "Australian_Provider_No"), "2426621B");
  EXPECT_EQ(Read(stf, "Quorvane_ID"), "QV123");
  // An HD has no text to give, so the write raises and the stored identifier keeps its value.
  EXPECT_THROW(Write(stf, "Quorvane_ID", MakeRef<TDefaultHD>()), EIntfCastError);
  EXPECT_EQ(staff->GetStaff_ID_Code(0)->GetIDNumber(), "QV123");
}

TEST_F(PeopleMetadata, STFPracticeAddressIsTheFirstOfficeAddress) {
  Ref<ISTF> staff = model.GetSTF();
  // The field is empty, so writing one component creates the first address, which the list view
  // then shows as item 0.
  Write(stf, "Practice_Address.City", Text("TOOWONG"));
  Ref<IInterface> list = Object(stf, "Office_Home_Address_List", HL7DataTypes({dtXADList}));
  EXPECT_EQ(As<IHL7XADList>(list)->Item(0)->GetCity(), "TOOWONG");
  Write(stf, "Practice_Address.AddressType", Text("O"));
  EXPECT_EQ(staff->GetOffice_Home_Address(0)->GetAddressType(), "O");

  Ref<IHL7XAD> address = MakeRef<TDefaultXAD>();
  address->SetStreetAddress("9 CLINIC RD");
  // The address is replaced as a whole: the new one has no city, so "TOOWONG" must be gone, and
  // the count stays 1 because nothing is appended.
  Write(stf, "Practice_Address", address, HL7DataTypes({dtHL7XAD}));
  EXPECT_EQ(staff->GetOffice_Home_Address(0)->GetStreetAddress(), "9 CLINIC RD");
  EXPECT_EQ(staff->GetOffice_Home_Address(0)->GetCity(), "");
  EXPECT_EQ(staff->GetOffice_Home_AddressCount(), 1);
  // The object read is the message's own.
  As<IHL7XAD>(Object(stf, "Practice_Address", HL7DataTypes({dtHL7XAD})))->SetPostCode("4066");
  EXPECT_EQ(Read(stf, "Practice_Address.PostCode"), "4066");
}

TEST_F(PeopleMetadata, OBXFreeTextValueByValueType) {
  Ref<IOBX> o = model.GetOBX();
  model.MainMessage().GetHL7Message().SetRewritable(true);  // an empty value type is written
  const THL7DataTypes ft = HL7DataTypes({dtHL7FT});
  // For these types the read does not raise but gives the message as the field's text. The
  // comparison minds case: "ft" is not FT.
  const struct {
    const char* type;
    const char* read;
  } unsupported[] = {{"CE", "Unsupported OBX Type: CE"},
                     {"", "Unsupported OBX Type: "},
                     {"ft", "Unsupported OBX Type: ft"},
                     {"NM", "Unsupported OBX Type: NM"}};
  for (const auto& c : unsupported) {
    o->SetValue_Type(c.type);
    o->SetObservation_Value(0, "GLU^Glucose");
    // Taken after the type and value are set, so the comparison covers the read alone.
    const std::string before = MessageText();
    EXPECT_EQ(Read(obx, "Freetext_value", ft), c.read);
    EXPECT_EQ(MessageText(), before);
  }
  // A value type the segment does not know refuses the write, and so does
  // the empty one, which would take no text.
  for (const char* type : {"XX", ""}) {
    o->SetValue_Type(type);
    o->SetObservation_Value(0, "old");
    // Checks that the type was really stored, above all the empty one, since an empty text is kept
    // out of a message that is not rewritable. Otherwise the refusal below would be tested with
    // the type left from before.
    ASSERT_EQ(o->GetValue_Type(), type);
    const std::string before = MessageText();
    EXPECT_TRUE(
        Raises([&] { Write(obx, "Freetext_value", Text("x"), ft); }, std::string("Unknown OBX datatype: ") + type));
    EXPECT_EQ(MessageText(), before);
  }

  o->SetValue_Type("FT");
  // A text with a line break goes into one repetition and comes back with the same CR LF; the
  // model's own text for the OBX agrees.
  Write(obx, "Freetext_value", Text("Line one\r\nLine two"), ft);
  EXPECT_EQ(Read(obx, "Freetext_value", ft), "Line one\r\nLine two");
  EXPECT_EQ(o->GetObservation_ValueCount(), 1);
  EXPECT_EQ(model.GetOBXText(), "Line one\r\nLine two");

  // The same row now follows the ST type: the text is stored as it is in the first observation
  // value.
  o->SetValue_Type("ST");
  Write(obx, "Freetext_value", Text("Normal"), ft);
  EXPECT_EQ(o->GetObservation_Value(0), "Normal");
  EXPECT_EQ(Read(obx, "Freetext_value", ft), "Normal");
  // Only a control that allows FT, or any type, finds it.
  EXPECT_TRUE(Raises([&] { Read(obx, "Freetext_value", kText); }, "Invalid datatype for Field: Freetext_value"));
  EXPECT_EQ(Read(obx, "Freetext_value"), "Normal");
}

TEST_F(PeopleMetadata, OBXFirstAbnormalFlagAndSuffix) {
  Ref<IOBX> o = model.GetOBX();
  // The row stands for repetition 0 of a repeating field. The second flag shows that a write
  // changes the first and keeps the rest.
  o->SetAbnormal_Flags(0, "H");
  o->SetAbnormal_Flags(1, "A");
  EXPECT_EQ(Read(obx, "Abnormal_Flags"), "H");
  Write(obx, "Abnormal_Flags", Text("L"));
  ASSERT_EQ(o->GetAbnormal_FlagsCount(), 2);
  EXPECT_EQ(o->GetAbnormal_Flags(0), "L");
  EXPECT_EQ(o->GetAbnormal_Flags(1), "A");

  o->GetObservation_Identifier()->SetIdentifier("GLU");
  // The suffix is written beside an identifier that already has text. It is read back by path and
  // through the segment's own interface, and the identifier must still read "GLU".
  Write(obx, "ObservationIDSuffix", Text("MAX"));
  EXPECT_EQ(Read(obx, "ObservationIDSuffix"), "MAX");
  EXPECT_EQ(As<IOBXSuffix>(o)->GetObservationIDSuffix(), "MAX");
  EXPECT_EQ(Read(obx, "Observation_Identifier.Identifier"), "GLU");

  Ref<IHL7XCN> observer = scratch.GetOBX()->GetResponsible_Observer();
  observer->SetFamilyName("WHITE");
  // The authority lies one level below the observer. Writing the observer has to carry it along,
  // which the text row and the object row both confirm.
  observer->GetAssigningAuthority()->SetNameSpaceID("AUTH");
  Write(obx, "Responsible_Observer", observer, HL7DataTypes({dtHL7XCN}));
  EXPECT_EQ(Read(obx, "Responsible_Observer.AssigningAuthority.NameSpaceID"), "AUTH");
  EXPECT_EQ(
      As<IHL7HD>(Object(obx, "Responsible_Observer.AssigningAuthority", HL7DataTypes({dtHL7HD})))->GetNameSpaceID(),
      "AUTH");
}

}  // namespace
}  // namespace qv
