// The page an HTML viewer shows: it writes its HTML for the viewer's size,
// hands out the images the HTML names, answers link hints and actions, and
// carries the print margins kept in the settings. Concrete pages (patients,
// providers, archetype forms) derive from THTMLPage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_msg_intf.h"
#include "platform/interfaced.h"

namespace qv {

// Bytes with a read position: what pages and the display images hand to the
// viewer. Shared, since the display images' cache keeps its answers.
struct TMemoryStream {
  std::string Bytes;
  size_t Position = 0;
};
using TStreamRef = std::shared_ptr<TMemoryStream>;

// A picture a page holds as a picture rather than as file bytes; the viewer
// gets it written out in its own file format.
class TPageGraphic {
 public:
  virtual ~TPageGraphic() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SaveToStream(TMemoryStream& stream) const = 0;
};

// What a viewer hands to a page for a link: the link text and a reply by
// which the page asks the viewer to load the page again.
class IHTMLPageEvent : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8F3A61C2-5B0E-4D97-A1C4-2E6B9D0F7A35}"};
  virtual std::string LinkText() = 0;
  virtual void SetReload(bool value) = 0;
  virtual bool Reload() = 0;
};

// A parameter of a link ("action=x&hint=y"); a malformed escape reads as
// absent.
std::string LinkParameter(const std::string& link, std::string_view name);

// The controls a page embeds, by name in upper case.
struct THTMLControlContainer {
  std::vector<std::pair<std::string, Ref<IInterface>>> Controls;
};
// The control of that name (compared in upper case); nil when there is none.
Ref<IInterface> FindHTMLControl(const THTMLControlContainer& container, std::string_view name);

// What a page sets in answer to an event: an integer or an interface, and
// whether anything was set.
class IHTMLPageEventResult : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0BA09FB1-C8D8-47A3-AE59-0F8969386056}"};
  virtual int32_t GetResultInteger() = 0;
  virtual Ref<IInterface> GetResultInterface() = 0;
  virtual bool GetHasResult() = 0;
  // Drops the interface.
  virtual void SetResultInteger(int32_t value) = 0;
  // The integer goes back to 0.
  virtual void SetResultInterface(Ref<IInterface> value) = 0;
  virtual void SetHasResult() = 0;
};

// One hot-spot covered or clicked, as the page sees it.
class IHTMLPageEventArgs : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B79B893E-1558-4687-9EEE-AF4766FBD42C}"};
  // Empty for a link.
  virtual std::string GetName() = 0;
  virtual std::string GetID() = 0;
  virtual std::string GetTarget() = 0;
  virtual std::string GetLinkText() = 0;
  virtual std::string GetValue() = 0;
  virtual int32_t GetNumber() = 0;
  virtual Ref<IHTMLPageEventResult> GetResult() = 0;
  // Nil without a control container.
  virtual Ref<IInterface> FindControl(std::string_view name) = 0;
  virtual void* GetViewer() = 0;
  virtual bool HasObject() = 0;
  virtual Ref<IInterface> GetAttachedObject() = 0;
};

class THTMLPageEvent : public TebInterfacedObject,
                       public IHTMLPageEvent,
                       public IHTMLPageEventArgs,
                       public IHTMLPageEventResult {
 public:
  THTMLPageEvent(void* viewer, std::string link, int32_t tag)
      : Viewer(viewer), Link(std::move(link)), Tag(tag) {}
  // The viewer and its controls (may be nil) and the link text.
  THTMLPageEvent(void* viewer, const THTMLControlContainer* controls, std::string link)
      : Viewer(viewer), Link(std::move(link)), Tag(0), controls_(controls) {}

  std::string LinkText() override { return Link; }
  void SetReload(bool value) override { reload_ = value; }
  bool Reload() override { return reload_; }

  std::string GetName() override { return {}; }
  std::string GetID() override { return {}; }
  std::string GetTarget() override { return {}; }
  std::string GetLinkText() override { return Link; }
  std::string GetValue() override { return {}; }
  int32_t GetNumber() override { return 0; }
  Ref<IHTMLPageEventResult> GetResult() override { return Ref<IHTMLPageEventResult>(this); }
  Ref<IInterface> FindControl(std::string_view name) override {
    return controls_ ? FindHTMLControl(*controls_, name) : nullptr;
  }
  void* GetViewer() override { return Viewer; }
  bool HasObject() override { return false; }
  Ref<IInterface> GetAttachedObject() override { return nullptr; }

  int32_t GetResultInteger() override { return resultInteger_; }
  Ref<IInterface> GetResultInterface() override { return resultInterface_; }
  bool GetHasResult() override { return hasResult_; }
  void SetResultInteger(int32_t value) override {
    resultInteger_ = value;
    resultInterface_ = nullptr;
    hasResult_ = true;
  }
  void SetResultInterface(Ref<IInterface> value) override {
    resultInterface_ = std::move(value);
    resultInteger_ = 0;
    hasResult_ = true;
  }
  void SetHasResult() override { hasResult_ = true; }

  void* const Viewer;
  const std::string Link;
  const int32_t Tag;

 private:
  const THTMLControlContainer* controls_ = nullptr;
  bool reload_ = false;
  int32_t resultInteger_ = 0;
  Ref<IInterface> resultInterface_;
  bool hasResult_ = false;
};

class IHTMLPage;

// A page's own data (kind 5): the data interface it was given, shown as
// its patient.
class TDisplayData : public TebInterfacedObject, public IDisplayData {
 public:
  TDisplayData(Ref<IHTMLPage> page, Ref<IInterface> data) : Page(std::move(page)), Data(std::move(data)) {}
  uint8_t DataKind() override { return 5; }
  Ref<IInterface> DataObject() override { return nullptr; }
  bool HasData() override { return Data != nullptr; }
  Ref<IPID> GetPID() override { return Supports<IPID>(Data); }
  bool IsResult() override { return false; }

  const Ref<IHTMLPage> Page;  // kept alive while the data lives
  const Ref<IInterface> Data;
};

// The margins and scale of printed pages, section "PRINT SETUP" of the
// global settings; read when made, written by Save only.
class IPrintMarginSettings : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B61E3F90-2A7C-4D18-8E05-C93F4A1D7B62}"};
  virtual double GetMarginBottom() = 0;
  virtual double GetMarginLeft() = 0;
  virtual double GetMarginRight() = 0;
  virtual double GetMarginTop() = 0;
  virtual double GetScaling() = 0;
  virtual void SetMarginBottom(double v) = 0;
  virtual void SetMarginLeft(double v) = 0;
  virtual void SetMarginRight(double v) = 0;
  virtual void SetMarginTop(double v) = 0;
  virtual void SetScaling(double v) = 0;
  virtual bool GetLandscape() = 0;
  virtual bool GetOverrideMargins() = 0;
  virtual void SetLandscape(bool v) = 0;
  virtual void Save() = 0;
  virtual void SetOverrideMargins(bool v) = 0;
};

class TPrintMarginSettings : public TebInterfacedObject, public IPrintMarginSettings {
 public:
  static constexpr const char* kSection = "PRINT SETUP";
  // Reads the settings of the framework (the process one when empty).
  explicit TPrintMarginSettings(Ref<IFramework> framework = nullptr);

  double GetMarginBottom() override { return MarginBottom; }
  double GetMarginLeft() override { return MarginLeft; }
  double GetMarginRight() override { return MarginRight; }
  double GetMarginTop() override { return MarginTop; }
  double GetScaling() override { return Scaling; }
  void SetMarginBottom(double v) override { MarginBottom = v; }
  void SetMarginLeft(double v) override { MarginLeft = v; }
  void SetMarginRight(double v) override { MarginRight = v; }
  void SetMarginTop(double v) override { MarginTop = v; }
  void SetScaling(double v) override { Scaling = v; }
  bool GetLandscape() override { return Landscape; }
  bool GetOverrideMargins() override { return OverrideMargins; }
  void SetLandscape(bool v) override { Landscape = v; }
  void Save() override;
  void SetOverrideMargins(bool v) override { OverrideMargins = v; }

  double MarginBottom = 2.0;
  double MarginLeft = 1.5;
  double MarginRight = 1.5;
  double MarginTop = 2.0;
  double Scaling = 1.25;
  bool Landscape = false;
  bool OverrideMargins = true;

 private:
  Ref<IFramework> framework_;
};

// A named image of a page: file bytes, or a picture.
struct TPageImage {
  std::string Name;
  TStreamRef Stream;
  std::unique_ptr<TPageGraphic> Graphic;
};

class IHTMLPage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E27C4A15-6F8B-4390-9D2A-1B5E8C7F0A64}"};
  virtual std::string GetContent(int32_t width, int32_t height) = 0;
  virtual std::string Navigate(const std::string& location) = 0;
  virtual std::vector<TPageImage>& GetImages() = 0;
  // The image by name (the page's own, else a built-in one), at position 0
  // for built-in ones; empty when there is none.
  virtual TStreamRef GetImage(const std::string& name) = 0;
  virtual void SetImage(const std::string& name, TStreamRef stream) = 0;
  virtual void SetImageStream(const std::string& name, TStreamRef stream) = 0;
  virtual void SetImageGraphic(const std::string& name, std::unique_ptr<TPageGraphic> graphic) = 0;
  virtual std::string GetHint(IHTMLPageEvent& event) = 0;
  virtual void DoAction(IHTMLPageEvent& event, bool& handled) = 0;
  virtual TStreamRef GetImageMemoryStream(const std::string& name) = 0;
  virtual int32_t GetIntegerOption() = 0;
  virtual void SetIntegerOption(int32_t value) = 0;
  virtual int32_t IntegerOptionValue() = 0;
  virtual bool GetFirstSwitch() = 0;
  virtual void SetFirstSwitch(bool value) = 0;
  virtual bool GetSecondSwitch() = 0;
  virtual void SetSecondSwitch(bool value) = 0;
  virtual Ref<IDisplayData> GetDisplayData() = 0;
  virtual Ref<IPrintMarginSettings> GetPrintMarginSettings() = 0;
  virtual std::vector<std::string>& GetProperties() = 0;
};

class THTMLPage : public TebInterfacedObject, public IHTMLPage {
 public:
  std::string GetContent(int32_t width, int32_t height) override;
  std::string Navigate(const std::string& location) override;
  std::vector<TPageImage>& GetImages() override { return images_; }
  TStreamRef GetImage(const std::string& name) override;
  void SetImage(const std::string& name, TStreamRef stream) override;
  void SetImageStream(const std::string& name, TStreamRef stream) override;
  void SetImageGraphic(const std::string& name, std::unique_ptr<TPageGraphic> graphic) override;
  std::string GetHint(IHTMLPageEvent& event) override;
  void DoAction(IHTMLPageEvent& event, bool& handled) override;
  TStreamRef GetImageMemoryStream(const std::string& name) override;
  int32_t GetIntegerOption() override { return integerOption_; }
  void SetIntegerOption(int32_t value) override;
  int32_t IntegerOptionValue() override { return integerOption_; }
  bool GetFirstSwitch() override { return firstSwitch_; }
  void SetFirstSwitch(bool value) override { firstSwitch_ = value; }
  bool GetSecondSwitch() override { return secondSwitch_; }
  void SetSecondSwitch(bool value) override { secondSwitch_ = value; }
  Ref<IDisplayData> GetDisplayData() override;
  Ref<IPrintMarginSettings> GetPrintMarginSettings() override;
  std::vector<std::string>& GetProperties() override { return properties_; }

  const std::string& Location() const { return location_; }

 private:
  TPageImage* Find(const std::string& name);

  std::vector<TPageImage> images_;  // names compared without regard to case
  TStreamRef imageBuffer_;          // the last picture written out for the viewer
  std::string location_;
  int32_t integerOption_ = -1;
  bool firstSwitch_ = true;
  bool secondSwitch_ = false;
  std::vector<std::string> properties_;
};

// A page whose content is the given HTML, whatever size is asked: a rendered
// report handed to the viewer, the pager or the printer.
class TFixedHTMLPage : public THTMLPage {
 public:
  explicit TFixedHTMLPage(std::string html) : html_(std::move(html)) {}
  std::string GetContent(int32_t, int32_t) override { return html_; }

 private:
  std::string html_;
};

}  // namespace qv
