/*
 * Combo boxes bound to HL7 fields: persons, coded elements, names, plain text and lookup-table
 * codes. The list-based boxes keep a decoded HL7 list next to the Qt items and rebuild the items
 * from it, so that row i stays list entry i; the lookup box keeps code and description pairs, and
 * the item data holds the pair's index. Loading shows the field's value, and a user's choice is
 * written back at once through the field link, with HL7Save as the way out when the link refuses.
 * Master-file queries and table fetches are answered later, through SignalFired.
 */
#include "editing/ui/hl7_combos.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <mutex>
#include <numeric>

#include "config/framework_config.h"
#include "directory/mfq_create.h"
#include "editing/ui/threaded_lookup.h"
#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_segments.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "hl7/sortable_list.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "util/email_manager.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {

namespace {


// Guards the one installed source of report titles. Take it before touching InstalledTitles, and
// do not hold it while the source runs.
std::mutex g_titlesLock;
TAreaReportTitles& InstalledTitles() {
  static TAreaReportTitles source;
  return source;
}


// Called from catch blocks, so a failure while logging is swallowed rather than replacing the
// error being handled. Without a framework or a log nothing is written.
void LogError(const char* title, const std::exception& e) {
  try {
    if (Ref<IFramework> fw = GetFramework())
      if (Ref<IebLog> log = fw->GetLog()) {
        log->LogMessage(2, title, "Classname: " + ExceptionClassName(e) + "\r\nMessage: " + e.what());
        log->LogException(e);
      }
  } catch (const std::exception&) {
  }
}

// A list that does not offer ISortableList keeps its order.
void Sort(const Ref<IInterface>& list) {
  if (Ref<ISortableList> sortable = Supports<ISortableList>(list)) SortSortableList(sortable, false);
}

// Shows a text the items may lack: the item of that text, else the text in
// the edit line or, for a list, as the placeholder of no selection.
void ShowText(QComboBox& combo, const std::string& text) {
  QSignalBlocker block(&combo);
  if (combo.isEditable()) {
    // The index goes first because setting it rewrites the edit line: -1 empties it, a found row
    // puts in its text. The wanted text must therefore come last.
    combo.setCurrentIndex(combo.findText(ToQString(text)));
    combo.setEditText(ToQString(text));
    return;
  }
  // An empty text goes straight to no selection instead of searching for an empty item, and the
  // placeholder set below is then emptied too, which removes the text of an earlier field.
  const int index = text.empty() ? -1 : combo.findText(ToQString(text));
  combo.setCurrentIndex(index);
  if (index < 0) combo.setPlaceholderText(ToQString(text));
}

}  // namespace

// Empties the given list in place before asking the source, so without an installed source the
// caller ends up with an empty list and not with the old titles.
void LoadAreaReportTitles(TReportAreas areas, const Ref<IHL7CEList>& titles) {
  while (titles->Count() > 0) titles->Delete(0);
  TAreaReportTitles source;
  {
    std::lock_guard<std::mutex> guard(g_titlesLock);
    // A copy is taken under the lock and called after its release, so a source that itself calls
    // SetAreaReportTitles does not deadlock on this mutex.
    source = InstalledTitles();
  }
  if (source) source(areas, titles);
}

// Returns the previous source, which lets a caller install its own for a while and put the old one
// back.
TAreaReportTitles SetAreaReportTitles(TAreaReportTitles source) {
  std::lock_guard<std::mutex> guard(g_titlesLock);
  TAreaReportTitles old = std::move(InstalledTitles());
  InstalledTitles() = std::move(source);
  return old;
}

// ---- THL7ComboBox ----

THL7ComboBox::THL7ComboBox(QWidget* parent, THL7DataTypes allowedTypes)
    : QComboBox(parent), THL7BoundControl(this, allowedTypes) {
  setFrame(true);
  setEditable(false);
  // A form's own reaction to the choice runs after the field was written.
  connect(this, &QComboBox::activated, this, [this] {
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so selecting a row
    // from code does not come through here and writes nothing by this route.
    Changed = true;
    SaveToField();
  });
}

// The lookup was handed this pointer with the query, so the box withdraws before it is gone. That
// is done whether or not a query was sent.
THL7ComboBox::~THL7ComboBox() { GetThreadedLookup()->Withdraw(this); }

// Updates nest. With updates_ at 2 the first call brings it to 1 and shows nothing, the second
// brings it to 0 and rebuilds the items; a further call at 0 does nothing.
void THL7ComboBox::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0) RebuildItems();
}

void THL7ComboBox::ValidateField() { FireValidate(FromQString(currentText())); }

void THL7ComboBox::ShowDesignText(const std::string& text) { ShowText(*this, text); }

// Replaces the rows and drops the selection; a caller that wants the old choice back must select
// it again. With FirstisDefault row 0 is selected with signals blocked, so the field is not
// written.
void THL7ComboBox::ShowItems(const std::vector<std::string>& texts) {
  QSignalBlocker block(this);
  clear();
  // Item i is list entry i; its data says so too.
  for (size_t i = 0; i < texts.size(); ++i) addItem(ToQString(texts[i]), static_cast<int>(i));
  setCurrentIndex(FirstisDefault && count() > 0 ? 0 : -1);
}

// Sends the query and returns. The reply is collected later by ForEachReplySegment, called from
// SignalFired.
void THL7ComboBox::QueryMasterFile(const std::string& segment) {
  TMFQCreate query;
  std::string text;
  query.BuildMasterFileQuery(segment, text);
  GetThreadedLookup()->SendQuery(this, text, false);
}

// Calls take for the reply's segments of the given name, in message order. When there is no
// response to take, it returns without a call and the list stays as it was.
void THL7ComboBox::ForEachReplySegment(const std::string& segment, const std::function<void(const Ref<IInterface>&)>& take) {
  std::string reply;
  if (!GetThreadedLookup()->TakeResponse(this, reply)) return;
  THL7ComboBase message;
  message.SetMessageText(reply);
  Ref<IHL7Message> m = message.GetHL7Message().GetHL7Message();
  for (int32_t i = 0; i < m->GetSegmentCount(); ++i)
    if (m->GetSegmentName(i) == segment) take(message.GetHL7Decoder().GetSegment(i));
}

// ---- THL7XCNComboBox ----

THL7XCNComboBox::THL7XCNComboBox(QWidget* parent)
    : THL7ComboBox(parent, HL7DataTypes({dtHL7XCN})), list_(new TXCNDecoder()), menu_(new QMenu(this)) {
  menu_->addAction("Clear", this, [this] {
    SetXCN({});
    Changed = true;
    SaveToField();
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position in the box's own coordinates, while popup expects it on the
  // screen.
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
}

// The list entry the box stands for, or -1. In an editable box the current row can outlive its
// text: with row 2 "Smith" current and "Smithe" typed over it, the texts differ and nothing counts
// as chosen.
int THL7ComboBox::ChosenIndex() const {
  const int index = currentIndex();
  if (index < 0 || !isEditable() || currentText() == itemText(index)) return index;
  return -1;
}

// Sorts the list itself and not just the texts, because GetXCN takes the entry at the current row.
void THL7XCNComboBox::RebuildItems() {
  if (Sorted) Sort(list_);
  std::vector<std::string> texts;
  for (int i = 0; i < list_->Count(); ++i)
    texts.push_back(XCNToDisplayText(list_->Item(i), false, ShowProviderID, false, false, ShowOtherDesignation));
  ShowItems(texts);
}

void THL7XCNComboBox::Select(int index) {
  QSignalBlocker block(this);
  setCurrentIndex(index);
}

// Gives an empty XCN, not nil, when nobody is chosen. A chosen entry is copied, so the caller may
// change the result without touching the list.
Ref<IHL7XCN> THL7XCNComboBox::GetXCN() {
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  const int chosen = ChosenIndex();
  if (chosen >= 0 && chosen < list_->Count()) CopyXCN(list_->Item(chosen), xcn);
  return xcn;
}

// During a load SaveToField returns at once and Changed stays set; LoadFromField clears it when it
// is done.
void THL7XCNComboBox::Changing() {
  Changed = true;
  SaveToField();
}

// Selects the person by ID number, ignoring case, and writes the field, which sets it apart from
// SelectXCN. Nil, a value without an ID and the placeholder clear the selection, and outside a
// load that writes an empty XCN.
void THL7XCNComboBox::SetXCN(const Ref<IHL7XCN>& value) {
  if (!value) {
    Select(-1);
    Changing();
    return;
  }
  const std::string id = value->GetIDNumber();
  // A family name "USER" marks a placeholder provider: nobody is selected.
  const bool placeholder = SameText(value->GetFamilyName(), "USER");
  bool found = false;
  // Without an ID number the value is nobody in the list: an entry that
  // also lacks one is another person.
  for (int i = 0; !id.empty() && i < list_->Count(); ++i) {
    if (!SameText(list_->Item(i)->GetIDNumber(), id)) continue;
    found = true;
    if (!placeholder) {
      Select(i);
      Changing();
      return;
    }
    break;
  }
  if (id.empty() || placeholder) {
    Select(-1);
    Changing();
    return;
  }
  if (found) return;
  Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
  CopyXCN(value, copy);
  list_->Add(copy);
  RebuildItems();
  // The second pass finds the entry just added by its ID number, selects it and saves. Searching
  // again is needed because RebuildItems may have sorted the new entry to another row.
  SetXCN(value);
}

// Goes through SetXCN, so a match is also written to the field. When no entry has the ID, the
// selection and the field stay as they are.
bool THL7XCNComboBox::SelectByID(const std::string& id) {
  for (int i = 0; i < list_->Count(); ++i) {
    Ref<IHL7XCN> entry = list_->Item(i);
    if (!SameText(entry->GetIDNumber(), id)) continue;
    Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
    CopyXCN(entry, copy);
    SetXCN(copy);
    return true;
  }
  return false;
}

void THL7XCNComboBox::LoadFromField() {
  {
    // SetXCN ends in SaveToField, which would write the value just read straight back to the
    // model. The flag turns that save into nothing.
    TFlagScope loading(loading_);
    if (Ref<IInterface> value = FieldValue()) {
      SetXCN(As<IHL7XCN>(value));
    } else {
      // Starts from an empty text, where the coded and name boxes start from the "unassigned"
      // text; HL7Load may supply something to show.
      std::string text;
      FireLoad(text);
      Select(-1);
      ShowText(*this, text);
    }
  }
  Changed = false;
}

void THL7XCNComboBox::SaveToField() {
  if (loading_) return;
  // HL7Save is raised only when there is a model and the link refused the XCN. With nobody chosen
  // an empty XCN is what gets written.
  if (!Designing() && GetHL7Model() && !link_.SetValue(GetXCN())) FireSave(FromQString(currentText()));
  Changed = false;
}

bool THL7XCNComboBox::HasValidValue() { return IsCompleteXCN(GetXCN()); }

void THL7XCNComboBox::keyPressEvent(QKeyEvent* event) {
  // Plain Delete clears the person and the field; together with a modifier the key goes to the
  // base class.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    SetXCN({});
    event->accept();
    return;
  }
  THL7ComboBox::keyPressEvent(event);
}

void THL7XCNComboBox::SetHL7XCNSource(TXCNComboBoxOption source) {
  // The same source again is ignored, so refilling the box takes a step through another source,
  // such as xcncbxNone.
  if (source == source_) return;
  source_ = source;
  if (Designing()) return;
  try {
    switch (source) {
      case xcncbxNone:
        if (list_->Count() > 0) list_ = Ref<TXCNDecoder>(new TXCNDecoder());
        RebuildItems();
        break;
      case xcncbxPractice: {
        list_ = Ref<TXCNDecoder>(new TXCNDecoder());
        // The practice's doctors for a user who may see every result, else
        // the user's own identities.
        Ref<IebLoginService> login = LoginService(GetFramework());
        Ref<IebUserRights> rights;
        login->UserRights(rights);
        // Without a rights object the narrower list, the user's own identities, is used.
        if (rights && (rights->CanView_All_Results() || rights->CanView_All_Unrestricted_Results())) {
          for (const std::string& doctor : GetSTFCache()->PracticeDoctors())
            if (Ref<IHL7XCN> xcn = XCNFromText(doctor)) list_->Add(xcn);
        } else {
          CopyXCNList(login->GetXCNList(), Ref<IHL7XCNList>(list_.get()));
        }
        RebuildItems();
        break;
      }
      case xcncbxAIP:
        // Sorting is turned off so that RebuildItems leaves the persons in the order of the reply.
        Sorted = false;
        if (list_->Count() > 0) list_ = Ref<TXCNDecoder>(new TXCNDecoder());
        QueryMasterFile("AIP");
        // Shows the box empty for now; SignalFired adds the persons when the reply is there.
        RebuildItems();
        break;
      case xcncbxKey: {
        if (list_->Count() > 0) list_ = Ref<TXCNDecoder>(new TXCNDecoder());
        Ref<IebLoginService> login = LoginService(GetFramework());
        CopyXCNList(login->GetXCNList(), Ref<IHL7XCNList>(list_.get()));
        RebuildItems();
        Ref<IHL7XCN> me;
        login->GetXCN(me);
        // Selects the user's own identity, adding it if the list lacks it. Since this goes through
        // SetXCN, a bound field is written as well.
        if (me) SetXCN(me);
        break;
      }
    }
  } catch (const std::exception& e) {
    LogError("Error occured in SetHL7XCNSource", e);
  }
}

void THL7XCNComboBox::SignalFired(const std::string&, const Ref<ISignalServer>&) {
  // A reply that comes after the source was switched is not added to the new source's list.
  if (source_ != xcncbxAIP) return;
  ForEachReplySegment("AIP", [&](const Ref<IInterface>& segment) {
    if (Ref<IAIP> aip = Supports<IAIP>(segment)) {
      Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
      CopyXCN(aip->GetPersonnel_Resource_ID(), xcn);
      list_->Add(xcn);
    }
  });
  RebuildItems();
}

void THL7XCNComboBox::LoadPracticeDoctors() {
  list_ = Ref<TXCNDecoder>(new TXCNDecoder());
  for (const std::string& doctor : GetSTFCache()->PracticeDoctors())
    if (Ref<IHL7XCN> xcn = XCNFromText(doctor)) list_->Add(xcn);
  RebuildItems();
  // Overrides FirstisDefault: after this call nobody is selected until the user or the form
  // chooses.
  Select(-1);
}

// Selects by SameXCN instead of by ID number, adds an unknown person to the list, and neither sets
// Changed nor writes the field.
void THL7XCNComboBox::SelectXCN(const Ref<IHL7XCN>& xcn) {
  if (!xcn) {
    Select(-1);
    return;
  }
  auto find = [&] {
    for (int i = 0; i < list_->Count(); ++i)
      if (SameXCN(list_->Item(i), xcn)) return i;
    return -1;
  };
  int index = find();
  if (index < 0) {
    Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
    CopyXCN(xcn, copy);
    list_->Add(copy);
    RebuildItems();
    // Searched again, as the rebuild may have sorted the new entry away from the end.
    index = find();
  }
  Select(index);
}

// No choice gives an empty string directly, so the result does not depend on how an empty XCN is
// written as text.
std::string THL7XCNComboBox::GetSelectedXCNText() { return ChosenIndex() < 0 ? std::string() : XCNToText(GetXCN()); }

// ---- THL7CEComboBox ----

THL7CEComboBox::THL7CEComboBox(QWidget* parent)
    : THL7ComboBox(parent, HL7DataTypes({dtHL7CE})), list_(MakeRef<TCEDecoder>()) {}

void THL7CEComboBox::EmptyList() {
  if (list_->Count() > 0) list_ = MakeRef<TCEDecoder>();
}

void THL7CEComboBox::RebuildItems() {
  // While updates are held the rows stay as they are, and the EndUpdate that brings the count to 0
  // comes back here.
  if (updates_ > 0) return;
  std::vector<std::string> texts;
  for (int i = 0; i < list_->Count(); ++i) texts.push_back(Trim(CEToDisplayText(list_->Item(i), ShowAlternate, false)));
  if (Sorted && list_->Count() > 1) {
    // By what is shown, equal texts in list order.
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return CompareText(texts[a], texts[b]) < 0; });
    Ref<IHL7CEList> sorted = MakeRef<TCEDecoder>();
    std::vector<std::string> shown;
    // The entries and their texts move by the same order. Shown texts "Urea" and "Albumin" give
    // the order 1, 0, so entry 1 becomes row 0 in both, and a row still leads to its entry.
    for (int i : order) {
      sorted->Add(list_->Item(i));
      shown.push_back(texts[i]);
    }
    list_ = sorted;
    texts = std::move(shown);
  }
  ShowItems(texts);
}

// Takes a copy of the items, and nil empties the box. The selection is cleared afterwards even
// when FirstisDefault has just chosen row 0.
void THL7CEComboBox::SetItems(const Ref<IHL7CEList>& items) {
  list_ = MakeRef<TCEDecoder>();
  if (items) CopyCEList(items, list_);
  RebuildItems();
  QSignalBlocker block(this);
  setCurrentIndex(-1);
}

Ref<IHL7CE> THL7CEComboBox::GetSelectedItem() const {
  const int chosen = ChosenIndex();
  // The upper bound matters while updates are held: the list may already be a shorter one, with
  // the old rows still showing.
  if (chosen < 0 || chosen >= list_->Count()) return {};
  return list_->Item(chosen);
}

Ref<IHL7CE> THL7CEComboBox::GetCE() {
  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  if (Ref<IHL7CE> selected = GetSelectedItem()) {
    CopyCE(selected, ce);
    // The alternate text takes the place of the text and is then blanked: text "Glucose" with
    // alternate "Blood sugar" becomes "Blood sugar" with no alternate. This happens on the copy,
    // so the list entry keeps both.
    if (UseAlternateName && !ce->GetAlternateText().empty()) {
      ce->SetText(ce->GetAlternateText());
      ce->SetAlternateText("");
    }
  } else if (isEditable()) {
    // Typed text that matches no chosen row becomes a coded element with a text and no identifier.
    ce->SetText(FromQString(currentText()));
  }
  return ce;
}

// Shows a value without writing the field or setting Changed. An invalid one clears the selection;
// an unknown one is added to the list and then looked up again, since sorting may have moved it.
// Without an identifier it is added but not searched for.
void THL7CEComboBox::SetCE(const Ref<IHL7CE>& value) {
  QSignalBlocker block(this);
  if (!value || !IsValidCE(value)) {
    setCurrentIndex(-1);
    return;
  }
  for (int i = 0; i < list_->Count(); ++i)
    if (SameCE(list_->Item(i), value, false)) {
      setCurrentIndex(i);
      return;
    }
  AddCE(value);
  if (value->GetIdentifier().empty()) return;
  for (int i = 0; i < list_->Count(); ++i)
    if (SameCE(list_->Item(i), value, false)) {
      setCurrentIndex(i);
      return;
    }
}

void THL7CEComboBox::AddCE(const Ref<IHL7CE>& value) {
  list_->Add(value);
  if (updates_ == 0) RebuildItems();
}

// Exchanges the list and keeps the choice. The selected element is copied before its list is
// replaced, and SetCE adds it again if the new list lacks it: with B chosen from A and B, a new
// list of just C gives the rows C and B, with B selected.
void THL7CEComboBox::SetCEList(const Ref<IHL7CEList>& list) {
  Ref<IHL7CE> kept;
  if (Ref<IHL7CE> selected = GetSelectedItem()) {
    kept = MakeRef<TDefaultCE>();
    CopyCE(selected, kept);
  }
  list_ = MakeRef<TCEDecoder>();
  if (list) CopyCEList(list, list_);
  if (updates_ == 0) RebuildItems();
  if (kept) SetCE(kept);
}

void THL7CEComboBox::LoadFromField() {
  {
    TFlagScope loading(loading_);
    if (Ref<IInterface> value = FieldValue()) {
      SetCE(As<IHL7CE>(value));
      if (currentIndex() < 0) ShowText(*this, CEToDisplayText(GetCE(), false, false));
    } else {
      // The preset shows when the field gives no value, unless HL7Load puts another text in its
      // place.
      std::string text = kHL7FieldUnassigned;
      FireLoad(text);
      ShowText(*this, text);
    }
  }
  Changed = false;
}

void THL7CEComboBox::SaveToField() {
  if (loading_) return;
  // Writes what the box stands for whether or not the user changed it; THL7STComboBox compares
  // with the stored text first.
  if (!Designing() && GetHL7Model() && !link_.SetValue(GetCE())) FireSave(FromQString(currentText()));
  Changed = false;
}

bool THL7CEComboBox::HasValidValue() { return IsValidCE(GetCE()); }

void THL7CEComboBox::SetCESource(THL7CEComboBoxSource source) {
  // The same source is skipped only while the list has entries, so asking again for one that came
  // back empty tries once more, for AIS and AIG with a new query.
  if (source == source_ && list_->Count() > 0) return;
  source_ = source;
  if (Designing()) return;
  switch (source) {
    case cecbxNone:
      list_ = MakeRef<TCEDecoder>();
      RebuildItems();
      break;
    case cecbxQvCode:
      EmptyList();
      try {
        // Fills list_ in place. If the source fails half-way, the error is logged and the titles
        // that had arrived are still shown.
        LoadAreaReportTitles(GetFrameworkConfig()->GetHL7EditingConfig()->GetAreasOfInterest(), list_);
      } catch (const std::exception& e) {
        LogError("Error occured in SetCESource", e);
      }
      RebuildItems();
      break;
    case cecbxHL7Table:
      EmptyList();
      RebuildItems();
      break;
    case cecbxAIS:
    case cecbxAIG:
      Sorted = false;
      EmptyList();
      QueryMasterFile(source == cecbxAIS ? "AIS" : "AIG");
      RebuildItems();
      break;
    case cecbxOM1Battery:
    case cecbxOM1All:
      Sorted = false;
      RebuildItems();
      break;
  }
}

void THL7CEComboBox::SetHL7Table(int table) {
  table_ = table;
  if (Designing() || table == 0 || tableLoaded_) return;
  source_ = cecbxHL7Table;
  list_ = MakeRef<TCEDecoder>();
  // Copied into a list of the box's own, so that elements added later by SetCE do not end up in
  // the lookup table's list.
  CopyCEList(GetHL7LookupTables()->GetTable(std::to_string(table), true), list_);
  RebuildItems();
  tableLoaded_ = true;
}

void THL7CEComboBox::SignalFired(const std::string&, const Ref<ISignalServer>&) {
  if (source_ != cecbxAIS && source_ != cecbxAIG) return;
  // Decides both which segments are read from the reply and which of their fields gives the coded
  // element.
  const bool services = source_ == cecbxAIS;
  ForEachReplySegment(services ? "AIS" : "AIG", [&](const Ref<IInterface>& segment) {
    Ref<IHL7CE> ce;
    if (services) {
      if (Ref<IAIS> ais = Supports<IAIS>(segment)) ce = ais->GetUniversal_Service_Identifier();
    } else if (Ref<IAIG> aig = Supports<IAIG>(segment)) {
      ce = aig->GetResource_ID();
    }
    if (ce) list_->Add(ce);
  });
  // Rebuilding drops any selection made while the query was under way, and row 0 is taken if
  // FirstisDefault is set.
  RebuildItems();
}

// ---- THL7XPNComboBox ----

THL7XPNComboBox::THL7XPNComboBox(QWidget* parent)
    : THL7ComboBox(parent, HL7DataTypes({dtHL7XPN})), list_(new TXPNDecoder()) {}

void THL7XPNComboBox::RebuildItems() {
  if (Sorted) Sort(list_);
  std::vector<std::string> texts;
  for (int i = 0; i < list_->Count(); ++i) texts.push_back(XPNToDisplayText(list_->Item(i)));
  ShowItems(texts);
}

Ref<IHL7XPN> THL7XPNComboBox::GetXPN() {
  Ref<IHL7XPN> xpn = MakeRef<TDefaultXPN>();
  const int chosen = ChosenIndex();
  if (chosen >= 0 && chosen < list_->Count()) CopyXPN(list_->Item(chosen), xpn);
  return xpn;
}

// Matches by name through CompareXPNNames and adds a name the list lacks. The field is not
// written; the signals are blocked and Changed is left alone.
void THL7XPNComboBox::SetXPN(const Ref<IHL7XPN>& value) {
  QSignalBlocker block(this);
  if (!value) {
    setCurrentIndex(-1);
    return;
  }
  auto find = [&] {
    for (int i = 0; i < list_->Count(); ++i)
      if (CompareXPNNames(list_->Item(i), value, false) == 0) return i;
    return -1;
  };
  int index = find();
  if (index < 0) {
    list_->Add(value);
    RebuildItems();
    // The index is looked up anew because a sorted box may have put the added name anywhere.
    index = find();
  }
  setCurrentIndex(index);
}

void THL7XPNComboBox::LoadFromField() {
  {
    TFlagScope loading(loading_);
    if (Ref<IInterface> value = FieldValue()) {
      SetXPN(As<IHL7XPN>(value));
    } else {
      std::string text = kHL7FieldUnassigned;
      FireLoad(text);
      ShowText(*this, text);
    }
  }
  Changed = false;
}

void THL7XPNComboBox::SaveToField() {
  if (loading_) return;
  if (!Designing() && GetHL7Model() && !link_.SetValue(GetXPN())) FireSave(FromQString(currentText()));
  Changed = false;
}

bool THL7XPNComboBox::HasValidValue() { return IsValidXPN(GetXPN()); }

// ---- THL7STComboBox ----

THL7STComboBox::THL7STComboBox(QWidget* parent)
    : THL7ComboBox(parent, HL7DataTypes({dtHL7ST, dtHL7NM, dtHL7IS, dtHL7ID})) {}

void THL7STComboBox::LoadFromField() {
  std::string text = kHL7FieldUnassigned;
  ReadFieldText(text);
  FireLoad(text);
  ShowText(*this, text);
  // Taken from the box and not from the field, because a list may be unable to show the field's
  // text. With the items A and B and a field holding X, currentText is empty and so is stored_; a
  // save then sees no difference and X survives.
  stored_ = currentText();
  Changed = false;
}

// A box that shows what its field holds writes nothing: a form's save of
// every control must not count as a change the user made.
void THL7STComboBox::SaveToField() {
  if (!Designing() && GetHL7Model() && (Changed || currentText() != stored_)) {
    WriteFieldText(FromQString(currentText()));
    stored_ = currentText();
  }
  Changed = false;
}

// ---- THL7LookupComboBox ----

THL7LookupComboBox::THL7LookupComboBox(QWidget* parent)
    : QComboBox(parent), THL7BoundControl(this, HL7DataTypes({dtHL7ST, dtHL7IS, dtHL7ID})) {
  setFrame(true);
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this] {
    Changed = true;
    Save();
  });
}

// FetchTable was given this pointer, so the box withdraws before it goes.
THL7LookupComboBox::~THL7LookupComboBox() { GetThreadedLookup()->Withdraw(this); }

void THL7LookupComboBox::ShowDesignText(const std::string& text) { ShowText(*this, text); }

// Rebuilds the pairs and the items together, each item's data being its index in codeList_. With a
// blank row and the codes M and F the indexes are 0 for the blank, 1 for M and 2 for F; codes
// turned down by CodeFilter take no index. Nothing is selected at the end.
void THL7LookupComboBox::Fill(const std::string& table, bool blank,
                              const std::function<std::string(const std::string&, const std::string&)>& text) {
  QSignalBlocker block(this);
  clear();
  codeList_.clear();
  if (blank) codeList_.emplace_back("", "");
  Ref<IHL7CEList> rows = GetHL7LookupTables()->GetTable(table, true);
  for (int i = 0; i < rows->Count(); ++i) {
    Ref<IHL7CE> ce = rows->Item(i);
    if (CodeFilter && !CodeFilter(ce->GetIdentifier())) continue;
    codeList_.emplace_back(ce->GetIdentifier(), ce->GetText());
  }
  for (size_t i = 0; i < codeList_.size(); ++i) {
    const auto& [code, description] = codeList_[i];
    addItem(ToQString(blank && i == 0 ? std::string() : text(code, description)), static_cast<int>(i));
  }
  setCurrentIndex(-1);
}

// Ignores case and takes the first match, so "m" finds M; SetSelectedCode compares exactly.
int THL7LookupComboBox::RowOf(const std::string& code) const {
  for (size_t i = 0; i < codeList_.size(); ++i)
    if (SameText(codeList_[i].first, code)) return static_cast<int>(i);
  return -1;
}

void THL7LookupComboBox::LoadTable(int table) {
  Fill(std::to_string(table), AllowBlankItem, [this](const std::string& code, const std::string& description) {
    // With DisplayHL7Code the code M for Male reads "Male [M]".
    return DisplayHL7Code ? description + " [" + code + "]" : description;
  });
  // The drop-down is as wide as the longest item (by characters, the first
  // of equal length).
  QString longest;
  for (int i = 0; i < count(); ++i)
    if (itemText(i).size() > longest.size()) longest = itemText(i);
  // Two scroll bar widths are added for the bar and the margins. A text of 180 pixels and a bar of
  // 16 make 212: a box 150 wide gets a drop-down of at least 212, one 250 wide is left alone.
  const int wanted = fontMetrics().horizontalAdvance(longest) + 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (wanted > width()) view()->setMinimumWidth(wanted);
}

void THL7LookupComboBox::SetHL7Table(int table) {
  table_ = table;
  if (Designing() || table == 0) return;
  if (loadSynchronously_)
    LoadTable(table);
  else
    GetThreadedLookup()->FetchTable(this, table);
}

void THL7LookupComboBox::SetLoadSynchronously(bool on) {
  loadSynchronously_ = on;
  // Makes the order of the two setters unimportant: a table number set earlier is loaded now,
  // provided no rows are there yet.
  if (on && codeList_.empty() && table_ != 0 && !Designing()) LoadTable(table_);
}

void THL7LookupComboBox::SignalFired(const std::string&, const Ref<ISignalServer>&) {
  if (!codeList_.empty() || table_ == 0) return;
  LoadTable(table_);
  SetHL7Code(lastCode_);
}

std::string THL7LookupComboBox::GetHL7Code() {
  const std::string text = FromQString(currentText());
  // A single space counts as blank as well, and neither leads to the message below.
  if (text.empty() || text == " ") return {};
  // Without rows there is nothing to translate with, so the shown text is taken as the code.
  if (codeList_.empty()) return text;
  const int row = currentIndex() < 0 ? -1 : currentData().toInt();
  if (row >= 0 && row < static_cast<int>(codeList_.size())) return codeList_[row].first;
  // A text no row has: the administrator hears of it, the text is the code.
  try {
    // A message that cannot be sent is logged, and the text is still returned.
    GetEMailManager()->SendAdminMessage(
        "THL7LookupComboBox(" + FromQString(objectName()) + ").GetHL7Code - Code not found for Text value \"" + text +
            "\"",
        "", false, nullptr, "Unknown code: " + text + "\r\nException Message: [EHL7Exception] No row for the text");
  } catch (const std::exception& e) {
    LogError("Error occured in GetHL7Code", e);
  }
  return text;
}

void THL7LookupComboBox::SetHL7Code(const std::string& code) {
  // Remembered even at design time and before any row is searched, because SignalFired shows this
  // code after it has loaded the table.
  lastCode_ = code;
  if (Designing()) return;
  QSignalBlocker block(this);
  if (!codeList_.empty() && !code.empty()) {
    const int row = RowOf(code);
    if (row >= 0) {
      setCurrentIndex(findData(row));
      return;
    }
  }
  if (isEditable()) {
    setEditText(ToQString(code));
    return;
  }
  // A code the table lacks, or every code while the table cannot be had,
  // is kept as a row of its own: a blank box would write it away.
  if (!code.empty() && findText(ToQString(code), Qt::MatchExactly) < 0) {
    codeList_.emplace_back(code, code);
    addItem(ToQString(code), static_cast<int>(codeList_.size()) - 1);
  }
  // An empty code selects the blank row if the box has one; otherwise the search gives -1 and
  // nothing is selected.
  setCurrentIndex(findText(ToQString(code), Qt::MatchExactly));
}

void THL7LookupComboBox::Load() {
  std::string text;
  ReadFieldText(text);
  FireLoad(text);
  {
    TFlagScope loading(loading_);
    SetHL7Code(text);
  }
  Changed = false;
}

void THL7LookupComboBox::Save() {
  // Codes shown by SetHL7Code or SetSelectedCode do not set Changed, so a form's save of all
  // controls leaves such a field untouched.
  if (!Changed || Designing() || !GetHL7Model()) return;
  WriteFieldText(GetHL7Code());
  Changed = false;
}

void THL7LookupComboBox::Validate() { FireValidate(FromQString(currentText())); }

void THL7LookupComboBox::keyPressEvent(QKeyEvent* event) {
  // A full stop clears the box and writes the field at once. The code is read before clearing, so
  // a box that was already blank is not marked as changed. The key is accepted here and does not
  // reach the item search by typing in QComboBox.
  if (event->text() == ".") {
    const std::string before = GetHL7Code();
    SetHL7Code("");
    {
      QSignalBlocker block(this);
      if (currentIndex() >= 0 && !currentText().isEmpty()) setCurrentIndex(-1);
    }
    if (!before.empty()) Changed = true;
    Save();
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void THL7LookupComboBox::LoadTable(const std::string& table) {
  Fill(table, AllowBlank, [this](const std::string& code, const std::string& description) {
    const std::string text = ShowCodes ? code + " - " + description : description;
    // A row without a description shows its code, so it does not look like the blank one. With
    // ShowCodes the text is "M - Male".
    return text.empty() ? code : text;
  });
}

// Goes by the selected row alone: typed text is not considered, and an unknown one sends no
// message, unlike in GetHL7Code.
std::string THL7LookupComboBox::GetSelectedCode() const {
  if (currentIndex() < 0) return {};
  const int row = currentData().toInt();
  return row >= 0 && row < static_cast<int>(codeList_.size()) ? codeList_[row].first : std::string();
}

// Compares exactly, and of equal codes the last row wins. An unknown code is added as a row that
// shows the code itself, while an empty one without a blank row clears the selection. The field is
// not written.
void THL7LookupComboBox::SetSelectedCode(const std::string& code) {
  QSignalBlocker block(this);
  int row = -1;
  for (size_t i = 0; i < codeList_.size(); ++i)
    if (codeList_[i].first == code) row = static_cast<int>(i);
  if (row < 0 && !code.empty()) {
    codeList_.emplace_back(code, code);
    row = static_cast<int>(codeList_.size()) - 1;
    addItem(ToQString(code), row);
  }
  setCurrentIndex(row < 0 ? -1 : findData(row));
}

}  // namespace qv
