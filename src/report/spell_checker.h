// The spell checker of the rich-text editors: Hunspell over Debian's
// Australian English dictionary and any further word lists found in the
// main directory (or its FILES folder), each user's custom dictionary
// ("<user>.adu", one word a line, auto-corrections as "word=replacement") and options kept per user in "Spell.cfg",
// and the MyThes thesaurus. Text is UTF-8.
//
//   TSpellChecker checker(TSpellChecker::DefaultSettings());
//   if (!checker.IsCorrect("recieve")) suggestions = checker.Suggest("recieve");
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Hunspell;
class MyThes;

namespace qv {

// In the order the options dialog lists them.
enum TSpellOption : uint8_t {
  soUpcase,         // ignore words in capitals
  soNumbers,        // ignore words holding digits
  soInternet,       // ignore internet and file addresses
  soAbbreviations,  // ignore abbreviations (a word and a full stop)
  soPrimaryOnly,    // suggest from the main dictionaries only
  soRepeated,       // report a word written twice in a row
  soDUalCaps,       // report DOuble CApitals
  soLiveSpelling,   // mark misspelt words as the user types
  soLiveCorrect,    // correct as the user types
  soHTML,           // ignore HTML tags
  soCount
};
using TSpellOptions = std::bitset<soCount>;

// The caption of an option in the options dialog.
std::string SpellOptionText(TSpellOption option);

struct TSpellSettings {
  // Folders searched for main dictionaries and where the custom ones live.
  std::vector<std::string> DictionaryDirs;
  // Hunspell's own dictionaries (an .aff beside each .dic).
  std::string SystemDictionaryDir = "/usr/share/hunspell";
  std::vector<std::string> DefaultMain{"en_AU", "medical"};
  std::string ThesaurusIndex = "/usr/share/mythes/th_en_AU_v2.idx";
  std::string ThesaurusData = "/usr/share/mythes/th_en_AU_v2.dat";
  std::string ConfigFile;  // "Spell.cfg"
  std::string ConfigID;    // the user's section in it
  TSpellOptions AvailableOptions;
  TSpellOptions DefaultOptions;
};

struct TThesaurusMeaning {
  std::string Definition;
  std::vector<std::string> Synonyms;
};

class TSpellChecker {
 public:
  // The main directory's "Spell.cfg" with the user's name, the main
  // directory and its FILES folder, the options of the spelling setup.
  static TSpellSettings DefaultSettings();

  explicit TSpellChecker(TSpellSettings settings);
  ~TSpellChecker();
  TSpellChecker(const TSpellChecker&) = delete;
  TSpellChecker& operator=(const TSpellChecker&) = delete;

  bool IsCorrect(const std::string& word);
  std::vector<std::string> Suggest(const std::string& word);
  // Into the active custom dictionary, kept on disk.
  void AddWord(const std::string& word);
  // For the rest of this run only.
  void IgnoreAll(const std::string& word);
  // Corrections made with Auto-Correct, offered first from then on (kept in
  // the custom dictionary).
  void AddAutoCorrect(const std::string& word, const std::string& replacement);
  std::string AutoCorrection(const std::string& word) const;

  bool HasOption(TSpellOption option) const { return Options[option]; }
  void SetOption(TSpellOption option, bool on);
  const TSpellOptions& GetAvailableOptions() const { return Settings.AvailableOptions; }

  // The names (without extension) of the main dictionaries found, and of
  // those in use.
  std::vector<std::string> AvailableMainDictionaries() const;
  const std::vector<std::string>& GetActiveMain() const { return ActiveMain; }
  void SetMainActive(const std::string& name, bool active);
  // A dictionary's title: its file's language or "???" when unreadable.
  std::string MainTitle(const std::string& name) const;
  std::string MainFileName(const std::string& name) const;

  std::vector<std::string> CustomDictionaries() const;
  const std::string& GetActiveCustom() const { return ActiveCustom; }
  void SetActiveCustom(const std::string& name);
  bool HasCustomDictionary() const { return !ActiveCustom.empty(); }

  void ResetDefaults();

  std::vector<TThesaurusMeaning> LookUp(const std::string& word);

 private:
  void Load();
  void Reload();
  void SaveConfig() const;
  std::string CustomPath(const std::string& name) const;
  std::string FindMainFile(const std::string& name, bool& withAffixes) const;
  bool IgnoredByOptions(const std::string& word) const;
  void AddKnown(const std::string& word);
  void SetAutoCorrect(const std::string& word, const std::string& replacement);
  // Adds a line to the custom dictionary, dropping lines that begin with
  // Replacing.
  void AppendCustomLine(const std::string& line, const std::string& replacing);

  TSpellSettings Settings;
  TSpellOptions Options;
  std::vector<std::string> ActiveMain;
  std::string ActiveCustom;
  std::unique_ptr<Hunspell> Engine;  // none without an affix dictionary
  std::set<std::string> Words;        // known words when there is no engine
  std::unique_ptr<MyThes> Thesaurus;
  bool ThesaurusTried = false;
  std::vector<std::string> Ignored;
  std::vector<std::pair<std::string, std::string>> AutoCorrect;
};

}  // namespace qv
