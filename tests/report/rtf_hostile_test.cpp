/*
 * Joins the reader, the section layout and the fields into one small converter, then runs a known
 * letter and 400 random documents through it. Words and text fill the current item, a paragraph or
 * a table, until Next moves it into the section list and puts a new one in its place. Convert adds
 * the last item after parsing, renders the list and appends each field's name and result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "report/rtf_field.h"
#include "report/rtf_reader.h"
#include "report/rtf_section_list.h"
#include "report/rtf_table.h"
#include "util/date_time.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Reader, layout and fields wired together in the plainest way: paragraphs
// at "par", a table from "trowd" until text follows a row, fields at "field".
class TLayoutReader : public TebRTFReader {
 public:
  // Use a new reader for each document, as the tests do: the fields and the table flag keep their
  // values between calls. Adding the last item leaves Current null, and it must be set again
  // before any further parsing.
  std::string Convert(const std::string& rtf) {
    Sections.Clear();
    Current = std::make_unique<TRTFParagraph>(80);
    Parse(rtf);
    Sections.Add(std::move(Current));
    std::string text = Sections.Render();
    for (const Ref<IRTFField>& f : Fields) text += f->GetName() + "=" + f->GetResult();
    return text;
  }

 protected:
  bool HandleControlWord(const std::string& word, const std::string& parameter) override {
    if (Field) Field->HandleControlWord(word, parameter);
    if (word == "field") {
      Field = MakeRef<TRTFField>(GetDepth());
      Fields.push_back(Field);
      return true;
    }
    if (word == "trowd") {
      // A Kind of 1 is a table. A further row finds the table still current and joins it, so one
      // table can take many rows.
      if (Current->Kind() != 1) Next(std::make_unique<TRTFTable>(80));
      InTable = true;
      return true;
    }
    // Does not return here: the current item still has to see the word to finish its row. While
    // the flag is set, \par and \line also go to the item instead of starting a paragraph.
    if (word == "row") InTable = false;
    if ((word == "par" || word == "line") && !InTable) {
      Next(std::make_unique<TRTFParagraph>(80));
      return true;
    }
    if (word == "qr" || word == "qc" || word == "ql") {
      Current->SetAlign(word == "qr" ? 1 : word == "qc" ? 2 : 0);
      return true;
    }
    return Current->HandleControlWord(word, parameter);
  }
  void DoSkippedControlWord(const std::string& word, const std::string& parameter) override {
    if (Field) Field->HandleControlWord(word, parameter);
  }
  void DoAnyText(const std::string& text, int32_t kind) override {
    if (Field) Field->AppendText(text);
  }
  void DoText(const std::string& text, int32_t kind) override {
    // Text after a finished row ends the table. Markup is left out of this, so a bold marker alone
    // between two rows does not split the table.
    if (!InTable && Current->Kind() == 1 && kind != RTF_OUT_MARKUP) Next(std::make_unique<TRTFParagraph>(80));
    Current->AddText(text, kind);
  }
  void CharStateChanged(const TebRTFCharState& oldState, const TebRTFCharState& newState) override {
    if (oldState.Bold != newState.Bold) Current->AddText(newState.Bold ? "\x02" : "\x03", RTF_OUT_MARKUP);
  }
  void GroupClosed(int32_t newDepth) override {
    if (!Field) return;
    if (newDepth < Field->GetDepth()) Field = nullptr;
    else Field->EndGroup();
  }

 private:
  void Next(std::unique_ptr<TRTFSectionItem> item) {
    // The finished item must be moved out first, since assigning to Current would destroy whatever
    // it still owned.
    Sections.Add(std::move(Current));
    Current = std::move(item);
  }

  TRTFSectionList Sections;
  std::unique_ptr<TRTFSectionItem> Current;
  std::vector<Ref<IRTFField>> Fields;
  Ref<IRTFField> Field;
  bool InTable = false;
};

TEST(RTFHostile, ALetterConvertsEndToEnd) {
  TLayoutReader r;
  const std::string text = r.Convert(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc {\\b Report}\\par\\pard Dear "
      "{\\field{\\*\\fldinst MERGEFIELD ENT_FAMILY \\\\* MERGEFORMAT}{\\fldrslt Smith}},\\par"
      "\\trowd\\cellx1000\\cellx2000 Hb\\cell 140\\cell\\row\\pard Done\\par}");
  // The centred heading has 37 + 6 + 37 = 80 columns, so the two bold markers take up no width.
  // The table row is filled to the same width: six characters and 74 blanks.
  EXPECT_EQ(text, std::string(37, ' ') + "\x02" "Report\x03" + std::string(37, ' ') +
                      "\r\nDear Smith,\r\n\r\nHb 140" + std::string(74, ' ') + "\r\n\r\nDone\r\nENT_FAMILY=Smith");
}

TEST(RTFHostile, RandomDocumentsEndWithoutFault) {
  const std::vector<std::string> pieces = {
      "\\par ",   "\\tab ",       "\\cell ",  "\\row ",     "\\trowd ",  "{",        "}",      "\\b ",
      "\\b0 ",    "\\bin3 ",      "\\bin-2 ", "\\'e9",      "\\'",       "\\*",      "\\fldinst MERGEFIELD X ",
      "word ",    "  ",           "\\specialtab ", "\\qr ", "\\qc ",     "\x02",     "\\u233?", "\\field",
      "\\fldrslt ", "\\formfield", "\\ffl ",  "\\ffres1 ",  "\\fonttbl ", "\\\\",     "\\line ", "\\lastrow ",
      std::string(700, 'x'), std::string(300, ' '), "\\tx999999 ", "\xC3\xA9", "\\u", "\\-", "\\~",
  };
  uint32_t seed = 2026;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int round = 0; round < 400; ++round) {
    std::string rtf;
    const int count = 1 + static_cast<int>(next() % 120);
    for (int i = 0; i < count; ++i) rtf += pieces[next() % pieces.size()];
    // Cut somewhere: documents end in the middle of anything.
    rtf.resize(next() % (rtf.size() + 1));
    TLayoutReader r;
    // Unlike the TRTF2Qv test, this one does not accept EAssertionFailed, so a \row outside a
    // table has to pass through the layout without throwing it.
    try {
      r.Convert(rtf);
    } catch (const EConvertError&) {
      // a "\bin" count that is no number
    } catch (const EHL7Exception&) {
      // a table too large to lay out
    }
  }
}

}  // namespace
}  // namespace qv
