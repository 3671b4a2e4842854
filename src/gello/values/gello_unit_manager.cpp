/*
 * Compares, normalises and describes unit texts against three tables that the constructor fills
 * and the queries only read. Equivalences stay whole, sorted rows that SameUnits finds by binary
 * search; the other two tables are split into name and value pairs that Lookup scans in order.
 * Texts are put in upper case before a table is consulted, as the names in the rows are.
 */
#include "gello/values/gello_unit_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

const char* const kEquivalences[] = {
    "X10*9/L=X10*9/L",     "10*9/L=X10*9/L",  "10^9/L=X10*9/L", "X 10^9/L=X10*9/L", "X10=X10*9/L",
    "THOUSAND/UL=X10*9/L", "X10*12/L=X10*12/L", "X 10^12/L=X10*12/L", "X10^12/L=X10*12/L", "X10=X10*12/L",
    "FL=FL",               "FEMTOL=FL",       "FEMTO L=FL",
};

const char* const kCanonical[] = {
    "X10*9/L=10^9/L",  "10*9/L=10^9/L",     "X 10^9/L=10^9/L",  "X10=10^9/L", "THOUSAND/UL=10^9/L", "X10*12/L=10^12/L",
    "X 10^12/L=10^12/L", "X10^12/L=10^12/L", "X10=10^12/L",     "FL=fL",      "FEMTOL=fL",          "FEMTO L=fL",
};

const char* const kDisplayNames[] = {
    "L=Litres",  "ML=MilliLitres", "KG=Kilograms", "GM=Grams", "GR=Grains", "K=Kelvin",
    "C=Celsius", "F=Fahrenheit",   "S=Seconds",    "HR=Hours", "D=Days",    "DAY=Days",
    "M=Months",  "Y=Years",        "M=Minutes",    "MSEC=Milliseconds", "W=Weeks",
};

// Splits at the first '='; a row without one becomes a name with an empty value.
std::pair<std::string, std::string> SplitRow(const std::string& Row) {
  const size_t eq = Row.find('=');
  return {Row.substr(0, eq), eq == std::string::npos ? std::string() : Row.substr(eq + 1)};
}

}  // namespace

TUnitManager::TUnitManager() {
  for (const char* row : kEquivalences) {
    // Inserting at the lower bound keeps the list sorted, which binary_search in SameUnits relies
    // on. An equal row would sit exactly at that place, so one comparison detects a duplicate.
    auto at = std::lower_bound(FEquivalences.begin(), FEquivalences.end(), std::string(row));
    if (at != FEquivalences.end() && *at == row) throw std::runtime_error("String list does not allow duplicates");
    FEquivalences.insert(at, row);
  }
  for (const char* row : kCanonical) FCanonical.push_back(SplitRow(row));
  for (const char* row : kDisplayNames) FDisplayNames.push_back(SplitRow(row));
}

const std::string* TUnitManager::Lookup(const TRows& Rows, const std::string& Name) {
  // The first matching row wins, so the order of rows matters.
  for (const auto& [name, value] : Rows)
    if (SameText(name, Name)) return &value;
  return nullptr;
}

bool TUnitManager::SameUnits(const std::string& A, const std::string& B) {
  if (SameText(Trim(A), Trim(B))) return true;
  const std::string a = AsciiUpper(A);
  const std::string b = AsciiUpper(B);
  // A row holds one order of the pair, so both are tried. Rows are not chained: two texts that
  // each pair with a third match only if a row joins them directly.
  return std::binary_search(FEquivalences.begin(), FEquivalences.end(), a + "=" + b) ||
         std::binary_search(FEquivalences.begin(), FEquivalences.end(), b + "=" + a);
}

std::string TUnitManager::NormaliseUnits(const std::string& Text) {
  const std::string* found = Lookup(FCanonical, AsciiUpper(Text));
  return found ? *found : Text;
}

// Text must not be the same string as either output, since both are cleared before it is read.
// "mL/hr" gives "MilliLitres" and "Hours"; a part with no display name stays in upper case, so
// "mg" gives "MG" and an empty denominator.
void TUnitManager::DescribeUnits(const std::string& Text, std::string& Numerator, std::string& Denominator) {
  Numerator.clear();
  Denominator.clear();
  const size_t slash = Text.find('/');
  Numerator = AsciiUpper(Trim(Text.substr(0, slash)));
  if (slash != std::string::npos) Denominator = AsciiUpper(Trim(Text.substr(slash + 1)));
  for (std::string* part : {&Numerator, &Denominator})
    if (!part->empty())
      if (const std::string* name = Lookup(FDisplayNames, *part)) *part = *name;
}

Ref<IUnitManager> GetUnitManager() {
  static const Ref<IUnitManager> manager = MakeRef<TUnitManager>();
  return manager;
}

}  // namespace qv
