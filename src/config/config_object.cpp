#include "config/config_object.h"

#include "archetype/adl_strings.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The other framework's lock, or nothing when it is the process-wide one.
Ref<ISync> OtherSync(const Ref<IFramework>& process, const Ref<IFramework>& other) {
  if (!other || other == process) return {};
  return other->GetSync();
}

void FlushStorages(const Ref<IFramework>& framework) {
  // Both flushes are tried; the first failure is logged.
  try {
    framework->GetGlobalStorage()->UpdateFile();
    framework->GetUserStorage()->UpdateFile();
  } catch (const std::exception& e) {
    try {
      framework->GetLog()->LogException(e);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

TAutoReadLock::TAutoReadLock(const Ref<IFramework>& other) {
  Ref<IFramework> process = GetFramework();
  process_ = process->GetSync();
  Ref<ISync> second = OtherSync(process, other);
  process_->BeginRead();
  if (second) {
    try {
      second->BeginRead();
    } catch (...) {
      process_->EndRead();
      throw;
    }
    other_ = second;
  }
}

TAutoReadLock::~TAutoReadLock() {
  if (other_) other_->EndRead();
  process_->EndRead();
}

TAutoWriteLock::TAutoWriteLock(const Ref<IFramework>& other) {
  processFramework_ = GetFramework();
  process_ = processFramework_->GetSync();
  Ref<ISync> second = OtherSync(processFramework_, other);
  process_->BeginWrite();
  if (second) {
    try {
      second->BeginWrite();
    } catch (...) {
      process_->EndWrite();
      throw;
    }
    other_ = second;
    otherFramework_ = other;
  }
}

TAutoWriteLock::~TAutoWriteLock() {
  FlushStorages(processFramework_);
  if (other_) {
    FlushStorages(otherFramework_);
    other_->EndWrite();
  }
  process_->EndWrite();
}

Ref<IInterface> AcquireConfigReadLock() { return MakeRef<TAutoReadLock>(); }
Ref<IInterface> AcquireConfigWriteLock() { return MakeRef<TAutoWriteLock>(); }
Ref<IInterface> AcquireConfigReadLock(const Ref<IFramework>& framework) { return MakeRef<TAutoReadLock>(framework); }
Ref<IInterface> AcquireConfigWriteLock(const Ref<IFramework>& framework) { return MakeRef<TAutoWriteLock>(framework); }

std::string ListToCommaText(const std::vector<std::string>& items) {
  TADLStrings list;
  for (const std::string& item : items) list.Add(item);
  return list.GetCommaText();
}

std::vector<std::string> CommaTextToList(const std::string& text) {
  TADLStrings list;
  list.SetCommaText(text);
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

int32_t EnumFromText(const std::string& text, const std::vector<std::string>& identifiers, int32_t def) {
  for (size_t i = 0; i < identifiers.size(); ++i)
    if (SameText(identifiers[i], text)) return static_cast<int32_t>(i);
  return def;
}

std::string EnumToText(int32_t value, const std::vector<std::string>& identifiers) {
  Assert(value >= 0 && static_cast<size_t>(value) < identifiers.size(), "enumeration value out of range");
  return identifiers[static_cast<size_t>(value)];
}

TConfigObjectBase::TConfigObjectBase(Ref<IFramework> framework) : framework_(std::move(framework)) {
  Assert(static_cast<bool>(framework_), "configuration section without a framework");
}

Ref<IebStorage> TConfigObjectBase::Storage(TStorageKind kind) const {
  if (kind == skUser) return framework_->GetUserStorage();
  return framework_->GetGlobalStorage();
}

std::string TConfigObjectBase::ReadString(TStorageKind kind, const std::string& section, const std::string& key,
                                          const std::string& def) const {
  auto guard = ReadGuard();
  return Storage(kind)->ReadString(section, key, def);
}

void TConfigObjectBase::WriteString(TStorageKind kind, const std::string& section, const std::string& key,
                                    const std::string& value) {
  auto guard = WriteGuard();
  Storage(kind)->WriteString(section, key, value);
}

bool TConfigObjectBase::ReadBool(TStorageKind kind, const std::string& section, const std::string& key,
                                 bool def) const {
  auto guard = ReadGuard();
  return Storage(kind)->ReadBool(section, key, def);
}

void TConfigObjectBase::WriteBool(TStorageKind kind, const std::string& section, const std::string& key, bool value) {
  auto guard = WriteGuard();
  Storage(kind)->WriteBool(section, key, value);
}

int32_t TConfigObjectBase::ReadInteger(TStorageKind kind, const std::string& section, const std::string& key,
                                       int32_t def) const {
  auto guard = ReadGuard();
  return Storage(kind)->ReadInteger(section, key, def);
}

void TConfigObjectBase::WriteInteger(TStorageKind kind, const std::string& section, const std::string& key,
                                     int32_t value) {
  auto guard = WriteGuard();
  Storage(kind)->WriteInteger(section, key, value);
}

TDateTime TConfigObjectBase::ReadDateTime(TStorageKind kind, const std::string& section, const std::string& key,
                                          TDateTime def) const {
  auto guard = ReadGuard();
  return Storage(kind)->ReadDateTime(section, key, def);
}

void TConfigObjectBase::WriteDateTime(TStorageKind kind, const std::string& section, const std::string& key,
                                      TDateTime value) {
  auto guard = WriteGuard();
  Storage(kind)->WriteDateTime(section, key, value);
}

int32_t TConfigObjectBase::ReadEnum(TStorageKind kind, const std::string& section, const std::string& key,
                                    const std::vector<std::string>& identifiers, int32_t def) const {
  return EnumFromText(ReadString(kind, section, key, EnumToText(def, identifiers)), identifiers, def);
}

void TConfigObjectBase::WriteEnum(TStorageKind kind, const std::string& section, const std::string& key,
                                  const std::vector<std::string>& identifiers, int32_t value) {
  WriteString(kind, section, key, EnumToText(value, identifiers));
}

std::vector<std::string> TConfigObjectBase::ReadList(TStorageKind kind, const std::string& section,
                                                     const std::string& key) const {
  return CommaTextToList(ReadString(kind, section, key, ""));
}

void TConfigObjectBase::WriteList(TStorageKind kind, const std::string& section, const std::string& key,
                                  const std::vector<std::string>& items) {
  WriteString(kind, section, key, ListToCommaText(items));
}

std::vector<std::string> TConfigObjectBase::ReadSectionLines(TStorageKind kind, const std::string& section) const {
  auto guard = ReadGuard();
  std::vector<std::string> lines;
  Storage(kind)->ReadSectionValues(section, lines);
  return lines;
}

void TConfigObjectBase::WriteSectionLines(TStorageKind kind, const std::string& section,
                                          const std::vector<std::string>* lines) {
  auto guard = WriteGuard();
  Ref<IebStorage> storage = Storage(kind);
  storage->EraseSection(section);
  if (!lines) return;
  for (const std::string& line : *lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
      storage->WriteString(section, line, "");
    else
      storage->WriteString(section, line.substr(0, eq), line.substr(eq + 1));
  }
}

std::string TConfigObjectBase::MainDirectory() const { return IncludeBackslash(framework_->GetMainDirectory()); }

}  // namespace qv
