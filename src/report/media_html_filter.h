// Parts of a report template meant only for the screen or only for the
// printer: the sections that do not belong to the output being made are
// wrapped in an HTML comment. Reports map their tags "Media" and "MediaEnd"
// (attribute "type": screen, printer or both) to the two calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/content_list.h"

namespace qv {

class TMediaHTMLFilter : public TObject {
 public:
  // The output: 0 screen, 1 printer, 2 both.
  uint8_t Mode = 0;

  // "" when the section shows, "<!--" when it is hidden. Sections do not
  // nest: a second start fails "Unterminated MEDIA filter tag detected:
  // type=..."; an unknown type fails too (std::runtime_error).
  std::string StartSection(std::string_view type);
  // "" or "-->"; an empty type closes whatever is open.
  std::string EndSection(std::string_view type);

  // Gives the tags "Media" and "MediaEnd" their procedures; true when the
  // tag was one of them.
  bool ClaimTag(TTagItem& tag);

  bool IsOpen() const { return open_; }
  const std::string& OpenType() const { return openType_; }

 private:
  bool Shows(uint8_t kind) const;

  bool open_ = false;  // an unknown type counts as open too
  std::string openType_;
  uint8_t openKind_ = 0;
};

}  // namespace qv
