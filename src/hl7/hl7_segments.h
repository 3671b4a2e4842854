// The typed surface of the HL7 v2 segments: one interface per segment.
// A single field is a getter and a setter (composite fields answer the live
// nested value; their setter copies the given value in). A repeating field
// has a count, an item at a 0-based index (repetition index + 1) and a setter
// that copies into that item; many also have a list view (suffix _List) over
// the same field, and some an Add that writes a new repetition after the
// last. In the header segments (MSH, BHS, FHS) field numbers run one less
// than the standard's: the field separator is a field of its own.
// The trailing comments give the field number.
#pragma once

#include <string>

#include "hl7/hl7_datatypes.h"

namespace qv {

// A continuation segment with a single text field, so one getter and one setter are the whole
// interface. IDSC has the same shape but another IID and another method name, so the two cannot
// stand in for each other. The methods are pure virtual: a class that leaves one of them without
// an override stays abstract and cannot be created.
class IADD : public virtual IInterface {
 public:
  // Being constexpr, the GUID is built from its text at compile time and needs no start-up
  // initialisation. Being static, it belongs to the type and is read as IADD::IID without an
  // object. A new interface needs a value of its own, since code that tells interfaces apart by
  // IID could not separate two that share one.
  static constexpr TGUID IID{"{B26AAFA1-369C-11D2-9803-006097A41EF8}"};
  // Text fields come back by value, so the caller holds its own string. Editing that string leaves
  // the segment as it was; the change reaches the field when it is passed to the setter.
  virtual std::string GetAddendum_Cont_Pointer() = 0;  // 1
  virtual void SetAddendum_Cont_Pointer(const std::string& Value) = 0;
};

// One general resource booked for an appointment. IAIG, IAIL, IAIP and IAIS share many method
// names but not the field numbers behind them: Start_Date_Time is field 8 here, 6 in IAIL and
// IAIP, and 4 in IAIS, because each segment has a different number of fields before it. Take the
// number from the interface in hand, not from a sibling.
class IAIG : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7537B869-2A62-465B-9F54-82DCC8FB2394}"};
  // In HL7 the set ID numbers the repeats of a segment from 1. It is text here, so convert it
  // before sorting or adding: compared as strings, "10" comes before "2".
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  // HL7 uses this code to tell the receiver whether to add, delete or update the resource, so look
  // at it before acting on the other fields of the segment.
  virtual std::string GetSegment_Action_Code() = 0;  // 2
  virtual void SetSegment_Action_Code(const std::string& Value) = 0;
  // Because the getter answers the live nested value, a change made through the returned object
  // changes field 3 itself. A caller that wants a scratch copy must make one first.
  virtual Ref<IHL7CE> GetResource_ID() = 0;  // 3
  virtual void SetResource_ID(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetResource_Type() = 0;  // 4
  virtual void SetResource_Type(const Ref<IHL7CE>& Value) = 0;
  // The count bounds the index: with 3 repetitions the indexes are 0, 1 and 2, standing for
  // repetitions 1, 2 and 3. A loop must therefore run while Index is less than the count; running
  // up to the count itself would ask for a fourth repetition.
  virtual int GetResource_GroupCount() = 0;  // 5
  virtual Ref<IHL7CE> GetResource_Group(int Index) = 0;
  // Copies into one repetition and takes the same 0-based Index as the getter. As the content is
  // copied, a later edit to Value does not reach the segment; fetch the item again to go on
  // editing it.
  virtual void SetResource_Group(int Index, const Ref<IHL7CE>& Value) = 0;
  // A second way into field 5, not a snapshot: item 0 of the list and GetResource_Group(0) concern
  // the same repetition. Code that holds the list while calling the indexed setter is working on
  // the same data twice.
  virtual Ref<IHL7CEList> GetResource_Group_List() = 0;
  // The amount is text and its unit sits apart in field 7. Moving from one unit to another takes
  // two setter calls, and between them the pair reads as the new amount in the old unit or the
  // reverse.
  virtual std::string GetResource_Quantity() = 0;  // 6
  virtual void SetResource_Quantity(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetResource_Quantity_Units() = 0;  // 7
  virtual void SetResource_Quantity_Units(const Ref<IHL7CE>& Value) = 0;
  // HL7 times are digit strings of varying precision: a day takes 8 digits, as in 20240105, and a
  // minute takes 12, as in 202401051430. Comparing two of them as plain text is sound when both
  // have the same precision and time zone form.
  virtual std::string GetStart_Date_Time() = 0;  // 8
  virtual void SetStart_Date_Time(const std::string& Value) = 0;
  // An offset from the appointment's start, to be read with the units in field 10. With a 09:00
  // appointment, an offset of 15 and minutes as the unit, the resource is needed from 09:15. The
  // interface hands over the parts; adding them up is the caller's work.
  virtual std::string GetStart_Date_Time_Offset() = 0;  // 9
  virtual void SetStart_Date_Time_Offset(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetStart_Date_Time_Offset_Units() = 0;  // 10
  virtual void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetDuration() = 0;  // 11
  virtual void SetDuration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDuration_Units() = 0;  // 12
  virtual void SetDuration_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAllow_Substitution_Code() = 0;  // 13
  virtual void SetAllow_Substitution_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetFiller_Status_Code() = 0;  // 14
  virtual void SetFiller_Status_Code(const Ref<IHL7CE>& Value) = 0;
};

// One location booked for an appointment. It follows IAIG in outline, but the resource itself is
// an IHL7PL rather than an IHL7CE, and there are no quantity fields, so the numbers from
// Start_Date_Time on are two lower than in IAIG: 6 instead of 8, and so on down to 12 instead of
// 14.
class IAIL : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DDDF698A-D212-46F1-B7A9-58E4FDCF0F69}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  virtual std::string GetSegment_Action_Code() = 0;  // 2
  virtual void SetSegment_Action_Code(const std::string& Value) = 0;
  virtual Ref<IHL7PL> GetLocation_Resource_ID() = 0;  // 3
  virtual void SetLocation_Resource_ID(const Ref<IHL7PL>& Value) = 0;
  virtual Ref<IHL7CE> GetLocation_Type() = 0;  // 4
  virtual void SetLocation_Type(const Ref<IHL7CE>& Value) = 0;
  // A single value, while the similarly placed Resource_Group in IAIG repeats. There is no count
  // and no Index to pass, so code written for the one does not compile against the other.
  virtual Ref<IHL7CE> GetLocation_Group() = 0;  // 5
  virtual void SetLocation_Group(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetStart_Date_Time() = 0;  // 6
  virtual void SetStart_Date_Time(const std::string& Value) = 0;
  virtual std::string GetStart_Date_Time_Offset() = 0;  // 7
  virtual void SetStart_Date_Time_Offset(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetStart_Date_Time_Offset_Units() = 0;  // 8
  virtual void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) = 0;
  // Length without a unit; field 10 holds the unit. A duration of 30 means half an hour with
  // minutes as the unit and thirty hours with hours, so read both before computing an end time.
  virtual std::string GetDuration() = 0;  // 9
  virtual void SetDuration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDuration_Units() = 0;  // 10
  virtual void SetDuration_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAllow_Substitution_Code() = 0;  // 11
  virtual void SetAllow_Substitution_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetFiller_Status_Code() = 0;  // 12
  virtual void SetFiller_Status_Code(const Ref<IHL7CE>& Value) = 0;
};

// One person booked for an appointment. The field numbers match IAIL one for one from 1 to 12, but
// the person is an IHL7XCN and field 4 is a role instead of a location type.
class IAIP : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{868D41F6-D343-4DBD-8D64-01082212AEBD}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  // Spelled with a small "code" at the end, whereas IAIG, IAIL, IAIS and IRGS have
  // Segment_Action_Code. C++ names are case-sensitive, so a template that calls the common
  // spelling does not compile for this interface, and an override must use this one.
  virtual std::string GetSegment_Action_code() = 0;  // 2
  virtual void SetSegment_Action_code(const std::string& Value) = 0;
  // Holds one person. Several people for the same appointment need several AIP segments, told
  // apart by their set IDs.
  virtual Ref<IHL7XCN> GetPersonnel_Resource_ID() = 0;  // 3
  virtual void SetPersonnel_Resource_ID(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7CE> GetResource_Role() = 0;  // 4
  virtual void SetResource_Role(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetResource_Group() = 0;  // 5
  virtual void SetResource_Group(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetStart_Date_Time() = 0;  // 6
  virtual void SetStart_Date_Time(const std::string& Value) = 0;
  virtual std::string GetStart_Date_Time_Offset() = 0;  // 7
  virtual void SetStart_Date_Time_Offset(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetStart_Date_Time_Offset_Units() = 0;  // 8
  virtual void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetDuration() = 0;  // 9
  virtual void SetDuration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDuration_Units() = 0;  // 10
  virtual void SetDuration_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAllow_Substitution_Code() = 0;  // 11
  virtual void SetAllow_Substitution_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetFiller_Status_Code() = 0;  // 12
  virtual void SetFiller_Status_Code(const Ref<IHL7CE>& Value) = 0;
};

// One service booked for an appointment. It has no type or group field, which puts the timing
// fields lowest among the four appointment resource segments: start at 4, offset at 5 and duration
// at 7, against 8, 9 and 11 in IAIG.
class IAIS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{94A2CD84-CC7E-4F8B-9CF4-D5A4091F76AA}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  virtual std::string GetSegment_Action_Code() = 0;  // 2
  virtual void SetSegment_Action_Code(const std::string& Value) = 0;
  // The identifier is a coded composite, so a change goes through its parts on the returned
  // object, or through the setter with a fully built value. There is no text form of the field in
  // this interface.
  virtual Ref<IHL7CE> GetUniversal_Service_Identifier() = 0;  // 3
  virtual void SetUniversal_Service_Identifier(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetStart_Date_Time() = 0;  // 4
  virtual void SetStart_Date_Time(const std::string& Value) = 0;
  virtual std::string GetStart_Date_Time_Offset() = 0;  // 5
  virtual void SetStart_Date_Time_Offset(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetStart_Date_Time_Offset_Units() = 0;  // 6
  virtual void SetStart_Date_Time_Offset_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetDuration() = 0;  // 7
  virtual void SetDuration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDuration_Units() = 0;  // 8
  virtual void SetDuration_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAllow_Substitution_Code() = 0;  // 9
  virtual void SetAllow_Substitution_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetFiller_Status_Code() = 0;  // 10
  virtual void SetFiller_Status_Code(const Ref<IHL7CE>& Value) = 0;
};

// One allergy of a patient. A patient with several allergies has several AL1 segments, while
// several reactions to the same allergy stay within one segment as repetitions of field 5.
class IAL1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{176DB597-5B4F-4590-94BB-49BBE63E9A98}"};
  // The set ID accessor is not named alike across the segments: it is GetSet_ID in IAIG,
  // GetSet_ID_AL1 here and GetSetID in IPID. Generic code that numbers segments needs a case for
  // each form.
  virtual std::string GetSet_ID_AL1() = 0;  // 1
  virtual void SetSet_ID_AL1(const std::string& Value) = 0;
  virtual std::string GetAllergy_Type() = 0;  // 2
  virtual void SetAllergy_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetAllergy_Code_Mnemonic_Description() = 0;  // 3
  virtual void SetAllergy_Code_Mnemonic_Description(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAllergy_Severity() = 0;  // 4
  virtual void SetAllergy_Severity(const std::string& Value) = 0;
  // Reactions are plain text items, so GetAllergy_Reaction returns a copy of one repetition.
  // Unlike a composite item, it cannot be edited in place; pass the new text to the setter with
  // the same Index.
  virtual int GetAllergy_ReactionCount() = 0;  // 5
  virtual std::string GetAllergy_Reaction(int Index) = 0;
  virtual void SetAllergy_Reaction(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetAllergy_Reaction_List() = 0;
  virtual std::string GetIdentification_Date() = 0;  // 6
  virtual void SetIdentification_Date(const std::string& Value) = 0;
};

// Preferences a requester attaches to a scheduling request. Four of the five fields repeat and
// hold IHL7SCV values; none of them has a list view or an Add, so access goes through the count
// and the indexed getter and setter.
class IAPR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BA12B21E-F289-4308-B4D9-4EBA4D32D67B}"};
  // The criteria are split by subject into separate repeating fields, each with its own count.
  // Index 0 here has no tie to index 0 of the resource, location or override criteria.
  virtual int GetTime_Selection_CriteriaCount() = 0;  // 1
  virtual Ref<IHL7SCV> GetTime_Selection_Criteria(int Index) = 0;
  virtual void SetTime_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) = 0;
  virtual int GetResource_Selection_CriteriaCount() = 0;  // 2
  virtual Ref<IHL7SCV> GetResource_Selection_Criteria(int Index) = 0;
  virtual void SetResource_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) = 0;
  virtual int GetLocation_Selection_CriteriaCount() = 0;  // 3
  virtual Ref<IHL7SCV> GetLocation_Selection_Criteria(int Index) = 0;
  virtual void SetLocation_Selection_Criteria(int Index, const Ref<IHL7SCV>& Value) = 0;
  // The one field of this segment that does not repeat: plain text between repeating composites,
  // hence no count and no Index.
  virtual std::string GetSlot_Spacing_Criteria() = 0;  // 4
  virtual void SetSlot_Spacing_Criteria(const std::string& Value) = 0;
  virtual int GetFiller_Override_CriteriaCount() = 0;  // 5
  virtual Ref<IHL7SCV> GetFiller_Override_Criteria(int Index) = 0;
  virtual void SetFiller_Override_Criteria(int Index, const Ref<IHL7SCV>& Value) = 0;
};

// A request for an appointment. ISCH describes the appointment in much the same terms, and the two
// agree on fields 1 to 10 apart from the name of field 6. From 11 on they part:
// Placer_Contact_Person is field 15 here and 12 there, so numbers must not be carried over.
class IARQ : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BFB10FE5-AE2C-4EE9-82D5-CCF4247D2504}"};
  // Placer and filler each give the appointment an identifier of their own: the placer is the
  // requesting side and the filler the side that runs the schedule. Matching a message by the
  // wrong one of the two fields can miss, or hit an unrelated appointment.
  virtual Ref<IHL7EI> GetPlacer_Appointment_ID() = 0;  // 1
  virtual void SetPlacer_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetFiller_Appointment_ID() = 0;  // 2
  virtual void SetFiller_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual std::string GetOccurrence_Number() = 0;  // 3
  virtual void SetOccurrence_Number(const std::string& Value) = 0;
  virtual Ref<IHL7EI> GetPlacer_Group_Number() = 0;  // 4
  virtual void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7CE> GetSchedule_ID() = 0;  // 5
  virtual void SetSchedule_ID(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetRequest_Event_Reason() = 0;  // 6
  virtual void SetRequest_Event_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Reason() = 0;  // 7
  virtual void SetAppointment_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Type() = 0;  // 8
  virtual void SetAppointment_Type(const Ref<IHL7CE>& Value) = 0;
  // Text amount with its unit in field 10. Both are needed to turn it into a span of time, and
  // both have to be set when the unit changes.
  virtual std::string GetAppointment_Duration() = 0;  // 9
  virtual void SetAppointment_Duration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Duration_Units() = 0;  // 10
  virtual void SetAppointment_Duration_Units(const Ref<IHL7CE>& Value) = 0;
  // Each repetition is a whole range, so the start and end of one alternative stay together under
  // one Index. There is no list view for this field, unlike the contact fields further down.
  virtual int GetRequested_Start_Date_Time_RangeCount() = 0;  // 11
  virtual Ref<IHL7DR> GetRequested_Start_Date_Time_Range(int Index) = 0;
  virtual void SetRequested_Start_Date_Time_Range(int Index, const Ref<IHL7DR>& Value) = 0;
  virtual std::string GetPriority_ARQ() = 0;  // 12
  virtual void SetPriority_ARQ(const std::string& Value) = 0;
  // The interval says how the appointment recurs and field 14 says for how long the recurrence
  // goes on. They are independent fields, so clearing a recurrence means dealing with both.
  virtual Ref<IHL7RI> GetRepeating_Interval() = 0;  // 13
  virtual void SetRepeating_Interval(const Ref<IHL7RI>& Value) = 0;
  virtual std::string GetRepeating_Interval_Duration() = 0;  // 14
  virtual void SetRepeating_Interval_Duration(const std::string& Value) = 0;
  virtual int GetPlacer_Contact_PersonCount() = 0;  // 15
  virtual Ref<IHL7XCN> GetPlacer_Contact_Person(int Index) = 0;
  virtual void SetPlacer_Contact_Person(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetPlacer_Contact_Person_List() = 0;
  // Repeats here, while ISCH has a single phone number under the same base name. Code that copies
  // from a request to a schedule has to choose which repetition to take, for example Index 0.
  virtual int GetPlacer_Contact_Phone_NumberCount() = 0;  // 16
  virtual Ref<IHL7XTN> GetPlacer_Contact_Phone_Number(int Index) = 0;
  virtual void SetPlacer_Contact_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetPlacer_Contact_Phone_Number_List() = 0;
  virtual int GetPlacer_Contact_AddressCount() = 0;  // 17
  virtual Ref<IHL7XAD> GetPlacer_Contact_Address(int Index) = 0;
  virtual void SetPlacer_Contact_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetPlacer_Contact_Address_List() = 0;
  virtual Ref<IHL7PL> GetPlacer_Contact_Location() = 0;  // 18
  virtual void SetPlacer_Contact_Location(const Ref<IHL7PL>& Value) = 0;
  // ISCH spells the matching method GetEntered_by_Person, with a small "by". The two differ for
  // the compiler, so a helper shared by both interfaces cannot use one name.
  virtual Ref<IHL7XCN> GetEntered_By_Person() = 0;  // 19
  virtual void SetEntered_By_Person(const Ref<IHL7XCN>& Value) = 0;
  virtual int GetEntered_By_Phone_NumberCount() = 0;  // 20
  virtual Ref<IHL7XTN> GetEntered_By_Phone_Number(int Index) = 0;
  virtual void SetEntered_By_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetEntered_By_Phone_Number_List() = 0;
  virtual Ref<IHL7PL> GetEntered_By_Location() = 0;  // 21
  virtual void SetEntered_By_Location(const Ref<IHL7PL>& Value) = 0;
  // Points to a parent appointment by the placer's identifier; field 23 does the same by the
  // filler's. They refer to another appointment, not to this one, which fields 1 and 2 identify.
  virtual Ref<IHL7EI> GetParent_Placer_Appointment_ID() = 0;  // 22
  virtual void SetParent_Placer_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetParent_Filler_Appointment_ID() = 0;  // 23
  virtual void SetParent_Filler_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
};

// Header that opens a batch of messages. Its numbers follow the shifted header scheme: what HL7
// calls BHS-3, the sending application, is field 2 here. IFHS has the same methods for a whole
// file, and IBTS closes what this segment opens.
class IBHS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C1125141-5EF4-11D2-8F2C-444553540000}"};
  // Numbered 0 because it is the character directly after the segment name rather than text
  // between two separators. The rest of the segment can be split into fields only when this
  // character is known, so a reader needs it first.
  virtual std::string GetField_Separator() = 0;  // 0
  virtual void SetField_Separator(const std::string& Value) = 0;
  // The characters that divide a field into components, repetitions and subcomponents and mark
  // escapes, commonly ^~\&. Their order carries the meaning: the first is the component separator
  // and the second the repetition separator, so a swapped pair changes how later fields are split.
  virtual std::string GetEncoding_Char() = 0;  // 1
  virtual void SetEncoding_Char(const std::string& Value) = 0;
  // Plain text, while IMSH answers an IHL7HD for the sending application. Copying from a message
  // header to a batch header therefore needs a conversion and not just an assignment.
  virtual std::string GetSending_App() = 0;  // 2
  virtual void SetSending_App(const std::string& Value) = 0;
  virtual std::string GetSending_Facility() = 0;  // 3
  virtual void SetSending_Facility(const std::string& Value) = 0;
  virtual std::string GetReceiving_App() = 0;  // 4
  virtual void SetReceiving_App(const std::string& Value) = 0;
  virtual std::string GetReceiving_Facility() = 0;  // 5
  virtual void SetReceiving_Facility(const std::string& Value) = 0;
  virtual std::string GetCreation_Date() = 0;  // 6
  virtual void SetCreation_Date(const std::string& Value) = 0;
  virtual std::string GetSecurity() = 0;  // 7
  virtual void SetSecurity(const std::string& Value) = 0;
  virtual std::string GetName_ID() = 0;  // 8
  virtual void SetName_ID(const std::string& Value) = 0;
  virtual std::string GetHeader_Comment() = 0;  // 9
  virtual void SetHeader_Comment(const std::string& Value) = 0;
  // Identifies this batch. Field 11 instead names the control ID of an earlier batch that this one
  // answers, so a reply puts the received Control_ID into Reference_Control_ID and gives itself a
  // new one here.
  virtual std::string GetControl_ID() = 0;  // 10
  virtual void SetControl_ID(const std::string& Value) = 0;
  virtual std::string GetReference_Control_ID() = 0;  // 11
  virtual void SetReference_Control_ID(const std::string& Value) = 0;
};

// Billing details for an order, three single fields without repetitions. When and how to charge
// are plain text; the account is an IHL7CK composite, where IPID uses an IHL7CX for its account
// number.
class IBLG : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0A2C9907-4701-11D2-9803-006097A41EF8}"};
  virtual std::string GetWhen_To_Charge() = 0;  // 1
  virtual void SetWhen_To_Charge(const std::string& Value) = 0;
  virtual std::string GetCharge_Type() = 0;  // 2
  virtual void SetCharge_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CK> GetAccount_ID() = 0;  // 3
  virtual void SetAccount_ID(const Ref<IHL7CK>& Value) = 0;
};

// Trailer that closes a batch opened by a BHS segment. It is not a header segment, so its numbers
// are the same as in the HL7 standard, without the shift by one.
class IBTS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA4-369C-11D2-9803-006097A41EF8}"};
  // A field of the segment, not a repetition count, although the name ends in Count. It returns
  // text stating how many messages the batch contains. Repetition counts in these interfaces
  // return int and have no underscore before Count, as in GetBatch_TotalsCount below.
  virtual std::string GetBatch_Message_Count() = 0;  // 1
  virtual void SetBatch_Message_Count(const std::string& Value) = 0;
  virtual std::string GetBatch_Comment() = 0;  // 2
  virtual void SetBatch_Comment(const std::string& Value) = 0;
  // How many totals are present. The totals are text items, so summing them takes a conversion of
  // each, with a decision by the caller about empty ones.
  virtual int GetBatch_TotalsCount() = 0;  // 3
  virtual std::string GetBatch_Totals(int Index) = 0;
  virtual void SetBatch_Totals(int Index, const std::string& Value) = 0;
  // Appends instead of overwriting: with two totals present, the new one becomes repetition 3 and
  // is read back as Index 2, and the count goes from 2 to 3.
  virtual void AddBatch_Totals(const std::string& Value) = 0;
};

// Contact details of a person or organisation tied to the message. Its first six fields mirror
// IPRD, field by field, under Contact_ names instead of Provider_ names.
class ICTD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{97C07368-C4F2-4F28-B34B-5E251EF59DAA}"};
  virtual int GetContact_RoleCount() = 0;  // 1
  virtual Ref<IHL7CE> GetContact_Role(int Index) = 0;
  virtual void SetContact_Role(int Index, const Ref<IHL7CE>& Value) = 0;
  // The list view of Contact_Role, although its name leaves out the Contact_ part that the count,
  // getter and setter carry. Searching for Contact_Role_List finds nothing here.
  virtual Ref<IHL7CEList> GetRole_List() = 0;
  virtual int GetContact_NameCount() = 0;  // 2
  virtual Ref<IHL7XPN> GetContact_Name(int Index) = 0;
  virtual void SetContact_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7XPNList> GetContact_Name_List() = 0;
  virtual int GetContact_AddressCount() = 0;  // 3
  virtual Ref<IHL7XAD> GetContact_Address(int Index) = 0;
  virtual void SetContact_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetContact_Address_List() = 0;
  virtual Ref<IHL7PL> GetContact_Location() = 0;  // 4
  virtual void SetContact_Location(const Ref<IHL7PL>& Value) = 0;
  virtual int GetContact_Communication_InformationCount() = 0;  // 5
  virtual Ref<IHL7XTN> GetContact_Communication_Information(int Index) = 0;
  virtual void SetContact_Communication_Information(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetContact_Communication_Information_List() = 0;
  virtual Ref<IHL7CE> GetPreferred_Method_of_Contact() = 0;  // 6
  virtual void SetPreferred_Method_of_Contact(const Ref<IHL7CE>& Value) = 0;
  // Identifiers repeat as IHL7CM values, while field 7 of IPRD uses IHL7PRD_ID. The two types are
  // not interchangeable, so an identifier cannot be handed straight from one segment to the other.
  virtual int GetContact_IdentifiersCount() = 0;  // 7
  virtual Ref<IHL7CM> GetContact_Identifiers(int Index) = 0;
  virtual void SetContact_Identifiers(int Index, const Ref<IHL7CM>& Value) = 0;
};

// Ties results to a clinical study by study, phase and time point. The three fields are single
// composites, so a setter call replaces the content of the whole field, while an edit through the
// getter can change one part of it.
class ICTI : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1B360F15-9A39-46F6-8128-8F7789B7FDBE}"};
  virtual Ref<IHL7EI> GetSponsor_Study_ID() = 0;  // 1
  virtual void SetSponsor_Study_ID(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7CE> GetStudy_Phase_Identifier() = 0;  // 2
  virtual void SetStudy_Phase_Identifier(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetStudy_Scheduled_Time_Point() = 0;  // 3
  virtual void SetStudy_Scheduled_Time_Point(const Ref<IHL7CE>& Value) = 0;
};

// One diagnosis. A patient with several has several DG1 segments, told apart by set ID and ranked
// by the priority in field 15. Apart from the clinicians in field 16, the fields are single.
class IDG1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{43363305-D8DB-4DE2-917F-87AD5F8B4B70}"};
  virtual std::string GetSet_ID_DG1() = 0;  // 1
  virtual void SetSet_ID_DG1(const std::string& Value) = 0;
  virtual std::string GetDiagnosis_Coding_Method() = 0;  // 2
  virtual void SetDiagnosis_Coding_Method(const std::string& Value) = 0;
  // The coded form of the diagnosis, with the free-text form in field 4. They are separate fields
  // of this interface, so a caller that changes the code has to bring the description into line
  // itself.
  virtual Ref<IHL7CE> GetDiagnosis_Code() = 0;  // 3
  virtual void SetDiagnosis_Code(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetDiagnosis_Description() = 0;  // 4
  virtual void SetDiagnosis_Description(const std::string& Value) = 0;
  virtual std::string GetDiagnosis_Date_Time() = 0;  // 5
  virtual void SetDiagnosis_Date_Time(const std::string& Value) = 0;
  virtual std::string GetDiagnosis_Type() = 0;  // 6
  virtual void SetDiagnosis_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetMajor_Diagnostic_Category() = 0;  // 7
  virtual void SetMajor_Diagnostic_Category(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetDiagnostic_Related_Group() = 0;  // 8
  virtual void SetDiagnostic_Related_Group(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetDRG_Approval_Indicator() = 0;  // 9
  virtual void SetDRG_Approval_Indicator(const std::string& Value) = 0;
  virtual std::string GetDRG_Grouper_Review_Code() = 0;  // 10
  virtual void SetDRG_Grouper_Review_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetOutlier_Type() = 0;  // 11
  virtual void SetOutlier_Type(const Ref<IHL7CE>& Value) = 0;
  // A number of days held as text. An empty string is a different thing from "0": the field is
  // simply not filled, and a conversion must allow for it.
  virtual std::string GetOutlier_Days() = 0;  // 12
  virtual void SetOutlier_Days(const std::string& Value) = 0;
  // The type is spelled IHl7CP with a small l, unlike the other IHL7 types used here. The same
  // spelling appears in IIN1, and code has to repeat it exactly.
  virtual Ref<IHl7CP> GetOutlier_Cost() = 0;  // 13
  virtual void SetOutlier_Cost(const Ref<IHl7CP>& Value) = 0;
  virtual std::string GetGrouper_Version_And_Type() = 0;  // 14
  virtual void SetGrouper_Version_And_Type(const std::string& Value) = 0;
  virtual std::string GetDiagnosis_Priority() = 0;  // 15
  virtual void SetDiagnosis_Priority(const std::string& Value) = 0;
  // Repeats without a list view, so walk it by index from 0 to the count minus 1.
  virtual int GetDiagnosing_ClinicianCount() = 0;  // 16
  virtual Ref<IHL7XCN> GetDiagnosing_Clinician(int Index) = 0;
  virtual void SetDiagnosing_Clinician(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetDiagnosis_Classification() = 0;  // 17
  virtual void SetDiagnosis_Classification(const std::string& Value) = 0;
  virtual std::string GetConfidential_Indicator() = 0;  // 18
  virtual void SetConfidential_Indicator(const std::string& Value) = 0;
  virtual std::string GetAttestation_Date_Time() = 0;  // 19
  virtual void SetAttestation_Date_Time(const std::string& Value) = 0;
};

// Marks a message as unfinished by giving a pointer to where it goes on. In HL7 the pointer comes
// back in the continuation pointer of the message header, field 13 of IMSH, and the two texts must
// match for the parts to be joined.
class IDSC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B28AC220-3699-11D2-9803-006097A41EF8}"};
  virtual std::string GetContinuation_Pointer() = 0;  // 1
  virtual void SetContinuation_Pointer(const std::string& Value) = 0;
};

// One line of text prepared for display. A screen or page consists of several DSP segments in
// sequence, which makes the set ID and the order of segments part of the content.
class IDSP : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA0-369C-11D2-9803-006097A41EF8}"};
  virtual std::string GetSet_ID_DSP() = 0;  // 1
  virtual void SetSet_ID_DSP(const std::string& Value) = 0;
  virtual std::string GetDisplay_Level() = 0;  // 2
  virtual void SetDisplay_Level(const std::string& Value) = 0;
  // Holds a single line and does not repeat; more lines mean more segments. Joining the data lines
  // of consecutive segments is left to the reader of the message.
  virtual std::string GetData_Line() = 0;  // 3
  virtual void SetData_Line(const std::string& Value) = 0;
  virtual std::string GetLogical_Break_Point() = 0;  // 4
  virtual void SetLogical_Break_Point(const std::string& Value) = 0;
  virtual std::string GetResult_ID() = 0;  // 5
  virtual void SetResult_ID(const std::string& Value) = 0;
};

// A query written out as a statement in a query language. IEQL, IVTQ and ISPR start alike, with
// tag, response format and a name in fields 1 to 3, and differ in what follows: here a text
// statement.
class IEQL : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA6-369C-11D2-9803-006097A41EF8}"};
  // A label chosen by the side that asks. The answer carries it back in field 1 of IQAK, which
  // lets several open queries be told apart, so it should be unique among queries still waiting
  // for a reply.
  virtual std::string GetQuery_Tag() = 0;  // 1
  virtual void SetQuery_Tag(const std::string& Value) = 0;
  virtual std::string GetQuery_Response_Format_Code() = 0;  // 2
  virtual void SetQuery_Response_Format_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetEQL_Query_Name() = 0;  // 3
  virtual void SetEQL_Query_Name(const Ref<IHL7CE>& Value) = 0;
  // The statement travels as one text value, with its parameters already in it. IERQ and ISPR
  // instead pass parameters separately, in repeating IHL7QIP fields.
  virtual std::string GetEQL_Query_Statement() = 0;  // 4
  virtual void SetEQL_Query_Statement(const std::string& Value) = 0;
};

// A query expressed as an event with input parameters. It has no response format field, so the
// identifier is field 2 and the parameters field 3, against 3 and 4 in ISPR.
class IERQ : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFAB-369C-11D2-9803-006097A41EF8}"};
  virtual std::string GetQuery_Tag() = 0;  // 1
  virtual void SetQuery_Tag(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetEvent_Identifier() = 0;  // 2
  virtual void SetEvent_Identifier(const Ref<IHL7CE>& Value) = 0;
  // Each repetition is one parameter as an IHL7QIP, so name and value stay together under one
  // Index rather than in two parallel fields.
  virtual int GetInput_ParameterCount() = 0;  // 3
  virtual Ref<IHL7QIP> GetInput_Parameter(int Index) = 0;
  virtual void SetInput_Parameter(int Index, const Ref<IHL7QIP>& Value) = 0;
  // Builds the parameter list in call order: on an empty field, three calls give indexes 0, 1 and
  // 2. Value is copied in by the indexed setter, so when the same object must be changed after
  // adding, fetch the stored item by its index.
  virtual void AddInput_Parameter(const Ref<IHL7QIP>& Value) = 0;
};

// Reports errors in a received message. There is one repeating field, and each repetition joins an
// error code with the place it refers to, so a single segment can report several errors.
class IERR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{176F4AA1-3067-11D2-9803-006097A41EF8}"};
  // Zero means the segment reports no error in this field. Check it before reading Index 0.
  virtual int GetError_Code_And_LocationCount() = 0;  // 1
  virtual Ref<IHL7CM_ERR1> GetError_Code_And_Location(int Index) = 0;
  virtual void SetError_Code_And_Location(int Index, const Ref<IHL7CM_ERR1>& Value) = 0;
  // Adds a further error after those already there. Using the setter with an existing index
  // instead would replace an earlier error and lose it.
  virtual void AddError_Code_And_Location(const Ref<IHL7CM_ERR1>& Value) = 0;
};

// The trigger event behind a message. It keeps three moments apart: when the event was recorded
// (2), when it was planned (3) and when it took place (6). They may differ, for instance when a
// transfer is entered hours after the fact.
class IEVN : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4AA20C40-8397-11D2-9804-006097A41EF8}"};
  // The event code is also a part of the message type in the header, field 8 of IMSH. A caller
  // that sets one must set the other to keep the message consistent.
  virtual std::string GetEvent_Type_Code() = 0;  // 1
  virtual void SetEvent_Type_Code(const std::string& Value) = 0;
  virtual std::string GetRecorded_Date_Time() = 0;  // 2
  virtual void SetRecorded_Date_Time(const std::string& Value) = 0;
  virtual std::string GetDate_Time_Planned_Event() = 0;  // 3
  virtual void SetDate_Time_Planned_Event(const std::string& Value) = 0;
  virtual std::string GetEvent_Reason_Code() = 0;  // 4
  virtual void SetEvent_Reason_Code(const std::string& Value) = 0;
  virtual Ref<IHL7XCN> GetOperator_ID() = 0;  // 5
  virtual void SetOperator_ID(const Ref<IHL7XCN>& Value) = 0;
  // The time the event really happened, as opposed to field 2, which tells when it was entered.
  // For clinical order of events this is the one to sort by, with a fallback when it is empty.
  virtual std::string GetEvent_Occurred() = 0;  // 6
  virtual void SetEvent_Occurred(const std::string& Value) = 0;
};

// Header that opens a file of batches. Its methods have the same signatures as those of IBHS, so a
// class derived from both would meet both with one override each. The name IID would then be
// ambiguous in that class and need qualifying, as IFHS::IID or IBHS::IID.
class IFHS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C1125140-5EF4-11D2-8F2C-444553540000}"};
  // Needed before the other fields can be split, as in the batch header. A file holds headers at
  // several levels, and each states its own separator in its own segment.
  virtual std::string GetField_Separator() = 0;  // 0
  virtual void SetField_Separator(const std::string& Value) = 0;
  virtual std::string GetEncoding_Char() = 0;  // 1
  virtual void SetEncoding_Char(const std::string& Value) = 0;
  virtual std::string GetSending_App() = 0;  // 2
  virtual void SetSending_App(const std::string& Value) = 0;
  virtual std::string GetSending_Facility() = 0;  // 3
  virtual void SetSending_Facility(const std::string& Value) = 0;
  virtual std::string GetReceiving_App() = 0;  // 4
  virtual void SetReceiving_App(const std::string& Value) = 0;
  virtual std::string GetReceiving_Facility() = 0;  // 5
  virtual void SetReceiving_Facility(const std::string& Value) = 0;
  virtual std::string GetCreation_Date() = 0;  // 6
  virtual void SetCreation_Date(const std::string& Value) = 0;
  virtual std::string GetSecurity() = 0;  // 7
  virtual void SetSecurity(const std::string& Value) = 0;
  virtual std::string GetName_ID() = 0;  // 8
  virtual void SetName_ID(const std::string& Value) = 0;
  virtual std::string GetHeader_Comment() = 0;  // 9
  virtual void SetHeader_Comment(const std::string& Value) = 0;
  virtual std::string GetControl_ID() = 0;  // 10
  virtual void SetControl_ID(const std::string& Value) = 0;
  // Refers back to the control ID of an earlier file, which has its own number in field 10 of that
  // file's header. Field 11 here is FHS-12 in the standard's numbering.
  virtual std::string GetReference_Control_ID() = 0;  // 11
  virtual void SetReference_Control_ID(const std::string& Value) = 0;
};

// Trailer that closes a file opened by an FHS segment. It states how many batches came before it,
// which lets a receiver notice a file that was cut short.
class IFTS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA3-369C-11D2-9803-006097A41EF8}"};
  // Field text, not the number of repetitions, in spite of its name. To check a file, convert it
  // to a number and compare it with the batches actually read; allow for an empty value.
  virtual std::string GetFile_Batch_Count() = 0;  // 1
  virtual void SetFile_Batch_Count(const std::string& Value) = 0;
  virtual std::string GetFile_Trailer_Comment() = 0;  // 2
  virtual void SetFile_Trailer_Comment(const std::string& Value) = 0;
};

// One insurance plan of a patient, with IIN2 and IIN3 holding further details of the same plan.
// Many fields repeat, but none has a list view or an Add, so repetitions are reached by count and
// index alone.
class IIN1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F0D9397E-95DB-4E6B-93B8-5787E506C391}"};
  virtual std::string GetSet_ID_IN1() = 0;  // 1
  virtual void SetSet_ID_IN1(const std::string& Value) = 0;
  // Identifies the plan, while field 3 identifies the company that offers it. Two plans of one
  // company share field 3 and differ here.
  virtual Ref<IHL7CE> GetInsurance_Plan_ID() = 0;  // 2
  virtual void SetInsurance_Plan_ID(const Ref<IHL7CE>& Value) = 0;
  // Identifier and name of the company are separate repeating fields with separate counts. Read
  // each up to its own count; the interface does not promise that repetition n of one belongs to
  // repetition n of the other.
  virtual int GetInsurance_Company_IDCount() = 0;  // 3
  virtual Ref<IHL7CX> GetInsurance_Company_ID(int Index) = 0;
  virtual void SetInsurance_Company_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual int GetInsurance_Company_NameCount() = 0;  // 4
  virtual Ref<IHL7XON> GetInsurance_Company_Name(int Index) = 0;
  virtual void SetInsurance_Company_Name(int Index, const Ref<IHL7XON>& Value) = 0;
  virtual int GetInsurance_Company_AddressCount() = 0;  // 5
  virtual Ref<IHL7XAD> GetInsurance_Company_Address(int Index) = 0;
  virtual void SetInsurance_Company_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual int GetInsurance_Co_Contact_PersonCount() = 0;  // 6
  virtual Ref<IHL7XPN> GetInsurance_Co_Contact_Person(int Index) = 0;
  virtual void SetInsurance_Co_Contact_Person(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual int GetInsurance_Co_Phone_NumberCount() = 0;  // 7
  virtual Ref<IHL7XTN> GetInsurance_Co_Phone_Number(int Index) = 0;
  virtual void SetInsurance_Co_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual std::string GetGroup_Number() = 0;  // 8
  virtual void SetGroup_Number(const std::string& Value) = 0;
  virtual int GetGroup_NameCount() = 0;  // 9
  virtual Ref<IHL7XON> GetGroup_Name(int Index) = 0;
  virtual void SetGroup_Name(int Index, const Ref<IHL7XON>& Value) = 0;
  virtual int GetInsureds_Group_Emp_IDCount() = 0;  // 10
  virtual Ref<IHL7CX> GetInsureds_Group_Emp_ID(int Index) = 0;
  virtual void SetInsureds_Group_Emp_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual int GetInsureds_Group_Emp_NameCount() = 0;  // 11
  virtual Ref<IHL7XON> GetInsureds_Group_Emp_Name(int Index) = 0;
  virtual void SetInsureds_Group_Emp_Name(int Index, const Ref<IHL7XON>& Value) = 0;
  // The start of cover, with the end in field 13. Each is a text date that can be empty, so a test
  // for valid cover on a given day has to decide what an open start or end means.
  virtual std::string GetPlan_Effective_Date() = 0;  // 12
  virtual void SetPlan_Effective_Date(const std::string& Value) = 0;
  virtual std::string GetPlan_Expiration_Date() = 0;  // 13
  virtual void SetPlan_Expiration_Date(const std::string& Value) = 0;
  virtual Ref<IHL7CM> GetAuthorization_Information() = 0;  // 14
  virtual void SetAuthorization_Information(const Ref<IHL7CM>& Value) = 0;
  virtual std::string GetPlan_Type() = 0;  // 15
  virtual void SetPlan_Type(const std::string& Value) = 0;
  // The name of the insured person, who may be someone other than the patient. Field 17 gives the
  // relationship between the two, so do not take this name for the patient's own.
  virtual int GetName_Of_InsuredCount() = 0;  // 16
  virtual Ref<IHL7XPN> GetName_Of_Insured(int Index) = 0;
  virtual void SetName_Of_Insured(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7CE> GetInsureds_Relationship_To_Patient() = 0;  // 17
  virtual void SetInsureds_Relationship_To_Patient(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetInsureds_Date_Of_Birth() = 0;  // 18
  virtual void SetInsureds_Date_Of_Birth(const std::string& Value) = 0;
  virtual int GetInsureds_AddressCount() = 0;  // 19
  virtual Ref<IHL7XAD> GetInsureds_Address(int Index) = 0;
  virtual void SetInsureds_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual std::string GetAssignment_Of_Benefits() = 0;  // 20
  virtual void SetAssignment_Of_Benefits(const std::string& Value) = 0;
  virtual std::string GetCoordination_Of_Benefits() = 0;  // 21
  virtual void SetCoordination_Of_Benefits(const std::string& Value) = 0;
  // Orders the plans when a patient has more than one, as text. Convert it before comparing, since
  // as strings "10" would rank ahead of "2".
  virtual std::string GetCoord_Of_Ben_Priority() = 0;  // 22
  virtual void SetCoord_Of_Ben_Priority(const std::string& Value) = 0;
  // Flag and date are separate fields here, 23 and 24, and again for eligibility in 25 and 26.
  // Clearing a flag leaves its date to be dealt with by its own setter.
  virtual std::string GetNotice_Of_Admission_Flag() = 0;  // 23
  virtual void SetNotice_Of_Admission_Flag(const std::string& Value) = 0;
  virtual std::string GetNotice_Of_Admission_Date() = 0;  // 24
  virtual void SetNotice_Of_Admission_Date(const std::string& Value) = 0;
  virtual std::string GetReport_Of_Eligibility_Flag() = 0;  // 25
  virtual void SetReport_Of_Eligibility_Flag(const std::string& Value) = 0;
  virtual std::string GetReport_Of_Eligibility_Date() = 0;  // 26
  virtual void SetReport_Of_Eligibility_Date(const std::string& Value) = 0;
  virtual std::string GetRelease_Information_Code() = 0;  // 27
  virtual void SetRelease_Information_Code(const std::string& Value) = 0;
  virtual std::string GetPre_Admit_Cert() = 0;  // 28
  virtual void SetPre_Admit_Cert(const std::string& Value) = 0;
  virtual std::string GetVerification_Date_Time() = 0;  // 29
  virtual void SetVerification_Date_Time(const std::string& Value) = 0;
  virtual int GetVerification_ByCount() = 0;  // 30
  virtual Ref<IHL7XCN> GetVerification_By(int Index) = 0;
  virtual void SetVerification_By(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetType_Of_Agreement_Code() = 0;  // 31
  virtual void SetType_Of_Agreement_Code(const std::string& Value) = 0;
  virtual std::string GetBilling_Status() = 0;  // 32
  virtual void SetBilling_Status(const std::string& Value) = 0;
  virtual std::string GetLifetime_Reserve_Days() = 0;  // 33
  virtual void SetLifetime_Reserve_Days(const std::string& Value) = 0;
  virtual std::string GetDelay_Before_LR_Day() = 0;  // 34
  virtual void SetDelay_Before_LR_Day(const std::string& Value) = 0;
  virtual std::string GetCompany_Plan_Code() = 0;  // 35
  virtual void SetCompany_Plan_Code(const std::string& Value) = 0;
  virtual std::string GetPolicy_Number() = 0;  // 36
  virtual void SetPolicy_Number(const std::string& Value) = 0;
  // A composite amount of type IHl7CP, not a text number like the limit in days in field 39. The
  // same type serves the policy limit (38) and the two room rates (40 and 41).
  virtual Ref<IHl7CP> GetPolicy_Deductible() = 0;  // 37
  virtual void SetPolicy_Deductible(const Ref<IHl7CP>& Value) = 0;
  virtual Ref<IHl7CP> GetPolicy_Limit_Amount() = 0;  // 38
  virtual void SetPolicy_Limit_Amount(const Ref<IHl7CP>& Value) = 0;
  virtual std::string GetPolicy_Limit_Days() = 0;  // 39
  virtual void SetPolicy_Limit_Days(const std::string& Value) = 0;
  virtual Ref<IHl7CP> GetRoom_Rate_Semi_Private() = 0;  // 40
  virtual void SetRoom_Rate_Semi_Private(const Ref<IHl7CP>& Value) = 0;
  virtual Ref<IHl7CP> GetRoom_Rate_Private() = 0;  // 41
  virtual void SetRoom_Rate_Private(const Ref<IHl7CP>& Value) = 0;
  // Concerns the insured, not the patient, as do the sex in field 43 and the employer's address in
  // 44. The patient's own particulars are in IPID.
  virtual Ref<IHL7CE> GetInsureds_Employment_Status() = 0;  // 42
  virtual void SetInsureds_Employment_Status(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetInsureds_Sex() = 0;  // 43
  virtual void SetInsureds_Sex(const std::string& Value) = 0;
  virtual int GetInsureds_Employers_AddressCount() = 0;  // 44
  virtual Ref<IHL7XAD> GetInsureds_Employers_Address(int Index) = 0;
  virtual void SetInsureds_Employers_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual std::string GetVerification_Status() = 0;  // 45
  virtual void SetVerification_Status(const std::string& Value) = 0;
  // Plain text, although the current plan's identifier in field 2 is an IHL7CE. Carrying the old
  // plan over means picking the part of the composite to keep as text.
  virtual std::string GetPrior_Insurance_Plan_ID() = 0;  // 46
  virtual void SetPrior_Insurance_Plan_ID(const std::string& Value) = 0;
  virtual std::string GetCoverage_Type() = 0;  // 47
  virtual void SetCoverage_Type(const std::string& Value) = 0;
  virtual std::string GetHandicap() = 0;  // 48
  virtual void SetHandicap(const std::string& Value) = 0;
  // The last field of the segment and the one that identifies the insured to the insurer. It
  // repeats, so a lookup has to say which repetition it relies on instead of assuming just one.
  virtual int GetInsureds_ID_NumberCount() = 0;  // 49
  virtual Ref<IHL7CX> GetInsureds_ID_Number(int Index) = 0;
  virtual void SetInsureds_ID_Number(int Index, const Ref<IHL7CX>& Value) = 0;
};

// Further details on the insured and the employer. It has no set ID: in a message it follows the
// IN1 it belongs to, so its position is what ties it to a plan. Keep the segments together when
// reordering. As in IIN1, repeating fields have no list view or Add.
class IIN2 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{98ACF2B7-44DD-456B-B203-564FB871E7C7}"};
  virtual int GetInsureds_Employee_IDCount() = 0;  // 1
  virtual Ref<IHL7CX> GetInsureds_Employee_ID(int Index) = 0;
  virtual void SetInsureds_Employee_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual std::string GetInsureds_Social_Security_Number() = 0;  // 2
  virtual void SetInsureds_Social_Security_Number(const std::string& Value) = 0;
  // Employer as an IHL7XCN, a type used elsewhere here for people. Field 70 holds the employer as
  // an organisation in an IHL7XON. A reader that wants the employer may need to look in both.
  virtual int GetInsureds_Employers_Name_and_IDCount() = 0;  // 3
  virtual Ref<IHL7XCN> GetInsureds_Employers_Name_and_ID(int Index) = 0;
  virtual void SetInsureds_Employers_Name_and_ID(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetEmployer_Information_Data() = 0;  // 4
  virtual void SetEmployer_Information_Data(const std::string& Value) = 0;
  virtual int GetMail_Claim_PartyCount() = 0;  // 5
  virtual std::string GetMail_Claim_Party(int Index) = 0;
  virtual void SetMail_Claim_Party(int Index, const std::string& Value) = 0;
  virtual std::string GetMedicare_Health_Ins_Card_Number() = 0;  // 6
  virtual void SetMedicare_Health_Ins_Card_Number(const std::string& Value) = 0;
  // The name under which the case is kept, which need not be the patient's. The case number stands
  // on its own in field 8 and does not repeat, so there can be more names than numbers.
  virtual int GetMedicaid_Case_NameCount() = 0;  // 7
  virtual Ref<IHL7XPN> GetMedicaid_Case_Name(int Index) = 0;
  virtual void SetMedicaid_Case_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual std::string GetMedicaid_Case_Number() = 0;  // 8
  virtual void SetMedicaid_Case_Number(const std::string& Value) = 0;
  virtual int GetMilitary_Sponsor_NameCount() = 0;  // 9
  virtual Ref<IHL7XPN> GetMilitary_Sponsor_Name(int Index) = 0;
  virtual void SetMilitary_Sponsor_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  // One of a run of fields, 9 to 18, about military cover. Most are plain text; the sponsor's name
  // repeats (9) and the dependent status is a composite (11), so the run cannot be read in a
  // uniform loop.
  virtual std::string GetMilitary_ID_Number() = 0;  // 10
  virtual void SetMilitary_ID_Number(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDependent_Of_Military_Recipient() = 0;  // 11
  virtual void SetDependent_Of_Military_Recipient(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetMilitary_Organization() = 0;  // 12
  virtual void SetMilitary_Organization(const std::string& Value) = 0;
  virtual std::string GetMilitary_Station() = 0;  // 13
  virtual void SetMilitary_Station(const std::string& Value) = 0;
  virtual std::string GetMilitary_Service() = 0;  // 14
  virtual void SetMilitary_Service(const std::string& Value) = 0;
  virtual std::string GetMilitary_Rank_Grade() = 0;  // 15
  virtual void SetMilitary_Rank_Grade(const std::string& Value) = 0;
  virtual std::string GetMilitary_Status() = 0;  // 16
  virtual void SetMilitary_Status(const std::string& Value) = 0;
  virtual std::string GetMilitary_Retire_Date() = 0;  // 17
  virtual void SetMilitary_Retire_Date(const std::string& Value) = 0;
  virtual std::string GetMilitary_Non_Avail_Cert_On_File() = 0;  // 18
  virtual void SetMilitary_Non_Avail_Cert_On_File(const std::string& Value) = 0;
  virtual std::string GetBaby_Coverage() = 0;  // 19
  virtual void SetBaby_Coverage(const std::string& Value) = 0;
  virtual std::string GetCombine_Baby_Bill() = 0;  // 20
  virtual void SetCombine_Baby_Bill(const std::string& Value) = 0;
  virtual std::string GetBlood_Deductible() = 0;  // 21
  virtual void SetBlood_Deductible(const std::string& Value) = 0;
  // The person who approved, with the title in field 23. The name repeats and the title does not,
  // so with two names there is still one title.
  virtual int GetSpecial_Coverage_Approval_NameCount() = 0;  // 22
  virtual Ref<IHL7XPN> GetSpecial_Coverage_Approval_Name(int Index) = 0;
  virtual void SetSpecial_Coverage_Approval_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual std::string GetSpecial_Coverage_Approval_Title() = 0;  // 23
  virtual void SetSpecial_Coverage_Approval_Title(const std::string& Value) = 0;
  virtual int GetNon_Covered_Insurance_CodeCount() = 0;  // 24
  virtual std::string GetNon_Covered_Insurance_Code(int Index) = 0;
  virtual void SetNon_Covered_Insurance_Code(int Index, const std::string& Value) = 0;
  virtual int GetPayor_IDCount() = 0;  // 25
  virtual Ref<IHL7CX> GetPayor_ID(int Index) = 0;
  virtual void SetPayor_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual int GetPayor_Subscriber_IDCount() = 0;  // 26
  virtual Ref<IHL7CX> GetPayor_Subscriber_ID(int Index) = 0;
  virtual void SetPayor_Subscriber_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual std::string GetEligibility_Source() = 0;  // 27
  virtual void SetEligibility_Source(const std::string& Value) = 0;
  // Room and policy amounts (28 and 29) repeat as IHL7CM values, while the daily deductible in 30
  // has the same type but is single. The missing Index on the last is deliberate in the signature,
  // not an abbreviation.
  virtual int GetRoom_Coverage_Type_AmountCount() = 0;  // 28
  virtual Ref<IHL7CM> GetRoom_Coverage_Type_Amount(int Index) = 0;
  virtual void SetRoom_Coverage_Type_Amount(int Index, const Ref<IHL7CM>& Value) = 0;
  virtual int GetPolicy_Type_AmountCount() = 0;  // 29
  virtual Ref<IHL7CM> GetPolicy_Type_Amount(int Index) = 0;
  virtual void SetPolicy_Type_Amount(int Index, const Ref<IHL7CM>& Value) = 0;
  virtual Ref<IHL7CM> GetDaily_Deductible() = 0;  // 30
  virtual void SetDaily_Deductible(const Ref<IHL7CM>& Value) = 0;
  virtual std::string GetLiving_Dependency() = 0;  // 31
  virtual void SetLiving_Dependency(const std::string& Value) = 0;
  virtual int GetAmbulatory_StatusCount() = 0;  // 32
  virtual std::string GetAmbulatory_Status(int Index) = 0;
  virtual void SetAmbulatory_Status(int Index, const std::string& Value) = 0;
  // Text items here, whereas IPID holds citizenship as repeating IHL7CE values with a list view.
  // Copying between the two means converting each repetition, not passing it on.
  virtual int GetCitizenshipCount() = 0;  // 33
  virtual std::string GetCitizenship(int Index) = 0;
  virtual void SetCitizenship(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetPrimary_Language() = 0;  // 34
  virtual void SetPrimary_Language(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetLiving_Arrangement() = 0;  // 35
  virtual void SetLiving_Arrangement(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetPublicity_Indicator() = 0;  // 36
  virtual void SetPublicity_Indicator(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetProtection_Indicator() = 0;  // 37
  virtual void SetProtection_Indicator(const std::string& Value) = 0;
  virtual std::string GetStudent_Indicator() = 0;  // 38
  virtual void SetStudent_Indicator(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetReligion() = 0;  // 39
  virtual void SetReligion(const Ref<IHL7CE>& Value) = 0;
  // A repeating name here and a single one in IPID. To copy from this field to that one, check the
  // count first and then take one repetition, such as Index 0.
  virtual int GetMothers_Maiden_NameCount() = 0;  // 40
  virtual Ref<IHL7XPN> GetMothers_Maiden_Name(int Index) = 0;
  virtual void SetMothers_Maiden_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7CE> GetNationality() = 0;  // 41
  virtual void SetNationality(const Ref<IHL7CE>& Value) = 0;
  virtual int GetEthnic_GroupCount() = 0;  // 42
  virtual std::string GetEthnic_Group(int Index) = 0;
  virtual void SetEthnic_Group(int Index, const std::string& Value) = 0;
  // Repeating text in this segment, a single IHL7CE in IPID and a single text in ISTF. The shared
  // base name hides three different shapes, so check the interface before reusing code.
  virtual int GetMarital_StatusCount() = 0;  // 43
  virtual std::string GetMarital_Status(int Index) = 0;
  virtual void SetMarital_Status(int Index, const std::string& Value) = 0;
  virtual std::string GetInsureds_Employment_Start_Date() = 0;  // 44
  virtual void SetInsureds_Employment_Start_Date(const std::string& Value) = 0;
  virtual std::string GetEmployment_Stop_Date() = 0;  // 45
  virtual void SetEmployment_Stop_Date(const std::string& Value) = 0;
  virtual std::string GetJob_Title() = 0;  // 46
  virtual void SetJob_Title(const std::string& Value) = 0;
  virtual std::string GetJob_Code_Class() = 0;  // 47
  virtual void SetJob_Code_Class(const std::string& Value) = 0;
  virtual std::string GetJob_Status() = 0;  // 48
  virtual void SetJob_Status(const std::string& Value) = 0;
  // Contacts at the employer are spread over three fields: name (49), phone (50) and reason (51).
  // Names and phones repeat and the reason does not, so one reason covers them all.
  virtual int GetEmployer_Contact_Person_NameCount() = 0;  // 49
  virtual Ref<IHL7XPN> GetEmployer_Contact_Person_Name(int Index) = 0;
  virtual void SetEmployer_Contact_Person_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual int GetEmployer_Contact_Person_Phone_NumberCount() = 0;  // 50
  virtual Ref<IHL7XTN> GetEmployer_Contact_Person_Phone_Number(int Index) = 0;
  virtual void SetEmployer_Contact_Person_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual std::string GetEmployer_Contact_Reason() = 0;  // 51
  virtual void SetEmployer_Contact_Reason(const std::string& Value) = 0;
  virtual int GetInsureds_Contact_Persons_NameCount() = 0;  // 52
  virtual Ref<IHL7XPN> GetInsureds_Contact_Persons_Name(int Index) = 0;
  virtual void SetInsureds_Contact_Persons_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual int GetInsureds_Contact_Person_Phone_NumberCount() = 0;  // 53
  virtual Ref<IHL7XTN> GetInsureds_Contact_Person_Phone_Number(int Index) = 0;
  virtual void SetInsureds_Contact_Person_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual int GetInsureds_Contact_Person_ReasonCount() = 0;  // 54
  virtual std::string GetInsureds_Contact_Person_Reason(int Index) = 0;
  virtual void SetInsureds_Contact_Person_Reason(int Index, const std::string& Value) = 0;
  // The start date is single while the stop date in field 56 repeats. They cannot be paired by
  // index: with three stop dates there is still one start date.
  virtual std::string GetRelationship_To_The_Patient_Start_Date() = 0;  // 55
  virtual void SetRelationship_To_The_Patient_Start_Date(const std::string& Value) = 0;
  virtual int GetRelationship_To_The_Patient_Stop_DateCount() = 0;  // 56
  virtual std::string GetRelationship_To_The_Patient_Stop_Date(int Index) = 0;
  virtual void SetRelationship_To_The_Patient_Stop_Date(int Index, const std::string& Value) = 0;
  virtual std::string GetInsurance_Co_Contact_Reason() = 0;  // 57
  virtual void SetInsurance_Co_Contact_Reason(const std::string& Value) = 0;
  // One phone number for the insurance contact. IIN1 has a repeating Insurance_Co_Phone_Number in
  // its field 7, which is a different field in a different segment, so setting one does not alter
  // the other.
  virtual Ref<IHL7XTN> GetInsurance_Co_Contact_Phone_Number() = 0;  // 58
  virtual void SetInsurance_Co_Contact_Phone_Number(const Ref<IHL7XTN>& Value) = 0;
  virtual std::string GetPolicy_Scope() = 0;  // 59
  virtual void SetPolicy_Scope(const std::string& Value) = 0;
  virtual std::string GetPolicy_Source() = 0;  // 60
  virtual void SetPolicy_Source(const std::string& Value) = 0;
  virtual Ref<IHL7CX> GetPatient_Member_Number() = 0;  // 61
  virtual void SetPatient_Member_Number(const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7CE> GetGuarantors_Relationship_To_Insured() = 0;  // 62
  virtual void SetGuarantors_Relationship_To_Insured(const Ref<IHL7CE>& Value) = 0;
  // Phone numbers of the insured, home here and employer in field 64, each with its own count.
  // They are not the patient's numbers, which are in fields 13 and 14 of IPID.
  virtual int GetInsureds_Phone_Number_HomeCount() = 0;  // 63
  virtual Ref<IHL7XTN> GetInsureds_Phone_Number_Home(int Index) = 0;
  virtual void SetInsureds_Phone_Number_Home(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual int GetInsureds_Employer_Phone_NumberCount() = 0;  // 64
  virtual Ref<IHL7XTN> GetInsureds_Employer_Phone_Number(int Index) = 0;
  virtual void SetInsureds_Employer_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7CE> GetMilitary_Handicapped_Program() = 0;  // 65
  virtual void SetMilitary_Handicapped_Program(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetSuspend_Flag() = 0;  // 66
  virtual void SetSuspend_Flag(const std::string& Value) = 0;
  virtual std::string GetCopay_Limit_Flag() = 0;  // 67
  virtual void SetCopay_Limit_Flag(const std::string& Value) = 0;
  virtual std::string GetStoploss_Limit_Flag() = 0;  // 68
  virtual void SetStoploss_Limit_Flag(const std::string& Value) = 0;
  // The insured given as an organisation, for cases where field 16 of IIN1, a person's name, does
  // not fit. Field 70 does the same for the insured's employer.
  virtual int GetInsured_Organization_Name_And_IDCount() = 0;  // 69
  virtual Ref<IHL7XON> GetInsured_Organization_Name_And_ID(int Index) = 0;
  virtual void SetInsured_Organization_Name_And_ID(int Index, const Ref<IHL7XON>& Value) = 0;
  virtual int GetInsured_Employer_Organization_Name_And_IDCount() = 0;  // 70
  virtual Ref<IHL7XON> GetInsured_Employer_Organization_Name_And_ID(int Index) = 0;
  virtual void SetInsured_Employer_Organization_Name_And_ID(int Index, const Ref<IHL7XON>& Value) = 0;
  // Race repeats as coded values but, unlike in IPID, without a list view. A helper that takes an
  // IHL7CEList can therefore serve IPID and not this interface.
  virtual int GetRaceCount() = 0;  // 71
  virtual Ref<IHL7CE> GetRace(int Index) = 0;
  virtual void SetRace(int Index, const Ref<IHL7CE>& Value) = 0;
  // The relationship seen from the patient to the insured. Field 17 of IIN1 and field 62 here
  // describe other pairs, namely insured to patient and guarantor to insured, so the direction has
  // to be checked before a code is reused.
  virtual Ref<IHL7CE> GetHCFA_Patients_Relationship_to_Insured() = 0;  // 72
  virtual void SetHCFA_Patients_Relationship_to_Insured(const Ref<IHL7CE>& Value) = 0;
};

// Certification of care by the insurer for the plan in the IN1 it follows: who certified, for
// which period, and what happens on refusal or appeal. The segment can be used alongside IIN2, and
// its set ID has its own accessor name, Set_ID_IN3.
class IIN3 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7CB54FBB-9B28-438B-A80F-E0DC6BEDCE98}"};
  virtual std::string GetSet_ID_IN3() = 0;  // 1
  virtual void SetSet_ID_IN3(const std::string& Value) = 0;
  // An IHL7CX composite rather than text, so the number is one part of it. Comparing
  // certifications means comparing that part, not the returned objects.
  virtual Ref<IHL7CX> GetCertification_Number() = 0;  // 2
  virtual void SetCertification_Number(const Ref<IHL7CX>& Value) = 0;
  virtual int GetCertified_ByCount() = 0;  // 3
  virtual Ref<IHL7XCN> GetCertified_By(int Index) = 0;
  virtual void SetCertified_By(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetCertification_Required() = 0;  // 4
  virtual void SetCertification_Required(const std::string& Value) = 0;
  virtual Ref<IHL7CM> GetPenalty() = 0;  // 5
  virtual void SetPenalty(const Ref<IHL7CM>& Value) = 0;
  // The moment of certification. Field 7 holds the time of its last change, and 9 and 10 the
  // period it covers, so four text times stand close together with different meanings.
  virtual std::string GetCertification_Date_Time() = 0;  // 6
  virtual void SetCertification_Date_Time(const std::string& Value) = 0;
  virtual std::string GetCertification_Modify_Date_Time() = 0;  // 7
  virtual void SetCertification_Modify_Date_Time(const std::string& Value) = 0;
  virtual int GetOperatorCount() = 0;  // 8
  virtual Ref<IHL7XCN> GetOperator(int Index) = 0;
  virtual void SetOperator(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetCertification_Begin_Date() = 0;  // 9
  virtual void SetCertification_Begin_Date(const std::string& Value) = 0;
  virtual std::string GetCertification_End_Date() = 0;  // 10
  virtual void SetCertification_End_Date(const std::string& Value) = 0;
  // A composite, not a number, in spite of its plain name. It cannot be added to the begin date
  // without first taking the figure out of it.
  virtual Ref<IHL7CM> GetDays() = 0;  // 11
  virtual void SetDays(const Ref<IHL7CM>& Value) = 0;
  virtual Ref<IHL7CE> GetNon_Concur_Code_Description() = 0;  // 12
  virtual void SetNon_Concur_Code_Description(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetNon_Concur_Effective_Date_Time() = 0;  // 13
  virtual void SetNon_Concur_Effective_Date_Time(const std::string& Value) = 0;
  virtual int GetPhysician_ReviewerCount() = 0;  // 14
  virtual Ref<IHL7XCN> GetPhysician_Reviewer(int Index) = 0;
  virtual void SetPhysician_Reviewer(int Index, const Ref<IHL7XCN>& Value) = 0;
  // The contact's name is single text, while the phone numbers in field 16 repeat as composites.
  // One contact can thus have several numbers.
  virtual std::string GetCertification_Contact() = 0;  // 15
  virtual void SetCertification_Contact(const std::string& Value) = 0;
  virtual int GetCertification_Contact_Phone_NumberCount() = 0;  // 16
  virtual Ref<IHL7XTN> GetCertification_Contact_Phone_Number(int Index) = 0;
  virtual void SetCertification_Contact_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7CE> GetAppeal_Reason() = 0;  // 17
  virtual void SetAppeal_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetCertification_Agency() = 0;  // 18
  virtual void SetCertification_Agency(const Ref<IHL7CE>& Value) = 0;
  virtual int GetCertification_Agency_Phone_NumberCount() = 0;  // 19
  virtual Ref<IHL7XTN> GetCertification_Agency_Phone_Number(int Index) = 0;
  virtual void SetCertification_Agency_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  // Repeats as IHL7CM values, so a plan can state more than one window. Count first: an empty
  // field gives nothing to read at Index 0.
  virtual int GetPre_Certification_Req_WindowCount() = 0;  // 20
  virtual Ref<IHL7CM> GetPre_Certification_Req_Window(int Index) = 0;
  virtual void SetPre_Certification_Req_Window(int Index, const Ref<IHL7CM>& Value) = 0;
  virtual std::string GetCase_Manager() = 0;  // 21
  virtual void SetCase_Manager(const std::string& Value) = 0;
  virtual std::string GetSecond_Opinion_Date() = 0;  // 22
  virtual void SetSecond_Opinion_Date(const std::string& Value) = 0;
  virtual std::string GetSecond_Opinion_Status() = 0;  // 23
  virtual void SetSecond_Opinion_Status(const std::string& Value) = 0;
  // Text items with their own count. The second opinion is spread over fields 22 to 25, where date
  // and status are single, and documents and physicians repeat independently of each other.
  virtual int GetSecond_Opinion_Documentation_ReceivedCount() = 0;  // 24
  virtual std::string GetSecond_Opinion_Documentation_Received(int Index) = 0;
  virtual void SetSecond_Opinion_Documentation_Received(int Index, const std::string& Value) = 0;
  virtual int GetSecond_Opinion_PhysicianCount() = 0;  // 25
  virtual Ref<IHL7XCN> GetSecond_Opinion_Physician(int Index) = 0;
  virtual void SetSecond_Opinion_Physician(int Index, const Ref<IHL7XCN>& Value) = 0;
};

// Acknowledges one record of a master file change. The methods are not in field order: the key,
// field 5, is declared before fields 3 and 4. Rely on the number beside each getter and not on its
// place in the class.
class IMFA : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4F7D95A7-86AD-4A18-9BA8-FF27F57D5567}"};
  virtual std::string GetRecord_Level_Event_Code() = 0;  // 1
  virtual void SetRecord_Level_Event_Code(const std::string& Value) = 0;
  // Repeats the control ID that the sender gave the record in field 2 of IMFE, which is how an
  // answer finds its record. Copy it unchanged when building a reply.
  virtual std::string GetMFN_Control_ID() = 0;  // 2
  virtual void SetMFN_Control_ID(const std::string& Value) = 0;
  // Field 5 here but field 4 in IMFE, although both hold the key of the same record. Copying
  // fields by number from one segment to the other would put the key where this segment has its
  // error code.
  virtual Ref<IHL7CE> GetPrimary_Key_Value() = 0;  // 5
  virtual void SetPrimary_Key_Value(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetEvent_Completion_Date_Time() = 0;  // 3
  virtual void SetEvent_Completion_Date_Time(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetError_Return_Code() = 0;  // 4
  virtual void SetError_Return_Code(const Ref<IHL7CE>& Value) = 0;
};

// Announces one change to a master file: what to do with the record and which record it is. The
// file itself is named once in IMFI, which comes before these entries in the message.
class IMFE : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B870D557-5B37-4D72-95C9-4C9E272C408B}"};
  // Tells whether the record is added, updated or otherwise changed, and applies to this record
  // alone. The code in field 3 of IMFI applies to the file as a whole, so a reader needs both.
  virtual std::string GetRecord_Level_Event_Code() = 0;  // 1
  virtual void SetRecord_Level_Event_Code(const std::string& Value) = 0;
  virtual std::string GetMFN_Control_ID() = 0;  // 2
  virtual void SetMFN_Control_ID(const std::string& Value) = 0;
  virtual std::string GetEffective_Date_Time() = 0;  // 3
  virtual void SetEffective_Date_Time(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetPrimary_Key_Value() = 0;  // 4
  virtual void SetPrimary_Key_Value(const Ref<IHL7CE>& Value) = 0;
};

// Names the master file that the following record entries belong to and how the receiver should
// answer. Without it, an entry's key has no context, since keys can recur in different files.
class IMFI : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FAC18AF3-A476-423E-8539-A7EDE14A7597}"};
  virtual Ref<IHL7CE> GetMaster_File_Identifier() = 0;  // 1
  virtual void SetMaster_File_Identifier(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7HD> GetMaster_File_Application_Identifier() = 0;  // 2
  virtual void SetMaster_File_Application_Identifier(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetFile_Level_Event_Code() = 0;  // 3
  virtual void SetFile_Level_Event_Code(const std::string& Value) = 0;
  virtual std::string GetEntered_Date_Time() = 0;  // 4
  virtual void SetEntered_Date_Time(const std::string& Value) = 0;
  // The time a change takes effect, as opposed to field 4, when it was entered. IMFE has an
  // effective time too, in its field 3, for a single record.
  virtual std::string GetEffective_Date_Time() = 0;  // 5
  virtual void SetEffective_Date_Time(const std::string& Value) = 0;
  // Tells the receiver how much acknowledgement is wanted, for instance for errors alone or for
  // each record. It decides whether an IMFA is expected for a record, so it must be read before
  // the reply is put together.
  virtual std::string GetResponse_Level_Code() = 0;  // 6
  virtual void SetResponse_Level_Code(const std::string& Value) = 0;
};

// The core of a reply: it says which message is answered and how that message fared. It belongs to
// the answering message, whose own header still has a control ID of its own.
class IMSA : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{176F4AA0-3067-11D2-9803-006097A41EF8}"};
  // In HL7 the second letter gives the outcome: AA accepts, AE reports an error and AR rejects,
  // with CA, CE and CR as the counterparts for the commit level. Testing for AA alone would treat
  // a CA as a failure.
  virtual std::string GetAcknowledgment_Code() = 0;  // 1
  virtual void SetAcknowledgment_Code(const std::string& Value) = 0;
  // The control ID of the message being answered, copied from field 9 of its IMSH. It is not the
  // ID of the reply itself; mixing the two leaves the sender unable to match the answer to its
  // request.
  virtual std::string GetMessage_Control_ID() = 0;  // 2
  virtual void SetMessage_Control_ID(const std::string& Value) = 0;
  virtual std::string GetText_Message() = 0;  // 3
  virtual void SetText_Message(const std::string& Value) = 0;
  virtual std::string GetExpected_Sequence_Number() = 0;  // 4
  virtual void SetExpected_Sequence_Number(const std::string& Value) = 0;
  virtual std::string GetDelayed_Acknowledgment_Type() = 0;  // 5
  virtual void SetDelayed_Acknowledgment_Type(const std::string& Value) = 0;
  // A coded form of the error next to the free text in field 3. Details on where the error lies
  // belong in IERR.
  virtual Ref<IHL7CE> GetError_Condition() = 0;  // 6
  virtual void SetError_Condition(const Ref<IHL7CE>& Value) = 0;
};

// The header that opens a message and tells how to read, route and answer it. All its numbers are
// one below the standard's, so MSH-10, the control ID, is field 9 here. Look up a field in the
// standard by adding one to the number in these comments.
class IMSH : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{57C68F40-303B-11D2-9803-006097A41EF8}"};
  // Field 0 is the separator itself, which takes no separator in front of it. That is what shifts
  // the later numbers: the standard counts this character as MSH-1 and the encoding characters as
  // MSH-2, here 0 and 1.
  virtual std::string GetField_Separator() = 0;  // 0
  virtual void SetField_Separator(const std::string& Value) = 0;
  // These characters control how composite and repeating values in the message are split. Changing
  // them in a message that already has content alters the meaning of text written with the old
  // ones, so settle them before filling in other fields.
  virtual std::string GetEncoding_Characters() = 0;  // 1
  virtual void SetEncoding_Characters(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetSending_Application() = 0;  // 2
  virtual void SetSending_Application(const Ref<IHL7HD>& Value) = 0;
  // Answers an IHL7HD, while IBHS and IFHS have a method of the same name and parameters that
  // returns a string. C++ does not allow one override to serve both return types, so one class
  // cannot implement this interface together with either of those.
  virtual Ref<IHL7HD> GetSending_Facility() = 0;  // 3
  virtual void SetSending_Facility(const Ref<IHL7HD>& Value) = 0;
  virtual Ref<IHL7HD> GetReceiving_Application() = 0;  // 4
  virtual void SetReceiving_Application(const Ref<IHL7HD>& Value) = 0;
  virtual Ref<IHL7HD> GetReceiving_Facility() = 0;  // 5
  virtual void SetReceiving_Facility(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetDate_Of_Message() = 0;  // 6
  virtual void SetDate_Of_Message(const std::string& Value) = 0;
  virtual std::string GetSecurity() = 0;  // 7
  virtual void SetSecurity(const std::string& Value) = 0;
  // The type name shows the shift at work: IHL7CM_MSH9 is named after the standard's number, 9,
  // and the field is 8 here. It is a composite because message type and trigger event travel
  // together.
  virtual Ref<IHL7CM_MSH9> GetMessage_Type() = 0;  // 8
  virtual void SetMessage_Type(const Ref<IHL7CM_MSH9>& Value) = 0;
  // Must be unique for the sender, because the reply quotes it in field 2 of IMSA and duplicates
  // would make two messages indistinguishable. It is MSH-10 in the standard.
  virtual std::string GetMessage_Control_ID() = 0;  // 9
  virtual void SetMessage_Control_ID(const std::string& Value) = 0;
  // Says whether the message is meant for production, testing or training. A receiver should look
  // at it before storing the content, as the rest of the message looks the same in each case.
  virtual Ref<IHL7PT> GetProcessing_ID() = 0;  // 10
  virtual void SetProcessing_ID(const Ref<IHL7PT>& Value) = 0;
  // The version text alone (component 1 of field 11).
  virtual std::string GetVersion_ID() = 0;  // 11
  // Writes into component 1 of field 11, the same field that SetVersionID fills as a whole. After
  // SetVersionID, the text read by GetVersion_ID is the one from the copied composite, so of the
  // two setters the later call decides the version text.
  virtual void SetVersion_ID(const std::string& Value) = 0;
  virtual std::string GetSequence_Number() = 0;  // 12
  virtual void SetSequence_Number(const std::string& Value) = 0;
  // Filled when this message continues an earlier one, with the pointer from the earlier message's
  // DSC segment. It is MSH-14 in the standard and should not be confused with the sequence number
  // in field 12.
  virtual std::string GetContinuation_Pointer() = 0;  // 13
  virtual void SetContinuation_Pointer(const std::string& Value) = 0;
  // States when the receiver should confirm that the message has arrived. Field 15 asks separately
  // for the answer of the application that processes it, so one message can call for two replies,
  // one or none.
  virtual std::string GetAccept_Acknowledgement_Type() = 0;  // 14
  virtual void SetAccept_Acknowledgement_Type(const std::string& Value) = 0;
  // The name has no underscore before Type, unlike Accept_Acknowledgement_Type just above. A
  // caller or an override has to follow that difference.
  virtual std::string GetApplication_AcknowledgementType() = 0;  // 15
  virtual void SetApplication_AcknowledgementType(const std::string& Value) = 0;
  virtual std::string GetCountry_Code() = 0;  // 16
  virtual void SetCountry_Code(const std::string& Value) = 0;
  // More than one character set may be named; the first is the default for the message and the
  // others are switched to within the text. The order is thus part of the meaning, and Index 0 is
  // the one that matters most.
  virtual int GetCharacter_SetCount() = 0;  // 17
  virtual std::string GetCharacter_Set(int Index) = 0;
  virtual void SetCharacter_Set(int Index, const std::string& Value) = 0;
  // Adds an alternate set after the ones present. If the field is empty, the added set becomes the
  // first and so the default encoding of the message.
  virtual void AddCharacter_Set(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetPrincipal_Message_Language() = 0;  // 18
  virtual void SetPrincipal_Message_Language(const Ref<IHL7CE>& Value) = 0;
  // The whole version composite of field 11.
  virtual Ref<IHL7VID> GetVersionID() = 0;  // 11
  // Replaces field 11 as a whole, including the version text that SetVersion_ID would write. The
  // names differ by one underscore and the types by a composite against a string, so the compiler
  // catches a mix-up of the arguments.
  virtual void SetVersionID(const Ref<IHL7VID>& Value) = 0;
};

// A note attached to the segment it follows in the message. Nothing in it names that segment, so
// its position is the link and must be kept when segments are moved or copied.
class INTE : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5A9E406A-C5D3-4E80-A51F-31BD194DED51}"};
  virtual std::string GetSet_ID_NTE() = 0;  // 1
  virtual void SetSet_ID_NTE(const std::string& Value) = 0;
  virtual std::string GetSource_of_Comment() = 0;  // 2
  virtual void SetSource_of_Comment(const std::string& Value) = 0;
  // The comment text can repeat, with one repetition often used per line. To show the whole note,
  // join items 0 to the count minus 1 in order; reading Index 0 alone gives only the first part.
  virtual int GetCommentCount() = 0;  // 3
  virtual std::string GetComment(int Index) = 0;
  virtual void SetComment(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetComment_List() = 0;
};

// One requested or reported examination. In an order it describes what is wanted, in a result it
// heads the observations in the IOBX segments after it. Most fields are single; the repeating ones
// here have a list view and no Add.
class IOBR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{418BAA60-4E2E-11D2-9803-006097A41EF8}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  // The number given by the ordering side, with the performing side's number in field 3. IORC
  // holds the same pair in its fields 2 and 3 under slightly longer names, Placer_Order_Number and
  // Filler_Order_Number, and a message should have matching values in both segments.
  virtual Ref<IHL7EI> GetPlacer_Order_No() = 0;  // 2
  virtual void SetPlacer_Order_No(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetFiller_Order_No() = 0;  // 3
  virtual void SetFiller_Order_No(const Ref<IHL7EI>& Value) = 0;
  // What was ordered, as a coded composite. Several examinations on one order are several OBR
  // segments and not repetitions of this field, which is single.
  virtual Ref<IHL7CE> GetUniversal_Service_ID() = 0;  // 4
  virtual void SetUniversal_Service_ID(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetPriorty() = 0;  // 5
  virtual void SetPriorty(const std::string& Value) = 0;
  virtual std::string GetRequested_Date() = 0;  // 6
  virtual void SetRequested_Date(const std::string& Value) = 0;
  // When the specimen was taken or the examination began, with the end in field 8. Field 6 is when
  // it was asked for, 14 when the specimen arrived and 22 when the result changed; picking the
  // wrong one misdates the result.
  virtual std::string GetObservation_Date() = 0;  // 7
  virtual void SetObservation_Date(const std::string& Value) = 0;
  virtual std::string GetObservation_End_Date() = 0;  // 8
  virtual void SetObservation_End_Date(const std::string& Value) = 0;
  virtual Ref<IHL7CQ> GetCollection_Volume() = 0;  // 9
  virtual void SetCollection_Volume(const Ref<IHL7CQ>& Value) = 0;
  // Repeats and has a list view over the same items. Passing GetCollector_Identifier_List to a
  // helper saves it from needing the count and the indexed getter of this particular field.
  virtual int GetCollector_IdentifierCount() = 0;  // 10
  virtual Ref<IHL7XCN> GetCollector_Identifier(int Index) = 0;
  virtual void SetCollector_Identifier(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetCollector_Identifier_List() = 0;
  virtual std::string GetSpecimen_Action_Code() = 0;  // 11
  virtual void SetSpecimen_Action_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetDanger_Code() = 0;  // 12
  virtual void SetDanger_Code(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetRelevent_Clinical_Info() = 0;  // 13
  virtual void SetRelevent_Clinical_Info(const std::string& Value) = 0;
  virtual std::string GetSpecimen_Received_Date() = 0;  // 14
  virtual void SetSpecimen_Received_Date(const std::string& Value) = 0;
  // A composite made for this one field, as its type name says. It cannot be swapped with the
  // other IHL7CM types used in this interface, although they share the prefix.
  virtual Ref<IHL7CM_OBR15> GetSpecimen_Source() = 0;  // 15
  virtual void SetSpecimen_Source(const Ref<IHL7CM_OBR15>& Value) = 0;
  // Repeats here and is single in IORC, with the same type for each provider. A copy from here to
  // the order segment must choose one, and a copy the other way fills just Index 0.
  virtual int GetOrdering_ProviderCount() = 0;  // 16
  virtual Ref<IHL7XCN> GetOrdering_Provider(int Index) = 0;
  virtual void SetOrdering_Provider(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetOrdering_Provider_List() = 0;
  virtual int GetOrder_Callback_Phone_NoCount() = 0;  // 17
  virtual Ref<IHL7XTN> GetOrder_Callback_Phone_No(int Index) = 0;
  virtual void SetOrder_Callback_Phone_No(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetOrder_Callback_Phone_No_List() = 0;
  virtual std::string GetPlacer_Field_1() = 0;  // 18
  virtual void SetPlacer_Field_1(const std::string& Value) = 0;
  virtual std::string GetPlacer_Field_2() = 0;  // 19
  virtual void SetPlacer_Field_2(const std::string& Value) = 0;
  virtual std::string GetFiller_Field_1() = 0;  // 20
  virtual void SetFiller_Field_1(const std::string& Value) = 0;
  virtual std::string GetFiller_Field_2() = 0;  // 21
  virtual void SetFiller_Field_2(const std::string& Value) = 0;
  virtual std::string GetResult_Status_Date() = 0;  // 22
  virtual void SetResult_Status_Date(const std::string& Value) = 0;
  virtual Ref<IHL7CM_OBR23> GetCharge_To_Practice() = 0;  // 23
  virtual void SetCharge_To_Practice(const Ref<IHL7CM_OBR23>& Value) = 0;
  virtual std::string GetDiagnostic_Serv_Sect_ID() = 0;  // 24
  virtual void SetDiagnostic_Serv_Sect_ID(const std::string& Value) = 0;
  // The state of the whole report, for example preliminary, final or corrected. Each IOBX has a
  // status of its own in its field 11, so a final report may still need a look at the single
  // results.
  virtual std::string GetResult_Status() = 0;  // 25
  virtual void SetResult_Status(const std::string& Value) = 0;
  // Points to the result that gave rise to this examination, such as a culture leading to a
  // sensitivity test. Field 29 points to the parent order instead, and the two are needed together
  // to find the exact parent.
  virtual Ref<IHL7CM_OBR26> GetParent_Result() = 0;  // 26
  virtual void SetParent_Result(const Ref<IHL7CM_OBR26>& Value) = 0;
  // A single value here and in IORC, whereas ISCH repeats the same type in its field 11. There is
  // no Index to pass.
  virtual Ref<IHL7TQ> GetQuantity_Timing() = 0;  // 27
  virtual void SetQuantity_Timing(const Ref<IHL7TQ>& Value) = 0;
  virtual int GetResult_Copies_ToCount() = 0;  // 28
  virtual Ref<IHL7XCN> GetResult_Copies_To(int Index) = 0;
  virtual void SetResult_Copies_To(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetResult_Copies_To_List() = 0;
  // The order numbers of the parent. Its counterpart in IORC is field 8, which is named
  // Parent_Result there; the shared type name IHL7CM_ORC8_OBR29 reflects the link. The
  // Parent_Result of this interface, field 26, is something else.
  virtual Ref<IHL7CM_ORC8_OBR29> GetParent_Number() = 0;  // 29
  virtual void SetParent_Number(const Ref<IHL7CM_ORC8_OBR29>& Value) = 0;
  virtual std::string GetTransport_Mode() = 0;  // 30
  virtual void SetTransport_Mode(const std::string& Value) = 0;
  virtual int GetReason_For_StudyCount() = 0;  // 31
  virtual Ref<IHL7CE> GetReason_For_Study(int Index) = 0;
  virtual void SetReason_For_Study(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetReason_For_Study_List() = 0;
  // Fields 32 to 35 have one type between them, IHL7CM_OBR32_33_34_35, so one helper can read
  // interpreter, assistant, technician and transcriptionist. The role is known just from which
  // getter was called, not from the value.
  virtual Ref<IHL7CM_OBR32_33_34_35> GetPrincipal_Result_Interpreter() = 0;  // 32
  virtual void SetPrincipal_Result_Interpreter(const Ref<IHL7CM_OBR32_33_34_35>& Value) = 0;
  virtual Ref<IHL7CM_OBR32_33_34_35> GetAssistant_Result_Interpreter() = 0;  // 33
  virtual void SetAssistant_Result_Interpreter(const Ref<IHL7CM_OBR32_33_34_35>& Value) = 0;
  virtual Ref<IHL7CM_OBR32_33_34_35> GetTechnician() = 0;  // 34
  virtual void SetTechnician(const Ref<IHL7CM_OBR32_33_34_35>& Value) = 0;
  virtual Ref<IHL7CM_OBR32_33_34_35> GetTranscriptionist() = 0;  // 35
  virtual void SetTranscriptionist(const Ref<IHL7CM_OBR32_33_34_35>& Value) = 0;
  virtual std::string GetScheduled_Date() = 0;  // 36
  virtual void SetScheduled_Date(const std::string& Value) = 0;
  virtual std::string GetNo_Sample_Containers() = 0;  // 37
  virtual void SetNo_Sample_Containers(const std::string& Value) = 0;
  virtual int GetTransport_LogisticCount() = 0;  // 38
  virtual Ref<IHL7CE> GetTransport_Logistic(int Index) = 0;
  virtual void SetTransport_Logistic(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetTransport_Logistic_List() = 0;
  virtual int GetCollectors_CommentCount() = 0;  // 39
  virtual Ref<IHL7CE> GetCollectors_Comment(int Index) = 0;
  virtual void SetCollectors_Comment(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetCollectors_Comment_List() = 0;
  virtual Ref<IHL7CE> GetTransport_Arrangement_Responsibility() = 0;  // 40
  virtual void SetTransport_Arrangement_Responsibility(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetTransport_Arranged() = 0;  // 41
  virtual void SetTransport_Arranged(const std::string& Value) = 0;
  virtual std::string GetEscort_Required() = 0;  // 42
  virtual void SetEscort_Required(const std::string& Value) = 0;
  virtual int GetPlanned_Patient_Transport_CommentCount() = 0;  // 43
  virtual Ref<IHL7CE> GetPlanned_Patient_Transport_Comment(int Index) = 0;
  virtual void SetPlanned_Patient_Transport_Comment(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetPlanned_Patient_Transport_Comment_List() = 0;
  virtual Ref<IHL7CE> GetProcedure_Code() = 0;  // 44
  virtual void SetProcedure_Code(const Ref<IHL7CE>& Value) = 0;
  // Modifiers qualify the procedure code in field 44 and are of no use without it. When the code
  // is replaced, check the modifiers too, since they stay in their own field.
  virtual int GetProcedure_Code_ModifierCount() = 0;  // 45
  virtual Ref<IHL7CE> GetProcedure_Code_Modifier(int Index) = 0;
  virtual void SetProcedure_Code_Modifier(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetProcedure_Code_Modifier_List() = 0;
  // A bool in an interface that otherwise deals in text and composites. The number jumps from 45
  // to 50, leaving a gap after the regular fields. IORC has the same pair of methods at the same
  // number.
  virtual bool GetPKIProcessed() = 0;  // 50
  virtual void SetPKIProcessed(bool Value) = 0;
};

// One observation within a report. The value in field 5 can be read correctly only with its
// neighbours: field 2 gives its type, 6 its units, 7 the normal range and 11 its status. A change
// to the value usually calls for a look at each of them.
class IOBX : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{629FE3A0-4EF7-11D2-9803-006097A41EF8}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  // Names the HL7 type of field 5, such as NM for a number or ST for a string. The values are
  // handed out as text whatever it says, so a reader must consult it before converting them.
  virtual std::string GetValue_Type() = 0;  // 2
  virtual void SetValue_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetObservation_Identifier() = 0;  // 3
  virtual void SetObservation_Identifier(const Ref<IHL7CE>& Value) = 0;
  // Tells apart observations that share one identifier in field 3, for example two lesions
  // measured in one examination. Field 3 alone is therefore not a unique key within a report.
  virtual std::string GetObservation_SubID() = 0;  // 4
  virtual void SetObservation_SubID(const std::string& Value) = 0;
  // Counts the repetitions of the value. A result may have none at all, for example when it is
  // still pending, so check for zero before reading Index 0.
  virtual int GetObservation_ValueCount() = 0;  // 5
  virtual std::string GetObservation_Value(int Index) = 0;
  // Takes text, whatever type field 2 declares. Writing a different kind of value means calling
  // SetValue_Type as well, or a receiver will interpret the new text by the old type.
  virtual void SetObservation_Value(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetUnits() = 0;  // 6
  virtual void SetUnits(const Ref<IHL7CE>& Value) = 0;
  // Free text for the normal range, with forms such as 3.5-5.0 or <10. Splitting at the hyphen
  // alone fails for the second form and for ranges with negative bounds.
  virtual std::string GetReferences_Range() = 0;  // 7
  virtual void SetReferences_Range(const std::string& Value) = 0;
  // More than one flag may apply, so testing Index 0 can miss one. The flags are the sender's own
  // judgement and are not worked out from the value and range by this interface.
  virtual int GetAbnormal_FlagsCount() = 0;  // 8
  virtual std::string GetAbnormal_Flags(int Index) = 0;
  virtual void SetAbnormal_Flags(int Index, const std::string& Value) = 0;
  virtual std::string GetProbability() = 0;  // 9
  virtual void SetProbability(const std::string& Value) = 0;
  virtual int GetNature_Of_Abnormal_TestCount() = 0;  // 10
  virtual std::string GetNature_Of_Abnormal_Test(int Index) = 0;
  virtual void SetNature_Of_Abnormal_Test(int Index, const std::string& Value) = 0;
  // In HL7, F marks a final result, P a preliminary one and C a correction that replaces an
  // earlier value. A receiver that ignores it may keep a superseded value alongside the new one.
  virtual std::string GetObserv_Results_Status() = 0;  // 11
  virtual void SetObserv_Results_Status(const std::string& Value) = 0;
  virtual std::string GetDate_Last_Obs_Normal_Values() = 0;  // 12
  virtual void SetDate_Last_Obs_Normal_Values(const std::string& Value) = 0;
  virtual std::string GetUser_Defined_Access_Checks() = 0;  // 13
  virtual void SetUser_Defined_Access_Checks(const std::string& Value) = 0;
  virtual std::string GetDate_Of_Observation() = 0;  // 14
  virtual void SetDate_Of_Observation(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetProducers_ID() = 0;  // 15
  virtual void SetProducers_ID(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7XCN> GetResponsible_Observer() = 0;  // 16
  virtual void SetResponsible_Observer(const Ref<IHL7XCN>& Value) = 0;
  virtual int GetObservation_MethodCount() = 0;  // 17
  virtual Ref<IHL7CE> GetObservation_Method(int Index) = 0;
  virtual void SetObservation_Method(int Index, const Ref<IHL7CE>& Value) = 0;
  // Appends a method after those present. Field 17 is the one repeating field of this interface
  // with an Add; values and flags have just the count, the indexed getter and the setter.
  virtual void AddObservation_Method(const Ref<IHL7CE>& Value) = 0;
};

// The part common to an order, whatever is being ordered, with the details in a following segment
// such as IOBR or IRXO. Fields 50 and 51 at the end stand apart from the run of 1 to 24.
class IORC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4937FCB7-0834-4BDD-AB4B-D9831D1B3B58}"};
  // The command of the segment: in HL7, NW places a new order, CA asks to cancel one and RE
  // accompanies results. The other fields must be read in its light, since the same order numbers
  // can come with a request to create or to cancel.
  virtual std::string GetOrder_Control() = 0;  // 1
  virtual void SetOrder_Control(const std::string& Value) = 0;
  virtual Ref<IHL7EI> GetPlacer_Order_Number() = 0;  // 2
  virtual void SetPlacer_Order_Number(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetFiller_Order_Number() = 0;  // 3
  virtual void SetFiller_Order_Number(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetPlacer_Group_Number() = 0;  // 4
  virtual void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) = 0;
  // The state of the order, as against field 1, which says what is to be done with it. Setting one
  // does not imply the other.
  virtual std::string GetOrder_Status() = 0;  // 5
  virtual void SetOrder_Status(const std::string& Value) = 0;
  virtual std::string GetResponse_Flag() = 0;  // 6
  virtual void SetResponse_Flag(const std::string& Value) = 0;
  virtual Ref<IHL7TQ> GetQuantity() = 0;  // 7
  virtual void SetQuantity(const Ref<IHL7TQ>& Value) = 0;
  // Field 8, the parent order, which corresponds to Parent_Number in IOBR and not to the
  // Parent_Result there. Both interfaces have GetParent_Result without parameters but with
  // unrelated return types, so no single class can implement IORC and IOBR together.
  virtual Ref<IHL7CM_ORC8> GetParent_Result() = 0;  // 8
  virtual void SetParent_Result(const Ref<IHL7CM_ORC8>& Value) = 0;
  virtual std::string GetDate_Of_Transaction() = 0;  // 9
  virtual void SetDate_Of_Transaction(const std::string& Value) = 0;
  // Entered_By, Verified_By and Ordering_Provider (10 to 12) share the type IHL7XCN and are
  // single. The value does not tell which role a person has, so passing one to the wrong setter
  // compiles without complaint.
  virtual Ref<IHL7XCN> GetEntered_By() = 0;  // 10
  virtual void SetEntered_By(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCN> GetVerified_By() = 0;  // 11
  virtual void SetVerified_By(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCN> GetOrdering_Provider() = 0;  // 12
  virtual void SetOrdering_Provider(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7PL> GetEnterers_Location() = 0;  // 13
  virtual void SetEnterers_Location(const Ref<IHL7PL>& Value) = 0;
  // Has a list view like the other repeating fields of this interface, so a helper written for
  // IHL7XTNList serves this field and field 23 alike.
  virtual int GetCall_Back_Phone_NumberCount() = 0;  // 14
  virtual Ref<IHL7XTN> GetCall_Back_Phone_Number(int Index) = 0;
  virtual void SetCall_Back_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetCall_Back_Phone_Number_List() = 0;
  virtual std::string GetOrder_Effective_Date() = 0;  // 15
  virtual void SetOrder_Effective_Date(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetOrder_Control_Code_Reason() = 0;  // 16
  virtual void SetOrder_Control_Code_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetEntering_Organization() = 0;  // 17
  virtual void SetEntering_Organization(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetEntering_Device() = 0;  // 18
  virtual void SetEntering_Device(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7XCN> GetAction_By() = 0;  // 19
  virtual void SetAction_By(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7CE> GetAdvanced_Benificiary_Notice_Code() = 0;  // 20
  virtual void SetAdvanced_Benificiary_Notice_Code(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7XON> GetOrdering_Facility_Name() = 0;  // 21
  virtual void SetOrdering_Facility_Name(const Ref<IHL7XON>& Value) = 0;
  virtual int GetOrdering_Facility_AddressCount() = 0;  // 22
  virtual Ref<IHL7XAD> GetOrdering_Facility_Address(int Index) = 0;
  virtual void SetOrdering_Facility_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetOrdering_Facility_Address_List() = 0;
  virtual int GetOrdering_Facility_Phone_NumberCount() = 0;  // 23
  virtual Ref<IHL7XTN> GetOrdering_Facility_Phone_Number(int Index) = 0;
  virtual void SetOrdering_Facility_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetOrdering_Facility_Phone_Number_List() = 0;
  virtual int GetOrdering_Provider_AddressCount() = 0;  // 24
  virtual Ref<IHL7XAD> GetOrdering_Provider_Address(int Index) = 0;
  virtual void SetOrdering_Provider_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetOrdering_Provider_Address_List() = 0;
  // The same flag and number as in IOBR. The value belongs to this segment, so marking the order
  // does not mark an examination under it.
  virtual bool GetPKIProcessed() = 0;  // 50
  virtual void SetPKIProcessed(bool Value) = 0;
  // Text status in field 51, next to the flag in field 50. It is separate from the flag, so a
  // caller that updates both must make both calls.
  virtual std::string GetDigitalSignatureStatus() = 0;  // 51
  virtual void SetDigitalSignatureStatus(const std::string& Value) = 0;
};

// The patient's identity. The repeating fields here have a list view but no Add. Several names
// recur in IIN2 and ISTF with other shapes, so copying a person's data between these segments
// needs a look at each type.
class IPID : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{741FE280-26D2-11D2-9803-006097A41EF8}"};
  // Written without the underscore that the other segments put between Set and ID. Overrides and
  // callers must use GetSetID and SetSetID here.
  virtual std::string GetSetID() = 0;  // 1
  virtual void SetSetID(const std::string& Value) = 0;
  virtual Ref<IHL7CX> GetExternal_ID() = 0;  // 2
  virtual void SetExternal_ID(const Ref<IHL7CX>& Value) = 0;
  // The main list of patient identifiers, with one repetition for each issuing authority. A number
  // is meaningful together with the authority and type in its IHL7CX, so search the repetitions
  // for the right one instead of trusting Index 0.
  virtual int GetInternal_IDCount() = 0;  // 3
  virtual Ref<IHL7CX> GetInternal_ID(int Index) = 0;
  virtual void SetInternal_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7CXList> GetInternal_ID_List() = 0;
  virtual int GetAlternate_IDCount() = 0;  // 4
  virtual Ref<IHL7CX> GetAlternate_ID(int Index) = 0;
  virtual void SetAlternate_ID(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7CXList> GetAlternate_ID_List() = 0;
  // A patient may have several names, such as a legal and a maiden name. The first is usually
  // taken for display; to match a patient, go through all the items up to the count.
  virtual int GetPatient_NameCount() = 0;  // 5
  virtual Ref<IHL7XPN> GetPatient_Name(int Index) = 0;
  virtual void SetPatient_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7XPNList> GetPatient_Name_List() = 0;
  // Single here, while the patient's own name in field 5 and aliases in 9 repeat. IIN2 has a
  // repeating field of the same name, so its indexed calls do not fit this one.
  virtual Ref<IHL7XPN> GetMothers_Maiden_Name() = 0;  // 6
  virtual void SetMothers_Maiden_Name(const Ref<IHL7XPN>& Value) = 0;
  // Text, possibly with a time after the 8-digit date. To compare birthdays, take the first 8
  // characters: 19700102 and 197001021530 name the same day but are different strings.
  virtual std::string GetDate_Of_Birth() = 0;  // 7
  virtual void SetDate_Of_Birth(const std::string& Value) = 0;
  virtual std::string GetSex() = 0;  // 8
  virtual void SetSex(const std::string& Value) = 0;
  virtual int GetPatient_AliasCount() = 0;  // 9
  virtual Ref<IHL7XPN> GetPatient_Alias(int Index) = 0;
  virtual void SetPatient_Alias(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7XPNList> GetPatient_Alias_List() = 0;
  // Coded values with a list view. The field may be empty or have more than one entry, so code
  // that stores a single race must decide which one to keep.
  virtual int GetRaceCount() = 0;  // 10
  virtual Ref<IHL7CE> GetRace(int Index) = 0;
  virtual void SetRace(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetRace_List() = 0;
  virtual int GetPatient_AddressCount() = 0;  // 11
  virtual Ref<IHL7XAD> GetPatient_Address(int Index) = 0;
  virtual void SetPatient_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetPatient_Address_List() = 0;
  virtual std::string GetCounty_Code() = 0;  // 12
  virtual void SetCounty_Code(const std::string& Value) = 0;
  virtual int GetPhone_Number_HomeCount() = 0;  // 13
  virtual Ref<IHL7XTN> GetPhone_Number_Home(int Index) = 0;
  virtual void SetPhone_Number_Home(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetPhone_Number_Home_List() = 0;
  virtual int GetPhone_Number_BusinessCount() = 0;  // 14
  virtual Ref<IHL7XTN> GetPhone_Number_Business(int Index) = 0;
  virtual void SetPhone_Number_Business(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetPhone_Number_Business_List() = 0;
  virtual Ref<IHL7CE> GetPrimary_Language() = 0;  // 15
  virtual void SetPrimary_Language(const Ref<IHL7CE>& Value) = 0;
  // A coded composite here. ISTF has plain text under the same name and IIN2 repeating text, so a
  // value read from either must be put into a part of this composite.
  virtual Ref<IHL7CE> GetMarital_Status() = 0;  // 16
  virtual void SetMarital_Status(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetReligion() = 0;  // 17
  virtual void SetReligion(const Ref<IHL7CE>& Value) = 0;
  // The account that groups a patient's visits for billing. It is a different number from the
  // visit number in field 19 of IPV1, though both are IHL7CX values.
  virtual Ref<IHL7CX> GetAccount_Number() = 0;  // 18
  virtual void SetAccount_Number(const Ref<IHL7CX>& Value) = 0;
  virtual std::string GetSSN_Number() = 0;  // 19
  virtual void SetSSN_Number(const std::string& Value) = 0;
  virtual Ref<IHL7DLN> GetDrivers_License_Number() = 0;  // 20
  virtual void SetDrivers_License_Number(const Ref<IHL7DLN>& Value) = 0;
  virtual int GetMothers_IdentifierCount() = 0;  // 21
  virtual Ref<IHL7CX> GetMothers_Identifier(int Index) = 0;
  virtual void SetMothers_Identifier(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7CXList> GetMothers_Identifier_List() = 0;
  // Repeating IHL7CE values with a list view, where IIN2 has repeating text of the same base name.
  // The index works alike in both, the item type does not.
  virtual int GetEthnic_GroupCount() = 0;  // 22
  virtual Ref<IHL7CE> GetEthnic_Group(int Index) = 0;
  virtual void SetEthnic_Group(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetEthnic_Group_List() = 0;
  virtual std::string GetBirth_Place() = 0;  // 23
  virtual void SetBirth_Place(const std::string& Value) = 0;
  virtual std::string GetMultiple_Birth_Indicator() = 0;  // 24
  virtual void SetMultiple_Birth_Indicator(const std::string& Value) = 0;
  // Matters when field 24 says the birth was a multiple one; it then tells twins apart who share
  // birth date, address and mother. It is text, so convert it before ordering.
  virtual std::string GetBirth_Order() = 0;  // 25
  virtual void SetBirth_Order(const std::string& Value) = 0;
  virtual int GetCitizenshipCount() = 0;  // 26
  virtual Ref<IHL7CE> GetCitizenship(int Index) = 0;
  virtual void SetCitizenship(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetCitizenship_List() = 0;
  virtual Ref<IHL7CE> GetVeterans_Military_Status() = 0;  // 27
  virtual void SetVeterans_Military_Status(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetNationality() = 0;  // 28
  virtual void SetNationality(const Ref<IHL7CE>& Value) = 0;
  // Death is described by two fields, this date and the indicator in 30. The date can be missing
  // while the indicator is set, so a test for death should not rest on the date alone.
  virtual std::string GetPatient_Death_Date() = 0;  // 29
  virtual void SetPatient_Death_Date(const std::string& Value) = 0;
  virtual std::string GetPatient_Death_Indicator() = 0;  // 30
  virtual void SetPatient_Death_Indicator(const std::string& Value) = 0;
};

// A provider involved in the message, in one or more roles. The repeating fields 1, 2, 3 and 5
// have list views; the identifiers in field 7 do not.
class IPRD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9DE05D40-5C25-4CBB-833C-0B9A6FE63204}"};
  // One provider can act in several roles in the same message. Looking for a particular role means
  // checking each repetition rather than the first.
  virtual int GetRoleCount() = 0;  // 1
  virtual Ref<IHL7CE> GetRole(int Index) = 0;
  virtual void SetRole(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetRole_List() = 0;
  virtual int GetProvider_NameCount() = 0;  // 2
  virtual Ref<IHL7XPN> GetProvider_Name(int Index) = 0;
  virtual void SetProvider_Name(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7XPNList> GetProvider_Name_List() = 0;
  virtual int GetProvider_AddressCount() = 0;  // 3
  virtual Ref<IHL7XAD> GetProvider_Address(int Index) = 0;
  virtual void SetProvider_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetProvider_Address_List() = 0;
  virtual Ref<IHL7PL> GetProvider_Location() = 0;  // 4
  virtual void SetProvider_Location(const Ref<IHL7PL>& Value) = 0;
  virtual int GetProvider_Communication_InformationCount() = 0;  // 5
  virtual Ref<IHL7XTN> GetProvider_Communication_Information(int Index) = 0;
  virtual void SetProvider_Communication_Information(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetProvider_Communication_Information_List() = 0;
  virtual Ref<IHL7CE> GetPreferred_Method_of_Contact() = 0;  // 6
  virtual void SetPreferred_Method_of_Contact(const Ref<IHL7CE>& Value) = 0;
  // A type made for this segment, IHL7PRD_ID, with count, getter and setter but no list view.
  // IHL7CM values from ICTD field 7 cannot be passed to this setter.
  virtual int GetProvider_IdentifiersCount() = 0;  // 7
  virtual Ref<IHL7PRD_ID> GetProvider_Identifiers(int Index) = 0;
  virtual void SetProvider_Identifiers(int Index, const Ref<IHL7PRD_ID>& Value) = 0;
  // Start and end of the role in fields 8 and 9 apply to the segment, although roles in field 1
  // repeat. Roles with different periods therefore need separate PRD segments.
  virtual std::string GetEffective_Start_Date_of_Role() = 0;  // 8
  virtual void SetEffective_Start_Date_of_Role(const std::string& Value) = 0;
  virtual std::string GetEffective_End_Date_of_Role() = 0;  // 9
  virtual void SetEffective_End_Date_of_Role(const std::string& Value) = 0;
};

// One visit or stay of a patient. The doctor fields offer both an Add and a list view.
// Financial_Class has the Add alone, and the status and contract fields the list view alone, so
// check what a field has before writing generic code.
class IPV1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{05D51360-3B48-11D2-9803-006097A41EF8}"};
  virtual std::string GetSet_ID() = 0;  // 1
  virtual void SetSet_ID(const std::string& Value) = 0;
  // Says whether the patient is an inpatient, an outpatient, an emergency case and so on. It
  // decides which of the later fields make sense: bed locations and discharge data mean little for
  // a short outpatient visit.
  virtual std::string GetPatient_Class() = 0;  // 2
  virtual void SetPatient_Class(const std::string& Value) = 0;
  // The current location. Five further fields describe other places or other times with the same
  // type or a similar one: prior (6), temporary (11), pending (42), prior temporary (43) and
  // discharge (37). After a transfer the old value belongs in field 6.
  virtual Ref<IHL7PL> GetAssigned_Patient_Location() = 0;  // 3
  virtual void SetAssigned_Patient_Location(const Ref<IHL7PL>& Value) = 0;
  virtual std::string GetAdmission_Type() = 0;  // 4
  virtual void SetAdmission_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CX> GetPreadmit_Number() = 0;  // 5
  virtual void SetPreadmit_Number(const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7PL> GetPrior_Patient_Location() = 0;  // 6
  virtual void SetPrior_Patient_Location(const Ref<IHL7PL>& Value) = 0;
  // The attending doctors. The same set of five methods recurs for referring (8), consulting (9),
  // admitting (17) and other providers (52), each over its own field, so the role lies in the
  // method and not in the IHL7XCN.
  virtual int GetAttending_DoctorCount() = 0;  // 7
  virtual Ref<IHL7XCN> GetAttending_Doctor(int Index) = 0;
  virtual void SetAttending_Doctor(int Index, const Ref<IHL7XCN>& Value) = 0;
  // Adds a doctor after the present ones: on a field with one doctor, the new one is Index 1. To
  // replace the current doctor instead, use the setter with the existing index, or the segment
  // will list both.
  virtual void AddAttending_Doctor(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetAttending_Doctor_List() = 0;
  virtual int GetReferring_DoctorCount() = 0;  // 8
  virtual Ref<IHL7XCN> GetReferring_Doctor(int Index) = 0;
  virtual void SetReferring_Doctor(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual void AddReferring_Doctor(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetReferring_Doctor_List() = 0;
  virtual int GetConsulting_DoctorCount() = 0;  // 9
  virtual Ref<IHL7XCN> GetConsulting_Doctor(int Index) = 0;
  virtual void SetConsulting_Doctor(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual void AddConsulting_Doctor(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetConsulting_Doctor_List() = 0;
  virtual std::string GetHospital_Service() = 0;  // 10
  virtual void SetHospital_Service(const std::string& Value) = 0;
  virtual Ref<IHL7PL> GetTemporary_Location() = 0;  // 11
  virtual void SetTemporary_Location(const Ref<IHL7PL>& Value) = 0;
  virtual std::string GetPreAdmit_Test_Indicator() = 0;  // 12
  virtual void SetPreAdmit_Test_Indicator(const std::string& Value) = 0;
  virtual std::string GetReadmission_Indicator() = 0;  // 13
  virtual void SetReadmission_Indicator(const std::string& Value) = 0;
  virtual std::string GetAdmit_Source() = 0;  // 14
  virtual void SetAdmit_Source(const std::string& Value) = 0;
  virtual int GetAmbulatory_StatusCount() = 0;  // 15
  virtual std::string GetAmbulatory_Status(int Index) = 0;
  virtual void SetAmbulatory_Status(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetAmbulatory_Status_List() = 0;
  virtual std::string GetVIP_Indicator() = 0;  // 16
  virtual void SetVIP_Indicator(const std::string& Value) = 0;
  virtual int GetAdmitting_DoctorCount() = 0;  // 17
  virtual Ref<IHL7XCN> GetAdmitting_Doctor(int Index) = 0;
  virtual void SetAdmitting_Doctor(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual void AddAdmitting_Doctor(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetAdmitting_Doctor_List() = 0;
  virtual std::string GetPatient_Type() = 0;  // 18
  virtual void SetPatient_Type(const std::string& Value) = 0;
  // Identifies this visit, whereas the account in field 18 of IPID can span several. Match
  // repeated messages about one stay by this number. Field 50 offers an alternate identifier of
  // the same type.
  virtual Ref<IHL7CX> GetVisit_Number() = 0;  // 19
  virtual void SetVisit_Number(const Ref<IHL7CX>& Value) = 0;
  virtual int GetFinancial_ClassCount() = 0;  // 20
  virtual Ref<IHL7FC> GetFinancial_Class(int Index) = 0;
  virtual void SetFinancial_Class(int Index, const Ref<IHL7FC>& Value) = 0;
  // Appends one IHL7FC after the others. There is no list view for this field, so read the result
  // back through the count and the index.
  virtual void AddFinancial_Class(const Ref<IHL7FC>& Value) = 0;
  virtual std::string GetCharge_Price_Indicator() = 0;  // 21
  virtual void SetCharge_Price_Indicator(const std::string& Value) = 0;
  virtual std::string GetCourtesy_Code() = 0;  // 22
  virtual void SetCourtesy_Code(const std::string& Value) = 0;
  virtual std::string GetCredit_Rating() = 0;  // 23
  virtual void SetCredit_Rating(const std::string& Value) = 0;
  // Contract data is split into four repeating fields: code (24), effective date (25), amount (26)
  // and period (27). Each has its own count, and the interface does not keep them in step. To
  // describe one contract, write the same Index in all four and compare the counts before reading
  // across.
  virtual int GetContract_CodeCount() = 0;  // 24
  virtual std::string GetContract_Code(int Index) = 0;
  virtual void SetContract_Code(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetContract_Code_List() = 0;
  virtual int GetContract_Effective_DateCount() = 0;  // 25
  virtual std::string GetContract_Effective_Date(int Index) = 0;
  virtual void SetContract_Effective_Date(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetContract_Effective_Date_List() = 0;
  virtual int GetContract_AmountCount() = 0;  // 26
  virtual std::string GetContract_Amount(int Index) = 0;
  virtual void SetContract_Amount(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetContract_Amount_List() = 0;
  virtual int GetContract_PeriodCount() = 0;  // 27
  virtual std::string GetContract_Period(int Index) = 0;
  virtual void SetContract_Period(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetContract_Period_List() = 0;
  virtual std::string GetInterest_Code() = 0;  // 28
  virtual void SetInterest_Code(const std::string& Value) = 0;
  virtual std::string GetBad_Debt_Code() = 0;  // 29
  virtual void SetBad_Debt_Code(const std::string& Value) = 0;
  virtual std::string GetBad_Debt_Date() = 0;  // 30
  virtual void SetBad_Debt_Date(const std::string& Value) = 0;
  virtual std::string GetBad_Debt_Agency_Code() = 0;  // 31
  virtual void SetBad_Debt_Agency_Code(const std::string& Value) = 0;
  virtual std::string GetBad_Debt_Transfer_Amount() = 0;  // 32
  virtual void SetBad_Debt_Transfer_Amount(const std::string& Value) = 0;
  virtual std::string GetBad_Debt_Recovery_Amount() = 0;  // 33
  virtual void SetBad_Debt_Recovery_Amount(const std::string& Value) = 0;
  virtual std::string GetDelete_Account_Indicator() = 0;  // 34
  virtual void SetDelete_Account_Indicator(const std::string& Value) = 0;
  virtual std::string GetDelete_Account_Date() = 0;  // 35
  virtual void SetDelete_Account_Date(const std::string& Value) = 0;
  virtual std::string GetDischarge_Disposition() = 0;  // 36
  virtual void SetDischarge_Disposition(const std::string& Value) = 0;
  // A composite type made for this field, not the IHL7PL used for the other locations of the
  // segment. A location object cannot be passed to this setter.
  virtual Ref<IHL7CM_PV137> GetDischarge_To_Location() = 0;  // 37
  virtual void SetDischarge_To_Location(const Ref<IHL7CM_PV137>& Value) = 0;
  virtual std::string GetDiet_Type() = 0;  // 38
  virtual void SetDiet_Type(const std::string& Value) = 0;
  virtual std::string GetServicing_Facility() = 0;  // 39
  virtual void SetServicing_Facility(const std::string& Value) = 0;
  virtual std::string GetBed_Status() = 0;  // 40
  virtual void SetBed_Status(const std::string& Value) = 0;
  virtual std::string GetAccount_Status() = 0;  // 41
  virtual void SetAccount_Status(const std::string& Value) = 0;
  virtual Ref<IHL7PL> GetPending_Location() = 0;  // 42
  virtual void SetPending_Location(const Ref<IHL7PL>& Value) = 0;
  virtual Ref<IHL7PL> GetPrior_Temp_Location() = 0;  // 43
  virtual void SetPrior_Temp_Location(const Ref<IHL7PL>& Value) = 0;
  // The start of the stay, with the end in field 45. An empty discharge date normally means the
  // patient is still present, so a length of stay must not be computed from it without a check.
  virtual std::string GetAdmit_Date() = 0;  // 44
  virtual void SetAdmit_Date(const std::string& Value) = 0;
  virtual std::string GetDischarge_Date() = 0;  // 45
  virtual void SetDischarge_Date(const std::string& Value) = 0;
  // Amounts in fields 46 to 49 are independent text values. The balance is not derived here from
  // charges, adjustments and payments, so changing one leaves the others for the caller to update.
  virtual std::string GetCurrent_Patient_Balance() = 0;  // 46
  virtual void SetCurrent_Patient_Balance(const std::string& Value) = 0;
  virtual std::string GetTotal_Charges() = 0;  // 47
  virtual void SetTotal_Charges(const std::string& Value) = 0;
  virtual std::string GetTotal_Adjustments() = 0;  // 48
  virtual void SetTotal_Adjustments(const std::string& Value) = 0;
  virtual std::string GetTotal_Payments() = 0;  // 49
  virtual void SetTotal_Payments(const std::string& Value) = 0;
  virtual Ref<IHL7CX> GetAlternate_Visit_ID() = 0;  // 50
  virtual void SetAlternate_Visit_ID(const Ref<IHL7CX>& Value) = 0;
  virtual std::string GetVisit_Indicator() = 0;  // 51
  virtual void SetVisit_Indicator(const std::string& Value) = 0;
  virtual int GetOther_Healthcare_ProviderCount() = 0;  // 52
  virtual Ref<IHL7XCN> GetOther_Healthcare_Provider(int Index) = 0;
  virtual void SetOther_Healthcare_Provider(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual void AddOther_Healthcare_Provider(const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetOther_Healthcare_Provider_List() = 0;
};

// Accompanies the answer to a query and says which query it is and how it went. The answering data
// follow in other segments.
class IQAK : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DD82CC80-376F-11D2-9803-006097A41EF8}"};
  // Must be the tag the query came with, in field 1 of IEQL, IERQ, ISPR or IVTQ, unchanged. The
  // asking side finds its open query by it.
  virtual std::string GetQuery_Tag() = 0;  // 1
  virtual void SetQuery_Tag(const std::string& Value) = 0;
  // Separates a query that worked from one that failed, and also success with data from success
  // without any. An empty answer should therefore be judged by this status and not taken for an
  // error.
  virtual std::string GetQuery_Response_Status() = 0;  // 2
  virtual void SetQuery_Response_Status(const std::string& Value) = 0;
};

// Defines a query by who, what and when: subjects in field 8, kinds of data in 9 and departments
// in 10. IQRF can follow it to narrow the selection further.
class IQRD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FB30C3C5-E988-41A5-9AAD-94671052C45D}"};
  virtual std::string GetQuery_Date_Time() = 0;  // 1
  virtual void SetQuery_Date_Time(const std::string& Value) = 0;
  virtual std::string GetQuery_Format_Code() = 0;  // 2
  virtual void SetQuery_Format_Code(const std::string& Value) = 0;
  virtual std::string GetQuery_Priority() = 0;  // 3
  virtual void SetQuery_Priority(const std::string& Value) = 0;
  // A query identifier chosen by the asking side and repeated in the answer. It serves the same
  // end as the Query_Tag of the other query segments, under another name.
  virtual std::string GetQuery_ID() = 0;  // 4
  virtual void SetQuery_ID(const std::string& Value) = 0;
  // Fields 5 and 6 belong together: the type says how the time is meant, before or later than it,
  // and the time gives the limit. One without the other does not define a deferral.
  virtual std::string GetDeferred_Response_Type() = 0;  // 5
  virtual void SetDeferred_Response_Type(const std::string& Value) = 0;
  virtual std::string GetDeferred_Response_Date_Time() = 0;  // 6
  virtual void SetDeferred_Response_Date_Time(const std::string& Value) = 0;
  // Limits how much is returned, as a quantity with its unit in one IHL7CQ. Ten lines and ten
  // pages differ by the unit alone, so read both parts.
  virtual Ref<IHL7CQ> GetQuantity_Limited_Request() = 0;  // 7
  virtual void SetQuantity_Limited_Request(const Ref<IHL7CQ>& Value) = 0;
  // The subjects asked about, often patients, given as IHL7XCN values. More than one may be named,
  // and an answer may then cover several people, so results must be sorted by subject.
  virtual int GetWho_Subject_FilterCount() = 0;  // 8
  virtual Ref<IHL7XCN> GetWho_Subject_Filter(int Index) = 0;
  virtual void SetWho_Subject_Filter(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetWho_Subject_Filter_List() = 0;
  virtual int GetWhat_Subject_FilterCount() = 0;  // 9
  virtual Ref<IHL7CE> GetWhat_Subject_Filter(int Index) = 0;
  virtual void SetWhat_Subject_Filter(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetWhat_Subject_Filter_List() = 0;
  virtual int GetWhat_Department_Data_CodeCount() = 0;  // 10
  virtual Ref<IHL7CE> GetWhat_Department_Data_Code(int Index) = 0;
  virtual void SetWhat_Department_Data_Code(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetWhat_Department_Data_Code_List() = 0;
  // Text items that refine the codes in the fields before. Like the other repeating fields of this
  // interface it has a list view, here an IHL7StringList.
  virtual int GetWhat_Data_Code_Value_QualCount() = 0;  // 11
  virtual std::string GetWhat_Data_Code_Value_Qual(int Index) = 0;
  virtual void SetWhat_Data_Code_Value_Qual(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetWhat_Data_Code_Value_Qual_List() = 0;
  virtual std::string GetQuery_Results_Level() = 0;  // 12
  virtual void SetQuery_Results_Level(const std::string& Value) = 0;
};

// Further filters for a query defined in IQRD, which comes first in the message. Apart from the
// two times in 2 and 3, the fields are repeating text without list views or Adds.
class IQRF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7EDCC760-3389-11D2-9803-006097A41EF8}"};
  virtual int GetWhere_Subject_FilterCount() = 0;  // 1
  virtual std::string GetWhere_Subject_Filter(int Index) = 0;
  virtual void SetWhere_Subject_Filter(int Index, const std::string& Value) = 0;
  // Start of the period asked about, with the end in field 3. Either may be empty, which leaves
  // that side of the period open, so a filter has to treat the two separately.
  virtual std::string GetWhen_Data_Start_Date_Time() = 0;  // 2
  virtual void SetWhen_Data_Start_Date_Time(const std::string& Value) = 0;
  virtual std::string GetWhen_Data_End_Date_Time() = 0;  // 3
  virtual void SetWhen_Data_End_Date_Time(const std::string& Value) = 0;
  virtual int GetWhat_User_QualifierCount() = 0;  // 4
  virtual std::string GetWhat_User_Qualifier(int Index) = 0;
  virtual void SetWhat_User_Qualifier(int Index, const std::string& Value) = 0;
  virtual int GetOther_QRY_Subject_FilterCount() = 0;  // 5
  virtual std::string GetOther_QRY_Subject_Filter(int Index) = 0;
  virtual void SetOther_QRY_Subject_Filter(int Index, const std::string& Value) = 0;
  // Says which kind of time the period in fields 2 and 3 refers to, for example collection or
  // report time. The same period can select different results under another qualifier.
  virtual int GetWhich_Date_Time_QualifierCount() = 0;  // 6
  virtual std::string GetWhich_Date_Time_Qualifier(int Index) = 0;
  virtual void SetWhich_Date_Time_Qualifier(int Index, const std::string& Value) = 0;
  virtual int GetWhich_Date_Time_Status_QualifierCount() = 0;  // 7
  virtual std::string GetWhich_Date_Time_Status_Qualifier(int Index) = 0;
  virtual void SetWhich_Date_Time_Status_Qualifier(int Index, const std::string& Value) = 0;
  virtual int GetDate_Time_Selection_QualifierCount() = 0;  // 8
  virtual std::string GetDate_Time_Selection_Qualifier(int Index) = 0;
  virtual void SetDate_Time_Selection_Qualifier(int Index, const std::string& Value) = 0;
};

// Describes the columns of a tabular answer. The rows follow in IRDT segments, which have no
// column names of their own, so this segment must be read and kept before the rows can be
// understood.
class IRDF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA8-369C-11D2-9803-006097A41EF8}"};
  // Text number that should agree with GetColumn_DescriptionCount. The interface does not keep
  // them equal: after adding a column, set this field too, for example to 4 when a fourth
  // description is added.
  virtual std::string GetNumber_Of_Columns_Per_Row() = 0;  // 1
  virtual void SetNumber_Of_Columns_Per_Row(const std::string& Value) = 0;
  virtual int GetColumn_DescriptionCount() = 0;  // 2
  virtual Ref<IHL7RCD> GetColumn_Description(int Index) = 0;
  virtual void SetColumn_Description(int Index, const Ref<IHL7RCD>& Value) = 0;
  // The order of calls is the order of the columns. The description added third has Index 2 and
  // describes the third value in each row.
  virtual void AddColumn_Description(const Ref<IHL7RCD>& Value) = 0;
};

// One row of a tabular answer, with a further segment for each further row. Meaning comes by
// position from the column descriptions in the IRDF before it.
class IRDT : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFAA-369C-11D2-9803-006097A41EF8}"};
  // Compare it with the number of columns declared in IRDF before reading, so that a short row is
  // not read past its end. The value at Index 2 belongs to the column description at Index 2.
  virtual int GetColumn_ValueCount() = 0;  // 1
  virtual std::string GetColumn_Value(int Index) = 0;
  virtual void SetColumn_Value(int Index, const std::string& Value) = 0;
};

// One referral of a patient, with status, validity and reasons. Dispositions and reasons repeat
// with list views; the external identifiers in field 11 repeat without one.
class IRF1 : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6B70CF57-7B51-446E-BF62-D2F582717465}"};
  virtual Ref<IHL7CE> GetReferral_Status() = 0;  // 1
  virtual void SetReferral_Status(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetReferral_Priority() = 0;  // 2
  virtual void SetReferral_Priority(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetReferral_Type() = 0;  // 3
  virtual void SetReferral_Type(const Ref<IHL7CE>& Value) = 0;
  virtual int GetReferral_DispositionCount() = 0;  // 4
  virtual Ref<IHL7CE> GetReferral_Disposition(int Index) = 0;
  virtual void SetReferral_Disposition(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetReferral_Disposition_List() = 0;
  virtual Ref<IHL7CE> GetReferral_Category() = 0;  // 5
  virtual void SetReferral_Category(const Ref<IHL7CE>& Value) = 0;
  // The identifier given by the side that started the referral. Field 11 collects those given by
  // others, so look here first when matching a reply to a referral sent out.
  virtual Ref<IHL7EI> GetOriginating_Referral_Identifier() = 0;  // 6
  virtual void SetOriginating_Referral_Identifier(const Ref<IHL7EI>& Value) = 0;
  // The period of validity runs from here to the expiry in field 8. Field 9 is the day the
  // referral was processed and has no bearing on whether it is valid on a given date.
  virtual std::string GetEffective_Date() = 0;  // 7
  virtual void SetEffective_Date(const std::string& Value) = 0;
  virtual std::string GetExpiration_Date() = 0;  // 8
  virtual void SetExpiration_Date(const std::string& Value) = 0;
  virtual std::string GetProcess_Date() = 0;  // 9
  virtual void SetProcess_Date(const std::string& Value) = 0;
  virtual int GetReferral_ReasonCount() = 0;  // 10
  virtual Ref<IHL7CE> GetReferral_Reason(int Index) = 0;
  virtual void SetReferral_Reason(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetReferral_Reason_List() = 0;
  virtual int GetExternal_Referral_IdentifierCount() = 0;  // 11
  virtual Ref<IHL7EI> GetExternal_Referral_Identifier(int Index) = 0;
  virtual void SetExternal_Referral_Identifier(int Index, const Ref<IHL7EI>& Value) = 0;
};

// Opens a group of resources within a scheduling message. The IAIS, IAIG, IAIL and IAIP segments
// that follow belong to it up to the next RGS, so their order in the message is what defines the
// group.
class IRGS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0FF50F75-9EDC-4889-B658-09A77C41226E}"};
  virtual std::string GetSet_ID_RGS() = 0;  // 1
  virtual void SetSet_ID_RGS(const std::string& Value) = 0;
  // Applies to the group, while the resource segments each have an action code of their own. A
  // change to one resource can leave the group itself unaltered.
  virtual std::string GetSegment_Action_Code() = 0;  // 2
  virtual void SetSegment_Action_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetResource_Group_ID() = 0;  // 3
  virtual void SetResource_Group_ID(const Ref<IHL7CE>& Value) = 0;
};

// One ingredient of a compound medication. A mixture of a base and two additives takes three of
// these segments, all belonging to the same order.
class IRXC : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F7BBFF50-8A49-4480-B076-1463176C0B42}"};
  virtual std::string GetRX_Component_Type() = 0;  // 1
  virtual void SetRX_Component_Type(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetComponent_Code() = 0;  // 2
  virtual void SetComponent_Code(const Ref<IHL7CE>& Value) = 0;
  // Amount (3, with units in 4) and strength (5, with units in 6) are different measures: the
  // first says how much goes in, the second how concentrated it is. Pairing an amount with the
  // strength's units would change the dose.
  virtual std::string GetComponent_Amount() = 0;  // 3
  virtual void SetComponent_Amount(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetComponent_Units() = 0;  // 4
  virtual void SetComponent_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetComponent_Strength() = 0;  // 5
  virtual void SetComponent_Strength(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetComponent_Strength_Units() = 0;  // 6
  virtual void SetComponent_Strength_Units(const Ref<IHL7CE>& Value) = 0;
};

// The medication order itself, placed after the IORC it belongs to. Codes and units are composites
// and quantities are text. The repeating fields have no list view or Add.
class IRXO : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7CA10BCE-1F7B-4A93-BC0C-B6A42600E24B}"};
  virtual Ref<IHL7CE> GetRequested_Give_Code() = 0;  // 1
  virtual void SetRequested_Give_Code(const Ref<IHL7CE>& Value) = 0;
  // The lower end of the dose, with the upper end in field 3 and the unit for both in 4. When a
  // fixed dose is ordered the maximum may be empty, which should be read as "same as the minimum"
  // or "not given", not as zero.
  virtual std::string GetRequested_Give_Amount_Minimum() = 0;  // 2
  virtual void SetRequested_Give_Amount_Minimum(const std::string& Value) = 0;
  virtual std::string GetRequested_Give_Amount_Maximum() = 0;  // 3
  virtual void SetRequested_Give_Amount_Maximum(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Give_Units() = 0;  // 4
  virtual void SetRequested_Give_Units(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Dosage_Form() = 0;  // 5
  virtual void SetRequested_Dosage_Form(const Ref<IHL7CE>& Value) = 0;
  // Meant for the pharmacy, while field 7 holds instructions for whoever gives the medication.
  // Both repeat as IHL7CE values, so nothing but the method called keeps the two audiences apart.
  virtual int GetProviders_Pharmacy_InstructionsCount() = 0;  // 6
  virtual Ref<IHL7CE> GetProviders_Pharmacy_Instructions(int Index) = 0;
  virtual void SetProviders_Pharmacy_Instructions(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual int GetProviders_Administration_InstructionsCount() = 0;  // 7
  virtual Ref<IHL7CE> GetProviders_Administration_Instructions(int Index) = 0;
  virtual void SetProviders_Administration_Instructions(int Index, const Ref<IHL7CE>& Value) = 0;
  // A composite type named after this field, RXO8. It is not the IHL7PL used for locations
  // elsewhere, so the two cannot be assigned to each other.
  virtual Ref<IHL7CM_RXO8> GetDeliver_to_Location() = 0;  // 8
  virtual void SetDeliver_to_Location(const Ref<IHL7CM_RXO8>& Value) = 0;
  virtual std::string GetAllow_Substitutions() = 0;  // 9
  virtual void SetAllow_Substitutions(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Dispense_Code() = 0;  // 10
  virtual void SetRequested_Dispense_Code(const Ref<IHL7CE>& Value) = 0;
  // The amount to hand out, in the units of field 12, as distinct from the dose in fields 2 to 4.
  // A dose of 1 tablet with 30 dispensed gives 1 in field 2 and 30 here.
  virtual std::string GetRequested_Dispense_Amount() = 0;  // 11
  virtual void SetRequested_Dispense_Amount(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Dispense_Units() = 0;  // 12
  virtual void SetRequested_Dispense_Units(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetNumber_of_Refills() = 0;  // 13
  virtual void SetNumber_of_Refills(const std::string& Value) = 0;
  // Despite the name, each item is an IHL7XCN and not a text number, and the field repeats. The
  // number has to be taken from a part of the composite.
  virtual int GetOrdering_Providers_DEA_NumberCount() = 0;  // 14
  virtual Ref<IHL7XCN> GetOrdering_Providers_DEA_Number(int Index) = 0;
  virtual void SetOrdering_Providers_DEA_Number(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual int GetPharmacist_Verifier_IDCount() = 0;  // 15
  virtual Ref<IHL7XCN> GetPharmacist_Verifier_ID(int Index) = 0;
  virtual void SetPharmacist_Verifier_ID(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual std::string GetNeeds_Human_Review() = 0;  // 16
  virtual void SetNeeds_Human_Review(const std::string& Value) = 0;
  virtual std::string GetRequested_Give_Per_Time_Unit() = 0;  // 17
  virtual void SetRequested_Give_Per_Time_Unit(const std::string& Value) = 0;
  // Strength with its units in field 19. It supplements the code in field 1 and is needed when
  // that code does not already fix the strength.
  virtual std::string GetRequested_Give_Strength() = 0;  // 18
  virtual void SetRequested_Give_Strength(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Give_Strength_Units() = 0;  // 19
  virtual void SetRequested_Give_Strength_Units(const Ref<IHL7CE>& Value) = 0;
  virtual int GetIndicationCount() = 0;  // 20
  virtual Ref<IHL7CE> GetIndication(int Index) = 0;
  virtual void SetIndication(int Index, const Ref<IHL7CE>& Value) = 0;
  // How fast the medication is given, with units in field 22. Field 17 gives the time unit for the
  // dose instead, so a rate must not be built from parts of both.
  virtual std::string GetRequested_Give_Rate_Amount() = 0;  // 21
  virtual void SetRequested_Give_Rate_Amount(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetRequested_Give_Rate_Units() = 0;  // 22
  virtual void SetRequested_Give_Rate_Units(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CQ> GetTotal_Daily_Dose() = 0;  // 23
  virtual void SetTotal_Daily_Dose(const Ref<IHL7CQ>& Value) = 0;
};

// How a medication reaches the body: route, site, device and method. The fields are single, so an
// order that allows two routes has two RXR segments.
class IRXR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A892C59E-CAA6-48CA-86A9-95E699162744}"};
  virtual Ref<IHL7CE> GetRoute() = 0;  // 1
  virtual void SetRoute(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetSite() = 0;  // 2
  virtual void SetSite(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAdministration_Device() = 0;  // 3
  virtual void SetAdministration_Device(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAdministration_Method() = 0;  // 4
  virtual void SetAdministration_Method(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetRouting_Instruction() = 0;  // 5
  virtual void SetRouting_Instruction(const Ref<IHL7CE>& Value) = 0;
};

// A scheduled appointment, as opposed to the request in IARQ. Numbers agree with that interface up
// to field 10. From 11 on this segment has timing and filler contacts of its own, so compare names
// and numbers before copying.
class ISCH : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9DB1ABFE-3B12-4A87-ADCE-52D5180B2189}"};
  virtual Ref<IHL7EI> GetPlacer_Appointment_ID() = 0;  // 1
  virtual void SetPlacer_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetFiller_Appointment_ID() = 0;  // 2
  virtual void SetFiller_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual std::string GetOccurrence_Number() = 0;  // 3
  virtual void SetOccurrence_Number(const std::string& Value) = 0;
  virtual Ref<IHL7EI> GetPlacer_Group_Number() = 0;  // 4
  virtual void SetPlacer_Group_Number(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7CE> GetSchedule_ID() = 0;  // 5
  virtual void SetSchedule_ID(const Ref<IHL7CE>& Value) = 0;
  // Matches Request_Event_Reason in IARQ by number and type, under a shorter name. It explains why
  // this message was sent, while field 7 explains why the appointment exists.
  virtual Ref<IHL7CE> GetEvent_Reason() = 0;  // 6
  virtual void SetEvent_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Reason() = 0;  // 7
  virtual void SetAppointment_Reason(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Type() = 0;  // 8
  virtual void SetAppointment_Type(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetAppointment_Duration() = 0;  // 9
  virtual void SetAppointment_Duration(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetAppointment_Duration_Units() = 0;  // 10
  virtual void SetAppointment_Duration_Units(const Ref<IHL7CE>& Value) = 0;
  // Repeats an IHL7TQ for each timing of the appointment. There is no list view for it, unlike the
  // contact persons that follow. A recurring appointment may need each repetition read, not just
  // Index 0.
  virtual int GetAppointment_Timing_QuantityCount() = 0;  // 11
  virtual Ref<IHL7TQ> GetAppointment_Timing_Quantity(int Index) = 0;
  virtual void SetAppointment_Timing_Quantity(int Index, const Ref<IHL7TQ>& Value) = 0;
  virtual int GetPlacer_Contact_PersonCount() = 0;  // 12
  virtual Ref<IHL7XCN> GetPlacer_Contact_Person(int Index) = 0;
  virtual void SetPlacer_Contact_Person(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetPlacer_Contact_Person_List() = 0;
  // A single number for the placer's contact, while IARQ allows several and has a list view.
  // Anything beyond one number from the request finds no place here.
  virtual Ref<IHL7XTN> GetPlacer_Contact_Phone_Number() = 0;  // 13
  virtual void SetPlacer_Contact_Phone_Number(const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XAD> GetPlacer_Contact_Address() = 0;  // 14
  virtual void SetPlacer_Contact_Address(const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7PL> GetPlacer_Contact_Location() = 0;  // 15
  virtual void SetPlacer_Contact_Location(const Ref<IHL7PL>& Value) = 0;
  virtual int GetFiller_Contact_PersonCount() = 0;  // 16
  virtual Ref<IHL7XCN> GetFiller_Contact_Person(int Index) = 0;
  virtual void SetFiller_Contact_Person(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetFiller_Contact_Person_List() = 0;
  virtual Ref<IHL7XTN> GetFiller_Contact_Phone_Number() = 0;  // 17
  virtual void SetFiller_Contact_Phone_Number(const Ref<IHL7XTN>& Value) = 0;
  // The filler's address repeats while the placer's address in field 14 is single. The two contact
  // blocks look parallel but need different calls.
  virtual int GetFiller_Contact_AddressCount() = 0;  // 18
  virtual Ref<IHL7XAD> GetFiller_Contact_Address(int Index) = 0;
  virtual void SetFiller_Contact_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetFiller_Contact_Address_List() = 0;
  virtual Ref<IHL7PL> GetFiller_Contact_Location() = 0;  // 19
  virtual void SetFiller_Contact_Location(const Ref<IHL7PL>& Value) = 0;
  // Spelled Entered_by with a small b, in this and the two following fields. IARQ writes
  // Entered_By, so the names do not carry over.
  virtual Ref<IHL7XCN> GetEntered_by_Person() = 0;  // 20
  virtual void SetEntered_by_Person(const Ref<IHL7XCN>& Value) = 0;
  virtual int GetEntered_by_Phone_NumberCount() = 0;  // 21
  virtual Ref<IHL7XTN> GetEntered_by_Phone_Number(int Index) = 0;
  virtual void SetEntered_by_Phone_Number(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetEntered_by_Phone_Number_List() = 0;
  virtual Ref<IHL7PL> GetEntered_by_Location() = 0;  // 22
  virtual void SetEntered_by_Location(const Ref<IHL7PL>& Value) = 0;
  virtual Ref<IHL7EI> GetParent_Placer_Appointment_ID() = 0;  // 23
  virtual void SetParent_Placer_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  virtual Ref<IHL7EI> GetParent_Filler_Appointment_ID() = 0;  // 24
  virtual void SetParent_Filler_Appointment_ID(const Ref<IHL7EI>& Value) = 0;
  // The state of the appointment as the filler sees it, at field 25. IAIS, IAIG, IAIL and IAIP
  // have a status of the same name for their single resource, which can differ from this overall
  // one.
  virtual Ref<IHL7CE> GetFiller_Status_Code() = 0;  // 25
  virtual void SetFiller_Status_Code(const Ref<IHL7CE>& Value) = 0;
};

// A query answered by running a stored procedure on the other side. The name in field 3 selects
// the procedure and field 4 supplies its parameters.
class ISPR : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA9-369C-11D2-9803-006097A41EF8}"};
  virtual std::string GetQuery_Tag() = 0;  // 1
  virtual void SetQuery_Tag(const std::string& Value) = 0;
  virtual std::string GetQuery_Response_Format_Code() = 0;  // 2
  virtual void SetQuery_Response_Format_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetStored_Procedure_Name() = 0;  // 3
  virtual void SetStored_Procedure_Name(const Ref<IHL7CE>& Value) = 0;
  virtual int GetInput_ParameterCount() = 0;  // 4
  virtual Ref<IHL7QIP> GetInput_Parameter(int Index) = 0;
  virtual void SetInput_Parameter(int Index, const Ref<IHL7QIP>& Value) = 0;
  // Appends a parameter after the present ones, so the call order is the order in the message.
  // IERQ has the same method for its field 3, with the same IHL7QIP type, so one builder function
  // can fill either through a template.
  virtual void AddInput_Parameter(const Ref<IHL7QIP>& Value) = 0;
};

// One staff member. The first field is the record's key, which links this segment to the master
// file entry in IMFE. Field shapes are mixed: identifiers, phones and departments repeat with list
// views, while activation dates repeat without one.
class ISTF : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C158068A-B1C3-41F3-8EBA-D65500449B2A}"};
  // Should equal the key in field 4 of the IMFE that announces this record. If they differ, a
  // receiver may file the details under another person than the one announced.
  virtual Ref<IHL7CE> GetPrimary_Key_Value_STF() = 0;  // 1
  virtual void SetPrimary_Key_Value_STF(const Ref<IHL7CE>& Value) = 0;
  virtual int GetStaff_ID_CodeCount() = 0;  // 2
  virtual Ref<IHL7CX> GetStaff_ID_Code(int Index) = 0;
  virtual void SetStaff_ID_Code(int Index, const Ref<IHL7CX>& Value) = 0;
  virtual Ref<IHL7CXList> GetStaff_ID_Code_List() = 0;
  // Single here, while the patient's name in IPID repeats. No count or Index is involved.
  virtual Ref<IHL7XPN> GetStaff_Name() = 0;  // 3
  virtual void SetStaff_Name(const Ref<IHL7XPN>& Value) = 0;
  virtual int GetStaff_TypeCount() = 0;  // 4
  virtual std::string GetStaff_Type(int Index) = 0;
  virtual void SetStaff_Type(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetStaff_Type_List() = 0;
  virtual std::string GetSex() = 0;  // 5
  virtual void SetSex(const std::string& Value) = 0;
  virtual std::string GetDate_Time_of_Birth() = 0;  // 6
  virtual void SetDate_Time_of_Birth(const std::string& Value) = 0;
  // Current state of the staff member as text. The dates in fields 12 and 13 record when it
  // changed, and setting this flag does not add a date there.
  virtual std::string GetActive_Inactive_Flag() = 0;  // 7
  virtual void SetActive_Inactive_Flag(const std::string& Value) = 0;
  virtual int GetDepartmentCount() = 0;  // 8
  virtual Ref<IHL7CE> GetDepartment(int Index) = 0;
  virtual void SetDepartment(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetDepartment_List() = 0;
  virtual int GetServiceCount() = 0;  // 9
  virtual Ref<IHL7CE> GetService(int Index) = 0;
  virtual void SetService(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetService_List() = 0;
  virtual int GetPhoneCount() = 0;  // 10
  virtual Ref<IHL7XTN> GetPhone(int Index) = 0;
  virtual void SetPhone(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetPhone_List() = 0;
  virtual int GetOffice_Home_AddressCount() = 0;  // 11
  virtual Ref<IHL7XAD> GetOffice_Home_Address(int Index) = 0;
  virtual void SetOffice_Home_Address(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetOffice_Home_Address_List() = 0;
  // Each item is an IHL7CM_STF, the same type as in field 13, because a date here is tied to an
  // institution. Neither field has a list view, so match activation and inactivation by the
  // institution and not by equal index.
  virtual int GetActivation_DateCount() = 0;  // 12
  virtual Ref<IHL7CM_STF> GetActivation_Date(int Index) = 0;
  virtual void SetActivation_Date(int Index, const Ref<IHL7CM_STF>& Value) = 0;
  virtual int GetInactivation_DateCount() = 0;  // 13
  virtual Ref<IHL7CM_STF> GetInactivation_Date(int Index) = 0;
  virtual void SetInactivation_Date(int Index, const Ref<IHL7CM_STF>& Value) = 0;
  virtual int GetBackup_Person_IDCount() = 0;  // 14
  virtual Ref<IHL7CE> GetBackup_Person_ID(int Index) = 0;
  virtual void SetBackup_Person_ID(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetBackup_Person_ID_List() = 0;
  // Plain text items with an IHL7StringList view. The getter returns a copy, so an altered address
  // goes back through the setter with its Index.
  virtual int GetE_mail_AddressCount() = 0;  // 15
  virtual std::string GetE_mail_Address(int Index) = 0;
  virtual void SetE_mail_Address(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetE_mail_Address_List() = 0;
  // Text here, but an IHL7CE in ICTD and IPRD under the same name. Code that handles the preferred
  // contact for all three needs a conversion.
  virtual std::string GetPreferred_Method_of_Contact() = 0;  // 16
  virtual void SetPreferred_Method_of_Contact(const std::string& Value) = 0;
  virtual std::string GetMarital_Status() = 0;  // 17
  virtual void SetMarital_Status(const std::string& Value) = 0;
  virtual std::string GetJob_Title() = 0;  // 18
  virtual void SetJob_Title(const std::string& Value) = 0;
  // An IHL7JCC composite, while IIN2 has plain text for its Job_Code_Class. The title in field 18
  // is separate and is text in both.
  virtual Ref<IHL7JCC> GetJob_Code_Class() = 0;  // 19
  virtual void SetJob_Code_Class(const Ref<IHL7JCC>& Value) = 0;
  virtual std::string GetEmployment_Status() = 0;  // 20
  virtual void SetEmployment_Status(const std::string& Value) = 0;
  virtual std::string GetAdditional_Insured_on_Auto() = 0;  // 21
  virtual void SetAdditional_Insured_on_Auto(const std::string& Value) = 0;
  virtual Ref<IHL7DLN> GetDrivers_License_Staff() = 0;  // 22
  virtual void SetDrivers_License_Staff(const Ref<IHL7DLN>& Value) = 0;
  virtual std::string GetCopy_Auto_Ins() = 0;  // 23
  virtual void SetCopy_Auto_Ins(const std::string& Value) = 0;
  virtual std::string GetAuto_Ins_Expires() = 0;  // 24
  virtual void SetAuto_Ins_Expires(const std::string& Value) = 0;
  virtual std::string GetDate_Last_DMV_Review() = 0;  // 25
  virtual void SetDate_Last_DMV_Review(const std::string& Value) = 0;
  virtual std::string GetDate_Next_DMV_Review() = 0;  // 26
  virtual void SetDate_Next_DMV_Review(const std::string& Value) = 0;
};

// Asks for results to be sent again or to another place, with the same who, what and department
// filters as IQRD. The three filter fields have an Add and no list view, the reverse of IQRD,
// where they have a list view and no Add.
class IURD : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{7EDCC761-3389-11D2-9803-006097A41EF8}"};
  virtual std::string GetRU_Date_Time() = 0;  // 1
  virtual void SetRU_Date_Time(const std::string& Value) = 0;
  virtual std::string GetReport_Priority() = 0;  // 2
  virtual void SetReport_Priority(const std::string& Value) = 0;
  virtual int GetRU_Who_Subject_DefinitionCount() = 0;  // 3
  virtual Ref<IHL7XCN> GetRU_Who_Subject_Definition(int Index) = 0;
  virtual void SetRU_Who_Subject_Definition(int Index, const Ref<IHL7XCN>& Value) = 0;
  // Names one more person whose results are wanted. Starting from an empty field, two calls leave
  // indexes 0 and 1 filled.
  virtual void AddRU_Who_Subject_Definition(const Ref<IHL7XCN>& Value) = 0;
  virtual int GetRU_What_Subject_DefinitionCount() = 0;  // 4
  virtual Ref<IHL7CE> GetRU_What_Subject_Definition(int Index) = 0;
  virtual void SetRU_What_Subject_Definition(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual void AddRU_What_Subject_Definition(const Ref<IHL7CE>& Value) = 0;
  virtual int GetRU_What_Department_CodeCount() = 0;  // 5
  virtual Ref<IHL7CE> GetRU_What_Department_Code(int Index) = 0;
  virtual void SetRU_What_Department_Code(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual void AddRU_What_Department_Code(const Ref<IHL7CE>& Value) = 0;
  // Repeating text without an Add, unlike fields 3 to 5 of this segment. The places are set by
  // index.
  virtual int GetRU_Display_Print_LocationsCount() = 0;  // 6
  virtual std::string GetRU_Display_Print_Locations(int Index) = 0;
  virtual void SetRU_Display_Print_Locations(int Index, const std::string& Value) = 0;
  virtual std::string GetRU_Results_Level() = 0;  // 7
  virtual void SetRU_Results_Level(const std::string& Value) = 0;
};

// A query against a virtual table: field 4 names the table and field 5 holds the conditions on it.
// The answer comes as columns and rows in IRDF and IRDT.
class IVTQ : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B26AAFA7-369C-11D2-9803-006097A41EF8}"};
  virtual std::string GetQuery_Tag() = 0;  // 1
  virtual void SetQuery_Tag(const std::string& Value) = 0;
  virtual std::string GetQuery_Response_Format_Code() = 0;  // 2
  virtual void SetQuery_Response_Format_Code(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetVT_Query_Name() = 0;  // 3
  virtual void SetVT_Query_Name(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetVirtual_Table_Name() = 0;  // 4
  virtual void SetVirtual_Table_Name(const Ref<IHL7CE>& Value) = 0;
  // Each repetition is one condition as an IHL7QSC. In HL7 a condition also says how it joins the
  // next one, so the order of repetitions affects the result and must be kept when copying.
  virtual int GetSelection_CriteriaCount() = 0;  // 5
  virtual Ref<IHL7QSC> GetSelection_Criteria(int Index) = 0;
  virtual void SetSelection_Criteria(int Index, const Ref<IHL7QSC>& Value) = 0;
  // Puts a condition at the end. Because conditions are linked to their neighbours by position,
  // inserting in the middle cannot be done by this call; the later items would have to be
  // rewritten by index.
  virtual void AddSelection_Criteria(const Ref<IHL7QSC>& Value) = 0;
};

// A Z segment, which in HL7 means its layout is agreed between the parties and not found in the
// standard, so these numbers are the definition. It describes a practice: identity, keys, doctors,
// servers, addresses and the formats it accepts. Repeating fields have list views, apart from
// field 13.
class IZDL : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{4C349211-032E-4D69-9FBB-442C12A25892}"};
  virtual std::string GetPractice_name() = 0;  // 1
  virtual void SetPractice_name(const std::string& Value) = 0;
  // An IHL7HD, the type the message header uses for applications and facilities, so a value from
  // IMSH can be passed to this setter directly. Field 27 keeps earlier identifiers of the same
  // type.
  virtual Ref<IHL7HD> GetPractice_ID() = 0;  // 2
  virtual void SetPractice_ID(const Ref<IHL7HD>& Value) = 0;
  virtual std::string GetEncryption_Type() = 0;  // 3
  virtual void SetEncryption_Type(const std::string& Value) = 0;
  virtual std::string GetKey_name() = 0;  // 4
  virtual void SetKey_name(const std::string& Value) = 0;
  virtual std::string GetVersion_Number() = 0;  // 5
  virtual void SetVersion_Number(const std::string& Value) = 0;
  // The finger print and the two key IDs in fields 7 and 8 are stored beside the key in field 9,
  // not computed from it here. Whoever replaces the key has to set them anew, or they will
  // describe the old one.
  virtual std::string GetKey_Finger_Print() = 0;  // 6
  virtual void SetKey_Finger_Print(const std::string& Value) = 0;
  virtual std::string GetKeyIDA() = 0;  // 7
  virtual void SetKeyIDA(const std::string& Value) = 0;
  virtual std::string GetKeyIDB() = 0;  // 8
  virtual void SetKeyIDB(const std::string& Value) = 0;
  virtual std::string GetPGP_Public_Key() = 0;  // 9
  virtual void SetPGP_Public_Key(const std::string& Value) = 0;
  // The doctors of the practice as repeating IHL7XCN values. The name is plural, but GetDoctors
  // still returns one item for an Index; the whole set comes from GetDoctors_List.
  virtual int GetDoctorsCount() = 0;  // 10
  virtual Ref<IHL7XCN> GetDoctors(int Index) = 0;
  virtual void SetDoctors(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetDoctors_List() = 0;
  virtual Ref<IHL7CE> GetServer_Type() = 0;  // 11
  virtual void SetServer_Type(const Ref<IHL7CE>& Value) = 0;
  virtual int GetEmail_AddressCount() = 0;  // 12
  virtual std::string GetEmail_Address(int Index) = 0;
  virtual void SetEmail_Address(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetEmail_Address_List() = 0;
  // Count, getter and setter carry the field number instead of a name, so 13 is part of the
  // identifier and not an index: GetField_13(0) is repetition 1 of field 13. The field has no list
  // view.
  virtual int GetField_13Count() = 0;  // 13
  virtual std::string GetField_13(int Index) = 0;
  virtual void SetField_13(int Index, const std::string& Value) = 0;
  // A composite of its own type, IHL7EMD, and single, while the addresses in field 12 repeat. One
  // configuration therefore stands beside any number of addresses.
  virtual Ref<IHL7EMD> GetEmail_Config() = 0;  // 14
  virtual void SetEmail_Config(const Ref<IHL7EMD>& Value) = 0;
  virtual int GetAddressCount() = 0;  // 15
  virtual Ref<IHL7XAD> GetAddress(int Index) = 0;
  virtual void SetAddress(int Index, const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7XADList> GetAddress_List() = 0;
  virtual int GetPhoneCount() = 0;  // 16
  virtual Ref<IHL7XTN> GetPhone(int Index) = 0;
  virtual void SetPhone(int Index, const Ref<IHL7XTN>& Value) = 0;
  virtual Ref<IHL7XTNList> GetPhone_List() = 0;
  virtual int GetContact_PersonCount() = 0;  // 17
  virtual Ref<IHL7XPN> GetContact_Person(int Index) = 0;
  virtual void SetContact_Person(int Index, const Ref<IHL7XPN>& Value) = 0;
  virtual Ref<IHL7XPNList> GetContact_Person_List() = 0;
  virtual std::string GetPrinted_Reports() = 0;  // 18
  virtual void SetPrinted_Reports(const std::string& Value) = 0;
  // A yes-or-no matter held as text, not as a bool. Compare it with the expected text; an empty
  // string is neither of the two answers and needs a decision of its own. Fields 32 and 33 work in
  // the same way.
  virtual std::string GetIs_Active() = 0;  // 19
  virtual void SetIs_Active(const std::string& Value) = 0;
  virtual int GetServices_OfferedCount() = 0;  // 20
  virtual Ref<IHL7CE> GetServices_Offered(int Index) = 0;
  virtual void SetServices_Offered(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetServices_Offered_List() = 0;
  virtual int GetCompany_DetailsCount() = 0;  // 21
  virtual Ref<IHL7CE> GetCompany_Details(int Index) = 0;
  virtual void SetCompany_Details(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetCompany_Details_List() = 0;
  // Single, and separate from the repeating addresses in field 15. Post may go to a place that is
  // not among those, so do not replace it by GetAddress(0) without a check.
  virtual Ref<IHL7XAD> GetPostal_Address() = 0;  // 22
  virtual void SetPostal_Address(const Ref<IHL7XAD>& Value) = 0;
  virtual Ref<IHL7CE> GetServer_Version() = 0;  // 23
  virtual void SetServer_Version(const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CE> GetHosted_By() = 0;  // 24
  virtual void SetHosted_By(const Ref<IHL7CE>& Value) = 0;
  // Keys of the practice as text items, with those of single people in field 26. Both have their
  // own count and list view, and the index in one says nothing about the index in the other.
  virtual int GetPKI_Facility_KeysCount() = 0;  // 25
  virtual std::string GetPKI_Facility_Keys(int Index) = 0;
  virtual void SetPKI_Facility_Keys(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetPKI_Facility_Keys_List() = 0;
  virtual int GetPKI_Individual_KeysCount() = 0;  // 26
  virtual std::string GetPKI_Individual_Keys(int Index) = 0;
  virtual void SetPKI_Individual_Keys(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetPKI_Individual_Keys_List() = 0;
  // Identifiers the practice had before, for recognising messages that still use one. When
  // matching a sender, test field 2 first and then go through these up to the count.
  virtual int GetOld_Practice_IDsCount() = 0;  // 27
  virtual Ref<IHL7HD> GetOld_Practice_IDs(int Index) = 0;
  virtual void SetOld_Practice_IDs(int Index, const Ref<IHL7HD>& Value) = 0;
  virtual Ref<IHL7HDList> GetOld_Practice_IDs_List() = 0;
  // The format and its version are separate fields, 28 as a composite and 29 as text. A change of
  // format normally calls for both setters.
  virtual Ref<IHL7CE> GetData_Format() = 0;  // 28
  virtual void SetData_Format(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetData_Version() = 0;  // 29
  virtual void SetData_Version(const std::string& Value) = 0;
  virtual std::string GetTunnel_Messages() = 0;  // 30
  virtual void SetTunnel_Messages(const std::string& Value) = 0;
  virtual Ref<IHL7CE> GetEMAIL_Enveloping_Format() = 0;  // 31
  virtual void SetEMAIL_Enveloping_Format(const Ref<IHL7CE>& Value) = 0;
  virtual std::string GetWant_RP_Images() = 0;  // 32
  virtual void SetWant_RP_Images(const std::string& Value) = 0;
  virtual std::string GetIs_Proxied() = 0;  // 33
  virtual void SetIs_Proxied(const std::string& Value) = 0;
};

// A Z segment about a user's access: level, keys, the practice concerned and the period, along
// with configuration text. As with IZDL, the field numbers are defined by the agreement between
// the parties and cannot be checked against the HL7 standard.
class IZUA : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{90FC8F60-C650-43AE-86F6-83A21A7E2F1B}"};
  // Named UserLevel with a capital L, while IZUS has Userlevel for its field 8. Both are text, but
  // the accessor names differ for the compiler.
  virtual std::string GetUserLevel() = 0;  // 1
  virtual void SetUserLevel(const std::string& Value) = 0;
  virtual int GetEmail_AddressCount() = 0;  // 2
  virtual std::string GetEmail_Address(int Index) = 0;
  virtual void SetEmail_Address(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetEmail_Address_List() = 0;
  virtual std::string GetPGP_Public_Key() = 0;  // 3
  virtual void SetPGP_Public_Key(const std::string& Value) = 0;
  virtual std::string GetSecurity_Token() = 0;  // 4
  virtual void SetSecurity_Token(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetServer_ID() = 0;  // 5
  virtual void SetServer_ID(const Ref<IHL7HD>& Value) = 0;
  // Start of a period that ends with field 7, both as text. A check of whether a moment falls
  // inside must bring the values to the same precision and settle what an empty end means.
  virtual std::string GetStart_Timestamp() = 0;  // 6
  virtual void SetStart_Timestamp(const std::string& Value) = 0;
  virtual std::string GetEnd_Timestamp() = 0;  // 7
  virtual void SetEnd_Timestamp(const std::string& Value) = 0;
  virtual std::string GetApplication() = 0;  // 8
  virtual void SetApplication(const std::string& Value) = 0;
  virtual std::string GetApplication_Style() = 0;  // 9
  virtual void SetApplication_Style(const std::string& Value) = 0;
  virtual std::string GetGNUPG_Public_Key() = 0;  // 10
  virtual void SetGNUPG_Public_Key(const std::string& Value) = 0;
  virtual std::string GetPKI_Keyname() = 0;  // 11
  virtual void SetPKI_Keyname(const std::string& Value) = 0;
  virtual Ref<IHL7HD> GetLocal_Practice_ID() = 0;  // 12
  virtual void SetLocal_Practice_ID(const Ref<IHL7HD>& Value) = 0;
  virtual int GetPractitionersCount() = 0;  // 13
  virtual Ref<IHL7XCN> GetPractitioners(int Index) = 0;
  virtual void SetPractitioners(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetPractitioners_List() = 0;
  // Practices left out, as IHL7HD values with a list view. To test one practice, compare it with
  // each item; a count of 0 means that none is excluded.
  virtual int GetExcluded_PracticesCount() = 0;  // 14
  virtual Ref<IHL7HD> GetExcluded_Practices(int Index) = 0;
  virtual void SetExcluded_Practices(int Index, const Ref<IHL7HD>& Value) = 0;
  virtual Ref<IHL7HDList> GetExcluded_Practices_List() = 0;
  virtual int GetField_15Count() = 0;  // 15
  virtual std::string GetField_15(int Index) = 0;
  virtual void SetField_15(int Index, const std::string& Value) = 0;
  virtual std::string GetINI_File_Entries() = 0;  // 16
  virtual void SetINI_File_Entries(const std::string& Value) = 0;
  // The field's own name already ends in _List, so GetAuxillary_Config_Filename_List with an Index
  // returns one text item, not a list. Its count is GetAuxillary_Config_Filename_ListCount.
  virtual int GetAuxillary_Config_Filename_ListCount() = 0;  // 17
  virtual std::string GetAuxillary_Config_Filename_List(int Index) = 0;
  virtual void SetAuxillary_Config_Filename_List(int Index, const std::string& Value) = 0;
  // The list view, hence the doubled ending: the suffix _List is added to a name that ends in
  // _List. Dropping one of them calls the indexed getter, which does not compile without an
  // argument.
  virtual Ref<IHL7StringList> GetAuxillary_Config_Filename_List_List() = 0;
  // File contents, with the names in field 17. The two are separate repeating fields with separate
  // counts, so name and data go together by equal Index if the writer kept that order; compare the
  // counts before pairing them.
  virtual int GetAuxillary_Config_File_Data_ListCount() = 0;  // 18
  virtual std::string GetAuxillary_Config_File_Data_List(int Index) = 0;
  virtual void SetAuxillary_Config_File_Data_List(int Index, const std::string& Value) = 0;
  virtual Ref<IHL7StringList> GetAuxillary_Config_File_Data_List_List() = 0;
};

// A Z segment about one user: key, applications, level, providers and registration. Its numbering
// is unrelated to IZUA even where names agree: Start_Timestamp is field 4 here and 6 there.
class IZUS : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B33F6E46-B8F7-4C29-9741-33E70D0A6095}"};
  virtual std::string GetEncryption_Key_Name() = 0;  // 1
  virtual void SetEncryption_Key_Name(const std::string& Value) = 0;
  virtual std::string GetEncryption_Type() = 0;  // 2
  virtual void SetEncryption_Type(const std::string& Value) = 0;
  virtual std::string GetPublic_Key() = 0;  // 3
  virtual void SetPublic_Key(const std::string& Value) = 0;
  virtual std::string GetStart_Timestamp() = 0;  // 4
  virtual void SetStart_Timestamp(const std::string& Value) = 0;
  // Time of the last change, as text. The other setters of this interface are separate calls, and
  // a caller that edits the record should set this field as well.
  virtual std::string GetLast_Edit() = 0;  // 5
  virtual void SetLast_Edit(const std::string& Value) = 0;
  virtual std::string GetVersion_Number() = 0;  // 6
  virtual void SetVersion_Number(const std::string& Value) = 0;
  // One coded item for each application. The name is plural, yet GetApplications answers a single
  // item; use the list view for all of them.
  virtual int GetApplicationsCount() = 0;  // 7
  virtual Ref<IHL7CE> GetApplications(int Index) = 0;
  virtual void SetApplications(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetApplications_List() = 0;
  virtual std::string GetUserlevel() = 0;  // 8
  virtual void SetUserlevel(const std::string& Value) = 0;
  // Text in field 9, handed over and taken as given: the signature asks for a string and has no
  // separate step for a clear password. What is passed in should therefore already be the hash.
  virtual std::string GetPassword_hash() = 0;  // 9
  virtual void SetPassword_hash(const std::string& Value) = 0;
  virtual int GetProvidersCount() = 0;  // 10
  virtual Ref<IHL7XCN> GetProviders(int Index) = 0;
  virtual void SetProviders(int Index, const Ref<IHL7XCN>& Value) = 0;
  virtual Ref<IHL7XCNList> GetProviders_List() = 0;
  virtual std::string GetRegistered_By() = 0;  // 11
  virtual void SetRegistered_By(const std::string& Value) = 0;
  // A reference by identifier to a practice described in an IZDL segment, with the same IHL7HD
  // type as its Practice_ID. Compare the parts of the two values to find the matching practice.
  virtual Ref<IHL7HD> GetUser_ZDL_ID() = 0;  // 12
  virtual void SetUser_ZDL_ID(const Ref<IHL7HD>& Value) = 0;
  // Coded properties of the key named in field 1, in any number. They are kept apart from the key
  // in field 3, so replacing the key leaves the old properties in place until they are set again.
  virtual int GetKey_PropertiesCount() = 0;  // 13
  virtual Ref<IHL7CE> GetKey_Properties(int Index) = 0;
  virtual void SetKey_Properties(int Index, const Ref<IHL7CE>& Value) = 0;
  virtual Ref<IHL7CEList> GetKey_Properties_List() = 0;
  virtual std::string GetNotes() = 0;  // 14
  virtual void SetNotes(const std::string& Value) = 0;
};

}  // namespace qv
