#include "terminology/snomed_lite_processor.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_set>

#include "framework/fixed_pool_mgr.h"
#include "framework/framework.h"
#include "framework/sql_query.h"
#include "hl7/hl7_combo_base.h"
#include "terminology/snomed_lite_database.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/json_writer.h"
#include "util/string_utils.h"
#include "util/utf8_text.h"
#include "xml/xml_codecs.h"
#include "xml/native_html.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

// Only the segment is read: the text's own column would cost a look-up in
// the full-text table per row. Rows that repeat a segment are dropped as
// they are read (see Search), so the rows come in key order without a
// temporary table.
const char* const kSelect = "SELECT SEGMENT_STRING FROM CONCEPT_TEXT, CONCEPTS";

// The picker's rows.
constexpr size_t kSimpleSearchRows = 150;

const char* const kOrderByContent = "ORDER BY Content ASC";

const char* const kStyle[] = {
    "body { background-color: #FFFFF0; }",
    "p {font-family: sans-serif; font-size: 11px;}",
    "h1 {font-style: normal; font-size: 14px; font-weight: bold; font-family: sans-serif;\tfont-variant: "
    "small-caps;\tcolor: #666;}",
    "h2 {font-style: normal; font-size: 12px; font-weight: bold; font-family: sans-serif;\tfont-variant: "
    "small-caps;\tcolor: #666;}",
    "tr { border-width: 0; font-family: sans-serif;\tfont-size: 10px;}",
    ".abnormal { color: red; }",
    ".normal { color: #fff; }",
    ".odd {background-color: #BBB; color: #000; padding: 4px; text-align: left; border: 1px #fff solid; "
    "font-weight: bold;}",
    ".even {background-color: #CCC; color: #000; padding: 4px; text-align: left; border: 1px #fff solid; "
    "font-weight: bold;}",
    ".oddack {background-color: #BBB; color: #000; padding: 4px; text-align: left; border: 1px #fff solid; color: "
    "#666}",
    ".evenack {background-color: #CCC; color: #000; padding: 4px; text-align: left; border: 1px #fff solid; color: "
    "#666}",
    ".header {background-color: #666; color: #fff; padding: 4px; text-align: left;border-bottom: 2px #fff solid; "
    "font-size: 11px; font-weight: bold;}",
    ".table {text-align: center; font-family: Verdana, Geneva, Arial, Helvetica, sans-serif ;font-weight: "
    "normal;font-size: 10px;color: #fff; background-color: #666; border: 0px; border-collapse: collapse; "
    "border-spacing: 0px;}",
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct TResult {
  std::string_view title, conceptId;
};

// The rows of an answer: what the searches read of each segment.
struct TRows {
  struct TRow {
    bool zsn = false;  // false for a row that is no ZSN segment
    std::string_view conceptId;
    size_t first = 0, count = 0;  // its descriptions
  };
  std::vector<TRow> rows;
  std::vector<std::string_view> descriptions;
  std::deque<std::string> texts;  // what the parser gave, for the views
};

// The rows of a parsed answer: every segment after the header.
void ReadParsedRows(THL7MsgTranslator& t, TRows& out) {
  out = TRows{};
  for (int p = 1, n = t.GetSegmentCount(); p < n; ++p) {
    TRows::TRow& row = out.rows.emplace_back();
    Ref<IZSN> zsn = Supports<IZSN>(t.GetSegment(p));
    if (!zsn) continue;
    row.zsn = true;
    row.conceptId = out.texts.emplace_back(zsn->GetConceptID());
    row.first = out.descriptions.size();
    for (int d = 0, dn = zsn->GetDescriptionsCount(); d < dn; ++d)
      out.descriptions.push_back(out.texts.emplace_back(zsn->GetDescriptions(d)));
    row.count = out.descriptions.size() - row.first;
  }
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text begins with key (lower case), ASCII letters compared
// without case.
bool StartsWithLowered(std::string_view text, std::string_view key) {
  if (text.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (LowerChar(text[i]) != key[i]) return false;
  return true;
}

// Exact matches of the key first, then prefix matches, in the order that
// moving them one by one from the last entry to the first leaves them (an
// exact one to the front, a prefix one behind the front once an exact one
// moved). Answers the rows' indexes in that order, the others after them
// as they stood.
std::vector<size_t> RelevanceOrder(const TRows& all, const std::string& text) {
  const auto& rows = all.rows;
  std::vector<size_t> order;
  order.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) order.push_back(r);
  if (rows.size() < 3) return order;
  std::string key;
  for (char c : text)
    if (c != '*' && c != '?') key += LowerChar(c);
  struct TEntry {
    size_t row;
    bool exact;
  };
  std::vector<TEntry> entries;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].zsn) continue;
    bool prefix = false, exact = false;
    for (size_t d = rows[r].first; d < rows[r].first + rows[r].count; ++d) {
      const std::string_view description = all.descriptions[d];
      if (!StartsWithLowered(description, key)) continue;
      if (description.size() == key.size()) {
        exact = true;
        break;
      }
      prefix = true;
    }
    if (exact || prefix) entries.push_back({r, exact});
  }
  if (entries.empty()) return order;
  std::deque<size_t> front;  // the moved rows in their new order
  bool seenExact = false;
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    if (e->exact) {
      seenExact = true;
      front.push_front(e->row);
    } else if (seenExact) {
      const size_t first = front.front();
      front.front() = e->row;
      front.push_front(first);
    } else {
      front.push_front(e->row);
    }
  }
  std::vector<bool> moved(rows.size(), false);
  for (size_t r : front) moved[r] = true;
  order.assign(front.begin(), front.end());
  for (size_t r = 0; r < rows.size(); ++r)
    if (!moved[r]) order.push_back(r);
  return order;
}

// The pooled connection's kept query for the text, or one made for this
// search alone when the connection keeps none.
TebSQLQuery& QueryFor(TPooledItem* item, sqlite3* db, const std::vector<std::string>& sql,
                      std::unique_ptr<TebSQLQuery>& own) {
  if (auto* pooled = dynamic_cast<TSQLiteDBConnection*>(item)) return pooled->Query(sql);
  own = std::make_unique<TebSQLQuery>();
  own->SetDatabase(db);
  own->SetSQL(sql);
  own->Prepare();
  return *own;
}

// The database's user_version, through the connection's kept query.
int UserVersion(TPooledItem* item, sqlite3* db) {
  std::unique_ptr<TebSQLQuery> own;
  TebSQLQuery& q = QueryFor(item, db, {"PRAGMA user_version"}, own);
  int version = 0;
  if (!q.Open()) version = std::atoi(q.Field(0).GetAsString().c_str());
  q.Close();
  return version;
}

// Texts kept in blocks that never move, so that views into them stay valid
// while more are added: one allocation for a search's rows, not one a row.
class TTextArena {
 public:
  std::string_view Add(std::string_view text) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size())
      blocks_.emplace_back().reserve(std::max<size_t>(text.size(), 64 * 1024));
    std::string& block = blocks_.back();
    const size_t at = block.size();
    block.append(text);
    return std::string_view(block).substr(at, text.size());
  }
  // Takes back the text added last.
  void DropLast(std::string_view text) { blocks_.back().resize(blocks_.back().size() - text.size()); }

 private:
  std::deque<std::string> blocks_;
};

std::string WriteXML(const std::vector<TResult>& results) {
  std::vector<std::pair<std::string_view, std::string_view>> rows;
  rows.reserve(results.size());
  for (const TResult& r : results) rows.emplace_back(r.title, r.conceptId);
  return SnomedResultsXML(rows);
}

std::string WriteJSON(const std::vector<TResult>& results) {
  TJSONEncoder json;
  json.BeginObject();
  json.WriteName("ResultSet");
  {
    TJSONEncoder inner(&json);
    inner.BeginObject();
    // The results counted, not the message's segments with its header.
    inner.WriteInteger("totalResultsAvailable", static_cast<int64_t>(results.size()));
    inner.WriteName("Result");
    {
      TJSONEncoder array(&inner);
      array.BeginArray();
      for (const TResult& r : results) {
        array.WriteSeparator();
        TJSONEncoder item(&array);
        item.BeginObject();
        item.WriteString("Title", r.title);
        item.WriteString("ConceptID", r.conceptId);
        item.WriteString("MimeType", "text/html");
        item.EndObject();
      }
      array.EndArray();
    }
    inner.EndObject();
  }
  json.EndObject();
  return json.GetText();
}

std::string WriteHTML(const std::vector<TResult>& results) {
  TNativeHTML page;
  std::string style;
  for (const char* line : kStyle) style += std::string(line) + "\r\n";
  page.SetStyleText(style);
  TXMLNode* table = page.Body()->AddChild("table");
  TXMLNode* heading = table->AddChild("tr");
  heading->AddChild("th")->SetString("Concept ID");
  heading->AddChild("th")->SetString("Preferred term");
  for (const TResult& r : results) {
    TXMLNode* row = table->AddChild("tr");
    row->AddChild("td")->SetString(r.conceptId);
    row->AddChild("td")->SetString(r.title);
  }
  std::string html = page.GetHTML();
  GetFramework()->GetLog()->LogMessage(4, "html result", html);
  return html;
}

}  // namespace

std::string SnomedMatchExpression(const std::string& text) {
  std::string expression;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    size_t start = i;
    while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    std::string word = text.substr(start, i - start);
    bool prefix = !word.empty() && word.back() == '*';
    while (!word.empty() && word.back() == '*') word.pop_back();
    if (word.empty()) continue;
    if (!expression.empty()) expression += " + ";
    expression += '"';
    for (char c : word) {
      if (c == '"') expression += '"';
      expression += c;
    }
    expression += '"';
    if (prefix) expression += " *";
  }
  return expression;
}

// Written straight, as the XML tree would write it: building and freeing a
// tree of 600 nodes cost a search more than its query.
std::string SnomedResultsXML(const std::vector<std::pair<std::string_view, std::string_view>>& results) {
  auto element = [](std::string& xml, std::string_view name, std::string_view value) {
    // Most values need no escape and are ASCII: they stand as they are.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 32 && u < 127 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
    const std::string text =
        plain ? std::string() : IsValidUtf8(value) ? XMLEscape(value) : XMLEscape(EnsureUtf8(value));
    const std::string_view written = plain ? value : std::string_view(text);
    xml += '<';
    xml += name;
    if (written.empty()) {
      xml += " />";
      return;
    }
    xml += '>';
    xml += written;
    xml += "</";
    xml += name;
    xml += '>';
  };
  std::string xml;
  xml.reserve(96 + results.size() * 120);
  xml += "<?xml version=\"1.0\"?>\n<ResultSet totalResultsAvailable=\"";
  xml += std::to_string(static_cast<int32_t>(results.size()));
  if (results.empty()) return xml + "\" />";
  xml += "\">";
  for (const auto& [title, conceptId] : results) {
    xml += "<Result>";
    element(xml, "Title", title);
    element(xml, "ConceptID", conceptId);
    xml += "<MimeType>text/html</MimeType></Result>";
  }
  return xml + "</ResultSet>";
}

bool ReadPlainZSN(std::string_view segment, std::string_view& conceptId, std::vector<std::string_view>& descriptions) {
  if (segment.substr(0, 4) != "ZSN|") return false;
  // The first five fields' bounds, in one pass; escapes, the null value,
  // components, line breaks and NULs are the parser's to read.
  static constexpr auto kKind = [] {
    std::array<uint8_t, 256> kind{};  // 1 a field's end, 2 the parser's to read
    for (unsigned char c : std::string_view("\\\"^&\r\n\0", 7)) kind[c] = 2;
    kind['|'] = 1;
    return kind;
  }();
  size_t bounds[7] = {4, segment.size(), segment.size(), segment.size(), segment.size(), segment.size(), segment.size()};
  int field = 1;
  for (size_t i = 4; i < segment.size(); ++i) {
    const uint8_t kind = kKind[static_cast<unsigned char>(segment[i])];
    if (kind == 0) continue;
    if (kind == 2) return false;
    if (field <= 5) bounds[field++] = i;
  }
  // Field f runs from after bound f-1 to bound f.
  auto fieldText = [&](int f) {
    const size_t begin = f == 1 ? 4 : bounds[f - 1] + 1;
    return begin >= bounds[f] ? std::string_view() : segment.substr(begin, bounds[f] - begin);
  };
  const std::string_view id = fieldText(1);
  if (id.find('~') != std::string_view::npos) return false;
  conceptId = id;
  const std::string_view list = fieldText(5);
  if (list.find('~') == std::string_view::npos) {
    if (!list.empty()) descriptions.push_back(list);
    return true;
  }
  for (size_t start = 0;;) {
    const size_t tilde = list.find('~', start);
    descriptions.push_back(list.substr(start, tilde == std::string_view::npos ? std::string_view::npos : tilde - start));
    if (tilde == std::string_view::npos) return true;
    start = tilde + 1;
  }
}

std::vector<int64_t> ParseParentIDs(const std::string& parentIDs) {
  std::vector<int64_t> ids;
  size_t start = 0;
  for (;;) {
    size_t comma = parentIDs.find(',', start);
    std::string item = Trim(parentIDs.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    bool digits = !item.empty() && item.size() <= 18 && item.find_first_not_of("0123456789") == std::string::npos;
    if (!digits)
      ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Invalid concept identifier in ParentIDs: '" + item + "'");
    ids.push_back(std::stoll(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

void TSnomedLiteProcessor::SimpleSearch(const std::string& text, const std::string& format, std::string& result,
                                        int64_t topLevel) {
  std::vector<std::string> sql{kSelect, "WHERE CONCEPT_TEXT.RowID = CONCEPTS.CONCEPT_KEY",
                               "AND CONCEPT_TEXT MATCH ?"};
  TParams params{SnomedMatchExpression(text)};
  if (topLevel != 0) {
    sql.push_back("AND CONCEPTS.TOP_LEVEL_CONCEPT = ?");
    params.emplace_back(topLevel);
  }
  sql.push_back(kOrderByContent);
  Search(sql, params, kSimpleSearchRows, text, format, result);
}

void TSnomedLiteProcessor::ChildOfSearch(const std::string& text, const std::string& parentIDs, std::string& result,
                                         const std::string& format) {
  count_ = 0;
  std::vector<int64_t> ids = ParseParentIDs(parentIDs);
  std::string in;
  TParams params;
  for (int64_t id : ids) {
    in += in.empty() ? "?" : ",?";
    params.emplace_back(id);
  }
  std::vector<std::string> sql{kSelect, "INNER JOIN SM_ANCESTORS ON", "  SM_ANCESTORS.LEAF_CONCEPT = CONCEPTS.CONCEPTID",
                               "AND SM_ANCESTORS.PARENT_CONCEPT IN (" + in + ")",
                               "WHERE CONCEPT_TEXT.RowID = CONCEPTS.CONCEPT_KEY"};
  if (!text.empty()) {
    sql.push_back("AND CONCEPT_TEXT MATCH ?");
    params.emplace_back(SnomedMatchExpression(text));
  }
  sql.push_back(kOrderByContent);
  GetFramework()->GetLog()->LogStrings(4, "Snomed Childof", sql);
  Search(sql, params, 0, text, format, result);
}

void TSnomedLiteProcessor::Search(const std::vector<std::string>& sql, const TParams& params, size_t limit,
                                  const std::string& key, const std::string& format, std::string& result) {
  count_ = 0;
  const std::string lowered = Lower(format);
  const bool hl7 = lowered.empty() || lowered == "hl7";
  TTextArena texts;
  std::vector<std::string_view> segments;
  // A match text without words finds nothing; FTS5 would refuse the empty
  // query. The match text is the one text among the parameters, wherever
  // it stands.
  const bool searchable = std::none_of(params.begin(), params.end(), [](const auto& p) {
    return std::holds_alternative<std::string>(p) && std::get<std::string>(p).empty();
  });
  if (searchable) {
    TPooledItem* item = nullptr;
    sqlite3* db = manager_->AcquireConnection(item);
    auto* pooled = dynamic_cast<TSQLiteDBConnection*>(item);
    std::unique_ptr<TebSQLQuery> own;
    TebSQLQuery* query = nullptr;
    try {
      // Keys numbered in Content order give the same order without a sort.
      // The number a connection read last is assumed, and checked inside
      // the query's own read (the same state of the file as its rows): an
      // import in between numbers new keys out of that order.
      int assumed = pooled && pooled->UserVersion >= 0 ? pooled->UserVersion : UserVersion(item, db);
      for (bool checked = false; !checked;) {
        std::vector<std::string> lines = sql;
        if (assumed == kSnomedKeysInContentOrder)
          std::replace(lines.begin(), lines.end(), std::string(kOrderByContent),
                       std::string("ORDER BY CONCEPT_TEXT.RowID ASC"));
        query = &QueryFor(item, db, lines, own);
        for (size_t i = 0; i < params.size(); ++i) {
          if (std::holds_alternative<int64_t>(params[i]))
            query->Param(static_cast<int32_t>(i)).SetAsInteger(std::get<int64_t>(params[i]));
          else
            query->Param(static_cast<int32_t>(i)).SetAsString(std::get<std::string>(params[i]));
        }
        bool eof = query->OpenTimed("TSnomedLiteProcessor.SimpleSearch");
        checked = true;
        if (!eof) {
          const int now = UserVersion(item, db);
          if (pooled) pooled->UserVersion = now;
          if ((now == kSnomedKeysInContentOrder) != (assumed == kSnomedKeysInContentOrder)) {
            query->Close();
            assumed = now;
            checked = false;
            continue;
          }
        }
        // A concept imported twice, or reached through two of the parents,
        // is listed once.
        std::unordered_set<std::string_view> seen;
        for (; !eof; eof = query->Next()) {
          const std::string_view segment = texts.Add(query->Field(0).GetAsView());
          if (!seen.insert(segment).second) {
            texts.DropLast(segment);
            continue;
          }
          segments.push_back(segment);
          if (segments.size() == limit) break;
        }
      }
      query->Close();
    } catch (...) {
      if (query) query->Close();
      manager_->ReleaseConnection(item);
      throw;
    }
    manager_->ReleaseConnection(item);
  }
  count_ = static_cast<int32_t>(segments.size());
  THL7ComboBase combo;
  // The rows as one message: with a fresh header for the HL7 answer; the
  // other answers carry no header, so their rows are read with the
  // delimiters alone, without a control number or a time.
  auto parse = [&](std::string text) {
    for (const std::string_view segment : segments) {
      text += segment;
      text += '\r';
    }
    combo.SetMessageText(text);
    return text;
  };
  if (hl7) {
    Ref<IMSH> msh = combo.AddMSH();
    msh->GetMessage_Type()->SetMessageType("SNO");
    const std::string text = parse(combo.GetMessageText());
    THL7MsgTranslator& t = combo.GetHL7Decoder();
    TRows rows;
    ReadParsedRows(t, rows);
    const std::vector<size_t> order = RelevanceOrder(rows, key);
    Ref<IHL7Message> message = t.GetHL7Message();
    std::string sorted = message->GetSegmentString(0) + '\r';
    for (size_t r : order) sorted += message->GetSegmentString(static_cast<int32_t>(r) + 1) + '\r';
    if (sorted != text) combo.SetMessageText(sorted);
    result = combo.GetMessageText();
    return;
  }
  // Plain rows (nearly all) are read without building a message.
  TRows rows;
  rows.rows.resize(segments.size());
  for (size_t r = 0; r < segments.size(); ++r) {
    TRows::TRow& row = rows.rows[r];
    row.first = rows.descriptions.size();
    if (!ReadPlainZSN(segments[r], row.conceptId, rows.descriptions)) {
      parse("MSH|^~\\&|\r");
      ReadParsedRows(combo.GetHL7Decoder(), rows);
      break;
    }
    row.zsn = true;
    row.count = rows.descriptions.size() - row.first;
  }
  std::vector<TResult> results;
  results.reserve(rows.rows.size());
  for (size_t r : RelevanceOrder(rows, key)) {
    const TRows::TRow& row = rows.rows[r];
    if (!row.zsn) continue;
    results.push_back({row.count ? rows.descriptions[row.first] : std::string_view(), row.conceptId});
  }
  if (lowered == "json")
    result = WriteJSON(results);
  else if (lowered == "html")
    result = WriteHTML(results);
  else
    result = WriteXML(results);
}

}  // namespace qv
