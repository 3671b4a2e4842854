// Metafile pictures drawn through the converter: a hand-made metafile with
// one red rectangle, and hostile bytes that must only be refused.
#include "report/ui/metafile_drawer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#include "metafile_fixture.h"
#include "report/obx_html_line.h"

namespace qv {
namespace {

using test::RedRectangleMetafile;

QImage Bitmap(const std::string& bmp) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
  return image;
}

class MetafileDrawer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("emf2svg-conv").isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed";
  }
};

TEST_F(MetafileDrawer, DrawsTheMetafileStretchedOverWhite) {
  const std::string emf = RedRectangleMetafile();
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadMetafileSize(emf, w, h));
  EXPECT_EQ(w, 300);
  std::string bmp;
  ASSERT_TRUE(DrawMetafile(emf, 600, 300, bmp));
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  const QImage image = Bitmap(bmp);
  ASSERT_EQ(image.size(), QSize(600, 300));
  // Twice the size: the rectangle's middle (150,75) lands at (300,150).
  EXPECT_EQ(QColor(image.pixel(300, 150)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(590, 290)), QColor(Qt::white));
}

TEST_F(MetafileDrawer, BadMetafilesAreRefused) {
  const std::string good = RedRectangleMetafile();
  std::string garbage(4096, '\xAB');
  std::string lying = good;  // the header claims records far beyond the end
  lying.replace(48, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  for (const std::string& emf : {std::string(), good.substr(0, 60), garbage, lying}) {
    std::string bmp = "kept";
    if (!DrawMetafile(emf, 600, 300, bmp)) { EXPECT_EQ(bmp, "kept"); }
  }
  std::string bmp;
  EXPECT_FALSE(DrawMetafile(good, 0, 300, bmp));
}

// A metafile of 25,000 rectangles (the converter's SVG of them took Qt
// seconds to draw on the page's thread) is left out; 2,000 draw.
TEST_F(MetafileDrawer, ADrawingOfTooManyShapesIsLeftOut) {
  std::string bmp = "kept";
  EXPECT_FALSE(DrawMetafile(RedRectangleMetafile(200, 25000), 600, 300, bmp));
  EXPECT_EQ(bmp, "kept");
  ASSERT_TRUE(DrawMetafile(RedRectangleMetafile(200, 2000), 600, 300, bmp));
  EXPECT_EQ(QColor(Bitmap(bmp).pixel(300, 150)), QColor(Qt::red));
}

// Each distinct picture runs the converter once, however often and at
// whatever size it is drawn; one the converter refused is not tried again.
// The converter is reached through a script that counts its runs.
TEST_F(MetafileDrawer, EachDistinctPictureIsConvertedOnce) {
  const QString real = QStandardPaths::findExecutable("emf2svg-conv");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString runs = dir.filePath("runs");
  {
    QFile script(dir.filePath("emf2svg-conv"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\necho run >> '" + runs + "'\nexec '" + real + "' \"$@\"\n").toUtf8());
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir.path().toUtf8() + ":" + path);
  ASSERT_EQ(QStandardPaths::findExecutable("emf2svg-conv"), dir.filePath("emf2svg-conv"));
  const std::string first = RedRectangleMetafile(151), second = RedRectangleMetafile(152);
  const std::string refused(5000, '\x5C');
  std::string bmp;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(DrawMetafile(first, 600, 300, bmp));
    EXPECT_TRUE(DrawMetafile(second, 600, 300, bmp));
    DrawMetafile(refused, 600, 300, bmp);
  }
  ASSERT_TRUE(DrawMetafile(first, 300, 150, bmp));
  const QImage small = Bitmap(bmp);
  ASSERT_EQ(small.size(), QSize(300, 150));
  EXPECT_EQ(QColor(small.pixel(120, 75)), QColor(Qt::red));
  EXPECT_EQ(QColor(small.pixel(200, 75)), QColor(Qt::white));
  qputenv("PATH", path);
  QFile counted(runs);
  ASSERT_TRUE(counted.open(QIODevice::ReadOnly));
  EXPECT_EQ(counted.readAll().count("run"), 3);
}

}  // namespace
}  // namespace qv
