// Copy routines: one per data type, list and segment, each taking
// (Source, Dest) of the same interface. They work only through the
// interfaces, so any implementation can be copied into any other.
//
// A missing Dest does nothing. A missing Source empties Dest in the data-type
// routines that clear (HD, CE, CX, XCN, XPN, XAD, EI, PL, ... see each) and
// does nothing in the others; the list routines empty Dest first, so a
// missing Source leaves it empty; the segment routines do nothing without
// both. Errors of the getters and setters pass through; what was copied
// before stays copied.
#pragma once

#include <string_view>

#include "hl7/hl7_segments.h"

namespace qv {

// Sets the three components to empty text; an unassigned HD is an
// assertion failure.
void ClearHD(const Ref<IHL7HD>& HD);
// Asks Dest for IHL7HD (raising EIntfCastError when it has none), then
// runs CopyHD.
void CopyHDToInterface(const Ref<IHL7HD>& Source, const Ref<IInterface>& Dest);

namespace detail {
// A free-standing copy of every component of Source.
Ref<IHL7CX> DetachedCopyOfCX(const Ref<IHL7CX>& Source);
}  // namespace detail

void CopySimpleTypes(const Ref<IHL7SimpleTypes>& Source, const Ref<IHL7SimpleTypes>& Dest);
void CopyHD(const Ref<IHL7HD>& Source, const Ref<IHL7HD>& Dest);
void CopyCE(const Ref<IHL7CE>& Source, const Ref<IHL7CE>& Dest);
void CopyCE_E(const Ref<IHL7CE_E>& Source, const Ref<IHL7CE_E>& Dest);
void CopyMO(const Ref<IHL7MO>& Source, const Ref<IHL7MO>& Dest);  // a missing Source changes nothing
void CopyCQ(const Ref<IHL7CQ>& Source, const Ref<IHL7CQ>& Dest);  // a missing Source changes nothing
void CopyEI(const Ref<IHL7EI>& Source, const Ref<IHL7EI>& Dest);
void CopyPL(const Ref<IHL7PL>& Source, const Ref<IHL7PL>& Dest);
void CopyPT(const Ref<IHL7PT>& Source, const Ref<IHL7PT>& Dest);
void CopyCF(const Ref<IHL7CF>& Source, const Ref<IHL7CF>& Dest);  // a missing Source changes nothing
void CopyCK(const Ref<IHL7CK>& Source, const Ref<IHL7CK>& Dest);  // a missing Source changes nothing
void CopyCX(const Ref<IHL7CX>& Source, const Ref<IHL7CX>& Dest);
void CopyXPN(const Ref<IHL7XPN>& Source, const Ref<IHL7XPN>& Dest);
void CopyXCN(const Ref<IHL7XCN>& Source, const Ref<IHL7XCN>& Dest);
void CopyXAD(const Ref<IHL7XAD>& Source, const Ref<IHL7XAD>& Dest);
void CopyXTN(const Ref<IHL7XTN>& Source, const Ref<IHL7XTN>& Dest);  // a missing Source changes nothing
void CopyCP(const Ref<IHl7CP>& Source, const Ref<IHl7CP>& Dest);  // a missing Source changes nothing
void CopyFC(const Ref<IHL7FC>& Source, const Ref<IHL7FC>& Dest);  // a missing Source changes nothing
void CopyQSC(const Ref<IHL7QSC>& Source, const Ref<IHL7QSC>& Dest);  // a missing Source changes nothing
void CopyRCD(const Ref<IHL7RCD>& Source, const Ref<IHL7RCD>& Dest);  // a missing Source changes nothing
void CopyDLN(const Ref<IHL7DLN>& Source, const Ref<IHL7DLN>& Dest);  // a missing Source changes nothing
void CopyJCC(const Ref<IHL7JCC>& Source, const Ref<IHL7JCC>& Dest);
void CopyDR(const Ref<IHL7DR>& Source, const Ref<IHL7DR>& Dest);  // a missing Source changes nothing
void CopyRI(const Ref<IHL7RI>& Source, const Ref<IHL7RI>& Dest);  // a missing Source changes nothing
void CopySCV(const Ref<IHL7SCV>& Source, const Ref<IHL7SCV>& Dest);  // a missing Source changes nothing
void CopyCM_TQ2(const Ref<IHL7CM_TQ2>& Source, const Ref<IHL7CM_TQ2>& Dest);  // a missing Source changes nothing
void CopyOrderSequence(const Ref<IHL7OrderSequence>& Source, const Ref<IHL7OrderSequence>& Dest);  // a missing Source changes nothing
void CopyTQ(const Ref<IHL7TQ>& Source, const Ref<IHL7TQ>& Dest);
void CopySN(const Ref<IHL7SN>& Source, const Ref<IHL7SN>& Dest);
void CopyCM_ERR1(const Ref<IHL7CM_ERR1>& Source, const Ref<IHL7CM_ERR1>& Dest);
void CopyCM_PV137(const Ref<IHL7CM_PV137>& Source, const Ref<IHL7CM_PV137>& Dest);  // a missing Source changes nothing
void CopyCM_ORC8_OBR29(const Ref<IHL7CM_ORC8_OBR29>& Source, const Ref<IHL7CM_ORC8_OBR29>& Dest);  // a missing Source changes nothing
void CopyCM_ORC8(const Ref<IHL7CM_ORC8>& Source, const Ref<IHL7CM_ORC8>& Dest);  // a missing Source changes nothing
void CopyCM_BLG1(const Ref<IHL7CM_BLG1>& Source, const Ref<IHL7CM_BLG1>& Dest);  // a missing Source changes nothing
void CopyCM_OBR15(const Ref<IHL7CM_OBR15>& Source, const Ref<IHL7CM_OBR15>& Dest);  // a missing Source changes nothing
void CopyCM_OBR23(const Ref<IHL7CM_OBR23>& Source, const Ref<IHL7CM_OBR23>& Dest);  // a missing Source changes nothing
void CopyCM_OBR26(const Ref<IHL7CM_OBR26>& Source, const Ref<IHL7CM_OBR26>& Dest);  // a missing Source changes nothing
void CopyCM_OBR32_33_34_35(const Ref<IHL7CM_OBR32_33_34_35>& Source, const Ref<IHL7CM_OBR32_33_34_35>& Dest);  // a missing Source changes nothing
void CopyCM_STF(const Ref<IHL7CM_STF>& Source, const Ref<IHL7CM_STF>& Dest);  // a missing Source changes nothing
void CopyVID(const Ref<IHL7VID>& Source, const Ref<IHL7VID>& Dest);
void CopyCM(const Ref<IHL7CM>& Source, const Ref<IHL7CM>& Dest);  // a missing Source changes nothing
void CopyOCC(const Ref<IHL7OCC>& Source, const Ref<IHL7OCC>& Dest);
void CopyRP(const Ref<IHL7RP>& Source, const Ref<IHL7RP>& Dest);
void CopyPRD_ID(const Ref<IHL7PRD_ID>& Source, const Ref<IHL7PRD_ID>& Dest);
void CopyXON(const Ref<IHL7XON>& Source, const Ref<IHL7XON>& Dest);
void CopyQIP(const Ref<IHL7QIP>& Source, const Ref<IHL7QIP>& Dest);  // a missing Source changes nothing
void CopyCM_MSH9(const Ref<IHL7CM_MSH9>& Source, const Ref<IHL7CM_MSH9>& Dest);  // a missing Source changes nothing
void CopySCD(const Ref<IHL7SCD>& Source, const Ref<IHL7SCD>& Dest);
void CopyEMD(const Ref<IHL7EMD>& Source, const Ref<IHL7EMD>& Dest);
void CopyCM_RXO8(const Ref<IHL7CM_RXO8>& Source, const Ref<IHL7CM_RXO8>& Dest);
void CopyMA(const Ref<IHL7MA>& Source, const Ref<IHL7MA>& Dest);  // a missing Source changes nothing
void CopyNA(const Ref<IHL7NA>& Source, const Ref<IHL7NA>& Dest);  // a missing Source changes nothing
void CopyED(const Ref<IHL7ED>& Source, const Ref<IHL7ED>& Dest);
void CopyCD(const Ref<IHL7CD>& Source, const Ref<IHL7CD>& Dest);
void CopySMA(const Ref<IHL7SMA>& Source, const Ref<IHL7SMA>& Dest);

// The list copies empty Dest (last item first) and then copy every item of
// Source into the item of the same index; a list copied onto itself is left
// as it is.
void CopyCEList(const Ref<IHL7CEList>& Source, const Ref<IHL7CEList>& Dest);
void CopyCXList(const Ref<IHL7CXList>& Source, const Ref<IHL7CXList>& Dest);
void CopyXPNList(const Ref<IHL7XPNList>& Source, const Ref<IHL7XPNList>& Dest);
void CopyXADList(const Ref<IHL7XADList>& Source, const Ref<IHL7XADList>& Dest);
void CopyXCNList(const Ref<IHL7XCNList>& Source, const Ref<IHL7XCNList>& Dest);
void CopyXTNList(const Ref<IHL7XTNList>& Source, const Ref<IHL7XTNList>& Dest);
void CopyHDList(const Ref<IHL7HDList>& Source, const Ref<IHL7HDList>& Dest);
void CopyStringList(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest);
void CopyStringListA(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest);

// Segment copies: every field getter to setter; see the notes for PID, OBX,
// OBR, ORC, PV1 and ZUA.
void CopyADD(const Ref<IADD>& Source, const Ref<IADD>& Dest);
void CopyAIG(const Ref<IAIG>& Source, const Ref<IAIG>& Dest);
void CopyAIL(const Ref<IAIL>& Source, const Ref<IAIL>& Dest);
void CopyAIP(const Ref<IAIP>& Source, const Ref<IAIP>& Dest);
void CopyAIS(const Ref<IAIS>& Source, const Ref<IAIS>& Dest);
void CopyAL1(const Ref<IAL1>& Source, const Ref<IAL1>& Dest);
void CopyAPR(const Ref<IAPR>& Source, const Ref<IAPR>& Dest);
void CopyARQ(const Ref<IARQ>& Source, const Ref<IARQ>& Dest);
void CopyBHS(const Ref<IBHS>& Source, const Ref<IBHS>& Dest);
void CopyBLG(const Ref<IBLG>& Source, const Ref<IBLG>& Dest);
void CopyBTS(const Ref<IBTS>& Source, const Ref<IBTS>& Dest);
void CopyCTD(const Ref<ICTD>& Source, const Ref<ICTD>& Dest);
void CopyCTI(const Ref<ICTI>& Source, const Ref<ICTI>& Dest);
void CopyDG1(const Ref<IDG1>& Source, const Ref<IDG1>& Dest);
void CopyDSC(const Ref<IDSC>& Source, const Ref<IDSC>& Dest);
void CopyEQL(const Ref<IEQL>& Source, const Ref<IEQL>& Dest);
void CopyERQ(const Ref<IERQ>& Source, const Ref<IERQ>& Dest);
void CopyERR(const Ref<IERR>& Source, const Ref<IERR>& Dest);
void CopyEVN(const Ref<IEVN>& Source, const Ref<IEVN>& Dest);
void CopyFHS(const Ref<IFHS>& Source, const Ref<IFHS>& Dest);
void CopyFTS(const Ref<IFTS>& Source, const Ref<IFTS>& Dest);
void CopyIN1(const Ref<IIN1>& Source, const Ref<IIN1>& Dest);
void CopyIN2(const Ref<IIN2>& Source, const Ref<IIN2>& Dest);
void CopyIN3(const Ref<IIN3>& Source, const Ref<IIN3>& Dest);
void CopyMFA(const Ref<IMFA>& Source, const Ref<IMFA>& Dest);
void CopyMFE(const Ref<IMFE>& Source, const Ref<IMFE>& Dest);
void CopyMFI(const Ref<IMFI>& Source, const Ref<IMFI>& Dest);
void CopyMSA(const Ref<IMSA>& Source, const Ref<IMSA>& Dest);
void CopyMSH(const Ref<IMSH>& Source, const Ref<IMSH>& Dest);
void CopyNTE(const Ref<INTE>& Source, const Ref<INTE>& Dest);
// Observation_End_Date and PKIProcessed are not copied.
void CopyOBR(const Ref<IOBR>& Source, const Ref<IOBR>& Dest);
// Copies only the first observation value, into value 0 of Dest, and logs
// "Multiple OBX Values Warning" when Source holds more than one.
void CopyOBX(const Ref<IOBX>& Source, const Ref<IOBX>& Dest);
// DigitalSignatureStatus and PKIProcessed are not copied.
void CopyORC(const Ref<IORC>& Source, const Ref<IORC>& Dest);
// Gathers Source's internal, alternate and external identifiers, in that
// order, into Dest's internal list; Dest's alternate list ends empty and its
// external identifier is left alone.
void CopyPID(const Ref<IPID>& Source, const Ref<IPID>& Dest);
void CopyPRD(const Ref<IPRD>& Source, const Ref<IPRD>& Dest);
// Repeating fields are copied by index; Dest's extra repetitions stay.
void CopyPV1(const Ref<IPV1>& Source, const Ref<IPV1>& Dest);
void CopyQAK(const Ref<IQAK>& Source, const Ref<IQAK>& Dest);
void CopyQRD(const Ref<IQRD>& Source, const Ref<IQRD>& Dest);
void CopyQRF(const Ref<IQRF>& Source, const Ref<IQRF>& Dest);
void CopyRDF(const Ref<IRDF>& Source, const Ref<IRDF>& Dest);
void CopyRDT(const Ref<IRDT>& Source, const Ref<IRDT>& Dest);
void CopyRF1(const Ref<IRF1>& Source, const Ref<IRF1>& Dest);
void CopyRGS(const Ref<IRGS>& Source, const Ref<IRGS>& Dest);
void CopyRXC(const Ref<IRXC>& Source, const Ref<IRXC>& Dest);
void CopyRXO(const Ref<IRXO>& Source, const Ref<IRXO>& Dest);
void CopyRXR(const Ref<IRXR>& Source, const Ref<IRXR>& Dest);
void CopySCH(const Ref<ISCH>& Source, const Ref<ISCH>& Dest);
void CopySPR(const Ref<ISPR>& Source, const Ref<ISPR>& Dest);
void CopySTF(const Ref<ISTF>& Source, const Ref<ISTF>& Dest);
void CopyURD(const Ref<IURD>& Source, const Ref<IURD>& Dest);
void CopyVTQ(const Ref<IVTQ>& Source, const Ref<IVTQ>& Dest);
void CopyZDL(const Ref<IZDL>& Source, const Ref<IZDL>& Dest);
// A missing Source clears Dest's fields.
void CopyZUA(const Ref<IZUA>& Source, const Ref<IZUA>& Dest);
void CopyZUS(const Ref<IZUS>& Source, const Ref<IZUS>& Dest);

// What HL7Assign of a segment object does: asks Source for the segment's
// interface and copies it in. A missing Source does nothing for the segments
// of the first group and raises "Source should support <interface>" for the
// others; a Source without the interface raises "No <interface> interface"
// or "Source should support <interface>" likewise. Nothing is copied then.
template <class I>
struct THL7SegmentTraits;

void RaiseUnsuitableSegmentSource(std::string_view InterfaceName, bool Strict);

template <class I>
void HL7AssignSegment(const Ref<IInterface>& Source, const Ref<I>& Dest) {
  using Traits = THL7SegmentTraits<I>;
  if (!Source) {
    if (Traits::Strict) RaiseUnsuitableSegmentSource(Traits::Name, true);
    return;
  }
  Ref<I> typed = Supports<I>(Source);
  if (!typed) RaiseUnsuitableSegmentSource(Traits::Name, Traits::Strict);
  Traits::Copy(typed, Dest);
}

template <>
struct THL7SegmentTraits<IADD> {
  static constexpr std::string_view Name = "IADD";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IADD>& Source, const Ref<IADD>& Dest) { CopyADD(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAIG> {
  static constexpr std::string_view Name = "IAIG";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAIG>& Source, const Ref<IAIG>& Dest) { CopyAIG(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAIL> {
  static constexpr std::string_view Name = "IAIL";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAIL>& Source, const Ref<IAIL>& Dest) { CopyAIL(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAIP> {
  static constexpr std::string_view Name = "IAIP";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAIP>& Source, const Ref<IAIP>& Dest) { CopyAIP(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAIS> {
  static constexpr std::string_view Name = "IAIS";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAIS>& Source, const Ref<IAIS>& Dest) { CopyAIS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAL1> {
  static constexpr std::string_view Name = "IAL1";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAL1>& Source, const Ref<IAL1>& Dest) { CopyAL1(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IAPR> {
  static constexpr std::string_view Name = "IAPR";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IAPR>& Source, const Ref<IAPR>& Dest) { CopyAPR(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IARQ> {
  static constexpr std::string_view Name = "IARQ";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IARQ>& Source, const Ref<IARQ>& Dest) { CopyARQ(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IBHS> {
  static constexpr std::string_view Name = "IBHS";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IBHS>& Source, const Ref<IBHS>& Dest) { CopyBHS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IBLG> {
  static constexpr std::string_view Name = "IBLG";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IBLG>& Source, const Ref<IBLG>& Dest) { CopyBLG(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IBTS> {
  static constexpr std::string_view Name = "IBTS";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IBTS>& Source, const Ref<IBTS>& Dest) { CopyBTS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<ICTD> {
  static constexpr std::string_view Name = "ICTD";
  static constexpr bool Strict = true;
  static void Copy(const Ref<ICTD>& Source, const Ref<ICTD>& Dest) { CopyCTD(Source, Dest); }
};
template <>
struct THL7SegmentTraits<ICTI> {
  static constexpr std::string_view Name = "ICTI";
  static constexpr bool Strict = true;
  static void Copy(const Ref<ICTI>& Source, const Ref<ICTI>& Dest) { CopyCTI(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IDG1> {
  static constexpr std::string_view Name = "IDG1";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IDG1>& Source, const Ref<IDG1>& Dest) { CopyDG1(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IDSC> {
  static constexpr std::string_view Name = "IDSC";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IDSC>& Source, const Ref<IDSC>& Dest) { CopyDSC(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IEQL> {
  static constexpr std::string_view Name = "IEQL";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IEQL>& Source, const Ref<IEQL>& Dest) { CopyEQL(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IERQ> {
  static constexpr std::string_view Name = "IERQ";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IERQ>& Source, const Ref<IERQ>& Dest) { CopyERQ(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IERR> {
  static constexpr std::string_view Name = "IERR";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IERR>& Source, const Ref<IERR>& Dest) { CopyERR(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IEVN> {
  static constexpr std::string_view Name = "IEVN";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IEVN>& Source, const Ref<IEVN>& Dest) { CopyEVN(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IFHS> {
  static constexpr std::string_view Name = "IFHS";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IFHS>& Source, const Ref<IFHS>& Dest) { CopyFHS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IFTS> {
  static constexpr std::string_view Name = "IFTS";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IFTS>& Source, const Ref<IFTS>& Dest) { CopyFTS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IIN1> {
  static constexpr std::string_view Name = "IIN1";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IIN1>& Source, const Ref<IIN1>& Dest) { CopyIN1(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IIN2> {
  static constexpr std::string_view Name = "IIN2";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IIN2>& Source, const Ref<IIN2>& Dest) { CopyIN2(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IIN3> {
  static constexpr std::string_view Name = "IIN3";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IIN3>& Source, const Ref<IIN3>& Dest) { CopyIN3(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IMFA> {
  static constexpr std::string_view Name = "IMFA";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IMFA>& Source, const Ref<IMFA>& Dest) { CopyMFA(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IMFE> {
  static constexpr std::string_view Name = "IMFE";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IMFE>& Source, const Ref<IMFE>& Dest) { CopyMFE(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IMFI> {
  static constexpr std::string_view Name = "IMFI";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IMFI>& Source, const Ref<IMFI>& Dest) { CopyMFI(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IMSA> {
  static constexpr std::string_view Name = "IMSA";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IMSA>& Source, const Ref<IMSA>& Dest) { CopyMSA(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IMSH> {
  static constexpr std::string_view Name = "IMSH";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IMSH>& Source, const Ref<IMSH>& Dest) { CopyMSH(Source, Dest); }
};
template <>
struct THL7SegmentTraits<INTE> {
  static constexpr std::string_view Name = "INTE";
  static constexpr bool Strict = true;
  static void Copy(const Ref<INTE>& Source, const Ref<INTE>& Dest) { CopyNTE(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IOBR> {
  static constexpr std::string_view Name = "IOBR";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IOBR>& Source, const Ref<IOBR>& Dest) { CopyOBR(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IOBX> {
  static constexpr std::string_view Name = "IOBX";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IOBX>& Source, const Ref<IOBX>& Dest) { CopyOBX(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IORC> {
  static constexpr std::string_view Name = "IORC";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IORC>& Source, const Ref<IORC>& Dest) { CopyORC(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IPID> {
  static constexpr std::string_view Name = "IPID";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IPID>& Source, const Ref<IPID>& Dest) { CopyPID(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IPRD> {
  static constexpr std::string_view Name = "IPRD";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IPRD>& Source, const Ref<IPRD>& Dest) { CopyPRD(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IPV1> {
  static constexpr std::string_view Name = "IPV1";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IPV1>& Source, const Ref<IPV1>& Dest) { CopyPV1(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IQAK> {
  static constexpr std::string_view Name = "IQAK";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IQAK>& Source, const Ref<IQAK>& Dest) { CopyQAK(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IQRD> {
  static constexpr std::string_view Name = "IQRD";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IQRD>& Source, const Ref<IQRD>& Dest) { CopyQRD(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IQRF> {
  static constexpr std::string_view Name = "IQRF";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IQRF>& Source, const Ref<IQRF>& Dest) { CopyQRF(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRDF> {
  static constexpr std::string_view Name = "IRDF";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IRDF>& Source, const Ref<IRDF>& Dest) { CopyRDF(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRDT> {
  static constexpr std::string_view Name = "IRDT";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IRDT>& Source, const Ref<IRDT>& Dest) { CopyRDT(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRF1> {
  static constexpr std::string_view Name = "IRF1";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IRF1>& Source, const Ref<IRF1>& Dest) { CopyRF1(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRGS> {
  static constexpr std::string_view Name = "IRGS";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IRGS>& Source, const Ref<IRGS>& Dest) { CopyRGS(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRXC> {
  static constexpr std::string_view Name = "IRXC";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IRXC>& Source, const Ref<IRXC>& Dest) { CopyRXC(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRXO> {
  static constexpr std::string_view Name = "IRXO";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IRXO>& Source, const Ref<IRXO>& Dest) { CopyRXO(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IRXR> {
  static constexpr std::string_view Name = "IRXR";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IRXR>& Source, const Ref<IRXR>& Dest) { CopyRXR(Source, Dest); }
};
template <>
struct THL7SegmentTraits<ISCH> {
  static constexpr std::string_view Name = "ISCH";
  static constexpr bool Strict = true;
  static void Copy(const Ref<ISCH>& Source, const Ref<ISCH>& Dest) { CopySCH(Source, Dest); }
};
template <>
struct THL7SegmentTraits<ISPR> {
  static constexpr std::string_view Name = "ISPR";
  static constexpr bool Strict = false;
  static void Copy(const Ref<ISPR>& Source, const Ref<ISPR>& Dest) { CopySPR(Source, Dest); }
};
template <>
struct THL7SegmentTraits<ISTF> {
  static constexpr std::string_view Name = "ISTF";
  static constexpr bool Strict = true;
  static void Copy(const Ref<ISTF>& Source, const Ref<ISTF>& Dest) { CopySTF(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IURD> {
  static constexpr std::string_view Name = "IURD";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IURD>& Source, const Ref<IURD>& Dest) { CopyURD(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IVTQ> {
  static constexpr std::string_view Name = "IVTQ";
  static constexpr bool Strict = false;
  static void Copy(const Ref<IVTQ>& Source, const Ref<IVTQ>& Dest) { CopyVTQ(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IZDL> {
  static constexpr std::string_view Name = "IZDL";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IZDL>& Source, const Ref<IZDL>& Dest) { CopyZDL(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IZUA> {
  static constexpr std::string_view Name = "IZUA";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IZUA>& Source, const Ref<IZUA>& Dest) { CopyZUA(Source, Dest); }
};
template <>
struct THL7SegmentTraits<IZUS> {
  static constexpr std::string_view Name = "IZUS";
  static constexpr bool Strict = true;
  static void Copy(const Ref<IZUS>& Source, const Ref<IZUS>& Dest) { CopyZUS(Source, Dest); }
};

}  // namespace qv
