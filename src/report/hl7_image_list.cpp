/*
 * Moves images between HL7 observations and a list of image objects. Reading lets an analysis find
 * the title, image and comment segments in a group, then loads embedded data (ED) directly or
 * fetches a reference (RP) through an image cache backed by a server request. Writing turns each
 * image back into up to three OBX segments. The retriever and the maker designator can be replaced
 * through hooks that share one lock.
 */
#include "report/hl7_image_list.h"

#include <mutex>
#include <stdexcept>

#include "framework/busy_cursor.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "messaging/hl7_request_jobs.h"
#include "platform/text_case.h"
#include "processing/hl7_image_analysis.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

namespace {

std::mutex g_hookLock;
TRPImageRetriever g_retriever;
std::function<Ref<IHL7HD>()> g_maker;

// Returns a copy taken under the lock, so the caller runs the hook with the lock released. A hook
// that itself sets a hook would otherwise block on this non-recursive mutex.
template <class Fn>
Fn Hook(const Fn& hook) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  return hook;
}

// The check comes first so that malformed text is reported with its origin instead of reaching the
// decoder.
std::string DecodeBase64Strictly(const std::string& text, const std::string& what) {
  if (!IsBase64Text(text)) RaiseHL7ParameterError("Invalid Base64 data in " + what);
  return Base64Decode(text);
}

// The first value of an OBX as the value type's object.
Ref<IInterface> FirstValue(const Ref<IOBX>& obx) {
  Ref<IOBXValues> values = Supports<IOBXValues>(obx);
  return values ? values->GetObservationValue(0) : Ref<IInterface>();
}

// Prefers the typed value object and falls back to the raw field; an OBX with no values gives an
// empty text.
std::string FirstText(const Ref<IOBX>& obx) {
  if (Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(FirstValue(obx))) return text->GetSimpleTypeValue();
  return obx->GetObservation_ValueCount() > 0 ? obx->GetObservation_Value(0) : std::string();
}

// Appends the segment at once, so the order of calls is the order in the message. setID is the
// caller's counter and moves on by one per segment.
Ref<IOBX> NewImageOBX(THL7Translator& translator, int32_t& setID, const std::string& subID, const char* valueType,
                      const char* identifier) {
  Ref<IOBX> obx = As<IOBX>(translator.GetSegment(translator.AddSegment("OBX")));
  obx->SetSet_ID(std::to_string(setID++));
  obx->SetObservation_SubID(subID);
  obx->SetValue_Type(valueType);
  obx->SetObserv_Results_Status("F");
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  id->SetIdentifier(identifier);
  id->SetText("");
  id->SetNameOfCodingSystem("L");
  return obx;
}

void SetFirstText(const Ref<IOBX>& obx, const std::string& text) {
  if (Ref<IHL7SimpleTypes> value = Supports<IHL7SimpleTypes>(FirstValue(obx))) value->SetSimpleTypeValue(text);
  else obx->SetObservation_Value(0, text);
}

// Gives the image its own designator, so later changes to the message's object do not reach it. A
// null source yields a blank one, not null.
Ref<IHL7HD> CopyOf(const Ref<IHL7HD>& source) {
  auto copy = MakeRef<TDefaultHD>();
  if (source) CopyHD(source, Ref<IHL7HD>(copy));
  return copy;
}

}  // namespace

// ---- Hooks ----------------------------------------------------------------

void SetRPImageRetriever(TRPImageRetriever Retriever) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_retriever = std::move(Retriever);
}

TRPImageReply RetrieveRPImage(const std::string& Reference) {
  // Without a hook the request goes straight to RequestRPImage.
  TRPImageRetriever retriever = Hook(g_retriever);
  return retriever ? retriever(Reference) : RequestRPImage(Reference);
}

TRPImageReply RequestRPImage(const std::string& Reference) {
  auto job = MakeRef<TRPImageProducer>(19, Reference, daDOZ_A);
  TRPImageReply answer;
  // Execute has to run before the data and the pointer are read from the job.
  answer.Success = job->Execute();
  answer.ImageData = job->GetImageData();
  answer.ReferencePointer = job->GetReferencePointer();
  return answer;
}

void SetMakerDesignatorSource(std::function<Ref<IHL7HD>()> Source) {
  std::lock_guard<std::mutex> guard(g_hookLock);
  g_maker = std::move(Source);
}

Ref<IHL7HD> MakerDesignator() {
  auto source = Hook(g_maker);
  // The hook's object is copied, so callers never share it.
  if (source) return CopyOf(source());
  auto hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID("Quorvane");
  hd->SetUniversalID(kOrganisationGUID);
  hd->SetUniversalIDType("GUID");
  return hd;
}

// ---- THL7Image ------------------------------------------------------------

THL7Image::THL7Image() : sourceApplication_(MakerDesignator()) {}

// Only this getter refuses subtype 2; SaveToED reads data_ directly and does not pass through this
// check.
std::string THL7Image::GetData() {
  if (subType_ == 2) throw std::runtime_error("DICOM not supported");
  return data_;
}

void THL7Image::LoadFromED(const Ref<IHL7ED>& Value) {
  dataType_ = Value->GetTypeCode();
  subType_ = Value->GetSubTypeCode();
  const std::string encoding = Value->GetEncoding();
  // Base64 is checked strictly and bad text raises, leaving loaded_ as it was; other encodings use
  // the value's own decoding.
  if (SameText(encoding, "Base64")) data_ = DecodeBase64Strictly(Value->GetData(), "an image observation");
  else data_ = Value->GetDecodedData();
  sourceApplication_ = CopyOf(Value->GetSourceApplication());
  loaded_ = true;
}

void THL7Image::LoadFromRP(const Ref<IHL7RP>& Value) {
  // Held until the method returns, so it covers the whole fetch.
  Ref<IInterface> busy = BusyCursor();
  dataType_ = Value->GetTypeCode();
  subType_ = Value->GetSubTypeCode();
  {
    TStandaloneImagecache cache;
    cache.SetCacheName("GLOBAL");
    // The reference, as text, is the name the cache looks up; a server image it needs is supplied
    // by NeedImage. Without a stream, data_ keeps its earlier content.
    if (TStreamRef stream = cache.GetImage(RPToText(Value), igServer)) data_ = stream->Bytes;
  }
  sourceApplication_ = CopyOf(Value->GetApplicationID());
  loaded_ = true;
}

void THL7Image::SetImage(const TMemoryStream& Stream, const std::string& Date, TEDDataType Type,
                         TEDDataSubtype Subtype) {
  // Copies the whole stream, whatever its current position.
  data_ = Stream.Bytes;
  date_ = Date;
  dataType_ = Type;
  subType_ = Subtype;
}

void THL7Image::SaveToED(const Ref<IHL7ED>& Value) {
  Value->LoadFromString(data_, dataType_, subType_);
  Value->SetSourceApplication(sourceApplication_);
}

// ---- THL7ImageList --------------------------------------------------------

Ref<IHL7Image> THL7ImageList::GetImage(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return images_[Index];
}

int32_t THL7ImageList::Add(const Ref<IHL7Image>& Image) {
  images_.push_back(Image);
  return Count() - 1;
}

void THL7ImageList::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  images_.erase(images_.begin() + Index);
}

int32_t THL7ImageList::ReadFromTranslator(THL7Translator&, int32_t& First, int32_t& Last) {
  First = Last = -1;
  return 0;
}

int32_t THL7ImageList::ReadFromGroup(const Ref<IObservationGroup>& Group) {
  int32_t first = -1, last = -1;
  return ReadFromGroupWithPositions(Group, first, last);
}

// Appends to the images already in the list and returns how many were added. First and Last stay
// -1 when the analysis finds nothing. The group's current OBX is moved along the way and not
// restored.
int32_t THL7ImageList::ReadFromGroupWithPositions(const Ref<IObservationGroup>& Group, int32_t& First, int32_t& Last) {
  First = Last = -1;
  Ref<IHL7ImageAnalysis> analysis = CreateImageAnalysis();
  if (!analysis->AnalyseResult(Group)) return 0;
  First = analysis->GetFirstIndex();
  Last = analysis->GetLastIndex();
  const int32_t count = analysis->GetImageCount();
  for (int32_t i = 0; i < count; ++i) {
    analysis->SetImageIndex(i);
    Ref<IHL7Image> image = NewImage();
    if (const int32_t title = analysis->GetTitleIndex(); title >= 0) {
      Group->SetOBXIndex(title);
      image->SetTitle(FirstText(Group->GetOBX()));
    }
    // GetOBX answers for the index set last, so the index must be moved back from the title to the
    // image before reading.
    Group->SetOBXIndex(analysis->GetImageOBXIndex());
    Ref<IOBX> obx = Group->GetOBX();
    const std::string type = obx->GetValue_Type();
    // An observation of another type loads no data or date, but its image is still added, so the
    // returned count matches the list's growth.
    if (type == "ED" || type == "RP") {
      if (type == "ED") image->LoadFromED(As<IHL7ED>(FirstValue(obx)));
      else image->LoadFromRP(As<IHL7RP>(FirstValue(obx)));
      std::string date = obx->GetDate_Of_Observation();
      // The observation's own date wins; the order's date stands in when it is empty and the group
      // has an OBR.
      if (date.empty())
        if (Ref<IOBR> obr = Group->GetOBR()) date = obr->GetObservation_Date();
      image->SetDate(date);
    }
    if (const int32_t comment = analysis->GetCommentIndex(); comment >= 0) {
      Group->SetOBXIndex(comment);
      image->SetComment(FirstText(Group->GetOBX()));
    }
    Add(image);
  }
  return count;
}

// The segments of one image share a sub-ID, while set IDs run on. Starting from SetID 5 and SubID
// 1, an image with title and comment takes 5, 6 and 7 under sub-ID 1, and a bare second one takes
// 8 under 2; the caller gets back 9 and 3, ready for the next segments.
int32_t THL7ImageList::WriteToMessage(int32_t& SetID, int32_t& SubID, THL7Translator& Translator) {
  for (const Ref<IHL7Image>& image : images_) {
    const std::string subID = std::to_string(SubID);
    if (!image->GetTitle().empty())
      SetFirstText(NewImageOBX(Translator, SetID, subID, "ST", "Qv_IMAGE_TITLE"), image->GetTitle());
    Ref<IOBX> obx = NewImageOBX(Translator, SetID, subID, "ED", "Qv_IMAGE");
    obx->SetDate_Of_Observation(image->GetDate());
    image->SaveToED(As<IHL7ED>(FirstValue(obx)));
    if (!image->GetComment().empty())
      SetFirstText(NewImageOBX(Translator, SetID, subID, "FT", "Qv_IMAGE_COMMENT"), image->GetComment());
    ++SubID;
  }
  return Count();
}

// ---- TStandaloneImagecache ------------------------------------------------

TStandaloneImagecache::TStandaloneImagecache() {
  // The handler captures this, so it is valid only as long as this cache object.
  OnNeedImage = [this](TObject*, TImageGroup group, const std::string& name, TStreamRef& image) {
    NeedImage(group, name, image);
  };
}

void TStandaloneImagecache::NeedImage(TImageGroup group, const std::string& name, TStreamRef& image) {
  switch (group) {
    case igMimsTable:
    case igMimsImage:
      ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Mims images not supported in normal messages");
    case igServer: {
      // Cleared for each request, so the outcome of an earlier one cannot trigger the lookup
      // below.
      stored_ = false;
      const TRPImageReply reply = RetrieveRPImage(name);
      // An empty image adds nothing to the store; asking the store again
      // would only ask the server again.
      if (reply.Success && !reply.ImageData.empty()) {
        AddImage(igServer, reply.ReferencePointer, reply.ImageData);
        stored_ = true;
      }
      // Looks up under the pointer from the reply, the one used for AddImage, and not under the
      // requested name, which may differ. When nothing was stored, image is left as the caller
      // passed it.
      if (stored_) image = Store()->Find(reply.ReferencePointer + "=" + ImageGroupName(igServer));
      break;
    }
    case igWeb:
      break;
  }
}

}  // namespace qv
