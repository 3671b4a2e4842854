// The writers an XML object writes its text to: into a string buffer, or
// into a buffered stream.
#pragma once

#include <string>
#include <string_view>

#include "util/string_buffer.h"
#include "xml/ts_buffer_stream.h"

namespace qv {

class TXMLWriter : public TObject {
 public:
  virtual void WriteChar(char C) = 0;
  // CR LF.
  virtual void WriteNewLine() = 0;
  virtual void WriteString(std::string_view S) = 0;
  // The option of GetXMLFmt; it does not change the text.
  int32_t Option = 0;
};

class TXMLStringWriter : public TXMLWriter {
 public:
  TXMLStringWriter(int32_t InitialSize, int32_t GrowBy) : Buffer(InitialSize, GrowBy) {}
  void WriteChar(char C) override { Buffer.AppendChar(C); }
  void WriteNewLine() override { Buffer.Append("\r\n"); }
  void WriteString(std::string_view S) override { Buffer.Append(S); }
  // The text written so far.
  std::string GetText() const { return Buffer.CopyText(); }
  // The same, handing out the buffer's storage without a copy.
  const std::string& TakeText() { return Buffer.GetText(); }

 private:
  TStringBuffer Buffer;
};

// Raises EStreamError when the stream takes fewer bytes than written.
class TXMLStreamWriter : public TXMLWriter {
 public:
  TXMLStreamWriter(TS_BufferStream* Stream, int32_t AOption) : Stream(Stream) { Option = AOption; }
  void WriteChar(char C) override { Put(&C, 1); }
  void WriteNewLine() override { Put("\r\n", 2); }
  void WriteString(std::string_view S) override {
    if (!S.empty()) Put(S.data(), S.size());
  }

 private:
  void Put(const char* P, size_t N) {
    if (Stream->Write(P, static_cast<int64_t>(N)) != static_cast<int64_t>(N)) throw EStreamError("Stream write error");
  }
  TS_BufferStream* Stream;
};

}  // namespace qv
