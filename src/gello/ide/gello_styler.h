// The GELLO styler: the words, colours, delimiters and foldable regions the
// IDE's editors use, and the highlighter that paints a document with them.
// Keywords compare without regard to case (the editors' case sensitivity
// stays off).
#pragma once

#include <QColor>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <string>
#include <vector>

namespace qv {

enum class TRegionType { rtOpen, rtClosed, rtFile, rtIgnore };

struct TRegionDefinition {
  QString Identifier;
  QString RegionStart;
  QString RegionEnd;
  TRegionType RegionType = TRegionType::rtClosed;
};

struct TElementStyle {
  enum TKind { stKeyword, stBracket, stSymbol };
  TKind Kind = stKeyword;
  QString Description;
  QColor Font;
  bool Bold = false;
  QStringList KeyWords;       // keyword style
  QChar BracketStart, BracketEnd;  // bracket style
  QString Symbols;            // symbol style
};

struct TTextStyle {
  QColor TextColor, BkColor;
  bool Bold = false, Italic = false;
};

class TAdvGelloMemoStyler : public QObject {
  Q_OBJECT
 public:
  explicit TAdvGelloMemoStyler(QObject* owner);

  QString Version, Description, DefaultExtension, StylerName, Extensions, Filter;
  QString LineComment, MultiCommentLeft, MultiCommentRight;
  TTextStyle CommentStyle, NumberStyle;
  QString BlockStart, BlockEnd, HexIdentifier;
  QStringList AutoCompletion;
  std::vector<TElementStyle> AllStyles;
  std::vector<TRegionDefinition> RegionDefinitions;

  // The keyword style's words (the first style).
  const QStringList& KeyWords() const { return AllStyles.front().KeyWords; }
  bool IsKeyword(const QString& word) const;
};

// Paints a document with a styler's settings.
class TGelloHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  TGelloHighlighter(QTextDocument* document, const TAdvGelloMemoStyler* styler);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const TAdvGelloMemoStyler* styler_;
  QTextCharFormat keyword_, comment_, number_, symbol_;
  std::vector<std::pair<QChar, QTextCharFormat>> brackets_;
};

// Paints the declaration syntax the code generator writes (Pascal-like units).
class TDeclarationHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  explicit TDeclarationHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace qv
