// Pages with fixed HTML and repeated markup, for the report tests and the
// result viewer's benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "report/html_page.h"

namespace qv::test {

// `part` written `times` times.
inline std::string Repeated(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<size_t>(times > 0 ? times : 0));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// A page whose content is the given HTML, whatever the page asked.
class TFixedPage : public THTMLPage {
 public:
  explicit TFixedPage(std::string html) : html_(std::move(html)) {}
  std::string GetContent(int32_t, int32_t) override { return html_; }

 private:
  std::string html_;
};

}  // namespace qv::test
