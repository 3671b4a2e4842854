/*
 * Builds the whole ADL text in memory and then returns it or passes it to a stream or a file, so
 * the three entry points share one result. WriteToString checks the model, keeps the archetype at
 * hand for the call and lets Write lay down the fixed sections in order. WriteNode recurses
 * through the definition tree, while the term manager appends its definitions and bindings to the
 * same buffer. Small helpers turn statuses, dates and ranges into text, and give an empty string
 * where a range is left out.
 */
#include "archetype/cen_adl_writer.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "archetype/adl_strings.h"
#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "platform/sys_exceptions.h"
#include "util/date_time.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"
#include "xml/ts_buffer_stream.h"

namespace qv {

namespace {

// The greatest 32-bit signed integer; as an upper occurrence limit it is written as "*".
constexpr int kUnbounded = 2147483647;

class TQvArchetypeToCENADL : public TebInterfacedObject, public IArchetypeToCENADL {
 public:
  void WriteToStream(TArchetype* archetype, TStream& stream) override {
    const std::string text = WriteToString(archetype);
    // A short write counts as a failure too: the stream must take every byte in this one call.
    if (stream.Write(text.data(), static_cast<int64_t>(text.size())) != static_cast<int64_t>(text.size()))
      throw std::runtime_error("Stream write error");
  }

  void WriteToFile(TArchetype* archetype, const std::filesystem::path& fileName) override {
    // The text is complete before the file is touched, so a model that fails the checks leaves an
    // existing file as it was.
    StringToFile(fileName.string(), WriteToString(archetype));
  }

  std::string WriteToString(TArchetype* archetype) override {
    Assert(archetype != nullptr, "Assertion failure");
    TDataGroup* root = archetype->GetDefinition()->GetRootGroup();
    // The definition's root group is only a holder. Its single item is the real top node, which
    // gives both the concept code and the start of the definition tree.
    Assert(root->ItemCount() == 1, "Expecting Rootnode count of 1");
    archetype_ = archetype;
    TStringBuffer buffer(4096, 4096);
    Write(buffer, *archetype, *root->GetItem(0));
    archetype_ = nullptr;
    return buffer.CopyText();
  }

 private:
  // Every line of the sections built here ends with CR LF whatever the platform, and an empty text
  // still gives a line.
  static void Line(TStringBuffer& b, int tabs, std::string_view text) {
    for (int i = 0; i < tabs; ++i) b.AppendChar('\t');
    b.Append(text);
    b.Append("\r\n");
  }

  static std::string StatusText(TArchetypeStatus status) {
    // Drops the two-character prefix of the status name and recases the rest: a name of the form
    // "xxDRAFT" becomes "Draft".
    std::string name = ArchetypeStatusNames()[static_cast<size_t>(status)].substr(2);
    for (size_t i = 0; i < name.size(); ++i)
      name[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(name[i]))
                                         : std::tolower(static_cast<unsigned char>(name[i])));
    return name;
  }

  static std::string DateText(TDateTime date) {
    int year = 0, month = 0, day = 0;
    // The date counts days from 1899-12-30 and floor drops the time of day: 2.75 becomes day 2,
    // which is written as 1900-01-01.
    CivilFromDays(DaysFromCivil(1899, 12, 30) + static_cast<int64_t>(std::floor(date)), year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
  }

  void Write(TStringBuffer& b, TArchetype& a, TDataItem& top) {
    TDescription& d = *a.GetDescription();
    Line(b, 0, "archetype (adl_version=1.2)");
    Line(b, 1, a.GetArchetypeID());
    Line(b, 0, "");
    Line(b, 0, "concept");
    Line(b, 1, "[" + top.GetLocalCode() + "]");
    Line(b, 0, "description");
    // Only the first author is written; without authors the value is a quoted empty string.
    Line(b, 1, "author = <" + ADLQuoted(d.GetAuthors().Count() > 0 ? d.GetAuthors().Get(0) : "") + ">");
    Line(b, 1, "submission = <");
    Line(b, 2, "organisation = <" + ADLQuoted(d.GetSubmission()->GetNameSpaceID()) + ">");
    Line(b, 2, "date = <" + DateText(d.GetSubmission()->GetDate()) + ">");
    Line(b, 1, ">");
    Line(b, 1, "version = <" + ADLQuoted(std::to_string(d.GetVersion())) + ">");
    Line(b, 1, "status = <" + ADLQuoted(StatusText(d.GetStatus())) + ">");
    Line(b, 1, "revision = <" + ADLQuoted(d.GetRevision()) + ">");
    Line(b, 1, "description = <");
    Line(b, 1, "   [\"en\"] = <");
    // Looked up, not made: writing must not add an empty English entry.
    const TArchetypeDescription* en = d.FindLanguage("EN");
    Line(b, 2, "purpose = <" + ADLQuoted(en ? en->GetPurpose() : "") + ">");
    Line(b, 2, "use = <" + ADLQuoted(en ? en->GetUse() : "") + ">");
    Line(b, 2, "misuse = <" + ADLQuoted(en ? en->GetMisuse() : "") + ">");
    Line(b, 1, "   >");
    Line(b, 1, ">");
    Line(b, 1, "adl_version = <\"1.2\">");
    Line(b, 1, "rights = <" + ADLQuoted(d.GetRights()) + ">");
    Line(b, 0, "definition");
    WriteNode(b, top, 1);
    Line(b, 0, "ontology");
    Line(b, 1, "primary_language = <\"en\">");
    TTermDefinitionManager& terms = *a.GetOntology()->GetTerminologyDefinition();
    std::string languages;
    // The separator goes before each language but the first, so two languages give two quoted
    // names with ", " between them and none gives "<>".
    for (const std::string& language : terms.GetLanguages())
      languages += (languages.empty() ? "" : ", ") + ADLQuoted(language);
    Line(b, 1, "languages_available = <" + languages + ">");
    Line(b, 1, "term_definitions = <");
    terms.WriteDefinitionsADL(b, 2);
    Line(b, 1, ">");
    Line(b, 1, "term_binding = <");
    terms.WriteBindingsADL(b, 2);
    Line(b, 1, ">");
  }

  static std::string Occurrences(const TDataItem& item) {
    const int low = item.GetOccurrencesLow(), high = item.GetOccurrencesHigh();
    // Exactly one is the default and stays unwritten; limits 0 and kUnbounded give " occurrences
    // matches {0..*}".
    if (low == 1 && high == 1) return "";
    return " occurrences matches {" + std::to_string(low) + ".." + (high == kUnbounded ? "*" : std::to_string(high)) +
           "}";
  }

  static std::string Cardinality(const TDataGroup& group) {
    const int low = group.GetCardinalityLow(), high = group.GetCardinalityHigh();
    // An upper limit of 20 or more counts as unbounded here, unlike in Occurrences. So 0..20 is
    // left out, 2..25 becomes "{2..*}" and an ordered 1..5 becomes "{1..5; ordered}".
    if (high >= 20 && low <= 1) return "";
    return " cardinality matches {" + std::to_string(low) + ".." + (high >= 20 ? "*" : std::to_string(high)) +
           (group.GetOrdered() ? "; ordered" : "") + "}";
  }

  std::string Comment(const TDataItem& item) {
    // Groups may lack a code, and without one there is no term to describe. The text goes last on
    // its line because "--" makes the rest of an ADL line a comment.
    if (item.GetLocalCode().empty()) return "";
    return "      -- " + ADLComment(archetype_->GetOntology()->GetTerminologyDefinition()->GetTermDescription(
                                item.GetLocalCode(), "en"));
  }

  // Writes one node and everything below it, one tab deeper a level. IsElement decides which
  // static_cast is valid, so it must stay true for TDataElement objects only.
  void WriteNode(TStringBuffer& b, TDataItem& item, int depth) {
    if (item.IsElement()) {
      auto& element = static_cast<TDataElement&>(item);
      Line(b, depth, "ELEMENT[" + item.GetLocalCode() + "] " + Occurrences(item) + " matches {" + Comment(item));
      // An element without a constraint keeps its opening and closing lines with nothing between
      // them.
      if (TDomainDataType* constraint = element.GetDomainDataType()) constraint->WriteADL(b, depth + 1);
      Line(b, depth, "}");
      return;
    }
    auto& group = static_cast<TDataGroup&>(item);
    const std::string name = item.GetOpenEHRName().empty() ? "CLUSTER" : item.GetOpenEHRName();
    const std::string code = item.GetLocalCode().empty() ? "" : "[" + item.GetLocalCode() + "]";
    Line(b, depth, name + code + Occurrences(item) + Cardinality(group) + " matches {" + Comment(item));
    for (int i = 0; i < group.GetChildCount(); ++i)
      if (auto* child = dynamic_cast<TDataItem*>(group.GetChild(i))) WriteNode(b, *child, depth + 1);
    Line(b, depth, "}");
  }

  // Borrowed for the length of a WriteToString call, because Comment needs the ontology but
  // WriteNode does not pass the archetype down. One writer therefore cannot serve two calls at the
  // same time.
  TArchetype* archetype_ = nullptr;
};

}  // namespace

Ref<IArchetypeToCENADL> CreateCENADLWriter() { return Ref<IArchetypeToCENADL>(new TQvArchetypeToCENADL); }

}  // namespace qv
