// The type-neutral view of a sortable list (the data-type decoders and the
// list adapters of repeating fields answer it) and the one sort that works
// over it.
#pragma once

#include "platform/interfaced.h"

namespace qv {

// Items travel as IInterface; AssignIntf casts them back (a wrong type
// raises the interface-cast error). Compare answers below 0 when item
// Index1 sorts first. Item and SetItem carry the suffix Intf because the
// typed lists have an Item of the same arguments.
class ISortableList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{76CDE6D6-F638-49C3-9730-9016F04A44BC}"};
  virtual Ref<IInterface> ItemIntf(int Index) = 0;
  virtual void AssignIntf(int Index, const Ref<IInterface>& Value) = 0;
  virtual void Swap(int Index1, int Index2) = 0;
  virtual void Delete(int Index) = 0;
  virtual int Count() = 0;
  virtual int Compare(int Index1, int Index2, bool Descending) = 0;
};

// Selection sort in place by the list's own comparison: for each position
// the strictly smallest later entry is swapped in, so equal entries keep
// their order at each step. Lists of fewer than two entries, and none, are
// left alone.
void SortSortableList(const Ref<ISortableList>& List, bool Descending);

}  // namespace qv
