// What the result report measures with Qt: the height of a rich text at the
// width it is shown, and the pixel size of an image (TIFF and the rest
// through the image-format plugins).
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cmath>

#include "report/obx_html_line.h"
#include "report/ui/rtf_document_importer.h"

namespace qv {
namespace {

bool ReadImageSize(const std::string& bytes, const std::string& format, int32_t& width, int32_t& height) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format.empty() ? QByteArray() : QByteArray(format.c_str()).toLower());
  reader.setDecideFormatFromContent(format.empty());
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return false;
  width = size.width();
  height = size.height();
  return true;
}

const bool kInstalled = [] {
  SetImageSizeReader(ReadImageSize);
  SetRTFHeightMeasure([](const std::string& rtf, int32_t width) {
    return static_cast<int32_t>(std::lround(RTFDocumentHeight(rtf, width)));
  });
  return true;
}();

}  // namespace
}  // namespace qv
