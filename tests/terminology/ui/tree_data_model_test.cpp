// The lazy tree model under Qt's model tester: a new root list, rows that
// expand on demand (children asked for once), rows without children, and
// the browse history's rules.
#include "terminology/ui/tree_data_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "qt_test_application.h"
#include "terminology/sm_objects.h"

namespace qv {
namespace {

// A node with Count children of its own kind, counting the questions.
class TNode : public TebInterfacedObject, public ISMTreeData, public ISMConcept {
 public:
  TNode(std::string Id, int Count, int& Asked) : id_(std::move(Id)), count_(Count), asked_(Asked) {}
  int32_t ChildCount() override { return ++asked_, count_; }
  std::string ConceptID() override { return id_; }
  std::string DisplayString(bool WithText) override { return (WithText ? "text " : "") + id_; }
  Ref<ISMConcept> Child(int32_t Index) override {
    return MakeRef<TNode>(id_ + "." + std::to_string(Index), count_ - 1, asked_);
  }
  bool isLeaf() override { return count_ == 0; }
  std::string GetConceptID() override { return id_; }
  std::string GetDescription() override { return id_; }
  std::string GetText() override { return id_; }

 private:
  std::string id_;
  int count_;
  int& asked_;
};

TEST(TreeDataModel, RowsExpandOnDemandUnderQtsRules) {
  TTreeDataModel<ISMTreeData> model(true, nullptr);
  int asked = 0;
  model.SetRoot(MakeRef<TNode>("r", 3, asked));
  ASSERT_EQ(model.rowCount({}), 3);
  const QModelIndex first = model.index(0, 0, {});
  EXPECT_EQ(first.data().toString(), "text r.0");
  EXPECT_TRUE(model.hasChildren(first));
  EXPECT_EQ(model.rowCount(first), 0);  // not fetched yet
  ASSERT_TRUE(model.canFetchMore(first));
  const int before = asked;
  model.fetchMore(first);
  EXPECT_EQ(model.rowCount(first), 2);
  EXPECT_FALSE(model.canFetchMore(first));
  model.fetchMore(first);
  EXPECT_EQ(asked, before + 1);
  // Qt's tester walks (and fetches) the whole tree. Qt 6.4's takes the rows
  // it fetches itself while it checks a reset for a change inside the reset,
  // so it watches no reset.
  auto tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const QModelIndex grandchild = model.index(1, 0, first);
  EXPECT_EQ(model.parent(grandchild), first);
  EXPECT_EQ(model.DataOf(grandchild)->ConceptID(), "r.0.1");
  // A leaf has no rows and nothing to fetch.
  model.fetchMore(model.index(0, 0, first));
  const QModelIndex leaf = model.index(0, 0, model.index(0, 0, first));
  EXPECT_FALSE(model.hasChildren(leaf));
  EXPECT_FALSE(model.canFetchMore(leaf));
  tester.reset();
  model.SetRoot(MakeRef<TNode>("s", 0, asked));
  EXPECT_EQ(model.rowCount({}), 0);
  EXPECT_FALSE(model.hasChildren({}));
  model.SetRoot(nullptr);
  EXPECT_EQ(model.rowCount({}), 0);
  EXPECT_FALSE(model.Root());
}

TEST(BrowseHistory, EachListOnceTheOldestLeaveFirst) {
  TBrowseHistory<ISMTreeData> h;
  EXPECT_FALSE(h.CanGoBack());
  EXPECT_FALSE(h.CanGoForward());
  int asked = 0;
  std::vector<Ref<ISMTreeData>> lists;
  for (int i = 0; i < 22; ++i) lists.push_back(MakeRef<TNode>(std::to_string(i), 0, asked));
  h.Add(lists[0]);
  h.Add(lists[1]);
  h.Add(lists[0]);  // already there: nothing changes, not even the position
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.Position(), 1);
  EXPECT_EQ(h.GoBack().get(), lists[0].get());
  h.MoveToEnd();
  EXPECT_EQ(h.GoBack().get(), lists[1].get());
  for (int i = 2; i < 22; ++i) h.Add(lists[i]);
  EXPECT_EQ(h.Count(), 20);
  EXPECT_EQ(h.Position(), 19);
  while (h.CanGoBack()) h.GoBack();
  EXPECT_EQ(h.GoForward().get(), lists[3].get());
}

}  // namespace
}  // namespace qv
