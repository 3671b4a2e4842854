// Prior results as text: from the observations a GELLO rule holds, and from
// a reply of the server (a loopback HTTP peer) to the graph-data request.
#include "report/hl7_series_formatter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "gello/bindings/ocl_model.h"
#include "gello/bindings/ocl_observation.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"
#include "hl7/hl7_dt_decoder.h"
#include "report_test_segments.h"
#include "util/http_get.h"
#include "util/python_http_server.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The header ends in a carriage return, so further segments are appended straight onto it, each
// closing with its own.
const std::string kMSH = "MSH|^~\\&|LAB|FAC|QV|QV|20240501||ORU^R01|1|P|2.3.1\r";

// A result of one glucose value per order group, on the first of each month given.
std::string GlucoseReply(const std::vector<std::pair<int, std::string>>& months) {
  std::string text = kMSH + "PID|1||123||Citizen^Jane||19700101|F\r";
  int n = 0;
  for (const auto& [month, value] : months) {
    // Months below ten get a leading zero: month 3 gives "20240301", and the appended "0800" makes
    // the time 202403010800. Without the zero the date would be a digit short.
    const std::string date = "2024" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "01";
    // The group number runs on through the loop while the OBX below stays at 1, because every
    // value opens a new order group holding a single observation.
    text += "OBR|" + std::to_string(++n) + "|||GLU^Glucose|||" + date + "0800\r";
    text += "OBX|1|NM|2345-7^Glucose^LN||" + value + "|mmol/L|3-7||||F|||" + date + "0800\r";
  }
  return text;
}

// Runs a GELLO expression against the model and gives its result as text. An exception comes back
// as its message and a null result as "<nil>", so a failing rule shows up as a readable mismatch
// in the comparison instead of ending the test.
std::string Evaluate(const Ref<IOCLModel>& model, const std::string& text) {
  Ref<TGelloParser> p = NewGelloParserObject();
  try {
    Ref<IOCLAny> r = p->ExecuteWithModel(text, model, nullptr);
    return r ? r->AsString() : "<nil>";
  } catch (const std::exception& e) {
    return e.what();
  }
}

test::THttpAnswer Answer(int status, const std::string& body) {
  test::THttpAnswer a;
  a.status = status;
  a.body = body;
  return a;
}

class SeriesFormatterTest : public ::testing::Test {
 protected:
  // The types are registered before a test evaluates a rule. The process id in the directory name
  // keeps test programs running side by side from sharing a routes file.
  void SetUp() override {
    RegisterGelloTypes();
    dir_ = fs::temp_directory_path() / ("qv_series_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The installed request holds this fixture and the test's peer by reference, and it stays
    // installed beyond the test body. It is cleared here so that a later test can't call into
    // objects that are gone.
    SetGraphDataRequest(nullptr);
    fs::remove_all(dir_);
  }
  // The request answered by whatever the peer serves at "/graph".
  void AskThePeer(test::TPythonHttpServer& peer) {
    // Records what the formatter asked for in patient_, codes_ and limits_, then fetches the
    // reply. None of these values go into the URL, so the peer's answer is the same whatever was
    // asked, and any narrowing by code or column count seen in the tests is done after the reply
    // arrives.
    SetGraphDataRequest([this, &peer](const Ref<IPID>& pid, const Ref<IHL7CEList>& codes, const std::string& first,
                                      const std::string& second, int32_t count, std::string& reply) {
      patient_ = pid ? pid->GetPatient_Name(0)->GetFamilyName() : "";
      codes_.clear();
      for (int i = 0; i < codes->Count(); ++i)
        codes_ += codes->Item(i)->GetIdentifier() + "^" + codes->Item(i)->GetNameOfCodingSystem() + ";";
      // The two limits and the count are joined by bars: "20240501", an empty second limit and 2
      // become "20240501||2".
      limits_ = first + "|" + second + "|" + std::to_string(count);
      try {
        reply = HttpGet(peer.Base() + "graph");
        return true;
      } catch (const EHttpError&) {
        // An HTTP error is reported as false and leaves the reply unset. Other exceptions aren't
        // caught here and pass to the caller.
        return false;
      }
    });
  }
  Ref<IHL7CEList> Codes(const std::string& text) { return MakeRef<TCEDecoder>(text); }

  fs::path dir_;
  std::string patient_, codes_, limits_;
  test::TSegmentMaker segments_;
};

TEST_F(SeriesFormatterTest, ObservationsOfOneTestLatestFirst) {
  const std::string message = kMSH + "PID|1||123||Citizen^Jane\r" + "OBR|1|||GLU^Glucose|||202401010800\r" +
                              "OBX|1|NM|2345-7^Glucose^LN||5.5|mmol/L|3-7||||F|||202401010800\r" +
                              "OBX|2|NM|2345-7^Glucose^LN||6.1|mmol/L|3-7|H|||F|||202402010900\r" +
                              "OBX|3|NM|2345-7^Glucose^LN||7.9|mmol/L|3-7||||F|||202403011000\r";
  Ref<TOCLModel> model = TOCLModel::CreateFromMessage(message);
  const std::string text =
      Evaluate(model, "Model.observationsToString(Observation->select(o | o.code.code = '2345-7'))");
  // All three observations carry the code 2345-7, so the filtered and the unfiltered rule must
  // agree. Two equal error messages would also pass this check; the literal table below rules that
  // out.
  EXPECT_EQ(Evaluate(model, "Model.observationsToString(Observation)"), text);
  EXPECT_EQ(text,
            "\r\n"
            "           2024   2024   2024                Year\r\n"
            "          01.03  01.02  01.01           Day/Month\r\n"
            "          10:00  09:00  08:00                Time\r\n"
            "                                                 \r\n"
            "                                 Units  Ref Range\r\n"
            "Glucose    7.9   6.1 H   5.5    mmol/L        3-7\r\n");
}

TEST_F(SeriesFormatterTest, PriorResultsFromThePeerShowTheLatestColumns) {
  test::TPythonHttpServer peer(dir_ / "routes.json");
  ASSERT_TRUE(peer.Running());
  // Four months are served but only two columns are asked for, so January and February must drop
  // out. The remaining columns run from older to newer, the reverse of the order used for
  // observations above.
  peer.SetRoutes({{"/graph", Answer(200, GlucoseReply({{1, "5.1"}, {2, "5.2"}, {3, "5.3"}, {4, "8.4"}}))}});
  AskThePeer(peer);
  Ref<IHL7SeriesFormatter> f = CreateSeriesFormatter();
  std::string text;
  f->FormatPriorResults(segments_.PID("1||123||Citizen^Jane"), Codes("2345-7^^LN"), text, "20240501", "", 2);
  EXPECT_EQ(patient_, "Citizen");
  EXPECT_EQ(limits_, "20240501||2");
  EXPECT_EQ(text,
            "\r\n"
            "           2024   2024                Year\r\n"
            "          01.03  01.04           Day/Month\r\n"
            "          08:00  08:00                Time\r\n"
            "                                          \r\n"
            "                          Units  Ref Range\r\n"
            "Glucose    5.3    8.4    mmol/L        3-7\r\n");

  // A reply whose groups hold none of the codes: an empty text.
  f->FormatPriorResults(segments_.PID("1||123||Citizen^Jane"), Codes("NA^^L"), text, "", "", 2);
  // The variable still held the table from the call before, so this also shows that old text is
  // cleared and not kept.
  EXPECT_EQ(text, "");
}

TEST_F(SeriesFormatterTest, AFailedRequestLeavesNoPriorResults) {
  std::string text;
  MakeRef<THL7SeriesFormatter>()->FormatPriorResults(segments_.PID("1||1"), Codes("2345-7^^LN"), text, "", "", 3);
  EXPECT_EQ(text, "No prior results");  // no request installed

  test::TPythonHttpServer peer(dir_ / "routes.json");
  ASSERT_TRUE(peer.Running());
  peer.SetRoutes({{"/graph", Answer(500, "down")}});
  AskThePeer(peer);
  // The failed fetch makes the installed request return false, which gives the same text as having
  // no request at all.
  MakeRef<THL7SeriesFormatter>()->FormatPriorResults(segments_.PID("1||1"), Codes("2345-7^^LN"), text, "", "", 3);
  EXPECT_EQ(text, "No prior results");

  // A reply that is no result fails through the walker, not quietly.
  peer.SetRoutes({{"/graph", Answer(200, "garbage")}});
  // Here the fetch itself succeeds and the request returns true, so the error comes from reading
  // the reply and reaches the caller.
  EXPECT_ANY_THROW(
      MakeRef<THL7SeriesFormatter>()->FormatPriorResults(segments_.PID("1||1"), Codes("2345-7^^LN"), text, "", "", 3));
}

TEST_F(SeriesFormatterTest, AGelloRuleGetsThePriorResultsAndTheReportsValueText) {
  test::TPythonHttpServer peer(dir_ / "routes.json");
  ASSERT_TRUE(peer.Running());
  const std::string reply = GlucoseReply({{1, "5.1"}, {2, "9.2"}});
  peer.SetRoutes({{"/graph", Answer(200, reply)}});
  AskThePeer(peer);
  const std::string message = kMSH + "PID|1||123||Citizen^Jane\r" + "OBR|1|||IMG^Image|||20240101\r" +
                              "OBX|1|ED|IMG^Picture||^IM^JPEG^Base64^QUJD|||||F\r";
  Ref<TOCLModel> model = TOCLModel::CreateFromMessage(message);
  const std::string text = Evaluate(
      model, "Model.codesToCumulative(Bag{Factory.CodedValue('2345-7', 'LN')}, 5, Factory.AbsoluteTime('20240501'))");
  // The rule names one code, yet the request receives two: an entry with the identifier DUMMY and
  // the same coding system comes first.
  EXPECT_EQ(codes_, "DUMMY^LN;2345-7^LN;");
  // Only the date part of the first limit is compared; whatever follows those eight characters is
  // left open.
  EXPECT_EQ(limits_.substr(0, 8), "20240501");
  std::string direct;
  MakeRef<THL7SeriesFormatter>()->FormatPriorResults(segments_.PID("1||123||Citizen^Jane"),
                                                     Codes("2345-7^^LN"), direct, "", "", 5);
  // The direct call passes neither the extra code nor a date limit, and its text must still be the
  // same as the rule's.
  EXPECT_EQ(text, direct);
  EXPECT_NE(text.find("9.2"), std::string::npos) << text;
  // The value text of an observation is the report library's.
  EXPECT_EQ(Evaluate(model, "Observation->select(o | o.value_type = 'ED')->first().get_display_string(false)"),
            "Unsupported Datatype in Message \"ED\"");
}

TEST_F(SeriesFormatterTest, NothingGivenIsNothingShown) {
  // Starting from a non-empty text shows that a null list overwrites the output and doesn't just
  // leave it alone.
  std::string text = "x";
  MakeRef<THL7SeriesFormatter>()->FormatObservations(nullptr, text);
  EXPECT_EQ(text, "");
  // A report has no OBX of its own: skipped like any other element.
  Ref<TOCLSequence> reports = NewOCLSequenceValue();
  reports->Add(MakeRef<TOCLOBRObservation>());
  reports->Add(NewOCLString("text"));
  MakeRef<THL7SeriesFormatter>()->FormatObservations(reports, text);
  EXPECT_EQ(text, "");
  MakeRef<THL7SeriesFormatter>()->FormatPriorResultsOfCodes(nullptr, nullptr, text, "", 2);
  EXPECT_EQ(text, "No prior results");
}

TEST_F(SeriesFormatterTest, MoreThanNinetyEightColumnsLayOut) {
  THL7SeriesFormatter f;
  for (int day = 0; day < 120; ++day) {
    char date[16];
    // Months of 28 days keep every date valid and distinct, which gives 120 separate columns. Day
    // 119 becomes month 1 + 4 and day 1 + 7, so "20240508". The eight digits and the terminator
    // fit the buffer.
    std::snprintf(date, sizeof date, "2024%02d%02d", 1 + day / 28, 1 + day % 28);
    f.GetMatrix().AddOBX(
        segments_.OBX("1|NM|2345-7^Glucose^LN||" + std::to_string(day) + "|mmol/L|3-7||||F|||" + date));
  }
  const std::string text = f.FormatMatrix(120);
  const size_t row = text.find("Glucose");
  ASSERT_NE(row, std::string::npos);
  const std::string line = text.substr(row, text.find("\r\n", row) - row);
  // The blanks on both sides make this match a whole cell. 119 is the value of the last day added.
  EXPECT_NE(line.find(" 119 "), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 3), "3-7");
  // No column for a count below 1, whatever its size.
  const std::string none = f.FormatMatrix(INT32_MIN);
  // Seventeen characters span the name, four blanks and the unit, so a value column between them
  // would break the match.
  EXPECT_EQ(none.substr(none.find("Glucose"), 17), "Glucose    mmol/L");
}

}  // namespace
}  // namespace qv
