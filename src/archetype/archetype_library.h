#pragma once

// The process-wide archetype library: the collections of the cache folder
// ("cache/Archetypes/" below the main directory), the embedded documents,
// collections the editor adds and those fetched from the archetype
// repository, with an index that can be searched by keyword or identifier.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archetype/archetype_collection.h"
#include "hl7/hl7_datatypes.h"
#include "platform/interfaced.h"
#include "util/sync_objects.h"

namespace qv {

class TArchetype;
class TXMLDoc;
class TXMLNode;

// What a folder import did: the archetypes read into the library, and the
// files refused, the first of them with its reason.
struct TFolderImport {
  int imported = 0;
  int refused = 0;
  std::string firstRefused;  // its path
  std::string firstReason;
};

// What the index knows of one archetype.
class IQvArchetypeInfo : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E703B567-0DB3-44D9-B99C-17D44F7C39F5}"};
  virtual const std::vector<std::string>& GetKeywords() = 0;
  virtual std::string GetArchetypeID() = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetPurpose() = 0;
  virtual int GetRevision() = 0;
  virtual Ref<IHL7CE> GetUniversalServiceID() = 0;
  virtual int GetVersion() = 0;
  virtual void SetUniversalServiceID(const Ref<IHL7CE>& value) = 0;
};

// One collection file of the library.
class IQvCachedArchetype : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F613D13B-58AA-4646-85CB-51C9697A603C}"};
  virtual const std::vector<std::string>& GetIDs() = 0;
  virtual bool SameArchetypeSet(const Ref<IArchetypeCollection>& collection) = 0;
  virtual int GetInfoCount() = 0;
  virtual Ref<IQvArchetypeInfo> GetInfoByID(const std::string& id) = 0;
  virtual Ref<IQvArchetypeInfo> GetInfoAt(int index) = 0;
  virtual std::string GetFileName() = 0;
  // Loads the file when nothing is loaded.
  virtual Ref<IArchetypeCollection> GetCollection() = 0;
  virtual void SetIDs(const std::vector<std::string>& ids) = 0;
  virtual void SetCollection(const Ref<IArchetypeCollection>& collection) = 0;
  virtual void Unload() = 0;
  virtual bool IsLoaded() = 0;
};

// The entries of one keyword of an index.
struct TIndexListItem {
  std::string FileName;
  int Position = 0;
};
using TIndexList = std::vector<TIndexListItem>;

// A loaded index document.
class IQvIndexList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{291A22B7-6976-45BC-8198-2C075BD153B1}"};
  virtual Ref<IQvArchetypeInfo> GetInfoAt(int index) = 0;
  virtual void ListIDs(std::vector<std::string>& ids) = 0;
  virtual int GetCount() = 0;
  virtual void FileNamesOfIDs(const std::vector<std::string>& ids, std::vector<std::string>& fileNames) = 0;
  virtual const TIndexList& GetKeywordEntry(int position) = 0;
  virtual void LoadFromDoc(TXMLDoc& document) = 0;
  // Positions of the infos that match the text (every info for an empty
  // text), each once; keywords gets the keywords that matched.
  virtual int Search(const std::string& text, std::vector<int>& positions, std::vector<std::string>& keywords) = 0;
};

class IReportArchetypes : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{D01E3E9C-47A9-4D68-8C1C-A355F799214F}"};
  virtual Ref<IQvArchetypeInfo> GetInfoAt(int index) = 0;
  virtual int Add(const Ref<IQvArchetypeInfo>& info) = 0;
  virtual int GetCount() = 0;
  virtual const std::vector<std::string>& GetNames() = 0;
  virtual void Sort() = 0;
};

class IQvADLManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A5BEED14-2D57-4EE7-B198-A760CC53434D}"};
  // A deep copy of the entry's collection.
  virtual Ref<IArchetypeCollection> GetCollection(int index) = 0;
  virtual int AddCollectionFromXML(const std::string& xml, const std::string& fileName, bool save) = 0;
  // 0 when added, -1 when the same set is there and nothing is newer.
  virtual int AddCollection(const Ref<IArchetypeCollection>& collection, bool save) = 0;
  // A copy of the collection that holds the archetype, fetched from the
  // repository when the library does not know it; null when not found.
  virtual Ref<IArchetypeCollection> FindByID(const std::string& id) = 0;
  virtual Ref<IArchetypeCollection> CollectionOfArchetype(int n) = 0;
  virtual void ListArchetypeIDs(std::vector<std::string>& ids) = 0;
  virtual void ClearLibrary() = 0;
  virtual int GetCollectionCount() = 0;
  virtual std::string GetIndexXML() = 0;
  virtual void DeleteCollection(int index) = 0;
  virtual Ref<IQvCachedArchetype> GetCachedEntry(int index) = 0;
  virtual int GetCapacity() = 0;
  virtual bool IsKnown(const std::string& id) = 0;
  virtual int IndexOfID(const std::string& id) = 0;
  virtual void LoadEmbedded() = 0;
  // The cache folder when the folder is empty.
  virtual void LoadCacheFolder(const std::string& folder) = 0;
  virtual Ref<IQvIndexList> GetServerIndex() = 0;
  virtual Ref<IQvIndexList> GetLocalIndex() = 0;
  virtual TFolderImport LoadXMLFolder(const std::string& folder) = 0;
  virtual TFolderImport ImportADLFolder(const std::string& folder, std::vector<std::string>* ids) = 0;
  virtual void RefreshFromRepository(std::vector<std::string>* refreshed) = 0;
  virtual Ref<IReportArchetypes> GetReportArchetypes() = 0;
  virtual void SetCapacity(int value) = 0;
  // Null when neither the repository nor the ADL download gives it.
  virtual Ref<IArchetypeCollection> FetchByID(const std::string& id) = 0;
};

// Where the library fetches from. The repository answers archetype XML
// under "rest/template/byname?ARCHETYPEID=<id>" and its index under
// "rest/decisionsupport/index?TYPE=TEMPLATE"; the download address gives
// "<id without extension>.adl".
struct TArchetypeLibrarySources {
  std::string RepositoryBase = "http://localhost/archetypes/";
  std::string DownloadBase = "http://localhost/archetypes/adl/";
  // The host and port of the messaging server "DEFAULT", used while the
  // repository switch ARCHETYPE_SETUP/USE_REPOSITORY is off.
  std::function<std::pair<std::string, int>()> DefaultServer;
  // openEHR ADL text to a collection under the given name.
  std::function<Ref<IArchetypeCollection>(const std::string& adlText, const std::string& name)> ConvertADL;
  // An ADL file to a collection.
  std::function<Ref<IArchetypeCollection>(const std::filesystem::path& file)> ConvertADLFile;
};

// The sources every new library starts with; the messaging client and the
// ADL reader install theirs. Until then the ADL conversions and the default
// server fail with a message saying so.
TArchetypeLibrarySources& ArchetypeLibrarySources();

class TQvADLManager : public TebInterfacedObject, public IQvADLManager {
 public:
  explicit TQvADLManager(std::filesystem::path cacheFolder);
  ~TQvADLManager() override;

  Ref<IArchetypeCollection> GetCollection(int index) override;
  int AddCollectionFromXML(const std::string& xml, const std::string& fileName, bool save) override;
  int AddCollection(const Ref<IArchetypeCollection>& collection, bool save) override;
  Ref<IArchetypeCollection> FindByID(const std::string& id) override;
  Ref<IArchetypeCollection> CollectionOfArchetype(int n) override;
  void ListArchetypeIDs(std::vector<std::string>& ids) override;
  void ClearLibrary() override;
  int GetCollectionCount() override;
  std::string GetIndexXML() override;
  void DeleteCollection(int index) override;
  Ref<IQvCachedArchetype> GetCachedEntry(int index) override;
  int GetCapacity() override { return capacity_; }
  bool IsKnown(const std::string& id) override;
  int IndexOfID(const std::string& id) override;
  void LoadEmbedded() override;
  void LoadCacheFolder(const std::string& folder) override;
  Ref<IQvIndexList> GetServerIndex() override;
  Ref<IQvIndexList> GetLocalIndex() override;
  TFolderImport LoadXMLFolder(const std::string& folder) override;
  TFolderImport ImportADLFolder(const std::string& folder, std::vector<std::string>* ids) override;
  void RefreshFromRepository(std::vector<std::string>* refreshed) override;
  Ref<IReportArchetypes> GetReportArchetypes() override;
  void SetCapacity(int value) override;
  Ref<IArchetypeCollection> FetchByID(const std::string& id) override;

  const std::filesystem::path& CacheFolder() const { return cacheFolder_; }
  TArchetypeLibrarySources& Sources() { return sources_; }
  // How often FindByID found each file, for the trimming of loaded entries.
  int UseCount(const std::string& fileName) const;

 private:
  // Without writes no file is saved or deleted: the collection joins as it
  // was read.
  int Add(const Ref<IArchetypeCollection>& collection, bool save, bool writes = true);
  void SaveToCache(const Ref<IArchetypeCollection>& collection);
  void RemoveEntry(int index);
  bool IsCacheFile(const std::string& fileName) const;
  int IndexOfArchetypeID(const std::string& id);
  void BuildIndex(TXMLDoc& document);
  void Touch(const std::string& fileName);
  void TrimLoaded();
  void UnloadByFileName(const std::string& fileName);
  Ref<IArchetypeCollection> CopyOf(const Ref<IQvCachedArchetype>& entry);
  std::string Get(const std::string& url);

  std::filesystem::path cacheFolder_;
  std::vector<Ref<IQvCachedArchetype>> entries_;  // newest first
  std::vector<std::pair<std::string, int>> usage_;
  int capacity_ = 30;
  TMclCriticalSection lock_;
  int refreshGuard_ = 0;
  TArchetypeLibrarySources sources_;
};

// The library of the process: the cache folder and the embedded documents
// are loaded on first use.
Ref<IQvADLManager> GetArchetypeManager();

// The first and last positions of the run of sorted strings that begin with
// the prefix; both -1 when none does.
void FindPrefixRange(const std::vector<std::string>& sorted, const std::string& prefix, int& first, int& last);

}  // namespace qv
