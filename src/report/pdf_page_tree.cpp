#include "report/pdf_page_tree.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qv {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number at text[at], its end in at; false when there is none.
bool Number(std::string_view text, size_t& at, int64_t& n) {
  const size_t start = at;
  n = 0;
  while (at < text.size() && IsDigit(text[at]) && at - start < 10) n = n * 10 + (text[at++] - '0');
  return at > start && (at == text.size() || !IsDigit(text[at]));
}

void Spaces(std::string_view text, size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
}

// "N G R" at text[at]: the object number.
bool Reference(std::string_view text, size_t& at, int64_t& object) {
  size_t i = at;
  int64_t generation = 0;
  if (!Number(text, i, object)) return false;
  Spaces(text, i);
  if (!Number(text, i, generation)) return false;
  Spaces(text, i);
  if (i >= text.size() || text[i] != 'R') return false;
  at = i + 1;
  return true;
}

// The object a key names in a dictionary's text ("/Pages 2 0 R"), or -1.
int64_t ReferenceOf(std::string_view body, std::string_view key) {
  for (size_t at = body.find(key); at != std::string_view::npos; at = body.find(key, at + 1)) {
    size_t i = at + key.size();
    if (i < body.size() && !IsSpace(body[i]) && body[i] != '/' && !IsDigit(body[i])) continue;  // a longer name
    Spaces(body, i);
    int64_t object = -1;
    if (Reference(body, i, object)) return object;
  }
  return -1;
}

// Every plain object "N G obj ... endobj" by number; a later one (an
// incremental update) replaces an earlier.
std::unordered_map<int64_t, std::string_view> PlainObjects(std::string_view pdf) {
  std::unordered_map<int64_t, std::string_view> objects;
  for (size_t at = pdf.find("obj"); at != std::string_view::npos; at = pdf.find("obj", at + 3)) {
    if (at + 3 < pdf.size() && !IsSpace(pdf[at + 3]) && pdf[at + 3] != '<' && pdf[at + 3] != '[') continue;
    // Back over "N G " before it.
    size_t i = at;
    while (i > 0 && IsSpace(pdf[i - 1])) --i;
    size_t g = i;
    while (g > 0 && IsDigit(pdf[g - 1])) --g;
    if (g == i || g == 0) continue;
    size_t n = g;
    while (n > 0 && IsSpace(pdf[n - 1])) --n;
    size_t s = n;
    while (s > 0 && IsDigit(pdf[s - 1])) --s;
    if (s == n || n == g) continue;
    size_t k = s;
    int64_t number = 0;
    if (!Number(pdf, k, number)) continue;
    const size_t end = pdf.find("endobj", at);
    objects[number] = pdf.substr(at + 3, (end == std::string_view::npos ? pdf.size() : end) - at - 3);
  }
  return objects;
}

}  // namespace

std::string PdfPageTreeProblem(std::string_view pdf) {
  const size_t root = pdf.rfind("/Root");
  if (root == std::string_view::npos) return {};
  const int64_t catalog = ReferenceOf(pdf.substr(root), "/Root");
  const std::unordered_map<int64_t, std::string_view> objects = PlainObjects(pdf);
  const auto found = objects.find(catalog);
  if (found == objects.end()) return {};
  const int64_t top = ReferenceOf(found->second, "/Pages");
  if (top < 0) return {};
  // Walked depth first without recursion; a node met twice is a loop (a page
  // tree is a tree), and every node is met once at most: linear in the file.
  struct TNode {
    int64_t object;
    int depth;
  };
  std::vector<TNode> pending{{top, 1}};
  std::unordered_set<int64_t> met;
  while (!pending.empty()) {
    const TNode node = pending.back();
    pending.pop_back();
    if (node.depth > kMaxPdfPageTreeDepth)
      return "its page tree is deeper than " + std::to_string(kMaxPdfPageTreeDepth) + " levels";
    if (!met.insert(node.object).second) return "its page tree loops at object " + std::to_string(node.object);
    const auto body = objects.find(node.object);
    if (body == objects.end()) continue;
    const std::string_view text = body->second;
    const size_t kids = text.find("/Kids");
    if (kids == std::string_view::npos) continue;
    size_t at = text.find('[', kids);
    const size_t close = text.find(']', kids);
    if (at == std::string_view::npos || close == std::string_view::npos || close < at) continue;
    for (++at; at < close;) {
      Spaces(text, at);
      int64_t kid = 0;
      if (Reference(text, at, kid))
        pending.push_back({kid, node.depth + 1});
      else
        ++at;
    }
  }
  return {};
}

}  // namespace qv
