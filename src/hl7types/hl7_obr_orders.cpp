// The order details of an OBR: "Name:Value" pairs over OBR-39 and the test
// list over OBR-12.
#include "hl7types/hl7_obr_orders.h"

#include <algorithm>
#include <charconv>

#include "hl7/comma_text.h"
#include "hl7types/hl7_segment_classes.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// These names are the keys written before the colon in the stored pairs. Changing a spelling,
// other than its case, would leave existing pairs unfound.
const char* const kCervicalSmear = "Cervical Smear";
const char* const kAbnormalBleeding = "Abnormal Bleeding";
const char* const kIUCD = "IUCD";
const char* const kPostNatal = "Post Natal";
const char* const kPostMenopausal = "Post Menopausal";
const char* const kSmearAppearance = "Smear appearance";
const char* const kSmearSite = "Smear site";
const char* const kPregnant = "Pregnant";
const char* const kLNMP = "LNMP";
const char* const kGestationalAge = "Gestational Age (Weeks)";
const char* const kFasting = "Fasting";
const char* const kHormonalTherapy = "Hormonal Therapy";
const char* const kRadiotherapy = "Radiotherapy";
const char* const kWeight = "Weight";
const char* const kHeight = "Height";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Compares the part before the first colon, or the whole line when there is none, ignoring case:
// "pregnant:True" matches "Pregnant". Blanks count, so "Pregnant :True" does not.
bool SameName(const std::string& Line, const std::string& Name) {
  return Lower(Line.substr(0, Line.find(':'))) == Lower(Name);
}

bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // The whole text must be used up: "12" parses, "12w" does not.
  return ec == std::errc() && p == e;
}

// The tests are one comma text kept apart from the pairs, so BeginUpdate does not hold back
// changes to them.
std::string TestText(IOBR* Owner) { return Owner->GetDanger_Code()->GetText(); }

}  // namespace

TOBROrders::TOBROrders(IOBR* Owner) : FOwner(Owner) { SetController(Owner); }

void TOBROrders::Load() {
  // During an update FPairs is the working copy; reloading would throw away edits not yet saved.
  if (FUpdateCount != 0) return;
  FPairs.clear();
  for (int i = 0, n = FOwner->GetCollectors_CommentCount(); i < n; ++i)
    FPairs.push_back(FOwner->GetCollectors_Comment(i)->GetText());
}

void TOBROrders::Save() {
  if (FUpdateCount != 0) return;
  Ref<IHL7CEList> list = FOwner->GetCollectors_Comment_List();
  // The old entries go first so that a shorter list leaves no stale tail, and from the end so that
  // the remaining indexes do not shift.
  for (int i = list->Count() - 1; i >= 0; --i) list->Delete(i);
  for (size_t i = 0; i < FPairs.size(); ++i) FOwner->GetCollectors_Comment(static_cast<int>(i))->SetText(FPairs[i]);
}

// The first matching pair wins, and only its first colon separates: "LNMP:12:30" gives "12:30".
std::string TOBROrders::Value(const std::string& Name) const {
  for (const auto& l : FPairs)
    if (SameName(l, Name)) {
      const size_t colon = l.find(':');
      return colon == std::string::npos ? std::string() : l.substr(colon + 1);
    }
  return {};
}

bool TOBROrders::Flag(const std::string& Name) const {
  const std::string v = Value(Name);
  return IsNonZeroNumber(v) || Lower(v) == "true";
}

// Changes only FPairs, so callers load before it and save after it. An empty Value removes the
// pair instead of storing an empty one.
void TOBROrders::Put(const std::string& Name, const std::string& Value) {
  auto it = std::find_if(FPairs.begin(), FPairs.end(), [&](const std::string& l) { return SameName(l, Name); });
  if (Value.empty()) {
    if (it != FPairs.end()) FPairs.erase(it);
  } else if (it != FPairs.end()) {
    *it = Name + ":" + Value;
  } else {
    FPairs.push_back(Name + ":" + Value);
  }
}

void TOBROrders::Plain(const std::string& Name, const std::string& Value) {
  Load();
  Put(Name, Value);
  Save();
}

// A smear detail implies the smear itself, so the flag is set first; that call also loads the
// pairs, which is why there is no Load here.
void TOBROrders::Detail(const std::string& Name, const std::string& Value) {
  SetCervicalSmear(true);
  Put(Name, Value);
  Save();
}

bool TOBROrders::GetCervicalSmear() {
  Load();
  return Flag(kCervicalSmear);
}

void TOBROrders::SetCervicalSmear(bool Value) {
  const bool current = GetCervicalSmear();
  if (Value && !current) PutFlag(kCervicalSmear, true);
  // The details have no meaning without the smear, so their pairs are removed together with the
  // flag.
  if (!Value && current)
    for (const char* name : {kCervicalSmear, kAbnormalBleeding, kIUCD, kSmearAppearance, kPostMenopausal, kPostNatal,
                             kSmearSite})
      Put(name, {});
  Save();
}

// The smear details read as empty or false while the Cervical Smear flag is off, even if their
// pairs are present.
std::string TOBROrders::GetSmearSite() { return GetCervicalSmear() ? Value(kSmearSite) : std::string(); }
void TOBROrders::SetSmearSite(const std::string& Value) { Detail(kSmearSite, Value); }
std::string TOBROrders::GetSmearAppearance() { return GetCervicalSmear() ? Value(kSmearAppearance) : std::string(); }
void TOBROrders::SetSmearAppearance(const std::string& Value) { Detail(kSmearAppearance, Value); }
bool TOBROrders::GetIUCD() { return GetCervicalSmear() && Flag(kIUCD); }
void TOBROrders::SetIUCD(bool Value) { Detail(kIUCD, Value ? "True" : "False"); }
bool TOBROrders::GetAbnormalBleeding() { return GetCervicalSmear() && Flag(kAbnormalBleeding); }
void TOBROrders::SetAbnormalBleeding(bool Value) { Detail(kAbnormalBleeding, Value ? "True" : "False"); }
bool TOBROrders::GetPostNatal() { return GetCervicalSmear() && Flag(kPostNatal); }
void TOBROrders::SetPostNatal(bool Value) { Detail(kPostNatal, Value ? "True" : "False"); }
bool TOBROrders::GetPostMenopausal() { return GetCervicalSmear() && Flag(kPostMenopausal); }
void TOBROrders::SetPostMenopausal(bool Value) { Detail(kPostMenopausal, Value ? "True" : "False"); }

bool TOBROrders::GetPregnant() {
  Load();
  return Flag(kPregnant);
}

void TOBROrders::SetPregnant(bool Value) {
  Load();
  PutFlag(kPregnant, Value);
  // LNMP and gestational age belong to a pregnancy and are dropped with it.
  if (!Value) {
    Put(kLNMP, {});
    Put(kGestationalAge, {});
  }
  Save();
}

std::string TOBROrders::GetLNMP() {
  Load();
  return Value(kLNMP);
}

void TOBROrders::SetLNMP(const std::string& Value) {
  // Sets the flag and loads the pairs in one step, before the new value is put in.
  SetPregnant(true);
  Put(kLNMP, Value);
  Save();
}

int TOBROrders::GetGestationalAge() {
  Load();
  long long n = 0;
  // A missing, non-numeric or out-of-range age reads as 0; the range is checked before the
  // narrowing cast.
  if (!ParseInt(Value(kGestationalAge), n) || n < INT32_MIN || n > INT32_MAX) return 0;
  return static_cast<int>(n);
}

void TOBROrders::SetGestationalAge(int Value) {
  SetPregnant(true);
  // The text is never empty, so an age of 0 is stored as "0" and does not remove the pair.
  Put(kGestationalAge, std::to_string(Value));
  Save();
}

bool TOBROrders::HasTest(const std::string& Name) {
  // Whole items are compared, ignoring case, so a name that is merely part of a longer one does
  // not match.
  for (const auto& t : ReadCommaText(TestText(FOwner)))
    if (Lower(t) == Lower(Name)) return true;
  return false;
}

void TOBROrders::SetTest(const std::string& Name, bool Include) {
  const std::string text = TestText(FOwner);
  const bool occurs = text.find(Name) != std::string::npos;
  std::vector<std::string> items = ReadCommaText(text);
  if (Include && !occurs) {
    items.push_back(Name);
  } else if (!Include && occurs) {
    auto it = std::find_if(items.begin(), items.end(), [&](const std::string& t) { return Lower(t) == Lower(Name); });
    if (it != items.end()) items.erase(it);
  } else {
    return;
  }
  FOwner->GetDanger_Code()->SetText(WriteCommaText(items));
}

bool TOBROrders::GetFasting() {
  Load();
  return Flag(kFasting);
}
// False is stored as a pair of its own, not expressed by removing the pair.
void TOBROrders::SetFasting(bool Value) { Plain(kFasting, Value ? "True" : "False"); }
bool TOBROrders::GetHormonalTherapy() {
  Load();
  return Flag(kHormonalTherapy);
}
void TOBROrders::SetHormonalTherapy(bool Value) { Plain(kHormonalTherapy, Value ? "True" : "False"); }
bool TOBROrders::GetRadiotherapy() {
  Load();
  return Flag(kRadiotherapy);
}
void TOBROrders::SetRadiotherapy(bool Value) { Plain(kRadiotherapy, Value ? "True" : "False"); }

void TOBROrders::BeginUpdate() {
  // Must come before the count rises, because Load does nothing while an update is open.
  if (FUpdateCount == 0) Load();
  ++FUpdateCount;
}

void TOBROrders::EndUpdate() {
  if (FUpdateCount == 0) return;
  // Lowered before the test so that Save sees 0 and really writes. With nested updates, going from
  // 2 to 1 writes nothing.
  if (--FUpdateCount == 0) Save();
}

// The reference is to a member that the next call refills, so copy the list to keep it.
const std::vector<std::string>& TOBROrders::GetTests() {
  FTests = ReadCommaText(TestText(FOwner));
  return FTests;
}

std::string TOBROrders::GetHeight() {
  Load();
  return Value(kHeight);
}
std::string TOBROrders::GetWeight() {
  Load();
  return Value(kWeight);
}
// An empty height removes the pair, as Plain passes it on to Put.
void TOBROrders::SetHeight(const std::string& Value) { Plain(kHeight, Value); }
void TOBROrders::SetWeight(const std::string& Value) { Plain(kWeight, Value); }

// ---- THL7OBR

Ref<IOBROrders> THL7OBR::GetOBROrders() {
  // Built on the first request and reused afterwards, so an update opened through one reference is
  // seen through the others.
  if (!FOrders) FOrders = new TOBROrders(static_cast<IOBR*>(this));
  return Ref<IOBROrders>(FOrders);
}

THL7OBR::~THL7OBR() { delete FOrders; }

}  // namespace qv
