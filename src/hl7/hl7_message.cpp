#include "hl7/hl7_message.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unistd.h>

#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/file_text.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {

std::string ListIndexError(int32_t index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

namespace {

// Name, field separator, four encoding characters, field separator.
constexpr size_t kHeaderLength = 9;

// Delimiters are nearly always one character.
inline bool SameDelimiter(const std::string& a, const std::string& b) {
  return a.size() == b.size() && (a.size() == 1 ? a[0] == b[0] : a == b);
}

bool IsHeaderName(std::string_view name) { return name == "MSH" || name == "FHS" || name == "BHS"; }

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

bool IsSegmentIdChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A line that cannot begin a segment: its first three characters are no
// segment name and no field separator follows them.
bool IsContinuation(std::string_view line, char fieldSep) {
  if (line.size() < 4 || line[3] == fieldSep || IsBlankLine(line)) return false;
  return !(IsSegmentIdChar(line[0]) && IsSegmentIdChar(line[1]) && IsSegmentIdChar(line[2]));
}

// The lines of a text, one at a time: a line ends at CR, LF or CR LF; NUL
// ends the text. Each line is found as it is parsed, while its bytes are in
// the caches, sixteen characters at a time.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : b_(text.data()), n_(text.size()) {}
  // The next line; false at the end of the text.
  bool Next(std::string_view& line) {
    if (start_ >= n_) return false;
    size_t k = start_;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    // CR, LF and NUL are the only characters below 14 in most texts: sixty-
    // four characters holding none below 14 are passed with one compare
    // each; where one is, they are looked at sixteen at a time.
    const __m128i thirteen = _mm_set1_epi8(13);
    const auto low = [thirteen](const char* p) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      return _mm_cmpeq_epi8(_mm_min_epu8(v, thirteen), v);
    };
    while (k + 16 <= n_) {
      if (k + 64 <= n_ &&
          !_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low(b_ + k), low(b_ + k + 16)),
                                          _mm_or_si128(low(b_ + k + 32), low(b_ + k + 48))))) {
        k += 64;
        continue;
      }
      for (const size_t stop = std::min(k + 64, n_); k + 16 <= stop; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b_ + k));
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
        if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(any)))
          return End(k + static_cast<size_t>(__builtin_ctz(bits)), line);
      }
    }
#endif
    for (; k < n_; ++k) {
      const char c = b_[k];
      if (c == '\r' || c == '\n' || c == '\0') return End(k, line);
    }
    line = std::string_view(b_ + start_, n_ - start_);
    start_ = n_;
    return true;
  }

 private:
  // The line ends at i, with a line break or NUL.
  bool End(size_t i, std::string_view& line) {
    const char c = b_[i];
    line = std::string_view(b_ + start_, i - start_);
    if (c == '\0') {  // the text ends here; a line before it still counts
      const bool any = i > start_;
      start_ = n_ = i;
      return any;
    }
    start_ = i + 1;
    if (c == '\r' && start_ < n_ && b_[start_] == '\n') ++start_;
    return true;
  }

  const char* b_;
  size_t n_, start_ = 0;
};

// Where the next line that is not blank starts, after where reader stands
// (it is left as it was); null when there is none.
const char* NextNonBlankLine(TLineReader reader) {
  std::string_view line;
  while (reader.Next(line))
    if (!IsBlankLine(line)) return line.data();
  return nullptr;
}

// The lines of text as the segments are ended: by CR, or by LF where no CR
// is (a CR LF pair counts once).
size_t LineCount(std::string_view text) {
  if (text.empty()) return 1;
  const auto count = [text](char c) {
    size_t n = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)))); ++p)
      ++n;
    return n;
  };
  const size_t cr = count('\r');
  return (cr ? cr : count('\n')) + 1;
}

// The rest of the stream, in one buffer of its size where the stream can
// tell it.
std::string ReadAll(std::istream& in) {
  std::string text;
  const std::streampos at = in.tellg();
  if (at != std::streampos(-1) && in.seekg(0, std::ios::end)) {
    const std::streampos end = in.tellg();
    if (end != std::streampos(-1) && end > at) text.reserve(static_cast<size_t>(end - at));
    in.seekg(at);
  }
  in.clear(in.rdstate() & ~std::ios::failbit);
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
  return text;
}

// Where in a file's text byte at lies, as the user finds it in an editor;
// source names the file.
std::string FilePosition(const std::string& source, std::string_view text, size_t at) {
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= at || text[i + 1] != '\n'))) {
      ++line;
      lineStart = i + 1;
    }
  return source + ", line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
         " (byte " + std::to_string(at + 1) + ")";
}

}  // namespace

namespace {
// Where the text ends, blanks after it counting for nothing.
size_t TextEnd(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return end;
}
}  // namespace

bool EndsInsideLastSegment(std::string_view text) {
  const size_t end = TextEnd(text);
  return end > 0 && text[end - 1] != '\r' && text[end - 1] != '\n';
}

std::string CutFileMessage(const std::string& name, std::string_view text) {
  const size_t end = TextEnd(text);
  return "\"" + name + "\" is cut: it ends inside its last segment, at " + FilePosition({}, text, end).substr(2);
}

namespace {

// The count a batch or file trailer gives in its first field: none when the
// field is blank or holds no number; a number too large for any file, or
// one below zero, is a count all the same (and disagrees with any content).
std::string_view TrailerField(std::string_view line, char sep) {
  if (line.size() < 5 || line[3] != sep) return {};
  const std::string_view field = line.substr(4);
  return field.substr(0, field.find(sep));
}

std::optional<int64_t> TrailerCount(std::string_view line, char sep) {
  std::string_view field = TrailerField(line, sep);
  const bool negative = !field.empty() && field[0] == '-';
  if (negative) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  int64_t n = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    n = std::min<int64_t>(n * 10 + (c - '0'), int64_t{1} << 40);
  }
  return negative ? -n : n;
}

// The counts of batch and file trailers (BTS-1, FTS-1) against the messages
// and batches before them: a count that differs means messages were lost
// (a file cut between two) or added. A trailer without a count is left be;
// BTS-1 may also count every message before it, as the translator writes it
// in a text of several batches. Where cut is asked for, a batch or file
// header whose trailer never comes, in a text cut inside its last segment or
// from a sender that writes trailers, is refused at its end.
template <class TPosition>
void CheckTrailers(std::string_view text, const TObject* sender, const TPosition& position, bool cut) {
  if (text.find("BHS") == std::string_view::npos && text.find("FHS") == std::string_view::npos &&
      text.find("BTS") == std::string_view::npos && text.find("FTS") == std::string_view::npos)
    return;
  TLineReader reader(text);
  std::string_view line, last;
  char sep = '|';
  int64_t messages = 0, batches = 0, total = 0;
  bool inBatch = false, inFile = false, trailers = false;
  while (reader.Next(line)) {
    if (!IsBlankLine(line)) last = line;
    const std::string_view name = line.substr(0, 3);
    if (IsHeaderName(name) && line.size() > 3) sep = line[3];
    if (name == "MSH") {
      ++messages;
      ++total;
    } else if (name == "BHS") {
      ++batches;
      messages = 0;
      inBatch = true;
    } else if (name == "FHS") {
      batches = messages = 0;
      inFile = true;
      inBatch = false;
    } else if (name == "BTS" || name == "FTS") {
      const bool batch = name == "BTS";
      (batch ? inBatch : inFile) = false;
      trailers = true;
      const std::optional<int64_t> count = TrailerCount(line, sep);
      const int64_t held = batch ? messages : batches;
      if (count && *count != held && !(batch && *count == total))
        ExceptionFactory().RaiseError<EHL7ParserException>(
            sender, std::string(batch ? "Batch trailer BTS counts " : "File trailer FTS counts ") +
                        std::string(TrailerField(line, sep)) + (batch ? " messages, but its batch holds " : " batches, but the file holds ") +
                        std::to_string(held) + ", in " + position(line.data()));
    }
  }
  // Many senders leave the trailers out; one whose last segment lacks its
  // terminator as well was cut inside it, and one that closed a batch with
  // its trailer before would have closed this one too: cut between segments.
  if (cut && (inBatch || inFile) && (trailers || EndsInsideLastSegment(text)))
    ExceptionFactory().RaiseError<EHL7ParserException>(
        sender, std::string(inBatch ? "The batch has no trailer BTS" : "The file has no trailer FTS") +
                    ": the text is cut, it ends in " + position(last.data() + last.size()));
}

// A result whose last segment lacks its terminator may have been cut inside
// it; many senders leave that terminator out, so only where the segment
// shows it too is the text refused: an OBX that stops before its result
// status (OBX-11, which every result carries) lost its value's end as well
// ("NA^Sodium^L||14" of "140").
template <class TPosition>
void CheckLastSegment(std::string_view text, const TObject* sender, const TPosition& position) {
  if (!EndsInsideLastSegment(text)) return;
  const size_t end = TextEnd(text);
  const size_t start = text.find_last_of("\r\n", end - 1) + 1;  // npos + 1 is 0
  const std::string_view line = text.substr(start, end - start);
  if (line.size() < 4 || line.substr(0, 3) != "OBX" || std::isalnum(static_cast<unsigned char>(line[3]))) return;
  constexpr int kResultStatus = 11;
  const auto fields = std::count(line.begin(), line.end(), line[3]);
  if (fields >= kResultStatus) return;
  ExceptionFactory().RaiseError<EHL7ParserException>(
      sender, "The text is cut: its last segment OBX ends in field OBX-" + std::to_string(fields) +
                  ", before the result status OBX-11, in " + position(line.data() + line.size()));
}

}  // namespace

void RefuseCutText(std::string_view text, const TObject* sender, const std::string& source) {
  const auto position = [&](const char* p) { return FilePosition(source, text, static_cast<size_t>(p - text.data())); };
  CheckTrailers(text, sender, position, true);
  CheckLastSegment(text, sender, position);
}

namespace {

// A file's text as the parser takes it: a UTF-8 byte-order mark is passed
// over; a NUL, or a first line that is no header, refuses the file before
// anything is parsed, so the message read before stays and nothing of the
// file is silently dropped (a NUL would end the text there); so does a
// batch whose trailer counts other messages than it holds.
std::string_view CheckedFileText(std::string_view text, const std::string& source, const TObject* sender) {
  const std::string_view whole = text;
  const auto position = [&](const char* p) { return FilePosition(source, whole, static_cast<size_t>(p - whole.data())); };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.empty()) return text;
  if (const void* nul = std::memchr(text.data(), 0, text.size()))
    ExceptionFactory().RaiseError<EHL7ParserException>(sender, "NUL character in " + position(static_cast<const char*>(nul)));
  TLineReader reader(text);
  std::string_view line;
  while (reader.Next(line) && IsBlankLine(line)) {}
  if (!IsBlankLine(line) && !SameText(line.substr(0, 3), "MSH") && !SameText(line.substr(0, 3), "FHS"))
    ExceptionFactory().RaiseError<EHL7ParserNoMSHFHSException>(
        sender, "No MSH/FHS at start of message in " + position(line.data()));
  CheckTrailers(text, sender, position, true);
  CheckLastSegment(text, sender, position);
  return text;
}

}  // namespace

THL7_Message::THL7_Message() : defaultHD_(MakeRef<TDefaultHD>()) {}
THL7_Message::~THL7_Message() = default;

void THL7_Message::SetDelimiter(std::string& slot, std::string_view value) {
  if (slot == value) return;
  slot = std::string(value);
  converter_.reset();
  // The converter's escape character: a missing one leaves it the default.
  readerKey_ = THL7TextCursor::ReaderKey(
      THL7TextCursor::SeparatorKey(fieldSep_, componentSep_, repetitionSep_, subComponentSep_),
      escapeChar_.empty() ? '\\' : escapeChar_[0]);
  textCursor_.Forget();
}

TFTConverter& THL7_Message::Converter() {
  if (!converter_) {
    const std::string delimiters = fieldSep_ + componentSep_ + repetitionSep_ + escapeChar_ + subComponentSep_;
    converter_ = std::make_unique<TFTConverter>(delimiters, true, kLineWidth);
    converter_->SetExact(exactText_);
  }
  return *converter_;
}

THL7Separators THL7_Message::Separators() const {
  return THL7Separators(fieldSep_, componentSep_, repetitionSep_, subComponentSep_);
}

void THL7_Message::NoSegment(int32_t index) { throw std::out_of_range(ListIndexError(index)); }

void THL7_Message::FireNewMessages() {
  if (onNewMessages_) onNewMessages_(this);
}

// ---- Parse ---------------------------------------------------------------

void THL7_Message::SetMessageString(std::string_view text) {
  // A NUL would end the text there and drop what follows without a word; the
  // message open now stays as it was.
  if (const void* nul = std::memchr(text.data(), 0, text.size()))
    ExceptionFactory().RaiseError<EHL7ParserException>(
        this, "NUL character in " + FilePosition("the message text", text,
                                                 static_cast<size_t>(static_cast<const char*>(nul) - text.data())));
  // A batch's counts are checked as in a file, whichever way its text came;
  // whether a text is cut is the caller's to ask (RefuseCutText): texts the
  // program composes and parts of messages end where they like.
  CheckTrailers(text, this, [&](const char* p) {
    return FilePosition("the message text", text, static_cast<size_t>(p - text.data()));
  }, false);
  auto copy = std::make_shared<const std::string>(text);
  ParseSource(copy, *copy);
}

void THL7_Message::ParseSource(std::shared_ptr<const void> source, std::string_view text) {
  // The segments keep views of one copy of the text and are split on first
  // use: reading a message costs little more than finding its lines. Blank
  // lines before the first segment and after the last are no segments.
  TLineReader reader(text);
  std::string_view line;
  bool more = reader.Next(line);
  while (more && IsBlankLine(line)) more = reader.Next(line);

  segments_.clear();
  readySegment_ = kNoSegment;
  // Room for one segment a line, so that the list holds no spare slots; a
  // text of many blank or tiny lines gets no more than one slot in 32 bytes.
  segments_.reserve(std::min(LineCount(text), text.size() / 32 + 1));
  if (!more) ExceptionFactory().RaiseError<EHL7ParserTooFewSegmentsException>(this, "Invalid Message, too few segments");
  const std::string_view start = line.substr(0, 3);
  if (!SameText(start, "FHS") && !SameText(start, "MSH"))
    ExceptionFactory().RaiseError<EHL7ParserNoMSHFHSException>(this, "No MSH/FHS at start of message");

  // The text and separators the segments' splits share, made anew when the
  // separators change (a header read) or a segment keeps a text of its own.
  THL7SplitSource::TRef shared;
  // A line that is not blank, known to follow: blank lines before it are
  // parsed (each line is looked ahead from once at most).
  const char* nonBlank = nullptr;
  try {
    while (more) {
      if (IsBlankLine(line) && (!nonBlank || line.data() > nonBlank) && !(nonBlank = NextNonBlankLine(reader))) break;
      // A line break inside a value (seen in real messages that end segments
      // with LF) leaves a line that cannot start a segment: it continues the
      // segment before it. The break is kept as a hexadecimal escape, so the
      // value reads as it was sent and the written text stays one line.
      const char sep = PredictedFieldSep(line);
      // A header's encoding characters never span a break.
      const bool shortHeader = line.size() < kHeaderLength && IsHeaderName(line.substr(0, 3));
      std::string_view next;
      more = reader.Next(next);
      if (!shortHeader && more && IsContinuation(next, sep)) {
        const std::string esc = escapeChar_;
        std::string joined(line);
        std::string_view last = line;
        do {
          const char* end = last.data() + last.size();
          const std::string_view brk(end, static_cast<size_t>(next.data() - end));
          if (esc.empty()) {
            joined += brk;
          } else {
            joined += esc + "X";
            for (char c : brk) joined += (c == '\r') ? "0D" : "0A";
            joined += esc;
          }
          joined += next;
          last = next;
          more = reader.Next(next);
        } while (more && IsContinuation(next, sep));
        auto own = std::make_shared<const std::string>(std::move(joined));
        ParseLine(*own, own, shared);
      } else {
        ParseLine(line, source, shared);
      }
      line = next;
    }
  } catch (...) {
    segments_.clear();
    throw;
  }
  FireNewMessages();
}

char THL7_Message::PredictedFieldSep(std::string_view line) const {
  if (readDelimitors_ && line.size() >= 4 && IsHeaderName(line.substr(0, 3))) return line[3];
  return fieldSep_.size() == 1 ? fieldSep_[0] : '\0';
}

void THL7_Message::ParseLine(std::string_view line, const std::shared_ptr<const void>& source,
                             THL7SplitSource::TRef& shared) {
  if (line.size() < 3)
    ExceptionFactory().RaiseError<EHl7ParserSegmentTooShortException>(this, "Segment " + std::string(line) + "  too short");
  const std::string_view name = line.substr(0, 3);
  header_ = IsHeaderName(name);
  if (header_) ApplyHeader(line, name);
  segments_.push_back(THL7Segment{name, std::make_unique<THL7List>(this, fieldSep_)});
  if (line.size() == 3) return;
  if (fieldSep_.size() != 1 || line[3] != fieldSep_[0])
    ExceptionFactory().RaiseError<EHL7ParserFieldSeparatorNotFoundException>(this, "Field separator not found after segment name");
  // Only a header changes the separators while a text is parsed.
  if (!shared || shared->text != source || header_) shared = THL7SplitSource::Make(source, Separators());
  segments_.back().fields->SplitLater(shared, line.substr(4), header_);
}

void THL7_Message::ApplyHeader(std::string_view line, std::string_view name) {
  if (line.size() < kHeaderLength)
    ExceptionFactory().RaiseError<EHl7ParserInvalidSegmentTooShortException>(this, "Invalid " + std::string(name) + " - too short");
  // The encoding characters must not hold the field separator (the fourth
  // may be it, for a header of three): else the fields after them shift.
  // A fifth, the truncation character of later versions, may follow the
  // four; it is no separator here, so it reads as an ordinary character, and
  // the field keeps all five as received.
  const bool fifth = line[3] != line[8] && line.size() > kHeaderLength && line[9] == line[3] &&
                     std::string_view(&line[4], 4).find(line[8]) == std::string_view::npos;
  if ((line[3] != line[8] && !fifth) || line[4] == line[3] || line[5] == line[3] || line[6] == line[3])
    ExceptionFactory().RaiseError<EHl7ParserInvalidDelimitersInMSHFHSException>(this, "Invalid delimilters in MSH/FHS Segment");
  if (!readDelimitors_) return;
  const char field = line[3];
  SetFieldSep(std::string_view(&line[3], 1));
  SetComponentSep(std::string_view(&line[4], 1));
  SetSubComponentSep(line[7] == field ? std::string_view("&") : std::string_view(&line[7], 1));
  SetRepetitionSep(std::string_view(&line[5], 1));
  SetEscapeChar(std::string_view(&line[6], 1));
}

void THL7_Message::SplitInto(THL7List& list, std::string_view text) {
  list.Split(text, Separators(), header_);
}

// ---- Write ---------------------------------------------------------------

void THL7_Message::WriteSegment(int32_t index, std::string& out) {
  THL7Segment& seg = SegmentAt(index);
  const size_t start = out.size();
  out += seg.name;
  // A segment parsed under other delimiters (a batch whose headers differ,
  // read with ReadDelimitors) keeps its own separator after the name, so
  // that it matches the fields.
  std::string_view sep = fieldSep_;
  if (seg.fields && !seg.fields->GetDelimiter().empty()) sep = seg.fields->GetDelimiter();
  if (!sep.empty()) out += sep[0];
  if (!seg.fields) return;
  seg.fields->WriteTo(out);
  // A header is read by position: pruning may not leave it shorter than its
  // parse requires, or the text could not be read again.
  if (IsHeaderName(seg.name) && !sep.empty() && seg.fields->Count() > 0 && !seg.fields->Items()[0].text.empty())
    while (out.size() - start < kHeaderLength) out += sep[0];
}

std::string THL7_Message::GetSegmentString(int32_t index) {
  std::string out;
  out.reserve(4096);
  WriteSegment(index, out);
  return out;
}

std::string THL7_Message::GetMessageString() {
  // A list not yet built writes at most its text; a built one about a line.
  size_t size = 1024, texts = 0;
  for (const THL7Segment& seg : segments_) {
    const size_t pending = seg.fields ? seg.fields->PendingSize() : 0;
    size += seg.name.size() + kHeaderLength + (pending ? pending : 500);
    texts += pending;
  }
  std::string out;
  out.reserve(size);
  // The texts not yet split are written as they are (pruning only shortens
  // one): about that much of the buffer is about to be filled.
  PrepareForWriting(out.data(), texts);
  for (int32_t i = 0; i < GetSegmentCount(); ++i) {
    WriteSegment(i, out);
    out += '\r';
  }
  return out;
}

void THL7_Message::SetSegmentString(int32_t index, std::string_view text) {
  THL7Segment& seg = SegmentAt(index);
  if (seg.fields) seg.fields->ClearItems();
  else seg.fields = std::make_unique<THL7List>(this, fieldSep_);
  header_ = IsHeaderName(seg.name);
  const std::string lead = seg.name.Str() + fieldSep_;
  if (!fieldSep_.empty() && text.substr(0, lead.size()) == lead) text.remove_prefix(lead.size());
  seg.fields->Split(text, Separators(), header_);
}

// ---- Segments ------------------------------------------------------------

std::string THL7_Message::GetSegmentName(int32_t index) const { return SegmentAt(index).name.Str(); }

THL7List* THL7_Message::GetSegmentTree(int32_t index) { return SegmentAt(index).fields.get(); }

void THL7_Message::InsertSegment(int32_t index, std::string_view name) {
  Assert(name.size() == 3, "Passed invalid segment length to THL7Message.InsertSegment");
  if (index < 0 || index > GetSegmentCount()) throw std::out_of_range(ListIndexError(index));
  segments_.insert(segments_.begin() + index, THL7Segment{name, nullptr});
  readySegment_ = kNoSegment;
  FireNewMessages();
}

int32_t THL7_Message::AddSegment(std::string_view name) {
  Assert(name.size() == 3, "Passed invalid segment length to THL7Message.addSegment");
  segments_.push_back(THL7Segment{AsciiUpper(name), nullptr});
  return GetSegmentCount() - 1;
}

void THL7_Message::DeleteSegment(int32_t index) {
  SegmentAt(index);
  segments_.erase(segments_.begin() + index);
  readySegment_ = kNoSegment;
  FireNewMessages();
}

void THL7_Message::ExchangeSegments(int32_t a, int32_t b) {
  std::swap(SegmentAt(a), SegmentAt(b));
  readySegment_ = kNoSegment;
}

void THL7_Message::ResetCursor() {
  field_ = repetition_ = component_ = subComponent_ = 0;
}

// ---- Cursor --------------------------------------------------------------

std::string THL7_Message::Context() const {
  return "Segment:" + std::to_string(segmentIndex_ + 1) + ";Field" + std::to_string(field_) +
         ":Repeat:" + std::to_string(repetition_) + ":Component:" + std::to_string(component_) +
         "SubComponent:" + std::to_string(subComponent_);
}

std::string THL7_Message::DecodeValue(std::string_view text) {
  if (text.empty() || raw_) return std::string(text);
  TFTConverter& converter = Converter();
  if (!wordWrap_) {
    // Without escapes, a value reads as it stands ("" is the null value).
    if (!std::memchr(text.data(), converter.EscapeChar(), text.size()) && text != "\"\"") return std::string(text);
    // Delimiter escapes only, the usual case: one pass.
    std::string out;
    if (converter.DecodeDelimiters(text, out)) return out;
  }
  const std::function<std::string()> context = [this] { return Context(); };
  return converter.Decode(text, wordWrap_, context);
}

std::string THL7_Message::TextSlow() {
  if (field_ > 0 && (repetition_ | component_ | subComponent_) >= 0)
    if (THL7TextCursor* t = NextField(field_)) return TextAtCursor(*t);
  if (field_ == 0) return {};
  THL7Segment& seg = SegmentAt(segmentIndex_);
  if (!seg.fields) return {};
  // The cursor numbers are published, so a binding or a script can make them
  // negative: such a position does not exist and reads empty.
  if ((field_ | repetition_ | component_ | subComponent_) < 0) return {};
  return TextOfField(*seg.fields);
}

std::string THL7_Message::TextOfField(THL7List& fields) {
  if (THL7TextCursor* t = TextFieldNew(fields, field_)) return TextAtCursor(*t);
  fields.SetItemIndex(field_ - 1);
  THL7ListItem* item = &fields.Items()[static_cast<size_t>(field_ - 1)];

  if (repetition_ == 0) repetition_ = 1;
  if (item->child && SameDelimiter(item->child->GetDelimiter(), repetitionSep_)) {
    THL7List& reps = *item->child;
    if (reps.Count() < repetition_) return {};
    reps.SetItemIndex(repetition_ - 1);
    item = &reps.Items()[static_cast<size_t>(repetition_ - 1)];
  } else if (repetition_ != 1) {
    return {};
  }

  // One level down (components, then subcomponents): enter the child list
  // when it is split by that separator.
  auto descend = [&item](int32_t& number, const std::string& sep) {
    if (number == 0) number = 1;
    if (item->child) {
      THL7List& list = *item->child;
      if (!SameDelimiter(list.GetDelimiter(), sep)) return true;
      if (list.Count() < number) return false;
      list.SetItemIndex(number - 1);
      item = &list.Items()[static_cast<size_t>(number - 1)];
      return true;
    }
    return number == 1;
  };
  if (!descend(component_, componentSep_)) return {};
  if (!descend(subComponent_, subComponentSep_)) return {};

  return DecodeValue(item->text);
}

void THL7_Message::SetText(std::string_view value) {
  if (segmentIndex_ == -1) return;
  THL7Segment& seg = SegmentAt(segmentIndex_);
  Assert(field_ >= 1);
  // A negative position cannot be written: fail as the list would for that index.
  for (int32_t number : {repetition_, component_, subComponent_})
    if (number < 0) throw std::out_of_range(ListIndexError(number - 1));
  if (!seg.fields) seg.fields = std::make_unique<THL7List>(this, fieldSep_);
  THL7List& fields = *seg.fields;
  fields.SetItemIndex(field_ - 1);
  THL7ListItem* item = &fields.Items()[static_cast<size_t>(field_ - 1)];

  // A header's field 1 is the encoding characters, whatever the value and
  // wherever the cursor's lower levels point: repetitions or components
  // there would leave a header no parser can read again.
  if (field_ == 1 && IsHeaderName(seg.name)) {
    item->child.reset();
    item->text = componentSep_ + repetitionSep_ + escapeChar_ + subComponentSep_;
    return;
  }

  // A list under item split by sep, made from the item's own text when the
  // item has none yet.
  auto childOf = [this](THL7ListItem& it, const std::string& sep) -> THL7List& {
    if (!it.child) {
      it.child = std::make_unique<THL7List>(this, sep);
      if (!it.text.empty()) it.child->Items().push_back(THL7ListItem{std::move(it.text), nullptr});
      it.text.clear();
    }
    return *it.child;
  };
  auto enter = [](THL7List& list, int32_t number) -> THL7ListItem* {
    list.SetItemIndex(number - 1);
    return &list.Items()[static_cast<size_t>(number - 1)];
  };

  if (repetition_ != 0) {
    if (item->child && item->child->GetDelimiter() != repetitionSep_) {
      // The old value becomes repetition 1.
      auto reps = std::make_unique<THL7List>(this, repetitionSep_);
      reps->Items().push_back(THL7ListItem{std::string(), std::move(item->child)});
      item->child = std::move(reps);
    }
    item = enter(childOf(*item, repetitionSep_), repetition_);
  } else if (item->child && item->child->GetDelimiter() == repetitionSep_) {
    item = enter(*item->child, 1);
  }
  if (component_ != 0) {
    item = enter(childOf(*item, componentSep_), component_);
    if (subComponent_ != 0) item = enter(childOf(*item, subComponentSep_), subComponent_);
  }

  item->text = raw_ ? std::string(value) : Converter().Encode(value);
  if (rewritable_) item->child.reset();
}

THL7ListItem* THL7_Message::ExistingField(int32_t field) {
  THL7Segment& seg = SegmentAt(segmentIndex_);
  if (field < 1 || !seg.fields || field > seg.fields->Count()) return nullptr;
  return &seg.fields->Items()[static_cast<size_t>(field - 1)];
}

int32_t THL7_Message::RepetitionCountSlow() {
  if (THL7TextCursor* t = NextField(field_)) return RepetitionCountAt(*t);
  if (field_ == 0) return 0;
  return RepetitionCountOf(SegmentAt(segmentIndex_));
}

int32_t THL7_Message::RepetitionCountOf(THL7Segment& seg) {
  if (seg.fields && field_ >= 1)
    if (THL7TextCursor* t = TextFieldNew(*seg.fields, field_)) return RepetitionCountAt(*t);
  const THL7ListItem* item = ExistingField(field_);
  if (!item) return 0;
  if (item->child) return item->child->GetDelimiter() == repetitionSep_ ? item->child->Count() : 1;
  return item->text.empty() ? 0 : 1;
}

int32_t THL7_Message::ComponentCountSlow() {
  if (THL7TextCursor* t = NextField(field_)) return ComponentCountAt(*t);
  if (field_ == 0) return 0;
  return ComponentCountOf(SegmentAt(segmentIndex_));
}

int32_t THL7_Message::ComponentCountOf(THL7Segment& seg) {
  if (seg.fields && field_ >= 1)
    if (THL7TextCursor* t = TextFieldNew(*seg.fields, field_)) return ComponentCountAt(*t);
  const THL7ListItem* item = ExistingField(field_);
  if (!item || !item->child) return 0;
  const THL7List& child = *item->child;
  if (child.Count() == 0 || child.Count() < repetition_) return 0;
  if (child.GetDelimiter() == repetitionSep_) {
    const THL7ListItem& rep = child.Items()[static_cast<size_t>(std::max(repetition_, 1) - 1)];
    return rep.child ? rep.child->Count() : 0;
  }
  return repetition_ <= 1 ? child.Count() : 0;
}

int32_t THL7_Message::SubComponentCountSlow(int32_t field, int32_t repetition, int32_t component) {
  if (THL7TextCursor* t = NextField(field)) return SubComponentCountAt(*t, repetition, component);
  if (field == 0) return 0;
  return SubComponentCountOf(SegmentAt(segmentIndex_), field, repetition, component);
}

int32_t THL7_Message::SubComponentCountOf(THL7Segment& seg, int32_t field, int32_t repetition, int32_t component) {
  if (seg.fields && field >= 1)
    if (THL7TextCursor* t = TextFieldNew(*seg.fields, field)) return SubComponentCountAt(*t, repetition, component);
  const THL7ListItem* item = ExistingField(field);
  if (!item || !item->child) return 0;
  const THL7List* list = item->child.get();
  if (list->Count() == 0 || list->Count() < repetition) return 0;
  if (list->GetDelimiter() == repetitionSep_) {
    const THL7ListItem& rep = list->Items()[static_cast<size_t>(std::max(repetition, 1) - 1)];
    if (!rep.child) return 0;
    list = rep.child.get();
  }
  if (component <= 0 || component > list->Count()) return 0;
  const THL7ListItem& comp = list->Items()[static_cast<size_t>(component - 1)];
  return comp.child && comp.child->HasContent() ? comp.child->Count() : 0;
}

int32_t THL7_Message::GetFieldCount() {
  THL7Segment& seg = SegmentAt(segmentIndex_);
  if (seg.fields && textCursor_.Attach(*seg.fields, readerKey_)) {
    Attached();
    return textCursor_.FieldCount();
  }
  return seg.fields ? seg.fields->Count() : 0;
}

void THL7_Message::ClearField(int32_t segmentIndex, int32_t field, int32_t repetition) {
  THL7Segment& seg = SegmentAt(segmentIndex);
  Assert(seg.fields && field >= 1);
  if (field > seg.fields->Count()) return;  // nothing there to clear
  THL7ListItem& item = seg.fields->Items()[static_cast<size_t>(field - 1)];
  if (item.child && item.child->GetDelimiter() != repetitionSep_) {
    Assert(repetition == 0 || repetition == 1);
    item.child.reset();
    item.text.clear();
  } else if (item.child) {
    Assert(repetition >= 1 && repetition <= item.child->Count());
    item.child->Delete(repetition - 1);
    if (item.child->Count() == 0) item.child.reset();
  } else if (repetition == 0 || repetition == 1) {
    item.text.clear();
  }
}

void THL7_Message::SwapRepetitions(int32_t segmentIndex, int32_t field, int32_t a, int32_t b) {
  THL7Segment& seg = SegmentAt(segmentIndex);
  Assert(seg.fields && field >= 1 && field <= seg.fields->Count());
  THL7ListItem& item = seg.fields->Items()[static_cast<size_t>(field - 1)];
  Assert(item.child != nullptr);
  item.child->Exchange(a - 1, b - 1);
}

// ---- Files ---------------------------------------------------------------

void THL7_Message::LoadFromStream(std::istream& in) {
  auto copy = std::make_shared<const std::string>(ReadAll(in));
  const std::string_view text = CheckedFileText(*copy, "the stream", this);
  ParseSource(std::move(copy), text);
}

void THL7_Message::LoadFromFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open file \"" + name + "\"");
  std::shared_ptr<const TFileText> text;
  try {
    // The text read is the one the segments keep: no second copy of a large file.
    text = std::make_shared<const TFileText>(ReadOpenFileText(fd, name));
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  const std::string_view view = CheckedFileText(text->View(), "file \"" + name + "\"", this);
  ParseSource(std::move(text), view);
}

void THL7_Message::WritePieces(const std::function<void(std::string_view)>& put) {
  constexpr size_t kPiece = 64 << 10;
  // Room for the first piece, or for the whole of a smaller message (a list
  // not yet built writes at most its text, a built one about a line).
  size_t size = 1024;
  for (const THL7Segment& seg : segments_) {
    const size_t pending = seg.fields ? seg.fields->PendingSize() : 0;
    size += seg.name.size() + kHeaderLength + (pending ? pending : 500);
    if (size > kPiece) break;
  }
  std::string out;
  out.reserve(size > kPiece ? kPiece + 4096 : size);
  for (int32_t i = 0; i < GetSegmentCount(); ++i) {
    WriteSegment(i, out);
    out += '\r';
    if (out.size() >= kPiece) {
      put(out);
      out.clear();
    }
  }
  if (!out.empty()) put(out);
}

void THL7_Message::SaveToStream(std::ostream& out) {
  WritePieces([&](std::string_view piece) { out.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
}

void THL7_Message::SaveToFile(const std::filesystem::path& file) {
  // A failed save leaves the old file as it was: nothing replaces it
  // before the last piece is written.
  TSafeFileWriter out(file);
  WritePieces([&](std::string_view piece) { out.Write(piece); });
  out.Commit();
}

// ---- The component -------------------------------------------------------

THL7Message::THL7Message() : message_(MakeRef<THL7_Message>()) {}

void THL7Message::FreshMessage() {
  message_ = MakeRef<THL7_Message>();
  message_->SetWordWrap(wordWrap_);
  message_->SetOnNewMessages(onNewMessages_);
}

void THL7Message::SetOnNewMessages(THL7_Message::TNewMessagesEvent handler) {
  onNewMessages_ = std::move(handler);
  message_->SetOnNewMessages(onNewMessages_);
}

void THL7Message::Clear() {
  if (message_->GetRefCount() == 1) message_->Clear();
  else FreshMessage();
}

void THL7Message::LoadFromFile(const std::filesystem::path& file) {
  if (message_->GetRefCount() > 2) FreshMessage();
  message_->LoadFromFile(file);
}

void THL7Message::LoadFromStream(std::istream& in) {
  if (message_->GetRefCount() > 2) FreshMessage();
  message_->LoadFromStream(in);
}

void THL7Message::SetWordWrap(bool on) {
  wordWrap_ = on;
  message_->SetWordWrap(on);
}

void THL7Message::SetRaw(bool on) {
  raw_ = on;
  message_->SetRaw(on);
}

const TPropertyTable& THL7Message::PropertyTable() {
  static const TPropertyTable t = TPropertyTableBuilder<THL7Message>()
      .Str("Component_Sep", &THL7Message::GetComponent_Sep, &THL7Message::SetComponent_Sep)
      .Str("Escape_Char", &THL7Message::GetEscape_Char, &THL7Message::SetEscape_Char)
      .Str("Field_Sep", &THL7Message::GetField_Sep, &THL7Message::SetField_Sep)
      .Str("Repetition_Sep", &THL7Message::GetRepetition_Sep, &THL7Message::SetRepetition_Sep)
      .Str("SubComponent_Sep", &THL7Message::GetSubComponent_Sep, &THL7Message::SetSubComponent_Sep)
      .Int("HL7Field", &THL7Message::GetHL7Field, &THL7Message::SetHL7Field)
      .Int("HL7RepeatNo", &THL7Message::GetHL7RepeatNo, &THL7Message::SetHL7RepeatNo)
      .Int("HL7Component", &THL7Message::GetHL7Component, &THL7Message::SetHL7Component)
      .Int("HL7SubComponent", &THL7Message::GetHL7SubComponent, &THL7Message::SetHL7SubComponent)
      .Str("HL7MessageString", &THL7Message::GetHL7MessageString, &THL7Message::SetHL7MessageString)
      .Bool("Rewritable", &THL7Message::GetRewritable, &THL7Message::SetRewritable)
      .Bool("ReadDelimitors", &THL7Message::GetReadDelimitors, &THL7Message::SetReadDelimitors)
      .Build();
  return t;
}

}  // namespace qv
