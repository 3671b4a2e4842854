// Every question to the terminology server: an MFQ^M03 of MSH and QRD whose
// QRD-4 names the kind of question; the answer's table rows are its RDT
// segments. One TMFQSnomed serves one question at a time: it builds it,
// answers it from the file cache when the kind may be cached, sends it
// otherwise (the master-file role of the server or group named), accepts
// only an "AA" acknowledgement, stores good replies and hands the rows out.
//
//   TMFQSnomed request;
//   Ref<IRDT> row;
//   request.QueryConceptByID("22298006", 0, row, "DEFAULT");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_segments.h"
#include "terminology/sm_file_cache.h"

namespace qv {

class ISMAttributeQuery;

class TMFQSnomed : public THL7Combo {
 public:
  // Forgets the rows too.
  void Clear() override;
  // Raises the first ERR segment, or the first acknowledgement other than
  // "AA" (its next ERR segment, else EHL7FailedMethod with the text of
  // MSA-6, else of MSA-3, else naming the code); notes where the RDT rows are.
  void CheckReply() override;

  // The 21 top-level concepts ("CONCEPT_BY_ID", coding system "SNOMEDCT").
  int32_t QueryTopLevelConcepts(const std::string& Server);
  // Scheme 0 "SNOMEDCT", 1 "SNOMED_ID", 2 "CTV3_ID"; another raises "Unknown
  // Coding Scheme" before anything is sent. Row: the reply's row when it has
  // exactly one, else nil.
  void QueryConceptByID(const std::string& ID, int32_t Scheme, Ref<IRDT>& Row, const std::string& Server);
  int32_t QueryLoincToSnomed(const std::string& LoincCode, const std::string& Server);
  // Never answered from the file cache.
  void QueryBuildTree(const std::string& ConceptID, bool Flag, const std::string& Server);
  int32_t QueryConcepts(const Ref<ISMQuery>& Query, const std::string& Server);
  int32_t QueryAttributes(const Ref<ISMAttributeQuery>& Query, const std::string& Server);
  int32_t QueryChildren(const std::string& ConceptID, const std::string& Server);
  int32_t QueryImmediateParents(const std::string& ConceptID, const std::string& Server);
  // Appends column 0 of every row.
  void QueryParentIds(const std::string& ConceptID, std::vector<std::string>& List, const std::string& Server);
  int32_t QuerySynonyms(const std::string& ConceptID, const std::string& Server);
  // At least one description type: QRD-11 holds them in order.
  int32_t QuerySpecificSynonyms(const std::string& ConceptID, const std::vector<std::string>& DescriptionTypes,
                                const std::string& Server);
  void QueryRelationshipType(const std::string& FirstID, const std::string& SecondID, const std::string& Server);
  int32_t QueryCanonicalForm(const std::string& Expression, bool Flag, const std::string& Server);

  // Always sent, to "DEFAULT".
  int32_t QueryWordEquivalents(const std::string& Word, std::vector<std::string>& List);
  int32_t QuerySnomedToICD10(const std::string& ConceptID);
  int32_t QueryICD10Children(const std::string& Code);
  int32_t QueryICD10ProcedureChildren(const std::string& Code);
  // The query's own fields, then QRD-7 the count and QRD-4 "ICD10_SEARCH".
  int32_t QueryICD10Search(int32_t MaxCount, const Ref<ISMQuery>& Query);
  int32_t QueryICD10TopLevel();
  int32_t QueryICD10ProcedureTopLevel();

  // Never cached. Column 0 of the reply's one row; "UNKNOWN" without exactly one.
  void QueryVersion(const std::string& Server, std::string& Version);

  // The rows are the reply's RDT segments, whichever of its messages they
  // came in; the segments between them are no rows.
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  Ref<IRDT> Row(int32_t Index);
  // The places of the first and last row in the reply; -1 without rows.
  int32_t GetFirstRow() const { return rows_.empty() ? -1 : rows_.front(); }
  int32_t GetLastRow() const { return rows_.empty() ? -1 : rows_.back(); }

 private:
  // A new MSH (MFQ^M03) and QRD of that kind.
  Ref<IQRD> Begin(const std::string& Kind);
  // Answered from the file cache when Cached and stored there, else sent.
  void Exchange(const Ref<IQRD>& QRD, bool Cached, const std::string& Server);
  int32_t AskAbout(const std::string& Kind, const std::string& Subject, bool Cached, const std::string& Server);
  void AppendColumn0(std::vector<std::string>& List);

  std::vector<int32_t> rows_;
};

}  // namespace qv
