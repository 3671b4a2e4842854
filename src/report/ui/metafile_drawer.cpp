// Enhanced metafiles on result pages: the metafile is turned into SVG by
// the "emf2svg-conv" program and drawn stretched over a white bitmap. The
// converter runs as a child process with a time limit, so a metafile that
// would crash or hang it costs only that picture, and each distinct picture
// is converted once.
#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/framework.h"
#include "report/obx_html_line.h"
#include "report/ui/metafile_drawer.h"

namespace qv {
namespace {

constexpr int kConvertMilliseconds = 10000;
constexpr qint64 kMaxMetafileBytes = 32 * 1024 * 1024;
constexpr qint64 kMaxSvgBytes = 64 * 1024 * 1024;
// The conversions kept: a page of many copies of one picture runs the
// converter once. Past either bound the cache starts afresh.
constexpr size_t kMaxCachedConversions = 1024;
constexpr qint64 kMaxCachedSvgBytes = 128 * 1024 * 1024;
// The elements a drawing may hold: Qt draws the SVG on the page's thread, a
// few tens of thousands in a second or so.
constexpr qsizetype kMaxSvgElements = 20000;

// What a metafile converted to; a refusal is kept too, so that the same
// picture does not cost the converter (or its time limit) again.
struct TConversion {
  bool ok = false;
  QByteArray svg;
};

class TConversionCache {
 public:
  std::shared_ptr<const TConversion> Find(const QByteArray& key) {
    std::lock_guard<std::mutex> g(lock_);
    const auto it = conversions_.find(key);
    return it == conversions_.end() ? nullptr : it->second;
  }
  void Add(const QByteArray& key, std::shared_ptr<const TConversion> conversion) {
    std::lock_guard<std::mutex> g(lock_);
    if (conversions_.size() >= kMaxCachedConversions || bytes_ + conversion->svg.size() > kMaxCachedSvgBytes) {
      conversions_.clear();
      bytes_ = 0;
    }
    bytes_ += conversion->svg.size();
    conversions_[key] = std::move(conversion);
  }

 private:
  std::mutex lock_;
  std::map<QByteArray, std::shared_ptr<const TConversion>> conversions_;
  qint64 bytes_ = 0;
};

TConversionCache& Conversions() {
  static TConversionCache cache;
  return cache;
}

// The metafile as SVG, through the converter in a folder of its own.
std::shared_ptr<const TConversion> Convert(const QString& converter, const std::string& emf) {
  auto refused = std::make_shared<const TConversion>();
  QTemporaryDir dir;
  if (!dir.isValid()) return refused;
  const QString in = dir.filePath("picture.emf"), out = dir.filePath("picture.svg");
  {
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(emf.data(), static_cast<qint64>(emf.size())) != static_cast<qint64>(emf.size()))
      return refused;
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(converter, {"-i", in, "-o", out});
  if (!process.waitForFinished(kConvertMilliseconds)) {
    process.kill();
    process.waitForFinished(1000);
    if (Ref<IFramework> fw = GetFramework())
      fw->GetLog()->LogMessage(2, "DrawMetafile", "The metafile converter did not finish; the picture is left out");
    return refused;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return refused;
  QFile svgFile(out);
  if (!svgFile.open(QIODevice::ReadOnly) || svgFile.size() > kMaxSvgBytes) return refused;
  auto converted = std::make_shared<TConversion>();
  converted->ok = true;
  converted->svg = svgFile.readAll();
  return converted;
}

}  // namespace

bool DrawMetafile(const std::string& emf, int32_t width, int32_t height, std::string& bmp) {
  if (width <= 0 || height <= 0 || static_cast<qint64>(emf.size()) > kMaxMetafileBytes) return false;
  const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
  if (converter.isEmpty()) return false;
  const QByteArray key = QCryptographicHash::hash(QByteArrayView(emf.data(), static_cast<qsizetype>(emf.size())),
                                                  QCryptographicHash::Sha256);
  std::shared_ptr<const TConversion> conversion = Conversions().Find(key);
  if (!conversion) {
    conversion = Convert(converter, emf);
    Conversions().Add(key, conversion);
  }
  if (!conversion->ok) return false;
  if (conversion->svg.count('<') > kMaxSvgElements) {
    if (Ref<IFramework> fw = GetFramework())
      fw->GetLog()->LogMessage(2, "DrawMetafile",
                               "The metafile draws more than " + std::to_string(kMaxSvgElements) +
                                   " shapes; the picture is left out");
    return false;
  }
  QSvgRenderer svg(conversion->svg);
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
