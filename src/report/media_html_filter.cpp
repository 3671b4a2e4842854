/*
 * Hides template sections that do not belong to the current output by writing comment marks around
 * them. The start call records the section's type and kind, and the end call checks the type and
 * decides again from the kind and Mode, so Mode must not change in between.
 */
#include "report/media_html_filter.h"

#include <stdexcept>

#include "platform/text_case.h"

namespace qv {

bool TMediaHTMLFilter::Shows(uint8_t kind) const {
  // A section of kind 2 shows in modes 0, 1 and 2; any other mode hides all sections.
  switch (Mode) {
    case 0: return kind == 0 || kind == 2;
    case 1: return kind == 1 || kind == 2;
    case 2: return true;
    default: return false;
  }
}

std::string TMediaHTMLFilter::StartSection(std::string_view type) {
  if (open_) throw std::runtime_error("Unterminated MEDIA filter tag detected: type=" + openType_);
  openType_ = std::string(type);
  open_ = true;
  if (SameText(type, "screen")) {
    openKind_ = 0;
  } else if (SameText(type, "printer")) {
    openKind_ = 1;
  } else if (SameText(type, "both")) {
    openKind_ = 2;
  } else {
    throw std::runtime_error("Unknown MEDIA filter type detected: type=" + std::string(type));
  }
  return Shows(openKind_) ? std::string() : std::string("<!--");
}

std::string TMediaHTMLFilter::EndSection(std::string_view type) {
  if (!open_) throw std::runtime_error("MEDIA end found before start: type=" + std::string(type));
  // Case does not matter here: "Screen" closes "screen". A mismatch throws and leaves the section
  // open.
  if (!type.empty() && !SameText(type, openType_))
    throw std::runtime_error("Unmatched MEDIA end: expected type=" + openType_ + ", actual type=" + std::string(type));
  openType_.clear();
  open_ = false;
  return Shows(openKind_) ? std::string() : std::string("-->");
}

bool TMediaHTMLFilter::ClaimTag(TTagItem& tag) {
  if (tag.Name == "MEDIA") {
    // The procedure captures this filter by pointer, so the filter must outlive the tag's use of
    // it.
    tag.ContentProc = [this](TTagItem& item, TTagEventData& data) { data.Write(StartSection(item.AttributeValue("type"))); };
    return true;
  }
  if (tag.Name == "MEDIAEND") {
    tag.ContentProc = [this](TTagItem& item, TTagEventData& data) { data.Write(EndSection(item.AttributeValue("type"))); };
    return true;
  }
  return false;
}

}  // namespace qv
