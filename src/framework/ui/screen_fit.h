// Every window of the program opens within the screen it appears on: a
// designed or stored size larger than the screen's free area shrinks to it
// (`KeepOnScreen`). Installed once on the application. Forms whose
// controls need more room than a small screen has put them in a scroll area.
#pragma once

#include <QApplication>
#include <QScrollArea>

namespace qv {

void KeepWindowsOnScreen(QApplication& app);

// The content in a frameless scroll area that follows its size: a form
// taller (or wider) than a small screen scrolls instead of outgrowing it.
QScrollArea* InScrollArea(QWidget* content, QWidget* parent);

}  // namespace qv
