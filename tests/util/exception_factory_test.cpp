#include "util/exception_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/text_case.h"
#include "util/email_manager.h"

namespace qv {
namespace {

class TSender : public TObject {};

// Runs the raising call and hands back what it raised.
template <class E = EHL7Exception>
std::unique_ptr<EHL7Exception> Caught(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const E& e) {
    return e.Clone();
  } catch (...) {
    ADD_FAILURE() << "raised something else";
    return nullptr;
  }
  ADD_FAILURE() << "nothing raised";
  return nullptr;
}

TEST(ExceptionFactory, WrittenAndRebuiltKeepsClassCodeTierRaiserAndMessage) {
  struct Case {
    std::function<std::unique_ptr<EHL7Exception>()> make;
    const char* rebuiltClass;
  };
  const Case cases[] = {
      {[] { return std::make_unique<EHL7FailedMethod>("M"); }, "EHL7FailedMethod"},
      {[] { return std::make_unique<EHL7RoutingEncryptionError>("M"); }, "EHL7RoutingEncryptionError"},
      {[] { return std::make_unique<EHL7PoolShutdownErorrConnectionInUse>("M"); },
       "EHL7PoolShutdownErorrConnectionInUse"},
      {[] { return std::make_unique<EPGP_DKError>("M", 42); }, "EPGP_DKError"},
      // Members outside the class map come back as the root.
      {[] { return std::make_unique<EHL7DateTimeConversion>("M"); }, "EHL7Exception"},
      {[] { return std::make_unique<EHL7ParserNoMSHFHSException>("M"); }, "EHL7Exception"},
      {[] { return std::make_unique<EHL7MethodNotImplemented>("M"); }, "EHL7Exception"},
  };
  TE_Factory& f = ExceptionFactory();
  for (const auto& c : cases) {
    auto original = c.make();
    original->ErrorCode = 42;
    original->RaisedBy = "TSender";
    original->DelphiClassName = "EConvertError";
    std::string text = f.ExceptionToText(original.get());
    auto rebuilt = Caught([&] { f.RaiseSerialized(text); });
    ASSERT_TRUE(rebuilt) << c.rebuiltClass;
    EXPECT_EQ(rebuilt->ClassName(), c.rebuiltClass);
    EXPECT_EQ(rebuilt->ErrorCode, 42);
    EXPECT_EQ(rebuilt->Tier, TApplicationTier::atClient);
    EXPECT_EQ(rebuilt->RaisedBy, "TSender");
    EXPECT_EQ(rebuilt->DelphiClassName, "EConvertError");
    EXPECT_EQ(rebuilt->Version, f.VersionText());
    EXPECT_EQ(rebuilt->Message(), "Error in Client Application\r\nM");
  }
}

TEST(ExceptionFactory, RebuiltClassIsTheDynamicTypeRaised) {
  EHL7RoutingEncryptionError e("boom");
  std::string text = ExceptionFactory().ExceptionToText(&e);
  EXPECT_THROW(ExceptionFactory().RaiseSerialized(text), EHL7RoutingEncryptionError);
  EXPECT_THROW(ExceptionFactory().RaiseSerialized(text), EHL7RoutingException);
}

TEST(ExceptionFactory, TextFormHasFixedOrderAndLeavesOutEmptyValues) {
  TE_Factory& f = ExceptionFactory();
  EHL7FailedMethod e("M");
  e.ErrorCode = 42;
  e.RaisedBy = "TSender";
  EXPECT_EQ(f.ExceptionToText(&e), "MESSAGE=M\r\nLOCATION=2\r\nVERSION=" + f.VersionText() +
                                       "\r\nRAISEDBY=TSender\r\nERRORCODE=42\r\nCLASSNAME=EHL7FailedMethod\r\n");
  EHL7Exception empty("");
  EXPECT_EQ(f.ExceptionToText(&empty).find("MESSAGE="), std::string::npos);
  std::invalid_argument foreign("bad number");
  EXPECT_EQ(f.ExceptionToText(&foreign), "MESSAGE=bad number\r\nLOCATION=2\r\nVERSION=" + f.VersionText() +
                                             "\r\nRAISEDBY=UNKNOWN\r\nERRORCODE=-1\r\nDELPHICLASSNAME="
                                             "invalid_argument\r\nCLASSNAME=EDelphiError\r\n");
  EXPECT_THROW(f.ExceptionToText(nullptr), EAssertionFailed);
}

TEST(ExceptionFactory, ReadingTextsWithMissingOrOddValues) {
  struct Case {
    std::string text;
    TApplicationTier tier;
    int32_t code;
    std::string message;
  };
  const std::string noMessage = "CLASSNAME=EHL7ConfigError\r\nERRORCODE=5\r\nLOCATION=2\r\n";
  const Case cases[] = {
      {"MESSAGE=M\r\nLOCATION=2\r\nCLASSNAME=EHL7ConfigError\r\n", TApplicationTier::atClient, -1,
       "Error in Client Application\r\nM"},
      {"MESSAGE=M\r\nERRORCODE=7\r\n", TApplicationTier::atServer, 7, "Error in Application Server\r\nM"},
      {"MESSAGE=M\r\nLOCATION=0\r\nERRORCODE=x7\r\n", TApplicationTier::atDatabase, -1,
       "Error in Database Layer\r\nM"},
      {"MESSAGE=M\r\nLOCATION=9\r\n", TApplicationTier::atUnknown, -1, "Error in Unknown\r\nM"},
      {"MESSAGE=M\r\nLOCATION=server\r\n", TApplicationTier::atServer, -1, "Error in Application Server\r\nM"},
      {"message=first\nMessage=second\rlocation=1", TApplicationTier::atServer, -1,
       "Error in Application Server\r\nfirst"},
      {noMessage, TApplicationTier::atClient, 5, "Error in Client Application\r\n" + noMessage},
  };
  for (const auto& c : cases) {
    auto e = Caught([&] { ExceptionFactory().RaiseSerialized(c.text); });
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->Tier, c.tier) << c.text;
    EXPECT_EQ(e->ErrorCode, c.code) << c.text;
    EXPECT_EQ(e->Message(), c.message) << c.text;
  }
}

TEST(ExceptionFactory, MultiLineMessageComesBackAsItsFirstLine) {
  EHL7Exception e("line one\r\nline two");
  auto rebuilt = Caught([&] { ExceptionFactory().RaiseSerialized(ExceptionFactory().ExceptionToText(&e)); });
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->Message(), "Error in Client Application\r\nline one");
}

TEST(ExceptionFactory, CreateByNameKnowsTheMappedNamesInAnyCase) {
  const char* mapped[] = {
      "EHL7Exception", "EHL7Overloaded", "EHL7ServerNotAccessible", "EHL7AccessException",
      "EHL7AuthenticationError", "EHL7UnknownMessage", "EHL7UnknownMethod", "EDelphiError",
      "EHL7BadExceptionClass", "EHL7EncryptionError", "EHL7ParserException", "EHL7ResponseException",
      "EHL7ValidationError", "EHL7FailedMethod", "EHL7ParameterError", "EHL7SocketError", "EHL7ConfigError",
      "EHL7RoutingException", "EHL7RoutingInsufficientConfiguration", "EHL7RoutingRecipientUnroutable",
      "EHL7RoutingServerIsInactive", "EHL7RoutingBadHL7Exception", "EHL7RoutingExternalError",
      "EHL7RoutingInternalError", "EHL7RoutingEncryptionError", "EHL7RoutingBadSourceDataFormat",
      "EHL7RoutingCommandFailed", "EPGP_DKError", "EGNUPGError", "EHL7RoutingHTTPForwardException",
      "EHL7PoolError", "EHL7PoolUnableToLockConnectionShuttingDown", "EHL7PoolOverflow", "EHL7PoolShutdownError",
      "EHL7PoolShutdownErorrConnectionInUse", "EHL7ConnectException", "EHL7NetworkError", "EADLNotAvailableError"};
  ASSERT_EQ(std::size(mapped), 38u);
  for (const char* name : mapped) {
    auto e = ExceptionFactory().CreateByName(AsciiLower(name), "text");
    EXPECT_EQ(e->ClassName(), name);
    EXPECT_EQ(e->Message(), "text");
    EXPECT_EQ(e->Tier, TApplicationTier::atClient);
    EXPECT_EQ(e->Version, ExceptionFactory().VersionText());
  }
  const char* unmapped[] = {"EHL7MethodNotImplemented", "EHL7DateTimeConversion", "EHL7ParserTooFewSegmentsException",
                            "EHl7ParserSegmentTooShortException", "EHL7ParserFieldSeparatorNotFoundException",
                            "EConvertError", ""};
  for (const char* name : unmapped) EXPECT_EQ(ExceptionFactory().CreateByName(name, "x")->ClassName(), "EHL7Exception");
}

// The class map is filled on the first look-up by name: in a fresh process,
// several threads looking up at once all find their classes.
TEST(ExceptionFactoryDeathTest, FirstLookUpsFromManyThreadsFindTheirClasses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto lookUpAtOnce = [] {
    const char* names[] = {"EHL7PoolOverflow", "ehl7socketerror", "EADLNotAvailableError", "EDelphiError",
                           "EHL7Exception",    "EGNUPGError",     "EHL7ConfigError",       "unmapped"};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (const char* name : names)
      threads.emplace_back([&wrong, name] {
        const std::string got = ExceptionFactory().CreateByName(name, "x")->ClassName();
        const std::string want = std::string(name) == "unmapped" ? "EHL7Exception" : name;
        if (AsciiUpper(got) != AsciiUpper(want)) ++wrong;
      });
    for (auto& t : threads) t.join();
    std::exit(wrong == 0 ? 0 : 1);
  };
  EXPECT_EXIT(lookUpAtOnce(), ::testing::ExitedWithCode(0), "");
}

TEST(ExceptionFactory, RaiseErrorStampsFamilyAndWrapsForeignClasses) {
  TSender sender;
  auto e = Caught<EHL7AccessException>([&] { ExceptionFactory().RaiseError<EHL7AccessException>(&sender, "denied"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), "denied");
  EXPECT_EQ(e->RaisedBy, "TSender");
  EXPECT_EQ(e->Tier, TApplicationTier::atClient);

  e = Caught([] { ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "x"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->RaisedBy, "Unknown");

  struct Case { const char* message; const char* expected; };
  const Case cases[] = {{"", "Unknown Error (Type: invalid_argument)"}, {"bad value", "bad value"}};
  for (const auto& c : cases) {
    e = Caught<EDelphiError>([&] { ExceptionFactory().RaiseError<std::invalid_argument>(&sender, c.message); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), c.expected);
    EXPECT_EQ(e->DelphiClassName, "invalid_argument");
    EXPECT_EQ(e->RaisedBy, "TSender");
  }
}

TEST(ExceptionFactory, HL7ResponseCarriesEveryErrEntry) {
  std::vector<THL7ErrorEntry> none;
  auto e = Caught<EHL7ResponseException>([&] { ExceptionFactory().RaiseHL7Response(nullptr, &none); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), "Unknown HL7 Error");
  EXPECT_EQ(e->ErrorCode, 0);
  EXPECT_TRUE(dynamic_cast<EHL7ResponseException&>(*e).Errors.empty());

  std::vector<THL7ErrorEntry> two{{"207", "Application internal error"}, {"x", "Second"}};
  TSender sender;
  e = Caught<EHL7ResponseException>([&] { ExceptionFactory().RaiseHL7Response(&sender, &two); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), "Application internal error");
  EXPECT_EQ(e->ErrorCode, 207);
  EXPECT_EQ(e->RaisedBy, "TSender");
  std::vector<TResponseErrorLine> lines{{"Application internal error", 207}, {"Second", 0}};
  EXPECT_EQ(dynamic_cast<EHL7ResponseException&>(*e).Errors, lines);

  EXPECT_THROW(ExceptionFactory().RaiseHL7Response(nullptr, nullptr), EAssertionFailed);
}

TEST(ExceptionFactory, ReraisePassesOnByClassName) {
  struct Case {
    std::function<void()> raise;
    const char* expectedClass;
  };
  const Case cases[] = {
      {[] { throw EHL7SocketError("m"); }, "EHL7SocketError"},
      {[] { throw EHL7DateTimeConversion("m"); }, "EHL7Exception"},
      {[] { throw std::out_of_range("m"); }, "EDelphiError"},
  };
  TSender sender;
  for (const auto& c : cases) {
    auto e = Caught([&] {
      try {
        c.raise();
      } catch (const EHL7Exception& x) {
        ExceptionFactory().Reraise(&sender, x);
      } catch (const std::exception& x) {
        ExceptionFactory().Reraise(&sender, x);
      }
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ClassName(), c.expectedClass);
    EXPECT_EQ(e->Message(), "m");
    EXPECT_EQ(e->ErrorCode, 0);
    EXPECT_EQ(e->RaisedBy, "");
    EXPECT_EQ(e->Version, ExceptionFactory().VersionText());
  }
}

TEST(ClassMap, FirstOfEqualNamesWinsAndDefaultOrMustFindDecide) {
  TClassMap map;
  map.Add("eFirst", ExceptionClass<EHL7Overloaded>());
  map.Add("EFIRST", ExceptionClass<EHL7PoolError>());
  EXPECT_EQ(map.Find("efirst"), &ExceptionClass<EHL7Overloaded>());
  EXPECT_EQ(map.Find("other"), nullptr);
  map.MustFind = true;
  try {
    map.Find("other");
    FAIL();
  } catch (const EClassMapException& e) {
    EXPECT_STREQ(e.what(), "No Implementing Class or Default class");
  }
  map.DefaultClass = &ExceptionClass<EHL7Exception>();
  EXPECT_EQ(map.Find("other"), &ExceptionClass<EHL7Exception>());
}

TEST(ExceptionFactory, TierSeverityAndFrameworkTypeNames) {
  EXPECT_EQ(TierName(TApplicationTier::atDatabase), "Database Layer");
  EXPECT_EQ(TierName(TApplicationTier::atServer), "Application Server");
  EXPECT_EQ(TierName(TApplicationTier::atClient), "Client Application");
  EXPECT_EQ(TierName(TApplicationTier::atUnknown), "Unknown");
  const char* severities[] = {"Normal", "Warning", "Validation", "Critical", "System", "Other"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SeverityName(i), severities[i]);
  EXPECT_EQ(SeverityName(-1), "Other");
  const char* types[] = {"Setup", "Client", "Server", "Remote", "Simple"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FrameworkTypeName(i), types[i]);
  for (int bad : {-1, 5}) {
    try {
      FrameworkTypeName(bad);
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unknown Framework Type");
    }
  }
}

TEST(ExceptionFactory, VersionTextIsTitleAndThisProgramsVersion) {
  EXPECT_EQ(ExceptionFactory().VersionText().rfind("test_util : 1.0 (Build 1) [", 0), 0u)
      << ExceptionFactory().VersionText();
  EXPECT_EQ(ExceptionFactory().VersionText().back(), ']');
}

// The crash reporter's decisions, with the dialog and the mail queue
// recorded.
class CrashReports : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInformationDialog([this](const std::string& text) { shown.push_back(text); });
    mails = MakeRef<TRecordingEMailManager>();
    SetEMailManager(mails);
  }
  void TearDown() override {
    SetInformationDialog(nullptr);
    SetEMailManager(nullptr);
  }
  template <class E>
  static std::exception_ptr Ptr(E e) { return std::make_exception_ptr(e); }

  std::vector<std::string> shown;
  Ref<TRecordingEMailManager> mails;
};

TEST_F(CrashReports, FamilyErrorsOnTheMainThreadBecomeInformationDialogs) {
  EHL7Exception server("down");
  server.Tier = TApplicationTier::atServer;
  EHL7Exception aborted("quiet");
  aborted.DelphiClassName = "eabort";
  struct Case {
    std::exception_ptr e;
    bool handled;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {Ptr(EHL7ConfigError("bad config")), true, {"bad config"}},
      {Ptr(server), true, {"Server reports an error\r\n\r\ndown"}},
      {Ptr(aborted), false, {}},
      {Ptr(EPKIException(3, "no certificate")), false, {"no certificate"}},
  };
  for (const auto& c : cases) {
    shown.clear();
    TCrashReport r = ReportException(c.e, true);
    EXPECT_EQ(r.Handled, c.handled);
    if (c.handled) {
      EXPECT_EQ(shown, c.shown);
    } else {
      // The crash report itself is shown after the callbacks.
      ASSERT_FALSE(shown.empty());
      EXPECT_NE(shown.back().find("Stack trace:"), std::string::npos);
    }
  }
  EXPECT_TRUE(mails->Mails().empty());
}

TEST_F(CrashReports, FamilyErrorsOnOtherThreadsAreLeftToTheReport) {
  TCrashReport r;
  std::thread t([&] { r = ReportException(Ptr(EHL7ConfigError("bad")), true); });
  t.join();
  EXPECT_FALSE(r.MainThread);
  EXPECT_FALSE(r.Handled);
}

TEST_F(CrashReports, HiddenForeignErrorsAreMailedAndFamilyErrorsAreNot) {
  TCrashReport r = ReportException(Ptr(std::logic_error("broken")), false);
  EXPECT_TRUE(r.Handled);
  auto sent = mails->Mails();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Message, r.ReportText);
  EXPECT_NE(sent[0].Message.find("logic_error"), std::string::npos);
  EXPECT_NE(sent[0].Message.find("broken"), std::string::npos);
  EXPECT_EQ(sent[0].Description, "");
  EXPECT_FALSE(sent[0].Flag);

  r = ReportException(Ptr(EHL7ConfigError("bad")), false);
  EXPECT_FALSE(r.Handled);
  EXPECT_EQ(mails->Mails().size(), 1u);
}

TEST(CrashReportsDeathTest, AnExceptionThatEscapesEveryHandlerIsReportedWithItsStack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([] { throw std::logic_error("escaped"); }).join(),
               "Unhandled exception(.|\n)*logic_error(.|\n)*escaped(.|\n)*Stack trace:");
}

}  // namespace
}  // namespace qv
