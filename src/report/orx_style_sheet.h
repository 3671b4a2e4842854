// The style sheet every HTML report styles itself with: three templates
// (the main sheet, a smaller web sheet, the patient-banner rules) whose
// placeholders take colours from the HTML settings and the place of the
// user-message window. Each report module makes its own instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/archetype_config.h"
#include "report/hl7_content_producer.h"

namespace qv {

class TdmHTMLORXStyleSheet : public TObject {
 public:
  // The process configuration's HTML section and main directory.
  TdmHTMLORXStyleSheet();
  TdmHTMLORXStyleSheet(Ref<IHTMLConfig> config, std::string mainDirectory);

  // The main sheet as plain CSS; with suppressBanner never the banner rules.
  std::string StyleSheetText(bool suppressBanner);
  // The main sheet inside a "<style type="text/css">" element.
  void WriteStyleBlock(TStringBuffer& buffer);
  // The web sheet, which carries its own style element.
  void WriteWebStyleSheet(TStringBuffer& buffer);
  // A content procedure for a report's own "StyleSheet" tag, bound to this
  // instance: writes the style block.
  TTagContentProc StyleSheetTag();

  // "#" and the colour of the row class (odd, even, modified, other).
  std::string RowColour(std::string_view className);
  // "#" and the sub-identifier colour at the index, "#FFFFCC" outside.
  std::string SubIdColour(std::string_view index);

  void LoadColours();
  // Reads "WEB.css" from the main directory's "CSS" folder when it is there.
  void LoadWebStyleSheet();

  THL7ContentProducer StyleSheetPageProducer;
  THL7ContentProducer WebStyleSheet;
  THL7ContentProducer NHSStyles;

  std::string OddColour;
  std::string EvenColour;
  std::string OtherColour;
  std::string ModifiedColour;
  std::string CellPadding;
  std::vector<std::string> SubIdColours;
  bool NoNHS = false;

  // A "WEB.css" larger than this is not read.
  static constexpr uintmax_t kMaxWebSheetSize = 1 << 20;

 private:
  void RefreshColours();
  void LoadSubIdColours();
  void NeedContentProcedure(TTagItem& tag);

  Ref<IHTMLConfig> config_;
  std::string mainDirectory_;
};

}  // namespace qv
