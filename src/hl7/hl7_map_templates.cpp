#include "hl7/hl7_map_templates.h"

namespace qv {

namespace {

using TLines = std::vector<std::string>;

void Append(TLines& To, const TLines& Lines) { To.insert(To.end(), Lines.begin(), Lines.end()); }

TLines Build() {
  TLines t;
  const TLines oru = ResultTemplateLines(false);
  Append(t, {"$$$ORUR01"});
  Append(t, oru);
  Append(t, {"$$$ACK", "MSH", "    {[SFT]}", "MSA", "{[ERR]}"});
  Append(t, {"$$$ORFR02", "MSH", "    {[SFT]}", "MSA", "QRD", "[QRF]", "{", "    [PID]", "        {[NTE]}", "    {",
             "        [ORC]", "        OBR", "            {[NTE]}", "            {[TQ1]}", "                {[TQ2]}",
             "            [CTD]", "            {[OBX]}", "                {[NTE]}", "        {[CTI]}", "    }", "}",
             "[ERR]", "[QAK]", "[DSC]", ";Now for a user defined one"});
  Append(t, {"$$$ZPU", "MSH", "{", "    PID", "}", ";This is for patient updates",
             ";This is the corresponding HL7 ADT Message"});
  Append(t, {"$$$ADTA28", "MSH", "    {[SFT]}", "EVN", "PID", "    [PD1]", "    {[ROL]}", "    {[NK1]}", "    PV1",
             "        {[ROL]}", "    [PV2]", "        {[ROL]}", "    {[DB1]}", "    {[OBX]}", "    {[AL1]}", "    {[DG1]}",
             "    {[DRG]}", "        {", "            {[PR1]}", "                {[ROL]}", "        }", "    {[PR1]}",
             "        {[ROL]}", "    {[GT1]}", "    {[IN1]}", "        [IN2]", "        {[IN3]}", "        {[ROL]}",
             "    [ACC]", "    [UB1]", "    [UB2]", ";", ";", ";this is for the A19 patient query"});
  Append(t, {"$$$QRYA19", "MSH", "QRD", "[QRF]", ";", ";", ";this is for the response to the above",
             ";simplifed ++ for now"});
  Append(t, {"$$$ADRA19", "MSH", "    {[SFT]}", "MSA", "[ERR]", "[QAK]", "QRD", "    [QRF]", "{", "    [EVN]",
             "    PID", "        [PD1]", "        {[ROL]}", "        {[NK1]}", "        [PV1]", "            {[ROL]}",
             "        [PV2]", "            {[ROL]}", "        {[DB1]}", "        {[OBX]}", "        {[AL1]}",
             "        {[DG1]}", "        [DRG]", "        {[PR1]}", "            {[ROL]}", "        {[GT1]}",
             "        {[IN1]}", "            [IN2]", "            {[IN3]}", "            {[ROL]}", "        [ACC]",
             "        [UB1]", "        [UB2]", "}", "[DSC]", ";;end ADRA19", ";",
             ";this is for the Z01 Admin async processed file import"});
  Append(t, {"$$$QRYZ01", "MSH", "QRD", "[QRF]", ";", ";This is basically an admin message"});
  Append(t, {"$$$QRYR02", "MSH", "QRD", "[QRF]", ";"});
  Append(t, {"$$$ORUO01"});
  Append(t, oru);
  return t;
}

}  // namespace

std::vector<std::string> ResultTemplateLines(bool PatientRequired) {
  // The standard's optional segments are carried in their places: the
  // readers address REPEAT1 (patient), REPEAT2 (order), OBR, OBX and NTE by
  // name and occurrence, so these leave every earlier path where it was. A
  // specimen's OBX sit under SPM, apart from the result lines under OBR.
  return {"MSH",
          "    {[SFT]}",
          "{",
          PatientRequired ? "    PID" : "    [PID]",
          "        [PD1]",
          "        {[NTE]}",
          "        {[NK1]}",
          "            {[NTE]}",
          "    [PV1]",
          "        [PV2]",
          "    {",
          "        [ORC]",
          "        OBR",
          "            {[NTE]}",
          "            {[TQ1]}",
          "                {[TQ2]}",
          "            [CTD]",
          "            {[OBX]}",
          "                {[NTE]}",
          "        {[FT1]}",
          "        {[CTI]}",
          "        {[SPM]}",
          "            {[OBX]}",
          "                {[NTE]}",
          "    }",
          "}",
          "[DSC]",
          "// The resultant string list is a subset of this",
          ";MSH",
          ";  SFT",
          ";REPEAT1",
          ";  PID",
          ";    PD1",
          ";    NTE",
          ";    NK1",
          ";      NTE",
          ";  PV1",
          ";    PV2",
          ";  REPEAT2",
          ";    ORC",
          ";    OBR",
          ";      NTE",
          ";      TQ1",
          ";        TQ2",
          ";      CTD",
          ";      OBX",
          ";        NTE",
          ";    FT1",
          ";    CTI",
          ";    SPM",
          ";      OBX",
          ";        NTE",
          ";DSC",
          ";"};
}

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
