// Entry of the editor.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Quorvane Template Editor");
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
