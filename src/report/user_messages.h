// Short notices for the user, shown inside report pages as a small floating
// window with a close link ("action=CLEARMESSAGES"). One list per process;
// each notice lives for its number of seconds. The list also keeps the size
// of the viewer's display area, by which the style sheet places the window.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "util/string_buffer.h"
#include "util/sync_objects.h"

namespace qv {

class IUserMessages : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2C1E0F57-3B8D-4E51-9A46-6D0B7E2F9C13}"};
  // Nothing at all when no notice is left.
  virtual void RenderTo(TStringBuffer& buffer) = 0;
  // With replace, the notices of the same kind go first. Every change is
  // broadcast as status event 27 with the text and the number of notices.
  virtual void Add(const std::string& text, uint8_t kind, int32_t lifetime, bool replace) = 0;
  virtual void Clear() = 0;
  // At least 200 each.
  virtual int32_t GetHeight() = 0;
  virtual int32_t GetWidth() = 0;
  virtual bool HasMessages() = 0;
  virtual void SetHeight(int32_t value) = 0;
  virtual void SetWidth(int32_t value) = 0;
};

struct TUserMessage {
  std::chrono::system_clock::time_point Created;
  int32_t Lifetime = 0;  // seconds
  uint8_t Kind = 0;
  std::string Text;
};

class TUserMessages : public TebInterfacedObject, public IUserMessages {
 public:
  void RenderTo(TStringBuffer& buffer) override;
  void Add(const std::string& text, uint8_t kind, int32_t lifetime, bool replace) override;
  void Clear() override;
  int32_t GetHeight() override;
  int32_t GetWidth() override;
  bool HasMessages() override;
  void SetHeight(int32_t value) override { height_ = value; }
  void SetWidth(int32_t value) override { width_ = value; }

 private:
  void RemoveExpired();
  void Broadcast(const std::string& text, int32_t count);

  TMclCriticalSection lock_;
  std::vector<TUserMessage> messages_;  // oldest first
  std::atomic<int32_t> height_{450};
  std::atomic<int32_t> width_{450};
};

// The process-wide list, made on first use.
Ref<IUserMessages> GetUserMessages();

// Clears the notices when the link's "action" is "CLEARMESSAGES" (the close
// link of the window); true when it was.
bool HandleUserMessagesAction(std::string_view link);

}  // namespace qv
