// An XHTML 1.0 Transitional page as a light XML document: html with a head
// holding a style sheet element, and a body for writers to fill.
//
//   TNativeHTML page;
//   page.SetTitle("Report");
//   page.Body()->AddChild("p")->SetString("Hello");
//   std::string html = page.GetHTML();
#pragma once

#include <string>
#include <string_view>

#include "xml/xml_doc.h"

namespace qv {

class TNativeHTML : public TXMLDoc {
 public:
  TNativeHTML();
  // The page as text.
  std::string GetHTML() { return GetXML(); }
  // The style element's text (escaped).
  void SetStyleText(std::string_view text);
  // The title element, added after the style element on first use.
  void SetTitle(std::string_view text);
  TXMLNode* Head() const { return head_; }
  TXMLNode* Style() const { return style_; }
  TXMLNode* Body() const { return body_; }
  // Null until a title is set.
  TXMLNode* Title() const { return title_; }
  // An empty page again, without a title.
  void Clear() override;

 private:
  void Build();

  TXMLNode* head_ = nullptr;
  TXMLNode* style_ = nullptr;
  TXMLNode* body_ = nullptr;
  TXMLNode* title_ = nullptr;
};

}  // namespace qv
