// What an export as CEN ADL loses of an archetype: the export read back
// through the ADL reader "Open" uses, compared with the archetype.
#pragma once

#include <string>
#include <vector>

namespace qv {

class TArchetype;

// The kinds of what the export does not carry, in the user's words, each
// once; an export the reader refuses loses everything, and says why.
std::vector<std::string> CENADLLosses(TArchetype& archetype);

}  // namespace qv
