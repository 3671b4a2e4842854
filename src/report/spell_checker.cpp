/*
 * Checks spelling, suggests replacements, applies stored auto-corrections and looks words up in a
 * thesaurus. Settings say where files lie; Load reads the user's section of the configuration, and
 * Reload builds the word sources from the active dictionaries, the custom dictionary and the
 * ignored words. Known words live in the Hunspell engine if there is one and in Words otherwise,
 * and AddKnown makes that choice. Changing the active dictionaries therefore goes through Reload,
 * followed by SaveConfig to keep the choice.
 */
#include "report/spell_checker.h"

#include <hunspell.hxx>
#include <mythes.hxx>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/framework.h"
#include "framework/ini_store.h"
#include "util/string_utils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The thesaurus files are Latin-1; the editors' text is UTF-8.
std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      // Joins five bits of the first byte and six of the second: C3 A9 gives E9. Codes from 0x100
      // up have no Latin-1 character and become a question mark.
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      out += code < 0x100 ? static_cast<char>(code) : '?';
      ++i;
    } else {
      // A longer sequence becomes a single question mark, so its continuation bytes are skipped
      // with it.
      out += '?';
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: E9 becomes
      // C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A file that cannot be opened gives an empty list, not an error. Blank lines are dropped, so
// callers may use front() and back() on every line.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string SpellOptionText(TSpellOption option) {
  switch (option) {
    case soUpcase: return "Ignore words in UPPERCASE";
    case soNumbers: return "Ignore words with numbers";
    case soInternet: return "Ignore Internet and file addresses";
    case soAbbreviations: return "Ignore abbreviations";
    case soPrimaryOnly: return "Suggest from main dictionaries only";
    case soRepeated: return "Report repeated words";
    case soDUalCaps: return "Report DOuble CApitals";
    case soLiveSpelling: return "Check spelling as you type";
    case soLiveCorrect: return "Correct spelling as you type";
    case soHTML: return "Ignore HTML tags";
    default: return {};
  }
}

// The order of the directories matters: dictionaries are searched in it, and the first one also
// holds the custom dictionaries. Without a framework the current directory stands in for the main
// one.
TSpellSettings TSpellChecker::DefaultSettings() {
  TSpellSettings settings;
  std::string main;
  try {
    main = GetFramework()->GetMainDirectory();
  } catch (const std::exception&) {
    main = ".";
  }
  settings.DictionaryDirs = {main, JoinPath(main, "FILES")};
  settings.ConfigFile = JoinPath(main, "Spell.cfg");
  settings.ConfigID = GetCurrentUserName();
  if (settings.ConfigID.empty()) settings.ConfigID = "default";
  for (TSpellOption o : {soUpcase, soNumbers, soPrimaryOnly, soRepeated, soDUalCaps})
    settings.AvailableOptions.set(o);
  for (TSpellOption o : {soLiveSpelling, soLiveCorrect, soInternet, soAbbreviations, soRepeated, soDUalCaps})
    settings.DefaultOptions.set(o);
  return settings;
}

// Construction may also write the configuration file, since Load falls back to ResetDefaults for a
// user without settings.
TSpellChecker::TSpellChecker(TSpellSettings settings) : Settings(std::move(settings)) { Load(); }

// Defined where the Hunspell and MyThes headers are included, because deleting the owned engines
// needs their complete types.
TSpellChecker::~TSpellChecker() = default;

// Default dictionaries without a file are left out. Words ignored so far stay ignored, as Reload
// adds them again.
void TSpellChecker::ResetDefaults() {
  Options = Settings.DefaultOptions;
  ActiveMain.clear();
  for (const std::string& name : Settings.DefaultMain) {
    bool affixes = false;
    if (!FindMainFile(name, affixes).empty()) ActiveMain.push_back(name);
  }
  // A safe name: the user's own custom dictionary stays in its folder.
  ActiveCustom = SafeFileName(Settings.ConfigID) + ".adu";
  Reload();
  SaveConfig();
}

// Reads only the section named by ConfigID. A section header with no lines under it counts as not
// found and leads to the defaults.
void TSpellChecker::Load() {
  bool found = false;
  std::string section;
  for (const std::string& line : ReadLines(Settings.ConfigFile)) {
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    if (section != Settings.ConfigID) continue;
    found = true;
    const std::string name = NameOfPair(line), value = ValueOfPair(line);
    if (name == "Options") {
      Options.reset();
      // Each position stands for the option of that number: "101" sets options 0 and 2. A shorter
      // text leaves the remaining options off, and extra characters are ignored.
      for (size_t i = 0; i < value.size() && i < soCount; ++i) Options.set(i, value[i] == '1');
    } else if (name == "Main") {
      ActiveMain.clear();
      std::vector<std::string> names;
      SplitToList(value, ',', &names);
      for (const std::string& n : names)
        if (!Trim(n).empty()) ActiveMain.push_back(Trim(n));
    } else if (name == "Custom") {
      // Any folder in the stored value is dropped, so the name cannot lead out of the dictionary
      // folder.
      ActiveCustom = fs::path(value).filename().string();
    }
  }
  if (!found) {
    ResetDefaults();
    return;
  }
  Reload();
}

// Rewrites the whole file, with this user's section moved to the end. A failure to write is logged
// and not raised, so a setting still takes effect for the running program.
void TSpellChecker::SaveConfig() const {
  if (Settings.ConfigFile.empty()) return;
  // Other users' sections stay as they are.
  std::string out, section;
  for (const std::string& line : ReadLines(Settings.ConfigFile)) {
    // The section changes before the test below, so the old header of this user's section is left
    // out together with its lines.
    if (line.front() == '[' && line.back() == ']') section = line.substr(1, line.size() - 2);
    if (section != Settings.ConfigID) out += line + "\n";
  }
  std::string options;
  for (size_t i = 0; i < soCount; ++i) options += Options[i] ? '1' : '0';
  std::string main;
  for (const std::string& n : ActiveMain) main += (main.empty() ? "" : ",") + n;
  out += "[" + Settings.ConfigID + "]\nOptions=" + options + "\nMain=" + main + "\nCustom=" + ActiveCustom + "\n";
  try {
    StringToFile(Settings.ConfigFile, out);
  } catch (const std::exception& e) {
    try {
      GetFramework()->GetLog()->LogException(e);
    } catch (const std::exception&) {
      // no log to write to
    }
  }
}

// The first directory holding the file wins, and the system directory comes last. The affix file
// counts only if it lies beside the dictionary. The flag is set only when a dictionary is found,
// so callers give it a starting value.
std::string TSpellChecker::FindMainFile(const std::string& name, bool& withAffixes) const {
  std::vector<std::string> dirs = Settings.DictionaryDirs;
  dirs.push_back(Settings.SystemDictionaryDir);
  for (const std::string& dir : dirs) {
    const fs::path dic = fs::path(dir) / (name + ".dic");
    std::error_code ec;
    if (!fs::is_regular_file(dic, ec)) continue;
    withAffixes = fs::is_regular_file(fs::path(dir) / (name + ".aff"), ec);
    return dic.string();
  }
  return {};
}

std::string TSpellChecker::MainFileName(const std::string& name) const {
  bool affixes = false;
  return FindMainFile(name, affixes);
}

std::string TSpellChecker::MainTitle(const std::string& name) const {
  bool affixes = false;
  const std::string file = FindMainFile(name, affixes);
  if (file.empty()) return "???";
  // A name such as "en_AU" is shown as "English (AU)": five characters with an underscore in the
  // third place.
  if (name.size() == 5 && name[2] == '_') return "English (" + name.substr(3) + ")";
  return CapitalizeFirst(name, true);
}

std::vector<std::string> TSpellChecker::AvailableMainDictionaries() const {
  std::vector<std::string> names;
  std::vector<std::string> dirs = Settings.DictionaryDirs;
  dirs.push_back(Settings.SystemDictionaryDir);
  for (const std::string& dir : dirs) {
    std::error_code ec;
    // An unreadable or missing directory sets the error code and ends this loop without an
    // exception; the next directory is still searched.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".dic") continue;
      const std::string stem = it->path().stem().string();
      if (!Contains(names, stem)) names.push_back(stem);
    }
  }
  // Active names without a file are listed too, so that they can still be switched off.
  for (const std::string& n : ActiveMain)
    if (!Contains(names, n)) names.push_back(n);
  return names;
}

void TSpellChecker::SetMainActive(const std::string& name, bool active) {
  auto it = std::find(ActiveMain.begin(), ActiveMain.end(), name);
  // A new dictionary goes to the end, so an earlier one with affixes keeps the lead in Reload.
  if (active && it == ActiveMain.end()) ActiveMain.push_back(name);
  else if (!active && it != ActiveMain.end()) ActiveMain.erase(it);
  Reload();
  SaveConfig();
}

// Custom dictionaries are looked for only in the first dictionary directory, and any folder in the
// name is dropped.
std::string TSpellChecker::CustomPath(const std::string& name) const {
  const std::string dir = Settings.DictionaryDirs.empty() ? std::string(".") : Settings.DictionaryDirs.front();
  return (fs::path(dir) / fs::path(name).filename()).string();
}

std::vector<std::string> TSpellChecker::CustomDictionaries() const {
  std::vector<std::string> names;
  if (!Settings.DictionaryDirs.empty()) {
    std::error_code ec;
    for (fs::directory_iterator it(Settings.DictionaryDirs.front(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".adu") names.push_back(it->path().filename().string());
  }
  // The active dictionary may have no file until its first word is added, yet it belongs in the
  // list.
  if (!ActiveCustom.empty() && !Contains(names, ActiveCustom)) names.push_back(ActiveCustom);
  std::sort(names.begin(), names.end());
  return names;
}

void TSpellChecker::SetActiveCustom(const std::string& name) {
  ActiveCustom = fs::path(name).filename().string();
  Reload();
  SaveConfig();
}

// Starts from nothing each time, because the engine and Words are filled word by word and do not
// record where a word came from. The engine has to exist before the first AddKnown, or the words
// would land in Words, which IsCorrect does not read while there is an engine.
void TSpellChecker::Reload() {
  Engine.reset();
  // The first dictionary with affixes leads; the others add their words.
  std::string aff, dic;
  std::vector<std::string> extra;
  for (const std::string& name : ActiveMain) {
    bool affixes = false;
    const std::string file = FindMainFile(name, affixes);
    if (file.empty()) continue;
    if (affixes && aff.empty()) {
      dic = file;
      // Cuts the four characters of ".dic" and puts the affix ending in their place.
      aff = file.substr(0, file.size() - 4) + ".aff";
    } else {
      extra.push_back(file);
    }
  }
  Words.clear();
  if (!aff.empty()) Engine = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  for (const std::string& file : extra) {
    bool affixes = false;
    FindMainFile(fs::path(file).stem().string(), affixes);
    // A dictionary with affixes is added whole, so the engine can read its flags. Others are added
    // word by word, leaving out lines of digits alone, such as the word count at the head of a
    // Hunspell dictionary.
    if (affixes && Engine) Engine->add_dic(file.c_str());
    else
      for (const std::string& word : ReadLines(file))
        if (!IsAllDigits(word)) AddKnown(word);
  }
  AutoCorrect.clear();
  if (!ActiveCustom.empty())
    for (const std::string& line : ReadLines(CustomPath(ActiveCustom))) {
      // A line with an equals sign is an auto-correction, split at the first one; other lines are
      // plain words.
      const size_t equals = line.find('=');
      if (equals == std::string::npos) AddKnown(line);
      else SetAutoCorrect(line.substr(0, equals), line.substr(equals + 1));
    }
  // Ignored words are in no file, so a rebuilt engine knows them only through this step.
  for (const std::string& word : Ignored) AddKnown(word);
}

void TSpellChecker::AddKnown(const std::string& word) {
  if (Engine) Engine->add(word);
  else Words.insert(word);
}

// True means the word is not checked at all. Only ASCII letters count as upper or lower case, so a
// word without any is not taken for uppercase.
bool TSpellChecker::IgnoredByOptions(const std::string& word) const {
  if (word.empty()) return true;
  const bool hasLower = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const bool hasUpper = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (Options[soUpcase] && hasUpper && !hasLower) return true;
  if (Options[soNumbers] && std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  if (Options[soInternet] && (word.find("://") != std::string::npos || word.find('@') != std::string::npos ||
                              word.rfind("www.", 0) == 0))
    return true;
  // The length test keeps a lone full stop from counting as an abbreviation.
  if (Options[soAbbreviations] && word.size() > 1 && word.back() == '.') return true;
  return false;
}

bool TSpellChecker::IsCorrect(const std::string& word) {
  if (IgnoredByOptions(word)) return true;
  // Compared before the final full stop is removed, so a word ignored together with its stop is
  // still recognised.
  if (Contains(Ignored, word)) return true;
  std::string bare = word;
  // One full stop at the end may just close the sentence: "house." is checked as "house".
  if (!bare.empty() && bare.back() == '.') bare.pop_back();
  return Engine ? Engine->spell(bare) : Words.count(bare) != 0;
}

// The stored auto-correction comes first and is not repeated if the engine offers it too. Without
// an engine it is the only suggestion.
std::vector<std::string> TSpellChecker::Suggest(const std::string& word) {
  std::vector<std::string> list;
  const std::string corrected = AutoCorrection(word);
  if (!corrected.empty()) list.push_back(corrected);
  if (Engine)
    for (const std::string& s : Engine->suggest(word))
      if (!Contains(list, s)) list.push_back(s);
  return list;
}

// Reads the custom dictionary and writes it back whole, unless the line is already there. An empty
// prefix must skip the removal, since every line begins with the empty text and all would go.
void TSpellChecker::AppendCustomLine(const std::string& line, const std::string& replacing) {
  if (ActiveCustom.empty()) return;
  const std::string path = CustomPath(ActiveCustom);
  std::vector<std::string> lines = ReadLines(path);
  if (Contains(lines, line)) return;
  // An auto-correction of the same word replaces the one before.
  if (!replacing.empty())
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(replacing, 0) == 0; }),
                lines.end());
  lines.push_back(line);
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  StringToFile(path, text);
}

void TSpellChecker::AddWord(const std::string& word) {
  // An equals sign would turn the word into an auto-correction at the next Reload, and a line
  // break would split it in two.
  if (word.empty() || word.find_first_of("\r\n=") != std::string::npos) return;
  AddKnown(word);
  AppendCustomLine(word, {});
}

// Lasts as long as this object: the word goes into Ignored and the word source but into no file.
void TSpellChecker::IgnoreAll(const std::string& word) {
  if (Contains(Ignored, word)) return;
  Ignored.push_back(word);
  AddKnown(word);
}

// For "teh" and "the" the stored line is "teh=the", and the prefix "teh=" removes an earlier
// correction of that word. An equals sign in either part is refused because the line is split at
// the first one.
void TSpellChecker::AddAutoCorrect(const std::string& word, const std::string& replacement) {
  if (word.empty() || (word + replacement).find_first_of("\r\n=") != std::string::npos) return;
  SetAutoCorrect(word, replacement);
  // Kept in the custom dictionary as "word=replacement".
  AppendCustomLine(word + "=" + replacement, word + "=");
}

// Keeps one entry for each word, so the latest replacement wins, also when the file holds several.
void TSpellChecker::SetAutoCorrect(const std::string& word, const std::string& replacement) {
  for (auto& [w, r] : AutoCorrect)
    if (w == word) {
      r = replacement;
      return;
    }
  AutoCorrect.emplace_back(word, replacement);
}

// An empty result means no correction, so a word stored with an empty replacement looks the same
// as one not stored.
std::string TSpellChecker::AutoCorrection(const std::string& word) const {
  for (const auto& [w, r] : AutoCorrect)
    if (w == word) return r;
  return {};
}

// No Reload is needed, because the options are read at each check and do not affect which words
// are loaded.
void TSpellChecker::SetOption(TSpellOption option, bool on) {
  Options.set(option, on);
  SaveConfig();
}

std::vector<TThesaurusMeaning> TSpellChecker::LookUp(const std::string& word) {
  std::vector<TThesaurusMeaning> meanings;
  if (!ThesaurusTried) {
    // Set before the files are tried, so missing files are looked for once and not at every
    // lookup.
    ThesaurusTried = true;
    std::error_code ec;
    if (fs::is_regular_file(Settings.ThesaurusIndex, ec) && fs::is_regular_file(Settings.ThesaurusData, ec))
      Thesaurus = std::make_unique<MyThes>(Settings.ThesaurusIndex.c_str(), Settings.ThesaurusData.c_str());
  }
  if (!Thesaurus || word.empty()) return meanings;
  // Converted before lowering the case, so that LowCaseChar sees one whole character in each byte.
  std::string key = Utf8ToLatin1(word);
  std::transform(key.begin(), key.end(), key.begin(), [](char c) { return LowCaseChar(c); });
  mentry* entries = nullptr;
  const int count = Thesaurus->Lookup(key.c_str(), static_cast<int>(key.size()), &entries);
  for (int i = 0; i < count; ++i) {
    TThesaurusMeaning meaning;
    meaning.Definition = Latin1ToUtf8(entries[i].defn ? entries[i].defn : "");
    for (int s = 0; s < entries[i].count; ++s) meaning.Synonyms.push_back(Latin1ToUtf8(entries[i].psyns[s]));
    meanings.push_back(std::move(meaning));
  }
  // The entries belong to the thesaurus library and are released with the same count. By now their
  // texts have been copied into the result.
  if (entries) Thesaurus->CleanUpAfterLookup(&entries, count);
  return meanings;
}

}  // namespace qv
