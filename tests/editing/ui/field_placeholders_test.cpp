// The starting template of merge fields: what each flag puts into the
// document, and that the fields reach the RTF a template is saved as.
#include "editing/ui/field_placeholders.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include "../../qt_test_application.h"
#include "platform/ui/qt_text.h"
#include "report/rtf2qv.h"
#include "report/ui/hl7_rich_edit.h"

namespace qv {
namespace {

// The merge fields of each paragraph that has any, in order.
std::vector<std::vector<std::string>> FieldsByParagraph(const QTextDocument& document) {
  std::vector<std::vector<std::string>> paragraphs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    std::vector<std::string> fields;
    // Walks the runs of equally formatted text. A merge field is known by its character format,
    // and an empty name means plain text.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const std::string name = MergeFieldName(it.fragment().charFormat());
      if (!name.empty()) fields.push_back(name);
    }
    // Paragraphs without a field are left out, so an index into the result counts paragraphs with
    // fields, not those of the document.
    if (!fields.empty()) paragraphs.push_back(fields);
  }
  return paragraphs;
}

TEST(FieldPlaceholders, EachFlagGivesItsFields) {
  QTextDocument document;
  // Old text is put in first to show that the call replaces the content, even when no flag is set.
  document.setPlainText("an old letter");
  InsertFieldPlaceholders(document, 0);
  EXPECT_TRUE(document.isEmpty()) << "flags 0 leave the document empty";

  document.setPlainText("an old letter");
  InsertFieldPlaceholders(document, kPlaceholderPastHistory);
  EXPECT_EQ(FieldsByParagraph(document),
            (std::vector<std::vector<std::string>>{{"ZFD|SIMPLE^^L|sPID|dtTextTable|Past_History"}}));
  EXPECT_EQ(FromQString(document.toPlainText()).find("old letter"), std::string::npos);

  // The document still holds the past history from the call before. A count of 12 and not 13 shows
  // that it was replaced, not added to.
  InsertFieldPlaceholders(document, kPlaceholderFields);
  const auto paragraphs = FieldsByParagraph(document);
  // Stops the test on another count, because front, back and index 2 below need the entries to
  // exist.
  ASSERT_EQ(paragraphs.size(), 12u);
  for (const auto& fields : paragraphs) EXPECT_EQ(fields.size(), 1u) << "one field a paragraph";
  EXPECT_EQ(paragraphs.front()[0], "sPID;dtDisplay;Display_Address_Label");
  EXPECT_EQ(paragraphs[2][0], "sPID;dtDisplay;Display_DOB");
  EXPECT_EQ(paragraphs.back()[0], "ZFD|SIMPLE^^L|sPID|dtTextTable|Past_History");
  EXPECT_NE(document.toPlainText().indexOf("Observation Date"), -1) << "each field shows its caption";
  EXPECT_NE(document.toPlainText().indexOf("Past History"), -1);
}

TEST(FieldPlaceholders, TheFieldsReachTheRTF) {
  QTextDocument document;
  InsertFieldPlaceholders(document, kPlaceholderFields);
  const std::string rtf = DocumentToRTF(document);
  TRTF2Qv reader;
  const std::string text = reader.Convert(rtf);
  // One field for each paragraph counted in the test above, and in the same order: index 2 is the
  // date of birth in both.
  ASSERT_EQ(reader.FieldCount(), 12);
  // The reader gives names in capitals.
  EXPECT_EQ(reader.GetField(2)->GetName(), "SPID;DTDISPLAY;DISPLAY_DOB");
  // The result is the caption that stands in the document in the field's place.
  EXPECT_EQ(reader.GetField(2)->GetResult(), "DOB");
  EXPECT_EQ(reader.GetField(11)->GetName(), "ZFD|SIMPLE^^L|SPID|DTTEXTTABLE|PAST_HISTORY");
  EXPECT_NE(text.find("Patient Name"), std::string::npos);
}

}  // namespace
}  // namespace qv
