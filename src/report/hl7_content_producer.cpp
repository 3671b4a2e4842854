/*
 * Keeps a template's lines and its parsed form in step. A change of the lines fires OnChange,
 * which discards the parsed list, and the next Content, RenderTo or ContentList call joins the
 * lines and parses them again.
 */
#include "report/hl7_content_producer.h"

namespace qv {

void THTMLDocLines::Assign(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Changed();
}

// "a\r\n\nb\n" gives "a", "" and "b": CR LF counts as one line end, and a final line end adds no
// empty line. The lines are replaced in one step, so OnChange fires once.
void THTMLDocLines::SetText(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string_view::npos) {
      lines.emplace_back(text.substr(i));
      break;
    }
    lines.emplace_back(text.substr(i, e - i));
    i = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
  }
  Assign(std::move(lines));
}

void THTMLDocLines::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void THTMLDocLines::Put(size_t index, std::string line) {
  // An index past the end throws here, before OnChange is called.
  lines_.at(index) = std::move(line);
  Changed();
}

void THTMLDocLines::Clear() {
  lines_.clear();
  Changed();
}

std::string THTMLDocLines::Text() const {
  size_t size = 0;
  for (const auto& l : lines_) size += l.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& l : lines_) {
    text += l;
    text += "\r\n";
  }
  return text;
}

THL7ContentProducer::THL7ContentProducer() {
  htmlDoc_.OnChange = [this] { list_.reset(); };
}

TEventContentList& THL7ContentProducer::ContentList() {
  if (!list_) {
    // Kept before parsing: after a template error the items read so far
    // are rendered without raising again, until the lines change.
    list_ = std::make_unique<TEventContentList>(htmlDoc_.Text());
    // Must be set before Parse, which hands the tags to it.
    list_->OnNeedContentProcedure = OnNeedContentProcedure;
    list_->Parse();
  }
  return *list_;
}

std::string THL7ContentProducer::Content() {
  TStringBuffer buffer(BufferStart, BufferGrowSize);
  RenderTo(buffer);
  return buffer.GetText();
}

void THL7ContentProducer::RenderTo(TStringBuffer& buffer) { ContentList().Render(buffer); }

}  // namespace qv
