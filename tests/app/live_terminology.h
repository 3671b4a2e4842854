// The program's own terminology forms over the terminology peer: while one
// of these lives, the terminology cache is new, has no stored replies, and
// asks the peer; each search form the editor opens is handed to Drive.
#pragma once

#include <functional>
#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/qt_text.h"
#include "terminology/sm_cache.h"
#include "terminology/sm_file_cache.h"
#include "terminology/terminology_peer.h"
#include "terminology/ui/ce_select_form.h"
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

// The pick list "Select code" answers from a script while one of these
// lives: each pick a row (-1 cancels); it keeps the rows offered and the
// codes chosen.
class TCodePicks {
 public:
  TCodePicks() {
    TfrmCESelect::ExecHook() = ShownForm<TfrmCESelect>([this](TfrmCESelect& f) {
      std::vector<std::string> rows;
      for (int i = 0; i < f.lbCE()->count(); ++i) rows.push_back(FromQString(f.lbCE()->item(i)->text()));
      offered.push_back(rows);
      const int row = picks.empty() ? -1 : picks.front();
      if (!picks.empty()) picks.erase(picks.begin());
      if (row < 0) return int(QDialog::Rejected);
      f.lbCE()->setCurrentRow(row);
      chosen.push_back(f.SelectedItem()->GetIdentifier());
      return int(QDialog::Accepted);
    });
  }
  ~TCodePicks() { TfrmCESelect::ExecHook() = nullptr; }
  std::vector<int> picks;
  std::vector<std::vector<std::string>> offered;
  std::vector<std::string> chosen;
};

}  // namespace qv::test
