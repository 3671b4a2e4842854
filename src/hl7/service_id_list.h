// Service-ID lists: named entries (a code with a display name) mapping to
// lists of items, a reverse index from item to entries, and expansion of
// entries that name other entries. The registrar keeps such lists to turn
// the codes of orders and results into the service identifiers of servers.
// A list lives in a section of the global settings, one key per entry:
//   LAB|Laboratory=A,B
//   ALL|All services=LAB,C        ExpandCodes("ALL") gives A, B, C
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

// The items of one entry (or, in the reverse index, the codes of the
// entries that list one item) and a display name.
struct TServiceIDItemList {
  std::string DisplayName;
  std::vector<std::string> Items;
};

class TServiceIDList : public TObject {
 public:
  explicit TServiceIDList(std::string Section);
  ~TServiceIDList() override;

  // Reads and parses the section; the list held before is replaced.
  virtual void Load();
  // Writes the list into the section.
  virtual void Save();
  void Reload();
  std::string ReadStorage();
  void WriteStorage(const std::string& Text);
  // Adds the entries of Text ("code|display=items" lines); a code already
  // held raises std::runtime_error "String list does not allow duplicates".
  void Parse(const std::string& Text);
  std::string Serialize() const;
  void Clear();

  int32_t EntryCount() const { return static_cast<int32_t>(FOrder.size()); }
  std::string EntryCode(int32_t Index) const;
  std::string EntryDisplayName(int32_t Index) const;
  std::vector<std::string> EntryItems(int32_t Index) const;
  // "code=display" per entry.
  void ListEntries(std::vector<std::string>* List) const;
  // The items of the entry, entries among them expanded in place; cycles
  // end. Nothing: EHL7ConfigError "No Entries for: " + code.
  void ExpandCodes(const std::string& Code, std::vector<std::string>& List);
  void ExpandEntryAt(int32_t Index, std::vector<std::string>& List);
  // The codes of the entries listing the item.
  void CodesForItem(const std::string& Item, std::vector<std::string>& List) const;
  void ResolveComposite(const std::string& Key, std::vector<std::string>& List, std::string& Code) const;
  void ResolveWithDisplay(const std::string& Key, const std::string& DefaultDisplay, std::string& Code,
                          std::string& Display, std::vector<std::string>& List) const;
  void FindServiceItem(const std::string& Item, const std::string& DefaultDisplay, std::string& Display,
                       std::string& Code) const;

  const std::string& GetSection() const { return FSection; }

 private:
  bool ExpandEntry(const std::string& Code, std::vector<std::string>& List);
  void RebuildIndex();

  std::set<std::string> FVisited;
  std::map<std::string, TServiceIDItemList> FEntries;  // upper-case code
  std::vector<std::string> FOrder;                      // the codes, sorted (the map's order)
  std::vector<std::string> FLines;
  std::string FSection;
  std::map<std::string, TServiceIDItemList> FIndex;    // upper-case item
};

// How a list's text reaches the messaging server ("Get_Service_ID_Composite"
// and "Save_Service_ID_Composite" against the server configuration
// "DEFAULT"); the messaging client installs it.
class IServiceIDConnection : public virtual IInterface {
 public:
  virtual std::string GetServiceIDText(const std::string& Codeset) = 0;
  virtual void SaveServiceIDText(const std::string& Codeset, const std::string& Data) = 0;
};
Ref<IServiceIDConnection> SetServiceIDConnection(Ref<IServiceIDConnection> Connection);

// The same list kept on the server; each Load mirrors the server's text
// into the local section first. Without a connection both raise
// std::runtime_error "No connection to the messaging server".
class TServiceIDClient : public TServiceIDList {
 public:
  using TServiceIDList::TServiceIDList;
  void Load() override;
  void Save() override;
};

}  // namespace qv
