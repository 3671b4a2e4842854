#include "xml/native_html.h"

namespace qv {

TNativeHTML::TNativeHTML() { Build(); }

void TNativeHTML::Build() {
  TXMLNode* root = GetRoot();
  root->SetName("html");
  DocType = "html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"";
  root->SetAttribute("xmlns", "http://www.w3.org/1999/xhtml");
  root->SetAttribute("xml:lang", "en");
  head_ = root->AddChild("head");
  style_ = head_->AddChild("style");
  style_->AddAttribute("type", "text/css");
  body_ = root->AddChild("body");
  title_ = nullptr;
}

void TNativeHTML::Clear() {
  TXMLDoc::Clear();
  Build();
}

void TNativeHTML::SetStyleText(std::string_view text) { style_->SetString(text); }

void TNativeHTML::SetTitle(std::string_view text) {
  if (!title_) title_ = head_->AddChild("title");
  title_->SetString(text);
}

}  // namespace qv
