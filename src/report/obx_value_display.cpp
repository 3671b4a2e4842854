/*
 * Turns one OBX segment into display text and into the pieces of an HTML result line. GetValueText
 * resolves the value type and calls RepetitionText for each repetition; that picks the getter for
 * the type, and the getters fetch their value through FirstValue. FRepetition is the state they
 * share: GetValueText moves it along and puts it back to 0, so a getter called on its own reads
 * the first value. The two free functions at the end keep no state and read reference ranges and
 * PIT report lines.
 */
#include "report/obx_value_display.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "report/hl7_type_display.h"
#include "report/html_text.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The whole text, trimmed, as a number in the C notation.
bool ReadFloat(std::string_view text, double& value) {
  // from_chars accepts neither leading blanks nor a plus sign, so both are taken off first. The
  // text must be used up to its end, so "5.2" and "+5.2" are numbers but "5 mg" is not. The finite
  // test is needed because from_chars also reads "inf" and "nan".
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* begin = t.data();
  const char* end = begin + t.size();
  if (*begin == '+') ++begin;
  auto [stop, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && stop == end && std::isfinite(value);
}

double FloatOr(std::string_view text, double fallback) {
  double v = 0;
  return ReadFloat(text, v) ? v : fallback;
}

std::string FirstFlag(const Ref<IOBX>& obx) {
  return obx->GetAbnormal_FlagsCount() > 0 ? obx->GetAbnormal_Flags(0) : std::string();
}

// Blanks and control characters off both ends.
std::string TrimControls(std::string_view s) {
  // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from being trimmed: where
  // char is signed they would be negative and count as below a blank.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Every occurrence of the marker, without regard to case, in one pass.
void ReplaceNoCase(std::string& text, std::string_view marker, char code) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // The first character is compared exactly before the slower comparison without case. That
    // suits markers starting with a character that has no case, as "~" does. The marker must not
    // be empty.
    if (text[i] == marker[0] && i + marker.size() <= text.size() && SameText(std::string_view(text).substr(i, marker.size()), marker)) {
      out += code;
      i += marker.size();
    } else {
      out += text[i++];
    }
  }
  text.swap(out);
}

// The first value taken as a CE without asking: anything else, none
// included, is the cast error.
Ref<IHL7CE> CastCE(const Ref<IInterface>& value) {
  Ref<IHL7CE> ce = As<IHL7CE>(value);
  if (!ce) throw EIntfCastError();
  return ce;
}

}  // namespace

// Exceptions and a missing interface both end as an empty reference, which the getters turn into
// their fixed text or an empty one.
Ref<IInterface> TOBXValueDisplay::FirstValue() {
  const Ref<IOBXValues> values = Supports<IOBXValues>(FOBX);
  if (!values) return {};
  try {
    return values->GetObservationValue(FRepetition);
  } catch (const std::exception&) {
    // A value type without a value class.
    return {};
  }
}

std::string TOBXValueDisplay::GetValueText() {
  if (!FOBX) return {};
  const std::string type = ValueTypeReadAs(FOBX->GetValue_Type());
  FRepetition = 0;
  std::string text = RepetitionText(type);
  const int32_t count = FOBX->GetObservation_ValueCount();
  // An empty type shows "X" and the HL7 null shows nothing, whatever the repetition, so going
  // through the others would only repeat that.
  if (count < 2 || type.empty() || type == "\"\"") return text;
  // The destructor sets the repetition back on every way out, an exception from a getter included.
  // Otherwise a later call of a single getter would read past the first value.
  struct TFirstAgain {
    int32_t& repetition;
    ~TFirstAgain() { repetition = 0; }
  } again{FRepetition};
  const Ref<IOBXValues> values = Supports<IOBXValues>(FOBX);
  for (FRepetition = 1; FRepetition < count; ++FRepetition) {
    // A TX reads as one text of all its lines already, and offers no
    // second value.
    try {
      // Asked before the text is made, because a repetition without a value would otherwise append
      // a fixed text such as "Invalid CE" to the good ones.
      if (!values || !values->GetObservationValue(FRepetition)) break;
    } catch (const std::exception&) {
      break;
    }
    AppendWithSeparator(text, RepetitionText(type), type == "FT" ? "\r\n" : ", ");
  }
  return text;
}

// The names must match exactly. A type not listed, such as NM, falls through to the plain text at
// the end, which has its own answer for values that are not simple types.
std::string TOBXValueDisplay::RepetitionText(const std::string& type) {
  if (type == "SN") return GetSNText();
  if (type == "ST") return GetPlainText();
  if (type == "DT") return GetDateText();
  if (type == "TS") return GetTimestampText();
  if (type == "TM") return GetTimeText();
  if (type.empty()) return "X";
  if (type == "FT") return GetPlainText();
  if (type == "CE") return GetCEText();
  if (type == "XCN") return GetXCNText();
  if (type == "XPN") return GetXPNText();
  if (type == "XAD") return GetXADText();
  if (type == "EI") return GetEIText();
  if (type == "XTN") return GetXTNText();
  if (type == "\"\"") return {};
  if (type == "RP") return GetRPText();
  return GetPlainText();
}

// Works on the joined text of all repetitions, so a single "5.2" gives 5.2 but two values shown as
// "5, 7" give 0. A result of 0 therefore does not tell a real zero from text.
double TOBXValueDisplay::GetValueAsFloat() { return FloatOr(GetValueText(), 0); }

std::string TOBXValueDisplay::GetPlainText() {
  const Ref<IHL7SimpleTypes> simple = Supports<IHL7SimpleTypes>(FirstValue());
  if (!simple) return "Unsupported Datatype in Message \"" + FOBX->GetValue_Type() + "\"";
  try {
    return simple->GetSimpleTypeValue();
  } catch (const std::exception&) {
    // When the simple value cannot be read, the raw field is shown instead, with the HL7 line
    // break escape turned into real line breaks.
    const Ref<IOBXRawValue> raw = Supports<IOBXRawValue>(FOBX);
    return raw ? ReplaceAll(raw->GetRawValue(), "\\.br\\", "\r\n") : std::string();
  }
}

std::string TOBXValueDisplay::GetSNText() {
  const Ref<IHL7SN> sn = Supports<IHL7SN>(FirstValue());
  std::string text;
  if (!sn) return text;
  // With all four parts filled, ">=", "1", ":" and "128" read as ">= 1 : 128".
  for (const std::string& part : {sn->GetComparator(), sn->GetNum1(), sn->GetSeparator(), sn->GetNum2()})
    AppendWithSeparator(text, part, " ");
  return text;
}

std::string TOBXValueDisplay::GetDateText() {
  // One date nobody can read must not cost the reader the rest of the page.
  try {
    return FormatHL7Date(GetPlainText(), GetDateFormat());
  } catch (const std::exception&) {
    return "Invalid date";
  }
}

std::string TOBXValueDisplay::GetTimestampText() { return FormatHL7DateSafe(GetPlainText(), GetDateTimeFormat()); }

std::string TOBXValueDisplay::GetTimeText() { return FormatDuration(GetPlainText()); }

std::string TOBXValueDisplay::GetCEText() {
  const Ref<IHL7CE> ce = Supports<IHL7CE>(FirstValue());
  return ce ? CEToDisplayText(ce, false, false) : "Invalid CE";
}

// The same value object is asked for two interfaces: IHL7EI gives the identifier before the "@",
// IHL7HD the name of the assigning authority after it.
std::string TOBXValueDisplay::GetEIText() {
  const Ref<IInterface> value = FirstValue();
  const Ref<IHL7EI> ei = Supports<IHL7EI>(value);
  if (!ei) return "Invalid EI";
  return ei->GetEntityIdentifier() + "@" + HDDisplayName(Supports<IHL7HD>(value));
}

std::string TOBXValueDisplay::GetRPText() {
  const Ref<IHL7RP> rp = Supports<IHL7RP>(FirstValue());
  if (!rp) return "Invalid RP";
  const Ref<IHL7HD> app = rp->GetApplicationID();
  return rp->GetPointer() + "@" + (app ? app->GetNameSpaceID() : std::string());
}

std::string TOBXValueDisplay::GetXCNText() {
  const Ref<IHL7XCN> xcn = Supports<IHL7XCN>(FirstValue());
  return xcn ? XCNToDisplayText(xcn, false, true, false, false, false) : "Invalid XCN";
}

std::string TOBXValueDisplay::GetXPNText() {
  const Ref<IHL7XPN> xpn = Supports<IHL7XPN>(FirstValue());
  return xpn ? XPNToDisplayText(xpn) : "Invalid XPN";
}

std::string TOBXValueDisplay::GetXADText() {
  const Ref<IHL7XAD> xad = Supports<IHL7XAD>(FirstValue());
  return xad ? XADToDisplayText(xad, false) : "Invalid XAD";
}

std::string TOBXValueDisplay::GetXTNText() {
  const Ref<IHL7XTN> xtn = Supports<IHL7XTN>(FirstValue());
  return xtn ? XTNToDisplayText(xtn) : "Invalid XTN";
}

std::string TOBXValueDisplay::GetAbnormalFlagsText() {
  std::string text;
  for (int i = 0, n = FOBX->GetAbnormal_FlagsCount(); i < n; ++i) {
    // The comma depends on the position and not on the content, so an empty first flag followed by
    // "H" gives ",H".
    if (i) text += ',';
    text += FOBX->GetAbnormal_Flags(i);
  }
  return text;
}

bool TOBXValueDisplay::IsAbnormal() {
  if (FOBX->GetAbnormal_FlagsCount() == 0) return false;
  const std::string flag = TrimControls(FirstFlag(FOBX));
  // Only the first flag decides: "H" is abnormal, while "N" followed by "H" is not.
  return !flag.empty() && flag != "N" && flag != "S";
}

bool TOBXValueDisplay::IsCorrected() { return SameText(FOBX->GetObserv_Results_Status(), "C"); }

std::string TOBXValueDisplay::GetObservationDateText() {
  return FormatHL7DateSafe(FOBX->GetDate_Of_Observation(), "d.m.yyyy hh:nn");
}

std::string TOBXValueDisplay::GetCECodeText() {
  // A value of another type gives an empty text here, before the cast. The cast error can arise
  // only when the type reads as CE but the value object is none.
  if (ValueTypeReadAs(FOBX->GetValue_Type()) != "CE") return {};
  const Ref<IHL7CE> ce = CastCE(FirstValue());
  return "(" + ce->GetIdentifier() + ":" + ce->GetNameOfCodingSystem() + ")";
}

// The first match wins, so an archetype heading stays one whatever its value type, and the Snomed
// classes are reached only when no heading or cluster rule applies.
std::string TOBXValueDisplay::GetRowClass() {
  if (IsArchetypeOBX(FOBX)) return " class=\"dataheading\";";
  const Ref<IHL7CE> id = FOBX->GetObservation_Identifier();
  const std::string alternate = id ? id->GetAlternateIdentifier() : std::string();
  if (alternate == "CLUSTER") return " class=\"cluster\";";
  if (alternate == "ITEM_TREE") return " class=\"dataheading\";";
  // This identifier needs a CE value, whatever the value type says, else the cast error is raised.
  // An empty text returns no class at all and does not go on to the Snomed rule.
  if (id && id->GetIdentifier() == "116680003")
    return CastCE(FirstValue())->GetText().empty() ? std::string() : " class=\"dataheading\";";
  if (ValueTypeReadAs(FOBX->GetValue_Type()) == "CE")
    return std::string(" class=\"Snomed") + (FOBX->GetObservation_SubID().size() > 1 ? "1" : "") + "\"; ";
  return {};
}

std::string TOBXValueDisplay::GetNameHTML(bool ShowAlways) {
  const Ref<IHL7CE> id = FOBX->GetObservation_Identifier();
  const std::string text = id ? id->GetText() : std::string();
  // These tests come before ShowAlways, so such names stay empty even when the caller asks for
  // them always.
  if (SameText(text, "Interpretation") || SameText(text, "Report")) return {};
  if (id && IsLineLOINCCode(id->GetIdentifier())) return {};
  if (ShowAlways || !FOBX->GetObservation_SubID().empty()) return TextToHTML(text, false, false);
  return "&nbsp;";
}

std::string TOBXValueDisplay::GetSubIdMarker() {
  const std::string subId = FOBX->GetObservation_SubID();
  if (subId.empty()) return {};
  // Only the first character counts: "2.1" gives the marker for 2 and "12" the one for 1. A letter
  // counts as 0 and gives no marker. From 4 to 9 the digit itself is shown beside the sign.
  const int digit = subId[0] >= '0' && subId[0] <= '9' ? subId[0] - '0' : 0;
  switch (digit) {
    case 0: return {};
    case 1: return "<span class=\"SUBID1\"><font color=\"white\">&dagger;</font></span>&nbsp;";
    case 2: return "<span class=\"SUBID2\"><font color=\"white\">&Dagger;</font></span>&nbsp;";
    case 3: return "<span class=\"SUBID3\"><font color=\"white\">&sect;</font></span>&nbsp;";
    default:
      return "<span class=\"SUBID4\"><font color=\"purple\">&sect;" + std::string(1, subId[0]) +
             "</font></span>&nbsp;";
  }
}

// With a Step of 0.1, "3.5-5.0" gives 3.5 and 5.0, ">5" gives 5.1 up to the largest 32-bit
// integer, and "<5" gives 0 to 4.9. Step touches only the bounds written with a sign.
bool ParseReferenceRange(std::string_view Text, double& Low, double& High, double Step) {
  if (Trim(Text) == "%") {
    Low = 0;
    High = 100;
  } else if (Text.find('-') != std::string_view::npos) {
    Low = FloatOr(TextBefore('-', Text), 0);
    High = FloatOr(TextAfter('-', Text), 0);
  } else if (Text.find('>') != std::string_view::npos) {
    Low = FloatOr(TextAfter('>', Text), 0) + Step;
    High = 2147483647;
  } else if (Text.find('<') != std::string_view::npos) {
    Low = 0;
    High = FloatOr(TextAfter('<', Text), 2147483647) - Step;
  }
  // A text of no known form reaches this line with the caller's own bounds, so Low and High must
  // be set before the call. "5-5" gives false, since its bounds are equal.
  return std::fabs(High - Low) > 1e-12;
}

std::string PITTextToDisplayText(std::string_view Text) {
  static constexpr std::pair<std::string_view, char> kMarkers[] = {
      {"~FG04~", 14}, {"~FG99~", 15}, {"~FG00~", 15}, {"~FG01~", 18}, {"~SBLD~", 2},
      {"~EBLD~", 3},  {"~SUND~", 16}, {"~EUND~", 17}, {"~SBLK~", 18}, {"~EBLK~", 15}};
  std::string out;
  for (const std::string& line : SplitTextLines(Text)) {
    int code = 0;
    auto [stop, ec] = std::from_chars(line.data(), line.data() + std::min<size_t>(line.size(), 3), code);
    // All of the first three characters must be digits of the code. An empty line fails the read
    // and also gets 0, which drops it.
    if (ec != std::errc() || stop != line.data() + std::min<size_t>(line.size(), 3)) code = 0;
    // The text starts after the three digits and one separator, so "301 Text" keeps "Text". A 309
    // line gives only a line break, as does a 301 line without text; a 311 line without text is
    // dropped.
    if (line.size() >= 5 && (code == 301 || code == 311)) {
      std::string kept = line.substr(4);
      if (kept.find('~') != std::string::npos)
        for (const auto& [marker, c] : kMarkers) ReplaceNoCase(kept, marker, c);
      out += kept;
    } else if (code != 309 && code != 301) {
      continue;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace qv
