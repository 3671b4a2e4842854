// The pages the viewer windows show for people: the patient details page
// over a PID and the provider information page over an STF, which opens the
// staff editor to edit or to view the record.
//
// The staff editor is the editing model's (THL7EditingModel with the
// EditSTF and ViewSTF dialogs of editing/model_services.h), which lies
// above this library: the directories install a maker of editor sessions
// with SetSTFPageEditorMaker. Until then there is no editor: an edit counts
// as cancelled and a view shows nothing.
#pragma once

#include <functional>
#include <string>

#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_segments.h"
#include "report/html_page.h"
#include "xml/native_html.h"

namespace qv {

class TPIDHTMLPage : public THTMLPage, public IDisplayData {
 public:
  explicit TPIDHTMLPage(Ref<IPID> pid) : PID(std::move(pid)) {}

  // The patient details page; a failure gives a plain page with its class
  // and message.
  std::string GetContent(int32_t width, int32_t height) override;
  Ref<IDisplayData> GetDisplayData() override { return Ref<IDisplayData>(this); }

  uint8_t DataKind() override { return 5; }
  Ref<IInterface> DataObject() override { return PID; }
  bool HasData() override { return true; }
  Ref<IPID> GetPID() override { return PID; }
  bool IsResult() override { return false; }

 private:
  const Ref<IPID> PID;
};

// One staff record in the staff editor: the record is copied in when the
// session is made, and later edits start from the session's copy.
class ISTFPageEditor : public virtual IInterface {
 public:
  // True when the user confirmed.
  virtual bool Edit() = 0;
  virtual void View() = 0;
  virtual Ref<ISTF> GetSTF() = 0;
};
using TSTFPageEditorMaker = std::function<Ref<ISTFPageEditor>(const Ref<ISTF>& stf)>;
// An empty maker puts the stand-in back.
void SetSTFPageEditorMaker(TSTFPageEditorMaker maker);

class ISTFHTMLPage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{15DF2D58-44AF-4307-96BE-9FA456895FE3}"};
  virtual Ref<ISTF> GetSTF() = 0;
  // The next content request rebuilds the page.
  virtual void SetSTF(const Ref<ISTF>& stf) = 0;
};

class TSTFHTMLPage : public THTMLPage, public ISTFHTMLPage {
 public:
  // With askForRights the links show when the user may edit staff records;
  // without, never.
  TSTFHTMLPage(Ref<ISTF> stf, bool askForRights);

  std::string GetContent(int32_t width, int32_t height) override;
  // "Edit" and "VIEWSTF" open the staff editor; anything else is the base
  // page's.
  void DoAction(IHTMLPageEvent& event, bool& handled) override;

  Ref<ISTF> GetSTF() override { return STF; }
  void SetSTF(const Ref<ISTF>& stf) override;

  bool GetShowLinks() const { return ShowLinks; }

 private:
  ISTFPageEditor& Editor();

  Ref<ISTF> STF;
  bool ShowLinks = false;
  std::string ProviderNumber;
  Ref<ISTFPageEditor> EditorSession;
  TNativeHTML Document;
};

}  // namespace qv
