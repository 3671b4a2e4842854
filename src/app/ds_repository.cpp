/*
 * Builds HL7 messages in one combo, sends them to a named server and reads the ZRT segments that
 * come back. Queries, deletions and record publishing clear that combo, add their head segments
 * and go through Send, after which the same combo holds the reply. A caller of NewPublishMessage
 * must therefore fill the ZDS and call SendMessage before making another such request.
 * DisplayByTemplateID stands apart: it reads over HTTP into a combo of its own.
 */
#include "app/ds_repository.h"

#include "archetype/archetype_library.h"
#include "framework/framework.h"
#include "framework/ui/auto_cursor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_values.h"
#include "messaging/http_coms.h"
#include "platform/sys_exceptions.h"
#include "util/http_get.h"

namespace qv {
namespace {

// Called from catch blocks that are about to answer false, so a failure to log must not escape and
// replace that answer.
void LogException(const std::exception& e) {
  try {
    GetFramework()->GetLog()->LogException(e);
  } catch (const std::exception&) {
    // Without a log there is nowhere to write it.
  }
}

// The ZRT segments of a combo's message.
template <class Fn>
int EachZRT(THL7ComboBase& Combo, Fn fn) {
  THL7MsgTranslator& t = Combo.GetHL7Decoder();
  int found = 0;
  // The count is read once, so fn must not remove segments from this combo during the walk.
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i)
    if (t.GetSegmentName(i) == "ZRT") {
      fn(t.GetSegment(i));
      ++found;
    }
  return found;
}

class TDSRepository : public TebInterfacedObject, public IDSRepository {
 public:
  explicit TDSRepository(std::string Base) : base_(std::move(Base)) {}

  void SendMessage(const std::string& Server) override { Send(mtORU_W, Server); }

  void DeleteTemplate(const std::string& TemplateID, const std::string& Server) override {
    combo_.Clear();
    Ref<IMFE> mfe = AddMasterFileHead(combo_, "TEM", "MDL");
    mfe->GetPrimary_Key_Value()->SetIdentifier(TemplateID);
    Send(mtORU_W, Server);
  }

  bool QueryByName(const std::string& Name, THL7ComboBase& Target, const std::string& Server) override {
    // The name travels as the filter's text; QueryByArchetypeID fills the identifier instead.
    Query("ZRT_BY_NAME", Server, [&](const Ref<IHL7CE>& filter) { filter->SetText(Name); });
    return AppendReplyTemplates(Target);
  }

  bool QueryByArchetypeID(const std::string& ArchetypeID, THL7ComboBase& Target,
                          const std::string& Server) override {
    Query("ZRT_BY_ARCHETYPE_ID", Server, [&](const Ref<IHL7CE>& filter) { filter->SetIdentifier(ArchetypeID); });
    return AppendReplyTemplates(Target);
  }

  bool DisplayByTemplateID(const Ref<IHL7CE>& TemplateID, Ref<IZRT>& ZRT) override {
    ZRT = nullptr;
    try {
      // The three values are encoded because a "&" or a space inside one would split the query
      // string: "a&b" has to travel as "a%26b".
      const std::string url = base_ + "rest/template/display/byTemplateID?Identifier=" +
                              FormEncode(TemplateID->GetIdentifier()) + "&Text=" + FormEncode(TemplateID->GetText()) +
                              "&CodingSystem=" + FormEncode(TemplateID->GetNameOfCodingSystem());
      Ref<IHttpComs> http = CreateConfiguredHttpComs();
      THL7ComboBase reply;
      reply.SetMessageText(http->Get(url));
      EachZRT(reply, [&](const Ref<IInterface>& zrt) {
        // Keeps the first ZRT, where QueryByID keeps the last.
        if (!ZRT) ZRT = As<IZRT>(zrt);
      });
      return ZRT != nullptr;
    } catch (const std::exception& e) {
      LogException(e);
      ZRT = nullptr;
      return false;
    }
  }

  bool QueryByID(const Ref<IHL7CE>& TemplateID, Ref<IZRT>& ZRT, const std::string& Server) override {
    // Cleared before the try, so that a failure cannot leave the caller holding an earlier record.
    ZRT = nullptr;
    try {
      Query("ZRT_BY_ID", Server, [&](const Ref<IHL7CE>& filter) { CopyCE(TemplateID, filter); });
      // The last one wins, as a copy of its own.
      Ref<IInterface> last;
      EachZRT(combo_, [&](const Ref<IInterface>& zrt) { last = zrt; });
      // The copy is needed because last belongs to combo_, which the next request clears.
      if (last) ZRT = As<IZRT>(THL7ComboBase::NewSegment("ZRT", last));
      return ZRT != nullptr;
    } catch (const std::exception& e) {
      LogException(e);
      return false;
    }
  }

  Ref<IZDS> NewPublishMessage() override {
    combo_.Clear();
    AddMasterFileHead(combo_, "TEM", "MAD");
    return As<IZDS>(combo_.AddSegment("ZDS"));
  }

  void PublishTemplate(const Ref<IZRT>& ZRT, const std::string& Server) override {
    // This changes the caller's own record, so the date sent can be read from it afterwards; a
    // date already set is kept.
    if (ZRT->GetActiveDate().empty()) ZRT->SetActiveDate(NowAsHL7TS(5, true));
    combo_.Clear();
    AddMasterFileHead(combo_, "ZRT", "MAD");
    Ref<IInterface> made;
    combo_.GetHL7Decoder().AddSegmentFrom("ZRT", Ref<IInterface>(ZRT), made);
    Send(mtORU_W, Server);
  }

  THL7Combo& GetCombo() override { return combo_; }

 private:
  void Send(THL7MessageType Kind, const std::string& Server) {
    Assert(combo_.GetHL7Decoder().GetSegmentCount() > 0, "No Message!");
    // Held until the function ends, so the busy cursor also goes away when SendTo raises.
    const Ref<IInterface> busy = HourglassCursor();
    // The reply text itself is dropped; callers read the reply from combo_.
    std::string reply;
    combo_.SendTo(Kind, Server, reply);
  }

  // MSH, QRD and QRF of an MFQ^M06 query: QRD-10 names the query, Fill
  // gives QRD-9; sent as a read.
  template <class Fn>
  void Query(const char* Kind, const std::string& Server, Fn Fill) {
    combo_.Clear();
    Ref<IMSH> msh = combo_.AddMSH();
    msh->GetMessage_Type()->SetMessageType("MFQ");
    msh->GetMessage_Type()->SetTriggerEvent("M06");
    Ref<IQRD> qrd = As<IQRD>(combo_.AddSegment("QRD"));
    combo_.AddSegment("QRF");
    qrd->GetWhat_Department_Data_Code(0)->SetIdentifier(Kind);
    // Fill runs before anything is sent, so an exception from it leaves the server unasked.
    Fill(qrd->GetWhat_Subject_Filter(0));
    Send(daDOZ_A, Server);
  }

  // Target is not cleared first: two queries with the same Target gather the templates of both
  // replies.
  bool AppendReplyTemplates(THL7ComboBase& Target) {
    return EachZRT(combo_, [&](const Ref<IInterface>& zrt) {
             Ref<IInterface> made;
             Target.GetHL7Decoder().AddSegmentFrom("ZRT", zrt, made);
           }) > 0;
  }

  std::string base_;
  THL7Combo combo_;
};

}  // namespace

Ref<IMFE> AddMasterFileHead(THL7ComboBase& Combo, const std::string& MasterFile, const std::string& Event) {
  // Taken once, so that MSH and MFI carry the same time.
  const std::string now = NowAsHL7TS(5, true);
  // Combo is not cleared here. The callers above do that first, or these segments would join an
  // older message.
  Ref<IMSH> msh = Combo.AddMSH();
  msh->SetDate_Of_Message(now);
  msh->GetMessage_Type()->SetMessageType("MFN");
  msh->GetMessage_Type()->SetTriggerEvent("M06");
  Ref<IMFI> mfi = As<IMFI>(Combo.AddSegment("MFI"));
  mfi->GetMaster_File_Identifier()->SetIdentifier(MasterFile);
  mfi->SetFile_Level_Event_Code("UPD");
  mfi->SetEntered_Date_Time(now);
  mfi->SetResponse_Level_Code("AL");
  Ref<IMFE> mfe = As<IMFE>(Combo.AddSegment("MFE"));
  mfe->SetRecord_Level_Event_Code(Event);
  mfe->SetMFN_Control_ID(msh->GetMessage_Control_ID());
  return mfe;
}

Ref<IDSRepository> CreateDSRepository(const std::string& RepositoryBase) {
  // The default address is copied into the client, so a later change of the library's
  // RepositoryBase does not reach it.
  return MakeRef<TDSRepository>(RepositoryBase.empty() ? ArchetypeLibrarySources().RepositoryBase : RepositoryBase);
}

}  // namespace qv
