#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "xml/ts_buffer_stream.h"
#include "xml/xml_writer.h"

namespace qv::test {
namespace {

// A stream over a string; Limit caps what one Write takes, Room what all
// writes take together, to make it fail.
class TMemStream : public TStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override {
    const int64_t N = std::max<int64_t>(0, std::min<int64_t>(Count, int64_t(Data.size()) - Pos));
    std::memcpy(Buffer, Data.data() + Pos, size_t(N));
    Pos += N;
    ++Reads;
    return N;
  }
  int64_t Write(const void* Buffer, int64_t Count) override {
    const int64_t N = std::min({Count, Limit, Room});
    Room -= N;
    if (Pos + N > int64_t(Data.size())) Data.resize(size_t(Pos + N));
    std::memcpy(Data.data() + Pos, Buffer, size_t(N));
    Pos += N;
    ++Writes;
    return N;
  }
  int64_t Seek(int64_t Offset, int32_t Origin) override {
    Pos = Origin == soBeginning ? Offset : Origin == soCurrent ? Pos + Offset : int64_t(Data.size()) + Offset;
    return Pos;
  }
  int64_t Size() override { return int64_t(Data.size()); }
  std::string Data;
  int64_t Pos = 0, Limit = INT64_MAX, Room = INT64_MAX;
  int Reads = 0, Writes = 0;
};

class BufferStream : public ::testing::Test {
 protected:
  void SetUp() override { TS_BufferStream::BufferSize = 8; }
  void TearDown() override { TS_BufferStream::BufferSize = 65536; }
  TMemStream mem;
};

TEST(BufferStreamSize, IsSixtyFourK) { EXPECT_EQ(TS_BufferStream::BufferSize, 65536u); }

TEST_F(BufferStream, WritesInBufferfulsAndFlushesOnDestruction) {
  int flushes = 0;
  {
    TS_BufferStream s(&mem);
    s.OnFlush = [&](TS_BufferStream&) { ++flushes; };
    EXPECT_EQ(s.Write("0123456789abcdefXYZ", 19), 19);
    EXPECT_EQ(mem.Data, "0123456789abcdef");  // two full buffers went out
    EXPECT_EQ(s.State(), TS_BufferStream::TState::Writing);
    EXPECT_EQ(s.Position(), 19);
  }
  EXPECT_EQ(mem.Data, "0123456789abcdefXYZ");
  EXPECT_EQ(flushes, 3);
}

TEST_F(BufferStream, ReadsAheadPutsBackAndSeeks) {
  mem.Data = "abcdefghijklmnopqrstuvwxyz";
  TS_BufferStream s(&mem);
  char buf[32] = {};
  EXPECT_EQ(s.Read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_EQ(s.Position(), 3);
  s.PutBack('C');
  EXPECT_EQ(s.Read(buf, 12), 12);
  EXPECT_EQ(std::string(buf, 12), "Cdefghijklmn");
  EXPECT_EQ(s.Seek(2, TStream::soEnd), 24);
  EXPECT_EQ(s.Read(buf, 10), 2);
  EXPECT_EQ(std::string(buf, 2), "yz");
  EXPECT_EQ(s.Seek(-4, TStream::soCurrent), 22);
  // Writing after reading goes to the logical position.
  EXPECT_EQ(s.Write("!!", 2), 2);
  EXPECT_TRUE(s.Flush());
  EXPECT_EQ(mem.Data, "abcdefghijklmnopqrstuv!!yz");
}

TEST_F(BufferStream, FailuresAreReported) {
  TS_BufferStream s(&mem);
  try {
    s.Seek(0, 7);
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "S_InvalidOrigin");
  }
  EXPECT_THROW(s.PutBack('x'), EPutBackOverFlow);
  mem.Limit = 2;
  EXPECT_EQ(s.Write("abc", 3), 3);
  try {
    s.Seek(0, TStream::soBeginning);
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "S_SeekError");
  }
  // A writer over a stream that takes too little does not pass it off as written.
  TS_BufferStream t(&mem);
  TXMLStreamWriter w(&t, 0);
  EXPECT_THROW(w.WriteString("0123456789"), EStreamError);
}

// A flush that fails inside a write: the write answers what the sink took
// of its bytes, never bytes the failed flush dropped (buffer of 8).
TEST_F(BufferStream, AFailedFlushInAWriteCountsOnlyWhatTheSinkTook) {
  struct TCase {
    const char* name;
    std::string before;  // written (and buffered) first, with room to spare
    std::string data;
    int64_t room;        // what the sink takes from then on
    int64_t accepted;
    std::string sunk;
  } cases[] = {
      {"a full buffer, sink refuses all", "", "01234567", 0, 0, ""},
      {"a full buffer, sink takes three", "", "01234567", 3, 3, "012"},
      {"earlier bytes fill the rest, sink refuses", "abc", "01234", 0, 0, ""},
      {"sink takes the earlier bytes and one more", "abc", "01234", 4, 1, "abc0"},
      {"second buffer half taken", "", "0123456789abcdefXY", 12, 12, "0123456789ab"},
      {"no flush needed", "", "0123", 0, 4, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMemStream sink;
    TS_BufferStream s(&sink);
    ASSERT_EQ(s.Write(c.before.data(), int64_t(c.before.size())), int64_t(c.before.size()));
    sink.Room = c.room;
    EXPECT_EQ(s.Write(c.data.data(), int64_t(c.data.size())), c.accepted);
    EXPECT_EQ(sink.Data, c.sunk);
  }
  // The XML writer's short-write check fires on a write that exactly fills
  // the buffer of a sink that fails.
  TMemStream failing;
  failing.Room = 0;
  TS_BufferStream s(&failing);
  TXMLStreamWriter w(&s, 0);
  try {
    w.WriteString("<a></a>/");
    ADD_FAILURE() << "the failed write passed for written";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

TEST_F(BufferStream, StreamWriterWritesBytesAndCrLf) {
  {
    TS_BufferStream s(&mem);
    TXMLStreamWriter w(&s, 1);
    w.WriteString("<a>");
    w.WriteString("");
    w.WriteNewLine();
    w.WriteChar('x');
  }
  EXPECT_EQ(mem.Data, "<a>\r\nx");
}

}  // namespace
}  // namespace qv::test
