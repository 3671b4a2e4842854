#include "app/extension_icon_style.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QStyleOption>

namespace qv {

TExtensionIconStyle::TExtensionIconStyle() : QProxyStyle(QApplication::style()->name()) {}

QIcon TExtensionIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                        const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
  const QString stem = icon == SP_ToolBarVerticalExtensionButton ? QStringLiteral("toolbar-ext-v-")
                       : rtl                                     ? QStringLiteral("toolbar-ext-h-rtl-")
                                                                 : QStringLiteral("toolbar-ext-h-");
  auto [kept, fresh] = read_.try_emplace(stem);
  QIcon& found = kept->second;
  if (fresh) {
    // Qt has these in a few sizes; the folder is not listed (it holds some
    // 170 files) but each size looked up.
    const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    for (const int size : {5, 8, 10, 16, 20, 24, 32, 40, 48, 64, 128}) {
      const QString file = folder + stem + QString::number(size) + QStringLiteral(".png");
      if (!QFile::exists(file)) continue;
      // The format named and nothing guessed: no plugin is loaded.
      QImageReader reader(file, "png");
      reader.setAutoDetectImageFormat(false);
      const QImage image = reader.read();
      if (!image.isNull()) found.addPixmap(QPixmap::fromImage(image));
    }
  }
  return found.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : found;
}

}  // namespace qv
