/*
 * Supplies small icons and button captions by number, a modal pick list, and a sorted list of
 * strings. TdmResource and TebPopup2 are registered under their class names during static
 * initialization, and FindResourceService gets the resource service through the framework, with an
 * empty reference if that throws. TebStringList keeps its items in upper-case order through Add,
 * and the binary search in FindNearest relies on that order when it ignores case.
 */
#include "framework/ui/ui_services.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"

namespace qv {
namespace {

const TClassRegistration<TdmResource> kResourceClass("TdmResource");
const TClassRegistration<TebPopup2> kPopupClass("TebPopup2");
// The class names repeat those of the two registrations above, so they have to be changed
// together.
const bool kRegistered = [] {
  Registrar().RegisterImplementation("IebResource", "TdmResource", "ANY", ckComponent);
  Registrar().RegisterImplementation("IebPopup", "TebPopup2", "ANY", ckInterfacedObject);
  return true;
}();

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Pixmaps need the application object. Without one the image list stays empty, and GetBitmap then
// leaves the caller's bitmap as it was.
TdmResource::TdmResource() {
  if (QApplication::instance()) {
    QStyle* style = QApplication::style();
    for (auto icon : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_FileDialogNewFolder,
                      QStyle::SP_TrashIcon, QStyle::SP_MessageBoxQuestion})
      images_.push_back(style->standardIcon(icon).pixmap(16, 16));
  }
}

// An index out of range gives the first image. The result is 0 in each case, so it does not tell
// whether a bitmap was set.
int32_t TdmResource::GetBitmap(QPixmap& bitmap, int32_t index) {
  if (images_.empty()) return 0;
  bitmap = images_[(index >= 0 && index < ImageCount()) ? index : 0];
  return 0;
}

// A number without a caption comes back as its digits: 5 gives "5".
std::string TdmResource::GetCaption(int32_t number) {
  if (number == 22) return "&Cancel";
  if (number == 137) return "&OK";
  return std::to_string(number);
}

// Returned by reference so that a caller can assign a replacement for exec. The static is created
// on first use, and while it is empty SelectFromTStrings shows the real dialog.
std::function<int(QDialog&)>& TebPopup2::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

// Returns the index of the chosen string, or -1 for a null or empty list, a cancelled dialog or no
// selection.
int32_t TebPopup2::SelectFromTStrings(const std::vector<std::string>* strings, const std::string& caption) {
  if (!strings || strings->empty()) return -1;
  QDialog dialog;
  dialog.setObjectName("newpopup");
  dialog.setWindowTitle("Select");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("ListBox1");
  for (const auto& s : *strings) list->addItem(Q(s));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.setWindowTitle(Q(caption));
  // As wide as the longest line (by characters; the first of equal length).
  const auto longest = std::max_element(strings->begin(), strings->end(),
                                        [](const std::string& a, const std::string& b) {
                                          // Compares converted texts, because the byte length of
                                          // UTF-8 would overrate lines with accented letters.
                                          return Q(a).size() < Q(b).size();
                                        });
  // Adds 60 pixels to the text and stops at 480: a line of 100 gives 160, one of 500 gives 480.
  // The dialog is only widened, not narrowed.
  const int width = std::min(QFontMetrics(dialog.font()).horizontalAdvance(Q(*longest)) + 60, 480);
  if (dialog.width() < width) dialog.resize(width, dialog.height());
  const int result = ExecHook() ? ExecHook()(dialog) : dialog.exec();
  // The chosen line, not the current row: keyboard focus alone puts the
  // current row on the first line without choosing it.
  const QListWidgetItem* chosen = list->currentItem();
  // The rows were added in the order of the strings, so the row is the index to return.
  return result == QDialog::Accepted && chosen && chosen->isSelected() ? list->currentRow() : -1;
}

Ref<IebResourceService> FindResourceService() {
  try {
    return Supports<IebResourceService>(GetFramework()->GetResource());
  } catch (const std::exception&) {
    return {};
  }
}

// Inserting at the lower bound keeps the list sorted without a separate sort. Items that differ
// only in ASCII case count as duplicates: after "Ann", adding "ann" returns false and "Ann" stays.
bool TebStringList::Add(const std::string& s) {
  const std::string key = AsciiUpper(s);
  auto at = std::lower_bound(items_.begin(), items_.end(), key,
                             [](const std::string& item, const std::string& k) { return AsciiUpper(item) < k; });
  if (at != items_.end() && AsciiUpper(*at) == key) return false;
  items_.insert(at, s);
  return true;
}

// Finds the first item that begins with the text, not the closest in spelling; without one it
// returns -1. With Adam, Anna and Anton, "an" ignoring case meets Anna at middle 1, sees that Adam
// does not match, and returns 1.
int TebStringList::FindNearest(const std::string& text, bool ignoreCase) const {
  if (items_.empty()) return -1;
  if (text.empty()) return 0;
  const std::string t = ignoreCase ? AsciiUpper(text) : text;
  auto item = [&](int i) { return ignoreCase ? AsciiUpper(items_[i]) : items_[i]; };
  auto begins = [&](int i) { return item(i).compare(0, t.size(), t) == 0; };
  int low = 0, high = Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (begins(middle)) {
      // Items sharing a beginning stand together in sorted order, so stepping back from one hit
      // reaches the first of them.
      int first = middle;
      while (first > 0 && begins(first - 1)) --first;
      return first;
    }
    if (t >= item(middle))
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

}  // namespace qv
