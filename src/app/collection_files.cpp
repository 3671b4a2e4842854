#include "app/collection_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archetype/adl_xml.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/data_item.h"
#include "archetype/hl7_archetype_to_model.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_msg_translator.h"
#include "util/string_utils.h"
#include "platform/text_case.h"
#include "xml/xml_doc.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

// The program writes an archetype's segments in one order: its header, its
// definition (ZDG, ZDE), its terms (ZTD) by code, then term bindings and
// constraints. Every node of a definition has its term, so a file cut
// between two segments of its last archetype, in the definition or in the
// terms, leaves a node whose term never comes: one whose code sorts after
// the last term read. The code of the first such node, or none; a file that
// ends in the later sections, or between archetypes, cannot tell.
std::string NodeWithoutItsTerm(std::string_view text, size_t& lines) {
  std::vector<std::string_view> segments;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    if (end > at) segments.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  lines = segments.size();
  size_t first = segments.size();
  while (first > 0 && segments[first - 1].substr(0, 3) != "MSH") --first;
  if (first == 0 || segments.size() <= first) return {};
  const std::string_view last = segments.back().substr(0, 3);
  if (last != "ZDG" && last != "ZDE" && last != "ZTD") return {};
  // A field of a Z segment by its number, as the segment's text holds it.
  const auto field = [](std::string_view segment, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const size_t bar = segment.find('|');
      if (bar == std::string_view::npos) return std::string_view();
      segment.remove_prefix(bar + 1);
    }
    return segment.substr(0, segment.find('|'));
  };
  std::vector<std::string> nodes, terms;
  for (size_t i = first; i < segments.size(); ++i) {
    const std::string_view name = segments[i].substr(0, 3);
    if (name == "ZDG" || name == "ZDE") {
      const std::string code = AsciiLower(field(segments[i], name == "ZDG" ? 6 : 3));
      if (!code.empty()) nodes.push_back(code);
    } else if (name == "ZTD") {
      terms.push_back(AsciiLower(field(segments[i], 1)));
    }
  }
  const std::string lastTerm = terms.empty() ? std::string() : terms.back();
  std::sort(terms.begin(), terms.end());
  for (const std::string& code : nodes)
    if (code > lastTerm && !std::binary_search(terms.begin(), terms.end(), code)) return code;
  return {};
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The line a parser's message points at; 0 when it names none.
int LineOfParserMessage(const std::string& message) {
  static const std::regex kLine("line: ?([0-9]+)");
  std::smatch m;
  if (!std::regex_search(message, m, kLine)) return 0;
  try {
    return std::stoi(m[1].str());
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::string ReadCollectionFile(const std::string& fileName) {
  std::error_code ec;
  if (fs::is_directory(fileName, ec)) throw std::runtime_error("Cannot open " + Quoted(fileName) + ": it is a folder");
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open " + Quoted(fileName) + ": " + std::strerror(errno));
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw std::runtime_error("Cannot read " + Quoted(fileName) + ": " + std::strerror(err));
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// The number of the file's last line, read in pieces (1 for an empty file).
static int LastLineOfFile(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  int breaks = 0;
  char last = '\n';
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    breaks += static_cast<int>(std::count(buffer, buffer + n, '\n'));
    last = buffer[n - 1];
  }
  ::close(fd);
  return std::max(1, breaks + (last != '\n' ? 1 : 0));
}

namespace {

// The system's reason for a file that cannot be opened, before the parser's.
void CheckCollectionFileOpens(const std::string& fileName) {
  std::error_code ec;
  if (fs::is_directory(fileName, ec))
    throw std::runtime_error("Cannot open " + Quoted(fileName) + ": it is a folder");
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open " + Quoted(fileName) + ": " + std::strerror(errno));
  ::close(fd);
}

bool IsCollectionRoot(std::string_view root) {
  const std::string_view local = root.substr(root.find(':') == std::string_view::npos ? 0 : root.find(':') + 1);
  const std::string_view wanted = adlxml::kRootName;
  return SameText(local, wanted.substr(wanted.find(':') + 1));
}

}  // namespace

void LoadCollectionDocument(TXMLDoc& document, const std::string& fileName) {
  CheckCollectionFileOpens(fileName);
  try {
    // The parser reads the file in pieces: a huge file is never held whole;
    // nesting beyond what a definition can hold stops it, naming the line.
    document.MaxDepth = TDefinition::kMaxGroupDepth + 16;
    document.LoadFromFile(fileName);
  } catch (const std::exception& e) {
    // A fault at the end of the input (a cut-off file) carries no line of
    // its own: it is on the last line read.
    int line = LineOfParserMessage(e.what());
    if (line <= 0) line = LastLineOfFile(fileName);
    throw std::runtime_error("Error in " + Quoted(fileName) + " at line " + std::to_string(line) + ": " + e.what());
  }
  const std::string root = document.GetRoot() ? document.GetRoot()->Name() : std::string();
  if (!IsCollectionRoot(root))
    throw std::runtime_error(Quoted(fileName) + " is not an archetype collection: its root element is " +
                             Quoted(root) + ", not " + Quoted(adlxml::kRootName) + ".");
}

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadXml(const std::string& fileName) {
  {
    // A file of the usual shape is read without the XML tree; any other
    // (and one that cannot be read) goes through the path below, which
    // names what is wrong.
    Ref<TArchetypeCollection> quick = MakeRef<TArchetypeCollection>();
    if (quick->LoadQuickly(fileName, IsCollectionRoot)) return quick;
  }
  TXMLDoc document;
  LoadCollectionDocument(document, fileName);
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  // The form keeps the file's name itself; the collection is loaded without one.
  collection->LoadFromDoc(document, {});
  return collection;
}

Ref<IArchetypeCollection> TArchetypeXmlFiles::LoadHL7(const std::string& fileName) {
  // A file saved here holds one message per archetype; each becomes one
  // archetype of the collection.
  const std::string text = ReadCollectionFile(fileName);
  // Every segment the program writes ends with its terminator: a file whose
  // last one does not was cut, and would open as a smaller archetype.
  if (EndsInsideLastSegment(text)) throw std::runtime_error(CutFileMessage(fileName, text));
  size_t lines = 0;
  if (const std::string node = NodeWithoutItsTerm(text, lines); !node.empty())
    throw std::runtime_error("\"" + fileName + "\" is cut: its last archetype ends at line " + std::to_string(lines) +
                             " without the term of its node " + node);
  THL7ComboBase combo;
  combo.SetMessageText(text);
  THL7MsgTranslator& translator = combo.GetHL7Decoder();
  const int32_t count = translator.GetMessageCount();
  Ref<IHL7ArchetypeToModel> converter = CreateHL7ArchetypeToModel();
  Ref<IArchetypeCollection> collection = MakeRef<TArchetypeCollection>();
  for (int32_t i = 0; i < std::max<int32_t>(count, 1); ++i) {
    Ref<IQvArchetype> archetype = MakeRef<TQvArchetype>();
    archetype->LoadFromText(count > 1 ? translator.GetMessageText(i) : text);
    Ref<IArchetypeCollection> one;
    converter->Convert(archetype, one);
    CopyArchetypeToCollection(*one->GetArchetype(0), *collection);
  }
  return collection;
}

std::string TArchetypeXmlFiles::SaveToText(IArchetypeCollection& collection) { return collection.GetXML(); }

std::string TArchetypeXmlFiles::SaveToTextFor(IArchetypeCollection& collection, const std::string& fileName) {
  if (AsciiLower(std::filesystem::path(fileName).extension().string()) != ".hl7") return SaveToText(collection);
  // One ADL^A01 message per archetype, one after the other.
  std::string text;
  for (int i = 0; i < collection.GetCount(); ++i) text += ModelToHL7Archetype(*collection.GetArchetype(i))->GetMessageText();
  return text;
}

std::string TArchetypeXmlFiles::Digest(IArchetypeCollection& collection) { return collection.GetMD5(); }

std::unique_ptr<ICollectionFiles> CreateCollectionFiles() { return std::make_unique<TArchetypeXmlFiles>(); }

}  // namespace qv
