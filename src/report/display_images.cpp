/*
 * Supplies report pages with image streams, either from built-in resources or, for names
 * containing "washtop", drawn in memory. GetImage splits the file name into a type and a key,
 * looks in the cache, then makes or loads the picture and caches it. The streams are shared, so
 * each answer is rewound before it is handed out. GetDisplayImages creates the one process-wide
 * instance.
 */
#include "report/display_images.h"

#include <atomic>
#include <stdexcept>

#include "framework/list_value.h"
#include "framework/registrar.h"
#include "platform/resources.h"
#include "platform/text_case.h"

namespace qv {

namespace {

constexpr int32_t kDefaultWashHeight = 48;
// A wash taller than any screen is no wash; the height comes from page text.
constexpr int32_t kMaxWashHeight = 8192;

std::atomic<int32_t> g_creationLock{clFree};
std::atomic<bool> g_made{false};
Ref<IDisplayImages> g_images;

// Declared after the variables it touches, so it is destroyed before them and g_images is still
// valid when released here.
struct TFinalisation {
  ~TFinalisation() {
    g_creationLock.store(clShutDown);
    g_made.store(false);
    g_images = nullptr;
  }
} g_finalisation;

// Low byte first, as bitmap headers require: 54 in four bytes becomes 36 00 00 00 in hexadecimal.
void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

TStreamRef StreamOf(std::string_view bytes) {
  auto s = std::make_shared<TMemoryStream>();
  s->Bytes.assign(bytes);
  return s;
}

}  // namespace

// "C:\img\Close.jpeg" gives type "JPE" and key "CLOSE"; "logo." gives "GIF" and "LOGO". The type
// must be read before the name is cut at the dot.
void ImageResourceName(const std::string& fileName, std::string& type, std::string& key) {
  const size_t folder = fileName.find_last_of("\\:");
  std::string name = folder == std::string::npos ? fileName : fileName.substr(folder + 1);
  const size_t dot = name.rfind('.');
  type = dot == std::string::npos ? std::string() : AsciiUpper(name.substr(dot + 1, 3));
  if (type.empty()) type = "GIF";
  if (dot != std::string::npos) name.resize(dot);
  key = AsciiUpper(name);
}

// The height must be positive. For 48 the pixels take 4 * 48 = 192 bytes, and with 54 bytes of
// headers the file size written is 246.
std::string WashBitmap(int32_t height) {
  const uint32_t rowBytes = 4;  // one pixel of three bytes, padded to four
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
  std::string bmp;
  bmp += "BM";
  PutLE(bmp, 14 + 40 + imageSize, 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, 14 + 40, 4);
  PutLE(bmp, 40, 4);  // BITMAPINFOHEADER
  PutLE(bmp, 1, 4);
  PutLE(bmp, static_cast<uint32_t>(height), 4);
  PutLE(bmp, 1, 2);   // planes
  PutLE(bmp, 24, 2);  // bits per pixel
  PutLE(bmp, 0, 4);   // no compression
  PutLE(bmp, imageSize, 4);
  PutLE(bmp, 2835, 4);
  PutLE(bmp, 2835, 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, 0, 4);
  // The explicit length 4 is needed because the literal contains zero bytes, at which a plain
  // append would stop.
  for (int32_t y = 0; y < height; ++y) bmp.append("\xFF\x00\x00\x00", 4);  // blue, green, red, pad
  return bmp;
}

TStreamRef TDisplayImages::GetLogo() {
  if (!logo_) {
    logo_ = std::make_shared<TMemoryStream>();
    const auto bytes = FindResource("GIF", "PKI_LOGO");
    if (!bytes) throw std::runtime_error("Resource PKI_LOGO not found");
    logo_->Bytes.assign(*bytes);
  }
  logo_->Position = 0;
  return logo_;
}

TStreamRef TDisplayImages::GetImage(const std::string& fileName) {
  std::string type, key;
  ImageResourceName(fileName, type, key);
  TStreamRef answer;
  for (const TEntry& e : cache_)
    if (e.Key == key) answer = e.Stream;
  // The key still holds the height text, so each height asked for gets its own cache entry.
  if (!answer && AsciiLower(key).find("washtop") != std::string::npos) {
    std::string text;
    int32_t height = kDefaultWashHeight;
    try {
      if (GetListValue(key, "Height", "", text, false)) {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        // The whole text must be a number: "60" gives 60, while "60px", "0" and "9000" keep the
        // default of 48.
        if (used == text.size() && v > 0 && v <= kMaxWashHeight) height = v;
      }
    } catch (const std::exception&) {
      // a malformed escape or number: the default height
    }
    answer = StreamOf(WashBitmap(height));
    cache_.push_back({key, answer});
  } else if (!answer) {
    const auto bytes = FindResource(type, key);
    if (bytes) {
      answer = StreamOf(*bytes);
      cache_.push_back({key, answer});
    } else {
      // A missing image is not cached, so the next request searches and logs again.
      Ref<IebLog> log = log_ ? log_ : GetFramework()->GetLog();
      log->LogMessage(2, "Unknown button Image", fileName);
      log->LogException(std::runtime_error("Resource " + key + " of type " + type + " not found"));
    }
  }
  if (answer) answer->Position = 0;
  return answer;
}

Ref<IDisplayImages> GetDisplayImages() {
  if (!g_made.load()) {
    TCreationLockGuard guard(g_creationLock);
    if (!g_made.load()) {
      g_images = MakeRef<TDisplayImages>();
      // Set only after g_images is assigned: a caller that sees true without taking the lock must
      // find the finished object.
      g_made.store(true);
    }
  }
  return g_images;
}

}  // namespace qv
