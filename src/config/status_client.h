// The component through which a GUI-side object hears the framework's
// status notices (texts, glyphs, typed events). Notices may come from any
// thread: the client only queues them and posts message 7026 to its hidden
// window; the window's thread (the GUI thread) drains the queue and calls the
// handlers, outside every lock, in the order the notices were queued.
//
//   TStatusClient status;
//   status.OnNewStatusText = [&](TObject*, const std::string& text, int panel) { bar->showMessage(...); };
//   status.SetActive(true);   // registers with the status manager
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/gui_thread.h"
#include "framework/services.h"
#include "platform/interfaced.h"

namespace qv {

// How the status manager reaches a client; the framework's listener
// operations arrive here under these names.
class IStatusClient : public virtual IStatusListener {
 public:
  static constexpr TGUID IID{"{6F7C1C20-F527-11D2-8F2E-D8FD07C10000}"};
  virtual void NewStatusGlyph(const std::string& NewMessage, int32_t Target, int32_t GlyphIndex) = 0;
  virtual void NewStatusText(const std::string& NewMessage, int32_t Panel) = 0;
  // AObject is the event's tag as the status manager carries it, passed on
  // unchanged and never owned.
  virtual void StatusChange(int32_t EventType, const std::string& StringParam, int32_t Newvalue,
                            int32_t AObject) = 0;

  void GlyphChanged(const std::string& text, int32_t imageIndex, int32_t value) override {
    NewStatusGlyph(text, imageIndex, value);
  }
  void TextChanged(const std::string& text, int32_t imageIndex) override { NewStatusText(text, imageIndex); }
  void EventSignalled(int32_t code, const std::string& text, int32_t value, int32_t tag) override {
    StatusChange(code, text, value, tag);
  }
};

// One queued notice: Kind 0 glyph (Text, Target, GlyphIndex), 1 status
// event (StringParam, EventType, Newvalue, AObject), 2 text (Text, Panel).
class IEventHolder : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2DAB3E54-84B5-4BFD-B7AA-4D608A88D071}"};
  virtual int32_t GetObj() = 0;
  virtual uint8_t GetKind() = 0;
  virtual std::string GetText() = 0;
  virtual int32_t GetNumber1() = 0;
  virtual int32_t GetNumber2() = 0;
  virtual void SetObj(int32_t value) = 0;
  virtual void SetKind(uint8_t value) = 0;
  virtual void SetText(const std::string& value) = 0;
  virtual void SetNumber1(int32_t value) = 0;
  virtual void SetNumber2(int32_t value) = 0;
};

class TEventHolder : public TebInterfacedObject, public IEventHolder {
 public:
  int32_t GetObj() override { return Obj; }
  uint8_t GetKind() override { return Kind; }
  std::string GetText() override { return Text; }
  int32_t GetNumber1() override { return Number1; }
  int32_t GetNumber2() override { return Number2; }
  void SetObj(int32_t value) override { Obj = value; }
  void SetKind(uint8_t value) override { Kind = value; }
  void SetText(const std::string& value) override { Text = value; }
  void SetNumber1(int32_t value) override { Number1 = value; }
  void SetNumber2(int32_t value) override { Number2 = value; }

  std::string Text;
  int32_t Number1 = 0;
  int32_t Number2 = 0;
  int32_t Obj = 0;
  uint8_t Kind = 0;
};

using TStatusTextEvent = std::function<void(TObject* Sender, const std::string& NewMessage, int32_t Panel)>;
using TStatusGlyphEvent =
    std::function<void(TObject* Sender, const std::string& NewMessage, int32_t Target, int32_t GlyphIndex)>;
using TStatusEvent = std::function<void(TObject* Sender, int32_t EventType, const std::string& StringParam,
                                        int32_t Newvalue, int32_t AObject)>;

// The message the client posts to its own window for each notice.
constexpr uint32_t kStatusClientMessage = 7026;

// A component: its owner frees it; references to it are not counted.
class TCustomStatusClient : public TObject, public IStatusClient {
 public:
  TCustomStatusClient();
  // Unregisters an active client before its window goes; notices still
  // queued are dropped.
  ~TCustomStatusClient() override;
  TCustomStatusClient(const TCustomStatusClient&) = delete;
  TCustomStatusClient& operator=(const TCustomStatusClient&) = delete;

  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  bool GetActive() const { return FActive; }
  // True allocates the window once; both register or unregister with the
  // status manager (which ignores repeats). Clearing keeps the window.
  void SetActive(bool value);
  bool HasWindow() const { return FWindow != nullptr; }

  void NewStatusGlyph(const std::string& NewMessage, int32_t Target, int32_t GlyphIndex) override;
  void NewStatusText(const std::string& NewMessage, int32_t Panel) override;
  void StatusChange(int32_t EventType, const std::string& StringParam, int32_t Newvalue, int32_t AObject) override;

 protected:
  virtual void DoNewStatusGlyph(const std::string& NewMessage, int32_t Target, int32_t GlyphIndex);
  virtual void DoNewStatusText(const std::string& NewMessage, int32_t Panel);
  virtual void DoStatusChange(int32_t EventType, const std::string& StringParam, int32_t Newvalue, int32_t AObject);

  TStatusTextEvent FOnNewStatusText;
  TStatusGlyphEvent FOnNewStatusGlyph;
  TStatusEvent FOnStatusChange;

 private:
  void Enqueue(uint8_t kind, const std::string& text, int32_t number1, int32_t number2, int32_t obj);
  void WndProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  void Drain();

  bool FActive = false;
  std::unique_ptr<IMessageWindow> FWindow;
  std::mutex FQueueLock;
  std::vector<Ref<IEventHolder>> FQueue;
};

// The client with its three handlers public.
class TStatusClient : public TCustomStatusClient {
 public:
  TStatusTextEvent& OnNewStatusText = FOnNewStatusText;
  TStatusGlyphEvent& OnNewStatusGlyph = FOnNewStatusGlyph;
  TStatusEvent& OnStatusChange = FOnStatusChange;
};

}  // namespace qv
