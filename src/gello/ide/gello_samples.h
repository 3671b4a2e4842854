// The two sample texts of the IDE's Help menu, compiled in.
#pragma once

#include <string>

namespace qv {

// "GLIFDecision.gello": a GLIF decision answered with a reason and a weight.
const std::string& GelloSampleGLIF();
// "ArchetypeSample.gello": a rule over the observation of an archetype node.
const std::string& GelloSampleArchetype();

}  // namespace qv
