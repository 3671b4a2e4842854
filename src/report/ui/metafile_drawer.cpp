// Enhanced metafiles on result pages: the metafile is turned into SVG by
// the "emf2svg-conv" program and drawn stretched over a white bitmap. The
// converter runs as a child process with a time limit, so a metafile that
// would crash or hang it costs only that picture.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "framework/framework.h"
#include "report/obx_html_line.h"
#include "report/ui/metafile_drawer.h"

namespace qv {
namespace {

constexpr int kConvertMilliseconds = 10000;
constexpr qint64 kMaxMetafileBytes = 32 * 1024 * 1024;
constexpr qint64 kMaxSvgBytes = 64 * 1024 * 1024;

}  // namespace

bool DrawMetafile(const std::string& emf, int32_t width, int32_t height, std::string& bmp) {
  if (width <= 0 || height <= 0 || static_cast<qint64>(emf.size()) > kMaxMetafileBytes) return false;
  const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
  if (converter.isEmpty()) return false;
  QTemporaryDir dir;
  if (!dir.isValid()) return false;
  const QString in = dir.filePath("picture.emf"), out = dir.filePath("picture.svg");
  {
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(emf.data(), static_cast<qint64>(emf.size())) != static_cast<qint64>(emf.size()))
      return false;
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(converter, {"-i", in, "-o", out});
  if (!process.waitForFinished(kConvertMilliseconds)) {
    process.kill();
    process.waitForFinished(1000);
    if (Ref<IFramework> fw = GetFramework())
      fw->GetLog()->LogMessage(2, "DrawMetafile", "The metafile converter did not finish; the picture is left out");
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
  QFile svgFile(out);
  if (!svgFile.open(QIODevice::ReadOnly) || svgFile.size() > kMaxSvgBytes) return false;
  QSvgRenderer svg(svgFile.readAll());
  if (!svg.isValid()) return false;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
    svg.render(&painter, QRectF(0, 0, width, height));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) return false;
  bmp.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

namespace {
const bool kInstalled = [] {
  SetMetafileDrawer(DrawMetafile);
  return true;
}();
}  // namespace

}  // namespace qv
