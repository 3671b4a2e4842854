/*
 * Keeps report images in memory in one store per cache name, and hands them out as shared streams.
 * A component attaches on first use to the store the process-wide manager holds for its name, and
 * detaches when it is renamed or destroyed; the last one to leave takes the store off the
 * register. A lookup goes to the store first, then to the component's handler, whose answer is
 * copied in. The manager's lock guards only its list of stores, not the images or client lists
 * inside them.
 */
#include "report/image_cache.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/text_case.h"

namespace qv {

namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  // Only the letters A to Z change; other bytes, such as those of UTF-8 characters, pass through
  // untouched.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "logo" with igWeb gives "logo=web image", so one name can hold a separate image for each group.
// The group texts must stay distinct for that.
std::string ImageKey(const std::string& name, TImageGroup group) { return name + "=" + ImageGroupName(group); }

TStreamRef StreamOf(std::string bytes) {
  auto s = std::make_shared<TMemoryStream>();
  s->Bytes = std::move(bytes);
  return s;
}

}  // namespace

std::string ImageGroupName(TImageGroup group) {
  switch (group) {
    case igMimsTable: return "mims table";
    case igMimsImage: return "mims image";
    case igWeb: return "web image";
    case igServer: return "server image";
  }
  return {};
}

// ---- TImageCacheRes ------------------------------------------------------

void TImageCacheRes::MakeRoom() {
  // A negative CacheSize counts as 0. With five entries and a CacheSize of 3, the first two in key
  // order go, whatever their age.
  const size_t limit = CacheSize < 0 ? 0 : static_cast<size_t>(CacheSize);
  // Holders of a dropped stream keep it: the entry only lets go of its share.
  if (Images.size() > limit) Images.erase(Images.begin(), Images.begin() + (Images.size() - limit));
}

TStreamRef TImageCacheRes::Find(const std::string& key) const {
  // The binary search relies on Images being sorted by this same comparison, so entries should
  // enter through Insert alone.
  auto it = std::lower_bound(Images.begin(), Images.end(), key,
                             [](const TEntry& e, const std::string& k) { return CompareText(e.Key, k) < 0; });
  if (it != Images.end() && CompareText(it->Key, key) == 0) return it->Stream;
  return {};
}

bool TImageCacheRes::Insert(const std::string& key, TStreamRef stream) {
  auto it = std::lower_bound(Images.begin(), Images.end(), key,
                             [](const TEntry& e, const std::string& k) { return CompareText(e.Key, k) < 0; });
  if (it != Images.end() && CompareText(it->Key, key) == 0) return false;
  Images.insert(it, {key, std::move(stream)});
  return true;
}

// ---- TCacheManager -------------------------------------------------------

void TCacheManager::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  stores_.clear();
}

std::shared_ptr<TImageCacheRes> TCacheManager::FindOrCreateResource(const std::string& cacheName) {
  // Stores are registered in lower case, so "GLOBAL" and "Global" lead to the same one.
  const std::string name = Lower(cacheName);
  // Search and creation share one lock, so two threads cannot each make a store of the same name.
  // The mutex is not recursive: this must not be called between LockList and UnlockList.
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& s : stores_)
    if (s->Name == name) return s;
  stores_.push_back(std::make_shared<TImageCacheRes>(name));
  return stores_.back();
}

void TCacheManager::RemoveResource(const std::shared_ptr<TImageCacheRes>& store) {
  std::lock_guard<std::mutex> guard(lock_);
  // Compares pointers, not names: a store that Clear has already dropped matches nothing, and a
  // newer one of the same name stays.
  stores_.erase(std::remove(stores_.begin(), stores_.end(), store), stores_.end());
}

namespace {

// Set once the process's manager has gone at program end: components that
// outlive it (statics of other units) then keep stores of their own.
std::atomic<bool> g_managerGone{false};

struct TManagerHolder {
  Ref<TCacheManager> Manager = MakeRef<TCacheManager>();
  ~TManagerHolder() {
    // The flag goes up before the reference is released, so a call arriving during the release
    // gets no manager.
    g_managerGone = true;
    Manager = nullptr;
  }
};

}  // namespace

Ref<TCacheManager> GetCacheManager() {
  // Tested ahead of the static, which must not be touched once it has been destroyed.
  if (g_managerGone) return {};
  static TManagerHolder holder;
  return holder.Manager;
}

// ---- TImageCache ---------------------------------------------------------

TImageCache::~TImageCache() {
  if (store_) Detach();
}

void TImageCache::Attach() {
  if (cacheName_.empty()) cacheName_ = "GLOBAL";
  Ref<TCacheManager> manager = GetCacheManager();
  std::shared_ptr<TImageCacheRes> store =
      manager ? manager->FindOrCreateResource(cacheName_) : std::make_shared<TImageCacheRes>(Lower(cacheName_));
  // A component may stand in a store's list only once, so attaching again to the store it already
  // uses throws.
  if (std::find(store->Clients.begin(), store->Clients.end(), this) != store->Clients.end())
    throw std::runtime_error("TImageCacheRes.AddRef - reference already present");
  store->Clients.push_back(this);
  store_ = std::move(store);
}

void TImageCache::Detach() {
  std::shared_ptr<TImageCacheRes> store = std::move(store_);
  store_.reset();
  auto& clients = store->Clients;
  clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
  if (clients.empty())
    if (Ref<TCacheManager> manager = GetCacheManager()) manager->RemoveResource(store);
}

void TImageCache::SetCacheName(const std::string& name) {
  if (name == cacheName_) return;
  // The last component to leave drops the store. A sole client going from "GLOBAL" to "global"
  // therefore starts with an empty store and a CacheSize of 0.
  if (store_) Detach();
  cacheName_ = name;
  Attach();
}

int32_t TImageCache::GetCacheSize() {
  if (!store_) Attach();
  return store_->CacheSize;
}

void TImageCache::SetCacheSize(int32_t size) {
  if (!store_) Attach();
  store_->CacheSize = size;
}

void TImageCache::AddImage(TImageGroup group, const std::string& name, const std::string& data) {
  if (!store_) Attach();
  // The store and its clients stay alive while the views run, whatever they do.
  std::shared_ptr<TImageCacheRes> store = store_;
  // Room is made before the insertion, so the store can hold one image more than CacheSize until
  // the next call.
  store->MakeRoom();
  if (data.empty()) return;
  TStreamRef stream = StreamOf(data);
  store->Insert(ImageKey(name, group), stream);
  // A copy, because a view may attach or detach components and so change the list during the loop.
  const std::vector<TImageCache*> clients = store->Clients;
  for (TImageCache* c : clients)
    if (c->OnUpdateView) c->OnUpdateView(c, name, stream);
}

TStreamRef TImageCache::GetImage(const std::string& name, TImageGroup group) {
  if (!store_) Attach();
  std::shared_ptr<TImageCacheRes> store = store_;
  const std::string key = ImageKey(name, group);
  if (TStreamRef found = store->Find(key)) return found;
  TStreamRef image;
  DoNeedImage(name, group, image);
  if (!image) return {};
  // The handler may hand back a stream of the store itself; this reference
  // keeps it alive while room is made and it is copied.
  store->MakeRoom();
  // The store keeps a copy, so later changes to the handler's stream do not reach it. An empty
  // stream is returned but not kept, and the next request asks the handler again.
  if (!image->Bytes.empty()) store->Insert(key, StreamOf(image->Bytes));
  return image;
}

void TImageCache::DoNeedImage(const std::string& name, TImageGroup group, TStreamRef& image) {
  if (OnNeedImage) OnNeedImage(this, group, name, image);
}

}  // namespace qv
