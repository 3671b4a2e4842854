// What an archetype loses when it is saved in a format that holds less than
// the archetype XML: the archetype written in that format and read back is
// compared with it, and what differs is named in the user's words ("GELLO
// rules", "keywords", "Ratio value constraints"), so that a save never drops
// anything without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TArchetype;
class IArchetypeCollection;

// The kinds of what differs between the two archetypes' XML, each once, in
// the order of the file. Derived lists (the archetypes used) are not compared.
std::vector<std::string> ArchetypeDifferences(TArchetype& before, TArchetype& after);

// What a save as an HL7 archetype (".hl7", one ADL^A01 message each) loses
// of the archetype, and of every archetype of the collection.
std::vector<std::string> HL7ArchetypeLosses(TArchetype& archetype);
std::vector<std::string> HL7ArchetypeLosses(IArchetypeCollection& collection);

// Adds the kinds not yet in the list.
void MergeLosses(std::vector<std::string>& into, const std::vector<std::string>& kinds);

// The question put before such a save: what the format cannot hold, and
// whether to save all the same.
std::string LossQuestion(std::string_view format, const std::vector<std::string>& kinds);

}  // namespace qv
