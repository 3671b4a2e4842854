// A bar that folds its parent panel into one line and opens it again, and
// the glyph that folds it. Pictures are the program's "BMP" resources
// ("BOPEN", "BCLOSED", "CCLOSED2", "CCLOSED_F", "COPENED", "COPENED_F");
// a picture the program does not carry is drawn (a small triangle).
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <string>

namespace qv {

class TCollapsedPanel : public QWidget {
 public:
  explicit TCollapsedPanel(QWidget* parent = nullptr);
  // Saves the parent's height and folds it to the bar's 16 pixels; the
  // label shows text followed by "...".
  void Fold(bool style, const QString& text);
  // Gives the parent its saved height back; the bar disappears.
  void Unfold();
  void SetStyle(bool style);
  void SetCaption(const QString& text);
  void ShowNormalPicture();
  void SetSavedHeight(int value) { savedHeight_ = value; }
  int SavedHeight() const { return savedHeight_; }
  bool Style() const { return style_; }
  QLabel* Caption() const { return label_; }
  QLabel* Glyph() const { return image_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QLabel* image_;
  QLabel* label_;
  QPixmap normal_, hover_;
  bool style_ = false;
  int savedHeight_ = 0;
};

class TOpenedImage : public QLabel {
 public:
  explicit TOpenedImage(QWidget* parent = nullptr);
  TCollapsedPanel* CollapsedPanel() const { return panel_; }
  void SetCollapsedPanel(TCollapsedPanel* panel) { panel_ = panel; }
  bool Netscape() const { return netscape_; }
  void SetNetscape(bool on);
  // True folds the linked panel (as a click does), false unfolds it.
  void SetFolded(bool folded);
  void SetCaption(const QString& text);
  QString CaptionText() const { return caption_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPointer<TCollapsedPanel> panel_;  // cleared when the panel dies
  bool netscape_ = false;
  QString caption_ = "Click to open";
  QPixmap normal_, hover_;
};

// A "BMP" resource as a picture; empty when the program has none.
QPixmap ResourcePicture(const char* name);

}  // namespace qv
