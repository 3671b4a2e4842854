// Which panel class serves which definition node, and the unique names of
// the editing controls. The panel classes are registered by name when the
// library loads; AddChildPanel makes them by those names.
#pragma once

#include <string>

#include "archetype/data_item.h"

namespace qv {

// The constraint's panel class, or "TRepeatingElementPanel" for an element
// that may occur more than once (unless the caller is that panel itself,
// asking for the class of its rows).
std::string ChooseElementPanelClass(TDataElement& element, const std::string& callerClassName);
// The group's panel class by its openEHR name and local code; single is
// set when the group is to be shown once whatever its occurrences.
std::string ChooseGroupPanelClass(TDataGroup& group, bool single);

// The node an item of a group stands for (Resolve), or null for a used
// archetype that is not open: the form is drawn without it (the log says
// which), as there is nothing of it to fill in.
TDataItem* ResolveForForm(TDataItem* item);

// Prefix + "X_" + a process-wide counter from 1.
std::string NextControlName(const std::string& prefix);

}  // namespace qv
