// Copy routines of the data types and the lists.
#include "hl7/hl7_copy.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_object.h"
#include "hl7/hl7_values.h"

namespace qv {

void CopySimpleTypes(const Ref<IHL7SimpleTypes>& Source, const Ref<IHL7SimpleTypes>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetSimpleTypeValue(Source->GetSimpleTypeValue());
  } else {
    Dest->SetSimpleTypeValue({});
  }
}

void CopyHD(const Ref<IHL7HD>& Source, const Ref<IHL7HD>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetNameSpaceID(Source->GetNameSpaceID());
    Dest->SetUniversalID(Source->GetUniversalID());
    Dest->SetUniversalIDType(Source->GetUniversalIDType());
  } else {
    Dest->SetNameSpaceID({});
    Dest->SetUniversalID({});
    Dest->SetUniversalIDType({});
  }
}

void CopyCE(const Ref<IHL7CE>& Source, const Ref<IHL7CE>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetIdentifier(Source->GetIdentifier());
    Dest->SetText(Source->GetText());
    Dest->SetNameOfCodingSystem(Source->GetNameOfCodingSystem());
    Dest->SetAlternateIdentifier(Source->GetAlternateIdentifier());
    Dest->SetAlternateText(Source->GetAlternateText());
    Dest->SetNameOfAlternateCodingSystem(Source->GetNameOfAlternateCodingSystem());
  } else {
    Dest->SetIdentifier({});
    Dest->SetText({});
    Dest->SetNameOfCodingSystem({});
    Dest->SetAlternateIdentifier({});
    Dest->SetAlternateText({});
    Dest->SetNameOfAlternateCodingSystem({});
  }
}

void CopyCE_E(const Ref<IHL7CE_E>& Source, const Ref<IHL7CE_E>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetIdentifier(Source->GetIdentifier());
    Dest->SetText(Source->GetText());
    Dest->SetNameOfCodingSystem(Source->GetNameOfCodingSystem());
    Dest->SetAlternateIdentifier(Source->GetAlternateIdentifier());
    Dest->SetAlternateText(Source->GetAlternateText());
    Dest->SetNameOfAlternateCodingSystem(Source->GetNameOfAlternateCodingSystem());
    Dest->SetCodingSystemVersionID(Source->GetCodingSystemVersionID());
  } else {
    Dest->SetIdentifier({});
    Dest->SetText({});
    Dest->SetNameOfCodingSystem({});
    Dest->SetAlternateIdentifier({});
    Dest->SetAlternateText({});
    Dest->SetNameOfAlternateCodingSystem({});
    Dest->SetCodingSystemVersionID({});
  }
}

void CopyMO(const Ref<IHL7MO>& Source, const Ref<IHL7MO>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetQuantity(Source->GetQuantity());
  Dest->SetDenomination(Source->GetDenomination());
}

void CopyCQ(const Ref<IHL7CQ>& Source, const Ref<IHL7CQ>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetQuantity(Source->GetQuantity());
  Dest->SetUnits(Source->GetUnits());
}

void CopyEI(const Ref<IHL7EI>& Source, const Ref<IHL7EI>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetEntityIdentifier(Source->GetEntityIdentifier());
    Dest->SetNameSpaceID(Source->GetNameSpaceID());
    Dest->SetUniversalID(Source->GetUniversalID());
    Dest->SetUniversalIDType(Source->GetUniversalIDType());
  } else {
    Dest->SetEntityIdentifier({});
    Dest->SetNameSpaceID({});
    Dest->SetUniversalID({});
    Dest->SetUniversalIDType({});
  }
}

void CopyPL(const Ref<IHL7PL>& Source, const Ref<IHL7PL>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetPointOfCare(Source->GetPointOfCare());
    Dest->SetRoom(Source->GetRoom());
    Dest->SetBed(Source->GetBed());
    Dest->SetFacility(Source->GetFacility());
    Dest->SetLocationStatus(Source->GetLocationStatus());
    Dest->SetPersonLocationType(Source->GetPersonLocationType());
    Dest->SetBuilding(Source->GetBuilding());
    Dest->SetFloor(Source->GetFloor());
    Dest->SetLocationDescription(Source->GetLocationDescription());
  } else {
    Dest->SetPointOfCare({});
    Dest->SetRoom({});
    Dest->SetBed({});
    Dest->SetFacility(nullptr);
    Dest->SetLocationStatus({});
    Dest->SetPersonLocationType({});
    Dest->SetBuilding({});
    Dest->SetFloor({});
    Dest->SetLocationDescription({});
  }
}

void CopyPT(const Ref<IHL7PT>& Source, const Ref<IHL7PT>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetProcessingID(Source->GetProcessingID());
    Dest->SetProcessingMode(Source->GetProcessingMode());
  } else {
    Dest->SetProcessingID({});
    Dest->SetProcessingMode({});
  }
}

void CopyCF(const Ref<IHL7CF>& Source, const Ref<IHL7CF>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetIdentifier(Source->GetIdentifier());
  Dest->SetFormattedText(Source->GetFormattedText());
  Dest->SetNameOfCodingSystem(Source->GetNameOfCodingSystem());
  Dest->SetAlternateIdentifier(Source->GetAlternateIdentifier());
  Dest->SetAlternateFormattedText(Source->GetAlternateFormattedText());
  Dest->SetNameOfAlternateCodingSystem(Source->GetNameOfAlternateCodingSystem());
}

void CopyCK(const Ref<IHL7CK>& Source, const Ref<IHL7CK>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetIDNumber(Source->GetIDNumber());
  Dest->SetCheckDigit(Source->GetCheckDigit());
  Dest->SetCheckDigitSchemeCode(Source->GetCheckDigitSchemeCode());
  Dest->SetAssigningAuthority(Source->GetAssigningAuthority());
}

void CopyCX(const Ref<IHL7CX>& Source, const Ref<IHL7CX>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetIDNumber(Source->GetIDNumber());
    Dest->SetCheckDigit(Source->GetCheckDigit());
    Dest->SetCheckDigitSchemeCode(Source->GetCheckDigitSchemeCode());
    Dest->SetIdentifierTypeCode(Source->GetIdentifierTypeCode());
    Dest->SetAssigningAuthority(Source->GetAssigningAuthority());
    Dest->SetAssigningFacility(Source->GetAssigningFacility());
  } else {
    Dest->SetIDNumber({});
    Dest->SetCheckDigit({});
    Dest->SetCheckDigitSchemeCode({});
    Dest->SetIdentifierTypeCode({});
    Dest->SetAssigningAuthority(nullptr);
    Dest->SetAssigningFacility(nullptr);
  }
}

void CopyXPN(const Ref<IHL7XPN>& Source, const Ref<IHL7XPN>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetFamilyName(Source->GetFamilyName());
    Dest->SetGivenName(Source->GetGivenName());
    Dest->SetMiddleName(Source->GetMiddleName());
    Dest->SetSuffix(Source->GetSuffix());
    Dest->SetPrefix(Source->GetPrefix());
    Dest->SetDegree(Source->GetDegree());
    Dest->SetNameTypeCode(Source->GetNameTypeCode());
  } else {
    Dest->SetFamilyName({});
    Dest->SetGivenName({});
    Dest->SetMiddleName({});
    Dest->SetSuffix({});
    Dest->SetPrefix({});
    Dest->SetDegree({});
    Dest->SetNameTypeCode({});
  }
}

void CopyXCN(const Ref<IHL7XCN>& Source, const Ref<IHL7XCN>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetIDNumber(Source->GetIDNumber());
    Dest->SetFamilyName(Source->GetFamilyName());
    Dest->SetGivenName(Source->GetGivenName());
    Dest->SetMiddleName(Source->GetMiddleName());
    Dest->SetSuffix(Source->GetSuffix());
    Dest->SetPrefix(Source->GetPrefix());
    Dest->SetDegree(Source->GetDegree());
    Dest->SetSourceTable(Source->GetSourceTable());
    Dest->SetAssigningAuthority(Source->GetAssigningAuthority());
    Dest->SetNameTypeCode(Source->GetNameTypeCode());
    Dest->SetIdentifierCheckDigit(Source->GetIdentifierCheckDigit());
    Dest->SetCheckDigitSchemeCode(Source->GetCheckDigitSchemeCode());
    Dest->SetIdentifierTypeCode(Source->GetIdentifierTypeCode());
    Dest->SetAssigningFacility(Source->GetAssigningFacility());
  } else {
    Dest->SetIDNumber({});
    Dest->SetFamilyName({});
    Dest->SetGivenName({});
    Dest->SetMiddleName({});
    Dest->SetSuffix({});
    Dest->SetPrefix({});
    Dest->SetDegree({});
    Dest->SetSourceTable({});
    CopyHD(nullptr, Dest->GetAssigningAuthority());
    Dest->SetNameTypeCode({});
    Dest->SetIdentifierCheckDigit({});
    Dest->SetCheckDigitSchemeCode({});
    Dest->SetIdentifierTypeCode({});
    CopyHD(nullptr, Dest->GetAssigningFacility());
  }
}

void CopyXAD(const Ref<IHL7XAD>& Source, const Ref<IHL7XAD>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetStreetAddress(Source->GetStreetAddress());
    Dest->SetOtherDesignation(Source->GetOtherDesignation());
    Dest->SetCity(Source->GetCity());
    Dest->SetState(Source->GetState());
    Dest->SetPostCode(Source->GetPostCode());
    Dest->SetCountry(Source->GetCountry());
    Dest->SetAddressType(Source->GetAddressType());
    Dest->SetOtherGeographicDesignation(Source->GetOtherGeographicDesignation());
    Dest->SetCounty(Source->GetCounty());
    Dest->SetCensusTract(Source->GetCensusTract());
  } else {
    Dest->SetStreetAddress({});
    Dest->SetOtherDesignation({});
    Dest->SetCity({});
    Dest->SetState({});
    Dest->SetPostCode({});
    Dest->SetCountry({});
    Dest->SetAddressType({});
    Dest->SetOtherGeographicDesignation({});
    Dest->SetCounty({});
    Dest->SetCensusTract({});
  }
}

void CopyXTN(const Ref<IHL7XTN>& Source, const Ref<IHL7XTN>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetFullNumber(Source->GetFullNumber());
  Dest->SetTelecommunicationUseCode(Source->GetTelecommunicationUseCode());
  Dest->SetTelecommunicationEquipmentType(Source->GetTelecommunicationEquipmentType());
  Dest->SetEmailAddress(Source->GetEmailAddress());
  Dest->SetCountryCode(Source->GetCountryCode());
  Dest->SetAreaCode(Source->GetAreaCode());
  Dest->SetPhoneNumber(Source->GetPhoneNumber());
  Dest->SetExtension(Source->GetExtension());
  Dest->SetAnyText(Source->GetAnyText());
}

void CopyCP(const Ref<IHl7CP>& Source, const Ref<IHl7CP>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetPrice(Source->GetPrice());
  Dest->SetPriceType(Source->GetPriceType());
  Dest->SetFromValue(Source->GetFromValue());
  Dest->SetToValue(Source->GetToValue());
  Dest->SetRangeUnits(Source->GetRangeUnits());
  Dest->SetRangeType(Source->GetRangeType());
}

void CopyFC(const Ref<IHL7FC>& Source, const Ref<IHL7FC>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetFinancialClass(Source->GetFinancialClass());
  Dest->SetEffectiveDate(Source->GetEffectiveDate());
}

void CopyQSC(const Ref<IHL7QSC>& Source, const Ref<IHL7QSC>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetNameOfField(Source->GetNameOfField());
  Dest->SetRelationalOperator(Source->GetRelationalOperator());
  Dest->SetValue(Source->GetValue());
  Dest->SetRelationalConjunction(Source->GetRelationalConjunction());
}

void CopyRCD(const Ref<IHL7RCD>& Source, const Ref<IHL7RCD>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetHL7ItemNumber(Source->GetHL7ItemNumber());
  Dest->SetHL7DataType(Source->GetHL7DataType());
  Dest->SetMaximumColumnWidth(Source->GetMaximumColumnWidth());
}

void CopyDLN(const Ref<IHL7DLN>& Source, const Ref<IHL7DLN>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetLicenseNumber(Source->GetLicenseNumber());
  Dest->SetIssuingState(Source->GetIssuingState());
  Dest->SetExpirationDate(Source->GetExpirationDate());
}

void CopyJCC(const Ref<IHL7JCC>& Source, const Ref<IHL7JCC>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetJobCode(Source->GetJobCode());
    Dest->SetJobClass(Source->GetJobClass());
  } else {
    Dest->SetJobCode({});
    Dest->SetJobClass({});
  }
}

void CopyDR(const Ref<IHL7DR>& Source, const Ref<IHL7DR>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetRangeStartDate(Source->GetRangeStartDate());
  Dest->SetRangeEndDate(Source->GetRangeEndDate());
}

void CopyRI(const Ref<IHL7RI>& Source, const Ref<IHL7RI>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetRepeatPattern(Source->GetRepeatPattern());
  Dest->SetExplicitTimeInterval(Source->GetExplicitTimeInterval());
}

void CopySCV(const Ref<IHL7SCV>& Source, const Ref<IHL7SCV>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetParameterClass(Source->GetParameterClass());
  Dest->SetParameterValue(Source->GetParameterValue());
}

void CopyCM_TQ2(const Ref<IHL7CM_TQ2>& Source, const Ref<IHL7CM_TQ2>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetRepeatPattern(Source->GetRepeatPattern());
  Dest->SetExplicitTimeInterval(Source->GetExplicitTimeInterval());
}

void CopyOrderSequence(const Ref<IHL7OrderSequence>& Source, const Ref<IHL7OrderSequence>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetSequence_Flag(Source->GetSequence_Flag());
  Dest->SetPlacer_Order_Number_2(Source->GetPlacer_Order_Number_2());
  Dest->SetPlacer_Order_Number_3(Source->GetPlacer_Order_Number_3());
  Dest->SetFiller_Order_Number_4(Source->GetFiller_Order_Number_4());
  Dest->SetFiller_Order_Number_5(Source->GetFiller_Order_Number_5());
  Dest->SetSequence_Condition_Value(Source->GetSequence_Condition_Value());
  Dest->SetMax_Number_Repeats(Source->GetMax_Number_Repeats());
  Dest->SetPlacer_Order_Number_8(Source->GetPlacer_Order_Number_8());
  Dest->SetPlacer_Order_Number_9(Source->GetPlacer_Order_Number_9());
  Dest->SetFiller_Order_Number_10(Source->GetFiller_Order_Number_10());
  Dest->SetFiller_Order_Number_11(Source->GetFiller_Order_Number_11());
}

void CopyTQ(const Ref<IHL7TQ>& Source, const Ref<IHL7TQ>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetQuantity(Source->GetQuantity());
    Dest->SetInterval(Source->GetInterval());
    Dest->SetOrderSequencing(Source->GetOrderSequencing());
    Dest->SetDuration(Source->GetDuration());
    Dest->SetStartDate(Source->GetStartDate());
    Dest->SetEndDate(Source->GetEndDate());
    Dest->SetPriority(Source->GetPriority());
    Dest->SetCondition(Source->GetCondition());
    Dest->SetText(Source->GetText());
    Dest->SetConjunction(Source->GetConjunction());
  } else {
    Dest->SetQuantity(nullptr);
    Dest->SetInterval(nullptr);
    Dest->SetOrderSequencing(nullptr);
    Dest->SetDuration({});
    Dest->SetStartDate({});
    Dest->SetEndDate({});
    Dest->SetPriority({});
    Dest->SetCondition({});
    Dest->SetText({});
    Dest->SetConjunction({});
  }
}

void CopySN(const Ref<IHL7SN>& Source, const Ref<IHL7SN>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetComparator(Source->GetComparator());
    Dest->SetNum1(Source->GetNum1());
    Dest->SetSeparator(Source->GetSeparator());
    Dest->SetNum2(Source->GetNum2());
  } else {
    Dest->SetComparator({});
    Dest->SetNum1({});
    Dest->SetSeparator({});
    Dest->SetNum2({});
  }
}

void CopyCM_ERR1(const Ref<IHL7CM_ERR1>& Source, const Ref<IHL7CM_ERR1>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetSegmentID(Source->GetSegmentID());
    Dest->SetSequence(Source->GetSequence());
    Dest->SetFieldPosition(Source->GetFieldPosition());
    Dest->SetCodeIdentifyingError(Source->GetCodeIdentifyingError());
  } else {
    Dest->SetSegmentID({});
    Dest->SetSequence({});
    Dest->SetFieldPosition({});
    Dest->SetCodeIdentifyingError(nullptr);
  }
}

void CopyCM_PV137(const Ref<IHL7CM_PV137>& Source, const Ref<IHL7CM_PV137>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetDischargeLocation(Source->GetDischargeLocation());
  Dest->SetEffectiveDate(Source->GetEffectiveDate());
}

void CopyCM_ORC8_OBR29(const Ref<IHL7CM_ORC8_OBR29>& Source, const Ref<IHL7CM_ORC8_OBR29>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetParentsFillerOrderNumber(Source->GetParentsFillerOrderNumber());
  Dest->SetParentsPlacerOrderNumber(Source->GetParentsPlacerOrderNumber());
}

void CopyCM_BLG1(const Ref<IHL7CM_BLG1>& Source, const Ref<IHL7CM_BLG1>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetWhenToChargeCode(Source->GetWhenToChargeCode());
  Dest->SetDateTime(Source->GetDateTime());
}

void CopyCM_OBR15(const Ref<IHL7CM_OBR15>& Source, const Ref<IHL7CM_OBR15>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  CopyCE(Source->GetSpecimenSourceName(), Dest->GetSpecimenSourceName());
  Dest->SetAdditives(Source->GetAdditives());
  Dest->SetFreeText(Source->GetFreeText());
  CopyCE(Source->GetBodySite(), Dest->GetBodySite());
  CopyCE(Source->GetSiteModifier(), Dest->GetSiteModifier());
  CopyCE(Source->GetCollectionMethodModifier(), Dest->GetCollectionMethodModifier());
}

void CopyCM_OBR23(const Ref<IHL7CM_OBR23>& Source, const Ref<IHL7CM_OBR23>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetDollarAmount(Source->GetDollarAmount());
  Dest->SetChargeCode(Source->GetChargeCode());
}

void CopyCM_OBR26(const Ref<IHL7CM_OBR26>& Source, const Ref<IHL7CM_OBR26>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetObservationIdentifier(Source->GetObservationIdentifier());
  Dest->SetSubID(Source->GetSubID());
  Dest->SetObservationResult(Source->GetObservationResult());
}

void CopyCM_STF(const Ref<IHL7CM_STF>& Source, const Ref<IHL7CM_STF>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetDate(Source->GetDate());
  CopyCE(Source->GetInstitution_Name(), Dest->GetInstitution_Name());
}

void CopyVID(const Ref<IHL7VID>& Source, const Ref<IHL7VID>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetVersionID(Source->GetVersionID());
    CopyCE(Source->GetInternationalization_Code(), Dest->GetInternationalization_Code());
    CopyCE(Source->GetInternational_VersionID(), Dest->GetInternational_VersionID());
  } else {
    Dest->SetVersionID({});
    Dest->SetInternationalization_Code(nullptr);
    Dest->SetInternational_VersionID(nullptr);
  }
}

void CopyOCC(const Ref<IHL7OCC>& Source, const Ref<IHL7OCC>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetHighValue(Source->GetHighValue());
    Dest->SetLowValue(Source->GetLowValue());
  } else {
    Dest->SetHighValue({});
    Dest->SetLowValue({});
  }
}

void CopyRP(const Ref<IHL7RP>& Source, const Ref<IHL7RP>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetPointer(Source->GetPointer());
    Dest->SetTypeOfData(Source->GetTypeOfData());
    Dest->SetApplicationID(Source->GetApplicationID());
    Dest->SetSubType(Source->GetSubType());
  } else {
    Dest->SetPointer({});
    Dest->SetTypeOfData({});
    Dest->SetApplicationID(nullptr);
    Dest->SetSubType({});
  }
}

void CopyXON(const Ref<IHL7XON>& Source, const Ref<IHL7XON>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetOrganisationName(Source->GetOrganisationName());
    Dest->SetOrganisationNameTypeCode(Source->GetOrganisationNameTypeCode());
    Dest->SetIDNumber(Source->GetIDNumber());
    Dest->SetCheckDigit(Source->GetCheckDigit());
    Dest->SetCheckDigitSchemeCode(Source->GetCheckDigitSchemeCode());
    Dest->SetAssigningAuthority(Source->GetAssigningAuthority());
    Dest->SetIdentifierTypeCode(Source->GetIdentifierTypeCode());
    Dest->SetAssigningFacility(Source->GetAssigningFacility());
  } else {
    Dest->SetOrganisationName({});
    Dest->SetOrganisationNameTypeCode({});
    Dest->SetIDNumber({});
    Dest->SetCheckDigit({});
    Dest->SetCheckDigitSchemeCode({});
    Dest->SetAssigningAuthority(nullptr);
    Dest->SetIdentifierTypeCode({});
    Dest->SetAssigningFacility(nullptr);
  }
}

void CopyQIP(const Ref<IHL7QIP>& Source, const Ref<IHL7QIP>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetFieldName(Source->GetFieldName());
  Dest->SetValueList(Source->GetValueList());
}

void CopyCM_MSH9(const Ref<IHL7CM_MSH9>& Source, const Ref<IHL7CM_MSH9>& Dest) {
  if (!Dest) return;
  if (!Source) return;
  Dest->SetMessageType(Source->GetMessageType());
  Dest->SetTriggerEvent(Source->GetTriggerEvent());
  Dest->SetMessageStructureID(Source->GetMessageStructureID());
}

void CopySCD(const Ref<IHL7SCD>& Source, const Ref<IHL7SCD>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetComment(Source->GetComment());
    Dest->SetCommunications_Link_Type(Source->GetCommunications_Link_Type());
    Dest->SetDisplayName(Source->GetDisplayName());
    Dest->SetHost(Source->GetHost());
    Dest->SetPath(Source->GetPath());
    Dest->SetPort(Source->GetPort());
    Dest->SetPriority(Source->GetPriority());
    Dest->SetProtocol(Source->GetProtocol());
  } else {
    Dest->SetComment({});
    Dest->SetCommunications_Link_Type({});
    Dest->SetDisplayName({});
    Dest->SetHost({});
    Dest->SetPath({});
    Dest->SetPort({});
    Dest->SetPriority({});
    Dest->SetProtocol({});
  }
}

void CopyEMD(const Ref<IHL7EMD>& Source, const Ref<IHL7EMD>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetAsAttachment(Source->GetAsAttachment());
    Dest->SetEmail_Address(Source->GetEmail_Address());
    Dest->SetEncryption_Type(Source->GetEncryption_Type());
    Dest->SetPublic_Key_Name(Source->GetPublic_Key_Name());
    Dest->SetSend_Reply_ACKs(Source->GetSend_Reply_ACKs());
  } else {
    Dest->SetAsAttachment({});
    Dest->SetEmail_Address({});
    Dest->SetEncryption_Type({});
    Dest->SetPublic_Key_Name({});
    Dest->SetSend_Reply_ACKs({});
  }
}

void CopyCM_RXO8(const Ref<IHL7CM_RXO8>& Source, const Ref<IHL7CM_RXO8>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetAddress(Source->GetAddress());
    Dest->SetBed(Source->GetBed());
    Dest->SetBuilding(Source->GetBuilding());
    Dest->SetFacility(Source->GetFacility());
    Dest->SetFloor(Source->GetFloor());
    Dest->SetLocationStatus(Source->GetLocationStatus());
    Dest->SetPersonLocationType(Source->GetPersonLocationType());
    Dest->SetPointOfCare(Source->GetPointOfCare());
    Dest->SetRoom(Source->GetRoom());
  } else {
    Dest->SetAddress(nullptr);
    Dest->SetBed({});
    Dest->SetBuilding({});
    Dest->SetFacility(nullptr);
    Dest->SetFloor({});
    Dest->SetLocationStatus({});
    Dest->SetPersonLocationType({});
    Dest->SetPointOfCare({});
    Dest->SetRoom({});
  }
}

void CopyED(const Ref<IHL7ED>& Source, const Ref<IHL7ED>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetSourceApplication(Source->GetSourceApplication());
    Dest->SetMainTypeData(Source->GetMainTypeData());
    Dest->SetDataSubType(Source->GetDataSubType());
    Dest->SetEncoding(Source->GetEncoding());
    Dest->SetData(Source->GetData());
  } else {
    Dest->SetSourceApplication(nullptr);
    Dest->SetMainTypeData({});
    Dest->SetDataSubType({});
    Dest->SetEncoding({});
    Dest->SetData({});
  }
}

void CopyCD(const Ref<IHL7CD>& Source, const Ref<IHL7CD>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetChannelNumber(Source->GetChannelNumber());
    Dest->SetChannelName(Source->GetChannelName());
    Dest->SetWaveformSource1(Source->GetWaveformSource1());
    Dest->SetWaveformSource2(Source->GetWaveformSource2());
    Dest->SetChannelSensitivity(Source->GetChannelSensitivity());
    Dest->SetSensitivityUnits(Source->GetSensitivityUnits());
    Dest->SetCalibrationCorrectionFactor(Source->GetCalibrationCorrectionFactor());
    Dest->SetCalibrationBaseline(Source->GetCalibrationBaseline());
    Dest->SetCalibrationTimeSkew(Source->GetCalibrationTimeSkew());
    Dest->SetSamplingFrequency(Source->GetSamplingFrequency());
    Dest->SetMinimumDataValue(Source->GetMinimumDataValue());
    Dest->SetMaximumDataValue(Source->GetMaximumDataValue());
  } else {
    Dest->SetChannelNumber({});
    Dest->SetChannelName({});
    Dest->SetWaveformSource1({});
    Dest->SetWaveformSource2({});
    Dest->SetChannelSensitivity({});
    Dest->SetSensitivityUnits(nullptr);
    Dest->SetCalibrationCorrectionFactor({});
    Dest->SetCalibrationBaseline({});
    Dest->SetCalibrationTimeSkew({});
    Dest->SetSamplingFrequency({});
    Dest->SetMinimumDataValue({});
    Dest->SetMaximumDataValue({});
  }
}

// ---------------------------------------------------------------- by hand

void ClearHD(const Ref<IHL7HD>& HD) {
  if (!HD) RaiseHL7Assertion(__FILE__, __LINE__);
  HD->SetNameSpaceID({});
  HD->SetUniversalID({});
  HD->SetUniversalIDType({});
}

void CopyHDToInterface(const Ref<IHL7HD>& Source, const Ref<IInterface>& Dest) {
  CopyHD(Source, As<IHL7HD>(Dest));
}

void CopyCM_ORC8(const Ref<IHL7CM_ORC8>& Source, const Ref<IHL7CM_ORC8>& Dest) {
  CopyCM_ORC8_OBR29(Source, Dest);
}

void CopyPRD_ID(const Ref<IHL7PRD_ID>& Source, const Ref<IHL7PRD_ID>& Dest) {
  if (!Dest) RaiseHL7Assertion(__FILE__, __LINE__);
  if (Source) {
    Dest->SetIDNumber(Source->GetIDNumber());
    Dest->SetOtherQualifyingInfo(Source->GetOtherQualifyingInfo());
    Dest->SetTypeOfIDNumber(Source->GetTypeOfIDNumber());
  } else {
    Dest->SetIDNumber({});
    Dest->SetOtherQualifyingInfo({});
    Dest->SetTypeOfIDNumber({});
  }
}

void CopyCM(const Ref<IHL7CM>& Source, const Ref<IHL7CM>& Dest) {
  if (!Source || !Dest) return;
  for (int i = 0, n = Source->Count(); i < n; ++i) Dest->SetItem(i, Source->GetItem(i));
}

void CopyMA(const Ref<IHL7MA>& Source, const Ref<IHL7MA>& Dest) {
  if (!Source || !Dest) return;
  Dest->Clear();
  for (int i = 0, n = Source->Count(); i < n; ++i) Dest->SetSample(i, Source->GetSample(i));
}

void CopyNA(const Ref<IHL7NA>& Source, const Ref<IHL7NA>& Dest) { CopyMA(Source, Dest); }

void CopySMA(const Ref<IHL7SMA>& Source, const Ref<IHL7SMA>& Dest) {
  if (!Dest) return;
  if (Source) {
    Dest->SetCode(Source->GetCode());
    Dest->SetText1(Source->GetText1());
    Dest->SetText4(Source->GetText4());
    Dest->SetText5(Source->GetText5());
    Dest->SetFlag(Source->IsFlagSet());
    Dest->SetText7(Source->GetText7());
    Dest->SetText8(Source->GetText8());
    Dest->SetText10(Source->GetText10());
    Dest->Clear();
    for (int i = 0, n = Source->ValueCount(); i < n; ++i) Dest->SetValue(i, Source->GetValue(i));
  } else {
    Dest->SetCode(nullptr);
    Dest->SetText1({});
    Dest->SetText4({});
    Dest->SetText5({});
    Dest->SetFlag(false);
    Dest->SetText7({});
    Dest->SetText8({});
    Dest->SetText10({});
    Dest->Clear();
  }
}

namespace {
// The provider-number authority, whose source table, point of care and
// location type are not carried over into result interpreters.
constexpr std::string_view kProviderAuthority = "AUSHICPR";
}  // namespace

void CopyCM_OBR32_33_34_35(const Ref<IHL7CM_OBR32_33_34_35>& Source, const Ref<IHL7CM_OBR32_33_34_35>& Dest) {
  if (!Source || !Dest) return;
  Ref<IHL7XCN> from = Source->GetName();
  Ref<IHL7XCN> to = Dest->GetName();
  if (from && to) {
    to->SetIDNumber(from->GetIDNumber());
    to->SetFamilyName(from->GetFamilyName());
    to->SetGivenName(from->GetGivenName());
    to->SetMiddleName(from->GetMiddleName());
    to->SetSuffix(from->GetSuffix());
    to->SetPrefix(from->GetPrefix());
    to->SetDegree(from->GetDegree());
    if (std::string table = from->GetSourceTable(); table != kProviderAuthority) to->SetSourceTable(table);
    Ref<IHL7HD> fromAuthority = from->GetAssigningAuthority();
    Ref<IHL7HD> toAuthority = to->GetAssigningAuthority();
    if (fromAuthority && toAuthority) toAuthority->SetNameSpaceID(fromAuthority->GetNameSpaceID());
  }
  Dest->SetStartDate(Source->GetStartDate());
  Dest->SetEndDate(Source->GetEndDate());
  if (std::string point = Source->GetPointOfCare(); point != kProviderAuthority) Dest->SetPointOfCare(point);
  Dest->SetRoom(Source->GetRoom());
  Dest->SetBed(Source->GetBed());
  Dest->SetFacility(Source->GetFacility());
  Dest->SetLocationStatus(Source->GetLocationStatus());
  if (std::string type = Source->GetPatientLocationType(); type != kProviderAuthority) Dest->SetPatientLocationType(type);
  Dest->SetBuilding(Source->GetBuilding());
  Dest->SetFloor(Source->GetFloor());
}

// ---------------------------------------------------------------- lists

namespace {

// Source's items are taken aside before Dest is emptied: two views of the
// same field are different list objects, and emptying one empties the other.
template <class V, class L, class I>
void CopyItems(const Ref<L>& Source, const Ref<L>& Dest, void (*copy)(const Ref<I>&, const Ref<I>&)) {
  if (!Dest || Source == Dest) return;
  std::vector<Ref<I>> items;
  if (Source) {
    for (int i = 0, n = Source->Count(); i < n; ++i) {
      Ref<I> item = MakeRef<V>();
      copy(Source->Item(i), item);
      items.push_back(item);
    }
  }
  for (int i = Dest->Count() - 1; i >= 0; --i) Dest->Delete(i);
  for (size_t i = 0; i < items.size(); ++i) copy(items[i], Dest->Item(static_cast<int>(i)));
}

// A scratch CX that keeps every component (the preset CX values answer
// empty check digits).
class TScratchCX : public TebInterfacedObject, public IHL7CX {
 public:
  std::string GetIDNumber() override { return idNumber_; }
  void SetIDNumber(const std::string& Value) override { idNumber_ = Value; }
  std::string GetCheckDigit() override { return checkDigit_; }
  void SetCheckDigit(const std::string& Value) override { checkDigit_ = Value; }
  std::string GetCheckDigitSchemeCode() override { return checkDigitSchemeCode_; }
  void SetCheckDigitSchemeCode(const std::string& Value) override { checkDigitSchemeCode_ = Value; }
  Ref<IHL7HD> GetAssigningAuthority() override { return authority_; }
  void SetAssigningAuthority(const Ref<IHL7HD>& Value) override { CopyHD(Value, authority_); }
  std::string GetIdentifierTypeCode() override { return identifierTypeCode_; }
  void SetIdentifierTypeCode(const std::string& Value) override { identifierTypeCode_ = Value; }
  Ref<IHL7HD> GetAssigningFacility() override { return facility_; }
  void SetAssigningFacility(const Ref<IHL7HD>& Value) override { CopyHD(Value, facility_); }

 private:
  std::string idNumber_, checkDigit_, checkDigitSchemeCode_, identifierTypeCode_;
  Ref<IHL7HD> authority_ = MakeRef<TDefaultHD>();
  Ref<IHL7HD> facility_ = MakeRef<TDefaultHD>();
};

}  // namespace

Ref<IHL7CX> detail::DetachedCopyOfCX(const Ref<IHL7CX>& Source) {
  Ref<IHL7CX> copy = MakeRef<TScratchCX>();
  CopyCX(Source, copy);
  return copy;
}

void CopyCEList(const Ref<IHL7CEList>& Source, const Ref<IHL7CEList>& Dest) {
  CopyItems<TDefaultCE>(Source, Dest, &CopyCE);
}
void CopyCXList(const Ref<IHL7CXList>& Source, const Ref<IHL7CXList>& Dest) {
  CopyItems<TScratchCX>(Source, Dest, &CopyCX);
}
void CopyXPNList(const Ref<IHL7XPNList>& Source, const Ref<IHL7XPNList>& Dest) {
  CopyItems<TDefaultXPN>(Source, Dest, &CopyXPN);
}
void CopyXADList(const Ref<IHL7XADList>& Source, const Ref<IHL7XADList>& Dest) {
  CopyItems<TDefaultXAD>(Source, Dest, &CopyXAD);
}
void CopyXCNList(const Ref<IHL7XCNList>& Source, const Ref<IHL7XCNList>& Dest) {
  CopyItems<TDefaultXCN>(Source, Dest, &CopyXCN);
}
void CopyXTNList(const Ref<IHL7XTNList>& Source, const Ref<IHL7XTNList>& Dest) {
  CopyItems<TDefaultXTN>(Source, Dest, &CopyXTN);
}
void CopyHDList(const Ref<IHL7HDList>& Source, const Ref<IHL7HDList>& Dest) {
  CopyItems<TDefaultHD>(Source, Dest, &CopyHD);
}

void CopyStringList(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest) {
  if (!Dest || Source == Dest) return;
  std::vector<std::string> texts;
  if (Source)
    for (int i = 0, n = Source->Count(); i < n; ++i) texts.push_back(Source->Get(i));
  for (int i = Dest->Count() - 1; i >= 0; --i) Dest->Delete(i);
  for (size_t i = 0; i < texts.size(); ++i) Dest->Set(static_cast<int>(i), texts[i]);
}

void CopyStringListA(const Ref<IHL7StringList>& Source, const Ref<IHL7StringList>& Dest) {
  CopyStringList(Source, Dest);
}

}  // namespace qv
