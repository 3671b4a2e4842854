// Lists of scheduled-resource segments of one kind (AIG, AIP or AIS) taken
// from a message, as the master-file combo boxes fill them: count, read,
// replace, remove, and find an entry by its resource identifier.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "hl7/hl7_segments.h"

namespace qv {

class IAIGList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5A92BA3C-13AE-435D-AC72-FB944FB68455}"};
  // Appends Item (a new empty AIG when it is empty); answers its index.
  virtual int Add(const Ref<IInterface>& Item) = 0;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  virtual Ref<IAIG> Item(int Index) = 0;
  virtual void Put(int Index, const Ref<IAIG>& Item) = 0;
  virtual void Delete(int Index) = 0;
  // The first entry whose Resource_ID has that identifier and coding
  // system, ignoring case; -1 when none.
  virtual int IndexOf(const std::string& Identifier, const std::string& CodingSystem) = 0;
};

class IAIPList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A1398EA8-91B6-4EE4-BD31-7DB497E4891F}"};
  virtual int Add(const Ref<IInterface>& Item) = 0;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  virtual Ref<IAIP> Item(int Index) = 0;
  virtual void Put(int Index, const Ref<IAIP>& Item) = 0;
  virtual void Delete(int Index) = 0;
  // The first entry whose Personnel_Resource_ID has that ID number,
  // ignoring case; -1 when none.
  virtual int IndexOf(const std::string& IDNumber) = 0;
};

class IAISList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{09B868D4-86AF-492F-8585-B01F8E0E2EDB}"};
  virtual int Add(const Ref<IInterface>& Item) = 0;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  virtual Ref<IAIS> Item(int Index) = 0;
  virtual void Put(int Index, const Ref<IAIS>& Item) = 0;
  virtual void Delete(int Index) = 0;
  // The first entry whose Universal_Service_Identifier has that
  // identifier, ignoring case; -1 when none.
  virtual int IndexOf(const std::string& Identifier) = 0;
};

// The entries, in the order added, each counted once. Any interface may be
// added; the entry interface is asked for only when an entry is read (an
// entry of another kind raises EIntfCastError then). Each operation holds
// the list's lock; a sequence of them is not atomic. Indexes outside the
// entries raise std::out_of_range.
class TAIXList : public TebInterfacedObject {
 public:
  // With a controller, counting is delegated to it.
  explicit TAIXList(IInterface* Controller = nullptr);

  // The name of the segments the list holds.
  virtual std::string SegmentName() const = 0;
  // The first entry that names the same resource as Segment, by the
  // list's exact rules; Index is -1 when none (or when Segment is not of
  // the list's kind).
  virtual bool Find(const Ref<IInterface>& Segment, int& Index);

 protected:
  int AddEntry(const Ref<IInterface>& Item);
  void ClearEntries();
  int EntryCount();
  Ref<IInterface> EntryAt(int Index);
  void PutEntry(int Index, const Ref<IInterface>& Item);
  void DeleteEntry(int Index);

 private:
  void CheckIndex(int Index) const;

  std::mutex FLock;
  std::vector<Ref<IInterface>> FEntries;
};

// The operations every kind shares, over its entry interface.
template <class Entry, class List>
class TAIXListOf : public TAIXList, public virtual List {
 public:
  using TAIXList::TAIXList;
  int Add(const Ref<IInterface>& Item) override { return AddEntry(Item); }
  void Clear() override { ClearEntries(); }
  int Count() override { return EntryCount(); }
  Ref<Entry> Item(int Index) override { return As<Entry>(EntryAt(Index)); }
  void Put(int Index, const Ref<Entry>& Item) override { PutEntry(Index, Ref<IInterface>(Item)); }
  void Delete(int Index) override { DeleteEntry(Index); }

 protected:
  // The index of the first entry that passes Test, or -1.
  template <class F>
  int FirstWhere(F Test) {
    for (int i = 0; i < Count(); ++i) {
      const Ref<Entry> e = Item(i);
      if (e && Test(e)) return i;
    }
    return -1;
  }
  template <class F>
  bool FindWhere(const Ref<IInterface>& Segment, int& Index, F Same) {
    Index = -1;
    const Ref<Entry> wanted = Supports<Entry>(Segment);
    if (!wanted) return false;
    Index = FirstWhere([&](const Ref<Entry>& e) { return Same(wanted, e); });
    return Index >= 0;
  }
};

class TAIGList : public TAIXListOf<IAIG, IAIGList> {
 public:
  using TAIXListOf::TAIXListOf;
  std::string SegmentName() const override { return "AIG"; }
  // Resource_ID, then the first resource group, both equal exactly.
  bool Find(const Ref<IInterface>& Segment, int& Index) override;
  int IndexOf(const std::string& Identifier, const std::string& CodingSystem) override;
};

class TAIPList : public TAIXListOf<IAIP, IAIPList> {
 public:
  using TAIXListOf::TAIXListOf;
  std::string SegmentName() const override { return "AIP"; }
  // The person (ID number and names, ignoring case), then the resource
  // group, equal exactly.
  bool Find(const Ref<IInterface>& Segment, int& Index) override;
  int IndexOf(const std::string& IDNumber) override;
};

class TAISList : public TAIXListOf<IAIS, IAISList> {
 public:
  using TAIXListOf::TAIXListOf;
  std::string SegmentName() const override { return "AIS"; }
  // The service, equal exactly.
  bool Find(const Ref<IInterface>& Segment, int& Index) override;
  int IndexOf(const std::string& Identifier) override;
};

}  // namespace qv
