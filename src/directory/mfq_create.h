// The master-file queries (MFQ) to the server's staff directory and its
// other master files. Each query builds its whole message, sends it and
// answers where the wanted segment of the reply is; the reply stays in the
// component, and the views handed out are views over it, valid until the
// next query.
//
//   TMFQCreate mfq;
//   const int32_t at = mfq.QueryStaffByProviderNumber("0423451X", mtSTF, "DEFAULT");
//   if (at >= 0) Ref<ISTF> staff = mfq.GetSTF(at);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_enums.h"
#include "hl7/hl7_segments.h"
#include "directory/stf_list.h"

namespace qv {

class TMFQCreate : public THL7Combo {
 public:
  TMFQCreate();

  // The text component of the first MFE's primary key (MFQ^M01 "CFG").
  void QueryConfigText(const std::string& Name, THL7MessageType MsgType, std::string& Text);
  // Staff queries answer the index of the first STF of the reply, or -1.
  // Under mtSTF they ask the master directory, under any other kind the
  // local one.
  int32_t QueryStaffByProviderNumber(const std::string& ProviderNumber, THL7MessageType MsgType,
                                     const std::string& ServerName);
  // An empty where filter sends no QRF.
  int32_t QueryStaffByName(const std::string& FamilyName, const std::string& GivenName, int32_t MaxRows,
                           bool IncludeInactive, THL7MessageType MsgType, const std::string& SearchKind,
                           const std::string& WhereFilter);
  void QueryContactInfo(const std::string& ServerName, Ref<IZDL>& ZDL);
  // The caller reads every ZDL of the reply (the known servers).
  void QueryRoutingList(const std::string& ServerName);
  // Sent on the server's connection itself; the reply is always checked
  // and the reply facility is left as it was.
  int32_t QueryRouteForPractice(const Ref<IHL7HD>& Practice, const std::string& ServerName);
  // A null Since leaves QRD-1 empty; the caller reads every ZSS.
  void QueryServerUptime(const std::string& ServerName, TDateTime Since);
  int32_t QueryStaffByPostcodes(const std::vector<std::string>& Postcodes, THL7MessageType MsgType,
                                const std::string& ServerName, TDateTime ChangedSince);
  int32_t QueryStaffByPostcode(const std::string& Postcode, THL7MessageType MsgType, TDateTime ChangedSince);
  // -1, 0 and "" when the reply holds no MFE: a first number of -1 is no block.
  void QueryOrderNumberBlock(const std::string& ServerName, int32_t& First, int32_t& Count, std::string& Prefix);
  int32_t QueryStaffByPrimaryKey(const std::string& Key, THL7MessageType MsgType);
  // The index of the first RDT, or -1.
  int32_t QueryHDLookup(THL7HDLookupField Field, const std::string& SearchText, bool RoutableOnly,
                        int32_t MaxRows);
  // Nothing is sent: the caller sends the text.
  void BuildMasterFileQuery(const std::string& SegmentName, std::string& Text);
  // Every OM1 of the reply.
  void QueryBatteries(const std::string& ServerName, std::vector<Ref<IOM1>>& Batteries);
  // Either list may be empty.
  int32_t QuerySpecialistsInPostcodeRange(const std::string& SearchText, const std::vector<std::string>& Included,
                                          const std::string& ServerName, int32_t Range, THL7MessageType MsgType,
                                          const std::vector<std::string>& Excluded);
  Ref<ISTF> GetSTF(int32_t Index);
  int32_t QueryStaffByOtherDesignation(const std::string& Designation, THL7MessageType MsgType,
                                       const std::string& ServerName);
  int32_t QueryStaffByPKIKeyName(const std::string& KeyName, THL7MessageType MsgType);
  // Every STF of the reply, in reply order, in a new list.
  void QueryStaffByProviderIDs(const std::vector<std::string>& IDs, THL7MessageType MsgType,
                               Ref<ISTFList>& Staff, const std::string& ServerName);
  bool QueryZDLForXCNID(const std::string& ID, Ref<IZDL>& ZDL, const std::string& ServerName);
  // One line per row: its column 0, "=", its column 1.
  void QueryValueSetNames(const std::string& Filter, std::vector<std::string>& Names);
  // The members of one list of a value set: every RDT after the header, as
  // views over the reply (the value-set model copies them into members).
  void QueryValueSet(const std::string& SetName, const std::string& Provider, std::vector<Ref<IRDT>>& Rows);

  // The inherited send, then the facility that answered: the reply's MSH-4,
  // else the registrar's own facility.
  void Send(THL7MessageType MsgType, const std::string& ServerName, std::string& Reply) override;

  int32_t FoundIndex() const { return foundIndex_; }
  Ref<IHL7HD> ReplyFacility() const { return replyFacility_; }

 private:
  Ref<IQRD> Begin(const std::string& Event, bool WithQRF = false);
  Ref<IQRF> QRF();
  // Index of the first segment so named, or -1; the found index when there is one.
  int32_t Find(const std::string& Name, int32_t From = 0);
  int32_t Exchange(THL7MessageType MsgType, const std::string& ServerName, const std::string& Wanted);

  int32_t foundIndex_ = -1;
  Ref<IHL7HD> replyFacility_;
};

}  // namespace qv
