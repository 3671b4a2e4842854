// The waveform graph: its size from the number of samples, its points, and
// the progressive JPEG read back by Qt.
#include "report/ui/series_grapher.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "qt_test_application.h"

namespace qv {
namespace {

// The values cycle from -25 to 24 as text: sample 0 is "-25", sample 49 is "24" and sample 50 is
// "-25" again, so a long waveform still has both signs and stays small.
std::vector<std::string> Samples(size_t n) {
  std::vector<std::string> v;
  for (size_t i = 0; i < n; ++i) v.push_back(std::to_string(static_cast<int>(i % 50) - 25));
  return v;
}

// Reads the picture back with Qt's own reader. The byte array and the buffer are declared before
// the reader because it works on them until the read is done; data that cannot be decoded gives a
// null image.
QImage Decode(const std::string& jpeg, QByteArray* format = nullptr) {
  QByteArray bytes(jpeg.data(), static_cast<qsizetype>(jpeg.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Asked before read(), since the reader reports an empty format once its image has been
  // consumed.
  if (format) *format = reader.format();
  return reader.read();
}

// A progressive JPEG starts its frame with SOF2 (FF C2).
bool IsProgressive(const std::string& jpeg) {
  // Starts after the two bytes of the start-of-image marker. The first of C2, C0 or C1 found after
  // an FF decides; a text of fewer than four bytes gives false.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF) continue;
    const unsigned char m = static_cast<unsigned char>(jpeg[i + 1]);
    if (m == 0xC2) return true;
    if (m == 0xC0 || m == 0xC1) return false;
  }
  return false;
}

TEST(SeriesGrapher, TheWidthFollowsTheSampleCount) {
  struct Case {
    size_t values;
    // The widths fit 60 pixels plus one for each five samples, rounded down: 7 samples give 61,
    // 5000 give 1060.
    int width;
  } cases[] = {{0, 60}, {7, 61}, {5000, 1060}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    Ref<ISeriesGrapher> grapher = CreateSeriesGrapher();
    const TGraphImage image = grapher->GraphToJPEG("ignored caption", Samples(c.values));
    EXPECT_EQ(image.Width, c.width);
    EXPECT_EQ(image.Height, 250);
    QByteArray format;
    const QImage read = Decode(image.JPEG, &format);
    EXPECT_EQ(format, "jpeg");
    EXPECT_EQ(read.width(), c.width);
    EXPECT_EQ(read.height(), 250);
    EXPECT_TRUE(IsProgressive(image.JPEG));
  }
}

TEST(SeriesGrapher, SamplesBecomePointsTwoMillisecondsApart) {
  auto grapher = MakeRef<TSeriesGrapher>();
  TMemoryStream stream;
  // The stream already holds four bytes with the position behind them, which shows that the
  // picture is written at the position and leaves the earlier bytes alone.
  stream.Bytes = "head";
  stream.Position = 4;
  int32_t w = 0, h = 0;
  grapher->GraphToStream("", {"10", "", "20"}, w, h, stream);
  // The empty sample is dropped and takes no time slot: "20" lands at 0.002, not 0.004. Each value
  // is scaled by 2.441, so 10 becomes 24.41.
  ASSERT_EQ(grapher->Series().size(), 2u);
  EXPECT_DOUBLE_EQ(grapher->Series()[0].X, 0);
  EXPECT_NEAR(grapher->Series()[0].Y, 24.41, 1e-9);
  EXPECT_DOUBLE_EQ(grapher->Series()[1].X, 0.002);
  EXPECT_NEAR(grapher->Series()[1].Y, 48.82, 1e-9);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 250);
  EXPECT_EQ(stream.Bytes.substr(0, 4), "head");
  EXPECT_EQ(stream.Position, stream.Bytes.size());
  const QImage read = Decode(stream.Bytes.substr(4));
  ASSERT_FALSE(read.isNull());
  // White ground, a black line somewhere in the plot.
  EXPECT_EQ(read.pixelColor(1, 1).lightness() > 240, true);
  // JPEG is lossy, so the line need not be pure black; one pixel with a lightness under 40 is
  // enough and ends both loops.
  bool dark = false;
  for (int x = 0; x < read.width() && !dark; ++x)
    for (int y = 0; y < read.height() && !dark; ++y) dark = read.pixelColor(x, y).lightness() < 40;
  EXPECT_TRUE(dark);
}

TEST(SeriesGrapher, BadSamplesAndHugeWaveformsWriteNothing) {
  struct Case {
    std::vector<std::string> values;
    std::string error;
  } cases[] = {
      {{"1", "abc", "2"}, "'abc' is not a valid floating point value"},
      {{"1,5"}, "'1,5' is not a valid floating point value"},
      {{"nan"}, "'nan' is not a valid floating point value"},
      {{"1e999"}, "'1e999' is not a valid floating point value"},
      {std::vector<std::string>(400000, "1"), "Waveform too long to draw: 400000 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto grapher = MakeRef<TSeriesGrapher>();
    TMemoryStream stream;
    // Starting at -1 shows that a refused call leaves the width unset, besides writing no byte to
    // the stream.
    int32_t w = -1, h = -1;
    try {
      grapher->GraphToStream("", c.values, w, h, stream);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    EXPECT_TRUE(stream.Bytes.empty());
    EXPECT_EQ(w, -1);
  }
  // Blanks around a number and a sign are read as numbers.
  EXPECT_EQ(WaveformPoints({" -1.5 ", "+2"}).size(), 2u);
}

}  // namespace
}  // namespace qv
