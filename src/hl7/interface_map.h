// An ordered container of counted interfaces under text keys: names are
// stored upper-cased when added and looked up without regard to case;
// several entries may share a name and look-ups find the first. The map
// holds one reference to every interface it stores.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class TInterfaceMap : public TObject {
 public:
  TInterfaceMap() = default;
  TInterfaceMap(const TInterfaceMap&) = delete;
  TInterfaceMap& operator=(const TInterfaceMap&) = delete;
  ~TInterfaceMap() override;

  // Appends (upper-cased name, value); a null value is an internal error.
  // Answers the new position.
  int32_t Add(const std::string& name, const Ref<IInterface>& value);
  int32_t Add(const std::string& name, Ref<IInterface>&& value);
  int32_t AddByNumber(int64_t number, const Ref<IInterface>& value);
  // Hands out the first entry of that name and deletes it; Value is cleared
  // first and stays empty when there is none.
  bool Remove(const std::string& name, Ref<IInterface>& value);
  bool RemoveByNumber(int64_t number);
  // The first entry of that name, or empty.
  void Find(const std::string& name, Ref<IInterface>& value) const;
  Ref<IInterface> Find(const std::string& name) const;
  void FindByNumber(int64_t number, Ref<IInterface>& value) const;
  Ref<IInterface> FindByNumber(int64_t number) const;
  // -1 when absent.
  int32_t IndexOf(const std::string& name) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Positions outside the entries raise "List index out of bounds (n)".
  std::string GetName(int32_t index) const;
  // Room for Count entries in all.
  void Reserve(size_t count) { items_.reserve(count); }
  // The name at a position known to be inside the entries, without a copy.
  const std::string& NameAt(int32_t index) const { return items_[static_cast<size_t>(index)].first; }
  void GetItem(int32_t index, Ref<IInterface>& value) const;
  Ref<IInterface> GetItem(int32_t index) const;
  // Replaces the entry; the name is kept as given (not upper-cased).
  void SetItem(int32_t index, const std::string& name, const Ref<IInterface>& value);
  void Delete(int32_t index);
  void Clear();

  // The first entry of that name as the interface asked for (empty when
  // absent; a stored object without it raises "unsupported interface in typecast").
  template <class I>
  Ref<I> FindAs(const std::string& name) const {
    return As<I>(Find(name));
  }

 private:
  void CheckIndex(int32_t index) const;
  std::vector<std::pair<std::string, Ref<IInterface>>> items_;
};

}  // namespace qv
