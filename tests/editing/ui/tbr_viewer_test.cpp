// The tabular reply viewer on a real QTreeWidget: tags and viewers, status
// and date columns, batches, errors and the HD list.
#include "editing/ui/tbr_viewer.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "hl7/hl7_values.h"
#include "hl7/hl7dt_fakes.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// Feeds hand-written HL7 table responses to a TTBRViewer over real QTreeWidgets and reads the
// cells, item data and column widths back. The first test lets the QAK tag pick the tree through a
// callback and rewrites status cells in a second one. The second breaks a response off with an ERR
// segment, then shows an HD list in the same tree. The messages share one header, and their
// segments end in a carriage return.
class THDs : public dtfake::TList<IHL7HDList, IHL7HD> {
 public:
  void RemoveEmpty() override {}
};

const std::string kHead = "MSH|^~\\&|S|S|||20260101||VTR^Q01|1|P|2.3.1\rMSA|AA|1\r";

TEST(TBRViewerTables, StatusAndDateColumnsAndViewersByTag) {
  QTreeWidget fallback, jobs;
  TTBRViewer viewer(&fallback);
  std::vector<std::string> tags;
  // The tree is an in-out argument: "JOBS" redirects the rows, while another tag leaves the
  // argument as the viewer passed it in.
  viewer.OnNeedViewer = [&](TTBRViewer*, const std::string& tag, QTreeWidget*& view) {
    tags.push_back(tag);
    if (tag == "JOBS") view = &jobs;
  };
  // Index and caption are both passed by reference. The caption becomes the cell's text and the
  // changed index the item's UserRole data, so a 2 in the table shows "JOBS state 2" and stores
  // 12.
  viewer.OnTranslateStatus = [](TTBRViewer*, const std::string& tag, int& index, std::string& caption) {
    caption = tag + " state " + std::to_string(index);
    index += 10;
  };
  EXPECT_EQ(viewer.ShowResponse(kHead +
                                "QAK|JOBS|OK\rRDF|3|NAME^ST^5~STATE^NM^3~STARTED^TS^x\r"
                                "RDT|one|2|20260102103000\rRDT|two|x|not a date\r"),
            2);
  EXPECT_EQ(fallback.topLevelItemCount(), 0);
  ASSERT_EQ(jobs.topLevelItemCount(), 2);
  EXPECT_EQ(jobs.headerItem()->text(1), "STATE");
  EXPECT_EQ(jobs.topLevelItem(0)->text(1), "JOBS state 2");
  EXPECT_EQ(jobs.topLevelItem(0)->data(0, Qt::UserRole).toInt(), 12);
  EXPECT_EQ(jobs.topLevelItem(1)->text(1), "JOBS state 0") << "not a number: 0";
  EXPECT_FALSE(jobs.topLevelItem(0)->text(2).isEmpty());
  EXPECT_TRUE(jobs.topLevelItem(1)->text(2).isEmpty()) << "an unreadable date is empty";
  // Width 3 is widened by two; a width that is no number counts 15.
  EXPECT_EQ(jobs.columnWidth(1), jobs.fontMetrics().horizontalAdvance(QString(5, 'A')));
  EXPECT_EQ(jobs.columnWidth(2), jobs.fontMetrics().horizontalAdvance(QString(15, 'A')));

  // A batch: each message's QAK clears its viewer again.
  viewer.ShowResponse(kHead + "QAK|JOBS|OK\rRDF|1|NAME^ST^5\rRDT|a\rRDT|b\r" + kHead +
                      "QAK|JOBS|OK\rRDF|1|NAME^ST^5\rRDT|c\r");
  // Rows a and b of the first message are gone once the second QAK arrives, which leaves one row
  // instead of three.
  ASSERT_EQ(jobs.topLevelItemCount(), 1);
  EXPECT_EQ(jobs.topLevelItem(0)->text(0), "c");

  // No viewer for the tag and none set: the message is skipped.
  TTBRViewer bare;
  bare.OnNeedViewer = viewer.OnNeedViewer;
  EXPECT_EQ(bare.ShowResponse(kHead + "QAK|OTHER|OK\rRDF|1|NAME^ST^5\rRDT|a\r"), 0);
}

TEST(TBRViewerTables, AnErrorKeepsTheRowsShownAndTheHDListHasItsColumns) {
  QTreeWidget view;
  TTBRViewer viewer(&view);
  try {
    // The ERR segment follows two RDT segments, so rows a and b are already in the tree when the
    // exception is thrown. The text after the ampersand in its fourth component becomes the
    // message.
    viewer.ShowResponse(kHead + "QAK|Q|OK\rRDF|1|NAME^ST^5\rRDT|a\rRDT|b\rERR|^^^207&Table gone\r");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Error: Table gone");
  }
  EXPECT_EQ(view.topLevelItemCount(), 2);
  // A tree left with updates disabled would no longer repaint, so the setting has to be restored
  // on the exception path too.
  EXPECT_TRUE(view.updatesEnabled());

  auto list = MakeRef<THDs>();
  auto hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("LAB");
  hd->SetUniversalID("1.2.3");
  hd->SetUniversalIDType("ISO");
  list->items.push_back(Ref<IHL7HD>(hd.get()));
  // The tree still holds one column and two rows from the failed response; the list has to replace
  // both, giving three columns and a single row.
  viewer.ShowHDList(Ref<IHL7HDList>(list.get()));
  ASSERT_EQ(view.columnCount(), 3);
  EXPECT_EQ(view.headerItem()->text(0), "Namespace ID");
  EXPECT_EQ(view.headerItem()->text(1), "Universal ID");
  EXPECT_EQ(view.headerItem()->text(2), "Universal ID Type");
  EXPECT_EQ(view.columnWidth(0), view.fontMetrics().horizontalAdvance(QString(30, 'A')));
  ASSERT_EQ(view.topLevelItemCount(), 1);
  EXPECT_EQ(view.topLevelItem(0)->text(2), "ISO");
}

}  // namespace
}  // namespace qv
