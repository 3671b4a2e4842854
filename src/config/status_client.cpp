#include "config/status_client.h"

#include "framework/framework.h"

namespace qv {
namespace {

Ref<IStatusManager> Manager() { return GetFramework()->GetStatusManager(); }

}  // namespace

TCustomStatusClient::TCustomStatusClient() = default;

TCustomStatusClient::~TCustomStatusClient() {
  if (FActive) {
    try {
      Manager()->RemoveListener(this);
    } catch (const std::exception&) {
      // The framework has gone already: nobody can call this client.
    }
  }
  FWindow.reset();
  std::lock_guard<std::mutex> g(FQueueLock);
  FQueue.clear();
}

void TCustomStatusClient::SetActive(bool value) {
  if (value && !FWindow)
    FWindow = AllocateMessageWindow(
        [this](uint32_t msg, uintptr_t wParam, intptr_t lParam) { WndProc(msg, wParam, lParam); });
  if (value)
    Manager()->AddListener(this);
  else
    Manager()->RemoveListener(this);
  FActive = value;
}

void TCustomStatusClient::Enqueue(uint8_t kind, const std::string& text, int32_t number1, int32_t number2,
                                  int32_t obj) {
  Ref<TEventHolder> holder = MakeRef<TEventHolder>();
  holder->Kind = kind;
  holder->Text = text;
  holder->Number1 = number1;
  holder->Number2 = number2;
  holder->Obj = obj;
  {
    std::lock_guard<std::mutex> g(FQueueLock);
    FQueue.push_back(holder);
  }
  // A client never activated has no window yet: the notice waits in the
  // queue for a later drain.
  if (FWindow) FWindow->PostMessage(kStatusClientMessage, 0, 0);
}

void TCustomStatusClient::NewStatusGlyph(const std::string& NewMessage, int32_t Target, int32_t GlyphIndex) {
  Enqueue(0, NewMessage, Target, GlyphIndex, 0);
}

void TCustomStatusClient::StatusChange(int32_t EventType, const std::string& StringParam, int32_t Newvalue,
                                       int32_t AObject) {
  Enqueue(1, StringParam, EventType, Newvalue, AObject);
}

void TCustomStatusClient::NewStatusText(const std::string& NewMessage, int32_t Panel) {
  Enqueue(2, NewMessage, Panel, 0, 0);
}

void TCustomStatusClient::WndProc(uint32_t msg, uintptr_t, intptr_t) {
  if (msg == kStatusClientMessage) Drain();
}

void TCustomStatusClient::Drain() {
  std::vector<Ref<IEventHolder>> local;
  {
    std::lock_guard<std::mutex> g(FQueueLock);
    if (FQueue.empty()) return;
    local.swap(FQueue);
  }
  for (const Ref<IEventHolder>& h : local) {
    switch (h->GetKind()) {
      case 0: DoNewStatusGlyph(h->GetText(), h->GetNumber1(), h->GetNumber2()); break;
      case 1: DoStatusChange(h->GetNumber1(), h->GetText(), h->GetNumber2(), h->GetObj()); break;
      case 2: DoNewStatusText(h->GetText(), h->GetNumber1()); break;
      default: break;
    }
  }
}

void TCustomStatusClient::DoNewStatusGlyph(const std::string& NewMessage, int32_t Target, int32_t GlyphIndex) {
  if (FOnNewStatusGlyph) FOnNewStatusGlyph(this, NewMessage, Target, GlyphIndex);
}

void TCustomStatusClient::DoNewStatusText(const std::string& NewMessage, int32_t Panel) {
  if (FOnNewStatusText) FOnNewStatusText(this, NewMessage, Panel);
}

void TCustomStatusClient::DoStatusChange(int32_t EventType, const std::string& StringParam, int32_t Newvalue,
                                         int32_t AObject) {
  if (FOnStatusChange) FOnStatusChange(this, EventType, StringParam, Newvalue, AObject);
}

}  // namespace qv
