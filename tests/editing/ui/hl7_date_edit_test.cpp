// The HL7-bound date edit: what it shows for a value and what it gives back.
#include "editing/ui/hl7_date_edit.h"

#include <gtest/gtest.h>

#include "../../qt_test_application.h"
#include "type_over.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// Checks THL7DateEdit without a model: SetHL7Value() turns an HL7 value into day-first text, and
// ReadHL7Value() parses the text again or throws. The text is the only thing read back, so what is
// not shown is lost: the 15 seconds of 20270131083015 return as 202701310830.
TEST(HL7DateEdit, ShowsADateShortAndADateTimeWithItsTime) {
  struct Case {
    const char* value;
    const char* shown;
    const char* back;
  } cases[] = {
      {"20270131", "31/01/2027", "20270131"},
      {"202701310830", "31.01.2027 08:30", "202701310830"},
      {"20270131083015", "31.01.2027 08:30", "202701310830"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    THL7DateEdit edit;
    edit.SetHL7Value(c.value);
    EXPECT_EQ(edit.text().toStdString(), c.shown);
    EXPECT_EQ(edit.ReadHL7Value(), c.back);
  }
}

// Slashes, dots and dashes are read day first, while eight or more digits in a row are read as
// HL7, year first, and keep their offset. Blanks alone count as no date.
TEST(HL7DateEdit, ReadsWhatIsTyped) {
  struct Case {
    const char* typed;
    const char* value;
  } cases[] = {
      {"  ", ""},           {"1/2/2027", "20270201"},   {"01.02.2027 7:05", "202702010705"},
      {"29-02-2028", "20280229"}, {"20270131", "20270131"}, {"202701310830+1000", "202701310830+1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    THL7DateEdit edit;
    ASSERT_TRUE(test::PasteOver(&edit, c.typed));
    EXPECT_EQ(edit.text().toStdString(), c.typed);
    EXPECT_EQ(edit.ReadHL7Value(), c.value);
  }
}

TEST(HL7DateEdit, ATextThatIsNoDateIsRefusedByName) {
  for (const char* typed : {"31/02/2027", "tomorrow", "1/1/2027 24:00", "20271301"}) {
    SCOPED_TRACE(typed);
    THL7DateEdit edit;
    ASSERT_TRUE(test::PasteOver(&edit, typed));
    try {
      edit.ReadHL7Value();
      ADD_FAILURE() << "accepted";
    } catch (const EHL7DateTimeConversion& e) {
      EXPECT_EQ(std::string(e.what()), std::string("\"") + typed + "\" is not a valid date");
    }
  }
  THL7DateEdit edit;
  ASSERT_TRUE(test::PasteOver(&edit, "kept"));
  // The value is refused before the text is touched, so a bad value does not wipe what the user
  // sees.
  EXPECT_THROW(edit.SetHL7Value("2027x"), EHL7DateTimeConversion);
  EXPECT_EQ(edit.text().toStdString(), "kept");
}

}  // namespace
}  // namespace qv
