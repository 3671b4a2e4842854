// The set of archetypes edited together and saved as one file: the object
// the main form, the importers, the library and the data-entry forms hand to
// one another. The collection owns its archetypes; their nodes refer back to
// it weakly, so the collection and all its nodes die with the last outside
// reference to it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TArchetype;
class TXMLDoc;
class TArchetypeXMLIn;
class TXMLNode;

class IArchetypeCollection : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{649E47CA-3E48-4654-B3F3-80E88163E3AF}"};
  virtual TArchetype* GetArchetype(int index) = 0;
  // A new empty archetype of this collection, appended under the identifier
  // (the archetype's own ArchetypeID stays empty until the caller sets it).
  virtual TArchetype* NewArchetype(const std::string& archetypeID) = 0;
  // Takes the archetype over, under its trimmed ArchetypeID.
  virtual TArchetype* AddArchetype(std::unique_ptr<TArchetype> archetype) = 0;
  // The XML text of a file holding only the archetype at index.
  virtual std::string GetArchetypeXML(int index) = 0;
  // The first archetype whose key equals the identifier ignoring case.
  virtual TArchetype* FindArchetype(const std::string& archetypeID) = 0;
  virtual int IndexOfID(const std::string& archetypeID) = 0;
  virtual int IndexOfArchetype(const TArchetype* archetype) = 0;
  virtual void Clear() = 0;
  // A new collection with deep copies of every archetype, or of those whose
  // ArchetypeID the filter holds (ignoring case) when a filter is given.
  virtual Ref<IArchetypeCollection> CopyTo(const std::vector<std::string>* filter) = 0;
  virtual int GetCount() = 0;
  virtual void Delete(int index) = 0;
  virtual void Remove(const TArchetype* archetype) = 0;
  // The MD5 digest of GetXML in lower-case hexadecimal: equal digests, equal files.
  virtual std::string GetMD5() = 0;
  virtual std::string GetFileName() = 0;
  virtual bool GetModified() = 0;
  // Loading adds to the archetypes already held, duplicates included; any
  // failure (the parser's, a bad archetype) leaves the collection as it
  // was, its file name included.
  virtual void LoadFromFile(const std::string& fileName) = 0;
  virtual void LoadFromString(const std::string& xmlText, const std::string& fileName) = 0;
  virtual void LoadFromDoc(TXMLDoc& document, const std::string& fileName) = 0;
  // Every direct child "archetype" of the root, in order; the root's own
  // name is not checked.
  virtual void LoadFromNode(TXMLNode& root) = 0;
  // Written to a temporary file beside the target, then renamed over it.
  virtual void SaveToFile(const std::string& fileName) = 0;
  virtual std::string GetXML() = 0;
  virtual void SaveToDoc(TXMLDoc& document) = 0;
  // Names the root "qva:qvArchetypes", sets its namespace attributes and
  // writes every archetype under it.
  virtual void SaveToNode(TXMLNode& root) = 0;
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual void SetModified(bool value) = 0;
};

// Copies the archetype into the collection through its XML (the uses list
// of the source is rebuilt on the way) and answers the copy.
TArchetype* CopyArchetypeToCollection(TArchetype& archetype, IArchetypeCollection& collection);

class TArchetypeCollection : public TebInterfacedObject, public IArchetypeCollection {
 public:
  TArchetypeCollection();
  ~TArchetypeCollection() override;

  TArchetype* GetArchetype(int index) override;
  TArchetype* NewArchetype(const std::string& archetypeID) override;
  TArchetype* AddArchetype(std::unique_ptr<TArchetype> archetype) override;
  std::string GetArchetypeXML(int index) override;
  TArchetype* FindArchetype(const std::string& archetypeID) override;
  int IndexOfID(const std::string& archetypeID) override;
  int IndexOfArchetype(const TArchetype* archetype) override;
  void Clear() override;
  Ref<IArchetypeCollection> CopyTo(const std::vector<std::string>* filter) override;
  int GetCount() override { return static_cast<int>(archetypes_.size()); }
  void Delete(int index) override;
  void Remove(const TArchetype* archetype) override;
  std::string GetMD5() override;
  std::string GetFileName() override { return fileName_; }
  bool GetModified() override { return modified_; }
  void LoadFromFile(const std::string& fileName) override;
  void LoadFromString(const std::string& xmlText, const std::string& fileName) override;
  void LoadFromDoc(TXMLDoc& document, const std::string& fileName) override;
  // Reads a file of the usual shape without the XML tree when rootOk (if
  // given) accepts its root element's name; false, the collection as it
  // was, when the file must go through the XML reader, which reports what
  // is wrong with it.
  bool LoadQuickly(const std::string& fileName, const std::function<bool(std::string_view)>& rootOk);
  void LoadFromNode(TXMLNode& root) override;
  void SaveToFile(const std::string& fileName) override;
  std::string GetXML() override;
  void SaveToDoc(TXMLDoc& document) override;
  void SaveToNode(TXMLNode& root) override;
  void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
  void SetModified(bool value) override { modified_ = value; }

  // The key an archetype was added under.
  const std::string& KeyOf(int index) const;

 private:
  void CheckIndex(int index) const;
  // The root's name and namespace attributes.
  static void NameRoot(TXMLNode& root);
  // The file's text of every archetype, or of one, written straight from
  // the model (no tree is built): the bytes SaveToDoc's tree would write.
  std::string Text(TArchetype* only);
  // The length of the last whole text, to take its room at once.
  size_t textSizeHint_ = 0;
  // Reads the archetypes below the root; the collection changes only when
  // every one has been read.
  void LoadFromInput(const TArchetypeXMLIn& root);
  // Appends under the key as given.
  TArchetype* Append(std::string key, std::unique_ptr<TArchetype> archetype);

  std::vector<std::pair<std::string, std::unique_ptr<TArchetype>>> archetypes_;
  std::string fileName_;
  bool modified_ = false;
};

}  // namespace qv
