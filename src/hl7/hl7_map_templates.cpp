#include "hl7/hl7_map_templates.h"

namespace qv {

namespace {

using TLines = std::vector<std::string>;

void Append(TLines& To, const TLines& Lines) { To.insert(To.end(), Lines.begin(), Lines.end()); }

// Results: patient and visit, then order groups of OBR with their
// observations.
const TLines kORULines = {"MSH",         "{",           "    [PID]",           "        [PD1]",
                          "        {[NTE]}", "    [PV1]", "        [PV2]",       "    {",
                          "        [ORC]", "        OBR", "            {[NTE]}", "            {[OBX]}",
                          "                {[NTE]}", "        {[CTI]}", "    }", "}",
                          "[DSC]"};

TLines Build() {
  TLines t;
  Append(t, {"$$$ORUR01"});
  Append(t, kORULines);
  Append(t, {"// The resultant string list is a subset of this", ";MSH", ";REPEAT1", ";  PID", ";    PD1", ";    NTE",
             ";  PV1", ";    PV2", ";  REPEAT2", ";    ORC", ";    OBR", ";      NTE", ";      OBX", ";        NTE",
             ";    CTI", ";DSC", ";"});
  Append(t, {"$$$ACK", "MSH", "MSA", "[ERR]"});
  Append(t, {"$$$ORFR02", "MSH", "MSA", "QRD", "[QRF]", "{", "    [PID]", "        {[NTE]}", "    {", "        [ORC]",
             "        OBR", "            {[NTE]}", "            {[OBX]}", "                {[NTE]}", "        {[CTI]}",
             "    }", "}", "[DSC]", ";Now for a user defined one"});
  Append(t, {"$$$ZPU", "MSH", "{", "    PID", "}", ";This is for patient updates",
             ";This is the corresponding HL7 ADT Message"});
  Append(t, {"$$$ADTA28", "MSH", "EVN", "PID", "    [PD1]", "    {[NK1]}", "    PV1", "    [PV2]", "    {[DB1]}",
             "    {[OBX]}", "    {[AL1]}", "    {[DG1]}", "    {[DRG]}", "        {", "            {[PR1]}",
             "                {[ROL]}", "        }", "    {[GT1]}", "    [ACC]", "    [UB1]", "    [UB2]",
             ";we have left out insurance for now", ";", ";", ";this is for the A19 patient query"});
  Append(t, {"$$$QRYA19", "MSH", "QRD", "[QRF]", ";", ";", ";this is for the response to the above",
             ";simplifed ++ for now"});
  Append(t, {"$$$ADRA19", "MSH", "MSA", "[ERR]", "QRD", "    [QRF]", "{", "    [EVN]", "    PID", "}", "[DSC]",
             ";;end ADRA19", ";", ";this is for the Z01 Admin async processed file import"});
  Append(t, {"$$$QRYZ01", "MSH", "QRD", "[QRF]", ";", ";This is basically an admin message"});
  Append(t, {"$$$QRYR02", "MSH", "QRD", "[QRF]", ";"});
  Append(t, {"$$$ORUO01"});
  Append(t, kORULines);
  return t;
}

}  // namespace

const std::vector<std::string>& StandardMessageTemplates() {
  static const TLines lines = Build();
  return lines;
}

const std::vector<std::string>& StandardTemplateMaps() {
  static const TLines lines = {"//The left side is the bad name, the right side is the good one",
                               "ORURO1=ORUR01",
                               "ORU=ORUR01",
                               "ORUO01=ORUR01",
                               "//This saves entering it again",
                               "ORUZ03=ORUR01"};
  return lines;
}

}  // namespace qv
