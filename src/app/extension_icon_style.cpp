#include "app/extension_icon_style.h"

#include <QApplication>
#include <QDir>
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
    // Listed whole and matched by hand: a name filter compiles a pattern.
    const QDir images(QStringLiteral(":/qt-project.org/styles/commonstyle/images"));
    for (const QString& name : images.entryList(QDir::Files)) {
      if (!name.startsWith(stem) || !name.endsWith(QStringLiteral(".png"))) continue;
      if (!rtl && name.contains(QStringLiteral("-rtl-"))) continue;
      // The format named and nothing guessed: no plugin is asked.
      QImageReader reader(images.filePath(name), "png");
      reader.setAutoDetectImageFormat(false);
      const QImage image = reader.read();
      if (!image.isNull()) found.addPixmap(QPixmap::fromImage(image));
    }
  }
  return found.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : found;
}

}  // namespace qv
