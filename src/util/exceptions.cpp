/*
 * Names an exception by its dynamic type, read through the reference.
 */
#include "util/exceptions.h"

#include <typeinfo>

namespace qv {

std::string ExceptionClassName(const std::exception& e) { return ClassNameOf(typeid(e)); }

}  // namespace qv
