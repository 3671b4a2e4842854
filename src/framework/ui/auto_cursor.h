// The busy cursor and the window helpers of the user interface. Cursors are
// pushed and popped on the GUI thread only, through Qt's override-cursor
// stack; elsewhere these calls do nothing.
//
//   Ref<IInterface> busy = HourglassCursor();   // the previous cursor returns with the last reference
#pragma once

#include <QRect>
#include <Qt>
#include <string>

#include "framework/rect_utils.h"
#include "platform/interfaced.h"

class QFont;
class QHeaderView;
class QPushButton;
class QSize;
class QWidget;

namespace qv {

void PushCursor(Qt::CursorShape cursor);
void PopCursor();

// Pushes a cursor when made, pops it when it dies; made on another thread it
// changes nothing.
class TAutoCursor : public TebInterfacedObject {
 public:
  explicit TAutoCursor(Qt::CursorShape cursor);
  ~TAutoCursor() override;

 private:
  bool pushed_;
};

Ref<IInterface> HourglassCursor();

// The rectangle moved into the primary screen's work area.
TRect FitRectToWorkArea(const TRect& rect);
// The window's restored position, whatever its state.
TRect GetNormalWindowRect(const QWidget& window);
// The column (-1: the last) widened or narrowed to fill the header's view.
void StretchListColumn(QHeaderView& columns, int index, int minimumWidth);
// The width of the 52 letters A-Z and a-z divided by 52, and their height.
QSize AverageCharSize(const QFont& font);
void StyleDialogButton(QPushButton& button);
// A dialog with the prompt and an edit holding the value (at most 255
// characters, all selected); true with the edited value on OK.
bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace qv
