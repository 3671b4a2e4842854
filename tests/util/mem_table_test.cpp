/*
 * Exercises TMemTable as a cursor over rows in memory: fields are added first, rows go in through
 * Append or Insert, setters and Post, and walks read them back in the order and filter of that
 * cursor. Clones share the rows but keep their own position, order and filter, so several tests
 * change data through one cursor and look through the other. Editing is a state: writes need Edit,
 * Append or Insert before them, and Post or Cancel ends it.
 */
#include "util/mem_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

// Gives each test a new, empty table with three text columns. Field numbers follow the order of
// AddField: Code is 0, Lang 1, Text 2.
class MemTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddField("Code", TMemFieldType::ftString, 255, "Local Code", 5);
    t.AddField("Lang", TMemFieldType::ftString, 20);
    t.AddField("Text", TMemFieldType::ftString, 10);
  }
  // Posts one row and leaves the cursor on it, so a test that cares about the position has to move
  // afterwards.
  void Add(const std::string& code, const std::string& lang, const std::string& text) {
    t.Append();
    t.SetString("Code", code);
    t.SetString("Lang", lang);
    t.SetString("Text", text);
    t.Post();
  }
  // Collects one column in the cursor's current order and filter. It moves the cursor and leaves
  // it at the end; being static, it walks a clone as well as the fixture's table.
  static std::vector<std::string> Walk(TMemTable& c, const std::string& field = "Code") {
    std::vector<std::string> out;
    for (c.First(); !c.Eof(); c.Next()) out.push_back(c.AsString(field));
    return out;
  }
  TMemTable t;
};

TEST_F(MemTableTest, FieldsKeepTheirGridAttributes) {
  EXPECT_EQ(t.FieldCount(), 3);
  EXPECT_EQ(t.Field(0).Label(), "Local Code");
  EXPECT_EQ(t.Field(0).DisplayWidth, 5);
  EXPECT_EQ(t.Field(1).Label(), "Lang");
  // Names are matched without regard to case, which is also why adding "code" below collides with
  // "Code".
  EXPECT_EQ(t.FindField("TEXT"), 2);
  EXPECT_EQ(t.FindField("none"), -1);
  EXPECT_THROW(t.FieldIndex("none"), EMemTableError);
  EXPECT_THROW(t.AddField("code"), EMemTableError);
  Add("a", "en", "x");
  // The columns are fixed once the table holds a row.
  EXPECT_THROW(t.AddField("Later"), EMemTableError);
}

TEST_F(MemTableTest, EmptyTableWalksNothing) {
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  // Record numbers start at 1, so 0 means there is no current row. Reading a column then gives an
  // empty text, while Edit and Delete throw.
  EXPECT_EQ(t.GetRecNo(), 0);
  EXPECT_TRUE(Walk(t).empty());
  EXPECT_EQ(t.AsString("Code"), "");
  EXPECT_THROW(t.Edit(), EMemTableError);
  EXPECT_THROW(t.Delete(), EMemTableError);
}

TEST_F(MemTableTest, TextsAreKeptWholeWhateverTheColumnSize) {
  const std::string multiLine = "first line\r\nsecond line, longer than the column\r\nthird";
  // These are 19 bytes in a column declared with size 10; the size must not cut the stored text.
  const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xBD\xA0\xE5\xA5\xBD";
  Add("at1", "en", multiLine);
  Add("at2", "ru", utf8);
  t.First();
  EXPECT_EQ(t.AsString("Text"), multiLine);
  t.Next();
  EXPECT_EQ(t.AsString("Text"), utf8);
}

TEST_F(MemTableTest, OrderByOneOrMoreColumnsKeepsInsertionOrderForTies) {
  Add("at2", "en", "1");
  Add("at1", "de", "2");
  Add("at1", "en", "3");
  Add("at2", "de", "4");
  EXPECT_EQ(Walk(t, "Text"), (std::vector<std::string>{"1", "2", "3", "4"}));
  t.SetIndexFieldNames("Code");
  // The two at1 rows come first as "2", "3" and the at2 rows follow as "1", "4", each pair in the
  // order it was added.
  EXPECT_EQ(Walk(t, "Text"), (std::vector<std::string>{"2", "3", "1", "4"}));
  t.SetIndexFieldNames("Lang;Code");
  // Lang decides first: de gives "2" (at1) and "4" (at2), then en gives "3" (at1) and "1" (at2).
  EXPECT_EQ(Walk(t, "Text"), (std::vector<std::string>{"2", "4", "3", "1"}));
  EXPECT_EQ(t.GetIndexFieldNames(), "Lang;Code");
  EXPECT_THROW(t.SetIndexFieldNames("Nope"), EMemTableError);
}

TEST_F(MemTableTest, CaseOfTextsDecidesTheOrderUnlessSwitchedOff) {
  Add("b", "", "");
  Add("A", "", "");
  Add("a", "", "");
  t.SetIndexFieldNames("Code");
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"A", "a", "b"}));
  Add("B", "", "");
  // Now A ties with a and b with B, and insertion order settles both ties, so B, added last, ends
  // the list. A comparison by bytes would give A, B, a, b.
  t.SetCaseInsensitiveIndex(true);
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"A", "a", "b", "B"}));
}

TEST_F(MemTableTest, CloneSharesRowsButNotPositionOrderOrFilter) {
  Add("at3", "en", "c");
  Add("at1", "en", "a");
  TMemTable clone;
  clone.CloneCursor(t);
  clone.SetIndexFieldNames("Code");
  // In insertion order the last row is at1, which the clone's order puts first. The same row is
  // therefore record 2 here and record 1 in the clone.
  t.Last();
  ASSERT_TRUE(clone.Locate("Code", {"at1"}));
  EXPECT_EQ(clone.GetRecNo(), 1);
  EXPECT_EQ(t.AsString("Code"), "at1");  // the main cursor stays on its own last row
  EXPECT_EQ(t.GetRecNo(), 2);

  Add("at2", "de", "b");  // a row added through one cursor shows in the other
  EXPECT_EQ(Walk(clone), (std::vector<std::string>{"at1", "at2", "at3"}));
  // The condition is set apart from switching it on, and the filter of the clone must not change
  // what t counts.
  clone.FilterEquals("Lang", "en");
  clone.SetFiltered(true);
  EXPECT_EQ(Walk(clone), (std::vector<std::string>{"at1", "at3"}));
  EXPECT_EQ(t.RecordCount(), 3);
  clone.SetFiltered(false);
  EXPECT_EQ(clone.RecordCount(), 3);
}

TEST_F(MemTableTest, LocateMatchesAllColumnsWithItsOptions) {
  Add("at1", "en", "Heart rate");
  Add("at1", "de", "Herzfrequenz");
  Add("at2", "EN", "Pulse");
  struct Case {
    std::string fields;
    std::vector<std::string> values;
    TMemLocateOptions options;
    bool found;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Code;Lang", {"at1", "de"}, {}, true, "Herzfrequenz"},
      {"Code;Lang", {"AT1", "DE"}, {}, false, ""},
      {"Code;Lang", {"AT1", "DE"}, {TMemLocateOption::loCaseInsensitive}, true, "Herzfrequenz"},
      {"Code;Lang", {"at2", "en"}, {}, false, ""},
      {"Code;Lang", {"at2", "en"}, {TMemLocateOption::loCaseInsensitive}, true, "Pulse"},
      {"Text", {"Heart"}, {}, false, ""},
      {"Text", {"heart"}, {TMemLocateOption::loPartialKey, TMemLocateOption::loCaseInsensitive}, true, "Heart rate"},
  };
  for (const Case& c : cases) {
    // Starting on the last row shows that Locate searches from the top, since the matches in rows
    // 1 and 2 lie behind the cursor. It also gives a failed search a position to keep.
    t.SetRecNo(3);
    EXPECT_EQ(t.Locate(c.fields, c.values, c.options), c.found) << c.fields << " " << c.values[0];
    if (c.found) EXPECT_EQ(t.AsString("Text"), c.text);
    else EXPECT_EQ(t.GetRecNo(), 3) << "a failed locate leaves the cursor where it was";
  }
  // Two columns need two values; a shorter list is an error, not a match on the first column.
  EXPECT_THROW(t.Locate("Code;Lang", {"at1"}), EMemTableError);
}

TEST_F(MemTableTest, NewRecordEventFillsDefaultsTheCallerMayOverwrite) {
  int next = 1;
  // The event has to run before the caller's own writes: if it ran at Post, the second row would
  // end as "at2" instead of "mine".
  t.OnNewRecord = [&next](TMemTable& table) { table.SetString("Code", "at" + std::to_string(next++)); };
  t.Append();
  t.Post();
  t.Append();
  t.SetString("Code", "mine");
  t.Post();
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"at1", "mine"}));
}

TEST_F(MemTableTest, EditPostCancelAndWritingOutsideEditing) {
  Add("at1", "en", "old");
  // The table is browsing after Add's Post, so a write is refused until Edit.
  EXPECT_THROW(t.SetString("Text", "x"), EMemTableError);
  t.Edit();
  t.SetString("Text", "new");
  EXPECT_EQ(t.AsString("Text"), "new");  // the edit buffer reads back
  t.Cancel();
  EXPECT_EQ(t.AsString("Text"), "old");
  t.Edit();
  t.SetString("Text", "new");
  t.First();  // moving posts the pending change
  EXPECT_EQ(t.State(), TMemTableState::dsBrowse);
  EXPECT_EQ(t.AsString("Text"), "new");
  t.Append();
  t.SetString("Code", "at2");
  // Cancelling an appended row drops it altogether, leaving the one row there was.
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(MemTableTest, ARequiredColumnLeftEmptyIsNotPosted) {
  // The flag is set on the existing field after AddField and takes effect at the next Post.
  t.Field(0).Required = true;
  Add("at1", "en", "kept");
  const struct {
    const char* name;
    bool edit;  // change the row, else append one
    std::optional<std::string> code;  // nothing: the column is left null
  } cases[] = {
      {"a new row without the column", false, std::nullopt},
      {"a new row with an empty text", false, ""},
      {"a row emptied in editing", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.edit) {
      t.First();
      t.Edit();
    } else {
      t.Append();
      t.SetString("Text", "refused");
    }
    // Without a value the column stays null, with "" it holds an empty text; a required column
    // refuses both.
    if (c.code) t.SetString("Code", *c.code);
    try {
      t.Post();
      ADD_FAILURE() << "posted";
    } catch (const EMemTableError& e) {
      EXPECT_STREQ(e.what(), "Field 'Code' must have a value");
    }
    EXPECT_NE(t.State(), TMemTableState::dsBrowse) << "the row stays in editing";
    // Needed before Walk: its First would post the pending row and meet the same error again.
    t.Cancel();
    EXPECT_EQ(Walk(t), std::vector<std::string>{"at1"});
  }
  t.Append();
  t.SetString("Code", "at2");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(MemTableTest, EditingAnOrderedColumnFollowsTheRow) {
  Add("at1", "en", "a");
  Add("at2", "en", "b");
  t.SetIndexFieldNames("Code");
  t.First();
  t.Edit();
  t.SetString("Code", "at9");
  t.Post();
  EXPECT_EQ(t.AsString("Text"), "a");
  // Renaming at1 to at9 moves the row behind at2. The cursor goes with it to record 2 instead of
  // staying at position 1 on another row.
  EXPECT_EQ(t.GetRecNo(), 2);
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRowInInsertionOrder) {
  Add("a", "", "");
  Add("c", "", "");
  t.Last();
  // The cursor stands on "c", so the new row lands between "a" and "c", and Post leaves the cursor
  // on it.
  t.Insert();
  t.SetString("Code", "b");
  t.Post();
  EXPECT_EQ(t.AsString("Code"), "b");
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MemTableTest, DeleteMovesToTheNextRowAndEndsAWalk) {
  for (const char* c : {"a", "b", "c", "d"}) Add(c, "", "");
  t.First();
  t.Next();
  t.Delete();
  EXPECT_EQ(t.AsString("Code"), "c");
  EXPECT_FALSE(t.Eof());
  // Deleting every row in a walk ends with an empty table.
  std::vector<std::string> seen;
  // No Next in the loop: Delete already moves to the following row, and a Next on top of it would
  // skip one.
  for (t.First(); !t.Eof();) {
    seen.push_back(t.AsString("Code"));
    t.Delete();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_TRUE(t.IsEmpty());
}

TEST_F(MemTableTest, DeletingTheLastRowEndsTheWalk) {
  for (const char* c : {"a", "b"}) Add(c, "", "");
  t.Last();
  t.Delete();
  // With no next row the cursor falls back to "a" yet reports Eof. Without that, a loop that
  // deletes as it walks would go on to a row it has already passed.
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.AsString("Code"), "a");
}

TEST_F(MemTableTest, RowsDeletedThroughACloneLeaveTheOtherCursorOnARow) {
  for (const char* c : {"a", "b", "c"}) Add(c, "", "");
  TMemTable clone;
  clone.CloneCursor(t);
  t.Last();
  ASSERT_TRUE(clone.Locate("Code", {"c"}));
  clone.Delete();
  // The row under t's cursor was removed through the clone, so t settles on the row before it, now
  // the last.
  EXPECT_EQ(t.AsString("Code"), "b");
  clone.EmptyDataSet();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.AsString("Code"), "");
}

TEST(MemTable, TypedColumnsConvertAndOrderByTheirType) {
  TMemTable t;
  t.AddField("N", TMemFieldType::ftInteger);
  t.AddField("F", TMemFieldType::ftFloat);
  t.AddField("B", TMemFieldType::ftBoolean);
  for (const char* n : {"10", "9", "-1"}) {
    t.Append();
    t.SetString("N", n);
    t.SetValue("F", 1.5);
    t.SetString("B", "true");
    t.Post();
  }
  t.SetIndexFieldNames("N");
  std::vector<int64_t> order;
  for (t.First(); !t.Eof(); t.Next()) order.push_back(t.AsInteger("N"));
  // As texts these would sort "-1", "10", "9"; the integer column compares numbers.
  EXPECT_EQ(order, (std::vector<int64_t>{-1, 9, 10}));
  EXPECT_EQ(t.AsString("F"), "1.5");
  EXPECT_TRUE(t.AsBoolean("B"));
  EXPECT_EQ(t.AsString("B"), "True");
  t.Edit();
  // The refused conversion does not end the editing state, so the next SetValue still works on the
  // same row.
  EXPECT_THROW(t.SetString("N", "ten"), EMemTableError);
  t.SetValue("N", TMemValue{});
  EXPECT_TRUE(t.IsNull("N"));
  t.Post();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(t.RowValue(0, 0)));  // empty values sort first
  // RowValue counts rows from 0, unlike GetRecNo, so with three rows 3 is the first number out of
  // range.
  EXPECT_THROW(t.RowValue(3, 0), EMemTableError);
}

// A row by column numbers is the row Append, SetString and Post make:
// defaults from the new-record event, conversions, the current row.
TEST(MemTable, RowsOfTextsByColumnNumberAreTheRowsMadeByName) {
  TMemTable byName, byNumber;
  for (TMemTable* table : {&byName, &byNumber}) {
    table->AddField("Code");
    table->AddField("N", TMemFieldType::ftInteger);
    table->AddField("Text");
    table->OnNewRecord = [](TMemTable& row) { row.SetString("Text", "default"); };
  }
  const std::vector<std::pair<std::string, std::string>> rows = {{"b", "2"}, {"a", "-7"}, {"", "0"}};
  for (const auto& [code, n] : rows) {
    byName.Append();
    byName.SetString("Code", code);
    byName.SetString("N", n);
    byName.Post();
    byNumber.AppendTexts({{0, code}, {1, n}});
  }
  ASSERT_EQ(byNumber.RecordCount(), byName.RecordCount());
  // RowValue gives the typed value, so a null in one table and an empty text in the other would
  // count as a difference.
  for (int row = 0; row < byName.RecordCount(); ++row)
    for (int field = 0; field < 3; ++field) EXPECT_EQ(byNumber.RowValue(row, field), byName.RowValue(row, field));
  EXPECT_EQ(byNumber.GetRecNo(), byName.GetRecNo());
  EXPECT_EQ(byNumber.State(), TMemTableState::dsBrowse);
  EXPECT_THROW(byNumber.AppendTexts({{3, "x"}}), EMemTableError);
  EXPECT_THROW(byNumber.AppendTexts({{1, "ten"}}), EMemTableError);
}

// Rows that come in their order, with ties, reversed or nearly in order:
// the cursor walks them as a stable sort orders them.
TEST(MemTable, OrderOfRowsThatComeSortedOrNot) {
  const std::vector<std::vector<std::string>> inputs = {
      {"a", "b", "b", "c"}, {"c", "b", "b", "a"}, {"a", "c", "b", "d"}, {"a", "a", "a"}, {"b"}, {}};
  for (const auto& codes : inputs) {
    TMemTable table;
    table.AddField("Code");
    // Seq numbers the rows as they are added, which makes rows with equal codes distinguishable.
    table.AddField("Seq");
    std::vector<std::pair<std::string, std::string>> expected;
    for (size_t i = 0; i < codes.size(); ++i) {
      table.AppendTexts({{0, codes[i]}, {1, std::to_string(i)}});
      expected.emplace_back(codes[i], std::to_string(i));
    }
    // Compares the code alone, leaving ties to the stable sort. For c, b, b, a the expected Seq is
    // 3, 1, 2, 0; simply reversing the rows would give 3, 2, 1, 0.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    table.SetIndexFieldNames("Code");
    std::vector<std::pair<std::string, std::string>> walked;
    for (table.First(); !table.Eof(); table.Next()) walked.emplace_back(table.AsString("Code"), table.AsString("Seq"));
    EXPECT_EQ(walked, expected);
  }
}

}  // namespace
}  // namespace qv
