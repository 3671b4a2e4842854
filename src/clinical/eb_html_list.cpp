/*
 * Builds the HTML page behind a list of choices and keeps it in step with the entries. The page
 * shell comes first, with its style sheet, title and one container. Adding an entry then appends a
 * box to that container, and selecting one rewrites the class of the boxes already there. An
 * entry's index, its box's position in the container and its link text target are the same number,
 * and selection relies on that.
 */
#include "clinical/eb_html_list.h"

#include <stdexcept>

#include "platform/text_case.h"

namespace qv {

namespace {

// "<BR>" in any case; the XML reader takes only the closed form.
std::string CloseLineBreaks(const std::string& Body) {
  // The search runs on an upper-case copy while the pieces are cut from the original, which works
  // because ASCII upper-casing keeps every offset. For "a<br>b" the match is at 1, "a" and the
  // closed tag are written, and from becomes 5, where "b" starts.
  const std::string upper = AsciiUpper(Body);
  std::string out;
  size_t from = 0;
  for (size_t at = upper.find("<BR>"); at != std::string::npos; at = upper.find("<BR>", from)) {
    out.append(Body, from, at - from);
    out += "<br />";
    from = at + 4;
  }
  out.append(Body, from, std::string::npos);
  return out;
}

}  // namespace

TebHTMLList::TebHTMLList() { BuildPage(); }

std::string TebHTMLList::StyleText(const std::string& Selected, const std::string& Odd, const std::string& Even) {
  const char* const lines[] = {"",
                               ".selected {",
                               "   border: thin solid blue;",
                               nullptr,  // selected colour
                               "\tcolor: white;",
                               "\tfont-family: sans-serif;",
                               "}",
                               "   .odd{",
                               nullptr,  // odd colour
                               "\t\tfont-family: sans-serif;",
                               "\t\tcolor: black;",
                               "   border: thin solid white;",
                               "   }",
                               "\t.even{",
                               nullptr,  // even colour
                               "\t\tfont-family: sans-serif;",
                               "\t\tcolor: black;",
                               "   border: thin solid white;",
                               "   }",
                               "\t.header{",
                               "\t\tfont-weight: bold;",
                               "\t\tfont-style: italic;",
                               "\t\ttext-align: right;",
                               "\t\tpadding-right: 10px;",
                               "  }",
                               "\ta{",
                               "\t\ttext-decoration: none;",
                               "    color: black;",
                               "  }"};
  // The null lines above take these colours in this order, so a null added or moved there needs
  // the same change here; a fourth null would read past the array.
  const std::string* colours[] = {&Selected, &Odd, &Even};
  size_t next = 0;
  std::string text;
  for (const char* line : lines) {
    text += line ? std::string(line) : "   \tbackground-color: " + *colours[next++] + ";";
    text += "\r\n";
  }
  return text;
}

void TebHTMLList::BuildPage() {
  // The colours are copied into the style text at this point, so a colour field changed later
  // shows only once the page is built again.
  Page.SetStyleText(StyleText(SelectedColour, OddColour, EvenColour));
  Page.SetTitle("Choices");
  // The page owns this element, so the pointer has to be taken anew whenever the page has been
  // cleared.
  Container = Page.Body()->AddChild("div");
}

int32_t TebHTMLList::AddItem(const std::string& Body, const std::string& Name, const std::string& Header) {
  // Taken before the entry is stored, so the first entry gets 0, class "even" and link name "A0".
  const int32_t n = Count();
  auto item = std::make_unique<TebHTMLListItem>();
  item->Body = CloseLineBreaks(Body);
  item->Name = Name;
  item->Header = Header;
  TXMLNode* box = Container->AddChild("div");
  box->AddAttribute("class", ClassOf(n));
  box->AddAttribute("id", std::to_string(n));
  TXMLNode* link = box->AddChild("a");
  link->AddAttribute("href", std::to_string(n));
  link->AddAttribute("name", "A" + std::to_string(n));
  link->AddAttribute("id", "A" + std::to_string(n));
  TXMLNode* header = link->AddChild("div");
  header->AddAttribute("class", "header");
  header->SetString(Header);
  // The bodies come from the drug database: one that is no XML fragment
  // is shown as its text rather than lost.
  TXMLNode* body = link->AddChild("div");
  try {
    body->SetInnerXML(item->Body);
  } catch (const std::exception&) {
    body->SetString(item->Body);
  }
  Items.push_back(std::move(item));
  return n;
}

std::string TebHTMLList::GetName(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return Items[static_cast<size_t>(Index)]->Name;
}

void TebHTMLList::SetSelected(int32_t Index) {
  if (Index == SelectedIndex) return;
  SelectedIndex = Index;
  TXMLNodeList* boxes = Container->Children();
  // Each box is rewritten, which also gives the previously selected one its odd or even class
  // back. A page without boxes may have no child list at all.
  for (int32_t k = 0, n = boxes ? boxes->Count() : 0; k < n; ++k)
    boxes->GetItem(k)->SetAttribute("class", k == Index ? "selected" : ClassOf(k));
}

void TebHTMLList::Clear() {
  if (Items.empty()) return;
  Items.clear();
  Page.Clear();
  BuildPage();
}

}  // namespace qv
