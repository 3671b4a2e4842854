// What every report image goes through before it is stored: a height of at
// most 1753 pixels and, unless full quality is asked for, a JPEG of about
// 50,000 or 100,000 bytes; plus the date a photo records (EXIF) and the
// scanners of the system (SANE).
//
//   int64_t size = 0;
//   std::string jpeg = PrepareReportImage(QImage("photo.jpg"), TImageQuality::Auto, 100, &size);
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

enum class TImageQuality { Auto, HighDetail, Full };

constexpr int32_t kMaxReportImageHeight = 1753;

// An image 1754 or more high, scaled to 1753 high, the width truncated from
// 1753 / height * width; any other unchanged.
QImage LimitReportImageHeight(const QImage& Image);

// The JPEG quality for a target of Target bytes, from Start; Trial gives
// the size at a quality. Steps down by the largest of 7..2 times the target
// that the trial exceeds (dividing the quality), else by 5; never below 5,
// and the search ends once the quality is 10 or less.
int32_t ChooseJpegQuality(int32_t Start, int64_t Target, const std::function<int64_t(int32_t)>& Trial);

std::string EncodeJpeg(const QImage& Image, int32_t Quality);

// The stored JPEG of an image; Size receives its byte count.
std::string PrepareReportImage(const QImage& Image, TImageQuality Quality, int32_t OwnQuality, int64_t* Size);

// The date and time a JPEG's EXIF records, "yyyymmddhhnn"; empty without.
std::string ExifImageDate(const std::string& Bytes);

class EScannerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scanners SANE knows, by device name.
std::vector<std::string> ScannerSources();
// One page from the named device; raises EScannerError.
QImage AcquireScannerImage(const std::string& Source);

}  // namespace qv
