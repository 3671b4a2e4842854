// The application's style, with the icon of the tool bars' and menu bar's
// extension buttons read from Qt's own PNG files as PNG. Asked of the
// style itself, reading that icon had Qt load every image-format plugin
// (with libtiff, libwebp, libmng, lcms2 ...) to find one for the file,
// before the main window's first paint. Each icon is read once: the menu
// bar and every tool bar ask for it.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>
#include <map>

namespace qv {

class TExtensionIconStyle : public QProxyStyle {
 public:
  // Over the style the application would use (its -style argument and
  // QT_STYLE_OVERRIDE included).
  TExtensionIconStyle();

  // The extension buttons' icons as the base style has them; anything
  // else, and those when Qt's files are not found, from the base style.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable std::map<QString, QIcon> read_;  // by the files' stem
};

}  // namespace qv
