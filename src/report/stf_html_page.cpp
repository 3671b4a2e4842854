// The patient and provider pages.
#include "report/stf_html_page.h"

#include <mutex>

#include "platform/text_case.h"
#include "report/html_text.h"
#include "report/pid_html_report.h"
#include "report/stf_html_report.h"
#include "util/exceptions.h"

namespace qv {
namespace {

std::string FailureText(const std::exception& e) { return HTMLEncode(ExceptionClassName(e) + ":" + e.what()); }

// No editor yet: nothing to edit, nothing to show.
class TNoSTFEditor : public TebInterfacedObject, public ISTFPageEditor {
 public:
  explicit TNoSTFEditor(Ref<ISTF> stf) : STF(std::move(stf)) {}
  bool Edit() override { return false; }
  void View() override {}
  Ref<ISTF> GetSTF() override { return STF; }

 private:
  Ref<ISTF> STF;
};

std::mutex& MakerLock() {
  static std::mutex lock;
  return lock;
}
TSTFPageEditorMaker& InstalledMaker() {
  static TSTFPageEditorMaker maker;
  return maker;
}

Ref<ISTFPageEditor> NewSTFEditor(const Ref<ISTF>& stf) {
  TSTFPageEditorMaker maker;
  {
    std::lock_guard<std::mutex> g(MakerLock());
    maker = InstalledMaker();
  }
  Ref<ISTFPageEditor> editor = maker ? maker(stf) : nullptr;
  return editor ? editor : Ref<ISTFPageEditor>(MakeRef<TNoSTFEditor>(stf));
}

}  // namespace

void SetSTFPageEditorMaker(TSTFPageEditorMaker maker) {
  std::lock_guard<std::mutex> g(MakerLock());
  InstalledMaker() = std::move(maker);
}

std::string TPIDHTMLPage::GetContent(int32_t, int32_t) {
  try {
    TdmHTMLPIDReport report;
    report.SetPID(PID);
    std::string html;
    report.Render(html);
    return html;
  } catch (const std::exception& e) {
    return "<html><body>" + FailureText(e) + "</body></html>";
  }
}

TSTFHTMLPage::TSTFHTMLPage(Ref<ISTF> stf, bool askForRights)
    : STF(std::move(stf)), ShowLinks(askForRights && UserMayEditSTF()) {
  if (STF)
    if (Ref<IHL7CXList> ids = STF->GetStaff_ID_Code_List())
      if (Ref<IHL7CX> number = ids->ItemOfType(cxProviderNumber)) ProviderNumber = number->GetIDNumber();
}

void TSTFHTMLPage::SetSTF(const Ref<ISTF>& stf) {
  STF = stf;
  Document.Clear();
}

std::string TSTFHTMLPage::GetContent(int32_t, int32_t) {
  try {
    if (!STF)
      return "<html><style>BODY { font-family:tahoma,arial,verdana,helv; font-size:12px; }</style><body>No staff "
             "data available for provider <b>" +
             HTMLEncode(ProviderNumber) + "</b>.</body></html>";
    if (Document.Body()->NodeCount() == 0) {
      Ref<IebSTFhtmlGeneration> report = CreateSTFHtmlGeneration();
      report->SetNoLinks(!ShowLinks);
      report->Generate(&Document, STF);
    }
    return Document.GetHTML();
  } catch (const std::exception& e) {
    Document.Clear();
    return "<html><body><h2>" + FailureText(e) + "</h2></body></html>";
  }
}

ISTFPageEditor& TSTFHTMLPage::Editor() {
  if (!EditorSession) EditorSession = NewSTFEditor(STF);
  return *EditorSession;
}

void TSTFHTMLPage::DoAction(IHTMLPageEvent& event, bool& handled) {
  THTMLPage::DoAction(event, handled);
  const std::string action = LinkParameter(event.LinkText(), "action");
  if (SameText(action, "Edit")) {
    if (Editor().Edit()) {
      STF = Editor().GetSTF();
      Document.Clear();
    }
    if (auto* result = dynamic_cast<IHTMLPageEventResult*>(&event)) result->SetHasResult();
    handled = true;
  } else if (SameText(action, "VIEWSTF")) {
    Editor().View();
    handled = true;
  }
  // A link that asks for it shows the page again, so an edited record is seen at once.
  if (handled && !LinkParameter(event.LinkText(), "refresh").empty()) event.SetReload(true);
}

}  // namespace qv
