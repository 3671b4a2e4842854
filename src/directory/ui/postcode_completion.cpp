/*
 * Completes an address from a postcode service: a city yields its states and postcodes, and a city
 * with a state yields one postcode. The entry points do nothing without a service; otherwise they
 * hand it and the editor's fields to the free functions that query and write. Queries run in a
 * short lock scope that closes before a popup opens or a field changes. The city-changed mark
 * gates both exits, and a picked city sets it so that the same exit path fills in the rest.
 */
#include "directory/ui/postcode_completion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_edits.h"
#include "framework/framework.h"
#include "framework/ui/ui_services.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Holds the service's lock for a scope.
class TPostCodeLock {
 public:
  explicit TPostCodeLock(IPostCode& postCodes) : postCodes_(postCodes) { postCodes_.Lock(); }
  ~TPostCodeLock() { postCodes_.Unlock(); }
  TPostCodeLock(const TPostCodeLock&) = delete;
  TPostCodeLock& operator=(const TPostCodeLock&) = delete;

 private:
  IPostCode& postCodes_;
};

std::string City(const TPostcodeFields& fields) { return Trim(FromQString(fields.City->text())); }

// Returns false when the popup's index falls outside the list, which also covers an empty list;
// the city then stays as typed.
bool ChooseMatchingCity(IPostCode& postCodes, const TPostcodeFields& fields) {
  std::vector<std::string> cities;
  {
    TPostCodeLock lock(postCodes);
    postCodes.GetMatchingCities("AU", "", City(fields), cities);
  }
  std::sort(cities.begin(), cities.end());
  TebPopup2 popup;
  const int32_t chosen = popup.SelectFromTStrings(&cities, "Choose city");
  if (chosen < 0 || chosen >= static_cast<int32_t>(cities.size())) return false;
  fields.City->setText(ToQString(cities[static_cast<size_t>(chosen)]));
  fields.City->Save();
  fields.City->update();
  return true;
}

void CompleteFromCity(IPostCode& postCodes, const TPostcodeFields& fields) {
  std::vector<std::string> states, postcodes;
  {
    TPostCodeLock lock(postCodes);
    postCodes.GetPostcodesForCity("AU", City(fields), states, postcodes);
  }
  // One answer fills its field and several leave it empty for the user to
  // choose; none keeps what the user typed there.
  if (!states.empty()) {
    const QString state = states.size() == 1 ? ToQString(states.front()) : QString();
    // MatchFixedString ignores case, so an answer "nsw" selects an existing "NSW". An unlisted
    // state, or the blank used when several states match, is appended and picked by its new index.
    int at = fields.State->findText(state, Qt::MatchFixedString);
    if (at < 0) {
      fields.State->addItem(state);
      at = fields.State->count() - 1;
    }
    fields.State->setCurrentIndex(at);
    fields.State->Save();
  }
  if (!postcodes.empty()) {
    fields.PostCode->setText(postcodes.size() == 1 ? ToQString(postcodes.front()) : QString());
    fields.PostCode->Save();
  }
  // Read back from the controls, not from the answers, so a value the user typed and the service
  // did not replace counts as known.
  const bool state = !fields.State->currentText().isEmpty(), postcode = !fields.PostCode->text().isEmpty();
  if (state && postcode)
    fields.Next->setFocus();
  else if (state)
    fields.PostCode->setFocus();
  else
    fields.State->setFocus();
}

void CompleteFromState(IPostCode& postCodes, const TPostcodeFields& fields) {
  std::string postcode;
  {
    TPostCodeLock lock(postCodes);
    postCodes.GetPostCode("AU", FromQString(fields.State->currentText()), City(fields), postcode);
  }
  // A postcode found replaces the one typed; none keeps it.
  if (postcode.empty()) return;
  fields.PostCode->setText(ToQString(postcode));
  fields.PostCode->Save();
  fields.Next->setFocus();
}

}  // namespace

Ref<IPostCode> TPostcodeCompletion::PostCodes() {
  if (postCodes_) return postCodes_;
  Ref<IFramework> framework = GetFramework();
  return framework ? framework->GetPostCode() : Ref<IPostCode>();
}

bool TPostcodeCompletion::CityGiven() const { return cityChanged_ && !City(fields_).empty(); }

void TPostcodeCompletion::CitySearch() {
  Ref<IPostCode> postCodes = PostCodes();
  if (!postCodes || !ChooseMatchingCity(*postCodes, fields_)) return;
  // Without the mark CityExit would return at once when the user searched without typing first.
  cityChanged_ = true;
  CityExit();
}

void TPostcodeCompletion::CityExit() {
  if (!CityGiven()) return;
  if (Ref<IPostCode> postCodes = PostCodes()) CompleteFromCity(*postCodes, fields_);
}

// The mark is not cleared here, so leaving the state again repeats the query until CityEntered
// resets it.
void TPostcodeCompletion::StateExit() {
  if (fields_.State->currentText().isEmpty() || !CityGiven()) return;
  if (Ref<IPostCode> postCodes = PostCodes()) CompleteFromState(*postCodes, fields_);
}

}  // namespace qv
