// The full editing model: fields by path through the segment metadata, the
// write count, the error handler of proxies, the objects kept beside the
// message, and the order, result and referral messages it builds.
#include "editing/editing_model.h"

#include <gtest/gtest.h>

#include "editing/hl7_field_link.h"
#include "framework/thread_test_support.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

// Collects the names in message order, so one comparison checks a built message's whole layout. A
// message without segments gives an empty vector.
std::vector<std::string> Names(THL7ComboBase& combo) {
  std::vector<std::string> names;
  for (int i = 0; i < combo.GetHL7Decoder().GetSegmentCount(); ++i)
    names.push_back(combo.GetHL7Decoder().GetSegmentName(i));
  return names;
}

// Takes the first segment in message order that offers T, or an empty reference when none does.
// Use it without a check only where the built message is sure to hold such a segment.
template <class T>
Ref<T> First(THL7ComboBase& combo) {
  for (int i = 0; i < combo.GetHL7Decoder().GetSegmentCount(); ++i)
    if (Ref<T> s = Supports<T>(combo.GetHL7Decoder().GetSegment(i))) return s;
  return {};
}

// Segments of other types are skipped and message order is kept, so an index such as obx[1] means
// the second OBX written, whatever stands between them.
std::vector<Ref<IOBX>> OBXs(THL7ComboBase& combo) {
  std::vector<Ref<IOBX>> all;
  for (int i = 0; i < combo.GetHL7Decoder().GetSegmentCount(); ++i)
    if (Ref<IOBX> s = Supports<IOBX>(combo.GetHL7Decoder().GetSegment(i))) all.push_back(s);
  return all;
}

// "<nil>" marks a value that offers no simple text, which keeps it apart from a field whose text
// is merely empty.
std::string Text(const Ref<IInterface>& value) {
  Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(value);
  return text ? text->GetSimpleTypeValue() : "<nil>";
}

const THL7DataTypes kText = HL7DataTypes({dtHL7ST});

class EditingModel : public test::ReportingTest {
 protected:
  // Adds 1 for each reported message holding the phrase and 0 for others, so unrelated messages do
  // not disturb the count.
  size_t FieldErrors() {
    size_t n = 0;
    for (const auto& m : report_->Of("message")) n += m.text.find("Error getting field value") != std::string::npos;
    return n;
  }
};

TEST_F(EditingModel, FieldsByPathGoToTheSegmentsMetadata) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  Ref<IInterface> value;
  // The part before the dot picks the field and the part after it the component: out of SMITH^JOHN
  // the path yields SMITH.
  model.GetFieldValue(sPID, kText, value, "Patients_Legal_Name.FamilyName");
  EXPECT_EQ(Text(value), "SMITH");
  THL7Dependants deps;
  model.SetFieldValue(sPID, kText, deps, MakeRef<TSimpleHL7DataType>("JONES"), "Patients_Legal_Name.FamilyName");
  // Read back through the PID itself and not by path, so a write that reached only some by-path
  // copy would fail here.
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetFamilyName(), "JONES");
  EXPECT_EQ(model.ChangeCount, 1);
  // Every segment type with metadata has its own; the others none.
  for (THL7SegmentType t : {sMSH, sPID, sPV1, sOBR, sSTF, sORC, sZDL, sZPP, sRXO, sQRD, sOBX, sARQ, sSCH})
    EXPECT_NE(model.GetSegmentMetadata(t), nullptr) << t;
  // These types get a null metadata pointer, so whoever looks up metadata by segment type has to
  // allow for null.
  for (THL7SegmentType t : {sNone, sPIDEx, sZUA}) EXPECT_EQ(model.GetSegmentMetadata(t), nullptr) << t;
  // A link on the model reads through it.
  THL7FieldLink link;
  link.SetServerComponent(&model);
  link.SetSegment(sPID);
  link.SetFieldName("Patients_Legal_Name.FamilyName");
  link.AllowedTypes = kText;
  Ref<IInterface> shown;
  link.GetValue(shown);
  EXPECT_EQ(Text(shown), "JONES");
}

TEST_F(EditingModel, SegmentsWithoutMetadataAndUnknownPaths) {
  THL7EditingModel model;
  // With no metadata a read leaves the value empty and stays silent. That differs from a bad path
  // on a segment that has metadata, which is reported further down.
  for (THL7SegmentType t : {sPIDEx, sZUA, sNone}) {
    Ref<IInterface> value;
    model.GetFieldValue(t, kText, value, "Patients_Legal_Name.FamilyName");
    EXPECT_FALSE(value);
  }
  EXPECT_EQ(FieldErrors(), 0u);
  EXPECT_TRUE(report_->Of("exception").empty());
  // Starts filled on purpose: the failed read must empty the caller's variable, or a control would
  // go on showing the previous field's text.
  Ref<IInterface> value = MakeRef<TSimpleHL7DataType>("stale");
  model.GetFieldValue(sPID, kText, value, "No_Such_Field");
  EXPECT_FALSE(value);
  EXPECT_EQ(FieldErrors(), 1u);
  EXPECT_EQ(report_->Of("exception").size(), 1u);
  THL7Dependants deps;
  // The same unknown path that a read only reports makes a write throw, so the caller learns that
  // the data was not stored.
  EXPECT_THROW(model.SetFieldValue(sPID, kText, deps, MakeRef<TSimpleHL7DataType>("x"), "No_Such_Field"),
               std::exception);
}

TEST_F(EditingModel, WritesAreCountedOnceOnEachSideOfAProxyAndNotWhileDesigning) {
  THL7EditingModel server, proxy;
  proxy.SetServerModel(&server);
  THL7Dependants deps;
  proxy.SetFieldValue(sPID, kText, deps, MakeRef<TSimpleHL7DataType>("SMITH"), "Patients_Legal_Name.FamilyName");
  // One write passes through both models and each counts it once. A 2 on either side would mean
  // that the forwarded write was counted again.
  EXPECT_EQ(proxy.ChangeCount, 1);
  EXPECT_EQ(server.ChangeCount, 1);
  // The proxy was written to, yet the name is in the server's PID: the message data of a bound
  // pair lives on the server.
  EXPECT_EQ(server.GetPID()->GetPatient_Name(0)->GetFamilyName(), "SMITH");
  Ref<IInterface> value;
  proxy.GetFieldValue(sPID, kText, value, "Patients_Legal_Name.FamilyName");
  EXPECT_EQ(Text(value), "SMITH");

  THL7EditingModel designed;
  // While designing, a write leaves the count at 0 and a read yields nothing, so a form being laid
  // out does not mark its model as changed.
  designed.Designing = true;
  designed.SetFieldValue(sPID, kText, deps, MakeRef<TSimpleHL7DataType>("X"), "Patients_Legal_Name.FamilyName");
  EXPECT_EQ(designed.ChangeCount, 0);
  // The variable still holds SMITH from the proxy's read. Without this reset a read that returns
  // early would leave that text and fail the check below.
  value = nullptr;
  designed.GetFieldValue(sPID, kText, value, "Patients_Legal_Name.FamilyName");
  EXPECT_FALSE(value);
}

TEST_F(EditingModel, AProxysErrorHandlerIsItsServersAndUnbindingKeepsItsOwn) {
  THL7EditingModel server, proxy;
  TRzErrorHandler serverHandler, ownHandler;
  server.ErrorHandler = &serverHandler;
  // Set before the proxy is bound, so the later checks show that binding hides this handler
  // without overwriting it.
  proxy.ErrorHandler = &ownHandler;
  proxy.SetServerModel(&server);
  EXPECT_EQ(proxy.GetErrorHandler(), &serverHandler);
  // Design mode turns the lookup back to the proxy's own handler even though the server is still
  // bound.
  proxy.Designing = true;
  EXPECT_EQ(proxy.GetErrorHandler(), &ownHandler);
  proxy.Designing = false;
  // Validate on a proxy uses its own handler field.
  ownHandler.AddError("stale", TRzErrorKind(1));
  // The planted error disappears from ownHandler, which shows that Validate works on the field,
  // although GetErrorHandler would answer with the server's handler at this moment.
  proxy.Validate(false);
  EXPECT_EQ(ownHandler.ErrorCount(), 0);
  proxy.SetServerModel(nullptr);
  EXPECT_EQ(proxy.GetErrorHandler(), &ownHandler);
  // A server model of the base class cannot serve a full model.
  THL7EditingModelBase base;
  EXPECT_THROW(proxy.SetServerModel(&base), EAssertionFailed);
}

TEST_F(EditingModel, TheReferralHoldsItsSegmentsInOrder) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  // Asking for an item by index creates the missing ones up to it, so index 1 makes two PRD
  // segments and index 0 below makes one OBX.
  model.GetPRDItem(1);
  model.GetOBXItem(0);
  model.GetAllergies()->Add(As<IAL1>(THL7ComboBase::NewSegment("AL1", {})));
  THL7ComboBase ref;
  model.BuildReferral(ref);
  // AL1 follows the PID directly and PV1 closes the message. An order message places PV1 right
  // after the PID instead, so the two layouts cannot share one expected list.
  EXPECT_EQ(Names(ref), (std::vector<std::string>{"MSH", "RF1", "PRD", "PRD", "PID", "AL1", "ORC", "OBR", "OBX",
                                                   "PV1"}));
  Ref<IMSH> msh = First<IMSH>(ref);
  EXPECT_EQ(msh->GetMessage_Type()->GetMessageType(), "REF");
  EXPECT_EQ(msh->GetMessage_Type()->GetTriggerEvent(), "I12");
  EXPECT_FALSE(msh->GetMessage_Control_ID().empty());
  Ref<IRF1> rf1 = First<IRF1>(ref);
  const std::string made = rf1->GetOriginating_Referral_Identifier()->GetEntityIdentifier();
  // The model's originating identifier was empty, so the build supplies one of 36 characters.
  EXPECT_EQ(made.size(), 36u);
  Ref<IHL7Registrar> registrar = GetHL7Registrar();
  std::string facility;
  {
    // The lock covers just the reading of the facility. The name is copied to a string, so the
    // comparison can run after the registrar has been released.
    THL7RegistrarLock lock(registrar);
    facility = registrar->AssigningFacility()->GetNameSpaceID();
  }
  EXPECT_EQ(rf1->GetOriginating_Referral_Identifier()->GetNameSpaceID(), facility);
  EXPECT_FALSE(rf1->GetProcess_Date().empty());
  // A filled identifier is kept.
  Ref<IHL7EI> origin = model.GetRF1()->GetOriginating_Referral_Identifier();
  // The edit is made on the model's own RF1, which the next build reads. Both parts are set, to
  // show that neither the identifier nor the facility is replaced once filled.
  origin->SetEntityIdentifier("REF-7");
  origin->SetNameSpaceID("CLINIC");
  // A fresh target keeps the first message's RF1 out of the way, since First would otherwise find
  // the older one.
  THL7ComboBase again;
  model.BuildReferral(again);
  EXPECT_EQ(First<IRF1>(again)->GetOriginating_Referral_Identifier()->GetEntityIdentifier(), "REF-7");
  EXPECT_EQ(First<IRF1>(again)->GetOriginating_Referral_Identifier()->GetNameSpaceID(), "CLINIC");
}

TEST_F(EditingModel, AnEHRUpdateIsARoutineHistoryUpdateReferral) {
  THL7EditingModel model;
  model.NewEHRUpdate();
  Ref<IRF1> rf1 = model.GetRF1();
  EXPECT_EQ(rf1->GetReferral_Type()->GetIdentifier(), "NOT");
  EXPECT_EQ(rf1->GetReferral_Type()->GetText(), "EHR Update");
  EXPECT_EQ(rf1->GetReferral_Type()->GetNameOfCodingSystem(), "HL70281");
  EXPECT_EQ(rf1->GetReferral_Priority()->GetIdentifier(), "R");
  EXPECT_EQ(rf1->GetReferral_Disposition(0)->GetIdentifier(), "UHR");
  EXPECT_EQ(rf1->GetReferral_Disposition(0)->GetNameOfCodingSystem(), "HL70282");
  // Here the identifier is present as soon as the update is made, whereas a plain referral gets
  // its own during the build.
  EXPECT_EQ(rf1->GetOriginating_Referral_Identifier()->GetEntityIdentifier().size(), 36u);
  // substr returns fewer characters when the text is shorter, so a length of 12 proves a date down
  // to the minute, as in 202612281000. A bare day of 8 digits would fail.
  EXPECT_EQ(rf1->GetEffective_Date().substr(0, 12).size(), 12u);
}

TEST_F(EditingModel, TheResultNumbersImagesAfterTheItemsAndCarriesTheSelectedOrder) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  model.GetOBXItem(0);
  // Two images with different data show that each becomes an OBX of its own.
  for (const char* data : {"JPEGDATA", "MOREJPEG"}) {
    Ref<IHL7Image> image = model.GetImages()->NewImage();
    TMemoryStream stream;
    stream.Bytes = data;
    image->SetImage(stream, "202612281000", 4 /* IM */, 7 /* JPEG */);
    model.GetImages()->Add(image);
  }
  EXPECT_TRUE(model.HasContent());
  Ref<IHL7EI> id = MakeRef<TDefaultEI>();
  id->SetEntityIdentifier("ORD-1");
  // The true marks this order as selected. Its identifier and filler number are expected in the
  // ORC, OBR and PID further down.
  model.GetOrderNumbers()->Add({id, "FILL-9", "blood count", true, nullptr, ""});
  model.GetOrderNumbers()->SetCode("1234-5");
  THL7ComboBase out;
  EXPECT_TRUE(model.BuildResultMessage(out, false));
  std::vector<Ref<IOBX>> obx = OBXs(out);
  // One text item and two images make three OBX. The numbering runs on from the items, so the
  // images get 2 and 3 and do not start again at 1.
  ASSERT_EQ(obx.size(), 3u);
  EXPECT_EQ(obx[0]->GetSet_ID(), "1");
  EXPECT_EQ(obx[1]->GetSet_ID(), "2");
  EXPECT_EQ(obx[2]->GetSet_ID(), "3");
  EXPECT_EQ(obx[1]->GetValue_Type(), "ED");
  EXPECT_EQ(obx[1]->GetObservation_Identifier()->GetIdentifier(), "Qv_IMAGE");
  EXPECT_EQ(obx[2]->GetObservation_Identifier()->GetIdentifier(), "Qv_IMAGE");
  // The observation date is the one handed to SetImage, not the time of the build.
  EXPECT_EQ(obx[1]->GetDate_Of_Observation(), "202612281000");
  Ref<IOBR> obr = First<IOBR>(out);
  EXPECT_EQ(First<IORC>(out)->GetPlacer_Order_Number()->GetEntityIdentifier(), "ORD-1");
  EXPECT_EQ(obr->GetPlacer_Order_No()->GetEntityIdentifier(), "ORD-1");
  EXPECT_EQ(obr->GetFiller_Order_No()->GetEntityIdentifier(), "FILL-9");
  std::vector<std::string> details = As<IHL7OBR20QLD>(obr)->GetValues();
  // The order details are stored as name=value texts. The code given to SetCode arrives as
  // LN=1234-5.
  EXPECT_EQ(details, (std::vector<std::string>{"LN=1234-5", "RC=Y"}));
  Ref<IPID> pid = First<IPID>(out);
  // The patient's own number 123 stays first and the placer number is appended as a second
  // identifier. The count is asserted because index 1 is read next.
  ASSERT_EQ(pid->GetInternal_IDCount(), 2);
  EXPECT_EQ(pid->GetInternal_ID(1)->GetIDNumber(), "ORD-1");
}

TEST_F(EditingModel, ExtraSegmentsAndThePITText) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN||19610312|M");
  model.SetOBXText("Report body");
  // Only the type and the value are set here. The build adds the set ID and the status, so the
  // segment comes out as number 2 with status F, behind the report body.
  Ref<IOBX> extra = model.GetExtraSegments().AddOBX();
  extra->SetValue_Type("ST");
  extra->SetObservation_Value(0, "extra");
  model.AddPITDisplay = true;
  THL7ComboBase out;
  EXPECT_TRUE(model.BuildResultMessage(out, false));
  std::vector<Ref<IOBX>> obx = OBXs(out);
  ASSERT_EQ(obx.size(), 3u);
  EXPECT_EQ(obx[1]->GetObservation_Value(0), "extra");
  EXPECT_EQ(obx[1]->GetSet_ID(), "2");
  EXPECT_EQ(obx[1]->GetObserv_Results_Status(), "F");
  EXPECT_EQ(obx[2]->GetSet_ID(), "3");
  // The display text is generated last, after the extra segments, and so takes number 3. It is
  // formatted text and carries the patient's name from the PID.
  EXPECT_EQ(obx[2]->GetValue_Type(), "FT");
  EXPECT_EQ(obx[2]->GetObservation_Identifier()->GetNameOfCodingSystem(), "PIT");
  EXPECT_NE(obx[2]->GetObservation_Value(0).find("SMITH"), std::string::npos);
}

TEST_F(EditingModel, ClearDropsWhatTravelsWithAReportButAProxyKeepsItsOwn) {
  THL7EditingModel server, proxy;
  proxy.SetServerModel(&server);
  Ref<IQvAllergies> allergies = proxy.GetAllergies();
  // Selecting index 0 in an empty list creates that entry, so the proxy has an allergy to lose if
  // Clear went too far.
  allergies->SetIndex(0);
  proxy.GetImages()->Add(proxy.GetImages()->NewImage());
  proxy.Clear();
  // Compares the objects and not their contents: the proxy must still hand out the very same list
  // after Clear.
  EXPECT_EQ(proxy.GetAllergies().get(), allergies.get());
  EXPECT_EQ(proxy.GetImages()->Count(), 1);
  Ref<IQvAllergies> own = server.GetAllergies();
  server.GetImages()->Add(server.GetImages()->NewImage());
  server.GetMergeFields().push_back("DATE=1");
  server.Clear();
  // Clear swaps in a new list and does not empty the old one, so a reference taken earlier no
  // longer belongs to the model. Holding `own` keeps the old object alive, so its address cannot
  // be used again and spoil the comparison.
  EXPECT_NE(server.GetAllergies().get(), own.get());
  EXPECT_EQ(server.GetImages()->Count(), 0);
  EXPECT_TRUE(server.GetMergeFields().empty());
  // After Clear the EHR data is a null object, not a null pointer, so callers test it with
  // IsNullObject.
  EXPECT_TRUE(server.GetEHRData()->IsNullObject());
}

TEST_F(EditingModel, MergedSegmentTextsReplaceTheSegments) {
  THL7EditingModel model;
  // A long segment may come in pieces: the base name first, then _1, _2 and so on. Here the pieces
  // join to PID|1||55||DOE^JANE, and joining stops at the first number that is absent, so _3 is
  // never reached.
  model.SetMergeValue("M_PID", "PID|1||55||DOE^");
  model.SetMergeValue("M_PID_1", "JANE");
  model.SetMergeValue("M_PID_3", "ignored: 2 is missing");
  model.SetMergeValue("M_OBR", "OBR|1||FILL");
  model.ApplyMergedSegments();
  EXPECT_EQ(model.GetPID()->GetPatient_Name(0)->GetGivenName(), "JANE");
  EXPECT_EQ(model.GetOBR()->GetFiller_Order_No()->GetEntityIdentifier(), "FILL");
  // Applying uses up the merge values, including the piece that was skipped, so a second call
  // could not apply them again.
  EXPECT_TRUE(model.GetMergeValues().empty());
}

TEST_F(EditingModel, AnOrderNamesTheUserAsOrderingProvider) {
  THL7EditingModel model;
  // The requested date on the OBR is expected again as the transaction date of the ORC.
  model.GetOBR()->SetRequested_Date("20261201");
  model.GetOBXItem(1);
  THL7ComboBase out;
  model.BuildOrderMessage(out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"MSH", "PID", "PV1", "ORC", "OBR", "OBX", "OBX"}));
  EXPECT_EQ(First<IORC>(out)->GetDate_Of_Transaction(), "20261201");
  // At least 8 characters means that the effective date holds a full day, though the test set
  // none.
  EXPECT_EQ(First<IORC>(out)->GetOrder_Effective_Date().size() >= 8, true);
  std::vector<Ref<IOBX>> obx = OBXs(out);
  EXPECT_EQ(obx[1]->GetSet_ID(), "2");
  EXPECT_EQ(obx[1]->GetObserv_Results_Status(), "F");
}

TEST_F(EditingModel, TheHTMLReportComesFromTheInstalledReportOrAPlainPage) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  model.SetOBXText("a < b");
  // No report is installed yet, so this is the built-in page. It shows SMITH^JOHN as John Smith
  // and escapes both the blanks and the < of the body.
  const std::string plain = model.RenderHTML({}, false);
  EXPECT_NE(plain.find("John&nbsp;Smith"), std::string::npos);
  EXPECT_NE(plain.find("a&nbsp;&lt;&nbsp;b"), std::string::npos) << plain;
  bool asked = false;
  // The function receives the order group, the templates and the option turned round: false passed
  // to RenderHTML arrives as true.
  SetHTMLResultReport([&](const Ref<IInterface>& orx, const std::vector<std::string>& templates, bool option, TReportImageList*) {
    asked = orx && templates == std::vector<std::string>{"t1"} && option;
    return std::string("<html>report</html>");
  });
  EXPECT_EQ(model.RenderHTML({"t1"}, false), "<html>report</html>");
  // The installed report is shared beyond this test and its lambda refers to the local `asked`, so
  // it has to be removed before the test ends.
  SetHTMLResultReport({});
  EXPECT_TRUE(asked) << "the order group, the templates and the inverse of the option";
}

TEST_F(EditingModel, DialogsOpenThroughTheInstalledFormsAndOrdersAreMarkedComplete) {
  THL7EditingModel model;
  // Starts as true so that the check below proves the call resets it even when there is no dialog
  // to answer.
  bool forApproval = true;
  EXPECT_FALSE(model.ShowReportSetup(true, forApproval)) << "no dialog installed";
  EXPECT_FALSE(forApproval);
  model.MarkOrdersComplete();  // no loader: nothing happens
  EXPECT_FALSE(model.EditPID());

  Ref<IHL7EI> id = MakeRef<TDefaultEI>();
  id->SetEntityIdentifier("ORD-7");
  TOrderNumberList::SetLoader([&](const Ref<IPID>&, IOrderNumberList& list) {
    list.Add({id, "", "Full blood count", false, nullptr, ""});
    // This order has an empty identifier and stays unmarked, so the placer number can come only
    // from the first one.
    list.Add({MakeRef<TDefaultEI>(), "", "Lipids", false, nullptr, ""});
    return true;
  });
  std::vector<std::string> opened;
  TModelDialogs dialogs;
  dialogs.ReportSetup = [&](THL7EditingModel&, bool send, bool& approval) {
    opened.push_back(send ? "setup send" : "setup save");
    approval = true;
    return true;
  };
  dialogs.EditSTF = [&](THL7EditingModel&, bool first, bool second) {
    // The two flags are logged as digits: EditSTF passes 1 and 1, EditCurrentSTF 1 and 0.
    opened.push_back("stf " + std::to_string(first) + std::to_string(second));
    return true;
  };
  bool cancel = false;
  dialogs.SelectOrders = [&](IOrderNumberList& list) {
    // Captured by reference, `cancel` turns the same dialog from confirming the first order into a
    // cancelled choice later on.
    list.Item(0).Marked = !cancel;
    return !cancel;
  };
  SetModelDialogs(dialogs);
  EXPECT_TRUE(model.ShowReportSetup(false, forApproval));
  EXPECT_TRUE(forApproval);
  EXPECT_TRUE(model.EditSTF());
  EXPECT_TRUE(model.EditCurrentSTF());
  EXPECT_EQ(opened, (std::vector<std::string>{"setup save", "stf 11", "stf 10"}));
  model.MarkOrdersComplete();
  EXPECT_EQ(model.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "ORD-7");
  // Takes away the mark of the first round, so the second call starts from an unselected order.
  model.GetOrderNumbers()->Item(0).Marked = false;
  cancel = true;
  model.MarkOrdersComplete();
  EXPECT_EQ(model.GetOBR()->GetPlacer_Order_No()->GetEntityIdentifier(), "ORD-7") << "a cancelled choice changes nothing";
  // Both hooks outlive the test while their lambdas refer to its locals, so they are emptied here
  // and on the next line.
  SetModelDialogs({});
  TOrderNumberList::SetLoader({});
}

TEST(Allergies, AListOfCopiesWithACurrentIndex) {
  TebAllergies list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetIndex(), -1);
  THL7ComboBase target;
  list.AddToMessage(target);
  EXPECT_EQ(target.GetHL7Decoder().GetSegmentCount(), 0);
  EXPECT_THROW(list.GetAllergy(), std::exception);
  // An index past the end grows the list: selecting 2 in an empty list creates the entries 0, 1
  // and 2.
  list.SetIndex(2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetIndex(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetIndex(), -1);
  for (const char* code : {"PEN", "SUL", "LAT"}) {
    Ref<IAL1> a = As<IAL1>(THL7ComboBase::NewSegment("AL1", {}));
    a->GetAllergy_Code_Mnemonic_Description()->SetIdentifier(code);
    list.Add(a);
    // Changes the source after it was added. The codes found in the message below are still the
    // old ones, so Add must have stored a copy.
    a->GetAllergy_Code_Mnemonic_Description()->SetIdentifier("CHANGED");
  }
  EXPECT_EQ(list.GetIndex(), -1);
  list.AddToMessage(target);
  // Writing walks the current index through the list and leaves it on the last entry, 2 of three.
  // Code that relies on the selection must set it again afterwards.
  EXPECT_EQ(list.GetIndex(), 2);
  ASSERT_EQ(target.GetHL7Decoder().GetSegmentCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(As<IAL1>(target.GetHL7Decoder().GetSegment(i))->GetAllergy_Code_Mnemonic_Description()->GetIdentifier(),
              (std::vector<std::string>{"PEN", "SUL", "LAT"})[i]);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  // With PEN deleted the later entries move down, so index 0 now means SUL.
  list.SetIndex(0);
  EXPECT_EQ(list.GetAllergy()->GetAllergy_Code_Mnemonic_Description()->GetIdentifier(), "SUL");
}

}  // namespace
}  // namespace qv
