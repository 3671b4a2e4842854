// The provider list of a repeating provider field: providers found in the
// staff directory, among the doctors stored, or in a facility's routing
// record, or made here; duplicates (by provider number) refused; each row
// marked routable or not once the background check has warmed the staff
// cache.
#pragma once

#include <functional>
#include <string>

#include "editing/ui/data_type_dialog.h"
#include "editing/ui/data_type_list_frame.h"
#include "editing/ui/online_cache.h"
#include "framework/app_identity.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "security/hl7_security.h"
#include "security/login.h"

class QAction;
class QToolButton;

namespace qv {

// The role of a row's online state (0, 1 or 2); a row shows no state while
// the online display is off.
constexpr int kOnlineStateRole = Qt::UserRole + 1;

class TFraXCNList : public TDataTypeListFrame<TXCNDecoder, IHL7XCNList, CopyXCNList> {
 public:
  explicit TFraXCNList(QWidget* parent = nullptr);
  ~TFraXCNList() override;

  TEditorButtons GetEditorButtons() const { return editorButtons_; }
  void SetEditorButtons(TEditorButtons value);
  TXCNEditingOptions HL7EditOptions = TXCNEditingOptions().set();
  bool AddAllRoutingIDs = false;
  bool AllowSearchForInactiveProviders = false;
  bool ShowOtherDesignation = false;
  bool ShowProviderID = true;
  bool ShowOnlineStatus() const { return showOnline_; }
  void SetShowOnlineStatus(bool on);
  void SetSorted(bool on);
  // Where the right to edit staff records is asked.
  std::function<Ref<IebUserRights>()> UserRights;

  // Exact provider number match.
  bool IsInList(const Ref<IHL7XCN>& xcn);
  // The first entry whose number matches ignoring case, or none.
  void SelectByID(const std::string& id);

  // The actions.
  void InsertLocalXCN();
  void Edit() override;
  void LookupExistingDoctors();
  void LookupStaffRecords();
  void AddSTFRecord();
  void AddFromRoutingRecord();
  void ToggleSorted();

  QAction* Action(const char* name) const;
  Ref<IOnlineCache> OnlineCache() const { return online_; }
  // What the online check's answer runs on the GUI thread.
  void OnlineCheckDone();
  TFormMessage message = ShowFormMessage;
  QWidget* BottomPanel() const { return bottom_; }
  QWidget* RightPanel() const { return right_; }

 protected:
  QString RowText(int index) override;
  void RowsRefreshed() override;
  void Loaded() override;
  int RowAfterDelete(int deleted) override;
  void DoChange() override;
  void UpdateActions() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* NewAction(const char* name, const char* caption, const char* hint, std::function<void()> run);
  // Appends a copy, saves, sorts when asked, then DoChange and Refresh.
  // Appends a copy of the provider and answers the copy.
  Ref<IHL7XCN> AddProvider(const Ref<IHL7XCN>& xcn);
  void AddedMany();
  void SelectEntry(const Ref<IHL7XCN>& entry);
  void ShowStates();
  bool MayEditStaff();
  std::string Display(const Ref<IHL7XCN>& xcn);

  Ref<IOnlineCache> online_;
  TOnlineCheckDone checkDone_;
  TEditorButtons editorButtons_ = ebRight;
  bool showOnline_ = true;
  bool showingStates_ = false;
  bool statesAgain_ = false;
  QWidget* bottom_;
  QWidget* right_;
  QToolButton* otherOptions_;
};

}  // namespace qv
