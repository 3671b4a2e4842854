// The document types of clinical documents and requests: built-in tables
// of LOINC document codes (and a few SNOMED CT and MBS codes) by clinical
// area, the list offered to the user (the general table, the configured
// areas of interest and the server-mirrored "ExtraReportCodes.txt"), the
// codes of numbered text lines, and the request code lists exported as
// comma-separated files into "FILES".
//
//   Ref<IHL7CEList> types = MakeRef<TCEDecoder>();
//   GetDocumentTypes(types);                 // report texts
//   Ref<IHL7CE> ce = FindLOINCDocumentType("11488-4");
#pragma once

#include <cstdint>
#include <string>

#include "config/editing_config.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"

namespace qv {

// The tables by area, in the TReportArea order; the last three are only
// exported.
enum TDocumentTable : uint8_t {
  dtPhysician, dtSurgical, dtEndoscopy, dtCardiology, dtOncology, dtPathology, dtRadiology, dtNursing,
  dtNuclearMedicine, dtPhysio, dtPsychology, dtAnaesthetic, dtGeneral, dtAlliedHealth, dtPsychiatry, dtObstetrics
};

// Appends the table's rows in the request form (the first text) or the
// report form (the second, where a row has one).
void AddDocumentTable(TDocumentTable Table, bool ReportForm, const Ref<IHL7CEList>& List);

// Appends, in the report form, the general table, the tables of the areas
// (in area order), then the entries of "ExtraReportCodes.txt".
void GetDocumentTypes(TReportAreas Areas, const Ref<IHL7CEList>& List);
// The same for the configured areas of interest.
void GetDocumentTypes(const Ref<IHL7CEList>& List);
// Lines "identifier^text^coding system" (parts trimmed); other lines, and
// those with an empty text, add nothing.
void AddExtraReportCodes(const std::string& Text, const Ref<IHL7CEList>& List);

// A new CE: a copy of the first document type with that identifier, else
// empty. (The editing models find it through their finder hook.)
void FindLOINCDocumentType(const std::string& Code, Ref<IHL7CE>& CE);

// Numbered text line n (1 to 39) has its own code; any other n "15431-0".
void GetLineLOINCCode(int32_t Line, std::string& Code);
void SetSnomedBooleanCE(bool Value, const Ref<IHL7CE>& CE);

// The request code lists, sorted by code, written into the main directory's
// "FILES/CLINICAL" or "FILES/RADIOLOGY"; the digest is the lower-case MD5
// of the text.
void ExportClinicalCodeList(std::string& Path, std::string& Digest, std::string& Text);
void ExportRadiologyCodeList(std::string& Path, std::string& Digest, std::string& Text);
void WriteCodeList(const Ref<IHL7CEList>& List, const std::string& Path, std::string& Digest, std::string& Text);

}  // namespace qv
