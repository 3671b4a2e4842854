// The program's own terminology forms over the terminology peer: while one
// of these lives, the terminology cache is new, has no stored replies, and
// asks the peer; each search form the editor opens is handed to Drive.
#pragma once

#include <functional>
#include <memory>

#include "terminology/sm_cache.h"
#include "terminology/sm_file_cache.h"
#include "terminology/terminology_peer.h"
#include "terminology/ui/code_list_forms.h"
#include "terminology/ui/shown_form.h"
#include "terminology/ui/snomed_search_form.h"

namespace qv::test {

class TLiveTerminology {
 public:
  TLiveTerminology() {
    static TTerminologyPeer peer("normal");
    oldTransport_ = SetHL7ComboTransport(MakeRef<TMLLPTransport>(peer.Port()));
    oldFiles_ = SetSMFileCache(nullptr);
    oldCache_ = SetSMCache(MakeRef<TSMCache>());
  }
  ~TLiveTerminology() {
    TfrmSnomedSearch::ExecHook() = nullptr;
    TfrmSnomedList::ExecHook() = nullptr;
    SetSMCache(oldCache_);
    SetSMFileCache(oldFiles_);
    SetHL7ComboTransport(oldTransport_);
  }
  // Each search form: shown, its queued search run, then driven.
  void Search(std::function<int(TfrmSnomedSearch&)> Drive) { TfrmSnomedSearch::ExecHook() = ShownForm(std::move(Drive)); }
  void CodeList(std::function<int(TfrmSnomedList&)> Drive) { TfrmSnomedList::ExecHook() = ShownForm(std::move(Drive)); }

 private:
  Ref<IHL7ComboTransport> oldTransport_;
  Ref<ISMFileCache> oldFiles_;
  Ref<ISMCache> oldCache_;
};

}  // namespace qv::test
