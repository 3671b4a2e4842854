// Messages and collections for the tests of the clinical bindings.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "gello/bindings/ocl_combo_to_collection.h"
#include "gello/values/gello_registry.h"

namespace qv::test {

inline const char* const kMSH = "MSH|^~\\&|LAB|FAC|APP|FAC|20100101120000||ORU^R01|1|P|2.3";

// Segments joined with CR, as a message carries them.
inline std::string Message(std::initializer_list<std::string> segments) {
  std::string text;
  for (const std::string& s : segments) text += s + "\r";
  return text;
}

inline Ref<TOCLComboToCollection> Load(const std::string& text) {
  RegisterGelloTypes();
  Ref<TOCLComboToCollection> c(new TOCLComboToCollection());
  std::string name;
  c->LoadMessageText(text, name);
  return c;
}

inline bool Defined(const Ref<IOCLAny>& v) { return v->IsDefined()->GetValue() == TOCLBool::oclTrue; }

// The message of what F raises, or "no error".
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

inline int CountOf(const Ref<IOCLObservationSequence>& list) {
  return static_cast<IOCLCollection*>(list.get())->Count();
}

}  // namespace qv::test
