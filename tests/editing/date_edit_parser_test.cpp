// Dates as users type them read into HL7 date-time text, and the tables of
// the date grammar.
#include "editing/date_edit_parser.h"

#include <gtest/gtest.h>

#include "parser/ss_lex_table.h"
#include "parser/ss_yacc_table.h"
#include "platform/resources.h"

namespace qv {
namespace {

// Ties the embedded tables to the grammar by their size: tables built from another grammar would
// most likely differ here, before the parsing tests fail in less obvious ways. The lexer must hold
// exactly one list, which is asserted before list 0 is read.
TEST(DateEditParser, TablesHaveTheGrammarsFigures) {
  auto yacc = SSYaccTable::CreateFromResource("BIN", "DATEEDITYACC");
  EXPECT_EQ(yacc->ProductionCount(), 32);
  EXPECT_EQ(yacc->StateCount(), 45);
  EXPECT_EQ(yacc->ConflictCount(), 0);
  auto lex = SSLexTable::CreateFromResource("BIN", "DATEEDITLEX");
  ASSERT_EQ(lex->Count(), 1);
  EXPECT_EQ(lex->GetList(0).StateCount(), 105);
}

// Numeric dates are read day first, so 05/06/2008 is 5 June. Parts not typed are left off the HL7
// text instead of being filled with zeros: 12/2008 gives 200812. The day is held to a range but
// not to its month, which is why 31/02/2008 passes.
TEST(DateEditParser, TypedDatesAndTimes) {
  struct Case {
    const char* typed;
    const char* hl7;
  } cases[] = {
      {"25/12/2008", "20081225"},
      {"25 / 12 . 2008", "20081225"},
      {"05/06/2008", "20080605"},
      {"5.6.2008", "20080605"},
      {"3-2008", "200803"},
      {"12/2008", "200812"},
      {"2008", "2008"},
      {"Dec 25th 2008", "20081225"},
      {"december 25 2008", "20081225"},
      {"DEC 25 2008", "20081225"},
      {"Dec 5 2008", "20081205"},
      {"Dec 2008", "200812"},
      {"march 1st 2008", "20080301"},
      {"25/12/2008 9:30 pm", "200812252130"},
      {"5.6.2008 9:30pm", "200806052130"},
      {"25/12/2008 10:05am", "200812251005"},
      {"25/12/2008 14:45", "200812251445"},
      {"25/12/2008 9:5", "200812250905"},
      {"25/12/2008 0:00", "200812250000"},
      {"25/12/2008 12:15 AM", "200812250015"},
      {"25/12/2008 12:15 PM", "200812251215"},
      {"31/02/2008", "20080231"},
      {"19/12/1999", "19991219"},
  };
  for (const Case& c : cases) {
    // Both strings start with old content to show that a success overwrites the result and empties
    // the error.
    std::string hl7 = "stale", error = "stale";
    EXPECT_TRUE(CreateDateEditParser()->ParseToHL7(c.typed, hl7, error)) << c.typed << ": " << error;
    EXPECT_EQ(hl7, c.hl7) << c.typed;
    EXPECT_EQ(error, "") << c.typed;
  }
}

// Among the reasons for refusal are a day before a month's name, a two-digit year, years such as
// 1850 and 2100, hour 24, and pm after a 24-hour time. 12/13/2008 fails because the second number
// is the month.
TEST(DateEditParser, RefusedTexts) {
  for (const char* typed : {"25 Dec 2008", "1850", "2100", "25/12/08", "32/12/2008", "", "abc", "25/12/2008 24:00",
                            "25/12/2008 13:00 pm", "am", "25/12/2008 9:30 pm 2008", "12/13/2008"}) {
    std::string hl7 = "stale", error;
    EXPECT_FALSE(CreateDateEditParser()->ParseToHL7(typed, hl7, error)) << typed << " gave " << hl7;
    EXPECT_EQ(hl7, "") << typed;
    EXPECT_NE(error, "") << typed;
  }
  // Parse reports by exception what ParseToHL7 reports by returning false.
  EXPECT_THROW(CreateDateEditParser()->Parse("25 Dec 2008"), EDateTimeConvertError);
}

TEST(DateEditParser, PartsByPosition) {
  Ref<IDateEditParser> p = CreateDateEditParser();
  uint16_t y, m, d, h, n, s;
  std::string error;
  ASSERT_TRUE(p->ParseToParts("25/12/2008 9:30 pm", y, m, d, h, n, s, error));
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s}), (std::vector<int>{2008, 12, 25, 21, 30, 0}));
  ASSERT_TRUE(p->ParseToParts("12/2008", y, m, d, h, n, s, error)) << "one parser reads many texts";
  // A part that was not typed comes back as 0, so midnight and no time at all look the same to a
  // caller.
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s}), (std::vector<int>{2008, 12, 0, 0, 0, 0}));
  EXPECT_FALSE(p->ParseToParts("1850", y, m, d, h, n, s, error));
  // A refusal zeroes the parts, so the 2008 and 12 of the text before do not linger.
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s}), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_NE(error, "");
}

TEST(DateEditParser, TokenNames) {
  Ref<IDateEditParser> p = CreateDateEditParser();
  p->Parse("2008");
  SSLex* l = p->GetLex();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->TokenName(kDateDay), "Day");
  EXPECT_EQ(l->TokenName(kDateTime12_2), "Time12_2");
  EXPECT_EQ(l->TokenName(kDateDEC), "DEC");
  EXPECT_EQ(l->TokenName(kDatePM), "PM");
  EXPECT_EQ(l->TokenName(-1), "eof");
  EXPECT_EQ(l->TokenName(-2), "%error");
  // A number without a token yields this text and does not raise.
  EXPECT_EQ(l->TokenName(73), "Token Not Found");
}

// For pm 12 is added unless the hour is already 12, so 9:30pm gives 2130 and 12:00pm stays 1200,
// while 12:00AM becomes 0000. Hour and minute are each padded to two digits, so 9:5 reads as 0905.
TEST(DateEditParser, TimeConversions) {
  struct Case {
    const char* time;
    bool twelve;
    const char* hhnn;
  } cases[] = {{"9:30pm", true, "2130"}, {"10:05am", true, "1005"}, {"12:00AM", true, "0000"},
               {"12:00pm", true, "1200"}, {"9:05", false, "0905"},  {"9:5", false, "0905"},
               {"23:59", false, "2359"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.twelve ? Convert12HourTime(c.time) : Convert24HourTime(c.time), c.hhnn) << c.time;
}

}  // namespace
}  // namespace qv
