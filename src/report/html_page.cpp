/*
 * Supplies the default behaviour of a viewer page and stores the print set-up. A page's images sit
 * in one list searched by name: the setters replace or append an entry, and GetImage reads it or
 * falls back to the shared display images. Hints and actions both come out of the link text
 * through LinkParameter. Print settings are read under the framework's read lock and go back under
 * its write lock when Save runs.
 */
#include "report/html_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/list_value.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "report/display_images.h"

namespace qv {

TPrintMarginSettings::TPrintMarginSettings(Ref<IFramework> framework)
    : framework_(framework ? std::move(framework) : GetFramework()) {
  Ref<ISync> sync = framework_->GetSync();
  // Held until the constructor returns, so a Save under the same sync cannot leave a mix of old
  // and new values here.
  TebReadLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  MarginLeft = s->ReadFloat(kSection, "MARGIN_LEFT", 1.5);
  MarginRight = s->ReadFloat(kSection, "MARGIN_RIGHT", 1.5);
  MarginBottom = s->ReadFloat(kSection, "MARGIN_BOTTOM", 2.0);
  MarginTop = s->ReadFloat(kSection, "MARGIN_TOP", 2.0);
  Scaling = s->ReadFloat(kSection, "PRINT_SCALING", 1.25);
  Landscape = s->ReadBool(kSection, "PRINT_LANDSCAPE", false);
  OverrideMargins = s->ReadBool(kSection, "PRINT_OVERRIDEMARGINS", true);
}

void TPrintMarginSettings::Save() {
  Ref<ISync> sync = framework_->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> s = framework_->GetGlobalStorage();
  s->WriteFloat(kSection, "MARGIN_LEFT", MarginLeft);
  s->WriteFloat(kSection, "MARGIN_RIGHT", MarginRight);
  s->WriteFloat(kSection, "MARGIN_BOTTOM", MarginBottom);
  s->WriteFloat(kSection, "MARGIN_TOP", MarginTop);
  s->WriteFloat(kSection, "PRINT_SCALING", Scaling);
  s->WriteBool(kSection, "PRINT_LANDSCAPE", Landscape);
  s->WriteBool(kSection, "PRINT_OVERRIDEMARGINS", OverrideMargins);
  s->UpdateFile();
}

std::string THTMLPage::GetContent(int32_t, int32_t) { return "<html><body>No content defined</body></html>"; }

std::string THTMLPage::Navigate(const std::string& location) {
  location_ = location;
  return GetContent(0, 0);
}

// The pointer goes into images_, so it holds only until the list next grows or is cleared.
TPageImage* THTMLPage::Find(const std::string& name) {
  for (TPageImage& i : images_)
    if (SameText(i.Name, name)) return &i;
  return nullptr;
}

TStreamRef THTMLPage::GetImage(const std::string& name) {
  TPageImage* image = Find(name);
  if (!image) return GetDisplayImages()->GetImage(name);
  Assert(image->Stream || image->Graphic, "Nil Image Stream");
  if (image->Stream) return image->Stream;
  // A fresh buffer for each call leaves a stream handed out earlier untouched. The position is set
  // to 0 below so that reading starts at the first byte.
  imageBuffer_ = std::make_shared<TMemoryStream>();
  image->Graphic->SaveToStream(*imageBuffer_);
  imageBuffer_->Position = 0;
  return imageBuffer_;
}

void THTMLPage::SetImage(const std::string& name, TStreamRef stream) {
  if (TPageImage* image = Find(name)) {
    image->Graphic.reset();
    image->Stream = std::move(stream);
    return;
  }
  images_.push_back(TPageImage{name, std::move(stream), nullptr});
}

void THTMLPage::SetImageStream(const std::string& name, TStreamRef stream) {
  Assert(stream != nullptr, "Nil Image Stream");
  SetImage(name, std::move(stream));
}

void THTMLPage::SetImageGraphic(const std::string& name, std::unique_ptr<TPageGraphic> graphic) {
  Assert(graphic != nullptr, "Nil Image Stream");
  if (TPageImage* image = Find(name)) {
    // GetImage prefers the stream, so one left here would hide the new picture.
    image->Stream.reset();
    image->Graphic = std::move(graphic);
    return;
  }
  images_.push_back(TPageImage{name, nullptr, std::move(graphic)});
}

std::string LinkParameter(const std::string& link, std::string_view name) {
  std::string value;
  try {
    GetListValue(link, name, "", value, false);
  } catch (const std::exception&) {
    value.clear();
  }
  return value;
}

Ref<IInterface> FindHTMLControl(const THTMLControlContainer& container, std::string_view name) {
  // Only the sought name is raised: "chart" finds a control stored as "CHART", but one stored as
  // "Chart" is never found.
  const std::string key = AsciiUpper(name);
  for (const auto& [controlName, control] : container.Controls)
    if (controlName == key) return control;
  return nullptr;
}

std::string THTMLPage::GetHint(IHTMLPageEvent& event) { return LinkParameter(event.LinkText(), "hint"); }

void THTMLPage::DoAction(IHTMLPageEvent& event, bool& handled) {
  handled = false;
  if (!SameText(LinkParameter(event.LinkText(), "action"), "ClearGraphs")) return;
  // Drops all images the page holds, whatever they show; built-in ones stay available through
  // GetImage.
  images_.clear();
  event.SetReload(true);
  handled = true;
}

TStreamRef THTMLPage::GetImageMemoryStream(const std::string& name) { return GetImage(name); }

void THTMLPage::SetIntegerOption(int32_t value) {
  // Widened first because the magnitude of INT32_MIN does not fit 32 bits. The sign is dropped and
  // magnitudes below 10 become -1: -25 gives 25, 7 gives -1, INT32_MIN gives 2147483647.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  integerOption_ = magnitude < 10 ? -1 : static_cast<int32_t>(std::min<int64_t>(magnitude, INT32_MAX));
}

// Carries no data, so its HasData answers false.
Ref<IDisplayData> THTMLPage::GetDisplayData() { return MakeRef<TDisplayData>(Ref<IHTMLPage>(this), nullptr); }

Ref<IPrintMarginSettings> THTMLPage::GetPrintMarginSettings() { return MakeRef<TPrintMarginSettings>(); }

}  // namespace qv
