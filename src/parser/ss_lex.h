// The table-driven scanner: longest match over the automaton of the current
// mode, with a stack of modes switched by the accepted states.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "parser/ss_exception.h"
#include "parser/ss_lex_consumer.h"
#include "parser/ss_lex_lexeme.h"
#include "parser/ss_lex_table.h"
#include "parser/ss_stack.h"
#include "platform/interfaced.h"

namespace qv {

using SSLexExpressionListStack = SSStack<const SSLexExpressionList*>;

// A token as NextToken hands it out. For a scanner whose class overrides no
// hook that sees lexemes and that has no OnToken, no lexeme is made: the text
// is a view of the consumer's buffer, valid until the scanner reads on (a
// refill may move it). Otherwise the lexeme the scanner made is in lexeme and
// the other fields show it.
struct SSLexToken {
  const char* text = nullptr;
  uint32_t length = 0;
  int32_t token = 0, line = 0, offset = 0;
  SSLexLexemeRef lexeme;
  std::string_view Text() const { return {text, length}; }
  void Set(std::string_view t, int32_t tokenNumber, int32_t lineNumber, int32_t at) {
    text = t.data();
    length = static_cast<uint32_t>(t.size());
    token = tokenNumber;
    line = lineNumber;
    offset = at;
  }
};

class SSLex : public TObject {
 public:
  // For the class registry: Create gives it its consumer and table.
  SSLex() = default;
  SSLex(SSLexConsumer* consumer, const SSLexTable* table);
  ~SSLex() override = default;

  // Neither is owned; both outlive the scanner. Raises code 5 when either is
  // missing; starts in expression list 0.
  virtual void Create(SSLexConsumer* consumer, const SSLexTable* table);

  // Receives every lexeme the scanner hands out.
  std::function<void(SSLexLexeme&)> OnToken;

  // The next lexeme, or nothing at the end of input.
  SSLexLexemeRef NextLexeme();
  // The same token into t, without a lexeme where none need be made (see
  // SSLexToken); false at the end of input (t.lexeme is then null).
  bool NextToken(SSLexToken& t);

  void PushMode(int32_t index) {
    if (!table_) SSRaise(kSSErrTableOrConsumerMissing);
    const SSLexExpressionList* l = &table_->GetList(index);
    modes_.Push(l);
    SetList(l);
  }
  void PopMode() {
    modes_.Pop();
    SetList(modes_.Top());
  }
  void SwitchMode(int32_t index);

  virtual void DoToken(SSLexLexeme& lexeme);
  // Text that starts no pattern: raises code 9; a subclass may answer a
  // lexeme instead, or nothing to skip the text.
  virtual SSLexLexemeRef InvalidToken();
  // The lexeme of the accepted text; a subclass may answer nothing to drop it.
  virtual SSLexLexemeRef CreateLexeme(int32_t token);
  // The grammar's name of a token number.
  virtual std::string TokenName(int32_t token) = 0;

  int32_t CurrentState() const { return state_; }
  SSLexConsumer* Consumer() const { return consumer_; }
  const SSLexTable* Table() const { return table_; }
  const SSLexExpressionList* CurrentList() const { return list_; }

 private:
  void ModeAction(uint32_t flags, int32_t index) {
    const uint32_t m = flags & (kSSLexPop | kSSLexPush);
    if (!m) return;
    // The usual pair, a push into a mode and the pop out of it, inline.
    if (m == kSSLexPush && table_ && static_cast<uint32_t>(index) < static_cast<uint32_t>(table_->Count())) {
      const SSLexExpressionList* l = &table_->GetList(index);
      modes_.Push(l);
      SetList(l);
    } else if (m == kSSLexPop && modes_.Count() > 1) {
      modes_.Pop();
      SetList(modes_.Item(modes_.Count() - 1));
    } else {
      ChangeMode(flags, index);
    }
  }
  void ChangeMode(uint32_t flags, int32_t index);
  void SetList(const SSLexExpressionList* list) {
    list_ = list;
    fast_ = &list->FastRecord();
  }
  // Which hooks the object's class leaves as the base has them: their base
  // behaviour then runs inline. Found for the class the object has at a
  // NextLexeme (found again if that changes, as while a derived class is
  // still being made).
  enum : uint8_t { kHooksUnknown = 0, kHooksKnown = 1, kPlainCreate = 2, kPlainDoToken = 4, kPlainAll = 7 };
  void FindPlainHooks(const std::type_info* type);
  // NextLexeme (kToken false: answers the lexeme) and NextToken (answers
  // whether a token was found, into t).
  template <bool kToken>
  using TNext = std::conditional_t<kToken, bool, SSLexLexemeRef>;
  template <bool kToken>
  TNext<kToken> Next(SSLexToken* t);
  // A match of the quick path: the accepted state's record, the position
  // and the marks (the context mark only with kContext: without, the match
  // has written it to the consumer).
  struct TQuick {
    const SSLexExpressionList::TInfo* info;
    size_t pos, accept, context;
  };
  // What a quick match found: a match in m; nothing (the general path takes
  // it); a match the loop without kContext leaves to the one with it (a
  // context mark, or a final state passed before the end: NextMarked takes
  // it again).
  enum TFound : uint8_t { kFoundNothing, kFoundMatch, kFoundMark };
  template <bool kContext>
  TFound QuickMatch(TQuick& m);
  template <bool kToken>
  TNext<kToken> NextMarked(SSLexToken* t);
  // The quick loop without the class check.
  template <bool kToken>
  TNext<kToken> NextPlain(SSLexToken* t);
  // The usual match, keeping no mark: the entry of the state it ended in
  // and the position.
  TFound LeanMatch(int32_t& entry, size_t& pos);
  const SSLexExpressionList::TInfo* Accepted(int32_t entry);
  // NextToken's ways on after a lean match.
  bool TokenFound(SSLexToken& t, int32_t entry, size_t pos);
  bool NextAfterSkip(SSLexToken& t);
  bool HandedQuick(SSLexToken& t, const SSLexExpressionList::TInfo& info, size_t accept);
  // The rest of what the quick path found: every flag, mode change, hook.
  template <bool kToken>
  TNext<kToken> Finish(SSLexToken* t, const SSLexExpressionList::TInfo* info, size_t pos, size_t accept);
  template <bool kToken>
  TNext<kToken> Complete(SSLexToken* t, TQuick m);
  // The checks of a first read, or of a class that leaves a hook to the
  // base only in part.
  template <bool kToken>
  TNext<kToken> Start(SSLexToken* t);
  // Every case, one character at a time through the consumer's match.
  template <bool kToken>
  TNext<kToken> NextGeneral(SSLexToken* t);
  // What NextToken answers for a lexeme made (null: none, the end).
  static bool Handed(SSLexToken& t, SSLexLexemeRef lexeme);
  // What NextToken answers for the accepted text, without a lexeme; accept
  // is the consumer's accept mark (passed on, so that it need not be read
  // back).
  bool HandedPlain(SSLexToken& t, int32_t token, size_t accept) {
    SSLexConsumer& c = *consumer_;
    t.Set({c.buf_.data() + c.start_, accept - c.start_}, token, c.StartLine(), c.StartOffset());
    if (t.lexeme) t.lexeme.reset();
    c.MoveStart(accept, 0);
    return true;
  }

  int32_t state_ = 0;
  uint8_t hooks_ = kHooksUnknown;
  const std::type_info* hooksFor_ = nullptr;
  // The class found to override no hook, with a consumer and a table, the
  // start of input read.
  const std::type_info* plainFor_ = nullptr;
  const SSLexExpressionList::TFast* fast_ = nullptr;
  const SSLexTable* table_ = nullptr;
  SSLexConsumer* consumer_ = nullptr;
  const SSLexExpressionList* list_ = nullptr;
  // The modes entered, the current one last, with the errors of SSStack;
  // the quick path pushes without a call while there is room.
  class TModes {
   public:
    size_t Count() const { return count_; }
    bool Full() const { return count_ == room_; }
    void Push(const SSLexExpressionList* l) {
      if (Full()) {
        items_.resize(items_.size() * 2);
        room_ = items_.size();
      }
      items_[count_++] = l;
    }
    void PushInRoom(const SSLexExpressionList* l) { items_[count_++] = l; }
    void Pop() {
      if (!count_) SSRaise(kSSErrCannotPop);
      --count_;
    }
    // Pops one of several.
    void Drop() { --count_; }
    const SSLexExpressionList* Top() const {
      if (!count_) SSRaise(kSSErrNoTop);
      return items_[count_ - 1];
    }
    const SSLexExpressionList* Item(size_t index) const { return items_[index]; }
    void Clear() { count_ = 0; }

   private:
    static constexpr size_t kStartRoom = 32;
    std::vector<const SSLexExpressionList*> items_ = std::vector<const SSLexExpressionList*>(kStartRoom);
    size_t count_ = 0;
    size_t room_ = kStartRoom;  // items_.size()
  };
  TModes modes_;
};

// The variant several grammars derive from; it adds nothing to the engine.
class SSLexX : public SSLex {
 public:
  using SSLex::SSLex;
};

}  // namespace qv
