/*
 * Keeps a sorted list of tab stops in twips and turns a tab's index into a position in twips or a
 * character column. Stops copied by LoadFrom count as inherited: the Explicit flag stays off, so
 * the next AddTab clears them before it stores its own.
 */
#include "report/rtf_tab_manager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/framework.h"

namespace qv {

int64_t TTabManager::TabTwips(int32_t index) {
  if (index >= 0 && index < Count()) return Stops[static_cast<size_t>(index)];
  return (static_cast<int64_t>(index) + 1) * 680;
}

// A zero clears inherited stops but adds none and leaves Explicit off. A negative stop counts by
// its size; INT64_MIN has no positive counterpart and becomes INT64_MAX.
void TTabManager::AddTab(int64_t twips) {
  if (!Explicit) Stops.clear();
  if (twips == 0) return;
  Explicit = true;
  const int64_t at = twips > 0 ? twips : (twips == INT64_MIN ? INT64_MAX : -twips);
  const auto it = std::lower_bound(Stops.begin(), Stops.end(), at);
  if ((it == Stops.end() || *it != at) && Count() < MaxStops) Stops.insert(it, at);
}

int32_t TTabManager::TabColumn(int32_t index) {
  if (index < 0) throw std::logic_error("negative tab index");
  const int64_t column = Stops.empty() ? (static_cast<int64_t>(index) + 1) * 5 : TabTwips(index) / 100;  // 80 characters to 8000 twips
  return static_cast<int32_t>(column < MaxTabColumn ? column : MaxTabColumn);
}

void TTabManager::LoadFrom(ITabManager& other) {
  Explicit = false;
  Stops.clear();
  const int32_t n = other.Count();
  for (int32_t i = 0; i < n && i < MaxStops; ++i) Stops.push_back(other.TabTwips(i));
  std::sort(Stops.begin(), Stops.end());
  Stops.erase(std::unique(Stops.begin(), Stops.end()), Stops.end());
}

void TTabManager::LogStops() {
  std::string text;
  for (int64_t s : Stops) {
    if (!text.empty()) text += ",";
    text += std::to_string(s);
  }
  try {
    GetFramework()->GetLog()->LogMessage(4, "Tabstops", text);
  } catch (const std::exception&) {
    // no log: nothing to trace into
  }
}

}  // namespace qv
