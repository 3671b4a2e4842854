// The staff preview and its button frame: layouts by kind, caption and
// value, their refusals, and previews against the tests' MLLP directory
// peer.
#include "directory/ui/staff_preview.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "directory/directory_peer.h"
#include "framework/error_handler.h"
#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// On its own this head carries no STF record, so a reply of just the head means nobody was found;
// a hit is the head, a carriage return and a record.
const std::string kHead = "MSH|^~\\&|QVSERVER|PEERFAC|||20261228||MFR^M02|{ID}|P|2.3.1\rMSA|AA|{ID}";
const std::string kSmith = "STF|77|0423451X^^^AUSHICPR^UPIN|SMITH^JOHN^^^DR^^L";

// Reads the captions in button index order. Visibility is asked relative to the frame because the
// frame in the first test is never shown, and plain isVisible would then be false for each panel.
std::vector<std::string> Captions(TFraDynamicButtons& frame) {
  std::vector<std::string> shown;
  for (int i = 0; i < TFraDynamicButtons::kButtons; ++i)
    if (frame.Panel(i)->isVisibleTo(&frame)) shown.push_back(FromQString(frame.Button(i)->text()));
  return shown;
}

TEST(DynamicButtons, KindsFillTheButtonsInTheirFixedOrder) {
  TFraDynamicButtons frame;
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"OK", "Cancel"}));
  // No is given first, yet Yes lands at index 0: the frame sets the order, not the caller. The
  // second argument picks the cancel button and the third the default one.
  frame.Layout(MsgDlgButtons({mbNo, mbYes}), mbNo, mbYes);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(frame.ModalResult(0), mrYes);
  EXPECT_EQ(frame.ModalResult(1), mrNo);
  EXPECT_TRUE(frame.Button(0)->isDefault());
  EXPECT_TRUE(frame.Button(1)->property("cancel").toBool());

  frame.Layout(MsgDlgButtons({mbOK, mbCancel, mbAbort, mbRetry, mbHelp}), mbCancel, mbOK);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"&Abort", "&Retry", "OK", "Cancel", "&Help"}));
  try {
    // The five kinds just laid out fit; adding mbYes makes six, which is refused with an exception
    // rather than cut short.
    frame.Layout(MsgDlgButtons({mbOK, mbCancel, mbAbort, mbRetry, mbHelp, mbYes}), mbCancel, mbOK);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Too many buttons specified");
  }

  // Custom captions have no modal constant of their own, so each button's result is its index:
  // Keep gives 0 and Replace gives 1.
  frame.SetCustomCaptions({"Keep", "Replace"}, 0);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Keep", "Replace"}));
  EXPECT_EQ(frame.ModalResult(0), 0);
  EXPECT_EQ(frame.ModalResult(1), 1);

  // Integers are looked up as modal results, so 6 shows as Yes and 2 as Cancel, while text and
  // single characters appear as they stand. The button made from 2 also gets the cancel property.
  frame.SetValues({TButtonValue(int32_t{6}), TButtonValue(std::string("Later")), TButtonValue('x'),
                   TButtonValue(int32_t{2})},
                  4, 0);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"&Yes", "Later", "x", "Cancel"}));
  EXPECT_TRUE(frame.Button(3)->property("cancel").toBool());
  try {
    frame.SetValues({TButtonValue(1.5)}, 1, 0);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unsuppored parameter type 3");
  }

  // 7 still has a caption and 8 has none; an id without one throws instead of giving empty text.
  EXPECT_EQ(TFraDynamicButtons::FindButtonCaption(7), "&No");
  try {
    TFraDynamicButtons::FindButtonCaption(8);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "FindButtonCaption failed to find id=8");
  }
}

TEST(StaffPreview, AnUnknownNumberShowsNothingAndAKnownOneAsksTheUser) {
  // The QRD rule fits any query, so the two narrower rules stand before it. The number 0555551H
  // matches neither and gets the bare head.
  TDirectoryPeer peer({{"0423451X", kHead + "\r" + kSmith}, {"SMITH^JOHN", kHead + "\r" + kSmith}, {"QRD", kHead}});
  THL7StaffPreview preview;
  // These settings are made while no form exists yet, so the preview has to hold them until a
  // match makes it build one.
  preview.SetFormCaption("Staff Identifier Conflict");
  preview.SetFormText({"The Staff Identifier entered is already in use by the entry shown below.", "",
                       "Does the entry below match the person for which you are entering data?\r\n"});
  preview.SetVisibleButtons(MsgDlgButtons({mbYes, mbNo}));
  preview.SetDefaultButton(mbYes);
  preview.SetCancelButton(mbNo);

  int32_t result = -1;
  EXPECT_FALSE(preview.PreviewByProviderNumber("0555551H", result));
  // A miss builds no form and sends a single query, which goes straight to the master directory.
  EXPECT_FALSE(preview.Form());
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_NE(peer.Requests()[0].find("ACTIVE~MASTER"), std::string::npos);

  // The answer has to be queued before the preview call, because that call does not return until
  // the modal dialog is closed.
  test::RunWhenModal([&preview](QWidget*) {
    TFrmStaffPreview* form = preview.Form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Staff Identifier Conflict");
    // The entries are joined by line breaks, so the empty one becomes a blank line, and the line
    // break ending the last entry is dropped.
    EXPECT_EQ(FromQString(form->FormText->text()),
              "The Staff Identifier entered is already in use by the entry shown below.\n\n"
              "Does the entry below match the person for which you are entering data?");
    EXPECT_EQ(Captions(*form->FraDynamicButtons), (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_NE(form->Viewer->toPlainText().indexOf("SMITH"), -1);
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));  // the cancel kind, No
  });
  ASSERT_TRUE(preview.PreviewByProviderNumber("0423451X", result));
  EXPECT_EQ(result, mrNo);
  EXPECT_EQ(preview.FoundSTF()->GetStaff_Name()->GetFamilyName(), "SMITH");

  // With custom buttons, kinds and default no longer lay the buttons out.
  preview.SetCustomButtons({"Use it", "Keep mine"});
  preview.SetVisibleButtons(MsgDlgButtons({mbOK}));
  preview.SetDefaultButton(mbOK);
  // The form is still there after its dialog has closed, so the new buttons and text can be read
  // from it without another preview.
  EXPECT_EQ(Captions(*preview.Form()->FraDynamicButtons), (std::vector<std::string>{"Use it", "Keep mine"}));
  preview.SetFormText({"One line\n"});
  EXPECT_EQ(FromQString(preview.Form()->FormText->text()), "One line");

  test::RunWhenModal([&preview](QWidget*) { EXPECT_TRUE(test::Click(preview.Form()->FraDynamicButtons->Button(1))); });
  ASSERT_TRUE(preview.PreviewByName("SMITH", "JOHN", result, "3000"));
  EXPECT_EQ(result, 1);
  // The page may ask the server about the record too: the name query is
  // the one with the name.
  std::string byName;
  // The peer's list still holds the earlier provider number queries, so the search goes by the
  // name; if several match, the last one is kept.
  for (const std::string& r : peer.Requests())
    if (r.find("^SMITH^JOHN|UPIN") != std::string::npos) byName = r;
  ASSERT_FALSE(byName.empty());
  EXPECT_NE(byName.find("ACTIVE~MASTER"), std::string::npos);
  // The postcode passed as the last argument of PreviewByName travels in the QRF segment.
  EXPECT_EQ(SegmentFields(byName, "QRF")[1], "3000");
}

}  // namespace
}  // namespace qv
