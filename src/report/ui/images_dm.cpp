/*
 * Draws numbered icons with QPainter and gathers them into lists of fixed side and count. One
 * shared set is built on the first call of GetImagesDM and lives in a QObject whose parent is the
 * application object, so drawing waits until somebody asks for pictures.
 */
#include "report/ui/images_dm.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

namespace qv {

namespace {

QPixmap Glyph(QSize size, int index, bool disabled) {
  QPixmap p(size);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  // The hue moves on by 47 degrees per index and wraps at 360, which keeps neighbours apart: index
  // 7 gives 329, index 8 gives 376 % 360 = 16.
  const QColor colour = disabled ? QColor(Qt::gray) : QColor::fromHsv((index * 47) % 360, 160, 210);
  painter.setBrush(colour);
  painter.setPen(colour.darker(140));
  painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(size.height() / 2);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(p.rect(), Qt::AlignCenter, QString::number(index));
  return p;
}

TImageList List(int side, int count, bool disabled = false) {
  TImageList list;
  list.Size = QSize(side, side);
  for (int i = 0; i < count; ++i) list.Icons.append(QIcon(Glyph(list.Size, i, disabled)));
  return list;
}

}  // namespace

TImagesDM::TImagesDM()
    : ListboxImages_old(List(16, 29)),
      GLIFSmallN_old(List(16, 23)),
      GLIFSmallD_old(List(16, 23, true)),
      Images(List(24, 84)),
      SmallImages(List(16, 82)),
      HotImages(List(24, 82)),
      ThreadImages(List(16, 3)),
      Security(List(16, 3)),
      Extra(List(16, 6)),
      GLIFSmallN(List(16, 23)),
      ListboxImages(List(16, 29)) {
  for (int i = 0; i < 3; ++i) {
    ThreadBitmaps[static_cast<size_t>(i)] = ThreadImages.Icons[i].pixmap(ThreadImages.Size);
    SecurityBitmaps[static_cast<size_t>(i)] = Security.Icons[i].pixmap(Security.Size);
  }
}

namespace {
// Owned by the application, so the pictures go before the application does.
class TImagesHolder : public QObject {
 public:
  explicit TImagesHolder(QObject* owner) : QObject(owner) {}
  TImagesDM Images;
};
// Becomes null by itself when the application deletes the holder, so the test in GetImagesDM never
// sees a stale pointer.
QPointer<TImagesHolder> g_holder;
}  // namespace

TImagesDM& GetImagesDM() {
  if (!g_holder) g_holder = new TImagesHolder(QCoreApplication::instance());
  return g_holder->Images;
}

}  // namespace qv
