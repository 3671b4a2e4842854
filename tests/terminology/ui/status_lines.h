// The status lines the terminology controls show, as "code:text".
#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"

namespace qv {

// Collects status text changes in arrival order, so code 3 with "Ready" becomes "3:Ready", and
// drops glyph and event notices. It listens from construction to destruction, so it must not
// outlive the framework's status manager.
class TStatusLines : public TebInterfacedObject, public IStatusListener {
 public:
  TStatusLines() { GetFramework()->GetStatusManager()->AddListener(this); }
  ~TStatusLines() override { GetFramework()->GetStatusManager()->RemoveListener(this); }
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t code) override { lines.push_back(std::to_string(code) + ":" + text); }
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
  std::vector<std::string> lines;
};

}  // namespace qv
