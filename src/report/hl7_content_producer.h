// The holder of one report template: its lines, the handler that gives each
// tag its content procedure, and the parsed form, kept until the lines
// change. Reports render it into a fresh text (Content) or into a buffer
// they are filling (RenderTo), which is how one template pulls in another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/content_list.h"

namespace qv {

// Template lines; every change tells the owner, which drops its parsed form.
class THTMLDocLines {
 public:
  size_t Count() const { return lines_.size(); }
  const std::string& operator[](size_t index) const { return lines_.at(index); }
  const std::vector<std::string>& Lines() const { return lines_; }

  void Assign(std::vector<std::string> lines);
  // Split at line ends (CR LF, LF or CR).
  void SetText(std::string_view text);
  void Add(std::string line);
  void Put(size_t index, std::string line);
  void Clear();
  // The lines, each followed by CR LF.
  std::string Text() const;

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::vector<std::string> lines_;
};

class THL7ContentProducer : public TObject {
 public:
  THL7ContentProducer();
  THL7ContentProducer(const THL7ContentProducer&) = delete;
  THL7ContentProducer& operator=(const THL7ContentProducer&) = delete;

  THTMLDocLines& HTMLDoc() { return htmlDoc_; }
  void SetHTMLDoc(std::vector<std::string> lines) { htmlDoc_.Assign(std::move(lines)); }

  int32_t BufferStart = 4096;
  // Must exceed 10.
  int32_t BufferGrowSize = 4096;
  // Read when the template is parsed: a later change counts from the next
  // change of the lines.
  TSupplyContentHandlerProc OnNeedContentProcedure;

  // The rendered template. A template error passes out of the call that
  // parses; the items read before it are what later calls render.
  std::string Content();
  // Appends the rendered template to the caller's buffer.
  void RenderTo(TStringBuffer& buffer);
  // The parsed template, parsing first when there is none.
  TEventContentList& ContentList();
  bool IsParsed() const { return list_ != nullptr; }

 private:
  THTMLDocLines htmlDoc_;
  std::unique_ptr<TEventContentList> list_;
};

}  // namespace qv
