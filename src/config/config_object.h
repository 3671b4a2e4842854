// The base of every configuration section and the guards its getters and
// setters hold. A section caches nothing: each getter reads the store under
// the read guard, each setter writes under the write guard, and releasing the
// write guard flushes the storages.
//
//   std::string TMyConfig::GetName() { return ReadString(skGlobal, "MY", "NAME", "x"); }
//   void TMyConfig::SetName(const std::string& v) { WriteString(skGlobal, "MY", "NAME", v); }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/interfaced.h"

namespace qv {

// Holds the settings lock of the process-wide framework for reading while a
// reference is kept; over another framework, that framework's lock too.
class TAutoReadLock : public TebInterfacedObject {
 public:
  explicit TAutoReadLock(const Ref<IFramework>& other = {});
  ~TAutoReadLock() override;

 private:
  Ref<ISync> process_, other_;
};

// The same for writing. Its release flushes the global and then the user
// storage of each framework it locked before ending the write; a failing
// flush is logged and the lock is still released.
class TAutoWriteLock : public TebInterfacedObject {
 public:
  explicit TAutoWriteLock(const Ref<IFramework>& other = {});
  ~TAutoWriteLock() override;

 private:
  Ref<IFramework> processFramework_, otherFramework_;
  Ref<ISync> process_, other_;
};

Ref<IInterface> AcquireConfigReadLock();
Ref<IInterface> AcquireConfigWriteLock();
// The guards of a section built over the framework: the process-wide lock,
// and that framework's own when it is another one.
Ref<IInterface> AcquireConfigReadLock(const Ref<IFramework>& framework);
Ref<IInterface> AcquireConfigWriteLock(const Ref<IFramework>& framework);

// A list's comma text: items holding a blank, a control character, a comma
// or a double quote are quoted; one empty item is written "".
std::string ListToCommaText(const std::vector<std::string>& items);
// Commas and unquoted blanks separate; a comma at the end adds an empty item.
std::vector<std::string> CommaTextToList(const std::string& text);

// An enumeration stored as its member's identifier: the member whose
// identifier equals the text without regard to case, the default otherwise.
int32_t EnumFromText(const std::string& text, const std::vector<std::string>& identifiers, int32_t def);
std::string EnumToText(int32_t value, const std::vector<std::string>& identifiers);

class TConfigObjectBase : public TebInterfacedObject {
 public:
  explicit TConfigObjectBase(Ref<IFramework> framework);

  const Ref<IFramework>& Framework() const { return framework_; }

 protected:
  enum TStorageKind { skGlobal, skUser };

  Ref<IInterface> ReadGuard() const { return AcquireConfigReadLock(framework_); }
  Ref<IInterface> WriteGuard() const { return AcquireConfigWriteLock(framework_); }
  // The storage of the section's framework; use it under a guard.
  Ref<IebStorage> Storage(TStorageKind kind) const;

  // One read or write under its own guard.
  std::string ReadString(TStorageKind kind, const std::string& section, const std::string& key,
                         const std::string& def) const;
  void WriteString(TStorageKind kind, const std::string& section, const std::string& key, const std::string& value);
  bool ReadBool(TStorageKind kind, const std::string& section, const std::string& key, bool def) const;
  void WriteBool(TStorageKind kind, const std::string& section, const std::string& key, bool value);
  int32_t ReadInteger(TStorageKind kind, const std::string& section, const std::string& key, int32_t def) const;
  void WriteInteger(TStorageKind kind, const std::string& section, const std::string& key, int32_t value);
  TDateTime ReadDateTime(TStorageKind kind, const std::string& section, const std::string& key, TDateTime def) const;
  void WriteDateTime(TStorageKind kind, const std::string& section, const std::string& key, TDateTime value);
  // Enumerations by their members' identifiers.
  int32_t ReadEnum(TStorageKind kind, const std::string& section, const std::string& key,
                   const std::vector<std::string>& identifiers, int32_t def) const;
  void WriteEnum(TStorageKind kind, const std::string& section, const std::string& key,
                 const std::vector<std::string>& identifiers, int32_t value);
  // A list of texts in one key, as comma text.
  std::vector<std::string> ReadList(TStorageKind kind, const std::string& section, const std::string& key) const;
  void WriteList(TStorageKind kind, const std::string& section, const std::string& key,
                 const std::vector<std::string>& items);
  // The key=value lines of a whole section.
  std::vector<std::string> ReadSectionLines(TStorageKind kind, const std::string& section) const;
  // Replaces a whole section with name=value lines (the text before the
  // first "=" is the key).
  void WriteSectionLines(TStorageKind kind, const std::string& section, const std::vector<std::string>* lines);
  // The framework's main directory, ending in "/".
  std::string MainDirectory() const;

 private:
  Ref<IFramework> framework_;
};

}  // namespace qv
