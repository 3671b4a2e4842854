// The pictures report pages name by file ("close.png", "titlebar_bg.png"):
// built-in images found by name and type, and the colour wash behind the
// patient banner made on request. Every answer is kept for the life of the
// process and shared by the pages that ask; pages must not change it.
#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"
#include "report/html_page.h"

namespace qv {

class IDisplayImages : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5A9C2E71-0D4B-4F86-B3E1-8C7D6A2F1E90}"};
  // The built-in GIF "PKI_LOGO", loaded on the first call.
  virtual TStreamRef GetLogo() = 0;
  // The image for a file name, at position 0; empty when there is none.
  virtual TStreamRef GetImage(const std::string& fileName) = 0;
  virtual TStreamRef GetButtonImage(const std::string& fileName) = 0;
};

class TDisplayImages : public TebInterfacedObject, public IDisplayImages {
 public:
  // Failures go to the log given (the process framework's when empty).
  explicit TDisplayImages(Ref<IebLog> log = nullptr) : log_(std::move(log)) {}
  TStreamRef GetLogo() override;
  TStreamRef GetImage(const std::string& fileName) override;
  TStreamRef GetButtonImage(const std::string& fileName) override { return GetImage(fileName); }

 private:
  struct TEntry {
    std::string Key;  // upper case
    TStreamRef Stream;
  };
  Ref<IebLog> log_;
  std::vector<TEntry> cache_;
  TStreamRef logo_;
};

// The resource type and key of an image file name: the extension in upper
// case cut to three letters ("GIF" when there is none), and the name without
// folder (up to the last "\" or ":") and extension, in upper case.
void ImageResourceName(const std::string& fileName, std::string& type, std::string& key);

// A bitmap file one pixel wide and `height` high, pure blue.
std::string WashBitmap(int32_t height);

// The process-wide display images, made on first use.
Ref<IDisplayImages> GetDisplayImages();

}  // namespace qv
