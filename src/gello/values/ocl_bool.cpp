/*
 * Evaluates three-valued logic by table lookup: each binary connective turns its two operands into
 * one slot number and reads the answer from its own nine-entry table, while negation is built on
 * exclusive or.
 */
#include "gello/values/ocl_bool.h"

#include "platform/text_case.h"

namespace qv {

namespace {

constexpr TOCLBool U = TOCLBool::oclUnknown, F = TOCLBool::oclFalse, T = TOCLBool::oclTrue;

// Rows: left operand Unknown, False, True; columns the right operand.
constexpr TOCLBool AndTable[9] = {U, F, U, F, F, F, U, F, T};
constexpr TOCLBool OrTable[9] = {U, U, T, U, F, T, T, T, T};
constexpr TOCLBool XorTable[9] = {U, U, U, U, F, T, U, T, F};
constexpr TOCLBool ImpliesTable[9] = {U, U, T, T, T, T, U, F, T};

// The left operand picks the row and the right one the column: False with True gives 1 * 3 + 2 =
// 5, which holds True in OrTable and False in AndTable.
int Index(TOCLBool a, TOCLBool b) {
  const int x = static_cast<int>(a), y = static_cast<int>(b);
  // Only the three values have entries; anything else counts as Unknown.
  return (x > 2 ? 0 : x) * 3 + (y > 2 ? 0 : y);
}

}  // namespace

TOCLBool OCLAnd(TOCLBool a, TOCLBool b) { return AndTable[Index(a, b)]; }
TOCLBool OCLOr(TOCLBool a, TOCLBool b) { return OrTable[Index(a, b)]; }
TOCLBool OCLXor(TOCLBool a, TOCLBool b) { return XorTable[Index(a, b)]; }
TOCLBool OCLImplies(TOCLBool a, TOCLBool b) { return ImpliesTable[Index(a, b)]; }
// Exclusive or with True swaps False and True and leaves Unknown as it is.
TOCLBool OCLNot(TOCLBool a) { return OCLXor(a, T); }

std::string OCLBoolToStr(TOCLBool a) {
  switch (a) {
    case TOCLBool::oclFalse: return "False";
    case TOCLBool::oclTrue: return "True";
    default: return "Unknown";
  }
}

// Returns an int so that -1 can mean no match; test for it before casting back to TOCLBool.
int StrToOCLBool(const std::string& text) {
  if (SameText(text, "Unknown")) return static_cast<int>(U);
  if (SameText(text, "False")) return static_cast<int>(F);
  if (SameText(text, "True")) return static_cast<int>(T);
  return -1;
}

}  // namespace qv
