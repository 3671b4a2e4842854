/*
 * Edits GELLO code in a QPlainTextEdit, with a side widget that hands its painting and clicks
 * straight back to the editor. Breakpoint, executable and error marks live in the user data of
 * each text block, so they follow their line when text is inserted above it. Changing an error
 * mark rebuilds the extra selections, while the other marks only repaint the gutter. Fold regions
 * are parsed afresh from the text whenever they are needed, and only the folded ones are
 * remembered. Completion asks the owner's callbacks for entries and replaces the word before the
 * cursor.
 */
#include "gello/ide/gello_memo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextLayout>

#include "gello/ide/gello_styler.h"

namespace qv {
namespace {

// Made on the first mark a line gets; a block without one counts as unmarked. The block owns it
// after setUserData and deletes it along with itself.
class TLineData : public QTextBlockUserData {
 public:
  bool breakpoint = false, executable = false;
  std::vector<std::pair<int, int>> errors;
};

// The cast is unchecked, so nothing else, a highlighter included, may store its own kind of user
// data on these blocks. Null for an invalid block too, which is why queries on a line out of range
// answer false or empty.
TLineData* DataOf(const QTextBlock& block) { return static_cast<TLineData*>(block.userData()); }

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

constexpr int kMarkWidth = 18;
constexpr int kFoldWidth = 12;

}  // namespace

TGelloGutter::TGelloGutter(TGelloMemo* memo) : QWidget(memo), memo_(memo) {}
QSize TGelloGutter::sizeHint() const { return QSize(memo_->GutterWidth(), 0); }
// The block geometry that painting needs is protected in QPlainTextEdit, so the editor does the
// drawing on the gutter's behalf.
void TGelloGutter::paintEvent(QPaintEvent* event) { memo_->PaintGutter(event, this); }
void TGelloGutter::mousePressEvent(QMouseEvent* event) {
  // The vertical position goes first, then the horizontal one.
  memo_->GutterClickedAt(event->position().toPoint().y(), event->position().toPoint().x());
}

TGelloMemo::TGelloMemo(QWidget* parent) : QPlainTextEdit(parent), gutter_(new TGelloGutter(this)) {
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(p);
  setTabStopDistance(4 * fontMetrics().horizontalAdvance(u' '));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setAcceptDrops(true);
  completions_ = new QStringListModel(this);
  completer_ = new QCompleter(completions_, this);
  completer_->setWidget(this);
  // Unfiltered, because the owner's list is already the one to offer; the completer must not
  // narrow it by a prefix.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->popup()->setFixedHeight(150);
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& entry) { PickCompletion(entry); });
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
  // A non-zero dy means the text scrolled, so the gutter's pixels move along; otherwise only the
  // strip beside the changed area is repainted.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy) gutter_->scroll(0, dy);
    else gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  });
  // Qt also emits textChanged when only formatting changes, as recolouring does. Comparing with
  // the last plain text lets real edits alone through to TextEdited.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    const QString now = toPlainText();
    if (now == lastText_) return;
    lastText_ = now;
    emptyLine_ = false;
    emit TextEdited();
  });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (!movingToActive_) emit CursorMoved();
  });
  UpdateGutterWidth();
}

TGelloMemo::~TGelloMemo() = default;

// The styler is kept but not owned, and FoldRegions reads it on every call, so it must stay alive
// while it is set. Null removes both colours and fold regions.
void TGelloMemo::SetStyler(TAdvGelloMemoStyler* styler) {
  styler_ = styler;
  SetHighlighter(styler ? new TGelloHighlighter(document(), styler) : nullptr);
}

// Deletes the previous highlighter and takes over the new one by becoming its parent. Called
// directly, it leaves styler_ alone, so the fold rules stay in force.
void TGelloMemo::SetHighlighter(QObject* highlighter) {
  delete highlighter_;
  highlighter_ = highlighter;
  if (highlighter_) highlighter_->setParent(this);
}

QString TGelloMemo::LineText(int line) const { return document()->findBlockByNumber(line).text(); }

bool TGelloMemo::IsBreakpoint(int line) const {
  TLineData* d = DataOf(document()->findBlockByNumber(line));
  return d && d->breakpoint;
}

void TGelloMemo::SetBreakpoint(int line, bool on) {
  QTextBlock b = document()->findBlockByNumber(line);
  if (!b.isValid()) return;
  if (!DataOf(b)) b.setUserData(new TLineData);
  DataOf(b)->breakpoint = on;
  gutter_->update();
}

bool TGelloMemo::IsExecutable(int line) const {
  TLineData* d = DataOf(document()->findBlockByNumber(line));
  return d && d->executable;
}

void TGelloMemo::SetExecutable(int line, bool on) {
  QTextBlock b = document()->findBlockByNumber(line);
  if (!b.isValid()) return;
  if (!DataOf(b)) b.setUserData(new TLineData);
  DataOf(b)->executable = on;
  gutter_->update();
}

void TGelloMemo::ClearExecutableMarks() {
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    if (TLineData* d = DataOf(b)) d->executable = false;
  gutter_->update();
}

// Marks add up, duplicates included, until ClearErrorMarks. The range is stored as given and is
// fitted to the line only when it is drawn.
void TGelloMemo::AddErrorMark(int line, int position, int length) {
  QTextBlock b = document()->findBlockByNumber(line);
  if (!b.isValid()) return;
  if (!DataOf(b)) b.setUserData(new TLineData);
  DataOf(b)->errors.emplace_back(position, length);
  UpdateExtraSelections();
}

std::vector<std::pair<int, int>> TGelloMemo::ErrorMarks(int line) const {
  TLineData* d = DataOf(document()->findBlockByNumber(line));
  return d ? d->errors : std::vector<std::pair<int, int>>{};
}

void TGelloMemo::ClearErrorMarks() {
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    if (TLineData* d = DataOf(b)) d->errors.clear();
  UpdateExtraSelections();
}

void TGelloMemo::SetActiveLine(int line) {
  // Stored even when no such line exists; then the cursor stays put and no highlight or arrow
  // appears.
  activeLine_ = line;
  QTextBlock b = document()->findBlockByNumber(line);
  if (b.isValid()) {
    // Keeps the cursor handler from emitting CursorMoved for this move, which setTextCursor
    // triggers before it returns.
    movingToActive_ = true;
    setTextCursor(QTextCursor(b));
    ensureCursorVisible();
    movingToActive_ = false;
  }
  UpdateExtraSelections();
  gutter_->update();
}

void TGelloMemo::SetActiveLineHighlight(bool on) {
  activeLineHighlight_ = on;
  UpdateExtraSelections();
}

void TGelloMemo::SetActiveLineIndicator(bool on) {
  activeLineIndicator_ = on;
  gutter_->update();
}

// setExtraSelections replaces the whole list, so the active line and all error marks are gathered
// again on each call.
void TGelloMemo::UpdateExtraSelections() {
  QList<QTextEdit::ExtraSelection> all;
  if (activeLineHighlight_) {
    QTextBlock b = document()->findBlockByNumber(activeLine_);
    if (b.isValid()) {
      QTextEdit::ExtraSelection s;
      s.format.setBackground(QColor(255, 255, 160));
      s.format.setProperty(QTextFormat::FullWidthSelection, true);
      // A full-width background needs a cursor without a selection, so this one just sits at the
      // line's start.
      s.cursor = QTextCursor(b);
      all.append(s);
    }
  }
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    TLineData* d = DataOf(b);
    if (!d) continue;
    for (auto [position, length] : d->errors) {
      QTextEdit::ExtraSelection s;
      s.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      s.format.setUnderlineColor(Qt::red);
      s.cursor = QTextCursor(b);
      // A block's length counts its line end, so length() - 1 is the end of the text. In a line of
      // 5 characters, a mark at 4 with length 3 runs from 4 to min(7, 5) = 5 and underlines one
      // character. A length of 0 is drawn as 1.
      s.cursor.setPosition(b.position() + std::min(position, b.length() - 1));
      s.cursor.setPosition(b.position() + std::min(position + std::max(length, 1), b.length() - 1),
                           QTextCursor::KeepAnchor);
      all.append(s);
    }
  }
  setExtraSelections(all);
}

std::map<int, int> TGelloMemo::FoldRegions() const {
  std::map<int, int> regions;
  if (!styler_) return regions;
  struct TOpen {
    int def;  // -1: an opening that starts no region
    int line;
  };
  std::map<QString, std::vector<TOpen>> open;  // by end token
  std::vector<std::pair<int, int>> pending;    // (definition, line) awaiting their start token
  const auto& defs = styler_->RegionDefinitions;
  // Declared outside the line loop because a block comment may run over several lines.
  bool inComment = false;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    const QString t = b.text();
    const int n = t.size();
    for (int i = 0; i < n;) {
      if (inComment) {
        const int e = t.indexOf(styler_->MultiCommentRight, i);
        if (e < 0) break;
        inComment = false;
        i = e + styler_->MultiCommentRight.size();
        continue;
      }
      // Comment openers are compared with a two-character slice, so the styler's must be two
      // characters long.
      if (t.mid(i, 2) == styler_->LineComment) break;
      if (t.mid(i, 2) == styler_->MultiCommentLeft) {
        inComment = true;
        i += 2;
        continue;
      }
      QString token;
      if (t[i] == u'\'' || t[i] == u'"') {
        // A string ends at the next quote of the same kind on its line; an unclosed one hides the
        // rest of that line, but not the next.
        const int e = t.indexOf(t[i], i + 1);
        i = e < 0 ? n : e + 1;
        continue;
      }
      if (IsWordChar(t[i])) {
        int j = i;
        while (j < n && IsWordChar(t[j])) ++j;
        // Words are lowered here and the definitions at each comparison, so matching ignores case.
        // Any other character is a token by itself.
        token = t.mid(i, j - i).toLower();
        i = j;
      } else {
        token = t[i];
        ++i;
      }
      for (int d = 0; d < static_cast<int>(defs.size()); ++d)
        if (token == defs[d].Identifier.toLower()) pending.emplace_back(d, b.blockNumber());
      bool isStart = false;
      // Searched from the back so that a start token goes to the nearest waiting identifier, as
      // nesting requires. It serves just one.
      for (int p = static_cast<int>(pending.size()) - 1; p >= 0; --p) {
        const TRegionDefinition& def = defs[pending[p].first];
        if (token != def.RegionStart.toLower()) continue;
        open[def.RegionEnd.toLower()].push_back({pending[p].first, pending[p].second});
        pending.erase(pending.begin() + p);
        isStart = true;
        break;
      }
      // A start token that no identifier waited for is still pushed, with -1. Otherwise its end
      // token would close an enclosing region too early.
      if (!isStart)
        for (const TRegionDefinition& def : defs)
          if (token == def.RegionStart.toLower() && token != def.Identifier.toLower()) {
            open[def.RegionEnd.toLower()].push_back({-1, b.blockNumber()});
            break;
          }
      auto it = open.find(token);
      if (it != open.end() && !it->second.empty()) {
        const TOpen o = it->second.back();
        it->second.pop_back();
        // A region within a single line is dropped, as there is nothing to hide. When several
        // start on one line, the last to close wins.
        if (o.def >= 0 && b.blockNumber() > o.line) regions[o.line] = b.blockNumber();
      }
    }
  }
  return regions;
}

// Unfolding uses the end line remembered at folding; folding looks the region up in the current
// text and does nothing if none starts here. The starting line itself stays visible.
void TGelloMemo::ToggleFold(int line) {
  auto it = folded_.find(line);
  int end;
  bool show;
  if (it != folded_.end()) {
    end = it->second;
    folded_.erase(it);
    show = true;
  } else {
    const std::map<int, int> regions = FoldRegions();
    auto r = regions.find(line);
    if (r == regions.end()) return;
    end = r->second;
    folded_[line] = end;
    show = false;
  }
  for (int k = line + 1; k <= end; ++k) {
    QTextBlock b = document()->findBlockByNumber(k);
    if (!b.isValid()) break;
    // A region folded inside an opened one stays folded.
    bool inner = false;
    for (auto [s, e] : folded_)
      if (s != line && s < k && k <= e && s >= line) inner = true;
    b.setVisible(show ? !inner : false);
  }
  // Changing a block's visibility does not lay the text out again; marking the contents dirty
  // does.
  document()->markContentsDirty(document()->findBlockByNumber(line).position(),
                                document()->findBlockByNumber(end).position() + 1);
  viewport()->update();
  gutter_->update();
}

bool TGelloMemo::IsFolded(int line) const { return folded_.count(line) > 0; }

void TGelloMemo::ClearUndoList() {
  // Saved and put back so that dropping the undo history never changes whether the text counts as
  // modified.
  const bool modified = document()->isModified();
  document()->clearUndoRedoStacks();
  document()->setModified(modified);
}

void TGelloMemo::SetCursor(int line, int column) {
  QTextBlock b = document()->findBlockByNumber(line);
  if (!b.isValid()) return;
  QTextCursor c(b);
  // A column past the end lands at the end of the line: 40 in a line of 12 characters becomes 12.
  c.setPosition(b.position() + std::min(column, b.length() - 1));
  setTextCursor(c);
}

// Walks left over letters, digits and underscores, so with the cursor after "patient.na" the
// answer is "na". Empty after a blank or a dot.
QString TGelloMemo::WordBeforeCursor() const {
  const QTextCursor c = textCursor();
  const QString line = c.block().text();
  int i = c.positionInBlock();
  const int end = i;
  while (i > 0 && IsWordChar(line[i - 1])) --i;
  return line.mid(i, end - i);
}

// The owner first sees the upper-cased word and may force the list open, then fills the list.
// Unforced, a single entry is inserted at once without a popup, and an empty list does nothing.
QStringList TGelloMemo::RequestCompletion() {
  QString token = WordBeforeCursor().toUpper();
  bool show = false;
  if (OnBeforeAutoCompletion) OnBeforeAutoCompletion(token, show);
  QStringList list;
  if (OnGetAutoCompletionList) OnGetAutoCompletionList(list);
  // Must come before the popup is sized, since its width is measured from these entries.
  completions_->setStringList(list);
  if (show || list.size() > 1) {
    QRect r = cursorRect();
    r.setWidth(completer_->popup()->sizeHintForColumn(0) + completer_->popup()->verticalScrollBar()->sizeHint().width());
    completer_->complete(r);
  } else if (list.size() == 1) {
    PickCompletion(list.front());
  }
  return list;
}

void TGelloMemo::PickCompletion(const QString& entry) {
  QString e = entry;
  if (OnInsertAutoCompletion) OnInsertAutoCompletion(e);
  QTextCursor c = textCursor();
  const int word = WordBeforeCursor().size();
  // Selects the typed word so that insertText replaces it: after "pat", picking "patient" removes
  // 3 characters and inserts 7.
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, word);
  c.insertText(e);
  setTextCursor(c);
  if (completer_->popup()->isVisible()) completer_->popup()->hide();
}

QString TGelloMemo::ToHTML(int fontSize) const {
  auto escape = [](const QString& s) { return s.toHtmlEscaped(); };
  QString html = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>" + escape(documentTitle()) +
                 "</title></head>\n<body>\n<pre style=\"font-family: 'Courier New', monospace; font-size: " +
                 QString::number(fontSize) + "pt\">";
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    const QString t = b.text();
    std::vector<QTextCharFormat> at(t.size());
    std::vector<bool> has(t.size(), false);
    // Reads the formats laid over the block's layout, where syntax colours are kept apart from the
    // document's own. Where ranges overlap, the later one wins.
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
      for (int k = r.start; k < r.start + r.length && k < t.size(); ++k) {
        at[k] = r.format;
        has[k] = true;
      }
    for (int i = 0; i < t.size();) {
      int j = i + 1;
      while (j < t.size() && has[j] == has[i] && at[j] == at[i]) ++j;
      const QString piece = escape(t.mid(i, j - i));
      if (!has[i]) {
        html += piece;
      } else {
        QString style;
        if (at[i].foreground().style() != Qt::NoBrush) style += "color: " + at[i].foreground().color().name() + ";";
        if (at[i].fontWeight() >= QFont::Bold) style += " font-weight: bold;";
        if (at[i].fontItalic()) style += " font-style: italic;";
        html += "<span style=\"" + style.trimmed() + "\">" + piece + "</span>";
      }
      i = j;
    }
    html += "\n";
  }
  html += "</pre>\n</body>\n</html>\n";
  return html;
}

// Room for four digits whatever the line count, then the mark and fold columns. With digits 8
// pixels wide that is 32 + 18 + 12 + 6 = 68. PaintGutter and GutterClickedAt lay out their columns
// from the same constants, so change them together.
int TGelloMemo::GutterWidth() const {
  return fontMetrics().horizontalAdvance(u'9') * 4 + kMarkWidth + kFoldWidth + 6;
}

void TGelloMemo::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void TGelloMemo::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect cr = contentsRect();
  gutter_->setGeometry(QRect(cr.left(), cr.top(), GutterWidth(), cr.height()));
}

void TGelloMemo::keyPressEvent(QKeyEvent* event) {
  // While the list is open, these keys pick the highlighted entry, or just close the list if there
  // is none. Returning here keeps a line break or tab out of the text.
  if (completer_->popup()->isVisible() &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab)) {
    const QModelIndex i = completer_->popup()->currentIndex();
    if (i.isValid()) PickCompletion(i.data().toString());
    completer_->popup()->hide();
    return;
  }
  if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
    RequestCompletion();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TGelloMemo::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  QPainter p(viewport());
  // contentOffset makes the line scroll sideways with the text. Unscrolled, with a margin of 4 and
  // blanks 8 wide, x is 4 + 640 = 644.
  const int x = qRound(contentOffset().x() + document()->documentMargin()) + 80 * fontMetrics().horizontalAdvance(u' ');
  p.setPen(QColor(0xE2, 0xE2, 0xE2));
  p.drawLine(x, 0, x, viewport()->height());
}

// Walks down from the first visible block, adding up heights. Folded blocks have no height and are
// skipped, so numbers stay beside their lines.
void TGelloMemo::PaintGutter(QPaintEvent* event, QWidget* gutter) {
  QPainter p(gutter);
  p.fillRect(event->rect(), QColor(240, 240, 240));
  const std::map<int, int> regions = FoldRegions();
  const int digits = fontMetrics().horizontalAdvance(u'9') * 4;
  QTextBlock b = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(b).translated(contentOffset()).top());
  const int h = fontMetrics().height();
  while (b.isValid() && top <= event->rect().bottom()) {
    const int bottom = top + qRound(blockBoundingRect(b).height());
    if (b.isVisible() && bottom >= event->rect().top()) {
      const int line = b.blockNumber();
      p.setPen(Qt::gray);
      p.drawText(2, top, digits, h, Qt::AlignRight, QString::number(line + 1));
      const int x = digits + 4;
      TLineData* d = DataOf(b);
      // A breakpoint hides the executable dot, while the active-line arrow below is drawn over
      // either.
      if (d && d->breakpoint) {
        p.setBrush(Qt::red);
        p.setPen(Qt::darkRed);
        p.drawEllipse(x + 2, top + h / 2 - 5, 10, 10);
      } else if (d && d->executable) {
        p.setBrush(QColor(0, 128, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(x + 5, top + h / 2 - 2, 4, 4);
      }
      if (activeLineIndicator_ && line == activeLine_) {
        p.setBrush(QColor(0, 0, 200));
        p.setPen(Qt::NoPen);
        const QPoint arrow[3] = {{x + 4, top + 2}, {x + 14, top + h / 2}, {x + 4, top + h - 2}};
        p.drawPolygon(arrow, 3);
      }
      if (regions.count(line)) {
        const int fx = x + kMarkWidth;
        p.setBrush(Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(fx, top + h / 2 - 4, 8, 8);
        p.drawLine(fx + 2, top + h / 2, fx + 6, top + h / 2);
        // The upright stroke turns the minus of an open region into the plus of a folded one.
        if (IsFolded(line)) p.drawLine(fx + 4, top + h / 2 - 2, fx + 4, top + h / 2 + 2);
      }
    }
    b = b.next();
    top = bottom;
  }
}

void TGelloMemo::GutterClickedAt(int y, int x) {
  QTextBlock b = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(b).translated(contentOffset()).top());
  while (b.isValid()) {
    const int bottom = top + qRound(blockBoundingRect(b).height());
    if (b.isVisible() && y >= top && y < bottom) break;
    b = b.next();
    top = bottom;
  }
  if (!b.isValid()) return;
  // The same x at which PaintGutter draws the fold box. A click there on a line that starts no
  // region still counts as a plain gutter click.
  const int foldX = fontMetrics().horizontalAdvance(u'9') * 4 + 4 + kMarkWidth;
  if (x >= foldX && FoldRegions().count(b.blockNumber())) {
    ToggleFold(b.blockNumber());
    return;
  }
  emit GutterClicked(b.blockNumber());
}

}  // namespace qv
