// The name directory of the GELLO type system: symbols with a name, tables
// that keep them sorted by name (without regard to case unless asked) and
// lists that keep them in insertion order.
#pragma once

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class ISymbol : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C57C179B-17A1-4179-AE57-DCFBDC1DC5C8}"};
  virtual void Clear() = 0;
  virtual std::string GetName() const = 0;
  // A symbol renamed while in a table stays at its old sorted place.
  virtual void SetName(const std::string& name) = 0;
};

class ISymbolList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{396C7987-BB34-4B1E-A936-A38B103806C3}"};
  virtual int32_t Add(const Ref<ISymbol>& symbol) = 0;
  virtual void AddList(const Ref<ISymbolList>& list) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() const = 0;
  virtual void Delete(int32_t index) = 0;
  virtual Ref<ISymbol> GetItem(int32_t index) const = 0;
};

// The duplicate rule of a table.
enum TSymbolDuplicates : int32_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class ISymbolTable : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{32D6B5C3-BFCA-438C-8DB9-F69B4E7D9C41}"};
  virtual int32_t Add(const Ref<ISymbol>& symbol) = 0;
  virtual void Clear() = 0;
  virtual void AddList(const Ref<ISymbolList>& list) = 0;
  virtual int32_t Count() const = 0;
  virtual bool Contains(const std::string& name) const = 0;
  virtual bool GetCaseSensitive() const = 0;
  virtual TSymbolDuplicates GetDuplicates() const = 0;
  virtual Ref<ISymbol> GetItem(int32_t index) const = 0;
  virtual Ref<ISymbol> Find(const std::string& name) const = 0;
  virtual Ref<ISymbolList> FindAll(const std::string& name) const = 0;
  virtual int32_t IndexOf(const std::string& name) const = 0;
  virtual Ref<ISymbol> Lookup(const std::string& name) const = 0;
  virtual void Remove(const Ref<ISymbol>& symbol) = 0;
  virtual void SetCaseSensitive(bool on) = 0;
  virtual void SetDuplicates(TSymbolDuplicates rule) = 0;
};

// Raised for a duplicate name in a table that refuses them.
class EStringListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSymbol : public TebInterfacedObject, public ISymbol {
 public:
  explicit TSymbol(std::string name = {}) : name_(std::move(name)) {}
  // Empty here; symbols with member tables clear them.
  void Clear() override {}
  std::string GetName() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }

 private:
  std::string name_;
};

class TSymbolList : public TebInterfacedObject, public ISymbolList {
 public:
  int32_t Add(const Ref<ISymbol>& symbol) override;
  void AddList(const Ref<ISymbolList>& list) override;
  void Clear() override;
  int32_t Count() const override;
  void Delete(int32_t index) override;
  Ref<ISymbol> GetItem(int32_t index) const override;

 private:
  mutable std::mutex lock_;
  std::vector<Ref<IInterface>> items_;
};

class TSymbolTable : public TebInterfacedObject, public ISymbolTable {
 public:
  TSymbolTable() = default;
  ~TSymbolTable() override;

  int32_t Add(const Ref<ISymbol>& symbol) override;
  void Clear() override;
  void AddList(const Ref<ISymbolList>& list) override;
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  bool Contains(const std::string& name) const override { return IndexOf(name) >= 0; }
  bool GetCaseSensitive() const override { return caseSensitive_; }
  TSymbolDuplicates GetDuplicates() const override { return duplicates_; }
  Ref<ISymbol> GetItem(int32_t index) const override;
  Ref<ISymbol> Find(const std::string& name) const override;
  Ref<ISymbolList> FindAll(const std::string& name) const override;
  int32_t IndexOf(const std::string& name) const override;
  Ref<ISymbol> Lookup(const std::string& name) const override { return Find(name); }
  void Remove(const Ref<ISymbol>& symbol) override;
  void SetCaseSensitive(bool on) override;
  void SetDuplicates(TSymbolDuplicates rule) override { duplicates_ = rule; }

 private:
  struct TItem {
    std::string name;
    Ref<ISymbol> symbol;
  };
  int Compare(const std::string& a, const std::string& b) const;
  // The first index whose name is not below the name; found tells whether it matches.
  size_t Search(const std::string& name, bool& found) const;

  std::vector<TItem> items_;
  bool caseSensitive_ = false;
  TSymbolDuplicates duplicates_ = dupError;
};

}  // namespace qv
