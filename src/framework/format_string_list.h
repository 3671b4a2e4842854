// A list of lines that expands tab characters to blanks (stops every 8
// columns) as lines are added, for fixed-width display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TFormatStringList {
 public:
  struct TLine {
    std::string Text;
    TObject* Object = nullptr;  // not owned
  };

  // Expands the line first when it holds a tab.
  void AddLine(std::string_view text, TObject* object = nullptr);
  // Each tab becomes blanks up to the next multiple of 8 columns.
  void AddExpanded(std::string_view text, TObject* object = nullptr);
  // Splits at LF (CRs dropped); the piece after the last LF is always added.
  void SetTextExpanded(std::string_view text);
  // Every line followed by CR LF.
  std::string Text() const;
  // Text without its last line break.
  std::string GetTextTrimmed() const;

  const std::vector<TLine>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<TLine> lines_;
};

}  // namespace qv
