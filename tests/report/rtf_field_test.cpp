/*
 * Checks the name, kind and value that TRTFField derives from field instructions, results and form
 * data. Most tests parse RTF through TFieldReader, which opens a field at the field word, passes
 * later words, text and group ends to it, and lets go of it when its own group closes. The field
 * stays reachable in Fields, so it is queried after Parse. Other tests drive a TRTFField by hand
 * and must then call EndGroup themselves where a group would close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/rtf_field.h"
#include "report/rtf_reader.h"

namespace qv {
namespace {

// Feeds fields as the report conversion does: every text to the open field,
// its control words (skipped or not) to it, inner group ends to EndGroup and
// a drop-down's value into the text when the field's own group ends.
class TFieldReader : public TebRTFReader {
 public:
  std::vector<Ref<IRTFField>> Fields;
  std::string Visible;

  // The count check does not stop the test, so an empty list yields a null reference; callers
  // assert on it before they use the field.
  Ref<IRTFField> Only() {
    EXPECT_EQ(Fields.size(), 1u);
    return Fields.empty() ? Ref<IRTFField>() : Fields[0];
  }

 protected:
  bool HandleControlWord(const std::string& word, const std::string& parameter) override {
    if (Current) Current->HandleControlWord(word, parameter);
    if (word != "field") return false;
    // The depth at this word is stored in the field, and GroupClosed later compares against it to
    // tell the field's own group from those inside it.
    Current = MakeRef<TRTFField>(GetDepth());
    Fields.push_back(Current);
    return true;
  }
  // Instructions and form data sit in groups marked with \*, whose words arrive here. Without this
  // forwarding the field would miss its entries and the chosen index.
  void DoSkippedControlWord(const std::string& word, const std::string& parameter) override {
    if (Current) Current->HandleControlWord(word, parameter);
  }
  // Goes to the field but not to Visible, so an instruction such as FORMDROPDOWN is known to the
  // field without showing in the text.
  void DoAnyText(const std::string& text, int32_t kind) override {
    if (Current) Current->AppendText(text);
  }
  void DoText(const std::string& text, int32_t kind) override { Visible += text; }
  void GroupClosed(int32_t newDepth) override {
    if (!Current) return;
    // For a field opened at depth 1, an inner group closes back to 1 and ends a part of the field,
    // while closing to 0 ends the field itself. The drop-down's value has to be read before
    // Current is cleared.
    if (newDepth < Current->GetDepth()) {
      if (Current->IsDropDown()) Visible += Current->GetResult();
      Current = nullptr;
    } else {
      Current->EndGroup();
    }
  }

 private:
  Ref<IRTFField> Current;
};

TEST(RTFField, AMergeFieldHasItsNameAndTheResultAsValue) {
  // Names come out in upper case and without the blank behind them, as ent_given shows. An extra
  // group around the instruction and bold inside the result make no difference.
  const struct {
    const char* rtf;
    const char* name;
    const char* value;
  } cases[] = {
      {"{\\field{\\*\\fldinst MERGEFIELD ENT_FAMILY}{\\fldrslt Smith}}", "ENT_FAMILY", "Smith"},
      {"{\\field{\\*\\fldinst MERGEFIELD ent_given }{\\fldrslt {\\b John}}}", "ENT_GIVEN", "John"},
      // The name ends before its switch ("\\*" arrives as "*").
      {"{\\field{\\*\\fldinst MERGEFIELD ENT_FAMILY \\\\* MERGEFORMAT}{\\fldrslt Smith}}", "ENT_FAMILY", "Smith"},
      {"{\\field{\\*\\fldinst { MERGEFIELD ENT_FAMILY \\\\* MERGEFORMAT }}{\\fldrslt Jones}}", "ENT_FAMILY", "Jones"},
      {"{\\field{\\*\\fldinst MERGEFIELD ENT_TITLE \\\\* Upper}{\\fldrslt Dr}}", "ENT_TITLE", "Dr"},
  };
  for (const auto& c : cases) {
    TFieldReader r;
    r.Parse(c.rtf);
    const Ref<IRTFField> f = r.Only();
    ASSERT_TRUE(f) << c.rtf;
    EXPECT_EQ(f->GetName(), c.name) << c.rtf;
    EXPECT_EQ(f->GetResult(), c.value) << c.rtf;
    EXPECT_FALSE(f->IsDropDown());
  }
}

TEST(RTFField, DatesAreReadWithTheirPicture) {
  // The picture decides which month names are read: MMM takes short ones in either case, MMMM full
  // ones. The day may have a leading zero, and the value is year, month and day in digits. When
  // the date cannot be read, the field still has its name. DATE has no MERGEFIELD in front, so the
  // keyword itself is the name.
  const struct {
    const char* instruction;
    const char* result;
    const char* name;
    const char* value;
  } cases[] = {
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\" \\\\* MERGEFORMAT", "03 Feb 1950", "PAT_BORN", "19500203"},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\"", "3 feb 1950", "PAT_BORN", "19500203"},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMMM yyyy\"", "03 February 1950", "PAT_BORN", "19500203"},
      {"DATE \\\\@ \"d MMMM yyyy\"", "25 December 2026", "DATE", "20261225"},
      // A picture of digits is not read; unreadable dates are logged and give nothing.
      {"MERGEFIELD PAT_BORN \\\\@ \"dd/MM/yyyy\"", "03/02/1950", "PAT_BORN", ""},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\"", "31 Feb 1950", "PAT_BORN", ""},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\"", "03 Foo 1950", "PAT_BORN", ""},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\"", "xx Feb 1950", "PAT_BORN", ""},
      {"MERGEFIELD PAT_BORN \\\\@ \"d MMM yyyy\"", "03", "PAT_BORN", ""},
  };
  for (const auto& c : cases) {
    TFieldReader r;
    r.Parse(std::string("{\\field{\\*\\fldinst ") + c.instruction + "}{\\fldrslt " + c.result + "}}");
    const Ref<IRTFField> f = r.Only();
    ASSERT_TRUE(f) << c.instruction;
    EXPECT_EQ(f->GetName(), c.name) << c.instruction;
    EXPECT_EQ(f->GetResult(), c.value) << c.instruction << " / " << c.result;
  }
}

const char* const kDropDown =
    "{\\field{\\*\\fldinst {FORMDROPDOWN {\\*\\formfield{\\fftype2\\ffres%s\\ffdefres0{\\*\\ffname List}"
    "{\\*\\ffl Alpha}{\\*\\ffl Beta}{\\*\\ffstattext Pick one}}}}}{\\fldrslt }}";

std::string DropDown(const std::string& result) {
  std::string rtf = kDropDown;
  // The %s is a plain mark replaced here, not a printf format. It has to be present in the
  // template, since replace throws when given the position of a failed search.
  rtf.replace(rtf.find("%s"), 2, result);
  return rtf;
}

TEST(RTFField, ADropDownGivesItsChosenEntryOnEveryRead) {
  TFieldReader r;
  r.Parse("Pick: " + DropDown("1"));
  const Ref<IRTFField> f = r.Only();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->IsDropDown());
  EXPECT_EQ(f->GetName(), "FORMDROPDOWN");
  EXPECT_EQ(r.Visible, "Pick: Beta");  // the first read, written into the text
  EXPECT_EQ(f->GetResult(), "Beta");   // a second read used to give "UNVALUED FIELD"
  EXPECT_EQ(f->GetResult(), "Beta");
}

TEST(RTFField, FormFieldIndexesOutsideTheEntriesCountAsAbsent) {
  // The entries have indexes 0 and 1. With 25 and -1 the result is Alpha, the entry that
  // \ffdefres0 names; with 0 Alpha is the choice itself.
  for (const auto& [index, value] : std::vector<std::pair<std::string, std::string>>{
           {"25", "Alpha"}, {"-1", "Alpha"}, {"0", "Alpha"}}) {
    TFieldReader r;
    r.Parse(DropDown(index));
    const Ref<IRTFField> f = r.Only();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetResult(), value) << index;
  }
  TRTFField none(1);
  none.HandleControlWord("formfield", "");
  // Form data without entries gives an empty string, unlike a drop-down with no form data at all,
  // which the next test shows giving a fixed text.
  EXPECT_EQ(none.GetResult(), "");
}

TEST(RTFField, ADropDownWithoutFormDataIsUnvaluedAndStatusTextIsNoResult) {
  TRTFField f(1);
  f.AppendText("fldinst FORMDROPDOWN ");
  f.EndGroup();
  EXPECT_EQ(f.GetResult(), "UNVALUED FIELD");

  TRTFField text(1);
  // The word marks the group that follows as status text, so Type here is left out when the group
  // ends. The next group supplies the result, and the later description does not replace it.
  EXPECT_TRUE(text.HandleControlWord("ffstattext", ""));
  text.AppendText("Type here");
  text.EndGroup();
  text.AppendText("typed");
  text.EndGroup();
  text.AppendText("dropdown list");  // the form field's own description
  text.EndGroup();
  EXPECT_EQ(text.GetResult(), "typed");
  EXPECT_FALSE(text.HandleControlWord("fldrslt", ""));
}

}  // namespace
}  // namespace qv
