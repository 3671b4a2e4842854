// The local active model: incoming updates applied to its data model, the
// outgoing ones handed to onDataUpdateAvailable on the GUI thread, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>

#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "forms/ui/local_active_model.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_values.h"
#include "qt_test_application.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

// An incoming update in its simplest form: a path, the version the sender believes is current, and
// one OBX of type ST. Whatever the model has to complain about lands in the public error field, so
// a test that wants to read it must keep its own reference to the update.
class TUpdate : public TebInterfacedObject, public IIncomingUpdate {
 public:
  TUpdate(std::string path, int32_t version) : path_(std::move(path)), version_(version) {
    obx_ = As<IOBX>(THL7ComboBase::NewSegment("OBX", {}));
    obx_->SetValue_Type("ST");
    obx_->SetObservation_Value(0, "typed");
  }
  std::string GetPath() override { return path_; }
  Ref<IInterface> GetSegment() override { return obx_; }
  std::string GetEditedBy() override { return "ann"; }
  int32_t GetVersion() override { return version_; }
  void SetError(const std::string& Text) override { error = Text; }
  std::string error;

 private:
  std::string path_;
  int32_t version_;
  Ref<IOBX> obx_;
};

// One archetype: an entry group with two strings (1.1.1 and 1.1.2).
Ref<IArchetypeCollection> Collection() {
  Ref<IArchetypeCollection> c = MakeRef<TArchetypeCollection>();
  TArchetype* a = c->NewArchetype("openEHR-EHR-OBSERVATION.local.v1");
  a->SetArchetypeID("openEHR-EHR-OBSERVATION.local.v1");
  auto entry = CreateDataGroup(*a);
  entry->SetOpenEHRName("OBSERVATION");
  entry->SetLocalCode("at0000");
  // AddItem takes over the entry, so from here on the group is reached through the returned
  // pointer and not through the moved-from one.
  auto* group = static_cast<TDataGroup*>(a->GetDefinition()->GetRootGroup()->AddItem(std::move(entry)));
  for (const char* code : {"at0001", "at0002"}) {
    auto e = CreateDataElement(*a);
    e->SetOpenEHRName("ELEMENT");
    e->SetLocalCode(code);
    e->SetADLMatchType(TcADLMatchType::mtString);
    group->AddItem(std::move(e));
  }
  return c;
}

TEST(LocalActiveModel, UpdatesReachTheHandlerOnTheGuiThreadInOrder) {
  TQvLocalActiveModel local;
  local.SetCollection(Collection(), 0);
  std::vector<std::string> seen;
  bool onGuiThread = true;
  local.onDataUpdateAvailable = [&](TQvActiveModelBase&, const Ref<IOutGoingUpdate>& u) {
    // The flag is and-ed with its old value, so a single call on another thread keeps it false to
    // the end.
    onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    seen.push_back(u->GetPath() + "@" + std::to_string(u->GetVersion()));
  };
  Ref<IModelRequest> first = local.GetActiveModel()->NewRequest();
  auto u1 = MakeRef<TUpdate>("1.1.1", 0);
  first->SetData(u1);
  local.HandleRequest(first);
  Ref<IModelRequest> second = local.GetActiveModel()->NewRequest();
  second->SetData(MakeRef<TUpdate>("1.1.2", 0));
  local.HandleRequest(second);
  EXPECT_TRUE(seen.empty());  // drained by the channel, not in the call
  // Keeps the event loop running until both updates have arrived; a plain comparison here would
  // still see the empty vector.
  QTRY_COMPARE(seen.size(), size_t{2});
  // Both requests name version 0 and come out as 1. Versions are counted per path, so 1.1.2 is
  // also at 1, not at 2.
  EXPECT_EQ(seen[0], "1.1.1@1");
  EXPECT_EQ(seen[1], "1.1.2@1");
  EXPECT_TRUE(onGuiThread);
  EXPECT_EQ(local.GetActiveModel()->GetResults()->Count(), 0);

  // A stale one fails in the update's own error text; no update leaves.
  Ref<IModelRequest> stale = local.GetActiveModel()->NewRequest();
  // Path 1.1.1 now stands at version 1, so a second update that still claims version 0 is out of
  // date.
  auto u3 = MakeRef<TUpdate>("1.1.1", 0);
  stale->SetData(u3);
  local.HandleRequest(stale);
  // Gives a wrongly queued update its chance to arrive; without it the count below would be 2
  // either way.
  QCoreApplication::processEvents();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_THAT(u3->error, HasSubstr("Current version is 1"));

  TDataItem* item = nullptr;
  // Path 1.1 is the group that holds the two strings. The second lookup fails on the archetype's
  // name, with false and no exception.
  EXPECT_TRUE(local.FindDataItem("openEHR-EHR-OBSERVATION.local.v1", "1.1", item));
  EXPECT_FALSE(local.FindDataItem("openEHR-EHR-OBSERVATION.other.v1", "1", item));
}

TEST(LocalActiveModel, NotifyingWithoutChannelFails) {
  TQvActiveModelBase base;
  try {
    base.PostNotify();
    // FAIL returns from the test, so a PostNotify that comes back without throwing is reported
    // instead of passing unnoticed.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Window handle is invalid");
  }
}

}  // namespace
}  // namespace qv
