/*
 * Turns pictures into JPEG of a suitable size for a report, reads the date a photograph carries,
 * and fetches pages from scanners through SANE. PrepareReportImage limits the height and then
 * either encodes once or lets ChooseJpegQuality search for a quality that meets a byte target. The
 * two scanner functions each take a process-wide lock and open a SANE session of their own, so no
 * SANE state outlives a call.
 */
#include "clinical/ui/image_preparation.h"

#include <libexif/exif-data.h>
#include <sane/sane.h>

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <mutex>

namespace qv {

// The width is cut to a whole number: an image 1001 wide and twice the limit in height becomes 500
// wide. At least 1 is kept, because scaling to a width of 0 would give a null image.
QImage LimitReportImageHeight(const QImage& Image) {
  if (Image.height() <= kMaxReportImageHeight) return Image;
  const int width = static_cast<int>(static_cast<double>(kMaxReportImageHeight) / Image.height() * Image.width());
  return Image.scaled(std::max(1, width), kMaxReportImageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Divides the quality by the largest factor from 7 down to 2 by which the size still exceeds the
// target, otherwise subtracts 5. With target 50000, 260000 bytes at quality 100 exceed five times
// the target, giving 20; 60000 bytes there give 15. It stops at 10 or below, so the result may
// still exceed the target. The last Trial is for the returned quality.
int32_t ChooseJpegQuality(int32_t Start, int64_t Target, const std::function<int64_t(int32_t)>& Trial) {
  int32_t q = Start;
  int64_t size = Trial(q);
  while (size > Target && q > 10) {
    int32_t divisor = 0;
    for (int32_t times = 7; times >= 2 && !divisor; --times)
      if (size > times * Target) divisor = times;
    q = divisor ? q / divisor : q - 5;
    if (q < 5) q = 5;
    size = Trial(q);
  }
  return q;
}

std::string EncodeJpeg(const QImage& Image, int32_t Quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&buffer, "JPEG", Quality)) throw std::runtime_error("The image could not be written as JPEG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

// Fewer than 8 bits a pixel: black stays black on a white ground.
QImage TrueColour(const QImage& Image) {
  // The mask drops alpha, so only pure black is carried over; any other colour turns white.
  if (Image.depth() >= 8) return Image;
  QImage out(Image.size(), QImage::Format_RGB888);
  out.fill(Qt::white);
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if ((Image.pixel(x, y) & 0xFFFFFF) == 0) out.setPixel(x, y, 0xFF000000);
  return out;
}

}  // namespace

// Full quality encodes once, with no byte target and no TrueColour pass. The other modes start
// their search at OwnQuality, which is thus their upper limit.
std::string PrepareReportImage(const QImage& Image, TImageQuality Quality, int32_t OwnQuality, int64_t* Size) {
  if (Image.isNull()) throw std::runtime_error("No image to store");
  QImage image = LimitReportImageHeight(Image);
  std::string jpeg;
  if (Quality == TImageQuality::Full) {
    jpeg = EncodeJpeg(image, OwnQuality);
  } else {
    const int64_t target = Quality == TImageQuality::HighDetail ? 100000 : 50000;
    image = TrueColour(image);
    std::string trial;
    int32_t tried = -1;
    const int32_t q = ChooseJpegQuality(OwnQuality, target, [&](int32_t quality) {
      trial = EncodeJpeg(image, quality);
      tried = quality;
      return static_cast<int64_t>(trial.size());
    });
    // The search ends on a trial of the quality it returns, so those bytes are reused instead of
    // encoding again.
    jpeg = tried == q ? trial : EncodeJpeg(image, q);
  }
  if (Size) *Size = static_cast<int64_t>(jpeg.size());
  return jpeg;
}

// Tries the three tags in order of preference, each across the whole set of directories, and gives
// year to minute as 12 digits; seconds are dropped. Text of the wrong shape or all zeros moves on
// to the next tag, and with none left the result is empty. The loop is left by break so that the
// Exif data is released.
std::string ExifImageDate(const std::string& Bytes) {
  ExifData* data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(Bytes.data()),
                                           static_cast<unsigned int>(std::min<size_t>(Bytes.size(), UINT32_MAX)));
  if (!data) return {};
  std::string result;
  for (ExifTag tag : {EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_TAG_DATE_TIME_DIGITIZED, EXIF_TAG_DATE_TIME}) {
    ExifEntry* entry = nullptr;
    for (int ifd = 0; ifd < EXIF_IFD_COUNT && !entry; ++ifd)
      entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry) continue;
    char text[64] = {};
    exif_entry_get_value(entry, text, sizeof text);
    // "YYYY:MM:DD HH:MM:SS"
    const std::string value(text);
    if (value.size() >= 16 && value[4] == ':' && value[7] == ':' && value[13] == ':') {
      const std::string digits = value.substr(0, 4) + value.substr(5, 2) + value.substr(8, 2) + value.substr(11, 2) +
                                 value.substr(14, 2);
      if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
          digits != "000000000000") {
        result = digits;
        break;
      }
    }
  }
  exif_data_unref(data);
  return result;
}

// ---- SANE ---------------------------------------------------------------------

namespace {

// sane_init and sane_exit act on the whole process, so one session must end before another begins.
std::mutex& SaneLock() {
  static std::mutex lock;
  return lock;
}

class TSaneSession {
 public:
  // If this throws, the destructor does not run, so sane_exit is called only after a successful
  // sane_init.
  TSaneSession() {
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) throw EScannerError(std::string("SANE: ") + sane_strstatus(status));
  }
  ~TSaneSession() { sane_exit(); }
  TSaneSession(const TSaneSession&) = delete;
  TSaneSession& operator=(const TSaneSession&) = delete;
};

void Check(SANE_Status status, const std::string& what) {
  if (status != SANE_STATUS_GOOD && status != SANE_STATUS_EOF)
    throw EScannerError(what + ": " + sane_strstatus(status));
}

// A page far beyond any scanner's is refused rather than held.
constexpr int64_t kMaxScanBytes = 512LL * 1024 * 1024;

}  // namespace

// SANE owns the device array and its strings until sane_exit, so the names are copied while the
// session is open. SANE_TRUE limits the search to local devices.
std::vector<std::string> ScannerSources() {
  std::lock_guard<std::mutex> guard(SaneLock());
  TSaneSession session;
  const SANE_Device** devices = nullptr;
  Check(sane_get_devices(&devices, SANE_TRUE), "The scanners could not be listed");
  std::vector<std::string> names;
  for (int i = 0; devices && devices[i]; ++i) names.emplace_back(devices[i]->name);
  return names;
}

// Locals are destroyed in reverse order, which closes the handle first, then ends the session,
// then releases the lock, also when an exception leaves the function.
QImage AcquireScannerImage(const std::string& Source) {
  std::lock_guard<std::mutex> guard(SaneLock());
  TSaneSession session;
  SANE_Handle handle = nullptr;
  Check(sane_open(Source.c_str(), &handle), "The scanner \"" + Source + "\" could not be opened");
  struct TClose {
    SANE_Handle h;
    ~TClose() {
      sane_cancel(h);
      sane_close(h);
    }
  } close{handle};
  // The scan is started before its parameters are read, because SANE guarantees them only from
  // then on.
  Check(sane_start(handle), "The scan could not be started");
  SANE_Parameters p{};
  Check(sane_get_parameters(handle, &p), "The scan's format could not be read");
  const bool colour = p.format == SANE_FRAME_RGB;
  if ((p.format != SANE_FRAME_GRAY && !colour) || (p.depth != 8 && p.depth != 1) || p.bytes_per_line <= 0 ||
      p.pixels_per_line <= 0)
    throw EScannerError("The scanner delivers a format that cannot be read");
  // Lines may be padded but not shorter than their pixels, or the loop below would read past the
  // row. For 1001 pixels, line art needs 126 bytes and colour 3003.
  const int64_t needed = p.depth == 1 ? (p.pixels_per_line + 7) / 8 : static_cast<int64_t>(p.pixels_per_line) * (colour ? 3 : 1);
  if (p.bytes_per_line < needed) throw EScannerError("The scanner delivers lines shorter than its pixels");
  std::string bytes;
  SANE_Byte chunk[65536];
  for (;;) {
    SANE_Int got = 0;
    const SANE_Status status = sane_read(handle, chunk, sizeof chunk, &got);
    if (status == SANE_STATUS_EOF) break;
    Check(status, "The scan failed");
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
    if (static_cast<int64_t>(bytes.size()) > kMaxScanBytes) throw EScannerError("The scanned page is too large");
  }
  // The height comes from the bytes received, as SANE may not know it beforehand. An incomplete
  // last line is dropped: 300400 bytes at 3003 a line make 100 lines.
  const int lines = static_cast<int>(bytes.size() / static_cast<size_t>(p.bytes_per_line));
  if (lines <= 0) throw EScannerError("The scanner delivered no image");
  QImage image(p.pixels_per_line, lines, QImage::Format_RGB888);
  for (int y = 0; y < lines; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(bytes.data()) + static_cast<size_t>(y) * p.bytes_per_line;
    for (int x = 0; x < p.pixels_per_line; ++x) {
      unsigned char r, g, b;
      // The leftmost pixel is the highest bit: pixel 10 lies in byte 1 under mask 0x20.
      if (p.depth == 1) {
        // SANE's line art: a set bit is black.
        const bool black = row[x / 8] & (0x80 >> (x % 8));
        r = g = b = black ? 0 : 255;
      } else if (colour) {
        r = row[x * 3];
        g = row[x * 3 + 1];
        b = row[x * 3 + 2];
      } else {
        r = g = b = row[x];
      }
      image.setPixel(x, y, qRgb(r, g, b));
    }
  }
  return image;
}

}  // namespace qv
