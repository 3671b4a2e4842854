// One search of the local terminology database: the full-text query on a
// pooled connection, its rows as ZSN segments of one result message, the
// exact and prefix matches moved to the top, and the answer as HL7 text,
// XML, JSON or HTML.
//
//   Ref<ISnomedLiteProcessor> p = GetSnomedLiteManager()->CreateProcessor();
//   std::string xml;
//   p->ChildOfSearch("", "64572001,404684003", xml, "xml");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "terminology/snomed_lite_manager.h"

namespace qv {

// The full-text query of a search text: each of its words a quoted string
// (double quotes doubled), one ending in "*" a prefix, joined into one
// phrase. Empty for a text without words.
std::string SnomedMatchExpression(const std::string& text);
// The concept identifiers of a comma-separated list; raises
// EHL7ParameterError for an empty list or an item that is not a decimal
// identifier.
std::vector<int64_t> ParseParentIDs(const std::string& parentIDs);
// Reads a plain stored ZSN segment as its segment class reads it, without
// parsing a message: its concept ID and its descriptions (added to the
// list) as views into the segment. False for one the parser must read
// (escapes, the null value, components, line breaks, NULs, a repeating
// concept ID).
bool ReadPlainZSN(std::string_view segment, std::string_view& conceptId, std::vector<std::string_view>& descriptions);
// The XML answer of a search: a ResultSet with one Result (Title,
// ConceptID, MimeType) for each (title, concept ID), in order.
std::string SnomedResultsXML(const std::vector<std::pair<std::string_view, std::string_view>>& results);

class TSnomedLiteProcessor : public TebInterfacedObject, public ISnomedLiteProcessor {
 public:
  explicit TSnomedLiteProcessor(Ref<ISnomedLiteManager> manager) : manager_(std::move(manager)) {}

  void SimpleSearch(const std::string& text, const std::string& format, std::string& result,
                    int64_t topLevel) override;
  void ChildOfSearch(const std::string& text, const std::string& parentIDs, std::string& result,
                     const std::string& format) override;
  int32_t Count() override { return count_; }

 private:
  using TParams = std::vector<std::variant<std::string, int64_t>>;
  // limit: the most rows listed, 0 for all.
  void Search(const std::vector<std::string>& sql, const TParams& params, size_t limit, const std::string& key,
              const std::string& format, std::string& result);

  Ref<ISnomedLiteManager> manager_;
  int32_t count_ = 0;
};

}  // namespace qv
