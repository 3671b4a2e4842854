/*
 * Supplies date and time formats, a date separator and default settings from the store's global
 * storage, and fills a table from a section's lines. A format or separator that is not set is
 * derived from the user's locale, written back and then read from the store on later calls. Locale
 * patterns pass from strftime notation to system notation here and then through
 * ConvertSystemDateFormat to the library's. Storage is read under TebReadLock and written under
 * TebWriteLock. The overloads without a store argument run the same code on the framework's store.
 */
#include "framework/framework_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "framework/framework.h"
#include "framework/thread_report.h"
#include "util/mem_table.h"

namespace qv {

namespace {

const char* const kHtml = "HTML";

Ref<IebStore> FrameworkStore() {
  Ref<IebStore> store = GetFramework()->GetStore();
  if (!store) throw std::runtime_error("Nothing to implement IebStore with");
  return store;
}

std::string ReadGlobal(IebStore& store, const char* key, const std::string& def) {
  TebReadLock lock(store);
  return store.GetGlobalStorage()->ReadString(kHtml, key, def);
}

void WriteGlobal(IebStore& store, const char* key, const std::string& value) {
  TebWriteLock lock(store);
  store.GetGlobalStorage()->WriteString(kHtml, key, value);
}

// "*" serves both as the default for a missing key and as a stored request to take the system's
// format. The result replaces it, so a later change of locale has no effect until "*" is stored
// again. An empty stored format is returned as it is.
std::string FormatSetting(IebStore& store, const char* key, std::string (*system)()) {
  std::string format = ReadGlobal(store, key, "*");
  if (format == "*") {
    // With the locale pattern "%d/%m/%Y", system() gives "dd/MM/yyyy" and the conversion
    // "dd/mm/yyyy"; "HH:mm:ss" becomes "HH:nn:ss".
    format = ConvertSystemDateFormat(system());
    WriteGlobal(store, key, format);
  }
  return format;
}

// The first UTF-8 character of a text.
std::string FirstCharacter(const std::string& s) {
  // Starting at 1 takes the lead byte unseen; bytes of the form 10xxxxxx continue the character.
  // An empty text gives an empty result.
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

// Writes a default without touching a value already there. The common case, a key that exists,
// needs just the read lock.
template <class Write>
void Ensure(IebStore& store, const std::string& section, const std::string& key, Write write) {
  {
    TebReadLock lock(store);
    if (store.GetGlobalStorage()->ValueExists(section, key)) return;
  }
  TebWriteLock lock(store);
  auto global = store.GetGlobalStorage();
  // Checked again because another thread may have written the key between the release of the read
  // lock and the grant of the write lock.
  if (global->ValueExists(section, key)) return;
  write(*global);
  global->UpdateFile();
}

// A langinfo item of the user's LC_TIME locale, whatever the program's own
// locale is set to.
std::string LocaleItem(nl_item item) {
  // An empty name takes the locale from the environment; this fails when that locale is not
  // installed, hence the "C" fallback.
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  // Copied into a string before freelocale, since the returned text may belong to the locale
  // object.
  std::string r = loc ? nl_langinfo_l(item, loc) : "%m/%d/%y";
  if (loc) freelocale(loc);
  return r;
}

}  // namespace

// Literals are copied, and "%-d.%-m.%Y" gives "d.M.yyyy". A lone "%" at the end counts as a
// literal.
std::string SystemFormatFromStrftime(std::string_view f) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%' || i + 1 == f.size()) {
      out += f[i];
      continue;
    }
    char c = f[++i];
    // Of glibc's flags ("%-d", "%Ey", "%Od") only "-", no padding, counts.
    bool unpadded = false;
    while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O') &&
           i + 1 < f.size()) {
      unpadded = unpadded || c == '-';
      c = f[++i];
    }
    if (unpadded) {
      // Conversions without a short form here, such as "%-y", go on to the switch and come out as
      // if unflagged.
      const char* single = c == 'd' ? "d" : c == 'm' ? "M" : c == 'H' ? "H" : c == 'I' ? "h"
                         : c == 'M' ? "m" : c == 'S' ? "s" : nullptr;
      if (single) {
        out += single;
        continue;
      }
    }
    switch (c) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "MM"; break;
      case 'b': case 'h': out += "MMM"; break;
      case 'B': out += "MMMM"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'y': out += "yy"; break;
      case 'Y': out += "yyyy"; break;
      case 'H': out += "HH"; break;
      case 'k': out += "H"; break;
      case 'I': out += "hh"; break;
      case 'l': out += "h"; break;
      case 'M': out += "mm"; break;
      case 'S': out += "ss"; break;
      case 'p': case 'P': out += "tt"; break;
      case 'D': out += "MM/dd/yy"; break;
      case 'F': out += "yyyy-MM-dd"; break;
      case 'T': out += "HH:mm:ss"; break;
      case 'R': out += "HH:mm"; break;
      case 'r': out += "hh:mm:ss tt"; break;
      case '%': out += '%'; break;
      // An unknown conversion adds nothing; the literals around it stay.
      default: break;
    }
  }
  return out;
}

std::string SystemShortDateFormat() { return SystemFormatFromStrftime(LocaleItem(D_FMT)); }
std::string SystemShortTimeFormat() { return SystemFormatFromStrftime(LocaleItem(T_FMT)); }

std::string SystemDateSeparator() {
  // The first character of the short date format that is no field letter.
  const std::string f = SystemShortDateFormat();
  // "dd.MM.yyyy" stops at index 2 and gives ".". Passing the rest of the text, not one byte, keeps
  // a multi-byte separator whole.
  for (size_t i = 0; i < f.size(); ++i)
    if (f[i] != 'd' && f[i] != 'M' && f[i] != 'y') return FirstCharacter(f.substr(i));
  return "/";
}

std::string GetDateFormat(IebStore& store) {
  return FormatSetting(store, "DateFormat", SystemShortDateFormat);
}
std::string GetTimeFormat(IebStore& store) {
  return FormatSetting(store, "TimeFormat", SystemShortTimeFormat);
}
std::string GetDateTimeFormat(IebStore& store) {
  return GetDateFormat(store) + " " + GetTimeFormat(store);
}

// Here empty means not set. A longer stored text is cut to its first character on reading, while
// the stored value stays.
std::string GetDateSeparator(IebStore& store) {
  std::string sep = ReadGlobal(store, "DateSeparator", "");
  if (!sep.empty()) return FirstCharacter(sep);
  sep = SystemDateSeparator();
  WriteGlobal(store, "DateSeparator", sep);
  return sep;
}

void EnsureIntegerSetting(IebStore& store, const std::string& section, const std::string& key,
                          int32_t value) {
  Ensure(store, section, key, [&](IebStorage& s) { s.WriteInteger(section, key, value); });
}
void EnsureStringSetting(IebStore& store, const std::string& section, const std::string& key,
                         const std::string& value) {
  Ensure(store, section, key, [&](IebStorage& s) { s.WriteString(section, key, value); });
}

// The lines are copied under the read lock, which is released before the table is touched. A line
// that fails is logged and the remaining ones still load.
void LoadDataSetFromStorage(IebStore& store, TMemTable& dataset, const std::string& section) {
  std::vector<std::string> lines;
  {
    TebReadLock lock(store);
    store.GetGlobalStorage()->ReadSectionValues(section, lines);
  }
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    try {
      // The first "=" ends the key, so the value may contain more of them; a line without one
      // counts as an empty value.
      const size_t eq = line->find('=');
      const std::string_view value =
          eq == std::string::npos ? std::string_view() : std::string_view(*line).substr(eq + 1);
      dataset.Insert();
      size_t start = 0;
      // "<=" lets a trailing comma yield an empty field: "7,Main," sets "7", "Main" and "", then
      // start is 8, past the size of 7. Surplus values are ignored, and fields beyond the last
      // value are not set.
      for (int field = 0; field < dataset.FieldCount() && start <= value.size(); ++field) {
        const size_t comma = std::min(value.find(',', start), value.size());
        dataset.SetString(dataset.Field(field).Name, std::string(value.substr(start, comma - start)));
        start = comma + 1;
      }
      dataset.Post();
    } catch (const std::exception& e) {
      // The row stays out, so that the next Insert does not post it again.
      if (dataset.State() != TMemTableState::dsBrowse) dataset.Cancel();
      ThreadLogException(e);
    }
  }
}

// The temporary reference from FrameworkStore lasts until the call returns, which keeps the store
// alive meanwhile. Without a store this overload and those below raise std::runtime_error.
void LoadDataSetFromStorage(TMemTable& dataset, const std::string& section) {
  LoadDataSetFromStorage(*FrameworkStore(), dataset, section);
}

std::string GetDateFormat() { return GetDateFormat(*FrameworkStore()); }
std::string GetTimeFormat() { return GetTimeFormat(*FrameworkStore()); }
std::string GetDateTimeFormat() { return GetDateTimeFormat(*FrameworkStore()); }
std::string GetDateSeparator() { return GetDateSeparator(*FrameworkStore()); }
void EnsureIntegerSetting(const std::string& section, const std::string& key, int32_t value) {
  EnsureIntegerSetting(*FrameworkStore(), section, key, value);
}
void EnsureStringSetting(const std::string& section, const std::string& key,
                         const std::string& value) {
  EnsureStringSetting(*FrameworkStore(), section, key, value);
}

}  // namespace qv
