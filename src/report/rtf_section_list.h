// The plain-text layout of an RTF report: a list of section items
// (paragraphs here, tables in rtf_table.h) collected while the RTF is read,
// rendered afterwards into lines of blank-padded text. Characters 2 and 3
// (the bold markers of HL7 formatted text) take no room in any width.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/rtf_tab_manager.h"
#include "util/string_buffer.h"

namespace qv {

class TRTFSectionList;

class TRTFSectionItem : public TObject {
 public:
  enum TAlign : uint8_t { alLeft = 0, alRight = 1, alCenter = 2 };

  explicit TRTFSectionItem(int32_t width);

  // 0 a paragraph, 1 a table.
  virtual int32_t Kind() const = 0;
  virtual void SetAlign(uint8_t align) { Align = align; }
  // Kind as the reader's output kinds: visible, markup, line structure.
  virtual void AddText(const std::string& text, int32_t kind) = 0;
  virtual bool HandleControlWord(const std::string& word, const std::string& parameter) = 0;
  virtual void Render(TStringBuffer& out, TRTFSectionList& list, int32_t index) {}
  virtual void SetTabs(const Ref<ITabManager>& tabs) {}
  virtual bool HasContent() const { return true; }

  // The characters of a text that take room.
  int32_t VisibleLength(std::string_view text) const;
  // Fits a text into a width by dropping blanks (spaces and underscores):
  // trailing ones first, then the surplus of inner runs from the right, then
  // leading ones. False when even that does not fit.
  bool Squeeze(std::string_view text, int32_t width, std::string& result) const;

  uint8_t GetAlign() const { return Align; }
  int32_t GetWidth() const { return Width; }
  bool LineBreak = false;  // ended by a line break, not a paragraph end

 protected:
  // The bold markers; the same for every item, so kept by none.
  static bool IsZeroWidth(char c) { return c == 2 || c == 3; }
  // What squeezing may drop.
  static bool IsBlank(char c) { return c == ' ' || c == '_'; }

  uint8_t Align = alLeft;
  int32_t Width;
};

class TRTFParagraph : public TRTFSectionItem {
 public:
  explicit TRTFParagraph(int32_t width);

  int32_t Kind() const override { return 0; }
  // Raises "Unknown or unhandled output type" for a kind outside 0..2.
  void AddText(const std::string& text, int32_t kind) override;
  // "tab": the n-th tab of the paragraph goes to the n-th stop.
  bool HandleControlWord(const std::string& word, const std::string& parameter) override;
  // Raises "Unknown Align Type" for an alignment outside 0..2.
  void Render(TStringBuffer& out, TRTFSectionList& list, int32_t index) override;
  void SetTabs(const Ref<ITabManager>& tabs) override { Tabs = tabs; }
  // Anything but blanks, tabs and line breaks; a bold marker counts.
  bool HasContent() const override;

  const std::string& GetText() const { return Text; }
  int32_t GetColumn() const { return Column; }

 private:
  ITabManager& TabsInUse();
  void RemoveBlanks(int32_t count);

  std::string Text;
  int64_t SpaceCount = 0;  // spaces in Text, kept so a tab need not search it
  int32_t Column = 0;
  int32_t TabCount = 0;
  Ref<ITabManager> Tabs;
};

class TRTFSectionList : public TObject {
 public:
  void Add(std::unique_ptr<TRTFSectionItem> item);
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  TRTFSectionItem& Item(int32_t index) const { return *Items.at(static_cast<size_t>(index)); }
  int32_t IndexOf(const TRTFSectionItem* item) const;
  void Clear() { Items.clear(); }
  // Every item from the first with content to the last, at most three empty
  // ones in a row.
  std::string Render();

  int32_t Width = 80;

 private:
  std::vector<std::unique_ptr<TRTFSectionItem>> Items;
};

}  // namespace qv
