/*
 * Keeps Qt's override-cursor stack in step with holder objects, fits windows and header columns to
 * the space at hand, and builds a small modal text prompt. A TAutoCursor pushes in its constructor
 * and pops in its destructor, and HourglassCursor wraps one in a counted reference. A
 * namespace-scope constant hands that function to SetBusyCursorFactory during static
 * initialisation. InputQueryDialog derives its layout from AverageCharSize through MulDiv and
 * gives both buttons the same palette.
 */
#include "framework/ui/auto_cursor.h"

#include "framework/busy_cursor.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace qv {
namespace {

// The null test comes first because there is no thread to compare with before the application
// object exists or after it is gone.
bool OnGuiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQt(const QString& s) { return s.toUtf8().toStdString(); }

// The product is formed in 64 bits so that it cannot overflow, and adding half the divisor rounds
// non-negative results to the nearest: MulDiv(50, 7, 4) is (350 + 2) / 4 = 88. A zero divisor
// gives 0.
int MulDiv(int a, int b, int c) { return c ? static_cast<int>((static_cast<int64_t>(a) * b + c / 2) / c) : 0; }

// Colours as the system keeps them: blue-green-red integers.
QColor FromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

void PushCursor(Qt::CursorShape cursor) {
  if (OnGuiThread()) QApplication::setOverrideCursor(QCursor(cursor));
}

void PopCursor() {
  if (OnGuiThread()) QApplication::restoreOverrideCursor();
}

// The answer is kept in pushed_, so a holder made on another thread never pops a cursor it did not
// push.
TAutoCursor::TAutoCursor(Qt::CursorShape cursor) : pushed_(OnGuiThread()) {
  if (pushed_) PushCursor(cursor);
}

TAutoCursor::~TAutoCursor() {
  // Popped only by the thread that pushed: a holder released elsewhere must
  // not take another holder's cursor off the stack.
  if (pushed_ && OnGuiThread()) PopCursor();
}

Ref<IInterface> HourglassCursor() { return Ref<IInterface>(MakeRef<TAutoCursor>(Qt::WaitCursor)); }

namespace {
// The libraries below the user interface reach the hourglass through this.
const bool kBusyCursorInstalled = (SetBusyCursorFactory(HourglassCursor), true);
}  // namespace

TRect FitRectToWorkArea(const TRect& rect) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return rect;
  const QRect area = screen->availableGeometry();
  // QRect::right() is left + width - 1, so the exclusive edges are built from the size: an area
  // 1920 wide at 0 ends at 1920, not 1919.
  return FitRectIntoRect({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, rect);
}

TRect GetNormalWindowRect(const QWidget& window) {
  const QRect r = window.isMaximized() || window.isMinimized() || window.isFullScreen() ? window.normalGeometry()
                                                                                        : window.geometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void StretchListColumn(QHeaderView& columns, int index, int minimumWidth) {
  std::vector<int32_t> widths;
  for (int i = 0; i < columns.count(); ++i) widths.push_back(columns.sectionSize(i));
  const int32_t width = StretchedColumnWidth(columns.viewport()->width(), widths, index, minimumWidth);
  // Here -1 is turned into a real section number; the calculation above receives the index as the
  // caller gave it.
  columns.resizeSection(index == -1 ? columns.count() - 1 : index, width);
}

QSize AverageCharSize(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

void StyleDialogButton(QPushButton& button) {
  QPalette palette = button.palette();
  palette.setColor(QPalette::Button, FromBgr(15791348));
  palette.setColor(QPalette::Highlight, FromBgr(16026986));
  palette.setColor(QPalette::Light, FromBgr(3983359));
  button.setPalette(palette);
  button.setAutoFillBackground(true);
}

// The value is written only after OK; Cancel or closing the window leaves the caller's string as
// it was.
bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value) {
  QDialog form;
  form.setWindowTitle(ToQt(caption));
  const QSize ch = AverageCharSize(form.font());
  const int cx = ch.width(), cy = ch.height();

  auto* label = new QLabel(ToQt(prompt), &form);
  label->setWordWrap(true);
  // Horizontal measures count quarters of the average character width, vertical ones eighths of
  // its height. With a width of 7, 164 units become 287 pixels.
  label->setMaximumWidth(MulDiv(164, cx, 4));
  label->move(MulDiv(8, cx, 4), MulDiv(8, cy, 8));
  // The wrapped height must be settled here, since the edit, the buttons and the form's height are
  // each placed from the bottom of what is above.
  label->adjustSize();

  auto* edit = new QLineEdit(ToQt(value), &form);
  // Qt cuts a longer starting value to this limit, so OK then returns the shortened text.
  edit->setMaxLength(255);
  edit->setFrame(true);
  // bottom() is the last row inside the label, so + 1 reaches the first free row and 5 is the gap.
  edit->setGeometry(label->x(), label->geometry().bottom() + 1 + 5, MulDiv(164, cx, 4), edit->sizeHint().height());
  edit->selectAll();

  const int buttonTop = edit->geometry().bottom() + 1 + 15;
  const int buttonWidth = MulDiv(50, cx, 4), buttonHeight = MulDiv(14, cy, 8);
  auto* ok = new QPushButton(QDialog::tr("OK"), &form);
  ok->setDefault(true);
  ok->setGeometry(MulDiv(38, cx, 4), buttonTop, buttonWidth, buttonHeight);
  StyleDialogButton(*ok);
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  auto* cancel = new QPushButton(QDialog::tr("Cancel"), &form);
  cancel->setGeometry(MulDiv(92, cx, 4), buttonTop, buttonWidth, buttonHeight);
  StyleDialogButton(*cancel);
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

  form.setFixedSize(MulDiv(180, cx, 4), cancel->geometry().bottom() + 1 + 13);
  edit->setFocus();
  if (form.exec() != QDialog::Accepted) return false;
  value = FromQt(edit->text());
  return true;
}

}  // namespace qv
