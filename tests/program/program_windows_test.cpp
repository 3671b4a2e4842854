// The program's windows with every library the program loads, so that each
// library's installers have run and the forms meet the real services (the
// staff cache, the patient editor of "Report Details", the error dialogs)
// instead of the stand-ins a library's own tests start with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "../qt_test_application.h"
#include "clinical/ui/ehr_edit_form.h"
#include "clinical/ui/enter_lab_order.h"
#include "clinical/ui/image_server_dialogs.h"
#include "clinical/ui/lab_order_dialogs.h"
#include "clinical/ui/register_practice.h"
#include "config/framework_config.h"
#include "config_ui/hd_list_editor.h"
#include "directory/stf_cache.h"
#include "directory/ui/doctor_lookup.h"
#include "directory/ui/patient_lookup.h"
#include "directory/ui/pid_edit.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/staff_preview.h"
#include "directory/ui/stf_edit.h"
#include "editing/editing_model.h"
#include "editing/obr_metadata.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/data_type_dialog.h"
#include "editing/ui/dln_editor.h"
#include "editing/ui/hd_editor.h"
#include "editing/ui/manage_order_numbers.h"
#include "editing/ui/obr_setup.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xcn_editor.h"
#include "editing/ui/xpn_editor.h"
#include "editing/ui/xtn_editor.h"
#include "forms/ui/archetyped_editor_form.h"
#include "forms/ui/archetyped_html_form.h"
#include "forms/ui/select_archetype_path_form.h"
#include "forms/ui/visualize_archetype_hl7_form.h"
#include "framework/framework.h"
#include "framework/ui/error_dlg.h"
#include "framework/ui/ui_services.h"
#include "framework/ui/help_and_search.h"
#include "framework/ui/login_forms.h"
#include "gello/ide/gello_mlm_details.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_datatype_support.h"
#include "hl7/staff_cache.h"
#include "pki/ui/ldap_lookup.h"
#include "terminology/ui/ce_fragment.h"
#include "terminology/ui/ce_select_form.h"
#include "terminology/ui/icd10_search_form.h"
#include "terminology/ui/loinc_forms.h"
#include "terminology/ui/snomed_search_form.h"
#include "terminology/ui/value_set_editor.h"
#include "archetype/ui/omx_save_dialog.h"
#include "app/archetype_preview_form.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A staff cache file of one record, in a folder of the test's own.
class ProgramStaff : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_program_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "staff.STF", std::ios::binary)
        << "MSH|^~\\&|||||20240101||MFN^M02|1|P|2.3.1\r" << Record() << "\r";
    installed_ = GetSTFCache();
    SetSTFCache(MakeRef<TSTFCache>(dir_ / "staff.STF"));
  }
  void TearDown() override {
    SetSTFCache(installed_);
    fs::remove_all(dir_);
  }
  virtual std::string Record() const {
    return "STF|77|0423451X^^^AUSHICPR|SMITH^JOHN^^^DR^^L|Surgery|||||True^^Qv_ROUTABLE|(03)99991111|"
           "1 Main St^^Melbourne^VIC^3000^^C";
  }
  fs::path dir_;
  Ref<ISTFCache> installed_;
};

TEST_F(ProgramStaff, TheInstalledCacheIsTheDirectoriesOne) {
  EXPECT_NE(ObjectOf<TSTFCache>(installed_), nullptr) << "the directories library installs the staff cache";
}

// What callers of the staff cache ask of its records: the details by
// number, and the record as an STF segment.
TEST_F(ProgramStaff, ARecordAnswersWhatItsCallersAskOfIt) {
  Ref<ISTFRecord> record = GetSTFCache()->FindByIdentifier("0423451X", "UPIN");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetDetail(3), "SMITH^JOHN^^^DR^^L");
  Ref<ISTF> stf = record->GetSegment();
  ASSERT_TRUE(stf);
  EXPECT_EQ(stf->GetOffice_Home_Address(0)->GetCity(), "Melbourne");
  EXPECT_TRUE(FindStaffSegment("0423451X"));
  EXPECT_FALSE(FindStaffSegment("2426621B"));
}

TEST_F(ProgramStaff, TheOrderingProvidersAddressComesFromTheStaffRecord) {
  THL7EditingModelBase model;
  model.SetOBRText("OBR|1" + std::string(15, '|') + "0423451X^SMITH^JOHN^^^DR");  // OBR-16
  TOBRMetaData obr{&model};
  Ref<IInterface> value;
  obr.GetFieldValue(HL7DataTypes({dtHL7All}), "Display_Ordering_Provider_Address", value);
  Ref<IHL7SimpleTypes> text = Supports<IHL7SimpleTypes>(value);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetSimpleTypeValue(), "Dr John Smith\r\n1 Main St\r\nMelbourne VIC 3000\r\n");
}

// A staff record with an office address and a work phone, as the sender
// block of a result reads them.
class ProgramSender : public ProgramStaff {
 protected:
  std::string Record() const override {
    return "STF|77|0423451X^^^AUSHICPR|SMITH^JOHN^^^DR^^L|Surgery|||||True^^Qv_ROUTABLE|^WPN^PH^^^03^99991111|"
           "1 Main St^^Melbourne^VIC^3000^^O";
  }
};

TEST_F(ProgramSender, AResultNamesItsSenderFromTheStaffRecord) {
  Ref<IHL7EditingConfig> config = GetFrameworkConfig()->GetHL7EditingConfig();
  const bool was = config->GetAppendSenderAddress();
  config->SetAppendSenderAddress(true);
  THL7EditingModel model;
  model.SetOBRText("OBR|1" + std::string(31, '|') + "0423451X&SMITH&JOHN");  // OBR-32
  model.SetOBXText("Seen today.");
  THL7ComboBase target;
  const bool added = model.BuildResultMessage(target, false);
  config->SetAppendSenderAddress(was);
  ASSERT_TRUE(added);
  Ref<IOBX> obx;
  THL7MsgTranslator& out = target.GetHL7Decoder();
  for (int i = 0; i < out.GetSegmentCount() && !obx; ++i) obx = Supports<IOBX>(out.GetSegment(i));
  ASSERT_TRUE(obx);
  Ref<IHL7FreeText> text = Supports<IHL7FreeText>(As<IOBXValues>(obx)->GetObservationValue(0));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetFreeText(),
            "Seen today.\r\n\r\nSender:  Dr John Smith (0423451X)\r\nAddress: 1 Main St Melbourne VIC 3000"
            "\r\nPhone:   (03) 99991111");
}

// "Report Details" on a model with a patient and an OBR, with the patient
// editor the directories install.
TEST(ProgramReportDetails, OpensWithTheRealPatientEditorAndCancels) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123^^^^MR||CITIZEN^JOHN||19700101|M");
  model.SetOBRText("OBR|1");
  bool realEditor = false, shown = false;
  DataTypeDialogExecHook() = [&](QDialog& d) {
    for (QWidget* w : d.findChildren<QWidget*>()) realEditor |= dynamic_cast<TfraSmallPIDEditor*>(w) != nullptr;
    d.show();
    shown = QTest::qWaitForWindowExposed(&d);
    d.reject();
    return d.result();
  };
  bool forApproval = true;
  EXPECT_FALSE(TfrmOBRSetup::ORUSetup(model, forApproval, false));
  DataTypeDialogExecHook() = nullptr;
  EXPECT_TRUE(realEditor);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(forApproval);
}

// The framework's services as the forms cast them: each installed service
// answers the wider interface its callers ask for.
TEST(ProgramServices, EachAnswersTheInterfaceItsCallersCastItTo) {
  Ref<IFramework> framework = GetFramework();
  ASSERT_TRUE(framework);
  EXPECT_TRUE(Supports<IebPopupService>(framework->GetPopup())) << "the server pages' and HD list's pop-ups";
  EXPECT_TRUE(Supports<IebResourceService>(framework->GetResource())) << "the forms' resources";
  EXPECT_TRUE(Supports<IProvideHelpService>(framework->GetHelp())) << "help and search";
}

}  // namespace
}  // namespace qv
