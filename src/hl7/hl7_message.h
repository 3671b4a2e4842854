// An HL7 v2 message as a tree of text per segment: the parser of HL7 v2
// text, its writer, and the cursor (segment, field, repetition, component,
// subcomponent) through which callers read and write single values.
//
//   Ref<THL7_Message> m = MakeRef<THL7_Message>();
//   m->SetMessageString("MSH|^~\\&|APP\rPID|1||123^^^MR\r");
//   m->SetSegmentIndex(1); m->SetField(3); m->SetComponent(4);
//   m->GetText();                          // "MR"
//
// Values stay in the tree as they were on the wire (escaped); GetText
// unescapes and SetText escapes through the message's TFTConverter, unless
// the message is Raw. In the header segments MSH, FHS and BHS field 1 is the
// four encoding characters, so every later field sits one number below its
// HL7 number (MSH-3 is field 2).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "hl7/ft_converter.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_list.h"
#include "platform/interfaced.h"
#include "platform/published.h"
#include "util/exceptions.h"

namespace qv {

// Whether the text's last segment lacks its terminator (CR or LF; blanks
// after it count for nothing): a file the program wrote that ends so was cut.
bool EndsInsideLastSegment(std::string_view text);
// The refusal of such a file: "\"name\" is cut: it ends inside its last
// segment, at line N, column M".
std::string CutFileMessage(const std::string& name, std::string_view text);
// Refuses (EHL7ParserException, naming where the text ends in source) a text
// cut where the format shows it: a batch or file whose trailer never comes,
// in a text whose last segment lacks its terminator or whose sender closed
// an earlier batch with one; a last OBX without its terminator that stops
// before its result status. The file readers ask it of every file; readers
// of results ask it of their texts.
void RefuseCutText(std::string_view text, const TObject* sender, const std::string& source);

// The parser's errors (EHL7ParserException and its kin) are declared with
// the exception family and raised through the exception factory.

// The text of the segment list's (and a list's) index error.
std::string ListIndexError(int32_t index);

// The cursor interface every typed segment, the translator and the reply
// checks work through. Indexes are 0-based for segments and 1-based for
// field, repetition, component and subcomponent (0 = not given).
class IHL7Message : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{EB12A040-5B0B-11D2-8F2C-444553540000}"};
  virtual void SetField(int32_t field) = 0;
  virtual void SetRepetition(int32_t repetition) = 0;
  virtual void SetComponent(int32_t component) = 0;
  virtual void SetSubComponent(int32_t subComponent) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(std::string_view value) = 0;
  virtual void SetSegmentIndex(int32_t index) = 0;
  virtual int32_t GetRepetitionCount() = 0;
  virtual std::string GetFieldSep() const = 0;
  virtual void SetFieldSep(std::string_view sep) = 0;
  virtual std::string GetComponentSep() const = 0;
  virtual void SetComponentSep(std::string_view sep) = 0;
  virtual std::string GetSubComponentSep() const = 0;
  virtual void SetSubComponentSep(std::string_view sep) = 0;
  virtual std::string GetRepetitionSep() const = 0;
  virtual void SetRepetitionSep(std::string_view sep) = 0;
  virtual std::string GetEscapeChar() const = 0;
  virtual void SetEscapeChar(std::string_view esc) = 0;
  virtual int32_t GetField() const = 0;
  virtual int32_t GetRepetition() const = 0;
  virtual int32_t GetComponent() const = 0;
  virtual int32_t GetSubComponent() const = 0;
  virtual int32_t GetSegmentIndex() const = 0;
  virtual int32_t GetSegmentCount() const = 0;
  virtual std::string GetSegmentName(int32_t index) const = 0;
  virtual void InsertSegment(int32_t index, std::string_view name) = 0;
  virtual int32_t AddSegment(std::string_view name) = 0;
  virtual void ResetCursor() = 0;
  virtual void Clear() = 0;
  virtual std::string GetSegmentString(int32_t index) = 0;
  virtual void SetSegmentString(int32_t index, std::string_view text) = 0;
  virtual std::string GetMessageString() = 0;
  // A text with a NUL is refused (EHL7ParserException naming its line and
  // column), the message left as it was.
  virtual void SetMessageString(std::string_view text) = 0;
  virtual bool GetRewritable() const = 0;
  virtual void SetRewritable(bool on) = 0;
  // The message's own empty HD.
  virtual Ref<IHL7HD> GetDefaultHD() = 0;
  virtual bool GetWordWrap() const = 0;
  virtual void SetWordWrap(bool on) = 0;
  virtual void ClearField(int32_t segmentIndex, int32_t field, int32_t repetition) = 0;
  virtual void DeleteSegment(int32_t index) = 0;
  virtual int32_t GetComponentCount() = 0;
  virtual void SwapRepetitions(int32_t segmentIndex, int32_t field, int32_t a, int32_t b) = 0;
  virtual int32_t GetFieldCount() = 0;
  virtual bool GetRaw() const = 0;
  virtual bool GetUserFlag() const = 0;
  virtual void SetRaw(bool on) = 0;
  virtual void SetUserFlag(bool on) = 0;
  virtual int32_t GetSubComponentCount(int32_t field, int32_t repetition, int32_t component) = 0;
};

// Direct access to the segments, for the translator and record editors.
class IHL7SegmentAccess : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{44AFF7D6-96EA-46D0-BFBB-B0B46AAFAE54}"};
  virtual THL7SegmentList& GetSegmentList() = 0;
  // Appends segment i's text to out.
  virtual void WriteSegment(int32_t index, std::string& out) = 0;
  virtual void DeleteSegment(int32_t index) = 0;
  // Segment i's field list, or null for a segment without fields.
  virtual THL7List* GetSegmentTree(int32_t index) = 0;
  virtual int32_t GetSubComponentCount(int32_t field, int32_t repetition, int32_t component) = 0;
  virtual void ExchangeSegments(int32_t a, int32_t b) = 0;
};

// Final: the walk over a message's values calls it directly.
class THL7_Message final : public TebInterfacedObject, public IHL7Message, public IHL7SegmentAccess {
 public:
  using TNewMessagesEvent = std::function<void(TObject* sender)>;
  // The width decoded values are wrapped at when WordWrap is on.
  static constexpr int32_t kLineWidth = 85;

  THL7_Message();
  ~THL7_Message() override;

  // IHL7Message
  void SetField(int32_t field) override { field_ = field; }
  void SetRepetition(int32_t repetition) override { repetition_ = repetition; }
  void SetComponent(int32_t component) override { component_ = component; }
  void SetSubComponent(int32_t subComponent) override { subComponent_ = subComponent; }
  // The reads of a walk over a loaded field are answered here; the rest
  // (and the first read of a field) below.
  std::string GetText() override {
    if (field_ > 0 && (repetition_ | component_ | subComponent_) >= 0)
      if (THL7TextCursor* t = Loaded(field_)) return TextAtCursor(*t);
    return TextSlow();
  }
  void SetText(std::string_view value) override;
  void SetSegmentIndex(int32_t index) override { segmentIndex_ = index; }
  int32_t GetRepetitionCount() override {
    if (field_ > 0) {
      if (const THL7TextCursor* t = Loaded(field_)) return RepetitionCountAt(*t);
      if (const THL7TextCursor* t = NextLoaded(field_)) return RepetitionCountAt(*t);
    }
    return RepetitionCountSlow();
  }
  std::string GetFieldSep() const override { return fieldSep_; }
  void SetFieldSep(std::string_view sep) override { SetDelimiter(fieldSep_, sep); }
  std::string GetComponentSep() const override { return componentSep_; }
  void SetComponentSep(std::string_view sep) override { SetDelimiter(componentSep_, sep); }
  std::string GetSubComponentSep() const override { return subComponentSep_; }
  void SetSubComponentSep(std::string_view sep) override { SetDelimiter(subComponentSep_, sep); }
  std::string GetRepetitionSep() const override { return repetitionSep_; }
  void SetRepetitionSep(std::string_view sep) override { SetDelimiter(repetitionSep_, sep); }
  std::string GetEscapeChar() const override { return escapeChar_; }
  void SetEscapeChar(std::string_view esc) override { SetDelimiter(escapeChar_, esc); }
  int32_t GetField() const override { return field_; }
  int32_t GetRepetition() const override { return repetition_; }
  int32_t GetComponent() const override { return component_; }
  int32_t GetSubComponent() const override { return subComponent_; }
  int32_t GetSegmentIndex() const override { return segmentIndex_; }
  int32_t GetSegmentCount() const override { return static_cast<int32_t>(segments_.size()); }
  std::string GetSegmentName(int32_t index) const override;
  void InsertSegment(int32_t index, std::string_view name) override;
  int32_t AddSegment(std::string_view name) override;
  void ResetCursor() override;
  void Clear() override {
    segments_.clear();
    readySegment_ = kNoSegment;
  }
  std::string GetSegmentString(int32_t index) override;
  void SetSegmentString(int32_t index, std::string_view text) override;
  std::string GetMessageString() override;
  void SetMessageString(std::string_view text) override;
  bool GetRewritable() const override { return rewritable_; }
  void SetRewritable(bool on) override { rewritable_ = on; }
  Ref<IHL7HD> GetDefaultHD() override { return defaultHD_; }
  bool GetWordWrap() const override { return wordWrap_; }
  void SetWordWrap(bool on) override { wordWrap_ = on; }
  void ClearField(int32_t segmentIndex, int32_t field, int32_t repetition) override;
  void DeleteSegment(int32_t index) override;
  int32_t GetComponentCount() override {
    if (field_ > 0)
      if (const THL7TextCursor* t = Loaded(field_)) return ComponentCountAt(*t);
    return ComponentCountSlow();
  }
  void SwapRepetitions(int32_t segmentIndex, int32_t field, int32_t a, int32_t b) override;
  int32_t GetFieldCount() override;
  bool GetRaw() const override { return raw_; }
  bool GetUserFlag() const override { return userFlag_; }
  void SetRaw(bool on) override { raw_ = on; }
  // Values written from now on decode to exactly the text set (TFTConverter's
  // exact encoding): for files that must read back as they were written.
  void SetExactText(bool on) {
    exactText_ = on;
    converter_.reset();
  }
  void SetUserFlag(bool on) override { userFlag_ = on; }
  int32_t GetSubComponentCount(int32_t field, int32_t repetition, int32_t component) override {
    if (field > 0)
      if (const THL7TextCursor* t = Loaded(field)) return SubComponentCountAt(*t, repetition, component);
    return SubComponentCountSlow(field, repetition, component);
  }

  // IHL7SegmentAccess
  THL7SegmentList& GetSegmentList() override {
    // Its holder may reorder the segments at any time: readiness is checked on the list from now on.
    segmentsShared_ = true;
    readySegment_ = kNoSegment;
    return segments_;
  }
  void WriteSegment(int32_t index, std::string& out) override;
  THL7List* GetSegmentTree(int32_t index) override;
  void ExchangeSegments(int32_t a, int32_t b) override;

  // Take the delimiters from each header segment while parsing.
  bool GetReadDelimitors() const { return readDelimitors_; }
  void SetReadDelimitors(bool on) { readDelimitors_ = on; }
  const TNewMessagesEvent& GetOnNewMessages() const { return onNewMessages_; }
  void SetOnNewMessages(TNewMessagesEvent handler) { onNewMessages_ = std::move(handler); }

  // Reads the whole file (or stream) and parses it. A file that cannot be
  // read raises std::runtime_error naming it.
  void LoadFromFile(const std::filesystem::path& file);
  void LoadFromStream(std::istream& in);
  // Writes the message text; the file is replaced only once the new text is
  // completely on disk.
  void SaveToFile(const std::filesystem::path& file);
  void SaveToStream(std::ostream& out);
  // The message text handed to put a piece at a time, so that saving a large
  // message never holds its whole text a second time.
  void WritePieces(const std::function<void(std::string_view)>& put);

  // Splits text into a list with this message's separators (the published
  // HL7MessageString of a list).
  void SplitInto(THL7List& list, std::string_view text);
  // The message's converter, built on first use from its delimiters.
  TFTConverter& Converter();

  // A slot for the typed layer's cache of segment objects. The cache holds
  // them weakly (they hold the message), so keeping it here makes no cycle.
  const Ref<IInterface>& GetSegmentCache() const { return segmentCache_; }
  void SetSegmentCache(Ref<IInterface> cache) { segmentCache_ = std::move(cache); }

 private:
  // Parses text, which source holds: the segments keep views of it.
  void ParseSource(std::shared_ptr<const void> source, std::string_view text);
  void SetDelimiter(std::string& slot, std::string_view value);
  THL7Segment& SegmentAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= segments_.size()) NoSegment(index);
    return segments_[static_cast<size_t>(index)];
  }
  const THL7Segment& SegmentAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= segments_.size()) NoSegment(index);
    return segments_[static_cast<size_t>(index)];
  }
  [[noreturn]] static void NoSegment(int32_t index);
  // source holds line's text while its split waits for first use; shared is
  // what the splits of the parse share so far (made anew when it does not fit).
  void ParseLine(std::string_view line, const std::shared_ptr<const void>& source,
                 THL7SplitSource::TRef& shared);
  // The field separator the segment of this line will be split with.
  char PredictedFieldSep(std::string_view line) const;
  void ApplyHeader(std::string_view line, std::string_view name);
  THL7Separators Separators() const;
  std::string Context() const;
  void FireNewMessages();
  // The field item of the current segment at field, or null when the segment
  // has no field list or the field lies beyond it.
  THL7ListItem* ExistingField(int32_t field);
  // The text cursor on fields (a list not built yet) with field loaded, when
  // it can answer for them; null when the built tree must.
  // (fields is the current segment's.)
  THL7TextCursor* TextFieldNew(THL7List& fields, int32_t field) {
    const bool open = textCursor_.Open(fields, readerKey_, field);
    // Attached even where field lies outside the list: the segment is known.
    if (textCursor_.AttachedTo(&fields)) Attached();
    return open ? &textCursor_ : nullptr;
  }
  // The cursor attached to the current segment's fields.
  void Attached() {
    if (!segmentsShared_) readySegment_ = segmentIndex_;
  }
  // The text cursor when it holds field (1 on) of the current segment's
  // fields already: the cheap case of every read of a walk. The segment the
  // cursor attached to is known by its number unless the segment list has
  // been handed out; a field is loaded only while the cursor is attached.
  THL7TextCursor* Loaded(int32_t field) {
    if (segmentIndex_ == readySegment_) return textCursor_.Holds(field) ? &textCursor_ : nullptr;
    if (!segmentsShared_) return nullptr;
    const auto index = static_cast<size_t>(static_cast<uint32_t>(segmentIndex_));
    if (index >= segments_.size()) return nullptr;
    return textCursor_.Ready(segments_[index].fields.get(), field) ? &textCursor_ : nullptr;
  }
  // The text cursor attached to the current segment's fields, with field
  // loaded in place of the one it held; null where the general load must
  // do it. (Attached to the segment the number names: the cursor attaches
  // only through TextFieldNew and GetFieldCount.)
  THL7TextCursor* NextLoaded(int32_t field) {
    return segmentIndex_ == readySegment_ && textCursor_.LoadNext(field) ? &textCursor_ : nullptr;
  }
  // The text cursor, attached to the current segment's fields already, with
  // field loaded in place of the one it held; null when it cannot be.
  THL7TextCursor* NextField(int32_t field) {
    const auto index = static_cast<size_t>(static_cast<uint32_t>(segmentIndex_));
    if (index >= segments_.size() || !textCursor_.AttachedTo(segments_[index].fields.get())) return nullptr;
    if (!textCursor_.Load(field)) return nullptr;
    Attached();
    return &textCursor_;
  }
  // Read from the loaded field, with the same steps as on the tree.
  std::string TextAtCursor(THL7TextCursor& t);
  static int32_t RepetitionCountAt(const THL7TextCursor& t);
  int32_t ComponentCountAt(const THL7TextCursor& t) const;
  static int32_t SubComponentCountAt(const THL7TextCursor& t, int32_t repetition, int32_t component);
  // Every other read: loading the field, or from the tree.
  std::string TextSlow();
  int32_t RepetitionCountSlow();
  int32_t ComponentCountSlow();
  int32_t SubComponentCountSlow(int32_t field, int32_t repetition, int32_t component);
  std::string TextOfField(THL7List& fields);
  int32_t RepetitionCountOf(THL7Segment& seg);
  int32_t ComponentCountOf(THL7Segment& seg);
  int32_t SubComponentCountOf(THL7Segment& seg, int32_t field, int32_t repetition, int32_t component);
  std::string DecodeValue(std::string_view text);

  std::string componentSep_ = "^";
  std::string escapeChar_ = "\\";
  std::string fieldSep_ = "|";
  int32_t component_ = 0;
  int32_t field_ = 0;
  int32_t repetition_ = 0;
  int32_t segmentIndex_ = -1;
  int32_t subComponent_ = 0;
  TNewMessagesEvent onNewMessages_;
  bool readDelimitors_ = false;
  std::string repetitionSep_ = "~";
  std::string subComponentSep_ = "&";
  bool rewritable_ = false;
  std::unique_ptr<TFTConverter> converter_;
  bool exactText_ = false;
  Ref<IHL7HD> defaultHD_;
  bool header_ = false;
  bool wordWrap_ = false;
  bool raw_ = false;
  bool userFlag_ = false;
  THL7SegmentList segments_;
  Ref<IInterface> segmentCache_;
  THL7TextCursor textCursor_;
  // The segment (by number) the text cursor attached to; kNoSegment when
  // unknown. Whatever moves segments resets it.
  static constexpr int64_t kNoSegment = INT64_MIN;
  int64_t readySegment_ = kNoSegment;
  bool segmentsShared_ = false;
  uint64_t readerKey_ = THL7TextCursor::ReaderKey(THL7TextCursor::SeparatorKey("|", "^", "~", "&"), '\\');
};

namespace detail {
// The n (< 16) characters at p, where 15 can be read: copied as one small
// buffer and cut, with no branch on the length.
inline std::string ShortText(const char* p, size_t n) {
  std::string s(p, 15);
  s.erase(n);
  return s;
}
}  // namespace detail

// GetText on a list read from its text: the same steps as TextOfField takes
// on the tree.
inline std::string THL7_Message::TextAtCursor(THL7TextCursor& t) {
  using TPiece = THL7TextCursor::TPiece;
  t.MarkFields(field_ - 1);
  if (repetition_ == 0) repetition_ = 1;
  TPiece* item = t.reps.data();
  if (t.fieldRepeats) {
    if (t.reps.size() < static_cast<uint32_t>(repetition_)) return {};
    t.MarkRepetitions(repetition_ - 1);
    item += repetition_ - 1;
  } else if (repetition_ != 1) {
    return {};
  }
  if (component_ == 0) component_ = 1;
  if (item->count) {
    if (item->count < static_cast<uint32_t>(component_)) return {};
    item->mark = component_ - 1;
    item = &t.comps[item->first + static_cast<uint32_t>(component_ - 1)];
  } else if (component_ != 1) {
    return {};
  }
  if (subComponent_ == 0) subComponent_ = 1;
  if (item->count) {
    if (item->count < static_cast<uint32_t>(subComponent_)) return {};
    item->mark = subComponent_ - 1;
    item = &t.subs[item->first + static_cast<uint32_t>(subComponent_ - 1)];
  } else if (subComponent_ != 1) {
    return {};
  }
  const std::string_view text = t.Text(*item);
  // Without escapes and unwrapped, a value reads as it stands ("" is the null value).
  if (!t.fieldEscapes && !wordWrap_ && !raw_) {
    // A short value is copied as a whole small buffer, cut to its length:
    // no branches on the length or on the null value.
    if (text.size() < 16 && t.Readable(*item) >= 15) {
      uint16_t two;
      std::memcpy(&two, text.data(), 2);  // 15 can be read
      const bool null = (text.size() == 2) & (two == ('"' | '"' << 8));
      return detail::ShortText(text.data(), null ? 0 : text.size());
    }
    if (text.size() == 2 && text[0] == '"' && text[1] == '"') return {};
    return std::string(text);
  }
  return DecodeValue(text);
}

// The counts of the loaded field, with the same rules as on the tree.
inline int32_t THL7_Message::RepetitionCountAt(const THL7TextCursor& t) {
  if (t.fieldHasChild) return t.fieldRepeats ? static_cast<int32_t>(t.reps.size()) : 1;
  return t.reps[0].begin == t.reps[0].end ? 0 : 1;
}

inline int32_t THL7_Message::ComponentCountAt(const THL7TextCursor& t) const {
  if (!t.fieldHasChild) return 0;
  const int64_t count = t.fieldRepeats ? static_cast<int64_t>(t.reps.size()) : t.reps[0].count;
  if (count < repetition_) return 0;
  if (t.fieldRepeats) return static_cast<int32_t>(t.reps[static_cast<size_t>(std::max(repetition_, 1) - 1)].count);
  return repetition_ <= 1 ? static_cast<int32_t>(count) : 0;
}

inline int32_t THL7_Message::SubComponentCountAt(const THL7TextCursor& t, int32_t repetition, int32_t component) {
  if (!t.fieldHasChild) return 0;
  const int64_t count = t.fieldRepeats ? static_cast<int64_t>(t.reps.size()) : t.reps[0].count;
  if (count < repetition) return 0;
  const THL7TextCursor::TPiece& list = t.reps[t.fieldRepeats ? static_cast<size_t>(std::max(repetition, 1) - 1) : 0];
  if (list.count == 0 || component <= 0 || static_cast<uint32_t>(component) > list.count) return 0;
  const THL7TextCursor::TPiece& comp = t.comps[list.first + static_cast<uint32_t>(component - 1)];
  // A list has content when a subcomponent is not empty: more characters than separators.
  return comp.count && comp.end - comp.begin + 1 > comp.count ? static_cast<int32_t>(comp.count) : 0;
}

// The component form: owns one message, publishes its delimiters, cursor and
// text, and hands out its IHL7Message. It replaces its message rather than
// disturb other holders of the old one.
class THL7Message : public TObject, public IPublished {
 public:
  THL7Message();

  // The current message.
  Ref<IHL7Message> GetHL7Message() const { return message_; }
  THL7_Message* Message() const { return message_.get(); }

  std::string GetComponent_Sep() const { return message_->GetComponentSep(); }
  void SetComponent_Sep(std::string_view v) { message_->SetComponentSep(v); }
  std::string GetEscape_Char() const { return message_->GetEscapeChar(); }
  void SetEscape_Char(std::string_view v) { message_->SetEscapeChar(v); }
  std::string GetField_Sep() const { return message_->GetFieldSep(); }
  void SetField_Sep(std::string_view v) { message_->SetFieldSep(v); }
  std::string GetRepetition_Sep() const { return message_->GetRepetitionSep(); }
  void SetRepetition_Sep(std::string_view v) { message_->SetRepetitionSep(v); }
  std::string GetSubComponent_Sep() const { return message_->GetSubComponentSep(); }
  void SetSubComponent_Sep(std::string_view v) { message_->SetSubComponentSep(v); }
  int32_t GetHL7Field() const { return message_->GetField(); }
  void SetHL7Field(int32_t v) { message_->SetField(v); }
  int32_t GetHL7RepeatNo() const { return message_->GetRepetition(); }
  void SetHL7RepeatNo(int32_t v) { message_->SetRepetition(v); }
  int32_t GetHL7Component() const { return message_->GetComponent(); }
  void SetHL7Component(int32_t v) { message_->SetComponent(v); }
  int32_t GetHL7SubComponent() const { return message_->GetSubComponent(); }
  void SetHL7SubComponent(int32_t v) { message_->SetSubComponent(v); }
  std::string GetHL7MessageString() const { return message_->GetMessageString(); }
  void SetHL7MessageString(std::string_view text) { message_->SetMessageString(text); }
  bool GetRewritable() const { return message_->GetRewritable(); }
  void SetRewritable(bool on) { message_->SetRewritable(on); }
  bool GetReadDelimitors() const { return message_->GetReadDelimitors(); }
  void SetReadDelimitors(bool on) { message_->SetReadDelimitors(on); }
  const THL7_Message::TNewMessagesEvent& GetOnNewMessages() const { return onNewMessages_; }
  void SetOnNewMessages(THL7_Message::TNewMessagesEvent handler);

  void Clear();
  void LoadFromFile(const std::filesystem::path& file);
  void LoadFromStream(std::istream& in);
  void SaveToFile(const std::filesystem::path& file) { message_->SaveToFile(file); }
  std::string GetSegmentText(int32_t index) { return message_->GetSegmentString(index); }
  void SetSegmentText(int32_t index, std::string_view text) { message_->SetSegmentString(index, text); }
  int32_t AddSegment(std::string_view name) { return message_->AddSegment(name); }
  int32_t GetSegmentCount() const { return message_->GetSegmentCount(); }
  void DeleteSegment(int32_t index) { message_->DeleteSegment(index); }
  void ClearField(int32_t segmentIndex, int32_t field, int32_t repetition) {
    message_->ClearField(segmentIndex, field, repetition);
  }
  void SwapRepetitions(int32_t segmentIndex, int32_t field, int32_t a, int32_t b) {
    message_->SwapRepetitions(segmentIndex, field, a, b);
  }
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  bool GetRaw() const { return raw_; }
  void SetRaw(bool on);

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  void FreshMessage();

  Ref<THL7_Message> message_;
  bool wordWrap_ = false;
  THL7_Message::TNewMessagesEvent onNewMessages_;
  bool raw_ = false;
};

}  // namespace qv
