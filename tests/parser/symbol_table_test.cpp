/*
 * Pins down how the symbol table and the plain symbol list order, compare, remove and release the
 * symbols they hold. The table keeps names sorted and ignores case unless told otherwise, while
 * the list keeps the order of insertion. Symbols are shared through counted references, so a test
 * can hold one and see what the table did to it.
 */
#include <gtest/gtest.h>

#include "parser/symbol_table.h"

namespace qv {
namespace {

class TCountingSymbol : public TSymbol {
 public:
  // The counter is borrowed, so it must outlive the symbol; the test declares it first.
  TCountingSymbol(std::string name, int* clears) : TSymbol(std::move(name)), clears_(clears) {}
  void Clear() override { ++*clears_; }

 private:
  int* clears_;
};

Ref<ISymbol> Sym(const std::string& name) { return Ref<ISymbol>(new TSymbol(name)); }

TEST(SymbolTable, NamesCompareWithoutCaseAndDuplicatesFollowTheRule) {
  Ref<ISymbolTable> t(new TSymbolTable());
  Ref<ISymbol> first = Sym("Integer");
  EXPECT_EQ(t->Add(first), 0);
  try {
    t->Add(Sym("integer"));
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "String list does not allow duplicates");
  }
  EXPECT_EQ(t->Find("INTEGER"), first);
  EXPECT_EQ(t->Lookup("integer"), first);
  EXPECT_EQ(t->GetDuplicates(), dupError);
  EXPECT_FALSE(t->GetCaseSensitive());

  t->SetDuplicates(dupIgnore);
  // Ignoring a duplicate adds nothing and answers the index of the symbol already there, here 0.
  EXPECT_EQ(t->Add(Sym("INTEGER")), 0);
  EXPECT_EQ(t->Count(), 1);

  t->SetDuplicates(dupAccept);
  t->Add(Sym("integer"));
  EXPECT_EQ(t->Count(), 2);
  Ref<ISymbolList> all = t->FindAll("integer");
  ASSERT_EQ(all->Count(), 2);
  // Both spellings have seven letters, so the check holds whichever of the two equal names comes
  // first.
  EXPECT_EQ(all->GetItem(1)->GetName().size(), 7u);
  EXPECT_EQ(t->FindAll("real")->Count(), 0);

  // Case-sensitive: only the exact name matches.
  t->SetCaseSensitive(true);
  EXPECT_EQ(t->FindAll("integer")->Count(), 1);
  EXPECT_EQ(t->IndexOf("INTEGER"), -1);
}

TEST(SymbolTable, KeepsNameOrderAndRemovesByIdentity) {
  Ref<ISymbolTable> t(new TSymbolTable());
  for (const char* n : {"delta", "Alpha", "charlie", "BRAVO"}) t->Add(Sym(n));
  std::vector<std::string> names;
  for (int32_t i = 0; i < t->Count(); ++i) names.push_back(t->GetItem(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "BRAVO", "charlie", "delta"}));
  EXPECT_TRUE(t->Contains("bravo"));
  EXPECT_EQ(t->IndexOf("Charlie"), 2);

  t->Remove(Sym("delta"));  // same name, another symbol: nothing changes
  EXPECT_EQ(t->Count(), 4);
  t->Remove(t->Find("delta"));
  EXPECT_EQ(t->Count(), 3);
  EXPECT_FALSE(t->Contains("delta"));
  // Three symbols are left, so 3 is the first index out of range.
  EXPECT_THROW(t->GetItem(3), std::out_of_range);

  Ref<ISymbolList> l(new TSymbolList());
  l->Add(Sym("echo"));
  l->Add(Sym("alpha2"));
  t->AddList(l);
  // The names from the list are sorted in: Alpha, alpha2, BRAVO, charlie, echo.
  EXPECT_EQ(t->IndexOf("alpha2"), 1);
  EXPECT_EQ(t->Count(), 5);
}

TEST(SymbolTable, ClearCallsEverySymbolsClearOnceAndReleasesIt) {
  int clears = 0;
  Ref<ISymbol> kept(new TCountingSymbol("kept", &clears));
  {
    Ref<ISymbolTable> t(new TSymbolTable());
    t->Add(kept);
    t->Add(Ref<ISymbol>(new TCountingSymbol("other", &clears)));
    t->Clear();
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(t->Count(), 0);
    t->Add(kept);
  }
  // Destroying the table clears it as well.
  EXPECT_EQ(clears, 3);
  // Only kept still refers to the symbol, so the explicit clear and the destructor both let go of
  // it.
  EXPECT_EQ(ObjectOf<TebInterfacedObject>(kept)->GetRefCount(), 1);
}

TEST(SymbolList, KeepsInsertionOrder) {
  Ref<ISymbolList> l(new TSymbolList());
  EXPECT_EQ(l->Add(Sym("b")), 0);
  EXPECT_EQ(l->Add(Sym("a")), 1);
  l->Add(Sym("b"));
  Ref<ISymbolList> copy(new TSymbolList());
  copy->AddList(l);
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->GetItem(1)->GetName(), "a");
  // The copy goes from b, a, b to a, b, as the items behind the deleted one move down.
  copy->Delete(0);
  EXPECT_EQ(copy->GetItem(0)->GetName(), "a");
  EXPECT_THROW(copy->Delete(5), std::out_of_range);
  copy->Clear();
  EXPECT_EQ(copy->Count(), 0);
  EXPECT_EQ(l->Count(), 3);
}

}  // namespace
}  // namespace qv
