/*
 * Keeps the stack in a vector; Pop reads through Top, so an empty stack raises before anything is
 * removed.
 */
#include "terminology/gello_stack.h"

#include "gello/values/gello_types.h"

namespace qv {

Ref<IOCLAny> TGelloStack::Top() {
  if (items_.empty()) throw EGelloException("Stack is empty");
  return items_.back();
}

Ref<IOCLAny> TGelloStack::Pop() {
  Ref<IOCLAny> value = Top();
  items_.pop_back();
  return value;
}

}  // namespace qv
