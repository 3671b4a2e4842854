/*
 * Implements three editing frames, for a coded value, a person location and a designator, that
 * copy an HL7 value into controls and write it back on request. Each has a lookup that fills the
 * controls from a search dialog and reports the result through OnChange. The updating_ flag,
 * shared by a frame's methods, is held while code fills the controls, so that loading a value is
 * not reported as an edit. In the coded value frame, every change of scheme ends in SelectScheme,
 * which sets the scheme field and lookup buttons to match.
 */
#include "terminology/ui/value_edit_frames.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "archetype/terminology_link.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/hl7_bound_control.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "terminology/ui/icd10_search_form.h"
#include "terminology/ui/loinc_forms.h"
#include "terminology/ui/snomed_search_form.h"

namespace qv {

namespace {
constexpr TebCVScheme kAllSchemes[] = {cvsLocal, cvsOther, cvsSnoMed, cvsLOINC, cvsICD10, cvsHL7};
// Relies on the order of the enumeration: local and other come before SNOMED, and the schemes with
// a lookup follow it.
bool IsLookupScheme(TebCVScheme s) { return s >= cvsSnoMed; }


QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}
}  // namespace

// ---------------------------------------------------------------- coded value

TfraCVEdit::TfraCVEdit(QWidget* parent) : QWidget(parent) {
  setObjectName("fraCVEdit");
  identifier_ = NewEdit(this, "edtIdentifier");
  text_ = NewEdit(this, "edtText");
  scheme_ = NewEdit(this, "edtScheme");
  local_ = new QRadioButton("Local", this);
  local_->setObjectName("rbLocal");
  lookup_ = new QRadioButton("Lookup", this);
  lookup_->setObjectName("rbLookup");
  other_ = new QRadioButton("Other", this);
  other_->setObjectName("rbOther");
  menu_ = new QMenu(this);
  schemeButton_ = new QToolButton(this);
  schemeButton_->setObjectName("btnScheme");
  schemeButton_->setMenu(menu_);
  schemeButton_->setPopupMode(QToolButton::InstantPopup);
  schemeLookup_ = new QPushButton("Select scheme", this);
  schemeLookup_->setObjectName("btnSchemeLookup");
  QAction* search = identifier_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                           QLineEdit::TrailingPosition);
  search->setObjectName("actSearch");

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Code", this), 0, 0);
  grid->addWidget(identifier_, 0, 1);
  grid->addWidget(new QLabel("Text", this), 1, 0);
  grid->addWidget(text_, 1, 1);
  grid->addWidget(new QLabel("Scheme", this), 2, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(scheme_);
  row->addWidget(schemeButton_);
  row->addWidget(schemeLookup_);
  grid->addLayout(row, 2, 1);
  // The radio buttons are placed by hand, left to right (LayOutRadios).
  auto* radios = new QWidget(this);
  radios->setMinimumHeight(22);
  for (QRadioButton* rb : {local_, lookup_, other_}) rb->setParent(radios);
  grid->addWidget(radios, 3, 1);

  connect(identifier_, &QLineEdit::textEdited, this, [this] { Change(); });
  connect(text_, &QLineEdit::textEdited, this, [this] { Change(); });
  // textChanged also fires for setText, unlike the textEdited used above, so the flag has to be
  // tested here. What is typed under Other is remembered, to be put back when the user returns to
  // it.
  connect(scheme_, &QLineEdit::textChanged, this, [this] {
    if (updating_) return;
    if (other_->isChecked()) otherText_ = FromQString(scheme_->text());
    Change();
  });
  // clicked comes from the user only; setChecked does not raise it, so code that checks a button
  // also calls SelectScheme itself.
  connect(local_, &QRadioButton::clicked, this, [this] { ChooseScheme(cvsLocal); });
  connect(lookup_, &QRadioButton::clicked, this, [this] { ChooseScheme(lastLookup_); });
  connect(other_, &QRadioButton::clicked, this, [this] { ChooseScheme(cvsOther); });
  connect(schemeLookup_, &QPushButton::clicked, this, [this] { Lookup(); });
  connect(search, &QAction::triggered, this, [this] { Lookup(); });

  TebCVSchemes all;
  all.set();
  SetSchemes(all);
  SetSchemeDefault(cvsLocal);
  // Choosing Local does not set lastLookup_, so the first click on Lookup needs this starting
  // scheme.
  lastLookup_ = cvsSnoMed;
  // Comes last because SelectScheme enables a disabled frame; the frame thus starts empty and
  // disabled.
  ResetEditor(false);
}

TfraCVEdit::~TfraCVEdit() = default;

std::string TfraCVEdit::SchemeName(TebCVScheme Scheme) {
  // Indexed by the enumeration value, like the codes below, so both tables must keep its order and
  // length.
  static const char* const names[] = {"Local", "Other", "SNOMED", "LOINC", "ICD10", "HL7"};
  return names[Scheme];
}

std::string TfraCVEdit::SchemeCode(TebCVScheme Scheme) {
  // Other has no code of its own; its text is whatever was typed or loaded.
  static const char* const codes[] = {"L", "", "SNOMED-CT", "LN", "ICD10AM", "HL7"};
  return codes[Scheme];
}

void TfraCVEdit::Change() {
  if (!updating_ && OnChange) OnChange();
}

std::string TfraCVEdit::Identifier() const { return FromQString(identifier_->text()); }
std::string TfraCVEdit::Text() const { return FromQString(text_->text()); }
std::string TfraCVEdit::NameOfCodingSystem() const { return FromQString(scheme_->text()); }

void TfraCVEdit::SetIdentifier(const std::string& Value) {
  TFlagScope u(updating_);
  identifier_->setText(ToQString(Value));
}

void TfraCVEdit::SetText(const std::string& Value) {
  TFlagScope u(updating_);
  text_->setText(ToQString(Value));
}

void TfraCVEdit::SetNameOfCodingSystem(const std::string& Value) {
  TFlagScope u(updating_);
  scheme_->setText(ToQString(Value));
  if (Value.empty()) {
    // An empty name keeps the current scheme. For a scheme with a fixed code this puts the code
    // back, so under Local the field reads "L" again; under Other it stays blank.
    SelectScheme(current_);
    return;
  }
  for (TebCVScheme s : kAllSchemes)
    if (s != cvsOther && SameText(SchemeCode(s), Value)) {
      SelectScheme(s);
      (s == cvsLocal ? local_ : lookup_)->setChecked(true);
      return;
    }
  otherText_ = Value;
  SelectScheme(cvsOther);
  other_->setChecked(true);
}

void TfraCVEdit::ChooseScheme(TebCVScheme Scheme) {
  // SelectScheme changes the field silently, so the old text is kept and compared to report one
  // change at most. Going from Local to LOINC turns "L" into "LN" and reports; clicking Local
  // again reports nothing.
  const QString before = scheme_->text();
  if (Scheme == cvsOther) {
    TFlagScope u(updating_);
    scheme_->setText(ToQString(otherText_));
  }
  SelectScheme(Scheme);
  if (scheme_->text() != before) Change();
}

void TfraCVEdit::ShowLookupButtons(bool Show) {
  schemeButton_->setVisible(Show);
  schemeLookup_->setVisible(Show);
}

void TfraCVEdit::SelectScheme(TebCVScheme Scheme) {
  TFlagScope u(updating_);
  if (!isEnabled()) {
    setEnabled(true);
    // Picking a scheme wakes a frame that was reset to disabled. The scheme field is left out
    // because each branch below sets its state.
    for (QWidget* w : std::initializer_list<QWidget*>{identifier_, text_, local_, lookup_, other_}) w->setEnabled(true);
  }
  current_ = Scheme;
  if (Scheme == cvsLocal) {
    scheme_->setText("L");
    scheme_->setEnabled(false);
    ShowLookupButtons(false);
  } else if (Scheme == cvsOther) {
    // The text is left alone here: the callers have already put the right one in.
    scheme_->setEnabled(true);
    ShowLookupButtons(false);
  } else {
    scheme_->setText(ToQString(SchemeCode(Scheme)));
    scheme_->setEnabled(false);
    // Remembered so that the Lookup radio button returns to the scheme last used rather than to
    // the first.
    lastLookup_ = Scheme;
    ShowLookupButtons(true);
    schemeLookup_->setText(ToQString(SchemeName(Scheme) + "..."));
  }
}

void TfraCVEdit::SetSchemeDefault(TebCVScheme Value) {
  schemeDefault_ = Value;
  (Value == cvsLocal ? local_ : Value == cvsOther ? other_ : lookup_)->setChecked(true);
  SelectScheme(Value);
}

void TfraCVEdit::SetSchemes(TebCVSchemes Value) {
  schemes_ = Value;
  local_->setVisible(Value[cvsLocal]);
  if (Value[cvsLocal] && schemeDefault_ == cvsLocal) local_->setChecked(true);
  other_->setVisible(Value[cvsOther]);
  if (Value[cvsOther] && schemeDefault_ == cvsOther) other_->setChecked(true);
  // The menu is rebuilt from nothing, so calling this again with another set leaves no stale
  // entries.
  menu_->clear();
  // Hidden until the loop finds an allowed scheme with a lookup; a set of just Local and Other
  // keeps it hidden.
  lookup_->setVisible(false);
  for (TebCVScheme s : kAllSchemes) {
    if (!IsLookupScheme(s) || !Value[s]) continue;
    lookup_->setVisible(true);
    if (s == schemeDefault_ && !lookup_->isChecked()) lookup_->setChecked(true);
    QAction* item = menu_->addAction(ToQString(SchemeName(s)));
    connect(item, &QAction::triggered, this, [this, s] { ChooseScheme(s); });
  }
  // Follows the radio button, as the lookup buttons have a use only under a lookup scheme.
  ShowLookupButtons(lookup_->isChecked());
  LayOutRadios();
}

void TfraCVEdit::LayOutRadios() {
  int x = 0;
  for (QRadioButton* rb : {local_, lookup_, other_}) {
    rb->adjustSize();
    rb->move(x, 0);
    // isHidden tells whether the button itself was hidden. isVisible would be false for each of
    // them until the window is shown, and they would all land at x 0. A hidden button takes no
    // room, so the next one closes the gap.
    if (!rb->isHidden()) x += rb->width() + 10;
  }
}

void TfraCVEdit::ShowCodedValue(const Ref<IHL7CE>& CE, bool Alternate) {
  // A null value leaves the editor as it was; it does not clear it.
  if (!CE) return;
  SetIdentifier(Alternate ? CE->GetAlternateIdentifier() : CE->GetIdentifier());
  SetText(Alternate ? CE->GetAlternateText() : CE->GetText());
  SetNameOfCodingSystem(Alternate ? CE->GetNameOfAlternateCodingSystem() : CE->GetNameOfCodingSystem());
}

// Writes just the chosen triplet, primary or alternate, and leaves the other one in the value
// untouched.
void TfraCVEdit::WriteCodedValue(const Ref<IHL7CE>& CE, bool Alternate) const {
  if (!CE) return;
  if (Alternate) {
    CE->SetAlternateIdentifier(Identifier());
    CE->SetAlternateText(Text());
    CE->SetNameOfAlternateCodingSystem(NameOfCodingSystem());
  } else {
    CE->SetIdentifier(Identifier());
    CE->SetText(Text());
    CE->SetNameOfCodingSystem(NameOfCodingSystem());
  }
}

void TfraCVEdit::ResetEditor(bool Enable) {
  TFlagScope u(updating_);
  identifier_->clear();
  text_->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{scheme_, identifier_, text_, local_, lookup_, other_})
    w->setEnabled(Enable);
  setEnabled(Enable);
  // current_ survives a reset, so the buttons come back for the scheme that was in use.
  ShowLookupButtons(Enable && IsLookupScheme(current_));
  // The loop above enabled the scheme field too; this locks it again unless the scheme is Other,
  // and restores its code.
  if (Enable) SelectScheme(current_);
}

void TfraCVEdit::Lookup() {
  std::string code, text;
  bool chosen = false;
  if (current_ == cvsSnoMed) {
    Ref<ISMConcept> picked;
    // Search type 1 looks among procedures. A dialog confirmed without a concept counts as nothing
    // chosen.
    chosen = TfrmSnomedSearch::SearchSnomedFindingOrProcedure(1, picked, "") && picked;
    if (chosen) {
      code = picked->GetConceptID();
      text = picked->GetText();
    }
  } else if (current_ == cvsLOINC) {
    Ref<IHL7CE> value;
    TfrmLOINCID::ChooseLoincTest(chosen, value);
    if (chosen && value) {
      code = value->GetIdentifier();
      text = value->GetText();
    }
  } else if (current_ == cvsICD10) {
    chosen = TfrmICD10Search::SearchICD10Code(code, text);
  }
  // Also the way out for a scheme without a search here, such as HL7, for which chosen stays
  // false.
  if (!chosen) return;
  SetIdentifier(code);
  SetText(text);
  // The setters above are silent, so code and text together are reported as one change.
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------- person location

TfraPLEdit::TfraPLEdit(QWidget* parent)
    : QWidget(parent), location_(MakeRef<TDefaultPL>()), hdLookup_(std::make_unique<THL7HDLookup>()) {
  setObjectName("fraPL");
  // Names and captions pair up by index, and edits_ takes the same order, so a new field must be
  // added at the same place in each.
  static const char* const names[] = {"edtPointOfCare", "edtFacility", "edtRoom", "edtBed",
                                      "edtBuilding",    "edtFloor",    "edtDesc"};
  static const char* const captions[] = {"Point of care:", "Facility:", "Room:",       "Bed:",
                                         "Building:",      "Floor:",    "Description:"};
  auto* form = new QFormLayout(this);
  for (int i = 0; i < 7; ++i) {
    edits_[i] = NewEdit(this, names[i]);
    form->addRow(captions[i], edits_[i]);
    // Fires for text set by code as well; ShowLocation holds the flag against that, while
    // LookupFacility lets it through.
    connect(edits_[i], &QLineEdit::textChanged, this, [this] {
      if (!updating_ && OnChange) OnChange();
    });
  }
  QAction* button = edtFacility()->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                             QLineEdit::TrailingPosition);
  button->setObjectName("actFacility");
  connect(button, &QAction::triggered, this, [this] { LookupFacility(); });
}

TfraPLEdit::~TfraPLEdit() = default;

void TfraPLEdit::ShowFacility() {
  // Sets no flag of its own: the caller decides whether the new text counts as a change.
  edtFacility()->setText(ToQString(GetHL7Registrar()->GetHDDisplayText(location_->GetFacility(), false)));
}

void TfraPLEdit::ShowLocation(const Ref<IHL7PL>& PL) {
  TFlagScope u(updating_);
  // The frame works on its own copy, so the caller's location stays unchanged until WriteLocation.
  CopyPL(PL, location_);
  // A location without a facility namespace takes the registrar's assigning facility, which a
  // later WriteLocation then writes out.
  if (location_->GetFacility()->GetNameSpaceID().empty())
    location_->SetFacility(GetHL7Registrar()->AssigningFacility());
  edtPointOfCare()->setText(ToQString(location_->GetPointOfCare()));
  ShowFacility();
  edtRoom()->setText(ToQString(location_->GetRoom()));
  edtBed()->setText(ToQString(location_->GetBed()));
  edtBuilding()->setText(ToQString(location_->GetBuilding()));
  edtFloor()->setText(ToQString(location_->GetFloor()));
  edtDesc()->setText(ToQString(location_->GetLocationDescription()));
}

void TfraPLEdit::WriteLocation(const Ref<IHL7PL>& PL) {
  // The facility is not read from its edit, which shows a display text made from the designator;
  // location_ already holds the one loaded or looked up.
  location_->SetPointOfCare(FromQString(edtPointOfCare()->text()));
  location_->SetRoom(FromQString(edtRoom()->text()));
  location_->SetBed(FromQString(edtBed()->text()));
  location_->SetBuilding(FromQString(edtBuilding()->text()));
  location_->SetFloor(FromQString(edtFloor()->text()));
  location_->SetLocationDescription(FromQString(edtDesc()->text()));
  CopyPL(location_, PL);
}

void TfraPLEdit::LookupFacility() {
  if (!hdLookup_->Execute("")) return;
  Ref<IHL7HD> hd;
  hdLookup_->GetHD(hd);
  location_->SetFacility(hd);
  // Setting the text raises OnChange through the edit's own signal, so no explicit call follows.
  ShowFacility();
}

void TfraPLEdit::SetEnableControls(bool Value) {
  enableControls_ = Value;
  // Clearing the edits would otherwise report a change for each one that held text. Enabling again
  // does not bring the texts back; ShowLocation has to.
  TFlagScope u(updating_);
  for (QLineEdit* e : edits_) {
    e->setEnabled(Value);
    if (!Value) e->clear();
  }
}

// ---------------------------------------------------------------- designator

TfraValSetHDEdit::TfraValSetHDEdit(QWidget* parent)
    : QWidget(parent), frame_(new TFrHDEdit(this)), hdLookup_(std::make_unique<THL7HDLookup>()) {
  setObjectName("fraHD");
  frame_->SetShowMyAssigningAuthority(true);
  frame_->SetShowMyAssigningFacility(true);
  lookupButton_ = new QToolButton(this);
  lookupButton_->setObjectName("btnLookup");
  lookupButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  lookupButton_->setToolTip("Lookup HD");
  auto* row = new QHBoxLayout(this);
  row->addWidget(frame_);
  row->addWidget(lookupButton_, 0, Qt::AlignTop);
  // The inner frame's changes pass through the same flag, so a designator loaded by code stays
  // silent.
  frame_->OnChange = [this] {
    if (!updating_ && OnChange) OnChange();
  };
  connect(lookupButton_, &QToolButton::clicked, this, [this] { LookupDesignator(); });
  // Starts disabled and empty; the owner has to enable the frame before the user can edit.
  SetEnableControls(false);
}

TfraValSetHDEdit::~TfraValSetHDEdit() = default;

void TfraValSetHDEdit::ShowDesignator(const Ref<IHL7HD>& HD) {
  TFlagScope u(updating_);
  frame_->ReadFromHD(HD);
}

void TfraValSetHDEdit::WriteDesignator(const Ref<IHL7HD>& HD) { frame_->WriteToHD(HD); }

void TfraValSetHDEdit::LookupDesignator() {
  // A cancelled lookup leaves the designator as it was and reports nothing.
  if (!hdLookup_->Execute("")) return;
  Ref<IHL7HD> hd;
  hdLookup_->GetHD(hd);
  ShowDesignator(hd);
  // ShowDesignator holds the flag, so the change has to be reported here, unlike in the location
  // frame.
  if (OnChange) OnChange();
}

void TfraValSetHDEdit::SetEnableControls(bool Value) {
  enableControls_ = Value;
  frame_->SetEnableControls(Value);
  lookupButton_->setEnabled(Value);
  if (!Value) {
    TFlagScope u(updating_);
    // Reading from null takes the place of the old designator, silently because of the flag.
    frame_->ReadFromHD(nullptr);
  }
}

}  // namespace qv
