// The message translator: lists the segments of one parsed message, hands
// out a typed object for segment i, appends segments (headers and trailers
// with their starting values) and, for batches and files, maps where each
// message starts and ends.
//
//   THL7Message component;  THL7MsgTranslator t;
//   t.SetMessageComponent(&component);
//   component.SetHL7MessageString(text);  t.ReadMessage();
//   Ref<IMSH> msh = Supports<IMSH>(t.GetSegment(0));
//
// Segment classes are found at run time in the class registry as "THL7" and
// the segment name, so the core needs none of them to list names; objects
// are pooled per class and one that its caller released serves the next
// segment of that class.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_message.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_segments.h"

namespace qv {

// Where each message of a batch starts and ends (whole-text indexes).
class TebMessageMap : public TObject {
 public:
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  int32_t GetCurrent() const { return current_; }
  // Appends unset entries until Index exists.
  void SetCurrent(int32_t Index);
  int32_t Append(int32_t Start, int32_t End);
  // Of the current entry; a current index outside the entries raises
  // std::out_of_range "Invalid message index in TebMessageMap".
  int32_t GetStart() const;
  int32_t GetEnd() const;
  void SetEnd(int32_t End);
  // -1 while unset.
  int32_t StartOf(int32_t Index) const { return entries_.at(static_cast<size_t>(Index)).start; }
  int32_t EndOf(int32_t Index) const { return entries_.at(static_cast<size_t>(Index)).end; }

 private:
  struct TEntry {
    int32_t start = -1;
    int32_t end = -1;
  };
  const TEntry& Current() const;
  TEntry& Current();

  int32_t current_ = -1;
  std::vector<TEntry> entries_;
};

// The objects made for one segment class; the cache holds one reference to
// each.
class TSegmentCache : public TObject {
 public:
  // How many objects one request looks at before it makes a new one.
  static constexpr size_t kScanLimit = 64;

  explicit TSegmentCache(std::string ClassName) : className_(std::move(ClassName)) {}
  // An object nobody else holds, aimed at Message, else a new one. The look
  // goes round the objects from where the last one ended and stops after
  // kScanLimit of them: a message whose segments are all held (observations
  // keep theirs) would otherwise look at every object for every segment.
  Ref<IHL7PooledSegment> GetObject(const Ref<IHL7Message>& Message);
  int32_t ObjectCount() const { return static_cast<int32_t>(objects_.size()); }

 private:
  std::string className_;
  std::vector<Ref<IHL7PooledSegment>> objects_;
  size_t next_ = 0;
};

class TSegmentStore : public TObject {
 public:
  // The name is upper-cased; an unregistered class raises EClassNotFound
  // and leaves no cache behind.
  Ref<IHL7PooledSegment> GetSegmentObject(const std::string& Name, const Ref<IHL7Message>& Message);
  // Gives up every reference: objects still held elsewhere live on.
  void Clear() { caches_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<TSegmentCache>> caches_;
};

class THL7MsgTranslator : public THL7Translator {
 public:
  using TNotifyEvent = std::function<void(TObject* Sender)>;

  // The trailer comment of a new FTS.
  static constexpr const char* kFileTrailerComment = "Written by Quorvane Template Editor";

  // The component that gives the message: a THL7Message, or any object
  // that is an IHL7Message. One that is neither raises EHL7ParameterError
  // "Does not support IHL7Message interface". Not owned.
  TObject* GetMessageComponent() const { return messageComponent_; }
  void SetMessageComponent(TObject* Component);
  bool GetIndividualMessages() const { return individualMessages_; }
  void SetIndividualMessages(bool On) { individualMessages_ = On; }
  const TNotifyEvent& GetOnNewMessage() const { return onNewMessage_; }
  void SetOnNewMessage(TNotifyEvent Handler) { onNewMessage_ = std::move(Handler); }

  // THL7Translator
  std::string GetTranslatorName() override { return "MESSAGE"; }
  int GetSegmentCount() override;
  Ref<IInterface> GetSegment(int Index) override;
  std::string GetSegmentName(int Index) override;
  Ref<IHL7Message> GetHL7Message() override;
  void ReadMessage() override;
  void Clear() override;
  void CopyTo(THL7Translator& Dest) override;
  void Changed() override { DoNewMessage(); }
  int AddSegment(const std::string& Name) override;
  std::string GetMessageString() override;
  void AddSegmentFrom(const std::string& Name, const Ref<IInterface>& Source, Ref<IInterface>& Segment) override;
  Ref<IFHS> GetFHS() override;
  void SwapSegments(int Index1, int Index2) override;

  void DoNewMessage();
  // MSH segments in the loaded text.
  int32_t GetMessageCount();
  int32_t GetMessageIndex();
  // An index beyond the last message raises std::runtime_error
  // "Invalid Message Index".
  void SetMessageIndex(int32_t Index);
  std::string GetMessageText(int32_t Index);
  Ref<IBHS> GetBHS();
  Ref<IBTS> GetBTS();
  Ref<IFTS> GetFTS();
  // The first whole-text index of the current message (0 without
  // IndividualMessages).
  int32_t MessageStart();

 private:
  void EnsureMessage();
  Ref<IHL7Message> TakeMessage() const;
  void BuildMessageMap();
  int32_t WholeIndex(int32_t Index);
  Ref<IHL7PooledSegment> GetSegmentObjectAt(int32_t WholeIndex);
  void InitHeaderSegment(const std::string& Name, const Ref<IInterface>& Segment);
  int64_t CountSinceLast(std::string_view Counted, std::initializer_list<std::string_view> Headers) const;
  template <class I>
  Ref<I> TypedSegmentAt(int32_t WholeIndex, const char* Name);

  TObject* messageComponent_ = nullptr;
  Ref<IHL7Message> message_;
  bool individualMessages_ = false;
  bool mapValid_ = false;
  TebMessageMap map_;
  TNotifyEvent onNewMessage_;
  std::vector<std::string> segmentNames_;
  TSegmentStore store_;
  int32_t messageCount_ = 0;
};

}  // namespace qv
