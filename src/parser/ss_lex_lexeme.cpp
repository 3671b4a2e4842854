#include "parser/ss_lex_lexeme.h"

#include <stdexcept>

namespace qv {

void SSLexLexeme::NoUseLeft() { throw std::runtime_error("SSLexLexeme.RefDec, Use = 0!!!"); }

}  // namespace qv
