/*
 * Serves settings from three ini files (global, user and counter), each made on first request and
 * kept until it is reset. An adapter around each file holds a guard for the length of every call.
 * The store hands out these adapters and also offers the same operations itself, passing them to
 * the global or the user storage as useGlobal_ says. The form, component and option methods switch
 * that choice to the user storage, and it stays switched after they return.
 */
#include "framework/storage_base.h"

#include <cstdio>

namespace qv {

// --- the adapter -----------------------------------------------------------

TebStorageInterfaceAdapter::TebStorageInterfaceAdapter(std::unique_ptr<TCustomIniFile> iniFile)
    : ini_(std::move(iniFile)) {}

using S = const std::string&;
using List = std::vector<std::string>&;

// The guard must have a name: an unnamed one would be gone before the next line. As a local it
// outlives the making of the return value, and the other adapter methods rely on the same pattern.
bool TebStorageInterfaceAdapter::SectionExists(S section) {
  auto g = Guard();
  return ini_->SectionExists(section);
}
std::string TebStorageInterfaceAdapter::ReadString(S section, S key, S def) {
  auto g = Guard();
  return ini_->ReadString(section, key, def);
}
void TebStorageInterfaceAdapter::WriteString(S section, S key, S value) {
  auto g = Guard();
  ini_->WriteString(section, key, value);
}
int32_t TebStorageInterfaceAdapter::ReadInteger(S section, S key, int32_t def) {
  auto g = Guard();
  return ini_->ReadInteger(section, key, def);
}
// The guard covers one call only. A counter raised with ReadInteger and then WriteInteger is two
// calls, so two threads may both read 5 and both write 6 unless the caller holds a lock over the
// pair.
void TebStorageInterfaceAdapter::WriteInteger(S section, S key, int32_t value) {
  auto g = Guard();
  ini_->WriteInteger(section, key, value);
}
bool TebStorageInterfaceAdapter::ReadBool(S section, S key, bool def) {
  auto g = Guard();
  return ini_->ReadBool(section, key, def);
}
void TebStorageInterfaceAdapter::WriteBool(S section, S key, bool value) {
  auto g = Guard();
  ini_->WriteBool(section, key, value);
}
double TebStorageInterfaceAdapter::ReadDate(S section, S key, double def) {
  auto g = Guard();
  return ini_->ReadDate(section, key, def);
}
double TebStorageInterfaceAdapter::ReadDateTime(S section, S key, double def) {
  auto g = Guard();
  return ini_->ReadDateTime(section, key, def);
}
double TebStorageInterfaceAdapter::ReadFloat(S section, S key, double def) {
  auto g = Guard();
  return ini_->ReadFloat(section, key, def);
}
double TebStorageInterfaceAdapter::ReadTime(S section, S key, double def) {
  auto g = Guard();
  return ini_->ReadTime(section, key, def);
}
void TebStorageInterfaceAdapter::WriteDate(S section, S key, double value) {
  auto g = Guard();
  ini_->WriteDate(section, key, value);
}
void TebStorageInterfaceAdapter::WriteDateTime(S section, S key, double value) {
  auto g = Guard();
  ini_->WriteDateTime(section, key, value);
}
void TebStorageInterfaceAdapter::WriteFloat(S section, S key, double value) {
  auto g = Guard();
  ini_->WriteFloat(section, key, value);
}
void TebStorageInterfaceAdapter::WriteTime(S section, S key, double value) {
  auto g = Guard();
  ini_->WriteTime(section, key, value);
}
// The list is the caller's and is filled under the guard; once the call returns, nothing protects
// it from other threads.
void TebStorageInterfaceAdapter::ReadSection(S section, List keys) {
  auto g = Guard();
  ini_->ReadSection(section, keys);
}
void TebStorageInterfaceAdapter::ReadSections(List sections) {
  auto g = Guard();
  ini_->ReadSections(sections);
}
void TebStorageInterfaceAdapter::ReadSectionValues(S section, List lines) {
  auto g = Guard();
  ini_->ReadSectionValues(section, lines);
}
void TebStorageInterfaceAdapter::EraseSection(S section) {
  auto g = Guard();
  ini_->EraseSection(section);
}
void TebStorageInterfaceAdapter::DeleteKey(S section, S key) {
  auto g = Guard();
  ini_->DeleteKey(section, key);
}
// Returned by value, so the name is copied before the guard is released.
std::string TebStorageInterfaceAdapter::GetFileName() {
  auto g = Guard();
  return ini_->FileName();
}
void TebStorageInterfaceAdapter::UpdateFile() {
  auto g = Guard();
  ini_->UpdateFile();
}
bool TebStorageInterfaceAdapter::ValueExists(S section, S key) {
  auto g = Guard();
  return ini_->ValueExists(section, key);
}

// --- the store -------------------------------------------------------------

template <class Adapter, class Kind>
Ref<Kind> TebStorageBase::Cached(Ref<Kind>& cache,
                                 std::unique_ptr<TCustomIniFile> (TebStorageBase::*create)()) {
  // Held while the creator runs, so two threads asking first at the same time get one storage. The
  // mutex is not recursive: a creator that asks this store for any of the three storages would
  // lock up.
  std::lock_guard<std::mutex> g(creationLock_);
  // A creator that raises leaves the cache empty, so the next request tries
  // again.
  if (!cache) cache = Ref<Kind>(MakeRef<Adapter>((this->*create)()));
  // The reference is copied under the lock, so a caller keeps a working storage even if
  // ResetStorages empties the cache right after.
  return cache;
}

Ref<IebGlobalStorage> TebStorageBase::GetGlobalStorage() {
  return Cached<TebGlobalStorageAdapter>(global_, &TebStorageBase::CreateGlobalIniFile);
}
Ref<iebUserStorage> TebStorageBase::GetUserStorage() {
  return Cached<TebUserStorageAdapter>(user_, &TebStorageBase::CreateUserIniFile);
}
Ref<IebCounterStorage> TebStorageBase::GetCounterStorage() {
  return Cached<TebCounterStorageAdapter>(counter_, &TebStorageBase::CreateCounterIniFile);
}

// Asking for the name creates the storage when there is none yet, and so may raise what its
// creator raises.
std::string TebStorageBase::GetGlobalFileName() { return GetGlobalStorage()->GetFileName(); }
std::string TebStorageBase::GetUserFileName() { return GetUserStorage()->GetFileName(); }

// Takes the store's write lock first and the creation lock second. GlobalSettingsToStrings takes
// its locks in the same order; turning it round here could make the two wait for each other.
void TebStorageBase::ResetStorages() {
  TebWriteLock w(*this);
  // Declared after the write lock and outside the inner block, so they are released after the
  // creation lock but before the write lock ends.
  Ref<IebGlobalStorage> oldGlobal;
  Ref<iebUserStorage> oldUser;
  {
    // The counter storage is left in place. The other two are created again at the next request,
    // while anyone still holding an old reference goes on with the old object.
    std::lock_guard<std::mutex> g(creationLock_);
    oldGlobal = std::move(global_);
    oldUser = std::move(user_);
  }
  // The old storages close their files here, outside the creation lock.
}

// Asked anew at each operation, so a change of useGlobal_ or a reset takes effect with the very
// next call.
Ref<IebStorage> TebStorageBase::Current() {
  if (useGlobal_) return GetGlobalStorage();
  return GetUserStorage();
}

// Not just a getter: clearing useGlobal_ also sends the store's own later reads and writes to the
// user storage, until the flag is set again.
Ref<iebUserStorage> TebStorageBase::UserForForms() {
  useGlobal_ = false;
  return GetUserStorage();
}

// --- form placements and options ------------------------------------------

namespace {

// The screen size is part of the section, so each resolution keeps its own placement: "Main" on
// 1920 by 1080 gives "Main-1920x1080". Two of the longest 32-bit numbers and the "x" need 23
// characters, which fits the buffer.
std::string PlacementSection(const IebPlacedForm& form) {
  char size[32];
  std::snprintf(size, sizeof size, "%dx%d", form.ScreenWidth(), form.ScreenHeight());
  return form.Name() + "-" + size;
}

// Returns a reference, so the fallback has to be static; a local string would be gone on return.
// The owner's string must outlive the use of the result.
const std::string& ComponentSection(const TebComponentName& c) {
  static const std::string kOptions = "Options";
  return c.owner ? *c.owner : kOptions;
}

// The same text as the fallback in ComponentSection: a component without an owner and an option of
// the same name share one value.
const char* const kOptionsSection = "Options";

}  // namespace

// A missing value reads as -1, and false means that none of the five was found, leaving the form
// untouched. With only WindowState=2 stored, the form keeps its size and position, gets state 2
// and the result is true.
bool TebStorageBase::RestoreFormPlacement(IebPlacedForm& form) {
  auto user = UserForForms();
  const std::string section = PlacementSection(form);
  const int32_t state = user->ReadInteger(section, "WindowState", -1);
  const int32_t height = user->ReadInteger(section, "Height", -1);
  const int32_t width = user->ReadInteger(section, "Width", -1);
  const int32_t left = user->ReadInteger(section, "Left", -1);
  const int32_t top = user->ReadInteger(section, "Top", -1);
  if (state < 0 && height < 0 && width < 0 && left < 0 && top < 0) return false;
  // Only the size is tested, since Left and Top may rightly be negative: -8 is applied as it
  // stands.
  if (width > 0 && height > 0) {
    form.SetWidth(width);
    form.SetLeft(left);
    form.SetTop(top);
    form.SetHeight(height);
  }
  // Anything but 1 or 2, such as a missing -1 or a stray 7, becomes 0.
  form.SetWindowState(state == 1 || state == 2 ? state : 0);
  return true;
}

void TebStorageBase::SaveFormPlacement(const IebPlacedForm& form) {
  auto user = UserForForms();
  const std::string section = PlacementSection(form);
  const int32_t state = form.WindowState();
  user->WriteInteger(section, "WindowState", state);
  // In state 0 the current bounds are the ones to keep. In any other state they are not, so the
  // form's normal rectangle is stored and a later restore can set it before the state.
  if (state == 0) {
    user->WriteInteger(section, "Top", form.Top());
    user->WriteInteger(section, "Left", form.Left());
    user->WriteInteger(section, "Height", form.Height());
    user->WriteInteger(section, "Width", form.Width());
  } else {
    int32_t l, t, r, b;
    form.NormalRect(l, t, r, b);
    user->WriteInteger(section, "Top", t);
    user->WriteInteger(section, "Left", l);
    // The rectangle holds edges but the section holds sizes: left 100 and right 900 are stored as
    // Width 800.
    user->WriteInteger(section, "Height", b - t);
    user->WriteInteger(section, "Width", r - l);
  }
}

// Appends to the caller's lines without clearing them: for each section its name in brackets, its
// values and an empty line, also after the last one.
void TebStorageBase::GlobalSettingsToStrings(std::vector<std::string>& lines) {
  // Keeps ResetStorages, which needs the write lock, waiting until the listing is complete.
  TebReadLock r(*this);
  auto global = GetGlobalStorage();
  std::vector<std::string> sections, values;
  global->ReadSections(sections);
  for (const std::string& section : sections) {
    lines.push_back("[" + section + "]");
    global->ReadSectionValues(section, values);
    lines.insert(lines.end(), values.begin(), values.end());
    lines.emplace_back();
  }
}

// -1 stands for no value, so a stored -1 can't be told from a missing one. ReadOptionInteger has
// the same rule.
int32_t TebStorageBase::ReadComponentInteger(const TebComponentName& component) {
  return UserForForms()->ReadInteger(ComponentSection(component), component.name, -1);
}
void TebStorageBase::WriteComponentInteger(const TebComponentName& component, int32_t value) {
  UserForForms()->WriteInteger(ComponentSection(component), component.name, value);
}
int32_t TebStorageBase::ReadOptionInteger(const std::string& key) {
  return UserForForms()->ReadInteger(kOptionsSection, key, -1);
}
// Empty both for a missing key and for one stored empty.
std::string TebStorageBase::ReadOptionString(const std::string& key) {
  return UserForForms()->ReadString(kOptionsSection, key, "");
}
void TebStorageBase::WriteOptionInteger(const std::string& key, int32_t value) {
  UserForForms()->WriteInteger(kOptionsSection, key, value);
}
void TebStorageBase::WriteOptionString(const std::string& key, const std::string& value) {
  UserForForms()->WriteString(kOptionsSection, key, value);
}

// --- the store's own storage operations -----------------------------------

bool TebStorageBase::SectionExists(S section) { return Current()->SectionExists(section); }
// The reference from Current() lives to the end of the statement, so the storage can't vanish
// during the call even if another thread resets the store.
std::string TebStorageBase::ReadString(S section, S key, S def) {
  return Current()->ReadString(section, key, def);
}
// Where this lands depends on earlier calls: with useGlobal_ true it writes to the global storage,
// but after a ReadOptionString the same call writes to the user storage. To be sure of the target,
// use GetGlobalStorage or GetUserStorage.
void TebStorageBase::WriteString(S section, S key, S value) {
  Current()->WriteString(section, key, value);
}
int32_t TebStorageBase::ReadInteger(S section, S key, int32_t def) {
  return Current()->ReadInteger(section, key, def);
}
void TebStorageBase::WriteInteger(S section, S key, int32_t value) {
  Current()->WriteInteger(section, key, value);
}
bool TebStorageBase::ReadBool(S section, S key, bool def) {
  return Current()->ReadBool(section, key, def);
}
void TebStorageBase::WriteBool(S section, S key, bool value) {
  Current()->WriteBool(section, key, value);
}
double TebStorageBase::ReadDate(S section, S key, double def) {
  return Current()->ReadDate(section, key, def);
}
double TebStorageBase::ReadDateTime(S section, S key, double def) {
  return Current()->ReadDateTime(section, key, def);
}
double TebStorageBase::ReadFloat(S section, S key, double def) {
  return Current()->ReadFloat(section, key, def);
}
double TebStorageBase::ReadTime(S section, S key, double def) {
  return Current()->ReadTime(section, key, def);
}
void TebStorageBase::WriteDate(S section, S key, double value) {
  Current()->WriteDate(section, key, value);
}
void TebStorageBase::WriteDateTime(S section, S key, double value) {
  Current()->WriteDateTime(section, key, value);
}
void TebStorageBase::WriteFloat(S section, S key, double value) {
  Current()->WriteFloat(section, key, value);
}
void TebStorageBase::WriteTime(S section, S key, double value) {
  Current()->WriteTime(section, key, value);
}
void TebStorageBase::ReadSection(S section, List keys) { Current()->ReadSection(section, keys); }
// Lists the sections of the chosen storage alone; the two are never merged, and a key missing in
// one is not looked up in the other.
void TebStorageBase::ReadSections(List sections) { Current()->ReadSections(sections); }
void TebStorageBase::ReadSectionValues(S section, List lines) {
  Current()->ReadSectionValues(section, lines);
}
void TebStorageBase::EraseSection(S section) { Current()->EraseSection(section); }
void TebStorageBase::DeleteKey(S section, S key) { Current()->DeleteKey(section, key); }
// Follows the current choice, unlike GetGlobalFileName and GetUserFileName, which name a fixed
// storage.
std::string TebStorageBase::GetFileName() { return Current()->GetFileName(); }
// Reaches the chosen storage only. The counter storage is never chosen by Current(), so it is
// updated through GetCounterStorage.
void TebStorageBase::UpdateFile() { Current()->UpdateFile(); }
bool TebStorageBase::ValueExists(S section, S key) { return Current()->ValueExists(section, key); }

}  // namespace qv
