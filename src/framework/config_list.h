// Splitting and joining configuration texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Clears the list and adds every piece between separators, trimmed, empty
// ones included; nothing is added after a separator at the very end.
void SplitToStrings(std::vector<std::string>& strings, std::string_view text, std::string_view separators);
// The trimmed items joined by the separator.
std::string JoinStrings(const std::vector<std::string>& strings, char separator);

// A configuration path such as "Server/Port[Live]" as its parts:
// "Name:Server", "Name:Port", "Qualifier:Live".
class TConfigList {
 public:
  void SetText(std::string_view text);
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace qv
