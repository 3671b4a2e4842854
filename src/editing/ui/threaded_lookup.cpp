#include "editing/ui/threaded_lookup.h"

namespace qv {

namespace {

class TNoThreadedLookup : public TebInterfacedObject, public IThreadedLookup {
 public:
  void SendQuery(ISigClient*, const std::string&, bool) override {}
  bool TakeResponse(ISigClient*, std::string& reply) override {
    reply.clear();
    return false;
  }
  void FetchTable(ISigClient*, int) override {}
  void Withdraw(ISigClient*) override {}
};

Ref<IThreadedLookup>& Installed() {
  static Ref<IThreadedLookup> lookup;
  return lookup;
}

}  // namespace

Ref<IThreadedLookup> GetThreadedLookup() {
  // Made on demand: at the first read, and again at the first read after an empty Ref was set.
  if (!Installed()) Installed() = MakeRef<TNoThreadedLookup>();
  return Installed();
}

Ref<IThreadedLookup> SetThreadedLookup(Ref<IThreadedLookup> lookup) {
  Ref<IThreadedLookup> old = GetThreadedLookup();
  Installed() = std::move(lookup);
  return old;
}

}  // namespace qv
