// The terminology query language of constraint bindings: a list of
// statements ("child of [tlProcedure]; not has relation [rlFindingSite]
// with target [123037004]; search phrase ['heart attack']"), bare or wrapped
// as query("terminology", "..."), read into a concept search (TsmQuery).
//
//   Ref<ISMQuery> query;
//   GetTerminologyReader()->Parse(text, query);
//
// One reader serves the process; every parse holds the parser lock the ADL
// readers take, so a parse inside a parse (or inside an ADL read) raises
// "Parsing recursion is not allowed". A syntax error raises EYaccException
// "syntax error Line:1 Col: 9 Token: ;"; the caller still holds the query
// filled up to the error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "adl/lex_yacc.h"
#include "gello/values/gello_terminology.h"

namespace qv {

class ITerminologyReader : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{22CE6ACA-05B2-4C36-9D73-4DDE85DFCB67}"};
  // Query is set to a new TsmQuery before anything is read.
  virtual void Parse(const std::string& text, Ref<ISMQuery>& query) = 0;
};

// What the grammar's actions see of the reader: the statement being read.
class ITerminologyStack : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9343525A-B5AF-4C79-91B7-4BF078421E2D}"};
  virtual uint8_t GetKind() = 0;
  virtual void Push(const std::string& value) = 0;
  // Applies the statement just read to the query and empties the statement.
  virtual void Apply() = 0;
  virtual bool GetNegated() = 0;
  virtual std::string GetSearchPhrase() = 0;
  virtual bool GetReservedFlag() = 0;
  virtual std::string GetTerminologyID() = 0;
  virtual void SetKind(uint8_t kind) = 0;
  virtual void SetNegated(bool flag) = 0;
  virtual void SetSearchPhrase(const std::string& text) = 0;
  virtual void SetReservedFlag(bool flag) = 0;
  virtual void SetTerminologyID(const std::string& text) = 0;
};

class TTerminologyReader : public TebInterfacedObject, public virtual ITerminologyReader,
                           public virtual ITerminologyStack {
 public:
  // Token numbers of the grammar (grammars/terminology_query.grammar).
  enum : int32_t {
    kQuery = 257, kSynonymOf, kHasRelation, kWithTarget, kTerminology, kTerminologyId, kChildOf, kParentOf,
    kHasAncestor, kHasDescendant, kNot, kInSubset, kInExtension, kSearchPhrase, kStructured, kTopLevelConcept,
    kQuotedText, kIdentifier,
  };

  // The scanner over the compiled-in tables "TERMINOLOGYQUERYLEX".
  class TLexer : public TLexYaccLexer {
   public:
    TLexer();

   protected:
    void Action(int32_t rule) override;
  };

  class TParser : public TLexYaccParser {
   public:
    TParser(TOOLexer* lexer, ITerminologyStack* stack);

   protected:
    void Action(int32_t rule) override;

   private:
    ITerminologyStack* stack_;
  };

  void Parse(const std::string& text, Ref<ISMQuery>& query) override;

  uint8_t GetKind() override { return kind_; }
  void Push(const std::string& value) override { values_.push_back(value); }
  void Apply() override;
  bool GetNegated() override { return negated_; }
  std::string GetSearchPhrase() override { return searchPhrase_; }
  bool GetReservedFlag() override { return reservedFlag_; }
  std::string GetTerminologyID() override { return terminologyID_; }
  void SetKind(uint8_t kind) override { kind_ = kind; }
  void SetNegated(bool flag) override { negated_ = flag; }
  void SetSearchPhrase(const std::string& text) override { searchPhrase_ = text; }
  void SetReservedFlag(bool flag) override { reservedFlag_ = flag; }
  void SetTerminologyID(const std::string& text) override { terminologyID_ = text; }

 private:
  enum class TSort { Relationship, Concept };
  // The concept identifier of Values[index]: digits as written, else a
  // relationship or top-level concept name ("rlFindingSite",
  // "tlProcedure"); for concepts a text with "-C" is kept as written.
  std::string Convert(size_t index, TSort sort);
  void ClearStatement();

  std::vector<std::string> values_;
  uint8_t kind_ = 0;
  bool negated_ = false;
  bool reservedFlag_ = false;
  Ref<ISMQuery> query_;
  std::string searchPhrase_, terminologyID_;
};

// The process-wide reader, made on first use.
Ref<ITerminologyReader> GetTerminologyReader();

}  // namespace qv
