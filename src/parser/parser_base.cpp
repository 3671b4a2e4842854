/*
 * Runs a table-driven scanner and parser, both created by class name, over a text. Each Parse
 * makes a new string consumer and scanner, while the tables and, once GetYacc has made it, the
 * parser are kept. The parser therefore has to be given the new scanner on each run.
 */
#include "parser/parser_base.h"

#include "parser/parser_notices.h"
#include "platform/class_registry.h"

namespace qv {
namespace {

template <class T>
std::unique_ptr<T> CreateByName(const std::string& name) {
  std::unique_ptr<TObject> o(CreateObjectByClassName(name));
  // The object stays owned by o until the cast has succeeded, so one of the wrong class is deleted
  // when this throws.
  T* t = dynamic_cast<T*>(o.get());
  if (!t) throw EParserAssertion();
  o.release();
  return std::unique_ptr<T>(t);
}

}  // namespace

TParserBase::TParserBase(const std::string& scannerResource, const std::string& parserClass,
                         const std::string& scannerClass, const std::string& parseResource)
    : lexTable_(SSLexTable::CreateFromResource("BIN", scannerResource)),
      yaccTable_(SSYaccTable::CreateFromResource("BIN", parseResource)),
      scannerClass_(scannerClass),
      parserClass_(parserClass) {}

TParserBase::TParserBase(TFromFiles, const std::filesystem::path& scannerTable, const std::string& parserClass,
                         const std::string& scannerClass, const std::filesystem::path& parseTable)
    : lexTable_(SSLexTable::Create(scannerTable)),
      yaccTable_(SSYaccTable::Create(parseTable)),
      scannerClass_(scannerClass),
      parserClass_(parserClass) {}

TParserBase::~TParserBase() {
  // The parser and scanner refer to the consumer and tables: they go first.
  yacc_.reset();
  lex_.reset();
  consumer_.reset();
}

SSYacc* TParserBase::GetYacc() {
  if (!yacc_) {
    std::unique_ptr<SSYacc> y = CreateByName<SSYacc>(parserClass_);
    y->Create(lex_.get(), yaccTable_.get());
    // Stored only after Create, so an exception there leaves yacc_ empty and the next call tries
    // again.
    yacc_ = std::move(y);
  }
  return yacc_.get();
}

bool TParserBase::Parse(const std::string& text) {
  // The kept parser still points to the last run's scanner, and that scanner to its consumer, so
  // they are let go in this order.
  if (yacc_) yacc_->SetLex(nullptr);
  lex_.reset();
  consumer_ = std::make_unique<SSLexStringConsumer>(text, false);
  std::unique_ptr<SSLex> lex = CreateByName<SSLex>(scannerClass_);
  lex->Create(consumer_.get(), lexTable_.get());
  lex_ = std::move(lex);
  SSYacc* yacc = GetYacc();
  yacc->SetLex(lex_.get());

  if (onToken_) {
    TParserTokenEvent e = onToken_;
    lex_->OnToken = [e](SSLexLexeme& l) { e(l.Text(), l.Line(), l.Token(), l.Offset()); };
  }
  yacc->OnError = [this](SSLexLexeme& l) {
    ParserDiagnostic("Parse Error: " + std::to_string(l.Token()),
                     "Line: " + std::to_string(l.Line()) + " Offset: " + std::to_string(l.Offset()) +
                         " Value: " + l.Text());
    if (onParseError_) onParseError_(l.Text(), l.Line(), l.Token(), l.Offset());
  };
  if (onExpectedTokens_) {
    TParserExpectedTokensEvent e = onExpectedTokens_;
    yacc->OnExpectedTokens = [e](const std::vector<std::string>& names) { e(names); };
  } else {
    // The parser outlives the run, so a handler left from an earlier one has to be cleared.
    yacc->OnExpectedTokens = nullptr;
  }

  yacc->Reset();
  BeforeParse();
  yacc->Parse();
  AfterParse();
  // Syntax errors are told through OnError and do not change the result.
  return true;
}

}  // namespace qv
