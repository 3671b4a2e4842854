// Request-code tables: parsing, filtering, keys, the rows added for tables
// that lack the free thyroid tests, the most-used list in the settings and
// the tests chosen for one order.
#include "clinical/aus_path_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "messaging/messaging_test_support.h"

namespace qv {
namespace {

// Feeds small request-code tables to TAusPathList and follows their rows into request items, a
// memory table and the most-used list. Table puts two header lines, codes and then titles, before
// the quoted, comma-separated rows, so row 0 is the third line of the text. The most-used tests
// pass their counts from one list to the next through the settings storage. TRequestList is tested
// apart, with its question and its error message replaced by callbacks.
std::string Table(const std::vector<std::string>& rows) {
  std::string text = std::string(kAusPathCodesLine) + "\r\n" + kAusPathTitlesLine + "\r\n";
  for (const auto& r : rows) text += r + "\r\n";
  return text;
}

// Tests address these rows by position: UEC 0, FT4 1, TFT 2, FBE 3. The contents matter too: "t4"
// occurs in two rows only, FBE holds doubled quotes, and there is no FT3 row for AddMissingRows to
// find.
const std::vector<std::string> kRows = {
    R"("UEC","UEC","Urea electrolytes creatinine","Blood","","","66512","","","","","")",
    R"("FT4","FT4","Free thyroxine","Blood","","","66719","","","","","")",
    R"("TFT","TFT","Thyroid function","Blood","includes t4","","","","","","","")",
    R"("FBE","FBE","Full blood ""count""","Blood","","","65070","","","","","")",
};

TEST(AusPathList, RowsFieldsAndFilter) {
  TAusPathList list;
  list.SetText(Table(kRows));
  ASSERT_EQ(list.Count(), 4);
  ASSERT_EQ(list.Columns().size(), 12u);
  EXPECT_EQ(list.Columns()[2].Text, "des=Description");
  list.SelectRow(3);
  EXPECT_EQ(list.Field(2), "Full blood \"count\"");
  // An index past the last field reads as empty instead of failing.
  EXPECT_EQ(list.Field(40), "");
  // The width is the length of the longest value in the column, here the 28 characters of the UEC
  // description.
  EXPECT_EQ(list.ColumnWidth(2), static_cast<int>(std::string("Urea electrolytes creatinine").size()));

  // "t4" in any field and any case: FT4's key and TFT's comment.
  list.SetFilter("t4");
  EXPECT_EQ(list.Count(), 2);
  // Filtering moves the selection from row 3 to the first match, and row numbers now count matches
  // only: FT4 is 0 and TFT is 1, which is also what IndexOfKey returns.
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(list.Field(0), "FT4");
  EXPECT_EQ(list.IndexOfKey("tft"), 1);
  list.SetFilter("");
  EXPECT_EQ(list.Count(), 4);

  list.SetFilter("nothing like it");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CurrentRow(), -1);
}

TEST(AusPathList, HeadersOnlyOrNothingGiveNoRows) {
  TAusPathList list;
  list.SetText(std::string(kAusPathCodesLine) + "\n" + kAusPathTitlesLine + "\n");
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(list.Columns().size(), 12u);
  EXPECT_EQ(list.Columns()[1].Text, "cod=");  // the titles are read only with rows
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Columns().empty());
  // A lone line is taken as a header, so it yields no row.
  list.SetText("\"only\"\n");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list.LoadFromFile("/nonexistent/AUSPATH"), std::runtime_error);
}

TEST(AusPathList, KeysMatchTheWholeKeyField) {
  TAusPathList list;
  list.SetText(Table(kRows));
  EXPECT_EQ(list.IndexOfKey("FT"), -1);  // no longer finds "FT4"
  EXPECT_EQ(list.IndexOfKey("ft4"), 1);
  EXPECT_EQ(list.IndexOfKey("FBE"), 3);
}

TEST(AusPathList, FreeThyroidRowsAreAddedOnlyWithUEC) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::string> added;
  } cases[] = {
      {kRows, {"FT3"}},
      {{kRows[0]}, {"FT4", "FT3"}},
      {{kRows[1], kRows[2]}, {}},
  };
  for (const auto& c : cases) {
    TAusPathList list;
    list.SetText(Table(c.rows));
    list.AddMissingRows();
    ASSERT_EQ(list.Count(), static_cast<int>(c.rows.size() + c.added.size()));
    for (size_t i = 0; i < c.added.size(); ++i) {
      const int row = static_cast<int>(c.rows.size() + i);
      Ref<IRequestItem> item;
      // This also makes the row current, which the Field calls below depend on.
      list.MakeRequestItem(row, item);
      EXPECT_EQ(list.Field(0), c.added[i]);
      // Index 12 lies past the twelve titled columns: added rows carry one field more than the
      // header names.
      EXPECT_EQ(list.Field(12), "20080720");
      // The item's code stays empty although the row has a key; the two come from different
      // fields.
      EXPECT_EQ(item->GetCode(), "");
      EXPECT_EQ(item->GetDescription(), c.added[i] == "FT3" ? "Free T3" : "Free T4");
      EXPECT_EQ(item->GetCodingSystem(), "AUSPATH");
    }
  }
}

TEST(AusPathList, RequestItemsCarryTheirRowAndCodingSystem) {
  TAusPathList list;
  // Key and code differ here, so the display text shows that the item takes "123" from the second
  // field and not "K1" from the first. The fifth field names the coding system.
  list.SetText(Table({R"("K1","123","Thing","","SNOMED-CT","","","","","","","")", kRows[0]}));
  Ref<IRequestItem> item;
  list.MakeRequestItem(0, item);
  EXPECT_EQ(item->GetCodingSystem(), "SNOMED-CT");
  EXPECT_EQ(item->GetDisplayText(), "123\tThing");
  EXPECT_EQ(item->GetSourceRow(), list.RowText(0));
  // The override applies to items made after it is set; the UEC row, whose fifth field is empty,
  // then gets LN.
  list.SetCodingSystemOverride("LN");
  list.MakeRequestItem(1, item);
  EXPECT_EQ(item->GetCodingSystem(), "LN");
}

TEST(AusPathList, HostileLinesNeitherCrashNorHang) {
  TAusPathList list;
  // An unclosed quote, bare commas, text after a closing quote and a single quote: each line still
  // counts as one row.
  list.SetText(Table({"\"unterminated", ",,,,", "\"a\"junk,\"b\"", std::string(1, '"')}));
  EXPECT_EQ(list.Count(), 4);
  for (int r = 0; r < 4; ++r) list.SelectRow(r);
  list.SelectRow(2);
  // What stands between a closing quote and the next comma is dropped, so "a"junk reads as a.
  EXPECT_EQ(list.Field(0), "a");
  EXPECT_EQ(list.Field(1), "b");
  list.ColumnWidth(0);
}

TEST(AusPathList, LoadsIntoATable) {
  // The process ID in the name keeps test runs at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("qv_auspath_" + std::to_string(::getpid()));
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(file, std::ios::binary) << Table(kRows);
  TMemTable table;
  TAusPathList::LoadIntoDataSet(file.string(), table);
  ASSERT_EQ(table.FieldCount(), 12);
  EXPECT_EQ(table.Field(2).Name, "des");
  EXPECT_EQ(table.Field(2).DisplayLabel, "Description");
  EXPECT_EQ(table.Field(5).Size, 1);  // an empty column is one wide
  ASSERT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(table.AsString("cod"), "UEC");
  TAusPathList::LoadIntoDataSet(file.string(), table);  // again: emptied, not doubled
  EXPECT_EQ(table.RecordCount(), 4);
  std::filesystem::remove(file);
}

class MostUsed : public test::MessagingTest {};

TEST_F(MostUsed, UsesAreCountedAndSavedMostUsedFirst) {
  TAusPathList source;
  source.SetText(Table(kRows));
  {
    // The enclosing block ends this list before the next one is built, so the later counts can
    // come only from what Save stored.
    TAusPathMRUList mru(&source, 20, shared_);
    ASSERT_EQ(mru.Count(), 0);
    source.SelectRow(0);
    RecordAusPathUse(mru, "UEC", source.RowText(0));
    RecordAusPathUse(mru, "FBE", source.RowText(3));
    RecordAusPathUse(mru, "FBE", source.RowText(3));
    ASSERT_EQ(mru.Count(), 2);
    // A repeated use raises the count instead of adding a row. In memory FBE is still second, in
    // order of first use; sorting by count shows in the saved section.
    mru.SelectRow(1);
    EXPECT_EQ(mru.Field(12), "2");
    mru.Save();
  }
  std::vector<std::string> values;
  shared_->GetGlobalStorage()->ReadSectionValues("AUSPATH", values);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].substr(0, 4), "FBE=");
  EXPECT_EQ(values[1].substr(0, 4), "UEC=");

  // With a limit of 1 only the first saved entry is read, so FBE with its count of 2 stays and UEC
  // is left out.
  TAusPathMRUList again(&source, 1, shared_);
  ASSERT_EQ(again.Count(), 1);
  again.SelectRow(0);
  EXPECT_EQ(again.Field(1), "FBE");
  EXPECT_EQ(again.Field(12), "2");
}

TEST(RequestList, NumbersDatesAndUnspecifiedRequests) {
  TRequestList list;
  list.SetNumberPrefix("77");
  std::string answer = "Special test";
  std::vector<std::string> errors;
  // Answer is captured by reference, so clearing it later changes the reply to the next question.
  list.AskText = [&](const std::string& caption, const std::string& prompt, std::string& value) {
    EXPECT_EQ(caption, "Specify Request");
    EXPECT_EQ(prompt, "Specify Test:");
    value = answer;
    return true;
  };
  list.ShowError = [&](const std::string& m) { errors.push_back(m); };
  auto make = [](const std::string& code) {
    Ref<IRequestItem> i = MakeRef<TRequestItem>();
    i->SetCode(code);
    return i;
  };
  EXPECT_EQ(list.Add(make("FBE")), 0);
  EXPECT_EQ(list.Add(make("NOS")), 1);
  EXPECT_EQ(list.Item(1)->GetDescription(), "Special test");
  answer.clear();
  // An empty answer refuses the request and leaves the list as it was: the next item gets index 2
  // and number 77-3, with no gap.
  EXPECT_EQ(list.Add(make("NOS")), -1);
  EXPECT_EQ(errors, std::vector<std::string>{"You must specify the request!"});
  EXPECT_EQ(list.Add(make("UEC")), 2);
  EXPECT_EQ(list.Item(2)->GetRequestNumber(), "77-3");
  EXPECT_EQ(list.Item(0)->GetRequestDate(), list.Stamp);
  EXPECT_EQ(list.Stamp.size(), 17u);  // yyyymmddhhnn+zzzz

  // A new prefix renumbers the items already in the list, counting from 1.
  list.SetNumberPrefix("88");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Item(i)->GetRequestNumber(), "88-" + std::to_string(i + 1));

  list.KeepDeleted = true;
  // With KeepDeleted set the item is only marked and keeps its place, so the count stays 3; once
  // it is off, the same call removes the item.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.Item(0)->GetDeleted());
  list.SetNumberPrefix("99");  // kept numbers stay while deleted items are kept
  EXPECT_EQ(list.Item(1)->GetRequestNumber(), "88-2");
  list.KeepDeleted = false;
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace qv
