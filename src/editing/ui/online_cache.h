// Whether messages can reach each provider of a list electronically: the
// per-list cache of answers (0 routable, 1 not routable, 2 not known yet or
// the staff cache failed), and the background job that fetches the staff
// records of a whole list in one batch before the list asks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/mcl_thread.h"
#include "platform/interfaced.h"

namespace qv {

class IOnlineCache : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{036280AD-65A2-4C0C-B960-F47A6E385B9B}"};
  virtual std::function<void(IOnlineCache&)> GetOnChange() = 0;
  virtual void SetStatus(const std::string& ID, uint8_t State) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool GetCheckStarted() = 0;
  virtual bool GetReady() = 0;
  // The stored state; else, once Ready, the staff cache's answer (then
  // stored); else 2 without storing.
  virtual uint8_t GetStatus(const std::string& ID) = 0;
  virtual void SetCheckStarted(bool Value) = 0;
  virtual void SetReady(bool Value) = 0;
  virtual void SetOnChange(std::function<void(IOnlineCache&)> Event) = 0;
};

// Used on the GUI thread only, so it has no lock.
class TOnLineCache : public TebInterfacedObject, public IOnlineCache {
 public:
  std::function<void(IOnlineCache&)> GetOnChange() override { return onChange_; }
  void SetStatus(const std::string& ID, uint8_t State) override;
  void BeginUpdate() override { ++updates_; }
  void EndUpdate() override;
  bool GetCheckStarted() override { return checkStarted_; }
  bool GetReady() override { return ready_; }
  uint8_t GetStatus(const std::string& ID) override;
  void SetCheckStarted(bool Value) override { checkStarted_ = Value; }
  void SetReady(bool Value) override { ready_ = Value; }
  void SetOnChange(std::function<void(IOnlineCache&)> Event) override { onChange_ = std::move(Event); }

 private:
  void Notify();
  std::map<std::string, uint8_t> states_;
  std::function<void(IOnlineCache&)> onChange_;
  bool checkStarted_ = false;
  bool ready_ = false;
  int updates_ = 0;
};

// The answer of the job, run on the GUI thread; the list that started the
// job holds it, so a list that is gone is never called.
using TOnlineCheckDone = std::shared_ptr<std::function<void()>>;

// Warms the staff cache for its own copy of the identifiers on a pool
// thread, then queues the answer for the GUI thread, also after an error.
class TCheckProviderList : public TMclThreadHandler {
 public:
  TCheckProviderList(std::vector<std::string> IDs, const TOnlineCheckDone& Done);
  void Execute(TMclThread* Thread) override;
  std::string ClassName() const override { return "TCheckProviderList"; }

 private:
  std::vector<std::string> ids_;
  std::weak_ptr<std::function<void()>> done_;
};

// Hands a TCheckProviderList to the process's thread pool; false when the
// pool refused it.
bool StartOnlineCheck(const std::vector<std::string>& IDs, const TOnlineCheckDone& Done);

}  // namespace qv
