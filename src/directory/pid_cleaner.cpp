/*
 * Finds duplicate addresses and phone numbers in a patient record, deletes them and tidies what
 * stays. Each cleaner works in two steps joined by XML: Test writes one node per list entry with
 * its ID, verdict and vote, and Apply reads those attributes back and deletes by them. Apply must
 * therefore get the nodes of a Test just run on the same, unchanged list. TPIDCleaner runs the
 * address cleaner and then the phone cleaner under one report node. Verdict state lives in the
 * cleaner object, and the factories make a new object for each call.
 */
#include "directory/pid_cleaner.h"

#include <memory>

#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv {

namespace {

// Spacing after the commas is uneven, so TStreetList trims each word. A word listed twice does no
// harm to the look-up, which stops at the first hit.
const char* const kStreetWords =
    "ALLEY, ALLY, APPROACH, APP, ARCADE, ARC, AVENUE, AVE, BOULEVARD, BLVD, BROW, BROW, BYPASS, BYPA,CAUSEWAY, CWAY, "
    "CIRCUIT, CCT, CIRCUS, CIRC, CLOSE, CL, COPSE, CPSE, CORNER, CNR, COVE, COURT, CT, CRESCENT, CRES,DRIVE, DR, DVE, "
    "END, ESPLANANDE, ESP, FLAT, FREEWAY, FWAY, FRONTAGE, FRNT, GARDENS, GDNS, GLADE, GLD, GLEN, GREEN,GRN, GROVE, GR, "
    "HEIGHTS, HTS, HIGHWAY, HWY, LANE, LINK, LOOP, MALL, MEWS, PACKET, PCKT, PARADE, PDE, PARK, PARKWAY,PKWY, PLACE, "
    "PL, PROMENADE, PROM, RESERVE, RES, RIDGE, RDGE, RISE, ROAD, RD, ROW, ROW, SQUARE, SQ, STREET, ST,STRIP, STRP, "
    "TARN, TERRACE, TCE, THOROUGHFARE, TFRE, TRACK, TRAC, TRUNKWAY, TWAY, VIEW, VISTA, VSTA, WALK, WAY,WALKWAY, WWAY, "
    "YARD";

// The result has at least one entry: empty text gives one empty string, and two separators side by
// side give an empty entry between them.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> out(1);
  for (char c : text)
    if (c == separator)
      out.emplace_back();
    else
      out.back() += c;
  return out;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Clearing bit 0x20 turns an ASCII lower-case letter into its capital ('a' 0x61 becomes 'A' 0x41).
// That holds for letters alone, hence the IsLetter test first.
std::string LettersOnly(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsLetter(c)) out += static_cast<char>(c & ~0x20);
  return out;
}

std::string Alphanumerics(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsDigit(c))
      out += c;
    else if (IsLetter(c))
      out += static_cast<char>(c & ~0x20);
  return out;
}

// Punctuation and blanks go, so "+61 2 9876 5432" gives "61298765432".
std::string Digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsDigit(c)) out += c;
  return out;
}

// Compares the raw text, without the street-type folding that AddressKey applies: "Road" and "Rd"
// are not made equal here.
bool SoundsSame(const std::string& a, const std::string& b) {
  return PhoneticKey(Alphanumerics(a)) == PhoneticKey(Alphanumerics(b));
}

// The fields an address is keyed and compared by, copied out (a list's
// items share one data-type object).
struct TAddress {
  std::string street, city, state, postcode, country;
};

TAddress ReadAddress(const Ref<IHL7XAD>& xad) {
  TAddress a{xad->GetStreetAddress(), xad->GetCity(), xad->GetState(), xad->GetPostCode(), xad->GetCountry()};
  // Both country codes must read alike, or the same address would miss the level 0 match.
  if (a.country == "AU") a.country = "AUS";
  return a;
}

// Builds the comparison key from street and city plus as much more as the level asks: 0 takes
// everything, 1 leaves out the country, 2 also the postcode, 3 also the state. The city passes
// through the same street-type folding as the street, so both sides of a comparison must be built
// here.
std::string AddressKey(const TStreetList& streets, const TAddress& a, int level) {
  const std::string s = StreetTypes(streets, FromFirstDigit(a.street));
  const std::string c = StreetTypes(streets, FromFirstDigit(a.city));
  std::string text = s;
  if (level <= 3) text += c;
  if (level <= 2) text += a.state;
  if (level <= 1) text += a.postcode;
  if (level <= 0) text += a.country;
  return PhoneticKey(Alphanumerics(text));
}

// The defaults mean no match; CompareAddresses returns them when every test has failed.
struct TVerdict {
  int vote = 0;
  std::string indicator = "UNIQUE";
};

TVerdict CompareAddresses(const TStreetList& streets, const TAddress& a, const TAddress& b) {
  static const char* const kLevels[] = {"|COUNTRY", "|POSTCODE", "|STATE", "|CITY"};
  // Runs from the most detailed key to the least, so the first match carries the highest vote. Two
  // addresses that differ only in postcode, 2000 against 3000, fail levels 0 and 1 and match at
  // level 2: vote 100 - 20 = 80, "ALPHANUMERIC_CLONE|STATE".
  for (int level = 0; level < 4; ++level)
    if (AddressKey(streets, a, level) == AddressKey(streets, b, level))
      return {100 - 10 * level, std::string("ALPHANUMERIC_CLONE") + kLevels[level]};
  if (SoundsSame(a.street + a.postcode, b.street + b.postcode))
    return {70, "CLONE|STREET+POSTCODE = STREET+POSTCODE"};
  // Applies when exactly one of the two postcodes is blank; two different postcodes do not match
  // by this rule.
  if (SoundsSame(a.street, b.street) && (a.postcode.empty() != b.postcode.empty()))
    return {70, "CLONE|STREET+POSTCODE = STREET+BLANKPOSTCODE"};
  // Catches a city typed into the street line. "5 Elm Rd" with city "Kew" against "5 Elm Rd Kew"
  // with city "Perth" fails the keys above, but street plus city of the first sounds like the
  // street of the second. The vote of 60 is still above the 50 at which Apply deletes.
  if (SoundsSame(a.street + a.city, b.street)) return {60, "MERGE|STREET+CITY = STREET"};
  if (SoundsSame(b.street + b.city, a.street)) return {60, "MERGE|STREET = STREET+CITY"};
  if (SoundsSame(a.street + a.city, b.street + b.city)) return {70, "MERGE|STREET+CITY = STREET+CITY"};
  if (SoundsSame(a.street + a.city + a.state, b.street)) return {60, "MERGE|STREET+CITY+STATE = STREET"};
  if (SoundsSame(b.street + b.city + b.state, a.street)) return {60, "MERGE|STREET = STREET+CITY+STATE"};
  return {};
}

// Text that std::stoi refuses, such as an empty string or a value too large for int, reads as 0.
// As a vote, 0 keeps the entry.
int AttributeInt(const TXMLNode* node, std::string_view name) {
  try {
    return std::stoi(node->GetAttribute(name));
  } catch (const std::exception&) {
    return 0;
  }
}

// Gathers the pointers in document order, which for the test nodes is list order; both Apply
// methods depend on that or on the ID in each node.
std::vector<TXMLNode*> ChildrenNamed(TXMLNode* parent, std::string_view name) {
  std::vector<TXMLNode*> out;
  for (TXMLNode* child : parent->Children()->ElementList())
    if (child->Name() == name) out.push_back(child);
  return out;
}

class TCleanAddressPID : public TebInterfacedObject, public IPIDAddressCleaner {
 public:
  // Addresses are changed only when Test found a duplicate. A list without one keeps its spelling
  // and capitals as they were.
  void Clean(const Ref<IPID>& pid, TXMLNode* report) override {
    Ref<IHL7XADList> list = pid->GetPatient_Address_List();
    TXMLNode* tests = report->AddChild("ADDRESS_TESTS");
    if (list->Count() == 0) {
      report->AddChild("RESULT")->SetText("No Addresses in list");
      return;
    }
    Test(list, tests);
    if (found_) Apply(list, tests);
  }
  // Runs the same Test as Clean but skips Apply, so the report is filled while the addresses stay
  // as they are.
  bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) override {
    Ref<IHL7XADList> list = pid->GetPatient_Address_List();
    TXMLNode* tests = report->AddChild("ADDRESS_TESTS");
    if (list->Count() == 0) {
      report->AddChild("RESULT")->SetText("No Addresses in list");
      return false;
    }
    Test(list, tests);
    return found_;
  }
  // Apply takes its votes from XML nodes, so a scratch document stands in for the report. Returns
  // true only when a duplicate was found; a missing or empty list gives false.
  bool CleanList(const Ref<IHL7XADList>& list) override {
    if (!list || list->Count() == 0) return false;
    TXMLDoc scratch("ROOT");
    TXMLNode* tests = scratch.GetRoot()->AddChild("ADDRESS_TESTS");
    Test(list, tests);
    if (!found_) return false;
    Apply(list, tests);
    return true;
  }

 private:
  void Test(const Ref<IHL7XADList>& list, TXMLNode* tests) {
    // Cleared on each run, since one cleaner may test several lists.
    found_ = false;
    vote_ = 0;
    std::vector<TAddress> addresses;
    for (int i = 0, n = list->Count(); i < n; ++i) addresses.push_back(ReadAddress(list->Item(i)));
    for (size_t i = 0; i < addresses.size(); ++i) {
      int matchID = -1;
      std::string indicator = "UNIQUE";
      // Looks back at earlier addresses only and stops at the first match, so of two duplicates
      // the later one gets the vote and goes, and the earlier one stays.
      for (size_t j = 0; j < i; ++j) {
        const TVerdict verdict = CompareAddresses(streets_, addresses[i], addresses[j]);
        // Overwritten by each comparison: it ends as the vote of the match, or as 0 when the last
        // comparison found none.
        vote_ = verdict.vote;
        if (verdict.indicator != "UNIQUE") {
          found_ = true;
          matchID = static_cast<int>(j);
          indicator = verdict.indicator;
          break;
        }
      }
      // These attributes are what Apply acts on, not just a report; renaming one here means
      // renaming it there. MATCHID is -1 for a unique address.
      TXMLNode* node = tests->AddChild("ADDRESS");
      node->SetText(AddressKey(streets_, addresses[i], 0));
      node->AddIntegerAttribute("ID", static_cast<int32_t>(i));
      node->AddIntegerAttribute("MATCHID", matchID);
      node->AddAttribute("INDICATOR", indicator);
      node->AddIntegerAttribute("VOTE", i == 0 ? 0 : vote_);
    }
  }
  void Apply(const Ref<IHL7XADList>& list, TXMLNode* tests) {
    const std::vector<TXMLNode*> nodes = ChildrenNamed(tests, "ADDRESS");
    // Goes from the highest ID down, because Delete shifts the entries behind it. With IDs 1 and 3
    // to drop, deleting 1 first would move the other to index 2 and the wrong address would go.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      const int id = AttributeInt(*it, "ID");
      if (id < 0 || id >= list->Count()) continue;
      // Every match CompareAddresses reports votes 60 or more, and no match votes 0, so 50
      // separates the two.
      if (AttributeInt(*it, "VOTE") > 50) {
        list->Delete(id);
        continue;
      }
      Ref<IHL7XAD> xad = list->Item(id);
      xad->SetStreetAddress(CapitalizeWords(xad->GetStreetAddress()));
      xad->SetCity(AsciiUpper(Trim(xad->GetCity())));
      xad->SetState(AsciiUpper(Trim(xad->GetState())));
    }
  }

  TStreetList streets_;
  bool found_ = false;
  int vote_ = 0;
};

class TCleanPhonePID : public TebInterfacedObject, public IPIDPhoneCleaner {
 public:
  // Unlike the address cleaner this does not wait for a duplicate: Apply and Reformat run on each
  // non-empty list, since blank entries and undivided numbers need work even where all are unique.
  void Clean(const Ref<IPID>& pid, TXMLNode* report) override {
    Ref<IHL7XTNList> home = pid->GetPhone_Number_Home_List();
    Ref<IHL7XTNList> work = pid->GetPhone_Number_Business_List();
    if (home->Count() == 0 && work->Count() == 0) {
      report->AddChild("RESULT")->SetText("No Phones in list");
      return;
    }
    // Home and work numbers are tested apart, so the same number in both lists stays in both.
    for (const auto& [list, name] : {std::pair{home, "HOME_PHONE_TESTS"}, std::pair{work, "WORK_PHONE_TESTS"}}) {
      if (list->Count() == 0) continue;
      TXMLNode* tests = report->AddChild(name);
      Test(list, tests);
      Apply(list, tests);
      Reformat(list);
    }
  }
  bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) override {
    Ref<IHL7XTNList> home = pid->GetPhone_Number_Home_List();
    Ref<IHL7XTNList> work = pid->GetPhone_Number_Business_List();
    if (home->Count() == 0 && work->Count() == 0) {
      report->AddChild("RESULT")->SetText("No Phones in list");
      return false;
    }
    found_ = false;
    if (home->Count() > 0) Test(home, report->AddChild("HOME_PHONE_TESTS"));
    // Test resets found_, so testing the work list after a hit at home could lose that hit. It is
    // skipped instead, and the report then has no work section.
    if (!found_ && work->Count() > 0) Test(work, report->AddChild("WORK_PHONE_TESTS"));
    return found_;
  }
  // True means the list was processed, not that something changed; a missing or empty list gives
  // false.
  bool CleanList(const Ref<IHL7XTNList>& list) override {
    if (!list || list->Count() == 0) return false;
    TXMLDoc scratch("ROOT");
    TXMLNode* tests = scratch.GetRoot()->AddChild("PHONE");
    Test(list, tests);
    Apply(list, tests);
    Reformat(list);
    return true;
  }

 private:
  // What a number is compared by: the normalised digits of its display text
  // (XTN-1 when its Phone Number component is empty); an e-mail has none.
  struct TNumber {
    std::string digits;
    // No number: neither a Phone Number component nor XTN-1, nor a note
    // (a country or area code alone is no number).
    bool blank = false;
  };
  static TNumber ReadNumber(const Ref<IHL7XTN>& xtn) {
    TNumber n;
    // Returns with no digits and blank false, which keeps an e-mail address out of the comparisons
    // and out of the blank entries that are dropped.
    if (IsEMail(xtn)) return n;
    n.digits = NormalisedPhoneDigits(Digits(XTNToDisplayText(xtn)));
    n.blank = Trim(xtn->GetPhoneNumber()).empty() && Trim(xtn->GetFullNumber()).empty() &&
              Trim(xtn->GetAnyText()).empty();
    // The display text of an entry with only a country or area code can still hold digits; left
    // in, they could match inside a real number.
    if (n.blank) n.digits.clear();
    return n;
  }
  // An empty number contains nothing and is contained in nothing: a number
  // without digits (an e-mail, a note) is never a duplicate of another.
  void Compare(const TNumber& a, const TNumber& b, std::string& indicator) {
    // The verdict is about a, the later number, against b, the earlier one. CLONE and CONTAINED
    // vote 100, so a goes; CONTAIN votes -1, so a stays and Test marks b instead. With a
    // "0298765432" and b "98765432" the verdict is CONTAIN.
    match_.clear();
    vote_ = 0;
    indicator = "UNIQUE";
    if (a.blank) {
      vote_ = 100;
      indicator = "BLANK";
    } else if (a.digits.empty() || b.digits.empty()) {
    } else if (a.digits == b.digits) {
      vote_ = 100;
      indicator = "CLONE";
    } else if (a.digits.find(b.digits) != std::string::npos) {
      vote_ = -1;
      indicator = "CONTAIN";
      match_ = b.digits;
    } else if (b.digits.find(a.digits) != std::string::npos) {
      vote_ = 100;
      indicator = "CONTAINED";
      match_ = b.digits;
    }
  }
  void Test(const Ref<IHL7XTNList>& list, TXMLNode* tests) {
    vote_ = 0;
    found_ = false;
    match_.clear();
    std::vector<TNumber> numbers;
    std::vector<std::string> full;
    for (int i = 0, n = list->Count(); i < n; ++i) {
      Ref<IHL7XTN> xtn = list->Item(i);
      numbers.push_back(ReadNumber(xtn));
      full.push_back(Digits(xtn->GetFullNumber()));
    }
    // Node q belongs to number q. The nodes are kept at hand because a later, longer number can
    // still change the verdict of an earlier one.
    std::vector<TXMLNode*> nodes;
    for (size_t q = 0; q < numbers.size(); ++q) {
      std::string indicator = "UNIQUE";
      int matchID = -1;
      for (size_t j = 0; j < q; ++j) {
        std::string verdict;
        Compare(numbers[q], numbers[j], verdict);
        indicator = verdict;
        if (verdict == "UNIQUE") continue;
        found_ = true;
        matchID = static_cast<int>(j);
        if (verdict == "CLONE") break;
        if (verdict == "CONTAIN") {
          // The earlier, shorter number loses after the fact: its node is already written, so its
          // vote is raised to 100 here for Apply to see. The loop goes on, as one long number can
          // contain several earlier ones.
          nodes[j]->SetAttribute("INDICATOR", "CONTAINED");
          nodes[j]->SetAttribute("VOTE", "100");
        }
      }
      TXMLNode* node = tests->AddChild("PHONE");
      node->SetText(full[q]);
      node->AddIntegerAttribute("ID", static_cast<int32_t>(q));
      node->AddIntegerAttribute("MATCHID", matchID);
      node->AddAttribute("INDICATOR", indicator);
      node->AddIntegerAttribute("VOTE", vote_);
      node->AddAttribute("MATCH", match_);
      nodes.push_back(node);
    }
  }
  // An e-mail address has no number to compare; it is kept as it is.
  static bool IsEMail(const Ref<IHL7XTN>& xtn) {
    return xtn->GetTelecommunicationUseCode() == "NET" && !Trim(xtn->GetEmailAddress()).empty();
  }
  // Blank entries, and numbers voted out or repeated by a number that
  // contains them, go; but a number with digits goes only while a number
  // that stays holds those digits, so no clean loses a number it cannot match.
  static void Apply(const Ref<IHL7XTNList>& list, TXMLNode* tests) {
    const int count = list->Count();
    std::vector<TNumber> numbers;
    std::vector<bool> drop(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) numbers.push_back(ReadNumber(list->Item(i)));
    const std::vector<TXMLNode*> nodes = ChildrenNamed(tests, "PHONE");
    for (TXMLNode* node : nodes) {
      const int id = AttributeInt(node, "ID");
      if (id < 0 || id >= count || IsEMail(list->Item(id))) continue;
      // Blankness is checked again beside the vote, because the first entry is compared with
      // nothing and so gets no BLANK verdict from Test.
      if (AttributeInt(node, "VOTE") > 50 || numbers[id].blank) drop[id] = true;
    }
    for (TXMLNode* node : nodes) {
      // A CONTAIN node names the shorter digits in MATCH; entries whose own XTN-1 digits equal
      // them are marked as well.
      if (node->GetAttribute("INDICATOR") != "CONTAIN") continue;
      const std::string match = node->GetAttribute("MATCH");
      if (match.empty()) continue;
      for (int i = 0; i < count; ++i)
        if (!IsEMail(list->Item(i)) && Digits(list->Item(i)->GetFullNumber()) == match) drop[i] = true;
    }
    // Takes back marks that would lose a number. The order matters, because a mark removed here
    // counts for the entries after it: if two equal numbers are both marked, the first finds no
    // staying holder and is kept, then the second finds the first and goes.
    for (int i = 0; i < count; ++i) {
      if (!drop[i] || numbers[i].digits.empty()) continue;
      bool held = false;
      for (int j = 0; j < count && !held; ++j)
        held = j != i && !drop[j] && numbers[j].digits.find(numbers[i].digits) != std::string::npos;
      if (!held) drop[i] = false;
    }
    // Deletes from the end, so the marks still fit the entries not yet reached.
    for (int i = count - 1; i >= 0; --i)
      if (drop[i]) list->Delete(i);
  }
  static void Reformat(const Ref<IHL7XTNList>& list) {
    for (int i = 0, n = list->Count(); i < n; ++i) {
      Ref<IHL7XTN> xtn = list->Item(i);
      if (IsEMail(xtn)) continue;
      const std::string number = xtn->GetPhoneNumber();
      // Ten characters are taken as a two-character area code and the number: "0298765432" becomes
      // "02" and "98765432". Other lengths stay undivided.
      if (number.size() == 10) {
        xtn->SetAreaCode(number.substr(0, 2));
        xtn->SetPhoneNumber(number.substr(2));
      }
      // Comes after the split, so XTN-1 is rebuilt from the new parts.
      xtn->SetFullNumber(XTNToDisplayText(xtn));
    }
  }

  bool found_ = false;
  int vote_ = 0;
  std::string match_;
};

class TPIDCleaner : public TebInterfacedObject, public IPIDCleaner {
 public:
  void Clean(const Ref<IPID>& pid, TXMLNode* report) override {
    // The false is a mere filler, because Run returns what the function returns and Clean ignores
    // it.
    Run(report, [&](TXMLNode* root) {
      WritePatient(pid, root);
      GetPIDAddressCleaner()->Clean(pid, root);
      GetPIDPhoneCleaner()->Clean(pid, root);
      return false;
    });
  }
  bool NeedsCleaning(const Ref<IPID>& pid, TXMLNode* report) override {
    return Run(report, [&](TXMLNode* root) {
      WritePatient(pid, root);
      // Stops at the first need found: with a duplicate address the phones are not tested and do
      // not appear in the report.
      if (GetPIDAddressCleaner()->NeedsCleaning(pid, root)) return true;
      return GetPIDPhoneCleaner()->NeedsCleaning(pid, root);
    });
  }

 private:
  template <class Fn>
  static bool Run(TXMLNode* report, Fn fn) {
    if (report) return fn(report);
    // The scratch document dies when Run returns, so fn must not keep a node from it.
    TXMLDoc scratch("CLEAN");
    return fn(scratch.GetRoot());
  }
  // The legal name is read without adding one when the patient has none.
  static void WritePatient(const Ref<IPID>& pid, TXMLNode* root) {
    // A lone comma is what the report shows when no name has type "L"; otherwise the first such
    // name is used.
    std::string text = ",";
    for (int i = 0, n = pid->GetPatient_NameCount(); i < n; ++i) {
      Ref<IHL7XPN> name = pid->GetPatient_Name(i);
      if (name->GetNameTypeCode() != "L") continue;
      text = AsciiUpper(name->GetFamilyName()) + "," + name->GetGivenName();
      break;
    }
    root->AddChild("PATIENT")->SetText(text);
  }
};

}  // namespace

TStreetList::TStreetList() {
  for (const std::string& word : SplitAt(kStreetWords, ',')) items_.push_back(AsciiUpper(Trim(word)));
}

// An exact, case-sensitive match against upper-case entries, so the caller must trim and
// upper-case the word first.
bool TStreetList::Contains(std::string_view upperWord) const {
  for (const std::string& item : items_)
    if (item == upperWord) return true;
  return false;
}

std::string TStreetList::GetPipedText() const {
  std::string out;
  for (const std::string& item : items_) {
    if (!out.empty()) out += " | ";
    out += item;
  }
  return out;
}

// Reduces text to its first character and the consonants and digits after it: "SMITH" and "SMYTHE"
// both give "SMT". Text of one or two characters is returned whole.
std::string PhoneticKey(std::string_view text) {
  std::string s;
  for (char c : AsciiUpper(Trim(std::string(text))))
    if (c != ' ') s += c;
  if (s.size() <= 2) return s;
  // These replacements come before the loop so that letters made equal here, such as S and Z, also
  // collapse as repeats.
  s = ReplaceAll(s, "CHR", "CR");
  s = ReplaceAll(s, "PH", "F");
  s = ReplaceAll(s, "Z", "S");
  std::string key(1, s[0]);
  char last = s[0];
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    // A skipped letter does not touch last, so a repeat is dropped even across vowels: "TATE"
    // gives "T".
    if (std::string_view(" AEHIOUWY").find(c) != std::string_view::npos) continue;
    if (c == last) continue;
    key += c;
    last = c;
  }
  return key;
}

bool IsPOBox(std::string_view text) {
  // Looks at letters alone, so "P.O. Box 12" reads as "POBOX" despite dots and blanks.
  const std::string letters = LettersOnly(text);
  for (const char* prefix : {"PO", "POBOX", "POSTOFFICE", "POSTOFFICEBOX"})
    if (letters.starts_with(prefix)) return true;
  return false;
}

std::string FromFirstDigit(std::string_view text) {
  // A PO box keeps its words because its number alone would look like a house number. Other text
  // loses what stands before the number: "Unit A, 12 High St" becomes "12 High St"; text without a
  // digit comes back unchanged.
  if (text.empty() || IsPOBox(text) || IsDigit(text[0])) return std::string(text);
  for (size_t i = 0; i < text.size(); ++i)
    if (IsDigit(text[i])) return std::string(text.substr(i));
  return std::string(text);
}

std::string StreetTypes(const TStreetList& streets, std::string_view text) {
  std::vector<std::string> words;
  bool hasST = false;
  for (const std::string& raw : SplitAt(text, ' ')) {
    std::string word = raw;
    // Any word of the text can match, not just the last, and each match becomes the same "ST", so
    // "12 High Road" and "12 High Rd" come out alike.
    if (streets.Contains(AsciiUpper(Trim(raw)))) word = "ST";
    if (word == "ST") hasST = true;
    words.push_back(word);
  }
  // Gives an address typed without a street type the same form as one with it: "12 High" and "12
  // High St" both end in "ST".
  if (!hasST) words.push_back("ST");
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string NormalisedPhoneDigits(std::string_view text) {
  std::string digits(text);
  // "61298765432" is cut to "1298765432", which does not begin with "0" and so becomes "98765432".
  // "0298765432" keeps all ten digits, and Compare then finds the shorter one inside it.
  if (digits.size() > 10) digits = digits.substr(digits.size() - 10);
  if (digits.size() == 10 && digits[0] != '0') digits = digits.substr(2);
  return digits;
}

Ref<IPIDAddressCleaner> GetPIDAddressCleaner() { return MakeRef<TCleanAddressPID>(); }
Ref<IPIDPhoneCleaner> GetPIDPhoneCleaner() { return MakeRef<TCleanPhonePID>(); }
Ref<IPIDCleaner> GetPIDCleaner() { return MakeRef<TPIDCleaner>(); }

}  // namespace qv
