// The editing model: its segments and lists, proxies over a server model,
// broadcasts, and the order and result messages it builds.
#include "editing/editing_model_base.h"

#include <gtest/gtest.h>

#include <memory>

#include "editing/model_orx_adapter.h"
#include "editing_test_support.h"
#include "framework/framework.h"
#include "framework/thread_test_support.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_obr_orders.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::TLinkBoard;
using test::TPIDFieldModel;

// Twelve of the model's fourteen segments. MSH and OBX are left out because a new model already
// fills them, the one with a default header and the other with its value type.
constexpr const char* kOthers[] = {"ZDL", "ORC", "OBR", "PID", "PV1", "STF", "RXO",
                                   "QRD", "ARQ", "SCH", "RF1", "ZPP"};

// Nothing but separators after the segment's name.
bool EmptySegment(const std::string& text) { return text.find_first_not_of('|', 3) == std::string::npos; }

std::vector<std::string> SegmentNames(THL7ComboBase& combo) {
  std::vector<std::string> names;
  for (int i = 0; i < combo.GetHL7Message().GetSegmentCount(); ++i)
    names.push_back(combo.GetHL7Message().Message()->GetSegmentName(i));
  return names;
}

// Supports gives null for a segment of another type, so only the observations count, in message
// order.
std::vector<std::string> OBXSetIDs(THL7ComboBase& combo) {
  std::vector<std::string> ids;
  for (int i = 0; i < combo.GetHL7Decoder().GetSegmentCount(); ++i)
    if (Ref<IOBX> obx = Supports<IOBX>(combo.GetHL7Decoder().GetSegment(i))) ids.push_back(obx->GetSet_ID());
  return ids;
}

TEST(EditingModelBase, ANewModelHoldsADefaultHeaderAndEmptySegments) {
  THL7EditingModelBase model;
  // The expected values come from a newly made header, so the test need not change when the
  // defaults do.
  Ref<IMSH> fresh = THL7EditingModelBase::NewDefaultMSH();
  Ref<IMSH> msh = model.GetMSH();
  EXPECT_EQ(msh->GetEncoding_Characters(), fresh->GetEncoding_Characters());
  EXPECT_EQ(msh->GetVersion_ID(), fresh->GetVersion_ID());
  EXPECT_FALSE(msh->GetVersion_ID().empty());
  for (const char* name : kOthers) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(EmptySegment(model.MainMessage().GetHL7Message().GetSegmentText(model.SegmentIndexOf(name))));
  }
  // The main OBX carries the report's free text.
  EXPECT_EQ(model.GetOBX()->GetValue_Type(), "FT");
  EXPECT_EQ(model.GetOBX()->GetObservation_ValueCount(), 0);
  // The count covers the added items and not the main OBX, which is one of the fixed segments. Its
  // preset value type does not make the model have content either.
  EXPECT_EQ(model.GetOBXCount(), 0);
  EXPECT_FALSE(model.HasContent());
  // This order fixes the segment indices used elsewhere, such as PID at 4 and ZPP at 13.
  EXPECT_EQ(SegmentNames(model.MainMessage()),
            (std::vector<std::string>{"MSH", "ZDL", "ORC", "OBR", "PID", "PV1", "STF", "RXO", "QRD", "OBX", "ARQ",
                                      "SCH", "RF1", "ZPP"}));
}

TEST(EditingModelBase, SegmentsByName) {
  THL7EditingModelBase model;
  model.SetPIDText("PID|1||123");
  EXPECT_EQ(model.GetPID()->GetSetID(), "1");
  ASSERT_EQ(model.GetPID()->GetInternal_IDCount(), 1);
  EXPECT_EQ(model.GetPID()->GetInternal_ID(0)->GetIDNumber(), "123");
  EXPECT_EQ(model.SegmentIndexOf("pid"), 4);  // any letter case
  try {
    model.SegmentIndexOf("XYZ");
    FAIL() << "no error for a missing segment";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Segment not present: XYZ");
  }
  // A copy in, then the segment emptied by a nil source.
  Ref<IPID> source = As<IPID>(THL7ComboBase::NewSegment("PID", {}));
  // The source holds a birth date and no ID. SetPID replaces the whole segment and does not merge,
  // so the 123 set earlier must be gone.
  source->SetDate_Of_Birth("19600101");
  model.SetPID(source);
  EXPECT_EQ(model.GetPID()->GetDate_Of_Birth(), "19600101");
  EXPECT_EQ(model.GetPID()->GetInternal_IDCount(), 0);
  // A null source empties the segment but keeps it in its place.
  model.SetPID(nullptr);
  EXPECT_TRUE(EmptySegment(model.GetPIDText()));

  // Texts that are no PID leave the fourteen segments in place.
  for (const std::string& text : {std::string(), std::string("PID"), std::string("P|x"),
                                 std::string("PID|\xff\xfe^~&&&|||\r\rMSH|^~\\&|"), std::string(70000, '|')}) {
    // One of the texts holds carriage returns and a second MSH; if they were taken as segment
    // ends, the message would grow and later indices would shift. ZPP at 13 shows that nothing
    // moved.
    EXPECT_NO_THROW(model.SetPIDText(text));
    EXPECT_EQ(model.MainMessage().GetHL7Message().GetSegmentCount(), 14);
    EXPECT_EQ(model.SegmentIndexOf("ZPP"), 13);
  }

  // The header goes back to a new default one.
  const std::string type = model.GetMSH()->GetMessage_Type()->GetMessageType();
  model.GetMSH()->GetMessage_Type()->SetMessageType("XXX");
  // The header is not emptied like the other segments: clearing it brings the default message type
  // back over the XXX.
  model.ClearSegment("MSH");
  EXPECT_EQ(model.GetMSH()->GetMessage_Type()->GetMessageType(), type);
}

TEST(EditingModelBase, TheOrderDetailsOfTheOBRAreWrittenOnceAtTheEndOfAnUpdate) {
  THL7EditingModelBase model;
  Ref<IOBROrders> orders = As<IOBROrders>(model.GetOBRExtension());
  // Between BeginUpdate and EndUpdate the values are held back, and EndUpdate writes them as one
  // comment for each detail. A false value is written too, as "Pregnant:False", and is not the
  // same as a detail never set.
  orders->BeginUpdate();
  orders->SetPregnant(false);
  orders->SetFasting(true);
  EXPECT_EQ(model.GetOBR()->GetCollectors_CommentCount(), 0) << "nothing written inside the update";
  orders->EndUpdate();
  ASSERT_EQ(model.GetOBR()->GetCollectors_CommentCount(), 2);
  EXPECT_EQ(model.GetOBR()->GetCollectors_Comment(0)->GetText(), "Pregnant:False");
  EXPECT_EQ(model.GetOBR()->GetCollectors_Comment(1)->GetText(), "Fasting:True");
}

TEST(EditingModelBase, OBXItemsAndProvidersGrowAndShrink) {
  THL7EditingModelBase model;
  // Asking for an item grows the list up to it: index 2 on an empty list makes three items. Even a
  // plain read therefore changes the count, so loops should go by GetOBXCount.
  model.GetOBXItem(2)->SetObservation_SubID("third");
  EXPECT_EQ(model.GetOBXCount(), 3);
  EXPECT_EQ(model.GetOBXItem(2)->GetObservation_SubID(), "third");
  EXPECT_TRUE(model.HasContent());
  model.TrimOBXCount(1);
  EXPECT_EQ(model.GetOBXCount(), 1);
  // Called just for its effect: it makes items 0 and 1, and the separate OBX list stays as it was.
  model.GetPRDItem(1);
  EXPECT_EQ(model.GetPRDCount(), 2);
  EXPECT_EQ(model.GetOBXCount(), 1);
  model.Clear();
  EXPECT_EQ(model.GetOBXCount(), 0);
  EXPECT_EQ(model.GetPRDCount(), 0);
}

TEST(EditingModelBase, TheMainOBXTextIsFreeTextInCrLfLines) {
  THL7EditingModelBase model;
  // A tab becomes eight spaces, a lone LF becomes CR LF, and the line end after the last line is
  // dropped.
  model.SetOBXText("first\r\n\tsecond\nthird\n");
  EXPECT_EQ(model.GetOBXText(), "first\r\n        second\r\nthird");
  EXPECT_TRUE(model.HasContent());
}

TEST(EditingModelBase, AProxyForwardsAndItsLinksHearTheServer) {
  TLinkBoard board;
  TPIDFieldModel server, first, second;
  // Four links cover the possible places: one on the server, two on the first proxy, one of which
  // will write, and one on a second proxy that shares nothing with the writer but the server.
  auto& onServer = board.Add("server", server, "SetID");
  first.SetServerModel(&server);
  second.SetServerModel(&server);
  auto& sender = board.Add("sender", first, "SetID");
  auto& beside = board.Add("beside", first, "SetID");
  auto& other = board.Add("other", second, "SetID");
  server.GetPID()->SetDate_Of_Birth("19500505");
  EXPECT_EQ(first.GetPID()->GetDate_Of_Birth(), "19500505");
  EXPECT_EQ(first.GetPIDText(), server.GetPIDText());

  // Drops the calls recorded so far, so the counts below belong to the write alone.
  board.calls.clear();
  // The value goes from the link through the first proxy into the server's PID, and the server
  // then tells its own links and those of both proxies.
  EXPECT_TRUE(sender.link.SetValue(MakeRef<TSimpleHL7DataType>("7")));
  EXPECT_EQ(server.GetPID()->GetSetID(), "7");
  // Every link on the path reloads, except the one that wrote.
  for (auto* l : {&onServer, &beside, &other}) EXPECT_EQ(l->shown, "7");
  EXPECT_EQ(std::count(board.calls.begin(), board.calls.end(), "sender:LOAD"), 0);
  // At least one is asked for, since the number of reloads is not part of the contract.
  EXPECT_GE(std::count(board.calls.begin(), board.calls.end(), "other:LOAD"), 1);
  EXPECT_GE(std::count(board.calls.begin(), board.calls.end(), "server:LOAD"), 1);

  // A proxy's lists are the server model's and are not grown.
  EXPECT_THROW(first.GetOBXItem(0), std::out_of_range);
  EXPECT_THROW(first.GetPRDItem(0), std::out_of_range);
  server.GetOBXItem(0)->SetObservation_SubID("shared");
  EXPECT_EQ(first.GetOBXItem(0)->GetObservation_SubID(), "shared");
  EXPECT_EQ(first.GetOBXCount(), 1);

  // A load of the server reaches the proxies' links.
  board.calls.clear();
  server.Load();
  EXPECT_GE(std::count(board.calls.begin(), board.calls.end(), "other:LOAD"), 1);
  // No link wrote this time, so the former writer is reloaded as well.
  EXPECT_GE(std::count(board.calls.begin(), board.calls.end(), "sender:LOAD"), 1);
}

TEST(EditingModelBase, ADestroyedServerLeavesItsProxiesReloadedOverTheirOwnMessages) {
  TLinkBoard board;
  TPIDFieldModel proxy;
  // Held by pointer so that the server can be destroyed while the proxy and its link live on.
  auto server = std::make_unique<TPIDFieldModel>();
  server->GetPID()->SetSetID("9");
  auto& link = board.Add("proxy", proxy, "SetID");
  proxy.SetServerModel(server.get());
  // Binding alone reloads the links, without a call to Load.
  EXPECT_EQ(link.shown, "9");
  server.reset();
  EXPECT_FALSE(proxy.IsProxy());
  // While bound, the proxy never wrote to its own message, so its PID is still empty and the 9
  // goes away with the server.
  EXPECT_EQ(link.shown, "");
  EXPECT_EQ(proxy.GetPID()->GetSetID(), "");
  // Unbinding by hand reloads too.
  TPIDFieldModel again;
  again.GetPID()->SetSetID("4");
  proxy.SetServerModel(&again);
  EXPECT_EQ(link.shown, "4");
  proxy.SetServerModel(nullptr);
  EXPECT_EQ(link.shown, "");
}

TEST(EditingModelBase, AProxyDestroyedFirstIsForgottenByItsServer) {
  TPIDFieldModel server;
  {
    TPIDFieldModel proxy;
    proxy.SetServerModel(&server);
  }
  TLinkBoard board;
  // The link is on the server, so its call shows that the broadcast ran to the end with no trace
  // of the destroyed proxy.
  board.Add("server", server, "SetID");
  EXPECT_NO_THROW(server.Load());
  EXPECT_EQ(board.calls, (std::vector<std::string>{"server:LOAD"}));
}

class EditingModelReport : public test::ReportingTest {};

TEST_F(EditingModelReport, ALinkThatRaisesOnLoadIsLoggedAndTheNextStillLoads) {
  TLinkBoard board;
  TPIDFieldModel model;
  // Added first, so that the link which raises comes before the one that must still load.
  auto& raising = board.Add("raising", model, "SetID");
  auto& next = board.Add("next", model, "Date_Of_Birth");
  // Stands in for a control that fails while it takes a value; Load has to catch this for each
  // link and report it instead of passing it on.
  raising.link.OnSignalFired = [](TCustomSigClient&, const std::string&, ISignalServer&) {
    throw std::runtime_error("control failed");
  };
  model.GetPID()->SetDate_Of_Birth("19700101");
  int after = 0;
  model.AfterLoad = [&](THL7EditingModelBase&) { ++after; };
  EXPECT_NO_THROW(model.Load());
  EXPECT_EQ(next.shown, "19700101");
  // AfterLoad runs once, despite the failed link.
  EXPECT_EQ(after, 1);
  auto exceptions = report_->Of("exception");
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0].name, "control failed");
}

// Set IDs run from 1 without gaps over whatever is sent: the main OBX if it has text, then the
// items, then the report. With no main text, two items and a small report, the items get 1 and 2
// and the report 3. A report of exactly kMaxRTFReportSize is already left out, so the limit itself
// does not fit.
TEST_F(EditingModelReport, TheResultMessageNumbersItsObservations) {
  struct Case {
    const char* name;
    std::string mainText;
    size_t reportSize;
    std::vector<std::string> setIDs;
  } cases[] = {
      {"two items", "", 0, {"1", "2"}},
      {"main text and two items", "Report body", 0, {"1", "2", "3"}},
      {"with a small RTF report", "", 10, {"1", "2", "3"}},
      {"a report too large to send", "", THL7EditingModelBase::kMaxRTFReportSize, {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THL7EditingModelBase model;
    if (!c.mainText.empty()) model.SetOBXText(c.mainText);
    // Makes items 0 and 1, the two that the cases speak of.
    model.GetOBXItem(1);
    model.SetReportText(std::string(c.reportSize, 'r'));
    THL7ComboBase out;
    EXPECT_TRUE(model.BuildResultMessage(out, true));
    EXPECT_EQ(OBXSetIDs(out), c.setIDs);
    std::vector<std::string> names = SegmentNames(out);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"MSH", "PID", "PV1", "ORC", "OBR"}));
    Ref<IMSH> msh = As<IMSH>(out.GetHL7Decoder().GetSegment(0));
    EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "ORU");
    EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "R01");
    // The last segment is an OBX in all four cases; with the small report it is the report itself,
    // sent as Base64 in an ED value.
    Ref<IOBX> last = As<IOBX>(out.GetHL7Decoder().GetSegment(out.GetHL7Decoder().GetSegmentCount() - 1));
    EXPECT_EQ(last->GetObserv_Results_Status(), "F");
    if (c.reportSize == 10) {
      EXPECT_EQ(last->GetValue_Type(), "ED");
      EXPECT_EQ(last->GetObservation_Identifier()->GetIdentifier(), "RTF");
      Ref<IHL7ED> ed = As<IHL7ED>(As<IOBXValues>(last)->GetObservationValue(0));
      EXPECT_EQ(ed->GetDataSubType(), "RTF");
      EXPECT_EQ(ed->GetEncoding(), "Base64");
      EXPECT_EQ(ed->GetData(), Base64Encode(std::string(10, 'r')));
    }
  }
  // The report left out is logged with its size.
  bool warned = false;
  // Looks for the size alone, so the wording of the message may change.
  for (const auto& m : report_->Of("message"))
    warned |= m.text.find(std::to_string(THL7EditingModelBase::kMaxRTFReportSize)) != std::string::npos;
  EXPECT_TRUE(warned);
  // Nothing to send: no observation, and the answer says so.
  THL7EditingModelBase empty;
  THL7ComboBase out;
  EXPECT_FALSE(empty.BuildResultMessage(out, false));
}

// A registrar whose order numbers cannot be had.
class TNoOrderNumbers : public THL7LocalRegistrar {
 public:
  // Remembers the latest ID handed out, for the test to compare with what the order received.
  std::string NewControlID() override { return last = THL7LocalRegistrar::NewControlID(); }
  // PrepareOrder has to absorb this error and fall back on a control ID as the order's identifier.
  std::string NextOrderNumber() override { throw EHL7FailedMethod("Need to have server access for orderID"); }
  std::string last;
};

TEST(EditingModelBase, AnOrderWithoutAnOrderNumberStillHasAUniqueIdentifier) {
  auto registrar = MakeRef<TNoOrderNumbers>();
  SetHL7Registrar(registrar);
  THL7EditingModelBase model;
  model.PrepareOrder();
  // The global registrar is reset straight after the call under test, so a failed check cannot
  // leave this one installed. The test's own reference keeps the object alive for the checks
  // below.
  SetHL7Registrar({});
  Ref<IORC> orc = model.GetORC();
  EXPECT_FALSE(registrar->last.empty());
  // ORC and OBR must carry the same identifier, since it is what ties the two together. The group
  // number stays empty because there was no order number to put there.
  EXPECT_EQ(orc->GetPlacer_Order_Number()->GetEntityIdentifier(), registrar->last);
  EXPECT_EQ(model.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), registrar->last);
  EXPECT_EQ(orc->GetPlacer_Group_Number()->GetEntityIdentifier(), "");
  EXPECT_EQ(orc->GetOrder_Control(), "NW");
  EXPECT_EQ(model.GetMSH()->GetMessage_Type()->GetMessageStructureID(), "ORM_O01");
  EXPECT_EQ(orc->GetPlacer_Order_Number()->GetNameSpaceID(), registrar->AssigningFacility()->GetNameSpaceID());
}

TEST(EditingModelBase, TwoOrdersTakeConsecutiveOrderNumbers) {
  Ref<IebGlobalStorage> global = GetFramework()->GetGlobalStorage();
  global->WriteString("ORDER_NUMBER", "PREFIX", "AB");
  // The stored value is the next number to hand out: the first order takes 42 and the second 43.
  // It is padded to eight digits after the prefix, and the order within the group adds "-1",
  // giving AB-00000042-1.
  global->WriteInteger("ORDER_NUMBER", "CURRENT_VALUE", 42);
  global->WriteInteger("ORDER_NUMBER", "MAX_VALUE", 1000);
  SetHL7Registrar({});
  THL7EditingModelBase model;
  model.PrepareOrder();
  // Copied out now, because the next PrepareOrder writes its number into the same ORC.
  const std::string first = model.GetORC()->GetPlacer_Group_Number()->GetEntityIdentifier();
  EXPECT_EQ(model.GetORC()->GetPlacer_Order_Number()->GetEntityIdentifier(), "AB-00000042-1");
  EXPECT_EQ(model.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "AB-00000042-1");
  model.PrepareOrder();
  const std::string second = model.GetORC()->GetPlacer_Group_Number()->GetEntityIdentifier();
  EXPECT_EQ(first, "AB-00000042");
  EXPECT_EQ(second, "AB-00000043");
  // The storage belongs to the whole framework, so the section is removed to keep these numbers
  // from later tests.
  global->EraseSection("ORDER_NUMBER");
}

TEST(EditingModelBase, ANewResultIsFinalAndPreparedAsAnORU) {
  THL7EditingModelBase model;
  // A value left from earlier work, there to show that NewResult clears the model before it fills
  // it.
  model.GetPID()->SetSetID("9");
  model.NewResult();
  Ref<IOBR> obr = model.GetOBR();
  EXPECT_EQ(model.GetPID()->GetSetID(), "");  // cleared first
  EXPECT_EQ(obr->GetResult_Status(), "F");
  EXPECT_EQ(obr->GetSet_ID(), "1");
  EXPECT_EQ(obr->GetFiller_Order_No()->GetEntityIdentifier().size(), 36u);
  EXPECT_EQ(obr->GetFiller_Order_No()->GetNameSpaceID(), GetHL7Registrar()->AssigningFacility()->GetNameSpaceID());
  // The expected value follows the configuration: the clinical area if there is one, otherwise
  // PHY.
  EXPECT_EQ(obr->GetDiagnostic_Serv_Sect_ID(), model.EditingConfig()->GetClinicalArea().empty()
                                                   ? "PHY"
                                                   : model.EditingConfig()->GetClinicalArea());
  // Holds only if the date has at least eight characters, that is, reaches down to the day.
  EXPECT_EQ(obr->GetObservation_Date().substr(0, 8).size(), 8u);
  EXPECT_EQ(model.GetOBX()->GetObserv_Results_Status(), "F");
  EXPECT_EQ(model.GetPV1()->GetSet_ID(), "1");

  Ref<IHL7XCN> doctor = MakeRef<TDefaultXCN>();
  doctor->SetIDNumber("0123456A");
  doctor->SetFamilyName("JONES");
  // The provider is set in the OBR alone. PrepareResult copies it to the ORC and to the consulting
  // and referring doctors of the PV1.
  CopyXCN(doctor, obr->GetOrdering_Provider(0));
  // Emptied so that the "O" found below must come from PrepareResult.
  model.GetPV1()->SetPatient_Class("");
  model.SetOBXText("body");
  model.GetOBXItem(0);
  // The main text takes 1 and the item 2, and the returned 3 is the next free set ID, not the
  // number of observations. A caller that adds a report can go on from there.
  EXPECT_EQ(model.PrepareResult(), 3);
  Ref<IORC> orc = model.GetORC();
  EXPECT_EQ(orc->GetOrder_Control(), "RE");
  EXPECT_EQ(orc->GetOrder_Status(), "CM");
  EXPECT_EQ(orc->GetOrdering_Provider()->GetIDNumber(), "0123456A");
  EXPECT_EQ(orc->GetFiller_Order_Number()->GetEntityIdentifier(), obr->GetFiller_Order_No()->GetEntityIdentifier());
  EXPECT_EQ(model.GetPV1()->GetConsulting_Doctor(0)->GetFamilyName(), "JONES");
  EXPECT_EQ(model.GetPV1()->GetReferring_Doctor(0)->GetFamilyName(), "JONES");
  EXPECT_EQ(model.GetPV1()->GetPatient_Class(), "O");
  EXPECT_EQ(model.GetOBX()->GetSet_ID(), "1");
  EXPECT_EQ(model.GetOBXItem(0)->GetSet_ID(), "2");
}

TEST(EditingModelBase, PatientDetailsAndTheirNames) {
  THL7EditingModelBase model;
  EXPECT_FALSE(model.HasPatientDetails());
  // FixNames drops the apostrophe and the digit and puts the family name in capitals, so o'brien3
  // becomes OBRIEN. The given name gets a leading capital, and the missing name type is filled
  // with L.
  model.SetPIDText("PID|1||||o'brien3^mary||19600101");
  EXPECT_TRUE(model.HasPatientDetails());
  model.FixNames();
  Ref<IHL7XPN> name = model.GetPID()->GetPatient_Name(0);
  EXPECT_EQ(name->GetFamilyName(), "OBRIEN");
  EXPECT_EQ(name->GetGivenName(), "Mary");
  EXPECT_EQ(name->GetNameTypeCode(), "L");
  model.SetPIDText("PID|1||||Smith^||19600101");
  EXPECT_FALSE(model.HasPatientDetails());  // no given name
}

TEST(EditingModelBase, ValidationGoesToTheErrorHandler) {
  TLinkBoard board;
  TPIDFieldModel model;
  auto& link = board.Add("check", model, "SetID");
  TRzErrorHandler handler;
  // Validation works by signal: the model sends VALIDATE to its links, and each control adds its
  // own complaint to the handler.
  link.link.OnSignalFired = [&](TCustomSigClient&, const std::string& key, ISignalServer&) {
    if (key == "VALIDATE") handler.AddError("Set ID is missing", TRzErrorKind::Validation);
  };
  model.Validate(true);  // no handler: nothing happens
  model.ErrorHandler = &handler;
  // An old entry that Validate must clear before it asks the links; otherwise the count below
  // would be 2.
  handler.AddError("from before", TRzErrorKind::Warning);
  // With false the errors are only collected, and the caller has to look at the handler; with true
  // they also stop the action by an exception.
  model.Validate(false);
  ASSERT_EQ(handler.ErrorCount(), 1);
  EXPECT_EQ(handler.GetError(0).Message, "Set ID is missing");
  // Without the dialog the user cannot proceed: a silent abort.
  EXPECT_THROW(model.Validate(true), EAbort);
}

TEST(EditingModelBase, TheOrderGroupViewHoldsTheModelsSegments) {
  THL7EditingModelBase model;
  model.SetOBXText("text");
  model.GetOBXItem(0)->SetObservation_SubID("item");
  Ref<IMESSAGE_ORX> orx = As<IMESSAGE_ORX>(model.GetORXAdapter());
  EXPECT_EQ(orx->GetMessageType(), "ORU");
  // The view joins the main OBX and the items into one list, so index 0 is the main text and index
  // 1 is item 0 of the model.
  EXPECT_EQ(orx->GetOBXCount(), 2);
  EXPECT_EQ(orx->GetOBX()->GetValue_Type(), "FT");
  // Moves the view's position; GetOBX then returns the observation at that index.
  orx->SetOBXIndex(1);
  EXPECT_EQ(orx->GetOBX()->GetObservation_SubID(), "item");
  // Set after the view was made, so a view that held copies would miss it.
  model.GetPID()->SetSetID("1");
  EXPECT_EQ(orx->GetPID()->GetSetID(), "1");  // the model's own segment
  // The model has a single PID, so index 0 is the only valid one and a higher one raises.
  EXPECT_THROW(orx->SetPIDIndex(1), EAssertionFailed);
}

}  // namespace
}  // namespace qv
