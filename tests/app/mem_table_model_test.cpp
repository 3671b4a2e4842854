/*
 * Edits a one-row table through a TMemTableModel and checks that the field's type decides which
 * text is accepted. Refusals arrive through OnError and accepted edits through OnEdited, and the
 * loop compares the errors with each case. The cases share the row, so a refused edit must leave
 * what an earlier case stored.
 */
#include "app/mem_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "platform/ui/qt_text.h"
#include "util/mem_table.h"

namespace qv {
namespace {

TEST(MemTableModel, EditsAreTypedByTheFieldAndBadTextIsRefused) {
  TMemTable table;
  table.AddField("Code", TMemFieldType::ftString, 20, "Local Code");
  table.AddField("Count", TMemFieldType::ftInteger);
  table.AddField("Weight", TMemFieldType::ftFloat);
  table.AddField("Done", TMemFieldType::ftBoolean);
  table.Append();
  table.SetString("Code", "at0001");
  table.SetValue("Count", int64_t{3});
  table.Post();

  TMemTableModel model;
  // Warning mode logs a broken model rule without failing the test.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  QStringList errors;
  int edits = 0;
  model.OnError = [&](const QString& m) { errors << m; };
  model.OnEdited = [&] { ++edits; };
  model.SetTable(&table);
  // A field's label heads its column; without one, its name does.
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Local Code");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Count");

  struct Case {
    int column;
    const char* text;
    const char* shown;  // after the edit
    const char* error;  // empty: accepted
  } cases[] = {
      {1, "12", "12", ""},
      {1, "12abc", "12", "'12abc' is not a whole number"},
      {1, "abc", "12", "'abc' is not a whole number"},
      {1, "99999999999999999999", "12", "'99999999999999999999' is not a whole number"},
      {1, "", "", ""},
      {2, "2.5", "2.5", ""},
      {2, "2,5", "2.5", "'2,5' is not a number"},
      {3, "True", "True", ""},
      {3, "maybe", "True", "'maybe' is not True or False"},
      {0, "Тест", "Тест", ""},
  };
  for (const auto& c : cases) {
    errors.clear();
    const bool ok = model.setData(model.index(0, c.column), QString::fromUtf8(c.text));
    EXPECT_EQ(ok, *c.error == 0) << c.text;
    EXPECT_EQ(model.index(0, c.column).data().toString(), QString::fromUtf8(c.shown)) << c.text;
    EXPECT_EQ(errors, *c.error ? QStringList{c.error} : QStringList{}) << c.text;
    // Accepted or refused, an edit leaves the row out of edit state.
    EXPECT_EQ(table.State(), TMemTableState::dsBrowse) << c.text;
  }
  // The five accepted cases: 12, the empty Count, 2.5, True and Тест.
  EXPECT_EQ(edits, 5);
  model.SetTable(nullptr);
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace qv
