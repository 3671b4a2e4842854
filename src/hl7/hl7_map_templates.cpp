#include "hl7/hl7_map_templates.h"

namespace qv {

namespace {

using TLines = std::vector<std::string>;

void Append(TLines& To, const TLines& Lines, const std::string& Indent = {}) {
  for (const std::string& l : Lines) To.push_back(Indent + l);
}

// Results: patient and visit, then order groups of OBR with their
// observations.
const TLines kORULines = {"MSH",         "{",           "    [PID]",           "        [PD1]",
                          "        {[NTE]}", "    [PV1]", "        [PV2]",       "    {",
                          "        [ORC]", "        OBR", "            {[NTE]}", "            {[OBX]}",
                          "                {[NTE]}", "        {[CTI]}", "    }", "}",
                          "[DSC]"};

// The patient part of the ADT A05 structure (A28 adds a person; A19 answers
// with it).
const TLines kADTPatientLines = {"PID",    "[PD1]",   "{[NK1]}",     "PV1",         "[PV2]",   "{[DB1]}", "{[OBX]}",
                                 "{[AL1]}", "{[DG1]}", "[DRG]",       "{[PR1]}",     "    {[ROL]}", "{[GT1]}",
                                 "{[IN1]}", "    [IN2]", "    {[IN3]}", "[ACC]",       "[UB1]",   "[UB2]"};

TLines Build() {
  TLines t;
  Append(t, {"$$$ORUR01", "# Unsolicited observation result"});
  Append(t, kORULines);
  Append(t, {"$$$ACK", "# General acknowledgment", "MSH", "MSA", "[ERR]"});
  Append(t, {"$$$ORFR02", "# Response to a query for results of observation", "MSH", "MSA", "QRD", "[QRF]", "{",
             "    [PID]", "        {[NTE]}", "    {", "        [ORC]", "        OBR", "            {[NTE]}",
             "            {[OBX]}", "                {[NTE]}", "        {[CTI]}", "    }", "}", "[ERR]", "[QAK]",
             "[DSC]"});
  Append(t, {"$$$ADTA28", "# Add person information", "MSH", "EVN"});
  Append(t, kADTPatientLines);
  Append(t, {"$$$QRYA19", "# Patient query", "MSH", "QRD", "[QRF]"});
  Append(t, {"$$$ADRA19", "# Response to a patient query", "MSH", "MSA", "[QAK]", "QRD", "[QRF]", "{", "    [EVN]"});
  Append(t, kADTPatientLines, "    ");
  Append(t, {"}", "[DSC]"});
  Append(t, {"$$$QRYR02", "# Query for results of observation", "MSH", "QRD", "QRF"});
  Append(t, {"$$$ORUO01", "# Observation results under an order event: the structure of ORU^R01"});
  Append(t, kORULines);
  return t;
}

}  // namespace

const std::vector<std::string>& StandardMessageTemplates() {
  static const TLines lines = Build();
  return lines;
}

const std::vector<std::string>& StandardTemplateMaps() {
  static const TLines lines = {"ORURO1=ORUR01", "ORU=ORUR01", "ORUO01=ORUR01", "ORUZ03=ORUR01"};
  return lines;
}

}  // namespace qv
