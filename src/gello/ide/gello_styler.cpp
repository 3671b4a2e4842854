/*
 * One object holds the language's words, colours and delimiters as plain data, and
 * TGelloHighlighter scans each line of a document against it. The highlighter copies the colours
 * into formats when it is built but reads words and delimiters through its styler pointer on every
 * line, so the styler must outlive it. An open block comment is carried from line to line in Qt's
 * block state. TDeclarationHighlighter is independent of the styler and has its own fixed word
 * list.
 */
#include "gello/ide/gello_styler.h"

#include <QSet>

namespace qv {
namespace {

// Colours as the platform writes them: blue-green-red from the high byte down.
QColor BGR(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Both highlighters split words with this test, so an underscore or a digit inside a name never
// ends it.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

TAdvGelloMemoStyler::TAdvGelloMemoStyler(QObject* owner) : QObject(owner) {
  Version = "2.0";
  Description = "Gello";
  DefaultExtension = ".gello";
  StylerName = "Gello";
  Extensions = "gello";
  Filter = "Gello Files (*.gello)|*.gello";
  LineComment = "//";
  MultiCommentLeft = "/*";
  MultiCommentRight = "*/";
  // The low byte is red: 0x800000 gives red 0, green 0, blue 128, a dark blue, and not a dark red.
  CommentStyle = {BGR(0x800000), BGR(0xFFFFFF), false, true};
  NumberStyle = {BGR(0xFF00FF), BGR(0xFFFFFF), true, false};
  BlockStart = "{";
  BlockEnd = "}";
  HexIdentifier = "$";
  AutoCompletion = QStringList{" "};

  TElementStyle keywords;
  keywords.Kind = TElementStyle::stKeyword;
  keywords.Description = "Gello Standard Default";
  keywords.Font = BGR(0x008000);
  keywords.Bold = true;
  keywords.KeyWords = {"Let",      "let",   "If",      "if",      "Then",    "then",     "Else",     "else",
                       "Endif",    "endif", "Set",     "Bag",     "Sequence", "Tuple",   "Integer",  "Real",
                       "String",   "Boolean", "True",  "true",    "False",   "false",    "Unknown",  "unknown",
                       "Null",     "null",  "Module",  "Class",   "Method",  "Property", "Extends",  "Type",
                       "and",      "or",    "xor",     "not",     "Package", "EndPackage", "Context", "Def"};
  // Must stay the first style added, since KeyWords() reads AllStyles.front().
  AllStyles.push_back(keywords);

  TElementStyle single;
  single.Kind = TElementStyle::stBracket;
  single.Description = "Simple Quote";
  single.Font = BGR(0xFF0000);
  single.BracketStart = single.BracketEnd = u'\'';
  AllStyles.push_back(single);

  // Copied from the single quote style, so both kinds of string share its kind and colour.
  TElementStyle dbl = single;
  dbl.Description = "Double Quote";
  dbl.BracketStart = dbl.BracketEnd = u'"';
  AllStyles.push_back(dbl);

  TElementStyle symbols;
  symbols.Kind = TElementStyle::stSymbol;
  symbols.Description = "Symbols Delimiters";
  symbols.Font = BGR(0x0000FF);
  symbols.Symbols = QString(" ,;:.()[]=-*/^%<>#|{}") + QChar(13) + QChar(10);
  AllStyles.push_back(symbols);

  RegionDefinitions = {{"if", "then", "endif", TRegionType::rtClosed},
                       {"module", "{", "}", TRegionType::rtClosed},
                       {"class", "{", "}", TRegionType::rtClosed}};
}

// Compares whole words without regard to case, so "ENDIF" matches although the list holds only
// "Endif" and "endif".
bool TAdvGelloMemoStyler::IsKeyword(const QString& word) const {
  for (const QString& k : KeyWords())
    if (k.compare(word, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TGelloHighlighter::TGelloHighlighter(QTextDocument* document, const TAdvGelloMemoStyler* styler)
    : QSyntaxHighlighter(document), styler_(styler) {
  // Keyword and symbol keep one format each, so a later style of the same kind would replace the
  // earlier one; bracket styles are collected, one entry per quote character.
  for (const TElementStyle& s : styler->AllStyles) {
    QTextCharFormat f;
    f.setForeground(s.Font);
    f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    if (s.Kind == TElementStyle::stKeyword) keyword_ = f;
    if (s.Kind == TElementStyle::stSymbol) symbol_ = f;
    if (s.Kind == TElementStyle::stBracket) brackets_.emplace_back(s.BracketStart, f);
  }
  comment_.setForeground(styler->CommentStyle.TextColor);
  comment_.setBackground(styler->CommentStyle.BkColor);
  comment_.setFontItalic(styler->CommentStyle.Italic);
  number_.setForeground(styler->NumberStyle.TextColor);
  number_.setBackground(styler->NumberStyle.BkColor);
  number_.setFontWeight(styler->NumberStyle.Bold ? QFont::Bold : QFont::Normal);
}

void TGelloHighlighter::highlightBlock(const QString& text) {
  const QString& open = styler_->MultiCommentLeft;
  const QString& close = styler_->MultiCommentRight;
  int i = 0;
  const int n = text.size();
  // State 1 means the line ends inside a block comment. Starting from 0 lets every other way out
  // of the method leave the comment closed; Qt repaints the following line when this state
  // changes.
  setCurrentBlockState(0);
  if (previousBlockState() == 1) {
    const int end = text.indexOf(close);
    if (end < 0) {
      setFormat(0, n, comment_);
      setCurrentBlockState(1);
      return;
    }
    setFormat(0, end + close.size(), comment_);
    i = end + close.size();
  }
  while (i < n) {
    const QChar c = text[i];
    // Comments are tested before symbols because "/" and "*" are symbols too. A "//" within quotes
    // is not seen here, as the quote branch skips the whole string.
    if (text.mid(i, styler_->LineComment.size()) == styler_->LineComment) {
      setFormat(i, n - i, comment_);
      return;
    }
    if (text.mid(i, open.size()) == open) {
      const int end = text.indexOf(close, i + open.size());
      if (end < 0) {
        setFormat(i, n - i, comment_);
        setCurrentBlockState(1);
        return;
      }
      setFormat(i, end + close.size() - i, comment_);
      i = end + close.size();
      continue;
    }
    bool quoted = false;
    for (const auto& [quote, format] : brackets_) {
      if (c != quote) continue;
      int end = text.indexOf(quote, i + 1);
      // An unclosed quote is painted to the end of the line and leaves the state at 0, so it does
      // not run on into the next line.
      if (end < 0) end = n - 1;
      setFormat(i, end + 1 - i, format);
      i = end + 1;
      quoted = true;
      break;
    }
    if (quoted) continue;
    // Tested before words because digits are word characters as well: "12ab" becomes the number
    // "12" and the word "ab", while "x1" is taken whole as a word.
    if (c.isDigit()) {
      int j = i;
      while (j < n && (text[j].isDigit() || text[j] == u'.')) ++j;
      setFormat(i, j - i, number_);
      i = j;
      continue;
    }
    if (IsWordChar(c)) {
      int j = i;
      while (j < n && IsWordChar(text[j])) ++j;
      // Only the complete run is looked up, so "iffy" is not painted as "if".
      if (styler_->IsKeyword(text.mid(i, j - i))) setFormat(i, j - i, keyword_);
      i = j;
      continue;
    }
    for (const TElementStyle& s : styler_->AllStyles)
      if (s.Kind == TElementStyle::stSymbol && s.Symbols.contains(c)) setFormat(i, 1, symbol_);
    ++i;
  }
}

TDeclarationHighlighter::TDeclarationHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// Keeps no block state, so each line is painted on its own. Words are lower-cased before the
// lookup, hence the entries of the set must be in lower case.
void TDeclarationHighlighter::highlightBlock(const QString& text) {
  static const QSet<QString> words = {"unit",  "interface", "implementation", "type",     "class", "end",
                                      "function", "procedure", "property",   "read",     "write", "uses",
                                      "const", "var",       "begin",          "override", "public", "private"};
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat comment;
  comment.setForeground(Qt::darkBlue);
  comment.setFontItalic(true);
  const int n = text.size();
  for (int i = 0; i < n;) {
    if (text.mid(i, 2) == "//") {
      setFormat(i, n - i, comment);
      return;
    }
    if (IsWordChar(text[i])) {
      int j = i;
      while (j < n && IsWordChar(text[j])) ++j;
      if (words.contains(text.mid(i, j - i).toLower())) setFormat(i, j - i, bold);
      i = j;
    } else {
      ++i;
    }
  }
}

}  // namespace qv
