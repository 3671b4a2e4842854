#include "messaging/document_codes.h"

#include <sstream>

#include "config/framework_config.h"
#include "config/virtual_files.h"
#include "framework/framework.h"
#include "framework/thread_report.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "hl7/sortable_list.h"
#include "messaging/common_server.h"
#include "util/encoders.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// One row: the code, the request text, the report text (none: the same),
// the coding system, an alternate SNOMED CT code, and whether the text is
// also the alternate text (or the alternate text itself).
struct TDocRow {
  const char* code;
  const char* request;
  const char* report = nullptr;
  const char* system = "LN";
  const char* alt = nullptr;
  const char* altText = nullptr;
};

constexpr const char* kSnomed = "SNOMED-CT";
constexpr const char* kSame = "";  // the row's own text as alternate text

const TDocRow kGeneral[] = {
    {"11503-0", "Medical Records Request", "Medical Records"},
    {"11488-4", "Consultation", "Consultation Note"},
    {"11492-6", "History and Physical Examination"},
    {"28569-2", "Review", "Review Notes"},
    {"28574-2", "Discharge Summary Request", "Discharge Summary"},
    {"28636-9", "Initial Assessment"},
    {"28570-0", "Procedure", "Procedure Note"},
    {"28619-5", "Ophthalmology Assessment", "Ophthalmology Report"},
    {"28616-1", "Specialist Referral"},
    {"18761-7", "GP Referral"},
};

const TDocRow kPhysician[] = {
    {"165011001", "Bronchial Provocation Test", nullptr, kSnomed},
    {"28275007", "Body Plethysmography", nullptr, kSnomed},
    {"2982008", "Blood Pressure Monitor", nullptr, kSnomed},
    {"87529006", "Gas Transfer Study", nullptr, kSnomed},
    {"426990007", "Home Oxygen Assessment", nullptr, kSnomed},
    {"28654-2", "Physician Assessment", "Physician Initial Assessment"},
    {"28655-9", "Physician Admission", "Physician Discharge Summary"},
    {"28626-0", "Physician examination", "Physician History and Physical Findings"},
    {"11524-6", "Echocardiogram (ECG) - General Report"},
    {"34534-8", "Echocardiogram (ECG) - 12 Lead", nullptr, "LN", "164847006", kSame},
    {"27897-8", "Neuromuscular Electrophysiology"},
    {"11523-8", "Electroencephalogram (EEG)"},
    {"18749-2", "Electromyogram"},
    {"29755-6", "Nerve Conduction Study"},
    {"29754-9", "Nystagmogram"},
    {"29740-9", "Dialysis Notes", "Dialysis Record"},
    {"18744-3", "Bronchoscopy"},
    {"28633-6", "Sleep Study"},
    {"18759-1", "Spirometry", nullptr, "LN", "127783003"},
    {"264598005", "Oximetry", nullptr, kSnomed},
    {"252478000", "Six Minute Walk Test", nullptr, kSnomed},
};

const TDocRow kSurgical[] = {
    {"29752-3", "Perioperative Record"},
    {"28573-4", "Surgical Operative Note Request", "Surgical Operative Note"},
    {"18742-7", "Arthroscopy", "Arthroscopy Report"},
    {"28756-4", "Laparoscopy"},
    {"28620-3", "Urology Study"},
};

const TDocRow kEndoscopy[] = {
    {"28028-9", "Anoscopy Study"},
    {"18746-8", "Colonoscopy", nullptr, "LN", "73761001", kSame},
    {"28016-4", "ERCP"},
    {"18751-8", "Upper GI Endoscopy", nullptr, "LN", "386830000", kSame},
    {"28018-0", "Enteroscopy"},
    {"18753-4", "Flexible Sigmoidoscopy"},
    {"11820", "Capsule Endoscopy", "Capsule Endoscopy Report", "AUSMBS"},
};

const TDocRow kCardiology[] = {
    {"164850009", "Ambulatory ECG", nullptr, kSnomed},
    {"164850009", "Event Monitor", nullptr, kSnomed},
    {"11522-0", "Cardiac Echo Study", nullptr, "LN", "40701008"},
    {"105376000", "Transoesophageal Echocardiogram (TOE)", nullptr, kSnomed},
    {"14769009", "Tilt Table Test", nullptr, kSnomed},
    {"252424000", "Stress Echocardiogram", nullptr, kSnomed},
    {"18745-0", "Cardiac Catheterization Study"},
    {"18750-0", "Cardiac ElectroPhysiology"},
    {"18752-6", "Exercise Stress Test", nullptr, "LN", "46136006"},
    {"18754-2", "Holter Monitor Study", nullptr, "LN", "427047002"},
    {"27899-4", "Cardiology Assessment", "Cardiology Report"},
    {"233174007", "Pacemaker Procedure", nullptr, kSnomed},
    {"410096008", "Pacemaker Assessment", nullptr, kSnomed},
};

const TDocRow kOncology[] = {
    {"11486-8", "Chemotherapy Notes Request", "Chemotherapy Record"},
};

const TDocRow kPathology[] = {
    {"18743-5", "Autopsy", "Autopsy Report"},
    {"22036-8", "Histology Report"},
    {"47526-9", "Cytology Report"},
    {"271363008", "Referred Test", nullptr, kSnomed},
};

const TDocRow kRadiology[] = {
    {"11528-7", "Radiology Request", "Radiology Report"},
    {"18474-6", "CT Scan"},
    {"11539-4", "CT Head"},
    {"28566-8", "CT Spine"},
    {"11540-2", "CT Abdomen"},
    {"11538-6", "CT Chest"},
    {"24866-6", "CT Pelvis"},
    {"24690-0", "CT Extremity"},
    {"24904-5", "CT Pituitary"},
    {"18755-9", "MRI Scan"},
    {"24597-7", "Mammogram Study"},
    {"25043-1", "CT Guided Aspiration"},
    {"24044-9", "CT Guided Biopsy"},
    {"25069-6", "Fluroscopic Guided Biopsy"},
    {"24621-5", "Fluoroscopic Guided Aspiration"},
    {"25059-7", "Ultrasound Guided Biopsy"},
    {"18760-9", "Ultrasound Request", "Ultrasound Report"},
    {"24842-7", "Ultrasound Neck"},
    {"24558-9", "Ultrasound Abdomen"},
    {"28614-6", "Ultrasound Liver"},
    {"24601-7", "Ultrasound Breast"},
    {"24869-0", "Ultrasound Pelvis"},
    {"11525-3", "Obstetric Ultrasound"},
    {"24677-7", "Ultrasound Vaginal"},
    {"24547-2", "Ultrasound Aorta"},
    {"25002-7", "Ultrasound Testicle"},
    {"24923-5", "Enterocylsis"},
    {"24924-3", "Small Bowel Series"},
    {"25065-4", "Fluroscopy"},
    {"28613-8", "X-Ray Spine"},
    {"24762-7", "X-Ray Hip"},
    {"18782-3", "X-Ray Report"},
    {"28561-9", "X-Ray Pelvis"},
    {"24642-1", "X-Ray Chest"},
    {"24788-2", "X-Ray IVU"},
    {"24799-9", "X-Ray Abdomen"},
    {"24704-9", "XRay Femur"},
    {"28565-0", "X-Ray Knee"},
    {"25011-8", "X-Ray Tibia and Fibula"},
    {"24541-5", "X-Ray Ankle"},
    {"24709-8", "X-Ray Foot"},
    {"24909-4", "X-Ray Shoulder"},
    {"28567-6", "X-Ray Humerus"},
    {"24891-4", "X-Ray Radius and ulnar"},
    {"24676-9", "X-Ray Elbow"},
    {"24619-9", "X-Ray Wrist"},
    {"28582-5", "X-Ray Hand"},
    {"24535-7", "X-Ray Acetabulum"},
    {"24536-5", "X-Ray AC joint"},
    {"24573-8", "X-Ray Cholangiogram"},
    {"24612-4", "X-Ray Calcaneus"},
    {"24664-5", "X-Ray Clavicle"},
    {"24669-4", "Barium Enema"},
    {"24706-4", "X-Ray Finger"},
    {"24724-7", "Bone Age Hand and Wrist"},
    {"24828-6", "X-Ray Mandible"},
    {"24899-7", "X-Ray Ribs"},
    {"24900-3", "X-Ray SI Joint"},
    {"24994-6", "X-Ray Sternum"},
    {"24715-5", "Barium Meal"},
    {"24946-6", "X-Ray Cervical Spine"},
};

const TDocRow kNursing[] = {
    {"28622-9", "Nursing Notes Request", "Nursing Discharge Assessment"},
};

const TDocRow kNuclearMedicine[] = {
    {"18757-5", "Nuclear Medicine Scan", nullptr, "LN", nullptr, "Report"},
    {"25031-6", "Bone Scan"},
    {"24888-0", "VQ Scan"},
    {"17787-3", "Thyroid Scan"},
    {"24571-2", "HIDA Scan"},
    {"24572-0", "HIDA Scan (Dynamic)"},
    {"24591-0", "Brain Death Scan"},
    {"24592-8", "Brain Study (DISIDA/MIBIDA)"},
    {"24663-7", "Cisternal Space Scan"},
    {"24683-5", "Upper GI Nuclear Scan"},
    {"24714-8", "Gastrointestinal Scan"},
    {"24750-2", "Heart Scan"},
    {"24751-0", "Parathyroid Scan"},
    {"24770-0", "Joint Scan"},
    {"24773-4", "Kidney Scan"},
    {"24804-7", "Knee Scan"},
    {"24817-9", "Liver Scan"},
    {"24819-5", "Liver/Spleen Scan"},
    {"24826-0", "Lymphatic Scan"},
    {"24831-0", "Meckels Scan"},
    {"24997-9", "Gastric Emptying Study"},
    {"25001-9", "Testicular Scan"},
};

const TDocRow kPhysio[] = {
    {"18735-1", "Physio Initial Assessment"},
};

const TDocRow kPsychology[] = {
    {"18738-5", "Psychology Initial Assessment"},
    {"11510-5", "Psychology Review", "Psychology Progress Note"},
};

const TDocRow kAnaesthetic[] = {
    {"11485-0", "Anaesthetic Notes Request", "Anaesthesia Record"},
    {"29751-5", "Critical Care Notes request", "Critical Care Record"},
};

const TDocRow kAlliedHealth[] = {
    {"18734-4", "Occupational Therapy Assessment"},
    {"11507-1", "Occupational Therapy Review", "Occupational Therapy Progress note"},
    {"18737-7", "Podiatry Assessment"},
    {"18739-3", "Social Work Assessment"},
    {"18740-1", "Speech Therapy Assessment"},
    {"29761-4", "Dental Assessment", "Dental Report"},
    {"28615-3", "Audiology Study"},
};

const TDocRow kPsychiatry[] = {
    {"28635-1", "Psychiatry Initial Assessment"},
    {"28627-8", "Psychiatry Review", "Psychiatry Progress Note"},
};

const TDocRow kObstetrics[] = {
    {"15508-5", "Labor and Delivery management", "Labor and Delivery Record"},
    {"29757-2", "Colposcopy"},
    {"26442-4", "Obstetric Assessment", "Obstetric Report"},
};

struct TTableRef {
  const TDocRow* rows;
  size_t count;
};
template <size_t N>
constexpr TTableRef Table(const TDocRow (&rows)[N]) {
  return {rows, N};
}

// In TDocumentTable order.
const TTableRef kTables[] = {
    Table(kPhysician),   Table(kSurgical),        Table(kEndoscopy), Table(kCardiology),   Table(kOncology),
    Table(kPathology),   Table(kRadiology),       Table(kNursing),   Table(kNuclearMedicine), Table(kPhysio),
    Table(kPsychology),  Table(kAnaesthetic),     Table(kGeneral),   Table(kAlliedHealth), Table(kPsychiatry),
    Table(kObstetrics),
};

std::string Quoted(const std::string& field) {
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void WriteLine(std::string& text, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + Quoted(fields[i]);
  text += "\r\n";
}

std::string ExportList(std::initializer_list<TDocumentTable> tables, const char* folder, std::string& Digest,
                       std::string& Text) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  for (TDocumentTable t : tables) AddDocumentTable(t, false, list);
  SortSortableList(Supports<ISortableList>(list), false);
  const std::string path = MessagingFramework()->GetMainDirectory() + "FILES/" + folder;
  WriteCodeList(list, path, Digest, Text);
  return path;
}

}  // namespace

void AddDocumentTable(TDocumentTable Which, bool ReportForm, const Ref<IHL7CEList>& List) {
  const TTableRef& t = kTables[Which];
  for (size_t i = 0; i < t.count; ++i) {
    const TDocRow& r = t.rows[i];
    const char* text = ReportForm && r.report ? r.report : r.request;
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>(r.code, text, r.system);
    if (r.alt) {
      ce->SetAlternateIdentifier(r.alt);
      ce->SetNameOfAlternateCodingSystem(kSnomed);
    }
    if (r.altText) ce->SetAlternateText(*r.altText ? r.altText : text);
    List->Add(ce);
  }
}

void AddExtraReportCodes(const std::string& Text, const Ref<IHL7CEList>& List) {
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
      const size_t caret = line.find('^', at);
      parts.push_back(Trim(line.substr(at, caret == std::string::npos ? std::string::npos : caret - at)));
      if (caret == std::string::npos) break;
      at = caret + 1;
    }
    if (parts.size() != 3 || parts[1].empty()) continue;
    List->Add(MakeRef<TDefaultCE>(parts[0], parts[1], parts[2]));
  }
}

void GetDocumentTypes(TReportAreas Areas, const Ref<IHL7CEList>& List) {
  AddDocumentTable(dtGeneral, true, List);
  for (int area = dtPhysician; area <= dtAnaesthetic; ++area)
    if (Areas.test(static_cast<size_t>(area))) AddDocumentTable(static_cast<TDocumentTable>(area), true, List);
  try {
    std::string text;
    GetFileManager()->ReadFile("ExtraReportCodes.txt", text);
    AddExtraReportCodes(text, List);
  } catch (const std::exception& e) {
    ThreadLogException(e);  // what was read so far stays
  }
}

void GetDocumentTypes(const Ref<IHL7CEList>& List) {
  GetDocumentTypes(CreateFrameworkConfig(MessagingFramework())->GetHL7EditingConfig()->GetAreasOfInterest(), List);
}

void FindLOINCDocumentType(const std::string& Code, Ref<IHL7CE>& CE) {
  CE = MakeRef<TDefaultCE>();
  if (Code.empty()) return;
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  GetDocumentTypes(list);
  for (int i = 0, n = list->Count(); i < n; ++i)
    if (list->Item(i)->GetIdentifier() == Code) {
      CopyCE(list->Item(i), CE);
      return;
    }
}

void GetLineLOINCCode(int32_t Line, std::string& Code) { Code = LineLOINCCode(Line); }

void SetSnomedBooleanCE(bool Value, const Ref<IHL7CE>& CE) {
  CE->SetNameOfCodingSystem(kSnomed);
  CE->SetIdentifier(Value ? "31874001" : "64100000");
  CE->SetText(Value ? "True" : "False");
}

void WriteCodeList(const Ref<IHL7CEList>& List, const std::string& Path, std::string& Digest, std::string& Text) {
  Text = "\"key\",\"cod\",\"des\",\"ss\",\"cc\",\"syn\",\"mcn\",\"grp\",\"qap\",\"rev\",\"sno\",\"frq\"\r\n";
  WriteLine(Text, {"key", "Code", "Description", "Source or site", "Component or comment", "Synonym", "MBS Item num",
                   "GRP", "RCPA/ QAP", "rev", "SNOMED", "FRQ"});
  for (int i = 0, n = List->Count(); i < n; ++i) {
    Ref<IHL7CE> ce = List->Item(i);
    WriteLine(Text, {ce->GetIdentifier(), ce->GetIdentifier(), ce->GetText(), "clinical", ce->GetNameOfCodingSystem(),
                     ce->GetAlternateText(), "", "", "", "",
                     ce->GetNameOfAlternateCodingSystem() == kSnomed ? ce->GetAlternateIdentifier() : "", ""});
  }
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  WriteFileSafely(Path, Text);
  Digest = MD5Hex(Text);
}

void ExportClinicalCodeList(std::string& Path, std::string& Digest, std::string& Text) {
  Path = ExportList({dtPathology, dtAlliedHealth, dtAnaesthetic, dtCardiology, dtGeneral, dtEndoscopy, dtObstetrics,
                     dtNursing, dtOncology, dtPhysician, dtPhysio, dtPsychiatry, dtPsychology, dtSurgical},
                    "CLINICAL", Digest, Text);
}

void ExportRadiologyCodeList(std::string& Path, std::string& Digest, std::string& Text) {
  Path = ExportList({dtRadiology, dtNuclearMedicine}, "RADIOLOGY", Digest, Text);
}

}  // namespace qv
