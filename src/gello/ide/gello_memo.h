// The code editor of the GELLO IDE: a plain-text editor with a gutter of
// line numbers, breakpoint, executable and active-line marks and fold
// markers; error marks underline a stretch of a line; a completion list
// that the owner fills through three events.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QCompleter;
class QStringListModel;

namespace qv {

class TAdvGelloMemoStyler;
class TGelloMemo;

// The gutter: line numbers and the marks of each line.
class TGelloGutter : public QWidget {
  Q_OBJECT
 public:
  explicit TGelloGutter(TGelloMemo* memo);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TGelloMemo* memo_;
};

class TGelloMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TGelloMemo(QWidget* parent = nullptr);
  ~TGelloMemo() override;

  // The styler colours the text and defines the foldable regions; null for none.
  void SetStyler(TAdvGelloMemoStyler* styler);
  TAdvGelloMemoStyler* Styler() const { return styler_; }
  // Any other highlighter (the declaration tabs); the memo owns it.
  void SetHighlighter(QObject* highlighter);

  int LineCount() const { return document()->blockCount(); }
  QString LineText(int line) const;
  // True while the editor holds no lines. An editor made with one empty
  // line (the window's first) has a line until its text first changes.
  bool HasNoLines() const { return !emptyLine_ && document()->isEmpty(); }
  void StartWithEmptyLine() { emptyLine_ = true; }

  // Per-line marks (lines from 0).
  bool IsBreakpoint(int line) const;
  void SetBreakpoint(int line, bool on);
  bool IsExecutable(int line) const;
  void SetExecutable(int line, bool on);
  void ClearExecutableMarks();
  void AddErrorMark(int line, int position, int length);
  // (position, length) of the line's error marks.
  std::vector<std::pair<int, int>> ErrorMarks(int line) const;
  void ClearErrorMarks();

  int ActiveLine() const { return activeLine_; }
  void SetActiveLine(int line);
  bool ActiveLineHighlight() const { return activeLineHighlight_; }
  void SetActiveLineHighlight(bool on);
  bool ActiveLineIndicator() const { return activeLineIndicator_; }
  void SetActiveLineIndicator(bool on);

  // Folding: the lines where a foldable region starts, with their end line.
  std::map<int, int> FoldRegions() const;
  void ToggleFold(int line);
  bool IsFolded(int line) const;

  bool IsUndoListEmpty() const { return !document()->isUndoAvailable(); }
  void ClearUndoList();

  // The cursor's line and column (from 0).
  int CursorLine() const { return textCursor().blockNumber(); }
  int CursorColumn() const { return textCursor().positionInBlock(); }
  void SetCursor(int line, int column);

  // Completion: the word before the cursor, and the whole request as the
  // user's Ctrl+Space makes it. Answers the entries offered (the list is
  // shown when the owner sets the flag or more than one entry is offered).
  QString WordBeforeCursor() const;
  QStringList RequestCompletion();
  // What picking an entry of the list does: the owner may change the
  // entry, which then replaces the word before the cursor.
  void PickCompletion(const QString& entry);
  QCompleter* Completer() const { return completer_; }

  // The text as HTML with its colours, in the given font size (points).
  QString ToHTML(int fontSize) const;

  // Events the owner handles (set by the IDE, copied to every new tab).
  std::function<void(QString& token, bool& show)> OnBeforeAutoCompletion;
  std::function<void(QStringList& list)> OnGetAutoCompletionList;
  std::function<void(QString& entry)> OnInsertAutoCompletion;

  int GutterWidth() const;
  void PaintGutter(QPaintEvent* event, QWidget* gutter);
  void GutterClickedAt(int y, int x);

 signals:
  void GutterClicked(int line);
  // The text changed (not its colours, folds or marks).
  void TextEdited();
  // The user or the program moved the cursor (not SetActiveLine).
  void CursorMoved();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The right margin after 80 columns.
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateExtraSelections();
  void UpdateGutterWidth();

  TGelloGutter* gutter_;
  TAdvGelloMemoStyler* styler_ = nullptr;
  QObject* highlighter_ = nullptr;
  QCompleter* completer_;
  QStringListModel* completions_;
  int activeLine_ = 0;
  bool activeLineHighlight_ = false, activeLineIndicator_ = false;
  std::map<int, int> folded_;  // folded start line -> end line
  QString lastText_;
  bool movingToActive_ = false;
  bool emptyLine_ = false;
};

}  // namespace qv
