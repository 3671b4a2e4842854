// Images inside result messages: written as title, image and comment OBX,
// read back from an order group of the result walker, fetched by reference
// from a server peer on 127.0.0.1.
#include "report/hl7_image_list.h"

#include <gtest/gtest.h>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_msg_translator.h"
#include "hl7/hl7_registrar.h"
#include "messaging/messaging_test_support.h"
#include "processing/orx_handler.h"
#include "util/encoders.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ErrorOf;

// The first order group of a result text, through the result walker.
Ref<IObservationGroup> Group(const std::string& text) { return CreateORXHandler(text)->SelectResult(0, 0, 0); }

// Three segments, so the first OBX of a message has segment index 3. The OBR date 20240102 differs
// from the MSH date, which shows where an image without a date of its own gets it.
const std::string kHeader = "MSH|^~\\&|LAB|SITE|||20240101||ORU^R01|1|P|2.3.1\rPID|1||123\rOBR|1|||TEST|||20240102\r";

// The data must already be Base64, such as "QUJD" for "ABC". The date lands in OBX-14; when empty,
// the reader falls back to the OBR date.
std::string ImageOBX(int n, const std::string& data, const std::string& date = "", const std::string& subtype = "JPEG") {
  return "OBX|" + std::to_string(n) + "|ED|Qv_IMAGE^^L||APP&1.2&ISO^IM^" + subtype + "^Base64^" + data + "||||||F|||" +
         date + "\r";
}

Ref<IHL7Image> Image(const std::string& title, const std::string& data, const std::string& comment,
                     const std::string& date) {
  auto image = MakeRef<THL7Image>();
  image->SetTitle(title);
  image->SetComment(comment);
  TMemoryStream s;
  s.Bytes = data;
  // Data type 4 and subtype 7 are written as IM and JPEG and come back as the same numbers.
  image->SetImage(s, date, 4, 7);
  return image;
}

TEST(HL7ImageList, WritingNumbersTheObservationsAndReadingBringsTheImagesBack) {
  auto list = MakeRef<THL7ImageList>();
  // The explicit length keeps the NUL byte in the data, and the bar in the comment is a field
  // separator that must survive the message text.
  list->Add(Image("Chest", std::string("\xff\xd8jpeg\0bytes", 11), "Left side|clear", "20240105"));
  list->Add(Image("", "png", "", ""));
  {
    // One image with title and comment takes three set IDs and one sub-ID.
    auto one = MakeRef<THL7ImageList>();
    one->Add(list->GetImage(0));
    THL7ComboBase alone;
    alone.SetMessageText(kHeader);
    int32_t setID = 5, subID = 2;
    EXPECT_EQ(one->WriteToMessage(setID, subID, alone.GetHL7Decoder()), 1);
    // Title, image and comment take 5, 6 and 7. Both counters are passed by reference and come
    // back as the next free numbers.
    EXPECT_EQ(setID, 8);
    EXPECT_EQ(subID, 3);
  }
  THL7ComboBase out;
  out.SetMessageText(kHeader);
  int32_t setID = 5, subID = 2;
  EXPECT_EQ(list->WriteToMessage(setID, subID, out.GetHL7Decoder()), 2);
  // The first image takes three set IDs and the second, without title and comment, one: 5 + 3 + 1
  // = 9. The sub-ID moves once per image, from 2 to 4.
  EXPECT_EQ(setID, 9);
  EXPECT_EQ(subID, 4);

  struct Expected {
    const char* setID;
    const char* subID;
    const char* type;
    const char* identifier;
  } expected[] = {{"5", "2", "ST", "Qv_IMAGE_TITLE"},
                  {"6", "2", "ED", "Qv_IMAGE"},
                  {"7", "2", "FT", "Qv_IMAGE_COMMENT"},
                  {"8", "3", "ED", "Qv_IMAGE"}};
  THL7MsgTranslator& t = out.GetHL7Decoder();
  // The three header segments and four OBX.
  ASSERT_EQ(t.GetSegmentCount(), 7);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Ref<IOBX> obx = As<IOBX>(t.GetSegment(3 + i));
    EXPECT_EQ(obx->GetSet_ID(), expected[i].setID);
    EXPECT_EQ(obx->GetObservation_SubID(), expected[i].subID);
    EXPECT_EQ(obx->GetValue_Type(), expected[i].type);
    EXPECT_EQ(obx->GetObserv_Results_Status(), "F");
    EXPECT_EQ(obx->GetObservation_Identifier()->GetIdentifier(), expected[i].identifier);
    EXPECT_EQ(obx->GetObservation_Identifier()->GetText(), "");
    EXPECT_EQ(obx->GetObservation_Identifier()->GetNameOfCodingSystem(), "L");
  }
  // Segment 3 is the title, so 4 is the OBX with the first image's data.
  Ref<IOBX> first = As<IOBX>(t.GetSegment(4));
  EXPECT_EQ(first->GetDate_Of_Observation(), "20240105");
  Ref<IHL7ED> ed = As<IHL7ED>(As<IOBXValues>(first)->GetObservationValue(0));
  EXPECT_EQ(ed->GetMainTypeData(), "IM");
  EXPECT_EQ(ed->GetDataSubType(), "JPEG");
  EXPECT_EQ(ed->GetEncoding(), "Base64");
  EXPECT_EQ(ed->GetSourceApplication()->GetNameSpaceID(), "Quorvane");
  EXPECT_EQ(ed->GetSourceApplication()->GetUniversalID(), kOrganisationGUID);
  EXPECT_EQ(ed->GetSourceApplication()->GetUniversalIDType(), "GUID");

  // Through the message text and back.
  auto group = Group(out.GetMessageText());
  auto read = MakeRef<THL7ImageList>();
  int32_t from = 0, to = 0;
  EXPECT_EQ(read->ReadFromGroupWithPositions(group, from, to), 2);
  EXPECT_EQ(from, 0);
  // Positions count the OBX of the group from 0, not the segments of the message.
  EXPECT_EQ(to, 3);
  Ref<IHL7Image> chest = read->GetImage(0);
  EXPECT_EQ(chest->GetTitle(), "Chest");
  EXPECT_EQ(chest->GetComment(), "Left side|clear");
  EXPECT_EQ(chest->GetRawData(), std::string("\xff\xd8jpeg\0bytes", 11));
  EXPECT_EQ(chest->GetDate(), "20240105");
  EXPECT_EQ(chest->GetDataType(), 4);
  EXPECT_EQ(chest->GetSubType(), 7);
  // Filling an image from a message does not count as a change; the later SetData does.
  EXPECT_FALSE(chest->IsChanged());
  chest->SetData("edited");
  EXPECT_TRUE(chest->IsChanged());  // read from a message, then changed
  EXPECT_EQ(read->GetImage(1)->GetDate(), "20240102");  // the OBR's date
  EXPECT_EQ(read->GetImage(1)->GetTitle(), "");
}

TEST(HL7ImageList, TheFirstRunOfImageObservationsIsRead) {
  // By position in the group: 0 other, 1 image, 2 its comment, 3 the next title, 4 its image, 5
  // other, 6 image. The run is 1 to 4; the other OBX at 5 ends it, so the last image is not read.
  const std::string text = kHeader + "OBX|1|ST|OTHER^^L||x\r" + ImageOBX(2, "QUJD", "20240301") +
                           "OBX|3|FT|Qv_IMAGE_COMMENT^^L||first comment\r" + "OBX|4|ST|Qv_IMAGE_TITLE^^L||Second\r" +
                           ImageOBX(5, "REVG") + "OBX|6|ST|OTHER^^L||y\r" + ImageOBX(7, "R0hJ");
  auto list = MakeRef<THL7ImageList>();
  list->Add(Image("kept", "k", "", ""));  // the list is not emptied first
  int32_t first = 0, last = 0;
  EXPECT_EQ(list->ReadFromGroupWithPositions(Group(text), first, last), 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  // One image from before and the two just read.
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetImage(1)->GetTitle(), "");
  // A comment belongs to the image before it, while a title belongs to the image after it.
  EXPECT_EQ(list->GetImage(1)->GetComment(), "first comment");
  EXPECT_EQ(list->GetImage(1)->GetRawData(), "ABC");
  EXPECT_EQ(list->GetImage(1)->GetDate(), "20240301");
  EXPECT_EQ(list->GetImage(2)->GetTitle(), "Second");
  EXPECT_EQ(list->GetImage(2)->GetComment(), "");
  EXPECT_EQ(list->GetImage(2)->GetRawData(), "DEF");
  EXPECT_EQ(list->GetImage(2)->GetDate(), "20240102");

  // Nothing to read: both positions -1; a translator gives nothing either.
  EXPECT_EQ(list->ReadFromGroupWithPositions(Group(kHeader + "OBX|1|ST|OTHER^^L||x\r"), first, last), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  THL7ComboBase combo;
  combo.SetMessageText(text);
  // Neither 7 is a value the call should leave, so the -1 below is proof that it set both.
  first = last = 7;
  EXPECT_EQ(list->ReadFromTranslator(combo.GetHL7Decoder(), first, last), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(list->ReadFromGroup(Group(text)), 2);
  // This read appends again: 3 + 2.
  EXPECT_EQ(list->Count(), 5);
  list->Delete(0);
  // The images behind the deleted one move down by one.
  EXPECT_EQ(list->GetImage(0)->GetComment(), "first comment");
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_THROW(list->GetImage(0), std::out_of_range);
}

TEST(HL7ImageList, ImagesThatCannotBeReadOrWrittenSayWhy) {
  // DICOM bytes only raw.
  auto list = MakeRef<THL7ImageList>();
  ASSERT_EQ(list->ReadFromGroup(Group(kHeader + ImageOBX(1, "QUJD", "", "DICOM"))), 1);
  // The read itself succeeds; the refusal comes only when the data is asked for in usable form.
  EXPECT_EQ(ErrorOf([&] { list->GetImage(0)->GetData(); }), "DICOM not supported");
  EXPECT_EQ(list->GetImage(0)->GetRawData(), "ABC");

  // Damaged Base64 stops the read; the images before stay.
  list->Clear();
  // The damaged image sits behind an unrelated OBX, outside the first run.
  const std::string text = kHeader + ImageOBX(1, "QUJD") + "OBX|2|ST|OTHER^^L||x\r" + ImageOBX(3, "QU*JD") +
                           ImageOBX(4, "QUJD");
  EXPECT_EQ(ErrorOf([&] { list->ReadFromGroup(Group(kHeader + ImageOBX(1, "QUJD") + ImageOBX(2, "QU*JD"))); }),
            "Invalid Base64 data in an image observation");
  // The first image was added before the second failed to decode, so a caller that catches the
  // error holds a partly filled list.
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->ReadFromGroup(Group(text)), 1);  // only the first run

  // Another value type: an image without data or date.
  list->Clear();
  // The observation still counts as an image, and its date stays empty instead of coming from the
  // OBR.
  EXPECT_EQ(list->ReadFromGroup(Group(kHeader + "OBX|1|ST|Qv_IMAGE^^L||text\r")), 1);
  EXPECT_EQ(list->GetImage(0)->GetRawData(), "");
  EXPECT_EQ(list->GetImage(0)->GetDate(), "");

  // Data without a type code: refused, and the title OBX stays.
  auto bad = MakeRef<THL7ImageList>();
  // NewImage does not put the image into the list; the Add below does.
  Ref<IHL7Image> image = bad->NewImage();
  image->SetTitle("untyped");
  // SetData sets bytes but no data type, which the writer needs once there is data.
  image->SetData("bytes");
  bad->Add(image);
  THL7ComboBase out;
  out.SetMessageText(kHeader);
  int32_t setID = 1, subID = 1;
  EXPECT_EQ(ErrorOf([&] { bad->WriteToMessage(setID, subID, out.GetHL7Decoder()); }), "Unknown ED Datatype");
  // The title is written before the type is checked, so a refused write leaves the message
  // changed.
  EXPECT_EQ(out.GetHL7Decoder().GetSegmentName(3), "OBX");
  // No data: the ED OBX is written without a value.
  image->SetData("");
  THL7ComboBase empty;
  empty.SetMessageText(kHeader);
  EXPECT_EQ(bad->WriteToMessage(setID, subID, empty.GetHL7Decoder()), 1);
  // Three header segments, the title and the empty image OBX.
  EXPECT_EQ(empty.GetHL7Decoder().GetSegmentCount(), 5);
}

TEST(HL7ImageList, TheMakersDesignatorIsEachImagesOwnCopy) {
  auto a = MakeRef<THL7Image>(), b = MakeRef<THL7Image>();
  EXPECT_EQ(a->SourceApplication()->GetNameSpaceID(), "Quorvane");
  EXPECT_EQ(a->SourceApplication()->GetUniversalIDType(), "GUID");
  // A shared designator would carry this change into the other image.
  a->SourceApplication()->SetNameSpaceID("changed");
  EXPECT_EQ(b->SourceApplication()->GetNameSpaceID(), "Quorvane");
  EXPECT_EQ(MakerDesignator()->GetUniversalID(), kOrganisationGUID);
}

// The image server is the default server, a peer answering every post.
class RPImageTest : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    OnLan();
    // The peer has to run first, since its port goes into the server entry below.
    peer_ = std::make_unique<test::TPeer>(PeerDir("images"));
    AddServer("IMAGES", "127.0.0.1", peer_->Port());
    SetGlobalValue("GENERAL", "SERVER", "IMAGES");
  }
  void TearDown() override {
    // The peer is stopped before the base class takes down what the test set up.
    peer_.reset();
    MessagingTest::TearDown();
  }
  // Replaces the peer's reply with a fixed head of MSH, MSA and QAK followed by the given rows.
  // The doubled backslashes put a backslash and an r into the rule instead of a real line end.
  void Answer(const std::string& rows) {
    peer_->SetRules({"/hl7/|200|application/hl7|0|MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\r"
                     "QAK|Q|OK\\r" +
                     rows});
  }
  std::unique_ptr<test::TPeer> peer_;
};

TEST_F(RPImageTest, AnImageByReferenceComesFromTheServer) {
  const std::string picture = "\x89PNG picture bytes";
  // The first row is not marked OK and has to be passed over.
  Answer("RDT|NO|x\\rRDT|OK|" + Base64Encode(picture) + "\\r");
  // The pointer field joins name and password with an equals sign; the request checked below must
  // carry them apart, as img42 and secret.
  const std::string text = kHeader + "OBX|1|RP|Qv_IMAGE^^L||img42=secret^APP&1.2.3&ISO^IM^PNG\r";
  auto list = MakeRef<THL7ImageList>();
  ASSERT_EQ(list->ReadFromGroup(Group(text)), 1);
  Ref<IHL7Image> image = list->GetImage(0);
  EXPECT_EQ(image->GetRawData(), picture);
  EXPECT_EQ(image->GetDataType(), 4);
  // Type 4 and subtype 13 come from the IM and PNG of the reference; the reply rows hold only a
  // status and the bytes.
  EXPECT_EQ(image->GetSubType(), 13);
  EXPECT_EQ(image->GetDate(), "20240102");
  EXPECT_EQ(image->GetImageObject()->SourceApplication()->GetUniversalID(), "1.2.3");
  const std::string body = peer_->Requests().back().Body;
  for (const char* part : {"RP_Image_Retrieval", "IMAGE", "Image Pointer^img42", "Password^secret", "NamespaceID^APP",
                           "UniversalID^1.2.3", "UniversalIDType^ISO"})
    EXPECT_NE(body.find(part), std::string::npos) << part << "\n" << body;

  // The image stays in the shared store "GLOBAL" while a component keeps it.
  TImageCache keeper;
  keeper.Loaded();
  const size_t asked = peer_->Requests().size();
  Answer("RDT|OK|" + Base64Encode("second") + "\\r");
  // A reference not used before, so the first load has to ask the server.
  auto rp = DecodeRPText("img43^APP&1.2.3&ISO^IM^PNG");
  auto again = MakeRef<THL7Image>();
  again->LoadFromRP(rp);
  again->LoadFromRP(rp);
  EXPECT_EQ(again->GetRawData(), "second");
  // Two loads, one request: the second was served from the store.
  EXPECT_EQ(peer_->Requests().size(), asked + 1);
}

TEST_F(RPImageTest, AReplyWithoutAnImageRaisesAndStopsTheRead) {
  // The first image carries its own data and the second is a reference, so a failed fetch shows
  // what remains of the read.
  const std::string text = kHeader + ImageOBX(1, "QUJD") + "OBX|2|RP|Qv_IMAGE^^L||img7^APP&1&ISO^IM^JPEG\r";
  struct Case {
    const char* name;
    std::string rows;
    std::string error;
  } cases[] = {
      {"no OK row", "RDT|NO|QUJD\\r", "Failed to return RP image: img7"},
      {"no rows", "", "Failed to return RP image: img7"},
      {"damaged image", "RDT|OK|Q@@D\\r", "Invalid Base64 data in the image of img7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.rows);
    auto list = MakeRef<THL7ImageList>();
    EXPECT_EQ(ErrorOf([&] { list->ReadFromGroup(Group(text)); }), c.error);
    EXPECT_EQ(list->Count(), 1);  // the image before stays
  }
  Answer("RDT|NO|x\\r");
  auto image = MakeRef<THL7Image>();
  EXPECT_THROW(image->LoadFromRP(DecodeRPText("img7^APP&1&ISO^IM^JPEG")), EHL7ResponseException);
  // The type details are taken from the reference before the fetch, so they stay although no data
  // arrived.
  EXPECT_EQ(image->GetSubType(), 7);
  EXPECT_EQ(image->GetRawData(), "");
  image->SetData("x");
  // Changes are tracked only once an image is loaded, and a failed fetch does not make it so.
  EXPECT_FALSE(image->IsChanged());  // not marked loaded

  // An "OK" row with no image is no image, asked once.
  Answer("RDT|OK|\\r");
  const size_t asked = peer_->Requests().size();
  TStandaloneImagecache cache;
  // The empty result tells of the missing image without an exception, unlike a reply with no OK
  // row.
  EXPECT_FALSE(cache.GetImage("img8^APP&1&ISO", igServer));
  EXPECT_FALSE(cache.Stored());
  EXPECT_EQ(peer_->Requests().size(), asked + 1);
}

TEST(StandaloneImageCache, DrugDatabaseKindsAreRefusedAndWebImagesNotFetched) {
  TStandaloneImagecache cache;
  for (TImageGroup g : {igMimsTable, igMimsImage}) {
    try {
      cache.GetImage("x", g);
      FAIL() << "no error";
    } catch (const EHL7ParameterError& e) {
      EXPECT_STREQ(e.what(), "Mims images not supported in normal messages");
    }
  }
  // A web image gives an empty result and no error, unlike the two refused kinds.
  EXPECT_FALSE(cache.GetImage("x", igWeb));
  // An installed retriever stands in for the server.
  SetRPImageRetriever([](const std::string& ref) { return TRPImageReply{true, "from " + ref, ref}; });
  EXPECT_EQ(cache.GetImage("ref", igServer)->Bytes, "from ref");
  EXPECT_TRUE(cache.Stored());
  // The retriever is set for the whole process, so it has to be taken out again or later tests
  // would not reach their server.
  SetRPImageRetriever({});
}

}  // namespace
}  // namespace qv
