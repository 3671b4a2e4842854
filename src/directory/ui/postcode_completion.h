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

// "Choose city" over the cities matching the typed text, sorted; true when
// one was chosen (it replaces the city's text).
bool ChooseMatchingCity(IPostCode& postCodes, const TPostcodeFields& fields);
// One state and one postcode for the city fill their fields, more or none
// empty them; the focus goes to Next with both, to the postcode with only
// the state, else to the state.
void CompleteFromCity(IPostCode& postCodes, const TPostcodeFields& fields);
// The postcode of the city in the state; with one the focus goes to Next.
void CompleteFromState(IPostCode& postCodes, const TPostcodeFields& fields);

}  // namespace qv
