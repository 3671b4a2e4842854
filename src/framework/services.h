// The service interfaces the framework hands out. Each is declared here with
// its GUID; the subsystem that implements a service gives it its operations.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"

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
class IebStorage : public virtual IInterface {};
class IebGlobalStorage : public virtual IebStorage {};
class iebUserStorage : public virtual IebStorage {};
class IebCounterStorage : public virtual IebStorage {};
class IebFormStorage : public virtual IInterface {};

class ISync : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F8AC5101-68A6-11D5-88D7-009A4FC1010B}"};
};

class IebStore : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{76E37EA1-F9E3-11D4-88D3-0010A497C634}"};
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

class IEditConfig : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9BFD5B00-B4CF-11D5-88ED-0010A497C634}"};
};

class IProvideHelp : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7A9E8580-B77A-11D5-88ED-0010A497C634}"};
};

class IThreadManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{88294B9C-CBB0-43FD-A0DC-3F96686AC5C3}"};
};

class IebSharedStorage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{47C2A636-662A-4F49-84CB-A6915D49C789}"};
};

class IPostCode : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1EAAD420-83EF-11D2-8F2C-444553540000}"};
};

}  // namespace qv
