/*
 * Drives TJSONEncoder call by call and compares the finished text with a literal, so spacing and
 * separators count as much as values. An encoder built on a parent writes into the parent's text,
 * while a root owns its own. The float tests cover the number format, and one of them changes the
 * process locale and restores it.
 */
#include "util/json_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

namespace qv {
namespace {

TEST(JSONEncoder, WritesMembersWithSeparators) {
  TJSONEncoder J;
  J.BeginObject();
  J.WriteString("a", "x");
  J.WriteInteger("b", 5);
  J.WriteBoolean("c", true);
  J.WriteNull("d");
  // The magnitude of INT64_MIN does not fit in an int64_t, so a writer that negates before
  // printing digits would overflow here.
  J.WriteInteger("e", INT64_MIN);
  J.EndObject();
  EXPECT_EQ(J.GetText(), R"({"a":"x", "b":5, "c":true, "d":null, "e":-9223372036854775808})");
}

TEST(JSONEncoder, EscapesQuotedText) {
  // The text with the zero byte is built with its length, 3; from a plain literal it would end
  // before its first byte.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"\t\"\\\x01", R"("\t\"\\\u0001")"},
      {"\b\f\n\r", R"("\b\f\n\r")"},
      {std::string("\0\x0B\x1F", 3), R"("\u0000\u000b\u001f")"},
      {"a/b \x7F", "\"a/b \x7F\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
      {"caf\xE9", "\"caf\xC3\xA9\""},  // a stray 8-bit byte is read as Windows-1252
      {"", "\"\""}};
  for (const auto& [Value, Want] : Cases) {
    TJSONEncoder J;
    // An empty name writes the bare value without a colon, the form array elements need.
    J.WriteString("", Value);
    EXPECT_EQ(J.GetText(), Want);
  }
  TJSONEncoder J;
  J.WriteString("k\"\n", "v");
  EXPECT_EQ(J.GetText(), R"("k\"\n":"v")");
}

TEST(JSONEncoder, ChildrenShareTheBuffer) {
  TJSONEncoder Root;
  Root.BeginObject();
  Root.WriteName("r");
  {
    TJSONEncoder Child(&Root);
    Child.BeginObject();
    Child.EndObject();
  }
  Root.WriteName("list");
  {
    TJSONEncoder Arr(&Root);
    Arr.BeginArray();
    TJSONEncoder Elem(&Arr);
    for (int I = 0; I < 3; ++I) {
      if (I > 0) Arr.WriteSeparator();
      Elem.Reset();  // leaves the shared text alone
      Elem.BeginObject();
      Elem.WriteInteger("i", I);
      Elem.WriteString("s", "v");
      Elem.EndObject();
    }
    Arr.EndArray();
  }
  Root.WriteString("", "tail");
  Root.EndObject();
  EXPECT_EQ(Root.GetText(),
            R"({"r":{}, "list":[{"i":0, "s":"v"}, {"i":1, "s":"v"}, {"i":2, "s":"v"}], "tail"})");
}

// Arrays of objects: a separator before every element, or before every
// element but the first, both give one ", " between elements.
TEST(JSONEncoder, SeparatorsBetweenChildElements) {
  for (bool BeforeFirst : {false, true}) {
    TJSONEncoder Arr;
    Arr.BeginArray();
    for (int I = 0; I < 3; ++I) {
      // With BeforeFirst the call at I = 0 comes right after "[" and must write nothing, or the
      // text would start "[, 0".
      if (I > 0 || BeforeFirst) Arr.WriteSeparator();
      TJSONEncoder Elem(&Arr);
      Elem.WriteInteger("", I);
    }
    Arr.EndArray();
    EXPECT_EQ(Arr.GetText(), "[0, 1, 2]") << BeforeFirst;
  }
}

TEST(JSONEncoder, ResetOfTheRootEmptiesIt) {
  TJSONEncoder J;
  J.WriteInteger("a", 1);
  J.Reset();
  J.WriteInteger("b", 2);
  EXPECT_EQ(J.GetText(), R"("b":2)");
  J.GetBuffer().Append(" raw");
  EXPECT_EQ(J.GetText(), R"("b":2 raw)");
}

TEST(JSONEncoder, FloatsAreValidJsonNumbers) {
  // Fifteen significant digits are kept: 123456789012345 stays plain, 1e15 takes an exponent.
  // Infinity (1e308 * 10) and NaN have no JSON number and become null.
  const std::vector<std::pair<double, const char*>> Cases = {
      {0.0, "0"},          {-0.0, "0"},           {1.5, "1.5"},
      {-2.25, "-2.25"},    {0.1, "0.1"},          {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},     {1e15, "1E15"},
      {1.5e20, "1.5E20"},  {0.0001, "0.0001"},    {1.5e-5, "1.5E-5"},
      {2.5e-300, "2.5E-300"}, {1e308 * 10, "null"}, {std::nan(""), "null"}};
  for (const auto& [V, Want] : Cases) EXPECT_EQ(JSONFloatText(V), Want) << V;
  TJSONEncoder J;
  J.WriteFloat("f", 2.5);
  J.WriteFloat("", -1e-7);
  EXPECT_EQ(J.GetText(), R"("f":2.5, -1E-7)");
}

TEST(JSONEncoder, FloatsKeepThePointUnderACommaLocale) {
  const char* Names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
  const char* Found = nullptr;
  // Copied into a string because later setlocale calls may overwrite the text the pointer refers
  // to.
  const std::string Saved = std::setlocale(LC_ALL, nullptr);
  for (const char* N : Names)
    if (std::setlocale(LC_ALL, N)) {
      Found = N;
      break;
    }
  if (!Found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::locale SavedGlobal = std::locale::global(std::locale(Found));
  TJSONEncoder J;
  J.WriteFloat("f", 1234.5);
  const std::string Text = J.GetText();
  // Setting a named global locale also sets the C locale, so the saved C locale goes back last.
  std::locale::global(SavedGlobal);
  std::setlocale(LC_ALL, Saved.c_str());
  EXPECT_EQ(Text, R"("f":1234.5)");
}

}  // namespace
}  // namespace qv
