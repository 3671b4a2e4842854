// Messages laid out as the public HL7 v2.3.1 structures give them (ADT^A01,
// REF^I12, ORU^R01, MFN^M10, SIU^S12, SRM^S01, PPR^PC1), with every field of the
// insurance, diagnosis, observation master, scheduling and patient-care
// segments filled, and the server-update and practice-profile records.
#pragma once

#include <string>

#include "hl7types_test_support.h"

namespace qv::test {

// Supplies segment texts that the tests join into messages with Lines and then parse. The long
// segments are built by SegmentText from pairs of field number and value; the short ones are plain
// constants. All use the separators that Msh declares: bar for fields, caret for components, tilde
// for repetitions and ampersand for subcomponents. None of the pieces carries its own line end,
// because Lines adds it. The tests expect many of these values literally, so a changed value or
// repetition count can break a test elsewhere.
inline std::string Msh(const std::string& Type) {
  // The bar after MSH is itself field 1, so the separators are field 2 and Type lands in field 9,
  // followed by the control ID, P and the version.
  return "MSH|^~\\&|QV|CLINIC^1.2.36.1^ISO|LAB|HOSPITAL|20080731153200||" + Type + "|MSG0001|P|2.3.1";
}

// Ends each segment with a carriage return, the last one included, as HL7 v2 requires. Two
// segments A and B become A, return, B, return; an empty list gives an empty string.
inline std::string Lines(std::initializer_list<std::string> Segments) {
  std::string out;
  for (const auto& s : Segments) out += s + "\r";
  return out;
}

// Being inline, this constant and the others below are one object shared by all the source files
// that include the header.
inline const std::string kPID = "PID|1||PAT1234^^^CLINIC^MR||JONES^WILLIAM^A||19610615|M";

// Fills fields 1 to 72 without a gap, so a getter that reads a neighbouring field gets a visibly
// wrong value. Repeating fields hold two or three values, such as the three organisations in field
// 69, which lets counts and later repetitions be checked.
inline std::string IN2Text() {
  return SegmentText(
      "IN2",
      {{1, "EMP1^^^EMPLOYER^EI~EMP2^^^EMPLOYER^EI"}, {2, "123456789"}, {3, "E1^BOSS^JOHN~E2^BOSS^JANE"},
       {4, "EID"}, {5, "CL1~CL2"}, {6, "MC1234"}, {7, "JONES^MARY~JONES^M"}, {8, "MCN1"}, {9, "SMITH^JOHN"},
       {10, "MIL1"}, {11, "DEP^Dependent^L"}, {12, "ORG"}, {13, "STA"}, {14, "SVC"}, {15, "RNK"}, {16, "ACT"},
       {17, "19900101"}, {18, "N"}, {19, "Y"}, {20, "N"}, {21, "3"}, {22, "APPROVER^ANN"}, {23, "MGR"},
       {24, "NC1~NC2"}, {25, "PAY1^^^PAYOR~PAY2^^^PAYOR"}, {26, "SUB1^^^PAYOR"}, {27, "E"},
       {28, "PRI^100~SEM^80"}, {29, "POL^500"}, {30, "100^D"}, {31, "S"}, {32, "A1~A2"},
       {33, "USA^United States^ISO3166"}, {34, "EN^English^ISO639"}, {35, "HOM"}, {36, "F^Family only^HL70215"},
       {37, "N"}, {38, "F"}, {39, "CAT^Catholic^HL70006"}, {40, "SMITH^JANE"}, {41, "US^American^HL70212"},
       {42, "N^Not Hispanic^HL70189~U^Unknown^HL70189"}, {43, "M^Married^HL70002"}, {44, "19900101"},
       {45, "19991231"}, {46, "ENGINEER"}, {47, "JC1^Class1"}, {48, "F"}, {49, "BOSS^BIG"},
       {50, "(919)555-1111~(919)555-1112"}, {51, "R"}, {52, "CONTACT^PERSON"}, {53, "(919)555-2222"},
       {54, "E~F"}, {55, "19610615"}, {56, "19991231~20001231"}, {57, "C"}, {58, "(800)555-3333"}, {59, "F"},
       {60, "S"}, {61, "MEM1^^^PLAN"}, {62, "SEL^Self^HL70063"}, {63, "(919)555-4444"},
       {64, "(919)555-5555~(919)555-5556"}, {65, "MH^Handicap^L"}, {66, "N"}, {67, "Y"}, {68, "N"},
       {69, "ORG1^^1~ORG2^^2~ORG3^^3"}, {70, "EMPORG^^9"}, {71, "W^White^HL70005~B^Black^HL70005"},
       {72, "01^Self^HL70344"}});
}

// Fills fields 1 to 25. The repeating ones are 3, 16, 20 and 24, with two values each. Fields 6, 7
// and 13 have different times, so a mix-up between them shows.
inline std::string IN3Text() {
  return SegmentText("IN3", {{1, "1"}, {2, "CERT1^^^PAYOR"}, {3, "DOC1^REVIEW^RITA~DOC2^REVIEW^ROB"}, {4, "Y"},
                             {5, "LPY^500"}, {6, "200807311200"}, {7, "200808011200"}, {8, "OP1^CLERK^CLAIRE"},
                             {9, "20080731"}, {10, "20081231"}, {11, "10^20"}, {12, "NC^Not concurred^L"},
                             {13, "200808021200"}, {14, "PHY1^REVIEWER^PAT"}, {15, "CONTACT"},
                             {16, "(919)555-6666~(919)555-6667"}, {17, "AP^Appeal^L"}, {18, "AG^Agency^L"},
                             {19, "(919)555-7777"}, {20, "72^H~48^H"}, {21, "MANAGER"}, {22, "20080815"},
                             {23, "C"}, {24, "XRAY~LAB"}, {25, "SEC1^OPINION^OLIVE"}});
}

// Fills fields 1 to 19. Field 13 nests two levels: in 1500.00&USD^TP the ampersand splits the
// first component into amount and currency, and TP is the second component. Field 16 is the one
// that repeats, with two clinicians.
inline std::string DG1Text() {
  return SegmentText("DG1", {{1, "1"}, {2, "I9"}, {3, "71596^OSTEOARTHROSIS^I9"}, {4, "OSTEOARTHROSIS OF LEG"},
                             {5, "200807311532"}, {6, "A"}, {7, "08^Musculoskeletal^HL70118"}, {8, "209^Joint^HL70055"},
                             {9, "Y"}, {10, "R"}, {11, "C^Cost outlier^HL70083"}, {12, "3"}, {13, "1500.00&USD^TP"},
                             {14, "V12"}, {15, "1"}, {16, "004777^LEBAUER^SIDNEY^J~004778^SMITH^ANN"}, {17, "D"},
                             {18, "N"}, {19, "200808010900"}});
}

// Field 5 repeats, with two reactions; the other fields have one value.
inline const std::string kAL1 = "AL1|1|DA|1605^PENICILLIN^L|SV|HIVES~RASH|19951201";

// Fields 1, 2, 5 and 7 repeat. Field 7 has three identifiers where the others have two, so a count
// taken from the wrong field is noticed.
inline std::string CTDText() {
  return SegmentText("CTD", {{1, "CP^Contact person^HL70131~EP^Emergency^HL70131"}, {2, "DOE^JANE~DOE^J"},
                             {3, "1 ELM ST^^TOWN^NC^27000"}, {4, "CLINIC^ROOM1"}, {5, "(919)555-8888~(919)555-8889"},
                             {6, "PH^Phone^HL70185"}, {7, "CID1^ISSUER~CID2^ISSUER~CID3^ISSUER"}});
}

inline const std::string kCTI = "CTI|STUDY1^TRIALS|PH2^Phase 2^L|TP1^Week 1^L";

// Fills fields 1 to 47, mixing plain text, coded elements and repetitions. Fields 3, 7, 8, 25, 38,
// 40 and 46 repeat, and 25 has three values. Code and text differ within most elements, so reading
// the wrong component is visible.
inline std::string OM1Text() {
  return SegmentText(
      "OM1", {{1, "1"}, {2, "2345-7^GLUCOSE^LN"}, {3, "NM~ST"}, {4, "Y"}, {5, "LAB^Laboratory^L"},
              {6, "GLU^Glucose in serum^L"}, {7, "GLU^Glucose^L~GLUC^Glucose^99X"}, {8, "Blood sugar~Sugar"},
              {9, "GLUCOSE"}, {10, "GLU"}, {11, "GLUCOSE IN SERUM"}, {12, "Y"}, {13, "INS1^Analyser^L"},
              {14, "HEX^Hexokinase^L"}, {15, "N"}, {16, "CHEM^Chemistry^L"}, {17, "(919)555-9999"}, {18, "A"},
              {19, "CHEM^Chemistry^L"}, {20, "10"}, {21, "200801011200"}, {22, "200801011200"}, {23, "60"},
              {24, "30"}, {25, "S~A~R"}, {26, "R"}, {27, "REF^Reference lab^L"}, {28, "1 LAB RD^^TOWN"},
              {29, "(919)555-0000"}, {30, "N"}, {31, "WT^Weight^L"}, {32, "Fasting"}, {33, "INS^Insulin^L"},
              {34, "HBA1C^HbA1c^L"}, {35, "GLU>11"}, {36, "FIX^Fixed^L"}, {37, "Fast 8 hours"}, {38, "MED1^x~MED2^y"},
              {39, "Eating"}, {40, "Mon~Wed"}, {41, "Enzymatic"}, {42, "MCNC^Mass concentration^LN"},
              {43, "PT^Point in time^LN"}, {44, "None"}, {45, "FST^Fasting^L"}, {46, "ARM^Arm^L~LEG^Leg^L"},
              {47, "CHEM^Chemistry^L"}});
}

// Field 2 lists two observations, told apart by their codes.
inline const std::string kOM5 = "OM5|2|2345-7^GLUCOSE^LN~2951-2^SODIUM^LN|A";

// The scheduling tests count on the three time ranges in field 11 and the three contacts in field
// 15: a shorter ARQ is assigned over this one, and the third range must survive while the third
// contact goes. They also expect ENTERER in field 19 and Q1W in field 13.
inline std::string ARQText() {
  return SegmentText("ARQ", {{1, "P100^PLACER"}, {2, "F100^FILLER"}, {3, "1"}, {4, "G100^PLACER"},
                             {5, "SCHED1^Schedule^L"}, {6, "NEW^New^HL70276"}, {7, "CHECKUP^Checkup^HL70276"},
                             {8, "NORMAL^Normal^HL70277"}, {9, "30"}, {10, "min^Minutes^ISO+"},
                             {11, "200807310800^200807311700~200808010800^200808011700~200808020800^200808021700"},
                             {12, "ROUTINE"}, {13, "Q1W^0800"}, {14, "4W"},
                             {15, "PLACER^CONTACT~OTHER^CONTACT~THIRD^CONTACT"}, {16, "(919)555-0001~(919)555-0002"},
                             {17, "1 MAIN ST^^TOWN"}, {18, "CLINIC^ROOM1"}, {19, "ENTERER^ERIC"},
                             {20, "(919)555-0003~(919)555-0004"}, {21, "CLINIC^DESK"}, {22, "PP1^PLACER"},
                             {23, "PF1^FILLER"}});
}

// Field 1 has two criteria, each a name with a value, so the second one's value is AFTERNOON.
// Field 4 is a bare number given as text.
inline const std::string kAPR = "APR|MON^MORNING~TUE^AFTERNOON|DOC^LEBAUER|LOC^CLINIC|10|OVR^YES";

// Close to ARQ, but with different positions: the person entering is in field 20 here and in 19
// there, and field 11 is a single timing value with start and end as its fourth and fifth
// components. Field 18 has two addresses, the second in CITY.
inline std::string SCHText() {
  return SegmentText("SCH", {{1, "10345^PLACER"}, {2, "2196178^FILLER"}, {3, "1"}, {4, "G1^PLACER"},
                             {5, "SCHED1^Schedule^L"}, {6, "NEW^New^HL70276"}, {7, "CHECKUP^Checkup^HL70276"},
                             {8, "NORMAL^Normal^HL70277"}, {9, "30"}, {10, "min^Minutes^ISO+"},
                             {11, "1^Q1D^30^200807311500^200807311530"}, {12, "PLACER^CONTACT~PLACER2^CONTACT"},
                             {13, "(919)555-0001"}, {14, "1 MAIN ST^^TOWN"}, {15, "CLINIC^ROOM1"},
                             {16, "FILLER^CONTACT"}, {17, "(919)555-0002"}, {18, "2 MAIN ST^^TOWN~3 MAIN ST^^CITY"},
                             {19, "CLINIC^ROOM2"}, {20, "ENTERER^ERIC"}, {21, "(919)555-0003~(919)555-0004"},
                             {22, "CLINIC^DESK"}, {23, "P1^PLACER"}, {24, "F1^FILLER"},
                             {25, "BOOKED^Booked^HL70278"}});
}

inline const std::string kRGS = "RGS|1|A|GRP1^Group one^L";
// A service has no group field, so its start time stands in field 4. It is in field 6 for AIL and
// AIP, and in field 8 for AIG, which also has quantity and units.
inline const std::string kAIS =
    "AIS|1|A|CHECKUP^Checkup^L|200807311500|0|min^Minutes^ISO+|30|min^Minutes^ISO+|Y|BOOKED^Booked^HL70279";
// Two groups in field 5 let the tests show that matching looks at the first one and that writing
// index 2 adds a third.
inline const std::string kAIG =
    "AIG|1|A|DEV1^ECG machine^L|EQUIP^Equipment^L|G1^Group1^L~G2^Group2^L|1|EA^Each^ISO+|200807311500|0|"
    "min^Minutes^ISO+|30|min^Minutes^ISO+|Y|BOOKED^Booked^HL70279";
// Point of care, room and bed are all given in field 3, so a test can vary one part and keep the
// others.
inline const std::string kAIL =
    "AIL|1|A|CLINIC^ROOM1^BED1|EXAM^Exam room^L|LG1^Location group^L|200807311500|0|min^Minutes^ISO+|30|"
    "min^Minutes^ISO+|Y|BOOKED^Booked^HL70279";
// These constants go into a namespace-scope string in the scheduling test. That works because
// their definitions come before it there and so are initialised first.
inline const std::string kAIP =
    "AIP|1|A|004777^LEBAUER^SIDNEY^J|ATT^Attending^HL70286|PG1^People^L|200807311500|0|min^Minutes^ISO+|30|"
    "min^Minutes^ISO+|Y|BOOKED^Booked^HL70279";

// Fills fields 1 to 21. Fields 17 and 21 repeat, with two comments and two people; the dates in
// 12, 13 and 14 all differ.
inline std::string GOLText() {
  return SegmentText("GOL", {{1, "AD"}, {2, "200807311200"}, {3, "G1^Reduce weight^L"}, {4, "GI1^CLINIC"},
                             {5, "EP1^CLINIC"}, {6, "12"}, {7, "200807311200"}, {8, "200812311200"},
                             {9, "PRI^Primary^L"}, {10, "NUR^Nursing^L"}, {11, "ON^On track^L"}, {12, "200808151200"},
                             {13, "200809151200"}, {14, "200807151200"}, {15, "1^Q1M^30"}, {16, "ACH^Achieved^L"},
                             {17, "Comment one~Comment two"}, {18, "AC^Active^L"}, {19, "200807311200"},
                             {20, "PAT^Patient^L"}, {21, "JONES^WILLIAM~JONES^MARY"}});
}

// Fills fields 1 to 25, with field 11 the one that repeats. Fields 8 and 9 share a date, so these
// values cannot tell the two apart.
inline std::string PRBText() {
  return SegmentText("PRB", {{1, "AD"}, {2, "200807311200"}, {3, "401^Hypertension^I9"}, {4, "PI1^CLINIC"},
                             {5, "EP1^CLINIC"}, {6, "5"}, {7, "200807011200"}, {8, "200812311200"},
                             {9, "200812311200"}, {10, "CHR^Chronic^L"}, {11, "MED^Medicine^L~NUR^Nursing^L"},
                             {12, "PER^Persistent^L"}, {13, "CON^Confirmed^L"}, {14, "AC^Active^L"},
                             {15, "200807311200"}, {16, "20080101"}, {17, "Since childhood"}, {18, "1^First^L"},
                             {19, "HI^High^L"}, {20, "0.9"}, {21, "FULL^Full^L"}, {22, "GOOD^Good^L"},
                             {23, "PART^Partial^L"}, {24, "Aware"}, {25, "N^Normal^L"}});
}

inline const std::string kPTH = "PTH|AD|PW1^Pathway one^L|PWI1^CLINIC|200807311200|AC^Active^L|200807311200";
// Fields 5 and 6 are the start and end of the role and differ by year, which reveals a swap.
inline const std::string kROL =
    "ROL|RI1^CLINIC|AD|PP^Primary care provider^HL70443|004777^LEBAUER^SIDNEY|200807311200|200812311200|"
    "6M^Six months^L|NEW^New^L";
// Field 6 repeats plain text, so its two values are split at the tilde with no components inside.
inline const std::string kVAR = "VAR|VI1^CLINIC|200807311200|200807301200|004777^LEBAUER|LATE^Late^L|Late~Again";

// Fields 7 and 9 hold the same date, with a later one between them in field 8.
inline const std::string kRF1 =
    "RF1|A^Accepted^HL70283|R^Routine^HL70280|MED^Medical^HL70281|WR^Write report^HL70282|O^Outpatient^HL70284|"
    "REF1^CLINIC|20080731|20090731|20080731|RSN1^Reason^L|EXT1^OTHER";
inline const std::string kPRD =
    "PRD|RP^Referring^HL70286|SMITH^JOHN^A|100 MAIN ST^^TOWN^NC^27000|CLINIC^ROOM1|(919)555-7777";

// A Z segment is locally defined, so its layout comes from this program and not from the standard.
// Field 6 repeats, with two addresses, while field 8 has one.
inline const std::string kZSU =
    "ZSU|V2.1|2.1.0.5|45|update.sql|backup.sql|http://a/x~http://b/x|ABC123|http://c/x|DEF456|Monthly update";

// Fills fields 1 to 48 of another local segment. Field 14 starts with a caret: its first component
// is empty and the mail address is the fourth. In field 29 the second repetition has a name alone,
// without the identifier and type of the first, so missing components are covered too.
inline std::string ZPPText() {
  return SegmentText(
      "ZPP", {{1, "SRV^1.2.36.9^ISO"}, {2, "PRAC^1.2.36.10^ISO"}, {3, "P"}, {4, "D1^DEFAULT^DOC"},
              {5, "A1^ACTIVE^ONE~A2^ACTIVE^TWO"}, {6, "I1^INACTIVE^ONE"}, {7, "L1^LOCAL^ONE~L2^LOCAL^TWO"},
              {8, "PO BOX 1^^TOWN"}, {9, "1 MAIN ST^^TOWN"}, {10, "2 SIDE ST^^TOWN~3 BACK ST^^TOWN"},
              {11, "(919)555-1000"}, {12, "(919)555-1001~(919)555-1002"}, {13, "(919)555-1003"},
              {14, "^NET^Internet^info@clinic.example"}, {15, "(919)555-1004"}, {16, "Clinic Pty Ltd"},
              {17, "12345678901"}, {18, "http://clinic.example"}, {19, "3"}, {20, "5f4dcc3b"},
              {21, "LETTER^Letter^L"}, {22, "(919)555-1005"}, {23, "HF1^Header^L"},
              {24, "LETTER^Letter^L~REPORT^Report^L"}, {25, "HF1^Header^L~HF2^Footer^L"}, {26, "LETTER=HF1~REPORT=HF2"},
              {27, "R1^APP~R2^APP"}, {28, "LETTER=Printer1"}, {29, "PATH^1.2.3^ISO~PATH2"}, {30, "RAD^1.2.4^ISO"},
              {31, "CLIN^1.2.5^ISO"}, {32, "Y"}, {33, "20080101"}, {34, "20181231"}, {35, "200807311200"},
              {36, "7"}, {37, "CL"}, {38, "Some notes"}, {39, "A=1~B=2"}, {40, "GP^General practice^L"},
              {41, "GP^General practitioner^L~NUR^Nurse^L"}, {42, "PRAC1^^^STATE~PRAC2^^^STATE"},
              {43, "V1^VIEW^ONLY"}, {44, "INST1"}, {45, "PARENT1"}, {46, "The Clinic"}, {47, "A"},
              {48, "KEY1~KEY2"}});
}

}  // namespace qv::test
