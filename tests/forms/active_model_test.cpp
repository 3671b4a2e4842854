// The active model: requests run on its worker thread, waited for or
// posted, results collected, the request pool, and the failures a caller
// sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "forms/active_model.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using ::testing::HasSubstr;

// Waits until the model has collected Count results (five seconds at most).
bool WaitForResults(IActiveModel& model, int32_t count) {
  // The collected count is read anew on each pass, so the wait ends within about 10 ms of the last
  // result arriving.
  for (int i = 0; i < 500 && model.GetResults()->Count() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Counts once more, because a result may have arrived during the last sleep; false means the
  // wait ran out.
  return model.GetResults()->Count() >= count;
}

TEST(ActiveModel, TheBuiltInProcessingAddsAHundred) {
  auto model = MakeRef<TebActiveModel>();
  Ref<IModelRequest> request = model->NewRequest();
  request->GetParams().Add("Index", NewOCLInteger(5));
  Ref<IModelResult> result = model->Call(request);
  ASSERT_NE(result->GetParams().Find("Result"), nullptr);
  EXPECT_EQ(result->GetParams().Find("Result")->AsInteger(), 105);
  EXPECT_FALSE(result->HasError());
  // The request went back to the pool, reset.
  EXPECT_EQ(model->PoolCount(), 1u);
  EXPECT_FALSE(request->GetWaited());

  // The parameter "Index" is what gives an answer: 5 becomes 105 above, while a request without it
  // ends normally with an empty result.
  Ref<IModelResult> none = model->Call(model->NewRequest());
  EXPECT_EQ(none->GetParams().Count(), 0);
}

TEST(ActiveModel, PostedResultsAreCollectedAndThePoolStaysSmall) {
  auto model = MakeRef<TebActiveModel>();
  std::vector<Ref<IModelRequest>> requests;
  for (int i = 0; i < 25; ++i) requests.push_back(model->NewRequest());
  for (int i = 0; i < 25; ++i) {
    requests[static_cast<size_t>(i)]->GetParams().Add("Index", NewOCLInteger(i));
    model->Post(requests[static_cast<size_t>(i)]);
  }
  ASSERT_TRUE(WaitForResults(*model, 25));
  // Result i must be i + 100, so results are collected in the order in which the requests were
  // posted.
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(model->GetResults()->Get(i)->GetParams().Find("Result")->AsInteger(), i + 100);
  // 25 requests were finished, yet the pool holds no more than its limit.
  EXPECT_EQ(model->PoolCount(), TebActiveModel::kPoolLimit);
}

TEST(ActiveModel, AStoppedModelRefusesCalls) {
  auto model = MakeRef<TebActiveModel>();
  model->Stop();
  Ref<IModelRequest> request = model->NewRequest();
  try {
    model->Call(request);
    FAIL() << "no exception";
  } catch (const EHL7FailedMethod& e) {
    EXPECT_THAT(e.what(), HasSubstr("Active Model Method call failed"));
  }
  // A refused request isn't reset: it keeps its waited flag and its model, unlike the finished
  // request in the first test, whose flag was cleared.
  EXPECT_TRUE(request->GetWaited());
  EXPECT_EQ(request->GetModel().get(), static_cast<IActiveModel_Int*>(model.get()));
  EXPECT_THROW(model->Post(request), EHL7FailedMethod);
  // Stopping isn't final. After Start the same request object goes through.
  model->Start();
  EXPECT_NO_THROW(model->Call(request));
}

TEST(ActiveModel, FailuresTravelInTheResult) {
  auto model = MakeRef<TebActiveModel>();
  model->SetOnProcess([](IActiveModel&, const Ref<IModelRequest>&) { throw std::runtime_error("boom"); });
  // Call returns normally although the handler threw; the caller learns of it through HasError or
  // by letting RaiseIfError throw.
  Ref<IModelResult> waited = model->Call(model->NewRequest());
  EXPECT_TRUE(waited->HasError());
  EXPECT_THROW(waited->RaiseIfError(), std::exception);

  // Without a waiting caller the error still comes back as a result.
  model->Post(model->NewRequest());
  ASSERT_TRUE(WaitForResults(*model, 1));
  Ref<IModelResult> posted = model->GetResults()->Get(0);
  EXPECT_TRUE(posted->HasError());
  EXPECT_THAT(posted->GetError(), HasSubstr("boom"));
}

TEST(ActiveModel, ACallThatTimesOutSaysSo) {
  auto model = MakeRef<TebActiveModel>();
  std::mutex lock;
  std::condition_variable cv;
  bool release = false;
  // The handler holds the worker until release is set, so Call can end only by its timeout.
  model->SetOnProcess([&](IActiveModel&, const Ref<IModelRequest>&) {
    std::unique_lock<std::mutex> hold(lock);
    cv.wait(hold, [&] { return release; });
  });
  model->CallTimeout = 50;
  Ref<IModelResult> result = model->Call(model->NewRequest());
  EXPECT_TRUE(result->HasError());
  EXPECT_THAT(result->GetError(), HasSubstr("Active Model Method call failed"));
  {
    // The flag changes under the mutex, so the handler can't check it, miss the notification and
    // then wait for good.
    std::lock_guard<std::mutex> hold(lock);
    release = true;
  }
  cv.notify_all();
  // The handler refers to lock, cv and release, which are destroyed before the model because they
  // were declared after it. The model is therefore released and stopped while they still exist.
  model->Stop();
}

TEST(ActiveModel, ParametersAnswerOnlyTheirOwnForm) {
  TebModelParams params;
  params.Add("Name", NewOCLString("x"));
  params.Add("Count", NewOCLInteger(3));
  // Find ignores case: "name" reaches the parameter added as "Name".
  EXPECT_EQ(params.Find("name")->AsString(), "x");
  EXPECT_EQ(params.Find("Name")->Kind(), 3);
  try {
    params.Find("Name")->AsInteger();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unsupported Type");
  }
  EXPECT_EQ(params.Find("Count")->AsInteger(), 3);
  // An unknown name gives null, not an exception, so callers must test the pointer before using
  // it.
  EXPECT_EQ(params.Find("Missing"), nullptr);
  // This request was made directly and not by a model's NewRequest; running it fails an assertion.
  auto request = MakeRef<TebModelRequestData>();
  EXPECT_THROW(request->Run(), EAssertionFailed);
}

}  // namespace
}  // namespace qv
