// Images carried inside HL7 result messages: each an optional title OBX
// ("Qv_IMAGE_TITLE", ST), the image OBX ("Qv_IMAGE", ED when written, ED or
// RP when read) and an optional comment OBX ("Qv_IMAGE_COMMENT", FT), all
// with coding system "L". The editing model keeps one list per message; an
// image by reference comes from the image server through the shared image
// cache "GLOBAL".
//
//   Ref<IHL7ImageList> list = MakeRef<THL7ImageList>();
//   int32_t first, last;
//   list->ReadFromGroupWithPositions(orx, first, last);   // an order group of a walker
//   int32_t setID = 5, subID = 2;
//   list->WriteToMessage(setID, subID, translator);   // counters move on
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_enums.h"
#include "hl7/hl7_msg_intf.h"
#include "hl7/hl7_object.h"
#include "hl7/hl7_segments.h"
#include "report/image_cache.h"

namespace qv {

class THL7Image;

class IHL7Image : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8AB13AAE-7E82-4B95-8E84-88FC1E66726A}"};
  virtual std::string GetComment() = 0;
  // Raises "DICOM not supported" for a DICOM image.
  virtual std::string GetData() = 0;
  virtual std::string GetRawData() = 0;
  virtual std::string GetDate() = 0;
  virtual TEDDataSubtype GetSubType() = 0;
  virtual TEDDataType GetDataType() = 0;
  virtual std::string GetTitle() = 0;
  // Read from a message and its data set since.
  virtual bool IsChanged() = 0;
  virtual void LoadFromED(const Ref<IHL7ED>& Value) = 0;
  virtual THL7Image* GetImageObject() = 0;
  // Fetches the image by reference through the image cache "GLOBAL".
  virtual void LoadFromRP(const Ref<IHL7RP>& Value) = 0;
  virtual void SetImage(const TMemoryStream& Stream, const std::string& Date, TEDDataType Type,
                        TEDDataSubtype Subtype) = 0;
  virtual void SetComment(const std::string& Value) = 0;
  virtual void SetData(const std::string& Value) = 0;
  virtual void SetDate(const std::string& Value) = 0;
  virtual void SetSubType(TEDDataSubtype Value) = 0;
  virtual void SetDataType(TEDDataType Value) = 0;
  virtual void SetTitle(const std::string& Value) = 0;
  virtual void SetChanged(bool Value) = 0;
  // Nothing is written for empty data; a type or subtype without a code is
  // refused ("Unknown ED Datatype", "Unknown ED Data Subtype").
  virtual void SaveToED(const Ref<IHL7ED>& Value) = 0;
};

class THL7Image : public TebInterfacedObject, public IHL7Image {
 public:
  // The source application starts as a copy of the maker's designator.
  THL7Image();

  std::string GetComment() override { return comment_; }
  std::string GetData() override;
  std::string GetRawData() override { return data_; }
  std::string GetDate() override { return date_; }
  TEDDataSubtype GetSubType() override { return subType_; }
  TEDDataType GetDataType() override { return dataType_; }
  std::string GetTitle() override { return title_; }
  bool IsChanged() override { return loaded_ && changed_; }
  void LoadFromED(const Ref<IHL7ED>& Value) override;
  THL7Image* GetImageObject() override { return this; }
  void LoadFromRP(const Ref<IHL7RP>& Value) override;
  void SetImage(const TMemoryStream& Stream, const std::string& Date, TEDDataType Type,
                TEDDataSubtype Subtype) override;
  void SetComment(const std::string& Value) override { comment_ = Value; }
  void SetData(const std::string& Value) override {
    data_ = Value;
    changed_ = true;
  }
  void SetDate(const std::string& Value) override { date_ = Value; }
  void SetSubType(TEDDataSubtype Value) override { subType_ = Value; }
  void SetDataType(TEDDataType Value) override { dataType_ = Value; }
  void SetTitle(const std::string& Value) override { title_ = Value; }
  void SetChanged(bool Value) override { changed_ = Value; }
  void SaveToED(const Ref<IHL7ED>& Value) override;

  const Ref<IHL7HD>& SourceApplication() const { return sourceApplication_; }

 private:
  std::string comment_, data_, date_, title_;
  TEDDataSubtype subType_ = 0;
  TEDDataType dataType_ = 0;
  Ref<IHL7HD> sourceApplication_;
  bool changed_ = false;
  bool loaded_ = false;
};

class IHL7ImageList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{665928FD-B7CB-4030-A4D7-7C3F8AA0DECF}"};
  virtual Ref<IHL7Image> GetImage(int32_t Index) = 0;
  virtual int32_t Add(const Ref<IHL7Image>& Image) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual void Delete(int32_t Index) = 0;
  // A new image, not added.
  virtual Ref<IHL7Image> NewImage() = 0;
  // Reads nothing: 0, both positions -1.
  virtual int32_t ReadFromTranslator(THL7Translator& Translator, int32_t& First, int32_t& Last) = 0;
  virtual int32_t ReadFromGroup(const Ref<IObservationGroup>& Group) = 0;
  // Appends the images of the group's first run of image observations (the
  // image analysis of message processing) and answers their number; First and Last are the run's OBX positions, -1
  // when there is none. A failed image stops the read, keeping those before.
  virtual int32_t ReadFromGroupWithPositions(const Ref<IObservationGroup>& Group, int32_t& First, int32_t& Last) = 0;
  // Appends the OBX of every image, numbering from SetID and SubID; both are
  // left after the last values used.
  virtual int32_t WriteToMessage(int32_t& SetID, int32_t& SubID, THL7Translator& Translator) = 0;
};

class THL7ImageList : public TebInterfacedObject, public IHL7ImageList {
 public:
  // Index out of range: std::out_of_range.
  Ref<IHL7Image> GetImage(int32_t Index) override;
  int32_t Add(const Ref<IHL7Image>& Image) override;
  void Clear() override { images_.clear(); }
  int32_t Count() override { return static_cast<int32_t>(images_.size()); }
  void Delete(int32_t Index) override;
  Ref<IHL7Image> NewImage() override { return MakeRef<THL7Image>(); }
  int32_t ReadFromTranslator(THL7Translator& Translator, int32_t& First, int32_t& Last) override;
  int32_t ReadFromGroup(const Ref<IObservationGroup>& Group) override;
  int32_t ReadFromGroupWithPositions(const Ref<IObservationGroup>& Group, int32_t& First, int32_t& Last) override;
  int32_t WriteToMessage(int32_t& SetID, int32_t& SubID, THL7Translator& Translator) override;

 private:
  std::vector<Ref<IHL7Image>> images_;
};

// An image cache that fetches images by reference from the image server
// ("DEFAULT"); drug-database kinds are refused, web images are not fetched.
class TStandaloneImagecache : public TImageCache {
 public:
  TStandaloneImagecache();
  bool Stored() const { return stored_; }

 private:
  void NeedImage(TImageGroup group, const std::string& name, TStreamRef& image);
  bool stored_ = false;
};

// ---- What other libraries provide, behind hooks ---------------------------

// An image asked of the image server by its reference text ("hl7://" may
// stand in front of the HL7 text of the RP): success, the image bytes and the
// reference it was asked with. A reply without an "OK" row raises
// EHL7ResponseException "Failed to return RP image: " and the pointer.
struct TRPImageReply {
  bool Success = false;
  std::string ImageData;
  std::string ReferencePointer;
};
using TRPImageRetriever = std::function<TRPImageReply(const std::string& Reference)>;
// A retriever of tests; empty brings back RequestRPImage.
void SetRPImageRetriever(TRPImageRetriever Retriever);
TRPImageReply RetrieveRPImage(const std::string& Reference);
// The messaging client's image job: the call "RP_Image_Retrieval" of
// "IMAGE" sent to "DEFAULT", its Base64 checked before it is decoded.
TRPImageReply RequestRPImage(const std::string& Reference);

// The designator of the program's maker ("Quorvane", the organisation's GUID,
// "GUID"), a new copy on every call; a registrar may install its own.
void SetMakerDesignatorSource(std::function<Ref<IHL7HD>()> Source);
Ref<IHL7HD> MakerDesignator();

}  // namespace qv
