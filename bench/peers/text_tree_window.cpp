// The empty window with a tree view (empty_tree_window), with one word of
// text: "Ready" in its status bar. Any window that shows text has Qt read
// the font configuration and load a font before its first paint, which the
// empty window never does; this yardstick has that cost and no more (a menu
// bar would also have Qt load its image plugins for the extension button).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTreeView>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QTreeView);
  window.statusBar()->addWidget(new QLabel("Ready"));
  window.resize(1350, 690);
  window.show();
  return app.exec();
}
