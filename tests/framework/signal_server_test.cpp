// The signal server, its components and the form manager.
#include "framework/signal_server.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/form_manager.h"
#include "platform/sys_exceptions.h"
#include "thread_test_support.h"

namespace qv {
namespace {

// Each client writes "name:key" into the shared log when called.
class SignalTest : public test::ReportingTest {
 protected:
  // The keys are set before the server is attached, because attaching is what subscribes them;
  // keys set later wait for the next attach. The caller owns the client, whose handler writes into
  // the fixture, so the client must not be signalled once the fixture is gone.
  std::unique_ptr<TSigClient> Client(const std::string& name, std::vector<std::string> keys) {
    auto c = std::make_unique<TSigClient>();
    c->SetKeysofInterest(keys);
    c->OnSignalFired = [this, name](TCustomSigClient&, const std::string& key, ISignalServer&) {
      calls.push_back(name + ":" + key);
    };
    c->SetServerComponent(&server);
    return c;
  }
  TSigServer server;
  std::vector<std::string> calls;
};

// A subscriber that is not a client component and never unsubscribes.
class TBareSubscriber : public TebInterfacedObject, public ISigClient {
 public:
  // Counts into the caller's variable, so the total can still be read after the object is gone.
  explicit TBareSubscriber(int& calls) : calls_(calls) {}
  void SignalFired(const std::string&, const Ref<ISignalServer>&) override { ++calls_; }

 private:
  int& calls_;
};

TEST_F(SignalTest, ASignalReachesItsKeysSubscribersButNeverItsSender) {
  auto loader = Client("loader", {"LOAD"});
  auto sender = Client("sender", {"LOAD", "SAVE"});
  auto saver = Client("saver", {"save"});
  auto all = Client("all", {"*"});

  sender->Signal("load");
  // Keys match without regard to case, but the handler receives the text as the sender wrote it.
  // The sender is itself subscribed to LOAD and is still left out.
  EXPECT_EQ(calls, (std::vector<std::string>{"loader:load", "all:load"}));
  EXPECT_TRUE(server.GetSignalServer()->GetLastSender() == Ref<IInterface>(static_cast<ISigClient*>(sender.get())));

  calls.clear();
  loader->Signal("SAVE");
  EXPECT_EQ(calls, (std::vector<std::string>{"sender:SAVE", "saver:SAVE", "all:SAVE"}));
  calls.clear();
  // A null sender leaves nobody out, and a key without subscribers of its own still reaches the
  // "*" client.
  server.GetSignalServer()->Signal("Other", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"all:Other"}));
}

TEST_F(SignalTest, SubscriptionsAreOnePerKeyAndUnsubscribeByKeyOrAll) {
  auto c = Client("c", {"Load", "LOAD", "save"});
  Ref<ISignalServer> s = server.GetSignalServer();
  auto* impl = ObjectOf<TSignalServer>(s);
  const std::string id = std::to_string(SubscriberIdentity(static_cast<ISigClient*>(c.get())));
  // Load and LOAD fold into one upper-case key, so three given keys make two subscriptions. A line
  // is the key, an equals sign and the subscriber's identity.
  EXPECT_EQ(impl->SubscriptionLines(), (std::vector<std::string>{"LOAD=" + id, "SAVE=" + id}));
  s->Unsubscribe("load", static_cast<ISigClient*>(c.get()));
  EXPECT_EQ(impl->SubscriptionLines(), (std::vector<std::string>{"SAVE=" + id}));
  c->AddKeyOfInterest("print");
  EXPECT_EQ(c->KeysofInterest().back(), "PRINT");
  s->Unsubscribe("", static_cast<ISigClient*>(c.get()));
  EXPECT_TRUE(impl->SubscriptionLines().empty());
}

TEST_F(SignalTest, NoSignalReachesADeadSubscriber) {
  auto doomed = Client("doomed", {"LOAD"});
  auto witness = Client("witness", {"LOAD"});
  doomed.reset();  // unsubscribes itself
  witness->Signal("load");
  // Sent with a null sender so that witness shows up once; it is skipped for its own signal in the
  // line before.
  server.GetSignalServer()->Signal("load", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"witness:load"}));

  // One that forgets to unsubscribe is still never called once dead.
  int bareCalls = 0;
  {
    // The reference in this block is what keeps the subscriber alive. If the server held one as
    // well, the object would live on and the count would reach 2 below.
    auto bare = MakeRef<TBareSubscriber>(bareCalls);
    server.GetSignalServer()->Subscribe("LOAD", bare.get());
    server.GetSignalServer()->Signal("load", nullptr);
    EXPECT_EQ(bareCalls, 1);
  }
  server.GetSignalServer()->Signal("load", nullptr);
  EXPECT_EQ(bareCalls, 1);

  // Destroyed or unsubscribed by an earlier subscriber during the delivery.
  calls.clear();
  std::unique_ptr<TSigClient> second, third;
  auto first = Client("first", {"GO"});
  second = Client("second", {"GO"});
  third = Client("third", {"GO"});
  // Replaces the handler set by Client. All three subscriptions exist when the delivery starts, so
  // the server has to check that a subscriber is still there before calling it; walking a fixed
  // list of pointers would call second after its destruction.
  first->OnSignalFired = [&](TCustomSigClient&, const std::string&, ISignalServer& s) {
    calls.push_back("first");
    second.reset();
    s.Unsubscribe("GO", static_cast<ISigClient*>(third.get()));
  };
  server.GetSignalServer()->Signal("go", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(SignalTest, ASubscriberThatRaisesEndsTheDeliveryAndIsLogged) {
  auto thrower = Client("thrower", {"X"});
  auto after = Client("after", {"X"});
  thrower->OnSignalFired = [](TCustomSigClient&, const std::string&, ISignalServer&) {
    throw std::runtime_error("handler failed");
  };
  // By default the first raise stops the delivery: the client subscribed later is not called. The
  // sender sees no exception; it goes to the report instead.
  EXPECT_NO_THROW(server.GetSignalServer()->Signal("x", nullptr));
  EXPECT_TRUE(calls.empty());
  auto exceptions = report_->Of("exception");
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0].name, "handler failed");
}

TEST_F(SignalTest, DeliveringPastErrorsLogsTheRaiseAndCallsTheNextSubscriber) {
  // With this switch on, a raise affects only the subscriber that raised. It is still reported
  // once, and the others keep their order.
  server.SetDeliverPastErrors(true);
  auto first = Client("first", {"X"});
  auto thrower = Client("thrower", {"X"});
  auto after = Client("after", {"X"});
  thrower->OnSignalFired = [](TCustomSigClient&, const std::string&, ISignalServer&) {
    throw std::runtime_error("handler failed");
  };
  EXPECT_NO_THROW(server.GetSignalServer()->Signal("x", nullptr));
  EXPECT_EQ(calls, (std::vector<std::string>{"first:x", "after:x"}));
  auto exceptions = report_->Of("exception");
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0].name, "handler failed");
}

TEST_F(SignalTest, TheBoardOfItemsStringsAndTag) {
  Ref<ISignalServer> s = server.GetSignalServer();
  auto c = Client("c", {"K"});
  EXPECT_EQ(s->GetItemText(0), "");
  EXPECT_EQ(s->GetItemNumber(3), -1);
  EXPECT_EQ(s->GetItemNumber(-1), -1);
  // Writing past the end grows the list to fit, here to six items with 0 to 4 blank. A blank item
  // reads as number 0 while an index outside the list reads as -1, so the two can be told apart.
  s->SetItemNumber(5, 42);
  EXPECT_EQ(s->GetItemNumber(5), 42);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s->GetItemNumber(i), 0);
    EXPECT_EQ(s->GetItemText(i), "");
  }
  EXPECT_EQ(s->GetItemNumber(6), -1);  // six items
  s->SetItemText(7, "seven");
  EXPECT_EQ(s->GetItemText(7), "seven");
  s->SetStrings({"a", "b"});
  // Changes the stored list in place, since GetStrings gives access to it and not to a copy.
  s->GetStrings().push_back("c");
  EXPECT_EQ(s->GetStrings(), (std::vector<std::string>{"a", "b", "c"}));
  s->SetTag(9);
  s->Clear();
  EXPECT_EQ(s->GetTag(), 0);
  EXPECT_EQ(s->GetItemNumber(5), -1);
  EXPECT_TRUE(s->GetStrings().empty());
  s->Signal("k", nullptr);  // subscriptions survive Clear
  EXPECT_EQ(calls, (std::vector<std::string>{"c:k"}));
}

TEST_F(SignalTest, ClientsAttachAndDetach) {
  TSigClient lonely;
  // Signalling without an attached server raises, unlike a key that nobody subscribed to, which
  // passes without an error.
  EXPECT_THROW(lonely.Signal("x"), EAssertionFailed);

  auto c = Client("c", {"A"});
  c->SetKeysofInterest({"B"});  // not yet subscribed
  server.GetSignalServer()->Signal("b", nullptr);
  EXPECT_TRUE(calls.empty());

  TSigServer other;
  // Moving to another server drops the old subscriptions and subscribes the current keys, so A no
  // longer arrives from the first server and B arrives from the second.
  c->SetServerComponent(&other);
  other.GetSignalServer()->Signal("b", nullptr);
  server.GetSignalServer()->Signal("a", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"c:b"}));

  c->SetServerComponent(nullptr);
  EXPECT_FALSE(c->GetSignalServer());
  other.GetSignalServer()->Signal("b", nullptr);
  EXPECT_EQ(calls.size(), 1u);

  // The component goes; the client keeps its server.
  auto kept = std::make_unique<TSigServer>();
  c->SetServerComponent(kept.get());
  Ref<ISignalServer> held = kept->GetSignalServer();
  // Only the component dies. The client forgets its pointer to it but keeps the signal server, so
  // a signal sent there still arrives.
  kept.reset();
  EXPECT_EQ(c->ServerComponent(), nullptr);
  EXPECT_TRUE(c->GetSignalServer() == held);
  held->Signal("b", nullptr);
  EXPECT_EQ(calls.size(), 2u);
}

class FormManagerTest : public ::testing::Test {
 protected:
  // Every signal of the form signal server, as seen by a "*" client.
  void SetUp() override {
    watcher_.SetKeysofInterest({"*"});
    watcher_.OnSignalFired = [this](TCustomSigClient&, const std::string& key, ISignalServer&) {
      seen.push_back(key);
    };
    // Attached last, so that the "*" key is subscribed and the handler is in place before the
    // first signal. This takes the signal server itself, not a component.
    watcher_.SetSignalServer(FormSignalServer());
  }
  TSigClient watcher_;
  std::vector<std::string> seen;
};

TEST_F(FormManagerTest, FormsAnnounceThemselvesAndAnswerTheirSignals) {
  int raised = 0, closeA = 0, closeB = 0;
  auto a = std::make_unique<TFrmClient>();
  auto b = std::make_unique<TFrmClient>();
  a->OnBringToFront = [&] { ++raised; };
  a->OnCloseRequested = [&] { ++closeA; };
  b->OnCloseRequested = [&] { ++closeB; };
  a->SetDisplayName("Loading...");  // no signal while loading
  a->Loaded();
  b->Loaded();
  a->SetDisplayName("Patient");
  a->SetDisplayName("Patient");  // unchanged
  // Each Loaded gives one ADDITEM, and the first change to Patient gives the single
  // CAPTIONCHANGED.
  EXPECT_EQ(seen, (std::vector<std::string>{"ADDITEM", "ADDITEM", "CAPTIONCHANGED"}));

  // A form listens for its own identifier as a key and comes to the front on it. Two forms sharing
  // one would both be raised, so the identifiers must differ.
  FormSignalServer()->Signal(a->Identifier(), nullptr);
  EXPECT_EQ(raised, 1);
  EXPECT_NE(a->Identifier(), b->Identifier());

  FormSignalServer()->Signal("shutdown", nullptr);
  EXPECT_EQ(closeA, 1);
  EXPECT_EQ(closeB, 1);

  seen.clear();
  a.reset();
  b.reset();
  EXPECT_EQ(seen, (std::vector<std::string>{"REMOVEITEM", "REMOVEITEM"}));
  // Both forms are gone by now; the count would reach 2 if the first form's subscription had
  // survived.
  FormSignalServer()->Signal("SHUTDOWN", nullptr);
  EXPECT_EQ(closeA, 1);
}

}  // namespace
}  // namespace qv
