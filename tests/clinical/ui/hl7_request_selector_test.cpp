// The requested-test selector driven through its linked edit: lists loaded
// on the pool arrive on the GUI thread, typing filters the shown list, and
// a choice hands the request on and is counted in the stored most-used list.
#include "clinical/ui/hl7_request_selector.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>
#include <fstream>

#include "clinical/ui/request_lists_test_support.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

const std::string kTable = std::string(kAusPathCodesLine) + "\r\n" + kAusPathTitlesLine + "\r\n" +
                           R"("FBE","FBE","Full blood count","Blood","","","","","","","","")" + "\r\n" +
                           R"("UEC","UEC","Urea electrolytes","Blood","","","","","","","","")" + "\r\n" +
                           R"("FT4","FT4","Free thyroxine","Blood","","","","","","","","")" + "\r\n";

class RequestSelector : public test::RequestListsTest {
 protected:
  RequestSelector() : RequestListsTest(kTable) {}
  void TearDown() override {
    QTRY_VERIFY(!data_ || data_->GetLoaded() || !loading_);
    RequestListsTest::TearDown();
  }
  std::vector<std::string> Shown(THL7RequestSelector& s) {
    std::vector<std::string> rows;
    auto* model = s.VST()->model();
    for (int r = 0; r < model->rowCount(); ++r) rows.push_back(model->index(r, 0).data().toString().toStdString());
    return rows;
  }
  bool loading_ = false;
};

TEST_F(RequestSelector, ListsArriveFilterAndChoicesAreCountedAtOnce) {
  THL7RequestSelector selector(nullptr, data_);
  TebSelectionEdit edit;
  edit.SetSelectionBox(&selector);
  selector.ClearFilterOnSelect = true;
  selector.show();
  EXPECT_EQ(selector.DisplayedType(), rtMRU);
  EXPECT_EQ(selector.ItemCount(), 0);

  loading_ = true;
  selector.LoadLists();
  QTRY_VERIFY(data_->GetLoaded());
  selector.SetDisplayedType(rtLaboratory);
  QTRY_COMPARE(selector.ItemCount(), 3);
  EXPECT_EQ(Shown(selector), (std::vector<std::string>{"Full blood count", "Urea electrolytes", "Free thyroxine"}));
  // Loaded once: a second request queues nothing.
  selector.LoadLists();

  ASSERT_TRUE(test::ShowWindow(&edit));
  ASSERT_TRUE(test::Click(&edit));
  ASSERT_TRUE(test::TypeText("zzz"));
  EXPECT_EQ(selector.ItemCount(), 0);
  ASSERT_TRUE(test::Retype(&edit, ""));
  EXPECT_EQ(selector.ItemCount(), 3);

  std::vector<std::string> made;
  selector.OnRequestMade = [&](QObject*, TCurrentRequestType type, const Ref<IRequestItem>& item) {
    EXPECT_EQ(type, rtLaboratory);
    made.push_back(item->GetCode() + "|" + item->GetCodingSystem());
  };
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(test::TypeText("urea"));
    ASSERT_EQ(selector.ItemCount(), 1);
    ASSERT_TRUE(test::PressKey(Qt::Key_Return));
    EXPECT_EQ(edit.Text(), "");  // the filter is cleared by the choice
  }
  EXPECT_EQ(made, (std::vector<std::string>{"UEC|AUSPATH", "UEC|AUSPATH"}));
  // Counted in the settings with each choice.
  const std::string stored = shared_->GetGlobalStorage()->ReadString("AUSPATH", "UEC", "");
  EXPECT_NE(stored.find("\"Urea electrolytes\""), std::string::npos);
  EXPECT_NE(stored.find(",\"2\""), std::string::npos);

  selector.SetDisplayedType(rtMRU);
  EXPECT_EQ(Shown(selector), std::vector<std::string>{"Urea electrolytes"});
  selector.SetDisplayedType(rtClinical);
  EXPECT_GT(selector.ItemCount(), 0);
}

TEST_F(RequestSelector, ADestroyedSelectorIsNoLongerRefreshed) {
  {
    THL7RequestSelector selector(nullptr, data_);
    EXPECT_TRUE(static_cast<bool>(data_->GetOnChange()));
  }
  EXPECT_FALSE(static_cast<bool>(data_->GetOnChange()));
  loading_ = true;
  data_->Load();
  QTRY_VERIFY(data_->GetLoaded());
  QTest::qWait(20);  // the queued change events run without a receiver
}

}  // namespace
}  // namespace qv
