// The entries of an HTML drop-down: each a name (shown in the edit once
// chosen), a right-aligned italic header and an XHTML body, rendered as one
// XHTML page of alternately coloured boxes, each a link to its own index,
// with the selected one marked.
//
//   TebHTMLList list;
//   list.AddItem("Chronic pain<br>", "1234", "(1234) 20 + 5 Repeats");
//   list.SetSelected(0);
//   show(list.GetHTML());      // a link "0" chooses entry 0
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/native_html.h"

namespace qv {

class TebHTMLListItem : public TObject {
 public:
  std::string Name;
  std::string Header;
  std::string Body;
};

class TebHTMLList : public TObject {
 public:
  TebHTMLList();

  // The new entry's index. "<BR>" in the body (any case) becomes "<br />";
  // a body that is no XML fragment is shown as its text.
  int32_t AddItem(const std::string& Body, const std::string& Name, const std::string& Header);
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  // An index outside the list raises std::out_of_range.
  std::string GetName(int32_t Index) const;
  std::string GetHTML() { return Page.GetHTML(); }
  // Marks entry Index "selected" (none for an index outside the list).
  void SetSelected(int32_t Index);
  // Empties the entries and the page; the selected index stays.
  void Clear();

  // The page's style sheet for the given colours.
  static std::string StyleText(const std::string& Selected, const std::string& Odd, const std::string& Even);

  std::string EvenColour = "#F0F0FF";
  TNativeHTML Page;
  int32_t SelectedIndex = -1;
  std::vector<std::unique_ptr<TebHTMLListItem>> Items;
  // The page's element holding one element per entry.
  TXMLNode* Container = nullptr;
  std::string OddColour = "#F0FFF0";
  std::string SelectedColour = "navy";

 private:
  void BuildPage();
  static const char* ClassOf(int32_t Index) { return Index % 2 ? "odd" : "even"; }
};

}  // namespace qv
