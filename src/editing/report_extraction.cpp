/*
 * Finds a patient's name, birth date and reference, provider numbers and postal addresses in the
 * free text of a report, by regular expressions. Each extractor first strips control and high
 * characters, then runs its patterns and writes what they capture into a PID or PV1 segment of its
 * own message. The code reads captures by number, so a pattern and the numbers used with it must
 * change together. The patient extractor also keeps the place of the next birth date between
 * calls, which must be reset whenever another text is searched. A search that reaches its limit
 * throws instead of counting as no match.
 */
#include "editing/report_extraction.h"

// Must stand before the include: pcre2.h maps its unsuffixed names by this width, and 8 selects
// the functions that read bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <ctime>

#include "config/framework_config.h"
#include "directory/provider_fix.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// A hyphen between a class member and a class escape ("()-\s") is a
// literal to the patterns' own engine; PCRE2 would read it as a range.
std::string EscapeClassHyphens(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 8);
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // An escape is copied as a pair, so that "\[" does not open a class and "\]" does not close
    // one.
    if (c == '\\' && i + 1 < pattern.size()) {
      out += c;
      out += pattern[++i];
      continue;
    }
    if (!inClass && c == '[') {
      inClass = true;
      out += c;
      // A "]" directly after "[" or "[^" is a member of the class, not its end, so it is copied
      // here before the closing test can see it.
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
      continue;
    }
    if (inClass && c == ']') inClass = false;
    // "[()-\s]" becomes "[()\-\s]": the hyphen gets its backslash here and the "\s" is copied as a
    // pair on the next turn. Ranges such as "A-Z" are not touched.
    if (inClass && c == '-' && i + 2 < pattern.size() && pattern[i + 1] == '\\' &&
        std::string_view("sSdDwW").find(pattern[i + 2]) != std::string_view::npos) {
      out += "\\-";
      continue;
    }
    out += c;
  }
  return out;
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

std::string Pad2(const std::string& s) { return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* const kParticles[] = {"van", "von", "de", "le", "la", "da", "mc", "della"};

// Group 1 is the label, group 7 the last title before the name and group 8 the run that may hold
// the name. Group 8 may be empty, so a label matches even with nothing usable after it.
constexpr const char* kNamePattern =
    "(((RE|Name|REPORT|Patient)[\\s]*[:-][\\s]*)|(REPORT\\s*)|(MEDICAL ASSESSMENT\\s*))"
    "((Mrs|Miss|Mr|Ms|Prof|Dr|Fr|Mst|Master|Mast)\\.?[\\x20\\x09]+)*"
    // A name is at most a few words: the run is bounded so that a hostile
    // text of labels cannot make each search read to its end.
    "([A-Z-()'\":\\x20\\x09\\.]{0,200})";
constexpr const char* kWordPattern = "[A-Z\\'-]+";
// Groups 5, 6 and 7 are day, month and year of a date such as "3/2/1958" or "3-Feb-58"; groups 9,
// 12 and 13 those of "3rd February 1958". ApplyDOB reads them by these numbers.
constexpr const char* kDOBPattern =
    "(dob|d\\.?\\s*o\\.\\s*?b\\.?|birth|\\()\\s*(:)*\\s*(((\\d{1,2})[/.-](\\d{1,2}|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|"
    "Sep|Oct|Nov|Dec)[/.-]((\\d{1,4})|\\d{1,2}))|(\\d{1,2})(th|nd|st|rd|)?\\s+((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|"
    "Oct|Nov|Dec)[A-Z]{0,6})\\s+((\\d{2,4})))";
// Matches where a name stops: at a character no name has, at a birth date label, at trailing
// punctuation or at "parent". "John Smith DOB:" is cut to "John Smith".
constexpr const char* kNameEndPattern =
    "([^A-Z\\'\"()-\\s]+|[^A-Z\\']*dob($|[^a-z]))|((\\s*[^A-Z\\'])+\\s*$)|d\\.?\\s*o\\.\\s*?b\\.?|birth|parent";
constexpr const char* kDetailsPattern = "Patient +details";
constexpr const char* kRefPattern = "(Ref)\\.?:\\s*(\\d+)";
// Group 2 is the number alone. Groups 1 and 5 take the characters around it, so that a number
// inside a longer run of letters and digits is not picked.
constexpr const char* kProviderPattern =
    "(^|[^A-Z0-9])(([0-9]{4,6}[0-9A-HJ-NP-RT-Y][ABFHJKLTWXY])|([A-Z][A-Z][0-9]{4}[0-9A-HJ-LP-Z]{5}))($|[^A-Z0-9])";
constexpr const char* kAddressStart = "[\\s\\t]*Re:";

// Each macro brings its own capture groups: QV_STATES one, QV_WORDS and QV_PLACE two, QV_TEL three
// and QV_RE_DOB four. A group added to one shifts the numbers in every table row built from it.
#define QV_STATES                                                                                            \
  "(N\\.?S\\.?W\\.?|New South Wales|VIC|Victoria|QLD|Queensland|S\\.?A\\.?|South Australia|W\\.?A\\.?|Western " \
  "Australia|TAS|Tasmania|N\\.?T\\.?|Northern Territory|A\\.?C\\.?T\\.?|Australian Capital Territory)"
#define QV_WORDS "([^\\n\\r\\s\\t]+([\\s\\t]+[^\\n\\r\\s\\t]+)*)"
#define QV_PLACE "([A-Z0-9\\-/]+(\\.?\\s[A-Z0-9\\-/]+)*)"
#define QV_TEL "(Tel:[\\s\\t]*" QV_WORDS ")?"
#define QV_RE_DOB "[\\s\\t]*Re:[\\s\\t]*" QV_WORDS "[\\s\\t]*DOB:?[\\s\\t]*" QV_WORDS

struct TAddressPattern {
  const char* pattern;
  // Capture group numbers in the pattern. Without a state group the state is derived from the post
  // code; without a phone group no number is stored.
  int street, city, state, postCode, phone;  // 0: none
};

// The order matters, since Extract stops at the first shape that matches. In the first row
// QV_RE_DOB takes groups 1 to 4, so the street is 5, the city 7, the state 9 and the post code 10.
const TAddressPattern kAddressPatterns[] = {
    {QV_RE_DOB "[\\s\\t]*\\r?\\n[\\s\\t]*" QV_WORDS "[\\s\\t]*\\r?\\n[\\s\\t]*" QV_WORDS "[,\\.\\s\\t][\\s\\t]*" QV_STATES
               "[,\\.\\s\\t][\\s\\t]*([0-9]{4})\\.?[\\s\\t]*" QV_TEL "[\\s\\t]*\\r?\\n",
     5, 7, 9, 10, 12},
    {QV_RE_DOB "[\\s\\t]*(Our Ref:[\\s\\t]*" QV_WORDS ")?[\\s\\t]*\\r?\\n[\\s\\t]*" QV_WORDS
               "[,\\.\\s\\t][\\s\\t\\n\\r]+" QV_PLACE "[,\\.\\s\\t][\\s\\t\\n\\r]*" QV_STATES
               "[,\\.\\s\\t][\\s\\t\\n\\r]*([0-9]{4})\\.?[\\s\\t]*" QV_TEL "[\\s\\t]*\\r?\\n",
     8, 10, 12, 13, 15},
    {QV_RE_DOB "[\\s\\t]*(Our Ref:[\\s\\t]*" QV_WORDS ")?[\\s\\t]*\\r?\\n[\\s\\t]*" QV_PLACE
               "[,\\.\\s\\t][\\s\\t\\n\\r]+" QV_PLACE "[,\\.\\s\\t][\\s\\t\\n\\r]*([0-9]{4})\\.?[\\s\\t]*" QV_TEL
               "[\\s\\t]*\\r?\\n",
     8, 10, 0, 12, 14},
    {"[\\s\\t]*Re:[\\s\\t]*([A-Z0-9\\-/]+(\\s[A-Z0-9\\-/]+)*)\\,\\s+" QV_WORDS "\\,\\s+" QV_PLACE
     "\\s+([0-9]{4})\\.[\\s\\t]*DOB:?[\\s\\t]*" QV_WORDS "[\\s\\t]*\\r?\\n",
     3, 5, 0, 7, 0},
    {QV_RE_DOB "[\\s\\t]*(Our Ref:[\\s\\t]*[0-9\\-]+[\\s\\t]+)?[\\s\\t]*" QV_PLACE "[,\\.\\s\\t][\\s\\t]+" QV_PLACE
               "[,\\.\\s\\t][\\s\\t]+" QV_STATES "[,\\.\\s\\t][\\s\\t]*([0-9]{4})\\.?[\\s\\t]*" QV_TEL,
     6, 8, 10, 11, 12},
};

// Serves the shapes that have no state group. The first digit decides: "3121" gives "VIC", and an
// empty text "UNKNOWN".
std::string StateOfPostCode(const std::string& postCode) {
  switch (postCode.empty() ? ' ' : postCode[0]) {
    case '1': return "ACT";
    case '2': return "NSW";
    case '3': return "VIC";
    case '4': return "QLD";
    case '5': return "SA";
    case '6': return "WA";
    case '7': return "TAS";
    case '8': return "NT";
    default: return "UNKNOWN";
  }
}

// Joins the words from "from" up to but not including "to"; an end past the list is cut, and an
// empty range gives an empty text.
std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
  return Trim(out);
}

}  // namespace

// ---- the pattern engine ----

struct TExtractRegex::TImpl {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  // Either pointer may still be null: when the pattern does not compile, the constructor throws
  // before the context is made.
  ~TImpl() {
    if (context) pcre2_match_context_free(context);
    if (code) pcre2_code_free(code);
  }
};

TExtractRegex::TExtractRegex(std::string_view pattern, bool caseless, bool multiline, bool dotAll, bool greedy)
    : impl_(std::make_unique<TImpl>()) {
  const std::string source = EscapeClassHyphens(pattern);
  uint32_t options = 0;
  if (caseless) options |= PCRE2_CASELESS;
  if (multiline) options |= PCRE2_MULTILINE;
  if (dotAll) options |= PCRE2_DOTALL;
  // Swaps the meaning of the quantifiers: a plain "+" becomes lazy and "+?" greedy. The address
  // patterns are compiled this way.
  if (!greedy) options |= PCRE2_UNGREEDY;
  int error = 0;
  PCRE2_SIZE at = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error, &at,
                              nullptr);
  // A pattern that fails here is an error in the program, not in the report, hence a logic_error
  // that names the offset.
  if (!impl_->code) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    throw std::logic_error("Extraction pattern does not compile at " + std::to_string(at) + ": " +
                           reinterpret_cast<const char*>(text));
  }
  // The limits bound the backtracking of one search; Match turns a limit that is hit into
  // EExtractionLimit.
  impl_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(impl_->context, kMatchLimit);
  pcre2_set_depth_limit(impl_->context, kDepthLimit);
}

// Defined here because the unique_ptr needs the complete TImpl to delete it.
TExtractRegex::~TExtractRegex() = default;

// Searches from the offset but still sees the whole subject, so without multiline "^" holds at the
// start of the subject and not at the offset. The groups are cleared first, so a failed search
// leaves none. The match data live for one call, and the compiled pattern keeps no state of a
// search.
bool TExtractRegex::Match(std::string_view subject, size_t offset, TMatch& match, bool anchored) const {
  match.groups.clear();
  if (offset > subject.size()) return false;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  const int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset,
                             anchored ? PCRE2_ANCHORED : 0, data, impl_->context);
  // A limit leaves the question open whether the text matches, so it must not be reported as
  // false. The match data are freed before the throw.
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT) {
    pcre2_match_data_free(data);
    throw EExtractionLimit("Extraction pattern limit reached on a text of " + std::to_string(subject.size()) +
                           " characters");
  }
  if (rc < 0) {
    pcre2_match_data_free(data);
    return false;
  }
  // One entry is stored for each group of the pattern, matched or not, so callers can index the
  // groups directly. The return code is one more than the highest group set: a numeric birth date
  // gives 9, and groups 9 to 14 are stored as npos.
  const uint32_t pairs = pcre2_get_ovector_count(data);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
  for (uint32_t i = 0; i < pairs; ++i) {
    if (ov[2 * i] == PCRE2_UNSET || i >= static_cast<uint32_t>(rc))
      match.groups.emplace_back(std::string::npos, std::string::npos);
    else
      match.groups.emplace_back(ov[2 * i], ov[2 * i + 1]);
  }
  pcre2_match_data_free(data);
  return true;
}

// The groups are offsets, so the subject must be the text that was given to Match. A group that
// took no part reads as an empty text, just like one that matched nothing; Has tells them apart.
std::string TExtractRegex::TMatch::Group(std::string_view subject, size_t group) const {
  if (!Has(group)) return {};
  return std::string(subject.substr(groups[group].first, groups[group].second - groups[group].first));
}

// ---- routines ----

std::string MonthNumber(std::string_view text) {
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  // The first three letters decide, in either case: "September" gives "09". Shorter or unknown
  // text throws.
  if (text.size() >= 3) {
    const std::string head = AsciiLower(text.substr(0, 3));
    for (int i = 0; i < 12; ++i)
      if (head == kMonths[i]) return Pad2(std::to_string(i + 1));
  }
  throw std::invalid_argument("Invalid Month");
}

bool IsValidDay(std::string_view text) {
  // std::stoi throws on text that does not start with a number; ApplyDOB passes digits captured by
  // the pattern.
  const int day = std::stoi(std::string(text));
  return day >= 1 && day <= 31;
}

bool IsValidMonth(std::string_view text) {
  const int month = std::stoi(std::string(text));
  return month >= 1 && month <= 12;
}

// Two digits are placed in the hundred years that end with the current one: in 2024, "24" becomes
// "2024" and "25" becomes "1925". Any other length is returned as it is.
std::string ExpandYear(std::string_view text, int currentYear) {
  if (text.size() != 2 || !AllDigits(text)) return std::string(text);
  const int century = currentYear / 100 * 100;
  int year = century + std::stoi(std::string(text));
  if (year > currentYear) year -= 100;
  return std::to_string(year);
}

std::string ExpandYear(std::string_view text) { return ExpandYear(text, CurrentYear()); }

bool IsNameParticle(std::string_view word) {
  const std::string lower = AsciiLower(word);
  return std::any_of(std::begin(kParticles), std::end(kParticles), [&](const char* p) { return lower == p; });
}

namespace {

// Both sides through FixProviderNumber, without regard to case.
bool SameProvider(std::string_view a, std::string_view b) {
  bool valid = false;
  std::string fixedA, fixedB;
  FixProviderNumber(a, valid, fixedA);
  FixProviderNumber(b, valid, fixedB);
  return SameText(fixedA, fixedB);
}

}  // namespace

bool IsIgnoredProvider(std::string_view number) {
  std::vector<std::string> ignored;
  GetFrameworkConfig()->GetCaptureMessage()->GetIgnoredProvIDs(&ignored);
  // Blank entries of the configured list are skipped before the comparison.
  for (const std::string& id : ignored)
    if (!Trim(id).empty() && SameProvider(Trim(id), number)) return true;
  return false;
}

// Ignored numbers count as local too. Beyond those, the number must belong to a practice doctor;
// entries that do not parse or have no ID number are passed over.
bool IsLocalProvider(std::string_view number) {
  if (IsIgnoredProvider(number)) return true;
  for (const std::string& doctor : GetSTFCache()->PracticeDoctors()) {
    Ref<IHL7XCN> xcn = XCNFromText(doctor);
    if (xcn && !xcn->GetIDNumber().empty() && SameProvider(xcn->GetIDNumber(), number)) return true;
  }
  return false;
}

// ---- the patient ----

struct TPIDExtractGeneric::TPatterns {
  // The flags are caseless, multiline, dotAll and greedy, in that order.
  TExtractRegex name{kNamePattern, true, true, true, true};
  TExtractRegex word{kWordPattern, true, true, true, true};
  TExtractRegex dob{kDOBPattern, true, true, true, true};
  TExtractRegex nameEnd{kNameEndPattern, true, true, true, true};
  TExtractRegex details{kDetailsPattern, true, true, true, true};
  TExtractRegex ref{kRefPattern, true, true, true, true};
};

TPIDExtractBase::TPIDExtractBase() : pid_(As<IPID>(message_.AddSegment("PID"))) {}

TPIDExtractGeneric::TPIDExtractGeneric()
    : patterns_(std::make_unique<TPatterns>()) {}
TPIDExtractGeneric::~TPIDExtractGeneric() = default;

// The first birth date in the text is read first. The name is then sought in the line holding that
// date, next from "Patient details" onwards and last in the whole text, ending at the first
// success. The remembered date position is an offset into one text, so it is reset before each of
// these searches.
void TPIDExtractGeneric::Extract(const std::string& data) {
  const std::string text = SplitCamelCase(CollapseWhitespace(StripControlAndHighChars(data)));
  nextDOBFrom_ = std::string::npos;
  ExtractDOB(text);
  TExtractRegex::TMatch m;
  std::string line;
  if (patterns_->dob.Match(text, 0, m)) line = ExtractLineFromString(text, static_cast<int>(m.Start()) + 1);
  ExtractRef(text);
  nextDOBFrom_ = std::string::npos;
  if (ExtractName(line)) return;
  std::string details;
  if (patterns_->details.Match(text, 0, m)) details = text.substr(m.Start());
  nextDOBFrom_ = std::string::npos;
  if (ExtractName(details)) return;
  nextDOBFrom_ = std::string::npos;
  ExtractName(text);
}

// Day comes before month in both shapes. "dob: 3/Feb/1958" gives "3", "Feb" turned into "02", and
// "1958", stored as "19580203". A day or month out of range throws before the PID is changed, and
// the exception passes through Extract.
void TPIDExtractGeneric::ApplyDOB(std::string_view subject, const TExtractRegex::TMatch& m) {
  std::string day, month, year;
  if (m.Has(5) && m.Has(6) && m.Has(7)) {
    day = m.Group(subject, 5);
    month = m.Group(subject, 6);
    if (!AllDigits(month)) month = MonthNumber(month);
    year = m.Group(subject, 7);
  } else if (m.Has(9) && m.Has(12) && m.Has(13)) {
    day = m.Group(subject, 9);
    month = MonthNumber(m.Group(subject, 12));
    year = m.Group(subject, 13);
  } else {
    return;
  }
  if (!IsValidDay(day)) throw std::invalid_argument("Invalid day of month");
  if (!IsValidMonth(month)) throw std::invalid_argument("Invalid month");
  pid_->SetDate_Of_Birth(ExpandYear(year) + Pad2(month) + Pad2(day));
}

void TPIDExtractGeneric::ExtractDOB(std::string_view text) {
  TExtractRegex::TMatch m;
  if (patterns_->dob.Match(text, 0, m)) ApplyDOB(text, m);
}

void TPIDExtractGeneric::ExtractDOBAfter(std::string_view text, size_t offset) {
  // "dob: " and the text from Offset: either the prefix starts a date, or
  // the first match lies in the text itself, which is searched once for
  // every later offset.
  TExtractRegex::TMatch m;
  // The added label lets a bare date right after a name match, as in "Name: John Smith 3/2/1958".
  // The window of 256 characters keeps the copy small when there are many labels.
  const std::string head = "dob: " + std::string(text.substr(offset, 256));
  if (patterns_->dob.Match(head, 0, m, true)) {
    // A date running past the window: read it from the text itself.
    if (m.End() < head.size() || offset + 256 >= text.size()) return ApplyDOB(head, m);
    const std::string whole = "dob: " + std::string(text.substr(offset));
    if (patterns_->dob.Match(whole, 0, m, true)) return ApplyDOB(whole, m);
  }
  // The remembered match is the first one at or after nextDOBFrom_, so it holds for any offset
  // between the two, and a remembered "none" for any later offset. It is searched again when
  // nothing is remembered, when the offset lies before the old start or when the match has been
  // passed.
  if (nextDOBFrom_ == std::string::npos || offset < nextDOBFrom_ ||
      (nextDOB_ != std::string::npos && nextDOB_ < offset)) {
    nextDOBFrom_ = offset;
    nextDOB_ = patterns_->dob.Match(text, offset, m) ? m.Start() : std::string::npos;
  }
  if (nextDOB_ == std::string::npos) return;
  // Just the position is remembered, so the groups are read again by an anchored match there.
  if (patterns_->dob.Match(text, nextDOB_, m, true)) ApplyDOB(text, m);
}

void TPIDExtractGeneric::ExtractRef(std::string_view text) {
  TExtractRegex::TMatch m;
  if (patterns_->ref.Match(text, 0, m)) pid_->GetInternal_ID(0)->SetIDNumber(m.Group(text, 2));
}

// The first word is the given name, the family name starts at the first particle after it or else
// is the last word, and what lies between is the middle name. "Mary Ann de Souza" gives "Mary",
// "Ann" and "de Souza". A leading particle joins the next word, so "De Anne Smith" has the given
// name "De Anne".
TPIDExtractGeneric::TNameParts TPIDExtractGeneric::ParseNameParts(const std::string& name) {
  TNameParts parts;
  std::vector<std::string> words;
  TExtractRegex::TMatch m;
  for (size_t at = 0; at < name.size() && patterns_->word.Match(name, at, m);) {
    std::string w = m.Group(name, 0);
    if (w != "-") words.push_back(w);
    at = m.End() > m.Start() ? m.End() : m.End() + 1;
  }
  // A single word becomes the family name; ExtractName then refuses it for want of a given name.
  if (words.size() < 2) {
    if (!words.empty()) parts.family = words[0];
    return parts;
  }
  std::string given = words[0];
  size_t start = 1;
  if (IsNameParticle(given)) {
    given += " " + words[1];
    start = 2;
  }
  parts.given = Trim(given);
  size_t i = words.size() - 1;
  // The last word is not tested, as it belongs to the family name in either case.
  for (size_t k = start; k + 1 < words.size(); ++k)
    if (IsNameParticle(words[k])) {
      i = k;
      break;
    }
  // Two words of which the first is a particle leave no family name.
  parts.family = Joined(words, std::max(i, start), words.size());
  if (words.size() > 2 && i > start) parts.middle = Joined(words, start, i);
  return parts;
}

// Splits as ExtractName does, but does not cut the text at a birth date label, and leaves pid_
// untouched.
Ref<IHL7XPN> TPIDExtractGeneric::ParseName(const std::string& name) {
  const TNameParts parts = ParseNameParts(name);
  // A fresh temporary PID each time; the last one lives until the next call.
  scratch_ = nullptr;
  scratchMessage_ = std::make_unique<THL7ComboBase>();
  scratch_ = As<IPID>(scratchMessage_->AddSegment("PID"));
  Ref<IHL7XPN> xpn = scratch_->GetPatient_Name(0);
  xpn->SetFamilyName(parts.family);
  xpn->SetGivenName(parts.given);
  xpn->SetMiddleName(parts.middle);
  return xpn;
}

// Tries one label after another until a run yields both a given and a family name. Returns whether
// a name was stored; a birth date may be stored even when it was not.
bool TPIDExtractGeneric::ExtractName(std::string_view text) {
  TExtractRegex::TMatch m;
  bool taken = false;
  size_t offset = 0;
  // A report names its patient after one of its first labels; a text of
  // nothing but labels is not read to its end.
  int labels = 0;
  while (!taken && offset <= text.size() && labels++ < kMaxNameLabels && patterns_->name.Match(text, offset, m)) {
    std::string name = m.Group(text, 8);
    if (!name.empty()) {
      name = CollapseWhitespace(name);
      TExtractRegex::TMatch end;
      if (patterns_->nameEnd.Match(name, 0, end)) name = name.substr(0, end.Start());
      const TNameParts parts = ParseNameParts(SplitCamelCase(name));
      if (!parts.given.empty() && !parts.family.empty()) {
        Ref<IHL7XPN> xpn = pid_->GetPatient_Name(0);
        xpn->SetFamilyName(parts.family);
        xpn->SetGivenName(parts.given);
        xpn->SetMiddleName(parts.middle);
        xpn->SetPrefix(m.Group(text, 7));
        taken = true;
      }
    }
    if (pid_->GetDate_Of_Birth().empty()) ExtractDOBAfter(text, m.End());
    // Goes on after the label, not after the match, because the run can hold the next label. In
    // "REPORT Name: John Smith" the first run is cut to "Name" and refused; the next search starts
    // at "Name:" and finds "John Smith". A label is not empty, so the offset moves on each turn.
    offset = m.groups[1].second;
  }
  return taken;
}

// ---- the providers ----

TXCNExtractBase::TXCNExtractBase() : pv1_(As<IPV1>(message_.AddSegment("PV1"))) {}

std::vector<std::string> TXCNExtractBase::GetIDList() {
  std::vector<std::string> ids;
  for (int32_t i = 0; i < GetCount(); ++i) ids.push_back(GetXCN(i)->GetIDNumber());
  return ids;
}

void TXCNExtract::Extract(const std::string& data) {
  // Compiled on the first call and shared by all later ones.
  static const TExtractRegex pattern(kProviderPattern, true, false, false, true);
  const std::string text = StripControlAndHighChars(data);
  TExtractRegex::TMatch m;
  int32_t next = 0;
  for (size_t at = 0; at < text.size() && pattern.Match(text, at, m);) {
    const std::string candidate = m.Group(text, 2);
    int kind = 0;
    // The pattern checks just the shape; a candidate must also have a known kind and not be on the
    // ignored list. The index advances for accepted numbers alone, so the list has no gaps, and a
    // number found twice is stored twice.
    if (GetProviderNumberKind(candidate, kind) && !IsIgnoredProvider(candidate)) {
      bool valid = false;
      std::string fixed;
      FixProviderNumber(candidate, valid, fixed);
      pv1_->GetReferring_Doctor(next++)->SetIDNumber(fixed);
    }
    // The character after the number may begin the next one's boundary.
    at = m.groups[2].second;
  }
}

// ---- the addresses ----

TXADExtractBase::TXADExtractBase() : pid_(As<IPID>(message_.AddSegment("PID"))) {}

void TXADExtract::Extract(const std::string& data) {
  static const TExtractRegex start(kAddressStart, true, false, false, true);
  // Kept in the order of kAddressPatterns, because one index serves both. The last flag makes the
  // quantifiers lazy.
  static const std::vector<std::unique_ptr<TExtractRegex>> patterns = [] {
    std::vector<std::unique_ptr<TExtractRegex>> out;
    for (const TAddressPattern& p : kAddressPatterns)
      out.push_back(std::make_unique<TExtractRegex>(p.pattern, true, false, false, false));
    return out;
  }();
  const std::string text = StripControlAndHighChars(data);
  std::vector<std::string> lines;
  size_t a = 0;
  while (a <= text.size()) {
    size_t b = text.find_first_of("\r\n", a);
    if (b == std::string::npos) {
      if (a < text.size()) lines.push_back(text.substr(a));
      break;
    }
    lines.push_back(text.substr(a, b - a));
    // A CR LF pair is one line break, a CR or LF alone is one too. Blank lines are kept and count
    // towards the window.
    a = b + (text.compare(b, 2, "\r\n") == 0 ? 2 : 1);
  }
  int32_t next = 0;
  int windows = 0;
  TExtractRegex::TMatch m;
  for (size_t i = 0; i < lines.size() && windows < kMaxAddressWindows; ++i) {
    if (!start.Match(lines[i], 0, m)) continue;
    ++windows;
    // An address line is short: longer lines are cut before the patterns
    // read them, so that no line costs more than its first part.
    std::string window;
    // A window is the "Re:" line and up to four more. Each gets a line break, the last one too,
    // since most shapes must end with one.
    for (size_t k = i; k < lines.size() && k < i + 5; ++k) window += lines[k].substr(0, kMaxAddressLine) + "\r\n";
    for (size_t p = 0; p < std::size(kAddressPatterns); ++p) {
      if (!patterns[p]->Match(window, 0, m)) continue;
      const TAddressPattern& shape = kAddressPatterns[p];
      for (size_t at = 0; at < window.size() && patterns[p]->Match(window, at, m);) {
        Ref<IHL7XAD> xad = pid_->GetPatient_Address(next);
        xad->SetStreetAddress(Trim(m.Group(window, shape.street)));
        xad->SetCity(Trim(m.Group(window, shape.city)));
        const std::string postCode = m.Group(window, shape.postCode);
        xad->SetPostCode(postCode);
        // A shape without a state group takes the state from the post code, so "3121" is stored
        // with "VIC".
        xad->SetState(shape.state ? Trim(m.Group(window, shape.state)) : StateOfPostCode(postCode));
        if (shape.phone && m.Has(shape.phone))
          pid_->GetPhone_Number_Home(next)->SetFullNumber(Trim(m.Group(window, shape.phone)));
        // Address and telephone share this index, so a number is stored under the index of its
        // address.
        ++next;
        at = m.End() > m.Start() ? m.End() : m.End() + 1;
      }
      break;
    }
  }
}

}  // namespace qv
