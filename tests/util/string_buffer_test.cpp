/*
 * Pins down the growth arithmetic and the text ownership of TStringBuffer, and the flushing of
 * TEventStringBuffer. The tests for the first append text and compare capacity, grow count and
 * length with numbers worked out by hand; several rely on the text from GetText staying valid
 * while the buffer goes on growing. Those for the second collect what the handler receives and
 * check what stays in the buffer.
 */
#include "util/string_buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

TEST(StringBuffer, RejectsBadSizes) {
  EXPECT_THROW(TStringBuffer(0, 20), std::logic_error);
  // A step of 10 is refused and 11 is accepted below. Reset makes no such check.
  EXPECT_THROW(TStringBuffer(10, 10), std::logic_error);
  EXPECT_NO_THROW(TStringBuffer(1, 11));
}

TEST(StringBuffer, GrowsByIncreasingSteps) {
  TStringBuffer B(10, 20);
  std::vector<int32_t> Capacities{B.Capacity()};
  for (int I = 0; I < 100; ++I) {
    B.AppendChar(char('a' + I % 26));
    if (B.Capacity() != Capacities.back()) Capacities.push_back(B.Capacity());
  }
  // Each growth adds 20 more than the last: 10, then +20 = 30, +40 = 70, +60 = 130, which holds
  // the 100 characters.
  EXPECT_EQ(Capacities, (std::vector<int32_t>{10, 30, 70, 130}));
  EXPECT_EQ(B.Capacity(), 130);
  EXPECT_EQ(B.GetGrowCount(), 3);
  EXPECT_EQ(B.Length(), 100);
}

TEST(StringBuffer, AppendGrowsUntilTheTextFits) {
  TStringBuffer B(10, 20);
  B.Append(std::string(75, 'x'));  // needs 10 + 20 + 40 + 60
  EXPECT_EQ(B.Capacity(), 130);
  EXPECT_EQ(B.GetGrowCount(), 3);
  EXPECT_EQ(B.CopyText(), std::string(75, 'x'));
}

TEST(StringBuffer, EmptyAndNonPositiveAppendsChangeNothing) {
  TStringBuffer B(10, 20);
  B.Append("");
  const char Bytes[] = "abc";
  B.AppendBytes(Bytes, 0);
  B.AppendBytes(Bytes, -5);
  B.AppendBuffer(Bytes, 0);
  EXPECT_EQ(B.Length(), 0);
  EXPECT_EQ(B.Capacity(), 10);
  EXPECT_EQ(B.GetGrowCount(), 0);
  // A negative count is an error here, while AppendBytes above ignores it.
  EXPECT_THROW(B.AppendBuffer(Bytes, -1), std::logic_error);
  B.AppendBytes(Bytes, 2);
  B.AppendLine("z");
  EXPECT_EQ(B.CopyText(), "abz\r\n");
}

TEST(StringBuffer, GetTextHandsOutStorageThatLaterAppendsLeaveAlone) {
  TStringBuffer B(10, 20);
  B.Append("hello");
  const std::string& Given = B.GetText();
  const char* Storage = Given.data();
  EXPECT_EQ(Given, "hello");
  // GetText cuts the storage to the text, so the capacity falls from 10 to the 5 characters of
  // "hello".
  EXPECT_EQ(B.Capacity(), 5);
  EXPECT_EQ(B.GetText().data(), Storage);  // no copy, asked twice
  B.AppendChar('!');
  // The full storage grows by the first step of 20, in new storage, since the old one belongs to
  // Given.
  EXPECT_EQ(B.Capacity(), 5 + 20);
  EXPECT_EQ(B.GetGrowCount(), 1);
  EXPECT_EQ(Given, "hello");
  EXPECT_EQ(Given.data(), Storage);
  B.Append(std::string(100, 'y'));
  EXPECT_EQ(Given, "hello");
  EXPECT_EQ(B.CopyText(), "hello!" + std::string(100, 'y'));
  const std::string& Second = B.GetText();
  // Handing out a second text must leave the first one alive and unchanged.
  EXPECT_EQ(Given, "hello");
  EXPECT_EQ(Second, B.CopyText());
}

TEST(StringBuffer, CopyTextLeavesTheStorage) {
  TStringBuffer B(10, 20);
  B.Append("abc");
  EXPECT_EQ(B.CopyText(), B.CopyText());
  // Unlike GetText, copying does not shrink the capacity to 3.
  EXPECT_EQ(B.Capacity(), 10);
}

TEST(StringBuffer, MarkMeasuresWhatWasAppended) {
  TStringBuffer B(10, 20);
  B.Append("12345");
  B.SetMark();
  B.Append("abc");
  // The mark stands at 5 and the length is now 8.
  EXPECT_EQ(B.GetLengthSinceMark(), 3);
}

TEST(StringBuffer, ResetStartsAgain) {
  TStringBuffer B(10, 20);
  B.Append(std::string(50, 'x'));
  B.SetMark();
  B.Reset(4, 30);
  EXPECT_EQ(B.Length(), 0);
  EXPECT_EQ(B.Capacity(), 4);
  EXPECT_EQ(B.GetGrowCount(), 0);
  EXPECT_EQ(B.GetLengthSinceMark(), 0);
  B.Append("abcde");
  // The fifth character outgrows the 4 given to Reset, and the first growth adds the new step: 4 +
  // 30.
  EXPECT_EQ(B.Capacity(), 34);
  EXPECT_EQ(B.CopyText(), "abcde");
}

// Reset takes its sizes as given; a step that cannot make room is refused
// when the text outgrows the storage, by a character as by a string.
TEST(StringBuffer, AResetWithoutAStepRefusesToOutgrowItsStorage) {
  // A step of 0 would never make room and -20 would shrink the storage, so growing until the text
  // fits could not end.
  for (int32_t Step : {0, -20}) {
    TStringBuffer B(10, 20);
    B.Reset(3, Step);
    B.Append("abc");
    EXPECT_THROW(B.AppendChar('d'), std::logic_error) << Step;
    EXPECT_THROW(B.Append("d"), std::logic_error) << Step;
    // A refused append leaves the earlier text whole.
    EXPECT_EQ(B.CopyText(), "abc") << Step;
  }
}

TEST(EventStringBuffer, FlushesWhenFullAndOnRequest) {
  TEventStringBuffer B(4);
  std::vector<std::string> Flushed;
  B.OnFlush = [&](TEventStringBuffer& Sender, const std::string& Text) {
    EXPECT_EQ(&Sender, &B);
    Flushed.push_back(Text);
  };
  for (char C : std::string("abcdefghij")) B.AppendChar(C);
  EXPECT_EQ(Flushed, (std::vector<std::string>{"abcd", "efgh"}));
  EXPECT_EQ(B.GetText(), "ij");
  B.Flush();
  EXPECT_EQ(Flushed, (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_TRUE(B.IsEmpty());
  B.Flush();
  // Flushing an empty buffer does not call the handler.
  EXPECT_EQ(Flushed.size(), 3u);
}

TEST(EventStringBuffer, WorksWithoutHandler) {
  TEventStringBuffer B(2);
  for (char C : std::string("abcde")) B.AppendChar(C);
  // Full pieces "ab" and "cd" are dropped when nobody takes them.
  EXPECT_EQ(B.GetText(), "e");
}

}  // namespace
}  // namespace qv
