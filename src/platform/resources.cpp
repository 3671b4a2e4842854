/*
 * Keeps one process-wide table of byte ranges, filled by TResourceRegistration and read by
 * FindResource and ResourceNames, each under the table's lock. The index maps upper-cased type and
 * name to a position in the entries, so entries may only be added at the end.
 */
#include "platform/resources.h"

#include <map>
#include <mutex>

#include "platform/text_case.h"

namespace qv {
namespace {

struct Entry {
  std::string type, name;
  std::string_view bytes;
};

struct Table {
  std::mutex lock;
  std::vector<Entry> entries;
  std::map<std::pair<std::string, std::string>, size_t> index;
};

// Created on first use, so static initialisers can register in whatever order they run, and never
// destroyed.
Table& TheTable() {
  static Table* t = new Table;
  return *t;
}

}  // namespace

TResourceRegistration::TResourceRegistration(const char* type, const char* name, const char* begin,
                                             const char* end) {
  auto& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto key = std::make_pair(AsciiUpper(type), AsciiUpper(name));
  // The first registration of a type and name wins; a later duplicate is dropped.
  if (t.index.count(key)) return;
  t.index.emplace(key, t.entries.size());
  t.entries.push_back({type, name, std::string_view(begin, static_cast<size_t>(end - begin))});
}

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name) {
  auto& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.index.find({AsciiUpper(type), AsciiUpper(name)});
  if (it == t.index.end()) return std::nullopt;
  return t.entries[it->second].bytes;
}

std::vector<std::string> ResourceNames(std::string_view type) {
  auto& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  std::vector<std::string> names;
  for (auto& e : t.entries)
    if (SameText(e.type, type)) names.push_back(e.name);
  return names;
}

}  // namespace qv
