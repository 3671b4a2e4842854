/*
 * Prepares a message for reading with fixed delimiters and turns index text into a number.
 */
#include "processing/message_reading.h"

#include <charconv>

namespace qv {

void UseFixedDelimiters(THL7Message& Message) {
  Message.SetField_Sep("|");
  Message.SetComponent_Sep("^");
  Message.SetRepetition_Sep("~");
  Message.SetEscape_Char("\\");
  Message.SetSubComponent_Sep("&");
  Message.SetHL7Field(0);
  Message.SetReadDelimitors(false);
  Message.SetRewritable(false);
}

int32_t PathIndexValue(const std::string& Text) {
  int32_t value = 0;
  // Without leading digits, or on overflow, the value stays 0; "12a" gives 12.
  std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return value;
}

}  // namespace qv
