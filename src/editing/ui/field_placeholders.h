// The starting template of a rich-text report: an empty document filled
// with merge fields that name fields of the edited message, each shown
// with a caption in a paragraph of its own. A name is the segment type, the
// data type and the field path joined by ";" ("sPID;dtDisplay;Display_DOB"),
// or, for a text table, "ZFD", a coded element and the three parts joined
// by "|".
//
//   QTextDocument document;
//   InsertFieldPlaceholders(document, kPlaceholderFields);
#pragma once

#include <cstdint>
#include <string>

class QTextCursor;
class QTextDocument;

namespace qv {

// Bit 1: the eleven message fields, then the past history; bit 2: the
// past history alone.
inline constexpr uint8_t kPlaceholderFields = 1;
inline constexpr uint8_t kPlaceholderPastHistory = 2;

// The document is emptied first, whatever the flags.
void InsertFieldPlaceholders(QTextDocument& document, uint8_t flags);
// A new paragraph after the cursor's, and the field at the end of the text.
void InsertPlaceholder(QTextCursor& cursor, const std::string& name, const std::string& caption);

}  // namespace qv
