// The GELLO front end: the scanner and parser classes of the GELLO grammar
// (grammars/gello.grammar), whose reduce actions build the type-checked
// tree, and TGelloParser, which holds a run's inputs, sets up the
// environment before a parse and runs the parsed program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archetype/gello_link.h"
#include "gello/lang/gello_expression.h"
#include "gello/lang/gello_statement.h"
#include "gello/values/gello_environment.h"
#include "gello/values/gello_types.h"
#include "parser/parser_base.h"

namespace qv {

// Token numbers the highlighting classes and the actions refer to.
enum : int32_t {
  kGelloID = 55,
  kGelloIntConstant = 56,
  kGelloRealConstant = 57,
  kGelloStrConstant = 58,
  kGelloFirstKeyword = 84,
  kGelloLastToken = 151,
  kGelloUnclosedComment = 152,
};

// The name of a GELLO token ("eof", "%error", "Token Not Found" besides).
std::string GelloTokenName(int32_t token);

// A string literal's text between its quotes with &nl; &quot; &apos; replaced.
std::string DecodeGelloString(const std::string& text);

class TGelloLex : public SSLexX {
 public:
  using SSLexX::SSLexX;
  // An unclosed block comment is an invalid token where it begins.
  SSLexLexemeRef CreateLexeme(int32_t token) override;
};

class GelloLexClass : public TGelloLex {
 public:
  using TGelloLex::TGelloLex;
  std::string TokenName(int32_t token) override { return GelloTokenName(token); }
};

// The attributes of a grammar symbol.
class TGelloStackElement : public SSYaccStackElement {
 public:
  int32_t Count = 0;
  Ref<IGelloExpression> Expression, SecondExpression;
  Ref<IGelloExpressionList> ExpressionList;
  Ref<IGelloStatement> Statement;
  Ref<IGelloStatements> Block;
  Ref<IGelloType> Type;
  Ref<IGelloVariable> IteratorVariable, AccumulatorVariable;
  Ref<IGelloVar> Parameter;
  Ref<ISymbolList> ParameterList;
  std::string Name;  // the operation name of a query head, a member name
  int32_t Depth = 0;  // how deeply the symbol's tree nests
};

// Trees nest at most this deep: running a tree recurses once per level, and
// rules come from outside files. Open scopes (blocks, "->") count too, so a
// text that only opens them stops before it builds thousands.
constexpr int32_t kGelloMaxNesting = 2000;

class TGelloYacc : public SSYaccX {
 public:
  TGelloYacc();
  ~TGelloYacc() override;

  Ref<IGello> GetEnvironment();
  TGelloEnvironment* Environment();
  Ref<IGelloStatements> GetProgram() const { return program_; }
  Ref<IGelloScope> CurrentScope() const { return scope_; }
  Ref<IGelloType> CurrentClass() const { return class_; }

  Ref<IGelloVariable> FindVariable(const std::string& name);
  Ref<IGelloVariable> GetLocal(const std::string& name);
  void AddVariable(const std::string& name, const Ref<IGelloVariable>& variable);
  void DeclareVariable(const std::string& name, const Ref<IGelloVariable>& variable);
  void PushScope();
  void PopScope();
  Ref<ISymbolTable> GetTypes();
  bool IsTypeDeclared(const std::string& name);
  Ref<IGelloType> LookupType(const std::string& name);
  Ref<IGelloType> CreateType(const std::string& name);
  Ref<IGelloType> DeriveType(const std::string& name, const Ref<IGelloType>& base);
  static Ref<IGelloType> CreateTempType(const Ref<IGelloType>& base, const Ref<IGelloType>& element);
  void CheckConforms(const Ref<IGelloType>& a, const Ref<IGelloType>& b, SSYaccStackElement* at);
  void CheckElements(uint8_t kind, const Ref<IGelloType>& a, const Ref<IGelloType>& b, SSYaccStackElement* at);
  // Reports the lexeme (when given) through the error event, then raises EGelloError.
  [[noreturn]] void Error(const std::string& message, SSLexLexeme* lexeme);
  [[noreturn]] void Error(const std::string& message, SSYaccStackElement* at) {
    Error(message, at ? at->Lexeme() : nullptr);
  }
  [[noreturn]] void NestingError(SSLexLexeme* lexeme);

  void Reset() override;
  SSYaccStackElementRef CreateStackElement() override;

 protected:
  Ref<IGelloStatements> program_;
  Ref<IGelloType> class_;
  Ref<IGelloScope> scope_;
  int32_t scopeDepth_ = 0;  // scopes pushed over the outermost

 private:
  Ref<TGelloEnvironment> environment_;
};

class GelloYaccClass : public TGelloYacc {
 public:
  SSYaccStackElementRef Reduce(int32_t production, int32_t length) override;

 private:
  TGelloStackElement* Item(int32_t k) { return static_cast<TGelloStackElement*>(ElementFromProduction(k)); }
  void Action(int32_t production, TGelloStackElement* e);
  void LetOrContext(TGelloStackElement* e, bool let);
  void Name(TGelloStackElement* e);
  void Member(TGelloStackElement* e);
  void Call(TGelloStackElement* e);
  void Arithmetic(TGelloStackElement* e, const char* method, bool divide);
  void Comparison(TGelloStackElement* e, int32_t production);
  void Query(TGelloStackElement* e, TGelloStackElement* head, TGelloStackElement* body,
             const Ref<IGelloVariable>& iterator, bool named);
  void ArrowOperation(TGelloStackElement* e, int32_t production);
  void MethodCallCheck(TGelloStackElement* s);
};

// A list of predeclared variables, supplied by callers.
class IGelloVariables : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6EF29530-F503-47BB-89BF-F9A967AA92B9}"};
  virtual int32_t Count() = 0;
  virtual Ref<IGelloVariable> GetVariable(int32_t index) = 0;
  virtual std::string GetName(int32_t index) = 0;
};

class TGelloParser : public TebInterfacedObject, public IParser, public IGelloParser {
 public:
  TGelloParser();
  ~TGelloParser() override;

  // IParser
  SSLex* GetLex() override { return lex_.get(); }
  TParserTokenEvent GetOnToken() override { return onToken_; }
  TParserTokenEvent GetOnParseError() override { return onParseError_; }
  TParserExpectedTokensEvent GetOnExpectedTokens() override { return onExpected_; }
  SSYacc* GetYacc() override { return yacc_.get(); }
  bool Parse(const std::string& text) override;
  int32_t GetTokenKind(int32_t token) override;
  void SetOnToken(TParserTokenEvent e) override { onToken_ = std::move(e); }
  void SetOnParseError(TParserTokenEvent e) override { onParseError_ = std::move(e); }
  void SetOnExpectedTokens(TParserExpectedTokensEvent e) override { onExpected_ = std::move(e); }

  TGelloYacc* GetGelloYacc() { return yacc_.get(); }
  void Run(Ref<IOCLAny>& result);
  void RunWithoutReset(Ref<IOCLAny>& result);
  void Execute(const std::string& data, const std::string& text, Ref<IGello>& environment, Ref<IOCLAny>& result);
  void ExecuteWithModelEnv(const std::string& text, const Ref<IOCLModel>& model, Ref<IGello>& environment,
                           Ref<IOCLAny>& result);
  void ExecuteWithVariables(const std::string& text, const Ref<IOCLModel>& model,
                            const Ref<IGelloVariables>& variables, Ref<IOCLAny>& result);
  // The entry of archetype rules.
  Ref<IOCLAny> ExecuteWithModel(const std::string& text, const Ref<IOCLModel>& model,
                                const Ref<IOCLSequence>& parameters) override;

  Ref<IGelloVariables> GetVariables() const { return variables_; }
  const std::string& GetData() const { return data_; }
  Ref<IOCLAny> GetLib() const { return lib_; }
  Ref<IOCLModel> GetModel();
  Ref<IOCLSequence> GetParameters() const { return parameters_; }
  bool IsPrepared() const { return prepared_; }
  void SetVariables(const Ref<IGelloVariables>& v) { variables_ = v; }
  void SetData(const std::string& data);
  void SetLib(const Ref<IOCLAny>& lib) { lib_ = lib; }
  void SetModel(const Ref<IOCLModel>& model);
  void SetParameters(const Ref<IOCLSequence>& p) { parameters_ = p; }

 private:
  void BeforeParse();
  // A Model other than the held one: stored, and the next parse sets up again.
  void TakeModel(const Ref<IOCLModel>& model);

  bool prepared_ = false;
  std::string data_;
  Ref<IOCLAny> lib_;
  Ref<IGelloVariables> variables_;
  Ref<IOCLModel> model_;
  Ref<IOCLSequence> parameters_;
  TParserTokenEvent onToken_, onParseError_;
  TParserExpectedTokensEvent onExpected_;
  std::unique_ptr<SSLexConsumer> consumer_;
  std::unique_ptr<SSLex> lex_;
  std::unique_ptr<TGelloYacc> yacc_;
};

// A new parser over the shared GELLO tables (loaded once).
Ref<TGelloParser> NewGelloParserObject();

// Installs the parser and the Sequence into the archetype model's link.
void InstallGelloServices();

}  // namespace qv
