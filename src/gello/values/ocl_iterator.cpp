#include "gello/values/ocl_iterator.h"

#include "gello/values/gello_globals.h"

namespace qv {

Ref<IOCLBoolean> TOCLIterator::AtEnd() {
  const int32_t n = collection_->Count();
  return GetGelloGlobals()->BooleanOf(n == 0 || position_ >= n);
}

bool TOCLIterator::Next(Ref<IOCLAny>& element) {
  // Stepped back before the start, the walk resumes at the first element:
  // the collection is not exhausted.
  if (position_ < 0) position_ = 0;
  if (position_ < collection_->Count()) {
    element = collection_->GetItem(position_++);
    return false;
  }
  element.reset();
  return true;
}

Ref<IOCLBoolean> TOCLIterator::GetOption() { return GetGelloGlobals()->BooleanOf(option_); }

Ref<IOCLBoolean> TOCLBidirectionalIterator::BeforeStart() { return GetGelloGlobals()->BooleanOf(position_ < 0); }

}  // namespace qv
