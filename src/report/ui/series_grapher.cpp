/*
 * Turns the samples' texts into a chart image and that image into JPEG bytes. Draw takes its
 * points from WaveformPoints, fits one axis to each direction and paints grid, labels and curve in
 * that order. GraphToJPEG compresses the picture, and GraphToStream puts the bytes into a memory
 * stream at its position. Each drawing replaces the points kept in series_.
 */
#include "report/ui/series_grapher.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/ui/qt_text.h"

namespace qv {

namespace {

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
double NiceStep(double span, int count) {
  // Keeps log10 away from zero and negative spans.
  if (span <= 0 || count < 1) return 1;
  const double raw = span / count;
  // Dividing by the power of ten leaves f from 1 up to 10, which is then rounded up, so the step
  // never falls below the raw one. Span 730 with count 5: raw 146, power 100, f 1.46, step 200.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

// One axis whose ends lie on multiples of its step. Data from -130 to 240 with 5 ticks: raw step
// 74 becomes 100, so the axis runs from -200 to 300.
struct TAxis {
  double Min = 0, Max = 1, Step = 1;
  void Fit(double lo, double hi, int ticks) {
    // A flat signal or a single sample has no span; widening by one on both sides gives the scale
    // something to divide by.
    if (!(hi > lo)) {
      lo -= 1;
      hi += 1;
    }
    Step = NiceStep(hi - lo, ticks);
    Min = std::floor(lo / Step) * Step;
    Max = std::ceil(hi / Step) * Step;
    // px and py divide by Max - Min, which must not be zero.
    if (Max <= Min) Max = Min + Step;
  }
};

QString Number(double v) {
  // Sums of steps can leave a tiny remainder where zero is meant, which would be printed with an
  // exponent.
  if (std::fabs(v) < 1e-12) v = 0;
  return QString::number(v, 'g', 6);
}

}  // namespace

QImage TSeriesGrapher::Draw(const std::vector<std::string>& Values) {
  // Emptied first, so that a failure further on does not leave the previous chart's points behind.
  series_.clear();
  const int32_t width = WaveformGraphWidth(Values.size());
  series_ = WaveformPoints(Values);

  QImage image(width, kWaveformGraphHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Text needs the application's fonts; without one the graph goes unlabelled.
  const bool text = QGuiApplication::instance() != nullptr;
  // Pixels kept free around the plot for the titles and tick labels. The plot itself is held to at
  // least one pixel each way.
  const int titleBand = 22, bottomBand = 34, leftBand = 46, rightBand = 10;
  const QRect plot(leftBand, titleBand, std::max(1, width - leftBand - rightBand),
                   std::max(1, kWaveformGraphHeight - titleBand - bottomBand));

  TAxis x, y;
  if (!series_.empty()) {
    // The vertical range starts from the first sample, not from zero, so a curve far from zero
    // still fills the plot.
    double ylo = series_.front().Y, yhi = ylo;
    for (const TSeriesPoint& s : series_) {
      ylo = std::min(ylo, s.Y);
      yhi = std::max(yhi, s.Y);
    }
    // The last point is taken as the rightmost, so the points must come in rising X. One interval
    // per 70 pixels leaves room for the 60-pixel labels: a plot 700 wide asks for 10.
    x.Fit(0, series_.back().X, std::max(1, plot.width() / 70));
    y.Fit(ylo, yhi, 5);
  } else {
    x.Fit(0, 1, 1);
    y.Fit(0, 1, 5);
  }
  auto px = [&](double v) { return plot.left() + (v - x.Min) / (x.Max - x.Min) * plot.width(); };
  // Picture rows count downwards, so larger values are subtracted from the bottom edge.
  auto py = [&](double v) { return plot.bottom() - (v - y.Min) / (y.Max - y.Min) * plot.height(); };

  // Grid of small dots at the major ticks, and the axes.
  QPen grid(QColor(128, 128, 128), 0, Qt::DotLine);
  // Width 0 is a cosmetic pen, one pixel wide whatever the transform.
  QPen axis(Qt::black, 0);
  QFont font = text ? QGuiApplication::font() : QFont();
  if (text) {
    font.setPixelSize(10);
    p.setFont(font);
  }
  // Rounded, not truncated: a quotient of 4.9999 must still count as 5, or the last tick would be
  // lost. From -200 to 300 by 100 this gives 5 intervals and six lines.
  const int majorX = static_cast<int>(std::lround((x.Max - x.Min) / x.Step));
  for (int i = 0; i <= majorX; ++i) {
    // Worked out from the index, so rounding errors do not add up from tick to tick.
    const double v = x.Min + i * x.Step;
    const double at = px(v);
    p.setPen(grid);
    p.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
    p.setPen(axis);
    p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 4));
    // The minor tick sits halfway to the next major one, so the last major tick has none.
    if (i < majorX) {
      const double minor = px(v + x.Step / 2);
      p.drawLine(QPointF(minor, plot.bottom()), QPointF(minor, plot.bottom() + 2));
    }
    if (text) p.drawText(QRectF(at - 30, plot.bottom() + 4, 60, 12), Qt::AlignHCenter | Qt::AlignTop, Number(v));
  }
  const int majorY = static_cast<int>(std::lround((y.Max - y.Min) / y.Step));
  for (int i = 0; i <= majorY; ++i) {
    const double v = y.Min + i * y.Step;
    const double at = py(v);
    p.setPen(grid);
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(axis);
    p.drawLine(QPointF(plot.left() - 4, at), QPointF(plot.left(), at));
    if (text) p.drawText(QRectF(0, at - 6, plot.left() - 5, 12), Qt::AlignRight | Qt::AlignVCenter, Number(v));
  }
  p.setPen(axis);
  p.drawRect(plot);

  if (text) {
    QFont title = font;
    title.setPixelSize(12);
    p.setFont(title);
    p.drawText(QRect(0, 2, width, titleBand - 4), Qt::AlignCenter, "ECG");
    p.setFont(font);
    p.drawText(QRect(plot.left(), kWaveformGraphHeight - 14, plot.width(), 12), Qt::AlignCenter, "sec");
    // With the origin moved into the left band and turned, the text reads upwards. Without the
    // restore the curve would be drawn turned as well.
    p.save();
    p.translate(8, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-30, -6, 60, 12), Qt::AlignCenter, "uV");
    p.restore();
  }

  QPolygonF line;
  line.reserve(static_cast<qsizetype>(series_.size()));
  for (const TSeriesPoint& s : series_) line.append(QPointF(px(s.X), py(s.Y)));
  // Set only now, because the labels and titles lie outside the plot and would be cut off.
  p.setClipRect(plot);
  p.setPen(QPen(Qt::black, 1));
  // A line needs two points; a single sample is shown as a dot, and no samples leave the bare
  // grid.
  if (line.size() > 1) p.drawPolyline(line);
  else if (line.size() == 1) p.drawPoint(line.front());
  // Painting must end before the image is handed out, while the painter still refers to it.
  p.end();
  return image;
}

TGraphImage TSeriesGrapher::GraphToJPEG(const std::string&, const std::vector<std::string>& Values) {
  const QImage image = Draw(Values);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file name to tell it from.
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(100);
  writer.setProgressiveScanWrite(true);
  writer.setOptimizedWrite(true);
  if (!writer.write(image)) throw std::runtime_error("Cannot write the waveform graph: " + FromQString(writer.errorString()));
  TGraphImage out;
  out.Width = image.width();
  out.Height = image.height();
  out.JPEG.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return out;
}

void TSeriesGrapher::GraphToStream(const std::string& Caption, const std::vector<std::string>& Values,
                                   int32_t& Width, int32_t& Height, TMemoryStream& Stream) {
  const TGraphImage image = GraphToJPEG(Caption, Values);
  // A position past the end is pulled back to it, since replace throws when it starts beyond the
  // size.
  if (Stream.Position > Stream.Bytes.size()) Stream.Position = Stream.Bytes.size();
  // Overwrites what lies ahead and grows the stream for the rest. With 100 bytes, position 80 and
  // a picture of 50, the last 20 are replaced, and size and position both become 130.
  Stream.Bytes.replace(Stream.Position, std::min(image.JPEG.size(), Stream.Bytes.size() - Stream.Position), image.JPEG);
  Stream.Position += image.JPEG.size();
  Width = image.Width;
  Height = image.Height;
}

namespace {

// Initialising this constant runs the installation at load time; the value only gives the lambda
// something to return. Each call of the maker yields a new grapher with its own points.
const bool g_installed = [] {
  SetSeriesGrapherMaker([] { return Ref<ISeriesGrapher>(MakeRef<TSeriesGrapher>()); });
  return true;
}();

}  // namespace

}  // namespace qv
