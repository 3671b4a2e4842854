/*
 * Keeps timed notices in one locked list and renders those still alive as HTML. No timer runs:
 * rendering, adding and asking for notices first drop the expired ones. Adding and clearing signal
 * the status manager while the lock is held, so events follow the order of the changes.
 */
#include "report/user_messages.h"

#include <algorithm>
#include <mutex>

#include "framework/framework.h"
#include "framework/list_value.h"
#include "framework/registrar.h"
#include "platform/text_case.h"
#include "report/html_text.h"

namespace qv {

namespace {

constexpr int32_t kMessagesEvent = 27;
constexpr int32_t kMinimumSize = 200;

std::atomic<int32_t> g_creationLock{clFree};
std::atomic<bool> g_made{false};
Ref<IUserMessages> g_messages;

// Releases the list when the library unloads; it is not made again then.
struct TFinalisation {
  // Declared after g_messages, so this runs while that reference still exists. The lock is marked
  // shut down before the list is dropped, so that a late caller does not make a new one.
  ~TFinalisation() {
    g_creationLock.store(clShutDown);
    g_made.store(false);
    g_messages = nullptr;
  }
} g_finalisation;

}  // namespace

void TUserMessages::RemoveExpired() {
  const auto now = std::chrono::system_clock::now();
  // The caller must hold lock_. Walking backwards keeps the remaining indexes valid after an
  // erase.
  for (size_t i = messages_.size(); i-- > 0;) {
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - messages_[i].Created).count();
    // Age is cut to whole seconds and must exceed the lifetime: a notice of 5 seconds survives at
    // 5.9 and goes at 6.
    if (age > messages_[i].Lifetime) messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TUserMessages::Broadcast(const std::string& text, int32_t count) {
  GetFramework()->GetStatusManager()->SignalEvent(kMessagesEvent, text, 0, count);
}

void TUserMessages::RenderTo(TStringBuffer& buffer) {
  std::lock_guard guard(lock_.Native());
  RemoveExpired();
  // Tested after the expiry, so stale notices alone do not open an empty window.
  if (messages_.empty()) return;
  buffer.AppendLine("<div class=\"window\">");
  buffer.AppendLine(
      "<div class=titlebar><a href=\"action=CLEARMESSAGES\" class=action><img src=\"close.png\" align=\"right\" "
      "border=\"0\"></a></div><div class=messagecontent>");
  for (const TUserMessage& m : messages_) {
    buffer.Append(TextToHTML(m.Text, true, false));
    buffer.AppendLine("</br>");
  }
  buffer.AppendLine("</div></div>");
}

void TUserMessages::Add(const std::string& text, uint8_t kind, int32_t lifetime, bool replace) {
  std::lock_guard guard(lock_.Native());
  RemoveExpired();
  // Removal comes before the append, or the new notice would go too. With kinds 1, 2, 1, replacing
  // by kind 1 leaves two notices, and 2 is broadcast.
  if (replace)
    std::erase_if(messages_, [kind](const TUserMessage& m) { return m.Kind == kind; });
  messages_.push_back(TUserMessage{std::chrono::system_clock::now(), lifetime, kind, text});
  Broadcast(text, static_cast<int32_t>(messages_.size()));
}

void TUserMessages::Clear() {
  std::lock_guard guard(lock_.Native());
  messages_.clear();
  // Sent even when the list was already empty.
  Broadcast("", 0);
}

int32_t TUserMessages::GetHeight() { return std::max(height_.load(), kMinimumSize); }

int32_t TUserMessages::GetWidth() { return std::max(width_.load(), kMinimumSize); }

bool TUserMessages::HasMessages() {
  std::lock_guard guard(lock_.Native());
  RemoveExpired();
  return !messages_.empty();
}

Ref<IUserMessages> GetUserMessages() {
  // The acquire pairs with the release below: whoever reads true also sees g_messages assigned.
  if (g_made.load(std::memory_order_acquire)) return g_messages;
  TCreationLockGuard creation(g_creationLock);
  // Another thread may have made the list while this one waited for the lock.
  if (!g_made.load(std::memory_order_relaxed)) {
    g_messages = MakeRef<TUserMessages>();
    g_made.store(true, std::memory_order_release);
  }
  return g_messages;
}

bool HandleUserMessagesAction(std::string_view link) {
  std::string action;
  GetListValue(link, "action", "", action, false);
  // Other links are left to the caller, with the notices untouched.
  if (!SameText(action, "CLEARMESSAGES")) return false;
  GetUserMessages()->Clear();
  return true;
}

}  // namespace qv
