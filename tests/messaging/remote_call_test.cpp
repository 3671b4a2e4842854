// Remote procedure calls, virtual-table queries and the hooks they fill,
// against the recording HTTP peer on 127.0.0.1.
#include "messaging/hl7_spr_create.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "config/auto_upgrade.h"
#include "framework/post_code.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_monitor.h"
#include "hl7/service_id_list.h"
#include "messaging/dm_vqq.h"
#include "messaging/messaging_test_support.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

const std::string kHead = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\r";

// A peer as the default server, answering every HL7 post with Reply (in
// the peer's escaped form).
class RemoteCall : public test::DefaultPeerTest {
 protected:
  RemoteCall() : DefaultPeerTest("rpc") {}
  void Answer(const std::string& body) { AnswerAll(kHead + body); }
  // What python3-hl7 reads in the SPR of the last request.
  std::vector<std::string> ParsedSPR() {
    const fs::path in = dir_ / "request", out = dir_ / "parsed";
    {
      std::ofstream f(in, std::ios::binary);
      f << "POST\n\n" << LastBody();
    }
    std::vector<std::string> args{"/usr/bin/python3", std::string(QV_SOURCE_DIR) + "/tests/messaging/spr_params.py",
                                  in.string(), out.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    std::ifstream f(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
  }
};


TEST_F(RemoteCall, TheRequestNamesInterfaceProcedureAndEscapedParameters) {
  Answer("QAK|Q|OK\\r");
  THL7SPRCreate call;
  Ref<ISPR> spr;
  call.NewCall("Z01", "LOGIN", "My_LocalServer_IP_Ports", spr);
  std::string reply;
  call.SendTo(mtORU_W, "DEFAULT", reply);
  EXPECT_NE(LastBody().find("|SPQ^Z01|"), std::string::npos) << LastBody();
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tLOGIN", "PROC\tMy_LocalServer_IP_Ports^^L"}));
  EXPECT_NE(LastBody().find("SPR|LOGIN||My_LocalServer_IP_Ports^^L\r"), std::string::npos) << LastBody();

  call.NewCall("", "IFILEMANAGER", "Get", spr);
  call.AddParameter("p", "a|b^c&d~e");
  call.AddParameter("Name", "x\\y");
  call.SendTo(daDOZ_A, "DEFAULT", reply);
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tIFILEMANAGER", "PROC\tGet^^L", "PARAM\tp\ta|b^c&d~e",
                                                   "PARAM\tName\tx\\y"}));

  // The fixed calls name the procedure alone.
  THL7SPQConnection fixed;
  fixed.NewCall("", "CODES", "Get_Service_ID_Composite", spr);
  fixed.SendTo(daDOZ_A, "DEFAULT", reply);
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tCODES", "PROC\tGet_Service_ID_Composite"}));
}

TEST_F(RemoteCall, ParametersNeedAStartedCall) {
  THL7SPRCreate call;
  EXPECT_THROW(call.AddParameter("p", "v"), EAssertionFailed);
}

// Replies read by the check, without a server.
TEST_F(RemoteCall, TheReplyCheckCountsRowsWhereverTheyStand) {
  const std::string head = "MSH|^~\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\rMSA|AA|1\r";
  const struct {
    std::string reply;
    std::string error;  // empty: accepted
    int rows, first, rdf;
  } cases[] = {
      {head + "QAK|Q|OK\rRDF|1\rRDT|a\rRDT|b\r", "", 2, 4, 3},
      {head + "RDT|a\rQAK|Q|OK\rRDT|b\r", "", 2, 2, -1},
      {head + "QAK|Q|OK\rRDF|1\r", "", 0, -1, 3},
      {head + "QAK|Q|NF\rRDF|1\rRDT|a\r", "The server has rejected your call", 0, -1, -1},
      {head + "qak|Q|OK\rrdt|a\r", "", 1, 3, -1},
      {head + "QAK|Q|OK\r" + head + "QAK|Q|OK\r", "Can only handle 1 RPC response at a time", 0, -1, -1},
      {head + "ERR|^^^207&Application internal error\r", "Application internal error", 0, -1, -1},
      // A refusal in the MSA is no empty answer, also without QAK or ERR.
      {"MSH|^~\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\rMSA|AE|1\r", "The server has rejected your call", 0, -1, -1},
      {"MSH|^~\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\rMSA|AR|1\rRDT|a\r", "The server has rejected your call", 0,
       -1, -1},
      {"MSH|^~\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\rMSA|CA|1\rRDT|a\r", "", 1, 2, -1},
  };
  for (const auto& c : cases) {
    THL7SPRCreate call;
    call.SetMessageText(c.reply);
    std::string error;
    try {
      call.CheckReply();
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.reply;
    if (!c.error.empty()) continue;
    EXPECT_EQ(call.RowCount(), c.rows) << c.reply;
    EXPECT_EQ(call.FirstRDT(), c.first) << c.reply;
    EXPECT_EQ(call.RDFIndex(), c.rdf) << c.reply;
  }
  THL7SPRCreate call;
  call.SetMessageText(head + "QAK|Q|NF\r");
  EXPECT_THROW(call.CheckReply(), EHL7FailedMethod);
  call.SetMessageText(head + head);
  EXPECT_THROW(call.CheckReply(), EHL7ValidationError);
  call.SetMessageText(head + "ERR|^^^207&Application internal error\r");
  EXPECT_THROW(call.CheckReply(), EHL7ResponseException);
  call.SetMessageText(head + "RDT|x|y\rQAK|Q|OK\rRDF|2\r");
  call.CheckReply();
  Ref<IRDT> row;
  call.GetResultRow(0, row);
  EXPECT_EQ(row->GetColumnValue(1), "y");
  EXPECT_THROW(call.GetResultRow(1, row), EAssertionFailed);
}

TEST_F(RemoteCall, AnOrderNumberExistsOnlyWhenTheOneRowSaysTrue) {
  THL7Combo scratch;
  Ref<IORC> orc = scratch.AddORC();
  Ref<IHL7EI> ei = orc->GetPlacer_Order_Number();
  ei->SetEntityIdentifier("123");
  ei->SetNameSpaceID("LAB");
  ei->SetUniversalID("1.2.3");
  ei->SetUniversalIDType("ISO");
  const struct {
    std::string rows;
    bool exists;
  } cases[] = {{"QAK|Q|OK\\rRDF|1\\rRDT|true\\r", true},
               {"QAK|Q|OK\\rRDF|1\\rRDT|TRUE\\r", true},
               {"QAK|Q|OK\\rRDF|1\\rRDT|FALSE\\r", false},
               {"QAK|Q|OK\\rRDF|1\\r", false},
               {"QAK|Q|OK\\rRDT|TRUE\\rRDT|TRUE\\r", false}};
  for (const auto& c : cases) {
    Answer(c.rows);
    THL7SPRCreate call;
    EXPECT_EQ(call.OrderNumberExists(ei, "DEFAULT"), c.exists) << c.rows;
  }
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tRESULTS", "PROC\tThis_Order_Number_Exists^^L",
                                                   "PARAM\tEntityIdentifier\t123", "PARAM\tNamespaceID\tLAB",
                                                   "PARAM\tUniversalID\t1.2.3", "PARAM\tUniversalID Type\tISO"}));
}

TEST_F(RemoteCall, ServiceIdentifierListsAreKeptOnTheServer) {
  Answer("QAK|Q|OK\\rRDF|1\\rRDT|A=1;B=2\\r");
  THL7SPQConnection call;
  std::string data;
  call.GetServiceIdComposite("LOINC", data);
  EXPECT_EQ(data, "A=1;B=2");
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tCODES", "PROC\tGet_Service_ID_Composite",
                                                   "PARAM\tCodeset\tLOINC"}));
  Answer("QAK|Q|OK\\rRDF|1\\r");
  call.GetServiceIdComposite("LOINC", data);
  EXPECT_EQ(data, "");
  call.SaveServiceIdComposite("LOINC", "X=1|2");
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tCODES", "PROC\tSave_Service_ID_Composite",
                                                   "PARAM\tCodeset\tLOINC", "PARAM\tData\tX=1|2"}));
}

TEST_F(RemoteCall, AProxyReplyIsTheTextOfItsOneRow) {
  const std::string head = "MSH|^~\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\rMSA|AA|1\r";
  THL7SPQConnection call;
  std::string text;
  call.SetMessageText(head + "QAK|Q|OK\rRDT|<html/>\r");
  call.GetProxyReply(text);
  EXPECT_EQ(text, "<html/>");
  call.SetMessageText(head + "QAK|Q|OK\r");
  EXPECT_EQ(ErrorOf<EHL7ConnectException>([&] { call.GetProxyReply(text); }), "No RDT in Proxy response");
}

TEST_F(RemoteCall, AnHttpRequestIsRoutedThroughTheProxyEntry) {
  Ref<IHL7Connect> proxy = CreateServerByName("LAB");
  auto* entry = dynamic_cast<TCommonServer*>(proxy->GetImplementor());
  ASSERT_NE(entry, nullptr);
  TConnectionProperties properties;
  properties.Accept = "text/html";
  properties.ContentType = "text/plain";
  std::string joined;
  for (const auto& [name, value] : BuildHeaders(properties)) joined += (joined.empty() ? "" : "&") + name + "=" + value;
  Answer("QAK|Q|OK\\rRDT|<html>ok</html>\\r");
  THL7SPQConnection call;
  std::string reply;
  call.SendViaProxy("q=a|b", "http://target.example/x?y=1&z=2", entry, properties, reply);
  EXPECT_EQ(reply, "<html>ok</html>");
  EXPECT_NE(LastBody().find("|SPQ^Z03|"), std::string::npos) << LastBody();
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tHTTP_PROXY", "PROC\tROUTE_BY_PARAMS",
                                                   "PARAM\t\thttp://target.example/x?y=1&z=2",
                                                   "PARAM\t\tq=a|b", "PARAM\t\t" + joined}));
  // An empty body keeps its place: the headers stay the third parameter.
  call.SendViaProxy("", "http://target.example/", entry, properties, reply);
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tHTTP_PROXY", "PROC\tROUTE_BY_PARAMS",
                                                   "PARAM\t\thttp://target.example/", "PARAM\t\t",
                                                   "PARAM\t\t" + joined}));
  // The target's exception comes back serialised and is raised here.
  Answer("QAK|Q|OK\\rRDT|MESSAGE=Page not found\\r");
  try {
    call.SendViaProxy("", "http://target.example/", entry, properties, reply);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Page not found"), std::string::npos) << e.what();
  }
  Answer("QAK|Q|OK\\r");
  EXPECT_EQ(ErrorOf<EHL7ConnectException>([&] { call.SendViaProxy("", "http://t/", entry, properties, reply); }),
            "No RDT in Proxy response");
  EXPECT_THROW(call.SendViaProxy("", "http://t/", nullptr, properties, reply), EAssertionFailed);
}

TEST_F(RemoteCall, TheHooksOfTheLowerLibrariesCallTheServer) {
  // Postcodes: the first row's columns.
  Answer("QAK|Q|OK\\rRDF|2\\rRDT|Sydney|NSW\\rRDT|Other|VIC\\r");
  std::string city, state;
  EXPECT_TRUE(TebPostCode().GetCityStateForPostcode("2000", city, state));
  EXPECT_EQ(city, "Sydney");
  EXPECT_EQ(state, "NSW");
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tIPOSTCODE", "PROC\tGetCityStateForPostcode^^L",
                                                   "PARAM\tPostalCode\t2000"}));
  // The upgrade's version record.
  Answer("QAK|Q|OK\\rRDF|2\\rRDT|4.2|20240101\\r");
  EXPECT_EQ(GetUpgradeRequests()->GetClientVersion("x", daDOZ_A),
            (std::vector<std::vector<std::string>>{{"4.2", "20240101"}}));
  EXPECT_EQ(ParsedSPR(),
            (std::vector<std::string>{"TAG\tCLIENTS", "PROC\tClient_Version^^L", "PARAM\tClientName\tx"}));
  // The service identifier lists' connection.
  Ref<IServiceIDConnection> installed = SetServiceIDConnection(nullptr);
  SetServiceIDConnection(installed);
  ASSERT_TRUE(installed);
  Answer("QAK|Q|OK\\rRDF|1\\rRDT|GLU=Glucose\\r");
  EXPECT_EQ(installed->GetServiceIDText("SERVICE_IDS"), "GLU=Glucose");
  EXPECT_EQ(ParsedSPR(), (std::vector<std::string>{"TAG\tCODES", "PROC\tGet_Service_ID_Composite",
                                                   "PARAM\tCodeset\tSERVICE_IDS"}));
  installed->SaveServiceIDText("SERVICE_IDS", "GLU=Glucose");
  EXPECT_EQ(ParsedSPR().back(), "PARAM\tData\tGLU=Glucose");
}

// ---- Virtual-table queries ----

TEST_F(RemoteCall, AProductSearchOfKindZeroAsksForEverythingWithTwoCriteria) {
  TdmVQQ q;
  q.ProductNameQuery("pan", 0, 0, false);
  Ref<IVTQ> vtq = q.GetVTQ();
  EXPECT_EQ(vtq->GetVT_Query_Name()->GetIdentifier(), "MIMS_LOOKUP_BY_PRODUCT_NAME");
  EXPECT_EQ(vtq->GetSelection_CriteriaCount(), 2);
  EXPECT_EQ(vtq->GetSelection_Criteria(1)->GetValue(), "FULLALL");
  const struct {
    int kind, number;
    bool soundex;
    const char* what;
    int count;
  } cases[] = {{1, 0, false, "GENERIC", 2}, {2, 5, false, "TRADENAME", 3}, {3, 0, true, "ABBREV", 4},
               {7, 0, false, "FULLALL", 2}};
  for (const auto& c : cases) {
    q.ProductNameQuery("pan", c.kind, c.number, c.soundex);
    vtq = q.GetVTQ();
    EXPECT_EQ(vtq->GetSelection_Criteria(1)->GetValue(), c.what);
    EXPECT_EQ(vtq->GetSelection_CriteriaCount(), c.count) << c.kind;
    if (c.number > 0) { EXPECT_EQ(vtq->GetSelection_Criteria(2)->GetValue(), std::to_string(c.number)); }
    if (c.soundex) { EXPECT_EQ(vtq->GetSelection_Criteria(3)->GetValue(), "SOUNDEX"); }
  }
  // The batch: FHS, BHS, MSH (VQQ^Q01), VTQ, BTS, FTS; each query its own tag.
  const std::string text = q.GetMessageText();
  EXPECT_EQ(text.rfind("FHS|", 0), 0u) << text;
  EXPECT_NE(text.find("|VQQ^Q01|"), std::string::npos) << text;
  EXPECT_NE(text.find("\rBTS"), std::string::npos) << text;
  EXPECT_NE(text.find("\rFTS"), std::string::npos) << text;
  const std::string tag = vtq->GetQuery_Tag();
  q.MasterTableQuery(411);
  EXPECT_NE(q.GetVTQ()->GetQuery_Tag(), tag);
  EXPECT_EQ(q.GetVTQ()->GetVirtual_Table_Name()->GetIdentifier(), "411");
}

TEST_F(RemoteCall, AQueryReadsTheRowsOfTheReply) {
  Answer("QAK|Q|OK\\rRDF|1\\r");
  TdmVQQ q;
  q.LoincSearchQuery("glucose", 20);
  EXPECT_EQ(q.Execute(daDOZ_A), -1);
  EXPECT_EQ(q.FirstRow(), -1);
  EXPECT_EQ(q.LastRow(), -1);
  EXPECT_NE(LastBody().find("VTQ|"), std::string::npos);
  EXPECT_NE(LastBody().find("LOINC_SEARCH"), std::string::npos);
  EXPECT_NE(LastBody().find("|LOINC_SEARCH||^^glucose~^^20\r"), std::string::npos) << LastBody();
  Answer("QAK|Q|OK\\rRDF|1\\rRDT|1234-5|Glucose\\rRDT|2345-6|Glucose 2h\\r");
  q.LoincSearchQuery("glucose", 20);
  EXPECT_EQ(q.Execute(daDOZ_A), 4);
  EXPECT_EQ(q.LastRow(), 5);
  EXPECT_EQ(q.GetRDT(5)->GetColumnValue(1), "Glucose 2h");
}

TEST_F(RemoteCall, AMasterFileQueryThroughTheDefaultGetsTheCannedRows) {
  peer_->SetRules({"/hl7/|200|application/hl7|0|MSH|^~\\\\&|SRV|SITE|||20240101||MFR^M03|R1|P|2.3.1\\r"
                   "MSA|AA|Q1\\rRDT|A|Alpha\\rRDT|B|Beta\\r"});
  THL7Combo combo;
  combo.SetMessageText("MSH|^~\\&|A|B|||20240101||MFQ^M03|Q1|P|2.3.1\rQRD|||||||||CHILDREN\r");
  std::string reply;
  combo.SendTo(mtMASTER, "DEFAULT", reply);
  EXPECT_NE(LastBody().find("MFQ^M03"), std::string::npos);
  EXPECT_NE(reply.find("RDT|A|Alpha\rRDT|B|Beta"), std::string::npos) << reply;
  EXPECT_EQ(combo.GetHL7Decoder().GetSegmentName(3), "RDT");
}

TEST_F(RemoteCall, AMissingLookupTableIsFetchedOnceAndThenCached) {
  Answer("QAK|Q|OK\\rRDF|3\\rRDT|LFT|Left|HL70411\\rRDT|RT|Right\\r");
  const fs::path cache = dir_ / "cds";
  fs::create_directories(cache);
  {
    THL7LookupTables tables(cache);
    Ref<IHL7CEList> list = tables.GetTable("411", true);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1)->GetText(), "Right");
    const size_t asked = peer_->Requests().size();
    EXPECT_NE(LastBody().find("HL7_MASTER_TABLE"), std::string::npos) << LastBody();
    EXPECT_NE(LastBody().find("|411"), std::string::npos) << LastBody();
    std::string text, system;
    EXPECT_TRUE(tables.FindCode("411", "LFT", text, system));
    EXPECT_EQ(text, "Left");
    EXPECT_EQ(peer_->Requests().size(), asked);
  }
  // Saved on release: a new manager reads it from the cache, not the peer.
  const size_t asked = peer_->Requests().size();
  THL7LookupTables again(cache);
  EXPECT_EQ(again.GetTable("411", true)->Count(), 2);
  EXPECT_EQ(peer_->Requests().size(), asked);
}

}  // namespace
}  // namespace qv
