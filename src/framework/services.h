// The service interfaces the framework hands out. Each is declared here with
// its GUID; the subsystem that implements a service gives it its operations.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "util/date_time.h"

namespace qv {

class IebFileFinder : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B72A7620-DE57-11D2-8F2E-DCDB05C10000}"};
};

class IebPopup : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{3B37ABE0-FF4B-11D2-8F2E-CCFD07C10000}"};
};

class IebResource : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{02D0B2C0-C404-11D1-9376-0080C7ABAE92}"};
};

class IebLogin : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A6AC0580-FBB9-11D4-88D3-0010A497C634}"};
};

// A status display. Notices arrive on the thread that sent them.
class IStatusListener : public virtual IInterface {
 public:
  virtual void GlyphChanged(const std::string& text, int32_t imageIndex, int32_t value) = 0;
  virtual void TextChanged(const std::string& text, int32_t imageIndex) = 0;
  virtual void EventSignalled(int32_t code, const std::string& text, int32_t value, int32_t tag) = 0;
};

// Spreads short status notices to the registered listeners and logs each.
class IStatusManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{637795C0-E74B-11D1-8F2C-444553540000}"};
  virtual void SetText(const std::string& text) = 0;
  virtual void ShowGlyph(const std::string& text, int32_t imageIndex, int32_t value) = 0;
  virtual void ShowText(const std::string& text, int32_t imageIndex) = 0;
  // The list does not keep a listener alive: remove it before it dies.
  virtual void AddListener(IStatusListener* listener) = 0;
  virtual void RemoveListener(IStatusListener* listener) = 0;
  virtual void SignalEvent(int32_t code, const std::string& text, int32_t value, int32_t tag) = 0;
};

// Settings store and its storages.
//
// A storage holds text values by section and key; names are compared without
// regard to case. Typed values are kept as text: integers in decimal (a read
// also takes "0x" hexadecimal), Booleans "1" and "0", floats in their
// shortest round-trip form with ".", dates "yyyy-mm-dd", times "hh:nn:ss"
// and date-times both, separated by a blank. A date-time is a day count from
// 1899-12-30 with the time of day as its fraction. Text that does not convert,
// and empty text, read as the default.
//
// Callers bracket their use with the store's lock (ISync or the store's own
// BeginRead/BeginWrite); the storages do no locking of their own.
class IebStorage : public virtual IInterface {
 public:
  // True when the section has at least one key.
  virtual bool SectionExists(const std::string& section) = 0;
  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  virtual int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) = 0;
  virtual void WriteInteger(const std::string& section, const std::string& key, int32_t value) = 0;
  virtual bool ReadBool(const std::string& section, const std::string& key, bool def) = 0;
  virtual void WriteBool(const std::string& section, const std::string& key, bool value) = 0;
  virtual TDateTime ReadDate(const std::string& section, const std::string& key,
                             TDateTime def) = 0;
  virtual TDateTime ReadDateTime(const std::string& section, const std::string& key,
                                 TDateTime def) = 0;
  virtual double ReadFloat(const std::string& section, const std::string& key, double def) = 0;
  virtual TDateTime ReadTime(const std::string& section, const std::string& key,
                             TDateTime def) = 0;
  virtual void WriteDate(const std::string& section, const std::string& key,
                         TDateTime value) = 0;
  virtual void WriteDateTime(const std::string& section, const std::string& key,
                             TDateTime value) = 0;
  virtual void WriteFloat(const std::string& section, const std::string& key, double value) = 0;
  virtual void WriteTime(const std::string& section, const std::string& key,
                         TDateTime value) = 0;
  // Replaces the list with the key names of the section.
  virtual void ReadSection(const std::string& section, std::vector<std::string>& keys) = 0;
  // Replaces the list with all section names.
  virtual void ReadSections(std::vector<std::string>& sections) = 0;
  // Replaces the list with one "key=value" line per key of the section.
  virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  virtual std::string GetFileName() = 0;
  // Writes pending changes; storages that write through at once do nothing.
  virtual void UpdateFile() = 0;
  virtual bool ValueExists(const std::string& section, const std::string& key) = 0;
};
// The kinds of storage the store hands out: the same operations, told apart
// by type.
class IebGlobalStorage : public virtual IebStorage {};
class iebUserStorage : public virtual IebStorage {};
class IebCounterStorage : public virtual IebStorage {
 public:
  // Reads the integer (def when unset), stores next of it and answers what
  // was read, as one step that other processes sharing the file cannot
  // split: no two callers ever read the same value.
  virtual int32_t ExchangeInteger(const std::string& section, const std::string& key, int32_t def,
                                  const std::function<int32_t(int32_t)>& next) = 0;
};

// A component as the option helper names it: its own name and, when it has
// one, its owner's name.
struct TebComponentName {
  std::string name;
  std::optional<std::string> owner;
};

// What the form-placement helper needs of a window; the user interface adapts
// its forms to it. Window states: 0 normal, 1 minimised, 2 maximised.
class IebPlacedForm {
 public:
  virtual ~IebPlacedForm() = default;
  virtual std::string Name() const = 0;
  virtual int32_t WindowState() const = 0;
  virtual int32_t Left() const = 0;
  virtual int32_t Top() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // The restored rectangle of a minimised or maximised window.
  virtual void NormalRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const = 0;
  virtual int32_t ScreenWidth() const = 0;
  virtual int32_t ScreenHeight() const = 0;
  virtual void SetWidth(int32_t v) = 0;
  virtual void SetLeft(int32_t v) = 0;
  virtual void SetTop(int32_t v) = 0;
  virtual void SetHeight(int32_t v) = 0;
  virtual void SetWindowState(int32_t v) = 0;
};

// Form placements and user options, kept in the per-user storage. Every
// operation but GlobalSettingsToStrings switches the store's own storage
// operations to the per-user storage.
class IebFormStorage : public virtual IInterface {
 public:
  virtual bool RestoreFormPlacement(IebPlacedForm& form) = 0;
  // Appends the whole global storage as ini text.
  virtual void GlobalSettingsToStrings(std::vector<std::string>& lines) = 0;
  virtual int32_t ReadComponentInteger(const TebComponentName& component) = 0;
  virtual int32_t ReadOptionInteger(const std::string& key) = 0;
  virtual std::string ReadOptionString(const std::string& key) = 0;
  virtual void WriteComponentInteger(const TebComponentName& component, int32_t value) = 0;
  virtual void SaveFormPlacement(const IebPlacedForm& form) = 0;
  virtual void WriteOptionInteger(const std::string& key, int32_t value) = 0;
  virtual void WriteOptionString(const std::string& key, const std::string& value) = 0;
};

// The store's multi-reader, single-writer lock. The thread that holds it may
// take it again for reading or writing; a reader may also take it for
// writing. Every Begin is matched by its End.
class ISync : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F8AC5101-68A6-11D5-88D7-009A4FC1010B}"};
  virtual void BeginRead() = 0;
  virtual void BeginWrite() = 0;
  virtual void EndRead() = 0;
  virtual void EndWrite() = 0;
};

// Scoped brackets over ISync or the store's own lock operations, so that a
// failing read or write still releases the lock.
template <class Lock>
class TebReadLock {
 public:
  explicit TebReadLock(Lock& lock) : lock_(lock) { lock_.BeginRead(); }
  ~TebReadLock() { lock_.EndRead(); }
  TebReadLock(const TebReadLock&) = delete;
  TebReadLock& operator=(const TebReadLock&) = delete;

 private:
  Lock& lock_;
};
template <class Lock>
class TebWriteLock {
 public:
  explicit TebWriteLock(Lock& lock) : lock_(lock) { lock_.BeginWrite(); }
  ~TebWriteLock() { lock_.EndWrite(); }
  TebWriteLock(const TebWriteLock&) = delete;
  TebWriteLock& operator=(const TebWriteLock&) = delete;

 private:
  Lock& lock_;
};

// The settings store: hands out the global, per-user and counter storages
// and owns their lock. The object also implements IebStorage, reaching the
// global or the per-user storage as SetUseGlobal chose, and ISync.
class IebStore : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{76E37EA1-F9E3-11D4-88D3-0010A497C634}"};
  virtual void SetUseGlobal(bool value) = 0;
  virtual bool GetUseGlobal() = 0;
  virtual Ref<IebFormStorage> GetFormStorage() = 0;
  virtual std::string GetGlobalFileName() = 0;
  virtual std::string GetUserFileName() = 0;
  virtual Ref<iebUserStorage> GetUserStorage() = 0;
  virtual Ref<IebGlobalStorage> GetGlobalStorage() = 0;
  virtual Ref<IebCounterStorage> GetCounterStorage() = 0;
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;
  virtual void BeginWrite() = 0;
  virtual void EndWrite() = 0;
  // Drops the global and per-user storages so that the next request opens
  // their files again; the counter storage is kept.
  virtual void ResetStorages() = 0;
};

// The log. An entry is written when the level setting is at least the
// entry's level; a call only queues the entry, the log's own thread writes it.
class IebLog : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F2E5D184-6D95-11D5-88D9-0010A497C634}"};
  virtual int32_t GetLevel() = 0;
  virtual void SetLevel(int32_t level) = 0;
  // name = value
  virtual void LogValue(int32_t level, std::string_view name, int32_t value) = 0;
  virtual void LogMemory(int32_t level) = 0;
  // caption = 'text'
  virtual void LogMessage(int32_t level, std::string_view caption, std::string_view text) = 0;
  // From level 4 on; the object may be null.
  virtual void LogEnterMethod(const TObject* object, std::string_view method) = 0;
  virtual void LogExitMethod(const TObject* object, std::string_view method) = 0;
  // Always: the exception, then the stack trace.
  virtual void LogException(const std::exception& e) = 0;
  virtual std::string GetLogFileName() = 0;
  virtual TObject* GetLogObject() = 0;
  // caption = 'the lines, each ended by a line break'
  virtual void LogStrings(int32_t level, std::string_view caption, const std::vector<std::string>& lines) = 0;
  virtual std::string GetLogContents() = 0;
  virtual void SendStackTrace(int32_t level, std::string_view caption, int32_t options) = 0;
};

// The configuration editor: the pages programs register, shown together.
class IEditConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9BFD5B00-B4CF-11D5-88ED-0010A497C634}"};
  // Adds a page by its class name, after those already there; a name
  // registered before (any case) keeps its place.
  virtual void RegisterFrame(const std::string& className) = 0;
  // The registered page class names in order.
  virtual std::vector<std::string> GetFrames() = 0;
  // Opens the editor with the registered pages modally.
  virtual void Show() = 0;
};

class IProvideHelp : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7A9E8580-B77A-11D5-88ED-0010A497C634}"};
};

class TThread;

// The register of background tasks (framework/thread_manager.h): tasks
// register when they start and report when they end; the manager keeps the
// running ones and the last 20 finished, and stops them at shut-down.
class IThreadManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{88294B9C-CBB0-43FD-A0DC-3F96686AC5C3}"};
  virtual int32_t GetActiveCount() = 0;
  // Asks every running task to stop; a task must test its terminated flag.
  virtual void TerminateAll() = 0;
  // Refuses new tasks and waits for the running ones; false when some
  // remain after the wait and a terminate request.
  virtual bool ShutDown() = 0;
  // Raises EAbort while the manager is shutting down.
  virtual void RegisterTask(TThread* thread, const std::string& taskName) = 0;
  virtual void TaskFinished(TThread* thread, bool success, const std::string& text) = 0;
  // A thread that is not running as a task is ignored.
  virtual void SetTaskStatus(TThread* thread, const std::string& statusText, uint8_t state) = 0;
  // The tasks as the text of an HL7 tabular reply.
  virtual std::string GetStatusReply() = 0;
  // Writes the task table into an HL7 message of the messaging subsystem.
  virtual void FillStatusMessage(const Ref<IInterface>& message) = 0;
  // ShutDown, after which tasks may register again.
  virtual bool ShutDownAndReset() = 0;
  virtual void ResetShutdown() = 0;
};

// Settings shared between installations (server definitions), kept in an
// ini text file; every operation locks on its own. ReadSections gives only
// top-level sections (no "/" or "\") and, like ListSubSections, appends to
// the list. Nothing reaches the disk before UpdateFile.
class IebSharedStorage : public virtual IebStorage {
 public:
  static constexpr TGUID IID{"{47C2A636-662A-4F49-84CB-A6915D49C789}"};
  // Appends the names of the sections below the prefix.
  virtual void ListSubSections(const std::string& prefix, std::vector<std::string>& names) = 0;
};

// Postcode, city and state look-ups on the messaging server (framework/post_code.h).
class IPostCode : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1EAAD420-83EF-11D2-8F2C-444553540000}"};
  virtual void GetPostCode(const std::string& country, const std::string& state, const std::string& city,
                           std::string& postcode) = 0;
  // True when the state is not empty.
  virtual bool GetLocation(const std::string& country, const std::string& postalCode, std::string& state,
                           std::vector<std::string>& cities) = 0;
  // True when the second list is not empty.
  virtual bool GetPostcodesForCity(const std::string& country, const std::string& city,
                                   std::vector<std::string>& first, std::vector<std::string>& second) = 0;
  // True when both city and state are not empty.
  virtual bool GetCityStateForPostcode(const std::string& postcode, std::string& city, std::string& state) = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void GetMatchingCities(const std::string& country, const std::string& state, const std::string& cityFilter,
                                 std::vector<std::string>& cities) = 0;
};

}  // namespace qv
