// The yardstick of the editor's start-up: an empty Qt 6 main window with a
// tree view, the editor's size, shown and painted once.
#include <QApplication>
#include <QMainWindow>
#include <QTreeView>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QTreeView);
  window.resize(1350, 690);
  window.show();
  return app.exec();
}
