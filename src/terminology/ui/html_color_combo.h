// An edit for an HTML colour text "#RRGGBB" with a drop-down palette of 200
// swatches (20 columns of a base colour, each of 10 rows lighter than the
// one above). A complete colour shows as the edit's background.
//
//   TebHtmlColorCombo combo;
//   combo.setText("#FF8800");   // orange background, ValidColour() true
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;

namespace qv {

class TebHtmlColorCombo;

// The palette's panel: the swatches and the preview of the one hovered.
class TebColorPanel : public QWidget {
 public:
  TebColorPanel(TebHtmlColorCombo& Combo, QTimer& HideTimer, QWidget* parent);
  // Column 1-20, row 1-10.
  static QColor SwatchColour(int Column, int Row);
  static QRect SwatchRect(int Column, int Row);
  QColor Preview() const { return preview_; }
  void SetPreview(const QColor& Colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // False outside every swatch.
  static bool SwatchAt(const QPoint& At, int& Column, int& Row);
  TebHtmlColorCombo& combo_;
  QTimer& hideTimer_;
  QColor preview_;
  int hoveredColumn_ = 0, hoveredRow_ = 0;
};

class TebHtmlColorCombo : public QLineEdit {
 public:
  explicit TebHtmlColorCombo(QWidget* parent = nullptr);

  // "#" and hexadecimal digits only ("#" alone too); false when empty.
  bool ValidColour() const { return validColour_; }
  static bool IsColourText(const QString& Text);
  // The drop-down button: hides a shown palette, else shows it.
  void DropDown();
  // Takes the swatch's colour, as a click on it does.
  void PickSwatch(int Column, int Row);

  QAction* Button() const { return button_; }
  QWidget* Palette() const { return palette_; }
  TebColorPanel* Panel() const { return panel_; }
  QTimer& HideTimer() { return hideTimer_; }
  // Fired after every change of the text.
  std::function<void()> OnChange;

 private:
  void Changed();
  void BuildPalette();
  void PlacePalette();
  QAction* button_;
  QWidget* palette_;
  TebColorPanel* panel_ = nullptr;
  QTimer hideTimer_;
  bool validColour_ = false;
};

}  // namespace qv
