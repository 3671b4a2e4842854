// The image runs of an order group: title, image and comment observations.
#include <gtest/gtest.h>

#include <array>

#include "processing/hl7_image_analysis.h"
#include "processing/orx_handler.h"
#include "util/exceptions.h"

namespace qv {
namespace {

const std::string kTitle = "Qv_IMAGE_TITLE^L", kImage = "Qv_IMAGE^L", kComment = "Qv_IMAGE_COMMENT^L",
                  kOther = "NA^L";

// First, last, count, then per image its title, image and comment indexes.
struct TRun {
  std::vector<std::string> identifiers;
  bool found;
  int32_t first, last;
  std::vector<std::array<int32_t, 3>> images;
};

TEST(ImageAnalysis, RunsOfIdentifiers) {
  const TRun cases[] = {
      {{kOther, kTitle, kImage, kComment, kImage}, true, 1, 4, {{1, 2, 3}, {-1, 4, -1}}},
      {{kTitle}, false, -1, -1, {}},
      {{kComment, kImage}, true, 1, 1, {{-1, 1, -1}}},
      {{kImage, kOther, kTitle, kImage}, true, 0, 0, {{-1, 0, -1}}},
      {{}, false, -1, -1, {}},
      {{kOther, "Qv_IMAGE^LN"}, false, -1, -1, {}},
      {{kTitle, kOther, kTitle, kImage}, true, 2, 3, {{2, 3, -1}}},
      {{kTitle, kComment, kImage, kComment}, true, 2, 3, {{-1, 2, 3}}},
  };
  for (const TRun& c : cases) {
    Ref<IHL7ImageAnalysis> a = CreateImageAnalysis();
    EXPECT_EQ(a->AnalyseList(c.identifiers), c.found);
    EXPECT_EQ(a->GetFirstIndex(), c.first);
    EXPECT_EQ(a->GetLastIndex(), c.last);
    ASSERT_EQ(a->GetImageCount(), static_cast<int32_t>(c.images.size()));
    for (size_t i = 0; i < c.images.size(); ++i) {
      a->SetImageIndex(static_cast<int32_t>(i));
      EXPECT_EQ(a->GetImageIndex(), static_cast<int32_t>(i));
      EXPECT_EQ(a->GetTitleIndex(), c.images[i][0]) << i;
      EXPECT_EQ(a->GetImageOBXIndex(), c.images[i][1]) << i;
      EXPECT_EQ(a->GetCommentIndex(), c.images[i][2]) << i;
    }
    a->SetImageIndex(static_cast<int32_t>(c.images.size()));
    EXPECT_EQ(a->GetImageOBXIndex(), -1);
    EXPECT_EQ(a->GetTitleIndex(), -1);
  }
}

TEST(ImageAnalysis, AnEarlierAnalysisLeavesNothingBehind) {
  Ref<IHL7ImageAnalysis> a = CreateImageAnalysis();
  ASSERT_TRUE(a->AnalyseList({kImage, kImage}));
  EXPECT_FALSE(a->AnalyseList({kOther}));
  EXPECT_EQ(a->GetImageCount(), 0);
  a->SetImageIndex(0);
  EXPECT_EQ(a->GetImageOBXIndex(), -1);
}

std::string Message(const std::string& ID, const std::vector<std::string>& Groups) {
  std::string text = "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105||ORU^R01|" + ID + "|P|2.3.1\rPID|1||7||Doe^Jane\r";
  int set = 1;
  for (const std::string& g : Groups) {
    text += "OBR|" + std::to_string(set++) + "||F|T^T\r";
    int obx = 1;
    for (char kind : g) {
      const std::string id = kind == 't' ? "Qv_IMAGE_TITLE^Title^L" : kind == 'i' ? "Qv_IMAGE^Image^L"
                             : kind == 'c' ? "Qv_IMAGE_COMMENT^Comment^L" : "GLU^Glucose^L";
      text += "OBX|" + std::to_string(obx++) + "|ST|" + id + "||x||||||F\r";
    }
  }
  return text;
}

TEST(ImageAnalysis, ObservationsOfAResult) {
  Ref<IORXHandler> h = CreateORXHandler(Message("M1", {"r", "rtici"}));
  Ref<IHL7ImageAnalysis> a = CreateImageAnalysis();
  EXPECT_FALSE(a->AnalyseResult(h->SelectResult(0, 0, 0)));
  ASSERT_TRUE(a->AnalyseResult(h->SelectResult(0, 0, 1)));
  EXPECT_EQ(a->GetFirstIndex(), 1);
  EXPECT_EQ(a->GetLastIndex(), 4);
  EXPECT_EQ(a->GetImageCount(), 2);
}

TEST(ImageAnalysis, TextsLookAtTheFirstOrderGroupOfEachMessage) {
  Ref<IHL7ImageAnalysis> a = CreateImageAnalysis();
  ASSERT_TRUE(a->AnalyseText(Message("M1", {"rr"}) + Message("M2", {"ric"})));
  EXPECT_EQ(a->GetFirstIndex(), 1);
  EXPECT_EQ(a->GetLastIndex(), 2);
  a->SetImageIndex(0);
  EXPECT_EQ(a->GetCommentIndex(), 2);
  // Images of a second order group are not looked at.
  EXPECT_FALSE(a->AnalyseText(Message("M1", {"r", "i"})));
  EXPECT_EQ(a->GetFirstIndex(), -1);
  EXPECT_THROW(a->AnalyseText(""), EHL7ResponseException);
}

}  // namespace
}  // namespace qv
