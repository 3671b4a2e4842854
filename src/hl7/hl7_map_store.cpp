/*
 * Turns template text into maps and checks the segment names of a message against them.
 * SetTemplateName chooses between a built-in structure tree and a map in FMapRoot, and
 * FStructureMode records the choice for Parse and for both path queries. A parse call selects the
 * template, clears the last match, collects the names and hands them to the chosen parser, so
 * positions and counts can be asked for only afterwards. A name that has no structure, template or
 * alias goes to the process-wide handler list, which is filled from the global settings.
 */
#include "hl7/hl7_map_store.h"

#include <atomic>
#include <stdexcept>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "hl7/comma_text.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_object.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// Accepts both LF and CRLF endings. A final line break adds no extra line, but empty lines in
// between are kept: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Ends each line with a line break, the last one too, so SplitLines gives back the same list,
// trailing empty lines included.
std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string out;
  for (const std::string& l : Lines) out += l + "\n";
  return out;
}

// The marker must stand in the first column. A line shorter than three characters compares unequal
// rather than raising.
bool IsTemplateStart(const std::string& Line) { return Line.compare(0, 3, "$$$") == 0; }

// Empty lines and lines beginning with "#", "/" or ";" are comments.
bool IsComment(const std::string& Line) {
  const std::string t = Trim(Line);
  return t.empty() || t[0] == '#' || t[0] == '/' || t[0] == ';';
}

}  // namespace

// ---- THL7Map -----------------------------------------------------------------------

THL7Map::THL7Map() = default;
THL7Map::~THL7Map() = default;

// The current template is derived from the selection, so the setter refuses any value. The text
// setter ends here too, which is why it can pass an empty list.
void THL7Map::SetCurrentTemplate(const std::vector<std::string>&) {
  throw std::logic_error("Can not set them via this - only view them");
}

std::string THL7Map::GetAllTemplatesText() const { return JoinLines(FAllTemplates); }
void THL7Map::SetAllTemplatesText(const std::string& Text) { FAllTemplates = SplitLines(Text); }
std::string THL7Map::GetTemplateMapsText() const { return JoinLines(FTemplateMaps); }
void THL7Map::SetTemplateMapsText(const std::string& Text) { FTemplateMaps = SplitLines(Text); }
std::string THL7Map::GetCurrentTemplateText() const { return JoinLines(FCurrentTemplate); }
void THL7Map::SetCurrentTemplateText(const std::string&) { SetCurrentTemplate({}); }

const TPropertyTable& THL7Map::PropertyTable() {
  static const TPropertyTable t = TPropertyTableBuilder<THL7Map>()
                                      .Dialog("AllTemplates", &THL7Map::GetAllTemplatesText, &THL7Map::SetAllTemplatesText)
                                      .Str("TemplateName", &THL7Map::GetTemplateName, &THL7Map::SetTemplateName)
                                      .Dialog("CurrentTemplate", &THL7Map::GetCurrentTemplateText,
                                              &THL7Map::SetCurrentTemplateText)
                                      .Dialog("TemplateMaps", &THL7Map::GetTemplateMapsText, &THL7Map::SetTemplateMapsText)
                                      .Build();
  return t;
}

// Built on first request and then reused. FStructures owns the trees through unique_ptr, so a
// pointer handed out stays valid when the vector grows. Null means that the name is no structure
// and the template search goes on.
TRootNode* THL7Map::LookupStructure(const std::string& Name) {
  const std::string key = AsciiUpper(Name);
  for (const auto& s : FStructures)
    if (s.first == key) return s.second.get();
  if (key == "REF_I12") {
    FStructures.emplace_back(key, CreateREFI12Structure());
    return FStructures.back().second.get();
  }
  return nullptr;
}

// The result is the index of the "$$$" line itself, so the body starts one line further. Case and
// surrounding blanks don't matter: "$$$ ORUR01" answers to "orur01". The first match wins.
int THL7Map::FindTemplate(const std::string& Name) const {
  for (size_t i = 0; i < FAllTemplates.size(); ++i)
    if (IsTemplateStart(FAllTemplates[i]) && SameText(Trim(FAllTemplates[i].substr(3)), Name))
      return static_cast<int>(i);
  return -1;
}

// Splits at the first "=", so "A=B=C" maps A to "B=C". An empty result stands both for no alias
// and for an alias without a target.
std::string THL7Map::AliasOf(const std::string& Name) const {
  for (const std::string& line : FTemplateMaps) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && SameText(Trim(line.substr(0, eq)), Name)) return Trim(line.substr(eq + 1));
  }
  return {};
}

void THL7Map::SetTemplateName(const std::string& Name) {
  // Structure mode is dropped first, so that the empty name and ordinary templates are answered by
  // FMapRoot.
  FStructureMode = false;
  FStructure = nullptr;
  if (Name.empty()) {
    FTemplateName.clear();
    FCurrentTemplate.clear();
    FMapRoot.ClearParse();
    return;
  }
  FStructure = LookupStructure(Name);
  FStructureMode = FStructure != nullptr;
  if (!FStructureMode) {
    // A map is built on the first selection of its name; later selections reuse it and don't
    // search templates, aliases or handlers again.
    if (!FMapRoot.HasMap(Name)) {
      int line = FindTemplate(Name);
      if (line < 0) {
        const std::string alias = AliasOf(Name);
        // One step only: the alias target must itself be a template and isn't looked up as another
        // alias.
        if (!alias.empty()) line = FindTemplate(alias);
      }
      std::vector<std::string> lines;
      if (line >= 0) {
        // The body runs to the next "$$$" line or the end of the text, with comments left out.
        for (size_t i = static_cast<size_t>(line) + 1; i < FAllTemplates.size() && !IsTemplateStart(FAllTemplates[i]); ++i)
          if (!IsComment(FAllTemplates[i])) lines.push_back(FAllTemplates[i]);
      } else {
        // Splits at the first underscore: "ORU_R01" gives type "ORU" and event "R01". Without an
        // underscore the whole name is the type and the event is empty.
        const size_t underscore = Name.find('_');
        const std::string type = Name.substr(0, underscore);
        const std::string event = underscore == std::string::npos ? std::string() : Name.substr(underscore + 1);
        Ref<ICustomHandler> handler;
        if (!GetCustomHandlerList()->FindHandler(type, event, handler))
          throw std::runtime_error("No Message map defined for \"" + Name + "\"");
        lines = ReadCommaText(handler->GetMap());
      }
      FCurrentTemplate = lines;
      FMapRoot.AddMap(Name, FCurrentTemplate, true);
    }
    // Selected also when it was built before: otherwise the map selected
    // last would stay in use.
    FMapRoot.SelectMap(Name);
  }
  FTemplateName = Name;
}

// Expects SetTemplateName to have run, since the mode it set decides which parser receives the
// names.
void THL7Map::Parse(const std::string& Name, const std::vector<std::string>& Names) {
  if (FStructureMode) {
    Assert(FStructure != nullptr, "RootNode is nil");
    int32_t p = 0;
    FStructure->ParseSegmentList(Names, p, 0, "", nullptr);
  } else {
    FMapRoot.ParseList(Names);
  }
}

void THL7Map::ParseMessage(const std::string& Name, THL7Translator& Translator) {
  SetTemplateName(Name);
  FMapRoot.ClearParse();
  std::vector<std::string> names;
  const int count = Translator.GetSegmentCount();
  for (int i = 0; i < count; ++i) names.push_back(Translator.GetSegmentName(i));
  Parse(Name, names);
}

// The first column stands in for the name "RDT", so a template can tell kinds of rows apart.
// Without a message object the plain segment name is used.
void THL7Map::ParseMessageRows(const std::string& Name, THL7Translator& Translator) {
  SetTemplateName(Name);
  FMapRoot.ClearParse();
  // Rows are read through the cursor: RDT column 0 is field 1.
  int32_t offset = 0;
  // Translator indexes count from the start of its message, while the cursor counts segments of
  // the whole HL7 object. With a start of 2, translator segment 3 is cursor segment 5. Other
  // translators use offset 0.
  if (auto* t = dynamic_cast<THL7MsgTranslator*>(&Translator)) offset = t->MessageStart();
  Ref<IHL7Message> message = Translator.GetHL7Message();
  std::vector<std::string> names;
  const int count = Translator.GetSegmentCount();
  for (int i = 0; i < count; ++i) {
    std::string name = Translator.GetSegmentName(i);
    if (name == "RDT" && message) {
      // The cursor is reset before it is placed, so each row is read from a fresh position.
      message->ResetCursor();
      message->SetSegmentIndex(offset + i);
      message->SetField(1);
      name = message->GetText();
    }
    names.push_back(std::move(name));
  }
  Parse(Name, names);
}

int32_t THL7Map::HL7SegmentCount(const std::string& Path) const {
  return FStructureMode ? FStructure->HL7SegmentCount(Path) : FMapRoot.HL7SegmentCount(Path);
}

int32_t THL7Map::HL7SegmentIndex(const std::string& Path) const {
  return FStructureMode ? FStructure->HL7SegmentIndex(Path) : FMapRoot.HL7SegmentIndex(Path);
}

// ---- Custom handlers ------------------------------------------------------------------

TCustomHandler::TCustomHandler(std::string InMessageType, std::string InTriggerEvent, std::string Map,
                               std::string OutputPath, std::string OutMessageType, std::string OutTriggerEvent)
    : FInMessageType(std::move(InMessageType)),
      FInTriggerEvent(std::move(InTriggerEvent)),
      FMap(std::move(Map)),
      FOutputPath(std::move(OutputPath)),
      FOutMessageType(std::move(OutMessageType)),
      FOutTriggerEvent(std::move(OutTriggerEvent)) {}

// The key is built just as FindHandler builds it; both must change together. The handler must not
// be null, as it is asked for its type and event.
void TCustomHandlerList::AddHandler(const Ref<ICustomHandler>& Handler) {
  FHandlers.Add(Handler->GetInMessageType() + "_" + Handler->GetInTriggerEvent(), Handler);
}

Ref<ICustomHandler> TCustomHandlerList::GetHandler(int Index) { return As<ICustomHandler>(FHandlers.GetItem(Index)); }

// Handler is overwritten in either case and is null when the result is false.
bool TCustomHandlerList::FindHandler(const std::string& MessageType, const std::string& TriggerEvent,
                                     Ref<ICustomHandler>& Handler) {
  Handler = Supports<ICustomHandler>(FHandlers.Find(MessageType + "_" + TriggerEvent));
  return static_cast<bool>(Handler);
}

// Appends without clearing, so a second call adds the same handlers again.
void TCustomHandlerList::LoadHandlers() {
  Ref<IFramework> framework = GetFramework();
  Ref<IebStore> store = framework->GetStore();
  // Held until the end, so that the section list and the values read from it belong together.
  TebReadLock<IebStore> lock(*store);
  Ref<IebGlobalStorage> storage = framework->GetGlobalStorage();
  std::vector<std::string> sections;
  storage->ReadSections(sections);
  for (const std::string& section : sections) {
    // Tests for the prefix at position 0 only, which passes over the unrelated sections of the
    // shared settings.
    if (section.rfind(kSectionPrefix, 0) != 0) continue;
    auto read = [&](const char* key) { return storage->ReadString(section, key, ""); };
    const std::string inType = read("InMessageType");
    const std::string outputPath = read("OutputPath");
    // A handler needs a message type and an output path; an empty event, map or outgoing type is
    // accepted.
    if (inType.empty() || outputPath.empty()) continue;
    AddHandler(MakeRef<TCustomHandler>(inType, read("InTriggerEvent"), read("Map"), outputPath, read("OutMessageType"),
                                       read("OutTriggerEvent")));
  }
}

void TCustomHandlerList::SaveHandlers() {
  Ref<IFramework> framework = GetFramework();
  Ref<IebStore> store = framework->GetStore();
  // One write lock spans erasing and rewriting, so that readers taking the store's lock don't see
  // a half-written set.
  TebWriteLock<IebStore> lock(*store);
  Ref<IebGlobalStorage> storage = framework->GetGlobalStorage();
  std::vector<std::string> sections;
  storage->ReadSections(sections);
  // Old sections go first; otherwise handlers deleted from the list would come back with the next
  // load.
  for (const std::string& section : sections)
    if (section.rfind(kSectionPrefix, 0) == 0) storage->EraseSection(section);
  for (int i = 0; i < Count(); ++i) {
    Ref<ICustomHandler> h = GetHandler(i);
    const std::string section = std::string(kSectionPrefix) + h->GetInMessageType() + "_" + h->GetInTriggerEvent();
    storage->WriteString(section, "InMessageType", h->GetInMessageType());
    storage->WriteString(section, "InTriggerEvent", h->GetInTriggerEvent());
    storage->WriteString(section, "OutMessageType", h->GetOutMessageType());
    storage->WriteString(section, "OutTriggerEvent", h->GetOutTriggerEvent());
    storage->WriteString(section, "Map", h->GetMap());
    storage->WriteString(section, "OutputPath", h->GetOutputPath());
  }
}

// If loading raises, nothing has been published and the next call tries again.
Ref<ICustomHandlerList> GetCustomHandlerList() {
  static std::atomic<int32_t> creation{clFree};
  static Ref<ICustomHandlerList> list;
  {
    TCreationLockGuard guard(creation);
    if (list) return list;
  }
  // Loaded outside the creation lock (the settings take their own), then
  // published under it: the first to finish wins.
  Ref<ICustomHandlerList> made = MakeRef<TCustomHandlerList>();
  // Two threads may both get this far on first use; each loads its own list, and the later one
  // drops its copy and returns the published list.
  made->LoadHandlers();
  TCreationLockGuard guard(creation);
  if (!list) list = made;
  return list;
}

}  // namespace qv
