// The shared image cache: stores by cache name, room made in key order,
// streams that outlive their entries, views told of new data.
#include "report/image_cache.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

std::vector<std::string> Keys(const TImageCache& cache) {
  std::vector<std::string> keys;
  for (const auto& e : cache.Store()->Images) keys.push_back(e.Key);
  return keys;
}

size_t StoreCount() {
  auto& list = GetCacheManager()->LockList();
  const size_t n = list.size();
  GetCacheManager()->UnlockList();
  return n;
}

TEST(ImageCache, RoomIsMadeInKeyOrderBeforeEachAddition) {
  struct Case {
    int32_t size;
    std::vector<std::string> added;
    std::vector<std::string> kept;
  } cases[] = {
      {2, {"A", "B", "C", "D"}, {"B=web image", "C=web image", "D=web image"}},
      {0, {"A", "B"}, {"B=web image"}},
      // Key order, not age: "a" comes before "Z" whatever the case.
      {1, {"Z", "a", "m"}, {"m=web image", "Z=web image"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TImageCache cache;
    cache.SetCacheName("room");
    cache.SetCacheSize(c.size);
    for (const auto& name : c.added) cache.AddImage(igWeb, name, "bytes of " + name);
    EXPECT_EQ(Keys(cache), c.kept);
  }
}

TEST(ImageCache, AStreamHandedOutStaysReadableAfterItsEntryGoes) {
  TImageCache cache;
  cache.SetCacheName("streams");
  cache.AddImage(igWeb, "A", "bytes of A");
  TStreamRef a = cache.GetImage("A", igWeb);
  ASSERT_TRUE(a);
  cache.AddImage(igWeb, "B", "bytes of B");
  EXPECT_FALSE(cache.GetImage("A", igWeb));
  EXPECT_EQ(a->Bytes, "bytes of A");
  EXPECT_EQ(cache.GetImage("b", igWeb)->Bytes, "bytes of B");  // keys without regard to case
  EXPECT_FALSE(cache.GetImage("B", igServer));                  // the kind is part of the key
}

TEST(ImageCache, ViewsAreToldOfNewDataEvenForAKeyAlreadyHeld) {
  TImageCache first, second;
  first.SetCacheName("views");
  second.SetCacheName("VIEWS");
  first.SetCacheSize(5);
  std::vector<std::string> told;
  auto view = [&](const char* who) {
    return [&told, who](TObject* sender, const std::string& name, const TStreamRef& s) {
      told.push_back(std::string(who) + ":" + name + ":" + s->Bytes + (sender ? "" : ":nosender"));
    };
  };
  first.OnUpdateView = view("first");
  second.OnUpdateView = view("second");
  first.AddImage(igServer, "R", "old");
  second.AddImage(igServer, "R", "new");
  EXPECT_EQ(told, (std::vector<std::string>{"first:R:old", "second:R:old", "first:R:new", "second:R:new"}));
  EXPECT_EQ(first.GetImage("R", igServer)->Bytes, "old");
  EXPECT_EQ(Keys(first), std::vector<std::string>{"R=server image"});

  // Empty data only makes room: nothing is added and no view is told.
  told.clear();
  first.SetCacheSize(0);
  first.AddImage(igWeb, "X", "x");
  first.AddImage(igWeb, "Y", "");
  EXPECT_TRUE(Keys(first).empty());
  EXPECT_EQ(told.size(), 2u);  // only the addition of X
}

TEST(ImageCache, CacheNamesShareAStoreWithoutRegardToCase) {
  const size_t before = StoreCount();
  {
    TImageCache a, b;
    a.SetCacheName("Global");
    b.Loaded();  // "GLOBAL"
    a.AddImage(igWeb, "pic", "data");
    ASSERT_TRUE(b.GetImage("pic", igWeb));
    EXPECT_EQ(a.Store(), b.Store());
    EXPECT_EQ(a.Store()->Name, "global");
    b.SetCacheSize(7);
    EXPECT_EQ(a.GetCacheSize(), 7);
    EXPECT_EQ(StoreCount(), before + 1);
  }
  // The last component gone, its store goes too.
  EXPECT_EQ(StoreCount(), before);
}

TEST(ImageCache, RenamingTheOnlyComponentInAnotherCaseGivesAFreshStore) {
  TImageCache only;
  only.Loaded();
  only.AddImage(igWeb, "pic", "data");
  auto old = only.Store();
  only.SetCacheName("GLOBAL");  // the same text: nothing happens
  EXPECT_EQ(only.Store(), old);
  only.SetCacheName("global");
  EXPECT_NE(only.Store(), old);
  EXPECT_EQ(only.Store()->Name, "global");
  EXPECT_FALSE(only.GetImage("pic", igWeb));
  EXPECT_TRUE(old->Clients.empty());
}

TEST(ImageCache, AttachingTwiceIsRefused) {
  TImageCache cache;
  cache.SetCacheName("twice");
  try {
    cache.Loaded();
    FAIL() << "attached twice";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TImageCacheRes.AddRef - reference already present");
  }
  EXPECT_EQ(cache.Store()->Clients.size(), 1u);
}

TEST(ImageCache, AMissingImageIsAskedForAndACopyKept) {
  TImageCache cache;
  cache.SetCacheName("needs");
  EXPECT_FALSE(cache.GetImage("none", igWeb));  // no handler: nothing, nothing added
  EXPECT_TRUE(Keys(cache).empty());

  int asked = 0;
  TStreamRef handed;
  cache.OnNeedImage = [&](TObject* sender, TImageGroup group, const std::string& name, TStreamRef& image) {
    ++asked;
    EXPECT_EQ(sender, &cache);
    EXPECT_EQ(group, igMimsImage);
    handed = std::make_shared<TMemoryStream>();
    handed->Bytes = "image " + name;
    handed->Position = 3;
    image = handed;
  };
  TStreamRef got = cache.GetImage("pill", igMimsImage);
  EXPECT_EQ(got, handed);  // the handler's stream, as it made it
  EXPECT_EQ(got->Position, 3u);
  TStreamRef stored = cache.GetImage("pill", igMimsImage);
  EXPECT_EQ(asked, 1);
  EXPECT_NE(stored, handed);
  EXPECT_EQ(stored->Bytes, "image pill");

  // A handler that adds the image itself and hands back the store's own
  // stream: making room for the copy drops that entry, the stream lives on.
  cache.SetCacheSize(0);
  cache.OnNeedImage = [&](TObject*, TImageGroup group, const std::string& name, TStreamRef& image) {
    cache.AddImage(group, name, "own " + name);
    image = cache.Store()->Find(name + "=" + ImageGroupName(group));
  };
  TStreamRef own = cache.GetImage("R", igServer);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Bytes, "own R");
  EXPECT_EQ(Keys(cache), std::vector<std::string>{"R=server image"});

  // A failing handler passes its error on; nothing is added.
  cache.OnNeedImage = [](TObject*, TImageGroup, const std::string&, TStreamRef&) {
    throw std::runtime_error("no server");
  };
  EXPECT_THROW(cache.GetImage("S", igServer), std::runtime_error);
  EXPECT_EQ(Keys(cache), std::vector<std::string>{"R=server image"});
}

TEST(ImageCache, ComponentsOutliveAClearedManager) {
  TImageCache cache;
  cache.SetCacheName("cleared");
  cache.AddImage(igWeb, "pic", "data");
  auto store = cache.Store();
  GetCacheManager()->Clear();
  EXPECT_EQ(StoreCount(), 0u);
  EXPECT_EQ(cache.GetImage("pic", igWeb)->Bytes, "data");  // its store, now unregistered
  TImageCache other;
  other.SetCacheName("cleared");
  EXPECT_NE(other.Store(), store);
}

// Destroyed at program end after the manager has gone: it must not reach it.
TImageCache g_lateCache;

TEST(ImageCache, AComponentThatOutlivesTheManagerLeavesItAlone) {
  g_lateCache.SetCacheName("late");
  g_lateCache.AddImage(igWeb, "pic", "data");
  EXPECT_EQ(g_lateCache.GetImage("pic", igWeb)->Bytes, "data");
}

TEST(ImageCache, KindNames) {
  EXPECT_EQ(ImageGroupName(igMimsTable), "mims table");
  EXPECT_EQ(ImageGroupName(igMimsImage), "mims image");
  EXPECT_EQ(ImageGroupName(igWeb), "web image");
  EXPECT_EQ(ImageGroupName(igServer), "server image");
  EXPECT_EQ(ImageGroupName(static_cast<TImageGroup>(9)), "");
}

}  // namespace
}  // namespace qv
