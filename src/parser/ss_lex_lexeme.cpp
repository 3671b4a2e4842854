#include "parser/ss_lex_lexeme.h"

#include <stdexcept>

namespace qv {

bool SSLexLexeme::RefDec() {
  if (use_ == 0) throw std::runtime_error("SSLexLexeme.RefDec, Use = 0!!!");
  return --use_ == 0;
}

}  // namespace qv
