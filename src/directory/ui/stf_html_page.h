// One staff record as an HTML page for the look-up's detail panel and the
// staff preview: the name, the provider identifiers, the practice address,
// the telecom entries and the record's state. Every text of the record is
// escaped; the page has no links.
#pragma once

#include <string>

#include "hl7/hl7_segments.h"
#include "report/html_page.h"

namespace qv {

class TSTFHTMLPage : public THTMLPage {
 public:
  // Display: the page is shown on its own (with its heading).
  TSTFHTMLPage(Ref<ISTF> stf, bool display) : stf_(std::move(stf)), display_(display) {}
  std::string GetContent(int32_t width, int32_t height) override;
  const Ref<ISTF>& STF() const { return stf_; }

 private:
  Ref<ISTF> stf_;
  bool display_;
};

}  // namespace qv
