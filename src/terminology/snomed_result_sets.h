// What a selection combo reads its rows from: it hands a result set its
// filter text and reads back a count, display texts and coded values.
// TSnomedLiteResultSet searches the local terminology database and keeps
// the answer as an XML document; TSnomedFramentResultSet (so spelled)
// filters the concepts of a named code set and never touches a database.
//
//   Ref<ISnomedResultSet> r = MakeRef<TSnomedLiteResultSet>();
//   r->SetFilter("heart a");                 // searches "heart a*"
//   for (int i = 0; i < r->Count(); ++i) { std::string t; r->GetTitle(i, t); }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7types/hl7_ztv_tree.h"
#include "terminology/sm_types.h"
#include "xml/xml_doc.h"

namespace qv {

// Index is 0-based and within Count.
class ISnomedResultSet : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A01DBBD4-BD75-4549-89CA-DAF6928FC3F8}"};
  virtual void GetItem(int Index, Ref<IHL7CE>& Value) = 0;
  virtual std::string GetChildOf() = 0;
  virtual void GetConceptID(int Index, std::string& Text) = 0;
  virtual int Count() = 0;
  virtual void GetTitle(int Index, std::string& Text) = 0;
  virtual std::string GetFilter() = 0;
  virtual TsmTopLevelConcept GetTopLevelConcept() = 0;
  virtual std::string GetLongestTitle() = 0;
  // Searches even for a filter of one character or none.
  virtual void Refresh() = 0;
  virtual void SetChildOf(const std::string& Text) = 0;
  // A filter other than the last (with regard to case) searches, unless it
  // is one character or none.
  virtual void SetFilter(const std::string& Text) = 0;
  virtual void SetTopLevelConcept(TsmTopLevelConcept Value) = 0;
};

// The text a filter is searched with: "*" appended when it holds a blank
// or is longer than five characters, so a single short word matches whole
// words only.
std::string SnomedLiteSearchText(const std::string& Filter);

class TSnomedLiteResultSet : public TebInterfacedObject, public ISnomedResultSet {
 public:
  TSnomedLiteResultSet();
  void GetItem(int Index, Ref<IHL7CE>& Value) override;
  std::string GetChildOf() override { return FChildOf; }
  void GetConceptID(int Index, std::string& Text) override;
  int Count() override;
  void GetTitle(int Index, std::string& Text) override;
  std::string GetFilter() override { return FFilter; }
  TsmTopLevelConcept GetTopLevelConcept() override { return FTopLevelConcept; }
  std::string GetLongestTitle() override;
  void Refresh() override { Search(true); }
  // Kept for the next search.
  void SetChildOf(const std::string& Text) override { FChildOf = Text; }
  void SetFilter(const std::string& Text) override;
  void SetTopLevelConcept(TsmTopLevelConcept Value) override { FTopLevelConcept = Value; }

 private:
  void Search(bool Forced);
  TXMLNode* Result(int Index);
  std::string FChildOf;
  std::string FFilter;
  TsmTopLevelConcept FTopLevelConcept = tlNull;
  TXMLDoc FResults{"ResultSet"};
  std::string FLongestTitle;
};

class TSnomedFramentResultSet : public TebInterfacedObject, public ISnomedResultSet {
 public:
  // The code set of that name from RootCode (empty: its first row); a name
  // that is not a code set fails the assertion "Invalid Fragment name".
  TSnomedFramentResultSet(const std::string& FragmentName, const std::string& RootCode);
  void GetItem(int Index, Ref<IHL7CE>& Value) override;
  std::string GetChildOf() override { return {}; }
  void GetConceptID(int Index, std::string& Text) override;
  int Count() override { return static_cast<int>(FMatches.size()); }
  void GetTitle(int Index, std::string& Text) override;
  std::string GetFilter() override { return FFilter; }
  TsmTopLevelConcept GetTopLevelConcept() override { return FTopLevelConcept; }
  // "X" repeated to the length of the longest match: it only sizes a list.
  std::string GetLongestTitle() override { return std::string(static_cast<size_t>(FLongestLength), 'X'); }
  void Refresh() override { Search(true); }
  // EHL7ParameterError "Fragments do not support child of" for any text
  // but an empty one.
  void SetChildOf(const std::string& Text) override;
  void SetFilter(const std::string& Text) override;
  void SetTopLevelConcept(TsmTopLevelConcept Value) override { FTopLevelConcept = Value; }

 private:
  void LoadFragment(const std::string& FragmentName, const std::string& RootCode);
  void Search(bool Forced);
  std::string FFilter;
  TsmTopLevelConcept FTopLevelConcept = tlNull;
  TCETreeStore FStore;
  std::vector<TCEMatch> FMatches;
  int FLongestLength = 0;
};

}  // namespace qv
