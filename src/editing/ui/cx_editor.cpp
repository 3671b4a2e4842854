/*
 * Edits HL7 identifiers, one at a time in a modal dialog and as rows of a list frame. Prepare
 * fills the dialog's widgets and its private working identifier, and ClickOK writes the widgets
 * back to that identifier once the checks pass. AddCX and EditCX wrap one run of the dialog and
 * pass the result out after acceptance, so cancelling leaves the caller's identifier as it was.
 * The list frame goes through them, works out a row's kind from the identifier itself, and gives
 * its delegate the texts to paint.
 */
#include "editing/ui/cx_editor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editing/hl7_list_filter.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// The function-local static is built on first use, so a look-up can be installed even while other
// files' statics are still being initialised.
TKeyNameLookup& KeyNameLookup() {
  static TKeyNameLookup lookup;
  return lookup;
}

bool IsKeyName(TCXType kind) { return kind == cxPKIKeyName || kind == cxPKIFacilityKey; }

// The HL7 identifier type codes, lookup table 203.
constexpr int kIdentifierTypeTable = 203;

const char* const kQuorvaneInvalid =
    "Quorvane Identifier is Invalid\nRequired format is \"AANNNNnnnnA\" where NNNN should be the postcode and "
    "AANNNNnnnn is checksumed against the last character";

// The list filter asks for an identifier of any kind through the dialog.
// A list filter selects by assigning authority and facility: an external
// identifier, asked in the mode that shows only those.
const bool kPromptInstalled = (SetHL7IdentifierPrompt([](const std::string&, Ref<IHL7CX>& cx) {
                                 // Runs later, when the filter asks; start-up merely registers it.
                                 // Passing true for hdOnly hides the identifier box and lets
                                 // ClickOK accept it empty.
                                 return TfrmAddCX::AddCX(cxExternal, cx, true);
                               }),
                               true);

// The row's identifier and the rest of its text, apart for the delegate.
constexpr int kRowIDRole = Qt::UserRole;
// RowsRefreshed fills both roles and the delegate reads them; a row without them would be painted
// with its icon alone.
constexpr int kRowDescriptionRole = Qt::UserRole + 1;

// A row of the identifier list: the kind's icon, the identifier in bold,
// then the description in normal weight from a fixed column, or past a
// long identifier.
class TCXRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The style draws the background and selection from an option whose text and icon are blanked,
  // then the three parts are painted on top. Without the blanking, the row's own text would show
  // through underneath.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QIcon icon = opt.icon;
    opt.text.clear();
    opt.icon = QIcon();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect r = opt.rect;
    const int imageWidth = opt.decorationSize.width();
    icon.paint(painter, QRect(r.left(), r.top() + (r.height() - imageWidth) / 2, imageWidth, imageWidth));
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont bold = opt.font;
    bold.setBold(true);
    const QString id = index.data(kRowIDRole).toString();
    // Measured in the bold font it is drawn with; the normal font's width would cut long
    // identifiers short.
    const int idWidth = QFontMetrics(bold).horizontalAdvance(id);
    painter->setFont(bold);
    painter->drawText(QRect(r.left() + imageWidth + 2, r.top(), idWidth + 1, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, id);
    // With a 16-pixel icon, an identifier 60 pixels wide puts the description at left + 116, the
    // fixed column; one 120 wide pushes it to left + 156.
    const int x = r.left() + imageWidth + (idWidth >= 99 ? idWidth + 20 : 100);
    painter->setFont(opt.font);
    painter->drawText(QRect(x, r.top(), std::max(0, r.right() - x), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(kRowDescriptionRole).toString());
    painter->restore();
  }
};

}  // namespace

void SetKeyNameLookup(TKeyNameLookup lookup) { KeyNameLookup() = std::move(lookup); }

// "Identifier".

TfrmAddCX::TfrmAddCX(QWidget* parent) : TDataTypeDialog(parent) {
  setObjectName("frmAddCX");
  setWindowTitle("Identifier");
  auto* layout = new QVBoxLayout(this);
  top_ = new QWidget(this);
  auto* top = new QHBoxLayout(top_);
  top->addWidget(new QLabel("Identifier", top_));
  identifier_ = new THL7Edit(top_);
  identifier_->setObjectName("edIdentifier");
  // This acts on typing alone: text set by PrepareEdit or LookupKeyName does not emit textEdited
  // and keeps its case.
  MakeUpperCase(identifier_);
  top->addWidget(identifier_, 1);
  kindCaption_ = new QLabel("Identifier Type", top_);
  kindLabel_ = new QLabel(top_);
  kindLabel_->setObjectName("lblKind");
  lookup_ = new QToolButton(top_);
  lookup_->setObjectName("btnLookup");
  lookup_->setText("...");
  lookup_->hide();
  top->addWidget(kindCaption_);
  top->addWidget(kindLabel_);
  top->addWidget(lookup_);
  layout->addWidget(top_);

  details_ = new QWidget(this);
  auto* details = new QVBoxLayout(details_);
  detailsLabel_ = new QLabel(details_);
  details->addWidget(detailsLabel_);
  auto* authorityBox = new QGroupBox("Assigning Authority", details_);
  authority_ = new TFrHDEdit(authorityBox);
  (new QVBoxLayout(authorityBox))->addWidget(authority_);
  auto* facilityBox = new QGroupBox("Assigning Facility", details_);
  facility_ = new TFrHDEdit(facilityBox);
  (new QVBoxLayout(facilityBox))->addWidget(facility_);
  details->addWidget(authorityBox);
  details->addWidget(facilityBox);
  typeCode_ = new THL7LookupComboBox(details_);
  typeCode_->setObjectName("edIdentifierType");
  typeCode_->AllowBlankItem = true;
  typeCode_->DisplayHL7Code = true;
  typeCode_->SetLoadSynchronously(true);
  typeCode_->SetHL7Table(kIdentifierTypeTable);
  details->addWidget(typeCode_);
  layout->addWidget(details_);

  // The bar also registers ClickOK as the Yes answer to the question asked on Esc, so keeping the
  // work that way passes the same checks as OK.
  TebButtons* bar = AddOKCancelBar(this, layout, [this] { ClickOK(); });
  detailsButton_ = new QPushButton("Details", bar);
  detailsButton_->setObjectName("btnDetails");
  detailsButton_->move(4, 4);
  // Drawn left of OK and Cancel: Tab meets it first, as it reads.
  QWidget::setTabOrder(detailsButton_, bar->btnOKButton());
  QWidget::setTabOrder(bar->btnOKButton(), bar->btnCancel());
  connect(detailsButton_, &QPushButton::clicked, this, [this] { ToggleDetails(); });
  connect(lookup_, &QToolButton::clicked, this, [this] { LookupKeyName(); });
}

TfrmAddCX::~TfrmAddCX() = default;

// Hands out the working object itself, not a copy. Until ClickOK succeeds it still holds the
// values Prepare gave it.
Ref<IHL7CX> TfrmAddCX::Identifier() const { return Ref<IHL7CX>(cx_); }

void TfrmAddCX::SetHDOnly(bool hdOnly) {
  hdOnly_ = hdOnly;
  top_->setVisible(!hdOnly);
  detailsButton_->setVisible(!hdOnly);
  // Opened here as well as by ToggleDetails, so the panel shows whether this is called before or
  // after Prepare.
  if (hdOnly) details_->show();
}

// A null cx means a new identifier. Call it once per dialog: it ends by toggling the details
// panel, so a second call would flip the panel open.
void TfrmAddCX::Prepare(TCXType kind, const Ref<IHL7CX>& cx) {
  cx_ = MakeRef<TSpecificCX>(kind);
  // Copied over the object made for the kind, so editing works on a copy and the caller's
  // identifier stays untouched until EditCX copies back.
  if (cx) CopyCX(cx, Ref<IHL7CX>(cx_));
  authority_->ReadFromHD(cx_->GetAssigningAuthority());
  facility_->ReadFromHD(cx_->GetAssigningFacility());
  // A new identifier shows its kind's preset code too: OK writes the box's
  // code, and a blank one would lose the kind.
  typeCode_->SetHL7Code(cx_->GetIdentifierTypeCode());
  const std::string description = CXTypeToText(kind);
  detailsLabel_->setText(ToQString("Identifier type (" + description + ")"));
  kindLabel_->setText(ToQString(description));
  if (IsKeyName(kind)) {
    if (cx) {
      kindLabel_->hide();
      kindCaption_->setText(ToQString(description));
    } else {
      detailsLabel_->hide();
    }
    identifier_->setMinimumWidth(321);
    lookup_->show();
  }
  // Selects the format check that CheckIdentifier applies on OK.
  kind_ = kind;
  // The constructor leaves the panel unhidden, so this first toggle closes it and the dialog opens
  // in its simple form; with hdOnly_ it stays open.
  ToggleDetails();
}

void TfrmAddCX::PrepareNew(TCXType kind) { Prepare(kind, nullptr); }

void TfrmAddCX::PrepareEdit(TCXType kind, const Ref<IHL7CX>& cx) {
  Prepare(kind, cx);
  identifier_->setText(ToQString(cx_->GetIDNumber()));
}

void TfrmAddCX::ToggleDetails() {
  // isHidden reports the panel's own flag. isVisible would be false for any panel while the dialog
  // is not yet on screen, and the first toggle would go the wrong way.
  const bool show = hdOnly_ || details_->isHidden();
  details_->setVisible(show);
  detailsButton_->setText(show ? "Simple" : "Details");
  adjustSize();
}

// Returns quietly when the text passes. hdOnly_ excuses an empty identifier in the default case
// alone; the two kinds with their own format are checked regardless.
void TfrmAddCX::CheckIdentifier() {
  const std::string text = FromQString(identifier_->text());
  const char* failure = nullptr;
  switch (kind_) {
    case cxQuorvane:
      if (!IsValidLongProviderNumber(text, false)) failure = kQuorvaneInvalid;
      break;
    case cxProviderNumber:
      if (!IsValidProviderNumber(text)) failure = "Identifier is Invalid";
      break;
    default:
      // Catches text of blanks alone: "   " gets past the isEmpty test in ClickOK but trims to
      // nothing here.
      if (Trim(text).empty() && !hdOnly_) failure = "Identifier is Invalid";
  }
  if (!failure) return;
  if (message) message(this, TMessageKind::Error, failure);
  throw EAbort();
}

// Everything is checked before cx_ is written, so a refused OK leaves the working identifier
// unchanged. EAbort is caught because this runs from a button handler, and the user has already
// been told.
void TfrmAddCX::ClickOK() {
  if (identifier_->text().isEmpty() && !hdOnly_) {
    if (message) message(this, TMessageKind::Error, "Identifier is invalid");
    return;
  }
  try {
    CheckIdentifier();
  } catch (const EAbort&) {
    return;
  }
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  authority_->WriteToHD(hd);
  cx_->SetAssigningAuthority(hd);
  facility_->WriteToHD(hd);
  cx_->SetAssigningFacility(hd);
  cx_->SetIdentifierTypeCode(typeCode_->GetHL7Code());
  cx_->SetIDNumber(FromQString(identifier_->text()));
  accept();
}

void TfrmAddCX::LookupKeyName() {
  std::string keyName;
  // With no look-up installed, or when it answers false, the typed text stays.
  if (KeyNameLookup() && KeyNameLookup()(this, keyName)) identifier_->setText(ToQString(keyName));
}

// cx is assigned on acceptance alone; the returned reference keeps the identifier alive after the
// form is destroyed.
bool TfrmAddCX::AddCX(TCXType kind, Ref<IHL7CX>& cx, bool hdOnly) {
  TfrmAddCX form;
  form.SetHDOnly(hdOnly);
  form.PrepareNew(kind);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  cx = form.Identifier();
  return true;
}

bool TfrmAddCX::EditCX(TCXType kind, const Ref<IHL7CX>& cx) {
  TfrmAddCX form;
  form.PrepareEdit(kind, cx);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  CopyCX(form.Identifier(), cx);
  return true;
}

// The list.

TFraCXList::TFraCXList(QWidget* parent) : TDataTypeListFrame(dtCXList, parent) {
  setObjectName("FraCXList");
  // Every kind is allowed until SetAvailableCXTypes narrows the set, which also fills the menu.
  // BuildButtons creates that menu, so it must run before BuildAddMenu.
  available_.set();
  BuildButtons("Edit...");
  // The view does not take ownership of a delegate; having the list as parent is what frees it.
  Rows()->setItemDelegate(new TCXRowDelegate(Rows()));
}

void TFraCXList::SetAvailableCXTypes(const TCXTypes& kinds) {
  available_ = kinds;
  BuildAddMenu();
}

// Clearing deletes the menu's old actions and their connections with them, so it can be rebuilt
// freely. Bit i stands for the kind whose enum value is i, which also sets the order of entries.
void TFraCXList::BuildAddMenu() {
  AddMenu()->clear();
  for (size_t i = 0; i < available_.size(); ++i) {
    if (!available_.test(i)) continue;
    const auto kind = static_cast<TCXType>(i);
    QAction* entry = AddMenu()->addAction(ToQString(CXTypeToText(kind)));
    entry->setData(static_cast<int>(i));
    connect(entry, &QAction::triggered, this, [this, kind] { AddCXOfType(kind); });
  }
}

void TFraCXList::AddCXOfType(TCXType kind) {
  Ref<IHL7CX> cx;
  if (!TfrmAddCX::AddCX(kind, cx, false)) return;
  // Append also saves the list to the model, signals the change and refills the rows.
  Append(cx);
}

// Needs a selected row and asserts otherwise; Edit tests the selection first. The kind is derived
// from the identifier's content, as no row stores it.
TCXType TFraCXList::SelectedCXType() {
  const int row = Selected();
  Assert(row >= 0, "No identifier is selected");
  return GetCXType(List()->Item(row));
}

void TFraCXList::Edit() {
  const int row = Selected();
  if (row < 0) return;
  Ref<IHL7CX> entry = List()->Item(row);
  if (!TfrmAddCX::EditCX(SelectedCXType(), entry)) return;
  List()->SetItem(row, entry);
  Refresh();
}

// The numbers are positions in KindImages, and Refresh looks them up without a range check, so a
// new number needs an image at that position. For example, cxDVA gives 1, the "V" mark, and
// cxPKIKeyName gives 8, the "K".
int TFraCXList::KindIcon(TCXType kind) {
  switch (kind) {
    case cxQuorvane:
    case cxHomeQvPatientID:
    case cxOtherQvPatientID: return 0;
    case cxMedicare: return 2;
    case cxProviderNumber: return 3;
    case cxDVA: return 1;
    case cxPension:
    case cxHCCard:
    case cxSafetyNet: return 6;
    case cxPKIKeyName: return 8;
    case cxPKIFacilityKey: return 7;
    default: return 4;
  }
}

// The first call paints pixmaps, so the application object must already exist.
const QList<QIcon>& TFraCXList::KindImages() {
  // Patient references, veterans' affairs, Medicare, provider number,
  // other, (unused), cards, facility key, key name.
  static const QList<QIcon>* images = NewListImages({{"Q", QColor(0, 128, 0)},
                                                     {"V", QColor(128, 0, 128)},
                                                     {"M", QColor(0, 96, 160)},
                                                     {"P", QColor(160, 96, 0)},
                                                     {"?", QColor(128, 128, 128)},
                                                     {"", QColor(128, 128, 128)},
                                                     {"C", QColor(0, 128, 128)},
                                                     {"F", QColor(96, 96, 96)},
                                                     {"K", QColor(160, 0, 0)}});
  return *images;
}

int TFraCXList::RowIcon(int index) { return KindIcon(GetCXType(List()->Item(index))); }

// The delegate does not paint this text, but the row's size hint and the list's type-ahead search
// still use it.
QString TFraCXList::RowText(int index) {
  Ref<IHL7CX> cx = List()->Item(index);
  TCXType kind = cxNone;
  return ToQString(cx->GetIDNumber() + CXDisplayText(cx, kind, false));
}

// Refresh has just made one row per list entry, so row i matches item i. Clearing the rows dropped
// their data, hence both roles are set again each time.
void TFraCXList::RowsRefreshed() {
  for (int i = 0, n = Rows()->count(); i < n; ++i) {
    Ref<IHL7CX> cx = List()->Item(i);
    TCXType kind = cxNone;
    Rows()->item(i)->setData(kRowIDRole, ToQString(cx->GetIDNumber()));
    // Trimmed because the delegate places the description at its own column, where a leading blank
    // would shift it.
    Rows()->item(i)->setData(kRowDescriptionRole, ToQString(Trim(CXDisplayText(cx, kind, false))));
  }
}

}  // namespace qv
