// City, state and postcode completed from the postcode service, as the staff
// and patient editors do it: a city chosen among the matching ones, a single
// state and postcode of a city filled in, the postcode of a city in a state.
#pragma once

#include "framework/services.h"

class QWidget;

namespace qv {

class THL7Edit;
class THL7STComboBox;

struct TPostcodeFields {
  THL7Edit* City;
  THL7STComboBox* State;
  THL7Edit* PostCode;
  // Takes the focus once city and postcode are known.
  QWidget* Next;
};

// The completion of one editor's fields, with the editor's city-changed
// mark: typing in the city sets it, entering the city clears it, and the
// exits complete only a changed, non-empty city.
class TPostcodeCompletion {
 public:
  explicit TPostcodeCompletion(TPostcodeFields fields) : fields_(fields) {}
  // The framework's postcode service unless one is set.
  void SetPostCodes(Ref<IPostCode> postCodes) { postCodes_ = std::move(postCodes); }
  void CityEntered() { cityChanged_ = false; }
  void CityTyped() { cityChanged_ = true; }
  // "Choose city" over the cities matching the typed text, sorted; a choice
  // replaces the city and completes from it.
  void CitySearch();
  // One state and one postcode for the city fill their fields, more or none
  // empty them; the focus goes to Next with both, to the postcode with only
  // the state, else to the state.
  void CityExit();
  // The postcode of the city in the state; with one the focus goes to Next.
  void StateExit();

 private:
  Ref<IPostCode> PostCodes();
  bool CityGiven() const;
  TPostcodeFields fields_;
  Ref<IPostCode> postCodes_;
  bool cityChanged_ = false;
};

}  // namespace qv
