// The base of the grammars that run on the engine behind IParser: it owns the
// grammar's two tables, makes the scanner and the parser by their registered
// class names and relays the engine's notifications as events.
#pragma once

#include "platform/sys_exceptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "parser/ss_lex.h"
#include "parser/ss_yacc.h"
#include "platform/interfaced.h"

namespace qv {

// (text, line, token number, offset)
using TParserTokenEvent = std::function<void(const std::string& text, int32_t line, int32_t token, int32_t offset)>;
using TParserExpectedTokensEvent = std::function<void(const std::vector<std::string>& names)>;

class IParser : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6DC29ED1-B102-4D99-897A-F0F55956D677}"};
  virtual SSLex* GetLex() = 0;
  virtual TParserTokenEvent GetOnToken() = 0;
  virtual TParserTokenEvent GetOnParseError() = 0;
  virtual TParserExpectedTokensEvent GetOnExpectedTokens() = 0;
  virtual SSYacc* GetYacc() = 0;
  virtual bool Parse(const std::string& text) = 0;
  virtual int32_t GetTokenKind(int32_t token) = 0;
  virtual void SetOnToken(TParserTokenEvent e) = 0;
  virtual void SetOnParseError(TParserTokenEvent e) = 0;
  virtual void SetOnExpectedTokens(TParserExpectedTokensEvent e) = 0;
};

// Raised when a scanner or parser class name is not registered.
// An unregistered grammar class is a broken build, reported as an assertion.
class EParserAssertion : public EAssertionFailed {
 public:
  EParserAssertion() : EAssertionFailed("Assertion failure") {}
};

class TParserBase : public TebInterfacedObject, public virtual IParser {
 public:
  // Loads both tables from "BIN" resources; their errors propagate.
  TParserBase(const std::string& scannerResource, const std::string& parserClass,
              const std::string& scannerClass, const std::string& parseResource);
  struct TFromFiles {};
  // The same with table files.
  TParserBase(TFromFiles, const std::filesystem::path& scannerTable, const std::string& parserClass,
              const std::string& scannerClass, const std::filesystem::path& parseTable);
  ~TParserBase() override;

  virtual void AfterParse() {}
  virtual void BeforeParse() {}
  // Called once the object is built (MakeParser calls it).
  virtual void Init() {}

  // Parses the text with a new scanner; answers true. The engine's errors
  // propagate; whether errors were met is not passed on.
  bool Parse(const std::string& text) override;
  int32_t GetTokenKind(int32_t token) override { return 0; }

  SSLex* GetLex() override { return lex_.get(); }
  SSYacc* GetYacc() override;
  TParserTokenEvent GetOnToken() override { return onToken_; }
  TParserTokenEvent GetOnParseError() override { return onParseError_; }
  TParserExpectedTokensEvent GetOnExpectedTokens() override { return onExpectedTokens_; }
  void SetOnToken(TParserTokenEvent e) override { onToken_ = std::move(e); }
  void SetOnParseError(TParserTokenEvent e) override { onParseError_ = std::move(e); }
  void SetOnExpectedTokens(TParserExpectedTokensEvent e) override { onExpectedTokens_ = std::move(e); }

  const SSLexTable* LexTable() const { return lexTable_.get(); }
  const SSYaccTable* YaccTable() const { return yaccTable_.get(); }

 private:
  std::unique_ptr<SSLexTable> lexTable_;
  std::unique_ptr<SSYaccTable> yaccTable_;
  std::string scannerClass_;
  TParserTokenEvent onToken_, onParseError_;
  TParserExpectedTokensEvent onExpectedTokens_;
  std::string parserClass_;
  std::unique_ptr<SSLexConsumer> consumer_;
  std::unique_ptr<SSLex> lex_;
  std::unique_ptr<SSYacc> yacc_;
};

// A grammar's factory: builds the parser object, runs its Init and hands out
// its interface.
template <class T, class... A>
Ref<IParser> MakeParser(A&&... args) {
  Ref<T> p = MakeRef<T>(std::forward<A>(args)...);
  p->Init();
  return Ref<IParser>(p.get());
}

}  // namespace qv
