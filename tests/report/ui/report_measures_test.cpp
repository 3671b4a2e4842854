// The result report's image lines with the sizes Qt's readers give.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "report/obx_html_line.h"
#include "../report_test_segments.h"
#include "util/encoders.h"
#include "util/string_buffer.h"

namespace qv {
namespace {

// Encodes a plain white image of the given pixel size as PNG in memory. The result is built from
// pointer and length, because PNG data holds zero bytes that would end a C string early.
std::string Png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The rows of an ED observation of the type and subtype with the data.
std::string RenderED(const std::string& types, const std::string& data, bool showExtra) {
  test::TSegmentMaker segments;
  // Base64 keeps raw PNG or RTF bytes from being taken for the | and ^ separators of the segment.
  Ref<IOBX> obx = segments.OBX("1|ED|IMG^Picture^L||^" + types + "^Base64^" + Base64Encode(data) + "||||||F");
  Ref<IOBXHtmlLine> line;
  CreateOBXHtmlLine("ED", "odd", true, line, nullptr, obx);
  TStringBuffer buffer(256, 256);
  TLineOptions options;
  options.Set("SHOWEXTRA", showExtra ? "True" : "False");
  int32_t index = 0;
  line->Render(buffer, options, index);
  return buffer.CopyText();
}

std::string RenderImage(const std::string& png, bool showExtra) { return RenderED("IM^PNG", png, showExtra); }

TEST(ReportImageSizes, WidthOfTheImageUpToSixHundred) {
  // With the extra view on, the pixel width is used but capped: 800 becomes 600, while 320 stays
  // 320. With it off, the width is 50% whatever the image measures.
  EXPECT_NE(RenderImage(Png(800, 20), true).find("width=\"600\"><br>"), std::string::npos);
  EXPECT_NE(RenderImage(Png(320, 20), true).find("width=\"320\"><br>"), std::string::npos);
  EXPECT_NE(RenderImage(Png(800, 20), false).find("width=\"50%\"><br>"), std::string::npos);
  // Bytes that are no image: shown at the full width.
  EXPECT_NE(RenderImage("not an image", true).find("width=\"600\"><br>"), std::string::npos);
}

TEST(ReportImageSizes, RichTextPanelHasTheHeightOfItsText) {
  auto height = [](const std::string& rtf) {
    const std::string html = RenderED("TX^RTF", rtf, true);
    const size_t at = html.find("Height=\"");
    // Skips the 8 characters of Height=" so that stoi reads the digits and stops at the closing
    // quote. A missing attribute gives -1, which the check against 0 rejects.
    return at == std::string::npos ? -1 : std::stoi(html.substr(at + 8));
  };
  const int one = height("{\\rtf1 one line\\par}");
  const int three = height("{\\rtf1 one\\par two\\par three\\par}");
  EXPECT_GT(one, 0);
  EXPECT_GT(three, one);
}

}  // namespace
}  // namespace qv
