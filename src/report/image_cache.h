// Images that come from elsewhere (drug-database pictures and tables, web
// images, images on the image server), kept in memory by name and kind and
// shared between every cache component of the same cache name in the
// process. A missing image is asked of the component's OnNeedImage; views
// are told through OnUpdateView when data for an image is added.
//
//   TImageCache cache;                         // store "GLOBAL"
//   cache.AddImage(igWeb, "logo", bytes);
//   TStreamRef s = cache.GetImage("logo", igWeb);
//
// A stream the cache hands out is shared: it stays readable for its holder
// after the store drops it to make room. Nothing is written to disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interfaced.h"
#include "report/html_page.h"

namespace qv {

enum TImageGroup : uint8_t { igMimsTable, igMimsImage, igWeb, igServer };

// "mims table", "mims image", "web image", "server image"; empty for a value
// outside the enumeration.
std::string ImageGroupName(TImageGroup group);

class TImageCache;

// The shared store of one cache name: images under "name=kind name" keys in
// key order (without regard to case), and the components attached to it.
class TImageCacheRes : public TObject {
 public:
  explicit TImageCacheRes(std::string name) : Name(std::move(name)) {}

  struct TEntry {
    std::string Key;
    TStreamRef Stream;
  };
  const std::string Name;  // lower case
  int32_t CacheSize = 0;
  std::vector<TEntry> Images;
  std::vector<TImageCache*> Clients;

  // Drops the entries first in key order while there are more than CacheSize.
  void MakeRoom();
  // The entry's stream, or nothing.
  TStreamRef Find(const std::string& key) const;
  // Adds under the key unless it is held; answers whether it was added.
  bool Insert(const std::string& key, TStreamRef stream);
};

// The register of every store in the process, guarded by its own lock.
class ICacheManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B4C8EB1F-C3C1-44E5-A900-0128183E0F54}"};
  // Locks the list and answers it; UnlockList releases it.
  virtual std::vector<std::shared_ptr<TImageCacheRes>>& LockList() = 0;
  // Drops every store; components still attached keep theirs, unregistered.
  virtual void Clear() = 0;
  virtual void UnlockList() = 0;
};

class TCacheManager : public TebInterfacedObject, public ICacheManager {
 public:
  ~TCacheManager() override { Clear(); }
  std::vector<std::shared_ptr<TImageCacheRes>>& LockList() override {
    lock_.lock();
    return stores_;
  }
  void Clear() override;
  void UnlockList() override { lock_.unlock(); }

  // The store of that name (in lower case), made when there is none.
  std::shared_ptr<TImageCacheRes> FindOrCreateResource(const std::string& cacheName);
  void RemoveResource(const std::shared_ptr<TImageCacheRes>& store);

 private:
  std::mutex lock_;
  std::vector<std::shared_ptr<TImageCacheRes>> stores_;
};

// The process's manager, made on first use; none once it has gone at
// program end.
Ref<TCacheManager> GetCacheManager();

// A component over the store of its cache name. Used on the GUI thread.
class TImageCache : public TObject {
 public:
  using TOnNeedImage = std::function<void(TObject* sender, TImageGroup group, const std::string& name, TStreamRef& image)>;
  using TOnUpdateView = std::function<void(TObject* sender, const std::string& name, const TStreamRef& stream)>;

  TImageCache() = default;
  ~TImageCache() override;
  TImageCache(const TImageCache&) = delete;
  TImageCache& operator=(const TImageCache&) = delete;

  // Attaches once the properties are set (as a form does after reading them).
  void Loaded() { Attach(); }

  const std::string& GetCacheName() const { return cacheName_; }
  // A value equal to the current one (with regard to case) does nothing;
  // otherwise the component moves to the store of the new name.
  void SetCacheName(const std::string& name);
  // The store's limit, shared by every component of the cache name.
  int32_t GetCacheSize();
  void SetCacheSize(int32_t size);

  TOnNeedImage OnNeedImage;
  TOnUpdateView OnUpdateView;

  // Empty data only makes room. Data for a key already held keeps the old
  // bytes; the views are told of the new stream either way.
  void AddImage(TImageGroup group, const std::string& name, const std::string& data);
  // The stored stream, else what OnNeedImage hands back (a copy is stored),
  // else nothing.
  TStreamRef GetImage(const std::string& name, TImageGroup group);

  // The store this component uses; none before the first use.
  const std::shared_ptr<TImageCacheRes>& Store() const { return store_; }

 protected:
  virtual void DoNeedImage(const std::string& name, TImageGroup group, TStreamRef& image);

 private:
  void Attach();
  void Detach();

  std::string cacheName_ = "GLOBAL";
  std::shared_ptr<TImageCacheRes> store_;
};

}  // namespace qv
