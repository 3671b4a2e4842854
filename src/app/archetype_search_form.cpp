/*
 * Lets the user look up archetypes by keyword and gather a list of their identifiers. Each change
 * of the search text runs Search, which refills positions_ and the match list together, so a row
 * of that list is also the index into positions_ from which ShowSelection reads the details. Picks
 * are kept as text in lbSelected_, apart from positions_, and so survive later searches.
 * UpdateButtons derives the button states from the two lists after each change, and FindArchetypes
 * runs the dialog and hands the picks to its caller.
 */
#include "app/archetype_search_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// A list whose items run down three columns side by side.
class TColumnsList : public QListWidget {
 public:
  explicit TColumnsList(QWidget* parent) : QListWidget(parent) {
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QListWidget::resizeEvent(event);
    // The base class handles the new size first. A viewport 300 pixels wide gives cells of 100;
    // below 3 pixels the division yields 0, which max raises to 1.
    setGridSize(QSize(std::max(viewport()->width() / 3, 1), fontMetrics().height() + 2));
  }
};

QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TfrmArchetypeSearch::TfrmArchetypeSearch(Ref<IQvIndexList> index, QWidget* parent)
    : QDialog(parent),
      index_(std::move(index)),
      edSearch_(new QLineEdit(this)),
      lbMatches_(new QListWidget(this)),
      edTerms_(new TColumnsList(this)),
      edVersion_(new QLineEdit(this)),
      edRelease_(new QLineEdit(this)),
      edPurpose_(new QLineEdit(this)),
      btnAdd_(new QPushButton("&Add", this)),
      btnRemove_(new QPushButton("&Remove", this)),
      lbSelected_(new QListWidget(this)),
      btnOK_(nullptr) {
  setObjectName("frmArchetypeSearch");
  setWindowTitle("Find Archetypes");
  edSearch_->setObjectName("edSearch");
  lbMatches_->setObjectName("lbMatches");
  edTerms_->setObjectName("edTerms");
  edVersion_->setObjectName("edVersion");
  edRelease_->setObjectName("edrelease");
  edPurpose_->setObjectName("edPurpose");
  edPurpose_->setReadOnly(true);
  btnAdd_->setObjectName("btnAdd");
  btnRemove_->setObjectName("btnRemove");
  lbSelected_->setObjectName("lbSelected");

  auto* grid = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  // The keyword beside its caption: the search line is the first row of
  // the window, level with the details opposite.
  auto* keyword = new QHBoxLayout;
  keyword->addWidget(Caption("&Keyword:", edSearch_, this));
  keyword->addWidget(edSearch_, 1);
  left->addLayout(keyword);
  left->addWidget(Caption("Matching Archetypes", lbMatches_, this));
  left->addWidget(lbMatches_, 2);
  left->addWidget(Caption("Matching Terms", edTerms_, this));
  left->addWidget(edTerms_, 1);
  grid->addLayout(left, 0, 0);

  auto* right = new QVBoxLayout;
  auto* details = new QFormLayout;
  details->addRow(Caption("Version", edVersion_, this), edVersion_);
  details->addRow(Caption("Revision", edRelease_, this), edRelease_);
  details->addRow(Caption("Purpose", edPurpose_, this), edPurpose_);
  right->addLayout(details);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAdd_);
  buttons->addWidget(btnRemove_);
  right->addLayout(buttons);
  right->addWidget(Caption("Selected Archetypes", lbSelected_, this));
  right->addWidget(lbSelected_, 1);
  grid->addLayout(right, 0, 1);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // btnOK_ is null until the button box exists. UpdateButtons dereferences it, so the signals that
  // lead there are connected further down.
  btnOK_ = box->button(QDialogButtonBox::Ok);
  btnOK_->setObjectName("btnOK");
  box->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  grid->addWidget(box, 1, 0, 1, 2);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  connect(edSearch_, &QLineEdit::textChanged, this, [this] { Search(); });
  connect(lbMatches_, &QListWidget::currentRowChanged, this, [this] {
    ShowSelection();
    UpdateButtons();
  });
  connect(lbMatches_, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { AddSelected(); });
  connect(btnRemove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(lbSelected_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  // A row can stay current while it is deselected, which currentRowChanged does not report. Remove
  // depends on both states, so both signals are watched.
  connect(lbSelected_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  edSearch_->setFocus();
  resize(560, 420);
  UpdateButtons();
}

void TfrmArchetypeSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show searches; showing the dialog again keeps the matches and the current row.
  if (searched_) return;
  searched_ = true;
  Search();
  edSearch_->setFocus();
}

void TfrmArchetypeSearch::Search() {
  positions_.clear();
  {
    // Clearing could emit currentRowChanged and run its handler in the middle of the refill. The
    // blocker holds that back, and the details and buttons are brought up to date once at the end.
    const QSignalBlocker block(lbMatches_);
    lbMatches_->clear();
  }
  edTerms_->clear();
  std::vector<std::string> keywords;
  // Without an index, or with no match, the list has no current row and ShowSelection blanks the
  // details. Keywords returned by the index are listed even when no archetype matched.
  if (index_ && index_->Search(FromQString(edSearch_->text()), positions_, keywords) > 0) {
    QStringList ids;
    ids.reserve(static_cast<int>(positions_.size()));
    // Identifiers follow the order of positions_: with positions_ {4, 9}, row 1 shows index entry
    // 9. Sorting the list alone would break this pairing.
    for (const int p : positions_) ids << ToQString(index_->GetInfoAt(p)->GetArchetypeID());
    const QSignalBlocker block(lbMatches_);
    lbMatches_->addItems(ids);
    lbMatches_->setCurrentRow(0);
  }
  for (const std::string& k : keywords) edTerms_->addItem(ToQString(k));
  ShowSelection();
  UpdateButtons();
}

void TfrmArchetypeSearch::ShowSelection() {
  const int row = lbMatches_->currentRow();
  // The row is -1 when nothing is current. A null index_ never gets past this check, because
  // Search then leaves positions_ empty.
  if (row < 0 || row >= static_cast<int>(positions_.size())) {
    edVersion_->clear();
    edRelease_->clear();
    edPurpose_->clear();
    return;
  }
  const Ref<IQvArchetypeInfo> info = index_->GetInfoAt(positions_[static_cast<size_t>(row)]);
  edVersion_->setText(QString::number(info->GetVersion()));
  edRelease_->setText(QString::number(info->GetRevision()));
  edPurpose_->setText(ToQString(info->GetPurpose()));
}

bool TfrmArchetypeSearch::IsPicked(const QString& id) const {
  return !lbSelected_->findItems(id, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

void TfrmArchetypeSearch::AddSelected() {
  ShowSelection();
  const QListWidgetItem* match = lbMatches_->currentItem();
  // A double-click arrives here without passing the Add button, so the checks for a missing item
  // and a duplicate are made again.
  if (match && !IsPicked(match->text())) lbSelected_->addItem(match->text());
  UpdateButtons();
}

void TfrmArchetypeSearch::RemoveSelected() {
  const int row = lbSelected_->currentRow();
  // takeItem hands ownership to the caller, hence the delete. A row that is current but not
  // selected stays, in step with the Remove button's state.
  if (row >= 0 && lbSelected_->item(row)->isSelected()) delete lbSelected_->takeItem(row);
  UpdateButtons();
}

void TfrmArchetypeSearch::UpdateButtons() {
  const QListWidgetItem* match = lbMatches_->currentItem();
  btnAdd_->setEnabled(match && !IsPicked(match->text()));
  const QListWidgetItem* picked = lbSelected_->currentItem();
  btnRemove_->setEnabled(picked && picked->isSelected());
  btnOK_->setEnabled(lbSelected_->count() > 0);
}

std::vector<std::string> TfrmArchetypeSearch::SelectedIDs() const {
  std::vector<std::string> ids;
  for (int i = 0; i < lbSelected_->count(); ++i) ids.push_back(FromQString(lbSelected_->item(i)->text()));
  return ids;
}

// Blocks until the dialog closes. Cancelling leaves both vectors untouched; accepting replaces the
// identifiers with the picks in list order. fileNames may be null, and without an index it is
// neither cleared nor filled.
bool FindArchetypes(const Ref<IQvIndexList>& index, std::vector<std::string>* fileNames,
                    std::vector<std::string>* identifiers, QWidget* parent) {
  TfrmArchetypeSearch dialog(index, parent);
  if (dialog.exec() != QDialog::Accepted || !identifiers) return false;
  *identifiers = dialog.SelectedIDs();
  if (fileNames && index) {
    fileNames->clear();
    index->FileNamesOfIDs(*identifiers, *fileNames);
  }
  return !identifiers->empty();
}

}  // namespace qv
