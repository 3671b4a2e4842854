/*
 * Turns an HL7 reply from the MIMS drug database into a tree of rows that callers read by table
 * name and index. A load fixes the delimiters, checks the whole text for server errors, then
 * selects message 0, which maps its segments onto the structure in MimsTemplate. The views hold no
 * rows: they keep one index per table, build a key such as "PRODDAT=0,FORMDAT=1" from them and ask
 * the handler, which looks the key up in the map and fetches the segment from the decoder. Map and
 * decoder must therefore stand on the same message, and SelectMessage is what brings them
 * together.
 */
#include "clinical/dm_mims_handler.h"

#include <istream>

#include "hl7/hl7_segments.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

// The reply structure: a row is named by its column 0.
const std::vector<std::string>& MimsTemplate() {
  // The first line names the structure that SelectMessage asks for as "MIMS". Square brackets mark
  // a row as optional and braces as repeating, as in HL7 message syntax, and the indent puts a row
  // under the one above it. DR, DRIM, MANIDDAT and SECTMAN stand both at the top and under
  // MANXXDAT, so the same table is reached by different keys: "DR=0" for the top one,
  // "MANXXDAT=0,DR=0" for the one under a product. A name changed here must change in the view
  // keys too.
  static const std::vector<std::string> lines = {
      "$$$MIMS",
      "MSH",
      "MSA",
      "QAK",
      "[MIMS]",
      "{[MANXXDAT]}",
      "    {[GENMAN]}",
      "    [CMPMAN]",
      "    [SUBMAN]",
      "    [SECTMAN]",
      "    {[MANIDDAT]}",
      "    {[DRIM]}",
      "    {[MANBMDAT]}",
      "    {[AIMAN]}",
      "    {[DR]}",
      "{[SECTMAN]}",
      "    {[SUBMAN]}",
      "{[DR]}",
      "{[DRIM]}",
      "{[MANIDDAT]}",
      "{[PRODDAT]}",
      "    {[CMPDAT]}",
      "    {[FORMDAT]}",
      "        {[FOODDAT]}",
      "        {[GENDAT]}",
      "        {[PACKDAT]}",
      "            [PPSDAT]",
      "            {[EQUIVDAT]}",
      "            [TGPDAT]",
      "            {[INDDAT]}",
      "            {[INKSTREAMLINEDAUTHORITY]}",
      "            {[ACTIVECOMPOSITION]}",
      "    {[SPORTDAT]}",
      "    {[DR]}",
  };
  return lines;
}

// Reads an index kept as decimal text. Text that is no number, or one too large for an int, gives
// 0, the first row, rather than an exception.
int IndexOf(const std::string& Text) {
  try {
    return std::stoi(Text);
  } catch (const std::exception&) {
    return 0;
  }
}

// ---- The views

class TMimsMsg_DrugImage : public TMimsMessage, public IMimsMsg_DrugImage {
 public:
  using TMimsMessage::TMimsMessage;
  // Addresses DRIM rows at the top of the message; those under a product are reached through the
  // full product view, which keeps a DRIM index of its own.
  Ref<IMims_DrugImage> DRIM() override { return Row<IMims_DrugImage>("DRIM=" + Index("DRIM")); }
  int DRIMCount() override { return Count("DRIM"); }
  int GetDRIMIndex() override { return GetIndex("DRIM"); }
  void SetDRIMIndex(int Value) override { SetIndex("DRIM", Value); }
};

// Serves MANIDDAT rows at the top of the message, by bare keys such as "MANIDDAT=2", and not those
// nested under a MANXXDAT row.
class TMimsMsg_MANIDDAT_List : public TMimsMessage, public IMimsMsg_MANIDDAT_List {
 public:
  using TMimsMessage::TMimsMessage;
  Ref<IMims_MANIDDAT> MANIDDAT() override { return Row<IMims_MANIDDAT>("MANIDDAT=" + Index("MANIDDAT")); }
  int MANIDDATCount() override { return Count("MANIDDAT"); }
  int GetMANIDDATIndex() override { return GetIndex("MANIDDAT"); }
  void SetMANIDDATIndex(int Value) override { SetIndex("MANIDDAT", Value); }
};

// Child rows are looked up under the MANXXDAT row currently chosen. Choosing another product
// leaves the child indexes as they were: with DR at 4, moving from product 0 to 1 makes DR() ask
// for "MANXXDAT=1,DR=4", which raises if that product has fewer rows. Set the child index again,
// within its count, after each move.
class TMims_Msg_FullProduct : public TMimsMessage, public IMims_Msg_FullProduct {
 public:
  using TMimsMessage::TMimsMessage;
  Ref<IMims_MANXXDAT> MANXXDAT() override { return Row<IMims_MANXXDAT>(Product()); }
  int MANXXDATCount() override { return Count("MANXXDAT"); }
  int GetMANXXDATIndex() override { return GetIndex("MANXXDAT"); }
  void SetMANXXDATIndex(int Value) override { SetIndex("MANXXDAT", Value); }
  // CMPMAN, SECTMAN and SUBMAN do not repeat under a product in the template, so their keys end in
  // the bare name and they have no index. Check the count before reading, since the row is
  // optional and a missing one raises.
  Ref<IMims_CMPMAN> CMPMAN() override { return Row<IMims_CMPMAN>(Product() + ",CMPMAN"); }
  // A count key ends in the table's name without "=", so it covers the rows under the chosen
  // product, whatever the table's own index is.
  int CMPMANCount() override { return Count(Product() + ",CMPMAN"); }
  Ref<IMims_Product_Lookup_Results> DR() override { return Row<IMims_Product_Lookup_Results>(Under("DR")); }
  int DRCount() override { return Count(Product() + ",DR"); }
  int GetDRIndex() override { return GetIndex("DR"); }
  void SetDRIndex(int Value) override { SetIndex("DR", Value); }
  Ref<IMims_DrugImage> DRIM() override { return Row<IMims_DrugImage>(Under("DRIM")); }
  int DRIMCount() override { return Count(Product() + ",DRIM"); }
  int GetDRIMIndex() override { return GetIndex("DRIM"); }
  void SetDRIMIndex(int Value) override { SetIndex("DRIM", Value); }
  Ref<IMims_GENMAN> GENMAN() override { return Row<IMims_GENMAN>(Under("GENMAN")); }
  int GENMANCount() override { return Count(Product() + ",GENMAN"); }
  int GetGENMANIndex() override { return GetIndex("GENMAN"); }
  void SetGENMANIndex(int Value) override { SetIndex("GENMAN", Value); }
  Ref<IMims_MANBMDAT> MANBMDAT() override { return Row<IMims_MANBMDAT>(Under("MANBMDAT")); }
  int MANBMDATCount() override { return Count(Product() + ",MANBMDAT"); }
  int GetMANBMDATIndex() override { return GetIndex("MANBMDAT"); }
  void SetMANBMDATIndex(int Value) override { SetIndex("MANBMDAT", Value); }
  Ref<IMims_MANIDDAT> MANIDDAT() override { return Row<IMims_MANIDDAT>(Under("MANIDDAT")); }
  int MANIDDATCount() override { return Count(Product() + ",MANIDDAT"); }
  int GetMANIDDATIndex() override { return GetIndex("MANIDDAT"); }
  void SetMANIDDATIndex(int Value) override { SetIndex("MANIDDAT", Value); }
  Ref<IMims_SECTMAN> SECTMAN() override { return Row<IMims_SECTMAN>(Product() + ",SECTMAN"); }
  int SECTMANCount() override { return Count(Product() + ",SECTMAN"); }
  Ref<IMims_SUBMAN> SUBMAN() override { return Row<IMims_SUBMAN>(Product() + ",SUBMAN"); }
  int SUBMANCount() override { return Count(Product() + ",SUBMAN"); }

 private:
  std::string Product() const { return "MANXXDAT=" + Index("MANXXDAT"); }
  // Key of one repeating row under the chosen product: with MANXXDAT at 1 and GENMAN at 2,
  // Under("GENMAN") gives "MANXXDAT=1,GENMAN=2".
  std::string Under(const std::string& Table) const { return Product() + "," + Table + "=" + Index(Table); }
};

// Walks three nested levels, product, form and pack, each key being built on the one above. A
// change of PRODDAT or FORMDAT index does not reset the levels below it, so callers set indexes
// from the outside in and take each count after the outer index is set.
class TMims_Msg_AbbrevProduct : public TMimsMessage, public IMims_Msg_AbbrevProduct {
 public:
  using TMimsMessage::TMimsMessage;
  // Runs once, when View creates the object. Selecting another message or loading another reply
  // does not run it again, so the indexes carry over and the caller must reset them.
  void Initialize() override {
    for (const char* table : {"DR", "EQUIVDAT", "FORMDAT", "GENDAT", "INDDAT", "PACKDAT", "PPSDAT", "PRODDAT",
                              "ACTIVECOMPOSITION", "INKSTREAMLINEDAUTHORITY"})
      SetIndex(table, 0);
  }
  Ref<IMims_AB_PRODDAT> PRODDAT() override { return Row<IMims_AB_PRODDAT>(Product()); }
  int PRODDATCount() override { return Count("PRODDAT"); }
  int GetPRODDATIndex() override { return GetIndex("PRODDAT"); }
  void SetPRODDATIndex(int Value) override { SetIndex("PRODDAT", Value); }
  Ref<IMims_AB_CMPDAT> CMPDAT() override { return Row<IMims_AB_CMPDAT>(Product() + ",CMPDAT"); }
  int CMPDATCount() override { return Count(Product() + ",CMPDAT"); }
  Ref<IMims_Product_Lookup_Results> DR() override {
    return Row<IMims_Product_Lookup_Results>(Product() + ",DR=" + Index("DR"));
  }
  int DRCount() override { return Count(Product() + ",DR"); }
  int GetDRIndex() override { return GetIndex("DR"); }
  void SetDRIndex(int Value) override { SetIndex("DR", Value); }
  Ref<IMims_AB_SPORTDAT> SPORTDAT() override { return Row<IMims_AB_SPORTDAT>(Product() + ",SPORTDAT"); }
  int SPORTDATCount() override { return Count(Product() + ",SPORTDAT"); }
  Ref<IMims_AB_FORMDAT> FORMDAT() override { return Row<IMims_AB_FORMDAT>(Form()); }
  int FORMDATCount() override { return Count(Product() + ",FORMDAT"); }
  int GetFORMDATIndex() override { return GetIndex("FORMDAT"); }
  void SetFORMDATIndex(int Value) override { SetIndex("FORMDAT", Value); }
  // Food and general rows hang on the form, not on the pack: the PACKDAT index plays no part in
  // FOODDAT or GENDAT.
  Ref<IMims_AB_FOODDAT> FOODDAT() override { return Row<IMims_AB_FOODDAT>(Form() + ",FOODDAT"); }
  int FOODDATCount() override { return Count(Form() + ",FOODDAT"); }
  Ref<IMims_AB_GENDAT> GENDAT() override { return Row<IMims_AB_GENDAT>(Form() + ",GENDAT=" + Index("GENDAT")); }
  int GENDATCount() override { return Count(Form() + ",GENDAT"); }
  int GetGENDATIndex() override { return GetIndex("GENDAT"); }
  void SetGENDATIndex(int Value) override { SetIndex("GENDAT", Value); }
  Ref<IMims_AB_PACKDAT> PACKDAT() override { return Row<IMims_AB_PACKDAT>(Pack()); }
  int PACKDATCount() override { return Count(Form() + ",PACKDAT"); }
  int GetPACKDATIndex() override { return GetIndex("PACKDAT"); }
  void SetPACKDATIndex(int Value) override { SetIndex("PACKDAT", Value); }
  // The template allows one PPSDAT and one TGPDAT per pack, so both are read by bare name below
  // the chosen pack.
  Ref<IMims_AB_PPSDAT> PPSDAT() override { return Row<IMims_AB_PPSDAT>(Pack() + ",PPSDAT"); }
  int PPSDATCount() override { return Count(Pack() + ",PPSDAT"); }
  int GetPPSDATIndex() override { return GetIndex("PPSDAT"); }
  void SetPPSDATIndex(int Value) override { SetIndex("PPSDAT", Value); }
  Ref<IMims_AB_EQUIVDAT> EQUIVDAT() override { return Row<IMims_AB_EQUIVDAT>(UnderPack("EQUIVDAT")); }
  int EQUIVDATCount() override { return Count(Pack() + ",EQUIVDAT"); }
  int GetEQUIVDATIndex() override { return GetIndex("EQUIVDAT"); }
  void SetEQUIVDATIndex(int Value) override { SetIndex("EQUIVDAT", Value); }
  Ref<IMims_AB_TGPDAT> TGPDAT() override { return Row<IMims_AB_TGPDAT>(Pack() + ",TGPDAT"); }
  int TGPDATCount() override { return Count(Pack() + ",TGPDAT"); }
  Ref<IMims_AB_INDDAT> INDDAT() override { return Row<IMims_AB_INDDAT>(UnderPack("INDDAT")); }
  int INDDATCount() override { return Count(Pack() + ",INDDAT"); }
  int GetINDDATIndex() override { return GetIndex("INDDAT"); }
  void SetINDDATIndex(int Value) override { SetIndex("INDDAT", Value); }
  Ref<IMims_SUPP_StreamlinedAuthority> INKSTREAMLINEDAUTHORITY() override {
    return Row<IMims_SUPP_StreamlinedAuthority>(UnderPack("INKSTREAMLINEDAUTHORITY"));
  }
  int INKSTREAMLINEDAUTHORITYCount() override { return Count(Pack() + ",INKSTREAMLINEDAUTHORITY"); }
  int GetINKSTREAMLINEDAUTHORITYIndex() override { return GetIndex("INKSTREAMLINEDAUTHORITY"); }
  void SetINKSTREAMLINEDAUTHORITYIndex(int Value) override { SetIndex("INKSTREAMLINEDAUTHORITY", Value); }
  Ref<IMims_AB_ACTIVECOMPOSITION> ACTIVECOMPOSITION() override {
    return Row<IMims_AB_ACTIVECOMPOSITION>(UnderPack("ACTIVECOMPOSITION"));
  }
  int ACTIVECOMPOSITIONCount() override { return Count(Pack() + ",ACTIVECOMPOSITION"); }
  int GetACTIVECOMPOSITIONIndex() override { return GetIndex("ACTIVECOMPOSITION"); }
  void SetACTIVECOMPOSITIONIndex(int Value) override { SetIndex("ACTIVECOMPOSITION", Value); }

 private:
  std::string Product() const { return "PRODDAT=" + Index("PRODDAT"); }
  std::string Form() const { return Product() + ",FORMDAT=" + Index("FORMDAT"); }
  std::string Pack() const { return Form() + ",PACKDAT=" + Index("PACKDAT"); }
  // Key of a repeating row below the chosen pack. With FORMDAT at 1, PACKDAT at 2, INDDAT at 3 and
  // PRODDAT at 0, UnderPack("INDDAT") gives "PRODDAT=0,FORMDAT=1,PACKDAT=2,INDDAT=3".
  std::string UnderPack(const std::string& Table) const { return Pack() + "," + Table + "=" + Index(Table); }
};

}  // namespace

// ---- TMimsMessage

TMimsMessage::TMimsMessage(TdmMimsHandler* Handler) : handler_(Handler) {
  // Ties the view's lifetime to the handler's: the slot in the handler owns the object, while
  // references taken by callers count on the handler. The cast picks the handler's main interface
  // as the one to count through.
  SetController(&static_cast<IMimsHandler&>(*Handler));
}

// Answers text because the result goes straight into a key. A table whose index was never set
// reads as "0", so a fresh view stands on the first rows.
std::string TMimsMessage::Index(const std::string& Table) const {
  auto it = indexes_.find(Table);
  return it == indexes_.end() ? "0" : it->second;
}

int TMimsMessage::GetIndex(const std::string& Table) const { return IndexOf(Index(Table)); }

// The value is not checked against the count; one without a row shows itself only when the row is
// read and RowAt raises.
void TMimsMessage::SetIndex(const std::string& Table, int Value) { indexes_[Table] = std::to_string(Value); }

// ---- TdmMimsHandler

TdmMimsHandler::TdmMimsHandler() {
  // The template must be in the map before the first SelectMessage, which looks the structure up
  // by name.
  map_.SetAllTemplates(MimsTemplate());
  THL7Message& m = combo_.GetHL7Message();
  m.SetRewritable(false);
  // Keeps the reader from taking delimiters out of the MSH, so that the fixed ones set next stay
  // in force.
  m.SetReadDelimitors(false);
  UseFixedDelimiters();
  combo_.GetHL7Decoder().SetIndividualMessages(false);
}

// The views hand their counting to this object: they go before it does.
TdmMimsHandler::~TdmMimsHandler() {
  fullProduct_.reset();
  abbrevProduct_.reset();
  maniddatList_.reset();
  drugImage_.reset();
}

// Called before every load as well as at construction, because GetHL7Combo gives callers access to
// the message object and its delimiters may have been changed in between.
void TdmMimsHandler::UseFixedDelimiters() {
  THL7Message& m = combo_.GetHL7Message();
  m.SetField_Sep("|");
  m.SetComponent_Sep("^");
  m.SetRepetition_Sep("~");
  m.SetEscape_Char("\\");
  m.SetSubComponent_Sep("&");
}

template <class V>
V* TdmMimsHandler::View(std::unique_ptr<TMimsMessage>& Slot) {
  // Created on demand and then kept, so repeated calls return the same view with its indexes.
  // Initialize is called here and not in the base constructor, where a virtual call would not
  // reach the override.
  if (!Slot) {
    Slot = std::make_unique<V>(this);
    Slot->Initialize();
  }
  // The cast is unchecked: a slot must be used with one view type only.
  return static_cast<V*>(Slot.get());
}

Ref<IMims_Msg_FullProduct> TdmMimsHandler::FullProduct() { return View<TMims_Msg_FullProduct>(fullProduct_); }
Ref<IMims_Msg_AbbrevProduct> TdmMimsHandler::AbbrevProduct() {
  return View<TMims_Msg_AbbrevProduct>(abbrevProduct_);
}
Ref<IMimsMsg_DrugImage> TdmMimsHandler::DrugImage() { return View<TMimsMsg_DrugImage>(drugImage_); }
Ref<IMimsMsg_MANIDDAT_List> TdmMimsHandler::MANIDDATList() {
  return View<TMimsMsg_MANIDDAT_List>(maniddatList_);
}

Ref<IMims_Header> TdmMimsHandler::Header() { return As<IMims_Header>(RowAt("MIMS")); }
int TdmMimsHandler::HeaderCount() { return CountAt("MIMS"); }
// These two tell which product view has rows in the selected message; after SelectMessage the
// answer may differ.
bool TdmMimsHandler::HasAbbrevProduct() { return CountAt("PRODDAT") > 0; }
bool TdmMimsHandler::HasFullProduct() { return CountAt("MANXXDAT") > 0; }

int TdmMimsHandler::MessageCount() { return combo_.GetHL7Decoder().GetMessageCount(); }

void TdmMimsHandler::LoadFromText(const std::string& Text) {
  UseFixedDelimiters();
  // SelectMessage leaves the decoder in single-message mode, so a second load has to widen it
  // again before the new text goes in.
  combo_.GetHL7Decoder().SetIndividualMessages(false);
  combo_.SetMessageText(Text);
  // The check comes before the mapping so that a rejected query is reported with the server's own
  // text. If it raises, the map and messageIndex_ are still those of the earlier selection
  // although combo_ already holds the new text.
  CheckMimsReply();
  SelectMessage(0);
}

void TdmMimsHandler::LoadFromStream(std::istream& In) {
  UseFixedDelimiters();
  combo_.GetHL7Decoder().SetIndividualMessages(false);
  combo_.LoadFromStream(In);
  CheckMimsReply();
  SelectMessage(0);
}

// An ERR anywhere fails the load, and so does an MSA that neither accepts
// nor commits: a rejected query must not read as a product with no rows.
void TdmMimsHandler::CheckMimsReply() {
  THL7MsgTranslator& t = combo_.GetHL7Decoder();
  t.SetIndividualMessages(false);
  if (t.GetMessageCount() == 0) ExceptionFactory().RaiseError<EHL7ResponseException>(this, "Empty Message");
  // Raises and so ends the scan; the loop below relies on its not returning. An empty text is
  // replaced so that the exception has a message.
  auto fail = [this](std::string text) {
    if (text.empty()) text = "Unspecified Server Error";
    ExceptionFactory().RaiseError<EHL7ResponseException>(this, text);
  };
  // Takes the text of the first error entry only. An ERR without entries gives an empty string,
  // which fail turns into the default message.
  auto errText = [&](int i) {
    Ref<IERR> err = As<IERR>(t.GetSegment(i));
    if (err->GetError_Code_And_LocationCount() == 0) return std::string();
    return err->GetError_Code_And_Location(0)->GetCodeIdentifyingError()->GetText();
  };
  // Scans the segments of the whole reply, not just message 0, so an error in a later message also
  // fails the load.
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    const std::string name = t.GetSegmentName(i);
    if (name == "ERR") fail(errText(i));
    if (name != "MSA") continue;
    Ref<IMSA> msa = As<IMSA>(t.GetSegment(i));
    const std::string code = msa->GetAcknowledgment_Code();
    // AA and CA are HL7's accept codes; an empty or unknown code counts as a rejection.
    if (code == "AA" || code == "CA") continue;
    // An ERR directly after the rejecting MSA is preferred as the source of the message. For "AE"
    // followed by ERR the ERR's text is raised; for "AE" followed by another segment, the MSA's
    // error condition is.
    if (i + 1 < n && t.GetSegmentName(i + 1) == "ERR") fail(errText(i + 1));
    fail(msa->GetError_Condition()->GetText());
  }
}

void TdmMimsHandler::SelectMessage(int Index) {
  THL7MsgTranslator& t = combo_.GetHL7Decoder();
  // Narrows the decoder to one message before mapping, so that the segment positions the map
  // stores fit those RowAt later passes to GetSegment.
  t.SetIndividualMessages(true);
  t.SetMessageIndex(Index);
  // Stored before the mapping: if ParseMessageRows raises, GetMessageIndex already answers the new
  // index.
  messageIndex_ = Index;
  // The map refuses a reply that ends before its MSA or QAK.
  map_.ParseMessageRows("MIMS", t);
}

Ref<IInterface> TdmMimsHandler::RowAt(const std::string& Key) {
  const int index = map_.HL7SegmentIndex(Key);
  // A negative position means that no row matches the key. Raising here lets the views cast the
  // result without testing it; the matching count is the way to ask first.
  if (index < 0) ExceptionFactory().RaiseError<EHL7ParameterError>(this, "No drug-database row at " + Key);
  return combo_.GetHL7Decoder().GetSegment(index);
}

int TdmMimsHandler::CountAt(const std::string& Key) { return map_.HL7SegmentCount(Key); }

// The handler's own position among the DR rows at the top of the message, apart from the DR
// indexes kept by the two product views.
int TdmMimsHandler::GetDrugIndex() { return IndexOf(drugIndex_); }
void TdmMimsHandler::SetDrugIndex(int Value) { drugIndex_ = std::to_string(Value); }
Ref<IMims_Product_Lookup_Results> TdmMimsHandler::GetDrug_Result() {
  return As<IMims_Product_Lookup_Results>(RowAt("DR=" + drugIndex_));
}
int TdmMimsHandler::GetDrug_Result_Count() { return CountAt("DR"); }

Ref<IMims_SECTMAN> TdmMimsHandler::Section() { return As<IMims_SECTMAN>(RowAt("SECTMAN=" + sectionIndex_)); }
int TdmMimsHandler::SectionCount() { return CountAt("SECTMAN"); }
int TdmMimsHandler::GetSectionIndex() { return IndexOf(sectionIndex_); }
void TdmMimsHandler::SetSectionIndex(int Value) { sectionIndex_ = std::to_string(Value); }
Ref<IMims_SUBMAN> TdmMimsHandler::Subsection() {
  // Subsections are numbered within their section: section 2, subsection 1 is
  // "SECTMAN=2,SUBMAN=1". Moving to another section keeps the subsection index, so set it again
  // afterwards.
  return As<IMims_SUBMAN>(RowAt("SECTMAN=" + sectionIndex_ + ",SUBMAN=" + subsectionIndex_));
}
int TdmMimsHandler::SubsectionCount() { return CountAt("SECTMAN=" + sectionIndex_ + ",SUBMAN"); }
int TdmMimsHandler::GetSubsectionIndex() { return IndexOf(subsectionIndex_); }
void TdmMimsHandler::SetSubsectionIndex(int Value) { subsectionIndex_ = std::to_string(Value); }

void createMimsHandler(const std::string& Text, Ref<IMimsHandler>& Handler) {
  // Assigned before loading, so whatever Handler referred to is let go even when the load then
  // fails.
  Handler = MakeRef<TdmMimsHandler>();
  Handler->LoadFromText(Text);
}

}  // namespace qv
