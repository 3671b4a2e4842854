// Form settings kept through Qt's property system.
#include "framework/ui/ini_out.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include "framework/mem_ini_file.h"
#include "framework/storage_base.h"
#include "qt_test_application.h"

namespace qv {
namespace {

// Keeps the settings in memory and counts UpdateFile, so a test can see that a save of many items
// writes the file once at the end, not once for each item.
class TCountingStorage : public TebStorageInterfaceAdapter {
 public:
  TCountingStorage() : TebStorageInterfaceAdapter(std::make_unique<TMemIniFile>()) {}
  void UpdateFile() override { ++updates; }
  int updates = 0;
};

class IniOutTest : public ::testing::Test {
 protected:
  // The items find their controls by object name, so these names must match the texts used in the
  // tests. The controls are children of the form and are destroyed with it.
  void SetUp() override {
    form.setObjectName("frmMain");
    check = new QCheckBox(&form);
    check->setObjectName("chkShow");
    edit = new QLineEdit(&form);
    edit->setObjectName("edtName");
    spin = new QSpinBox(&form);
    spin->setObjectName("spnCount");
    spin->setRange(0, 1000);
    label = new QLabel(&form);
    label->setObjectName("lblTitle");
    storage = MakeRef<TCountingStorage>();
    out.Storage = storage;
  }
  QWidget form;
  QCheckBox* check;
  QLineEdit* edit;
  QSpinBox* spin;
  QLabel* label;
  Ref<TCountingStorage> storage;
  // Declared after the form, so it is built when the form exists and destroyed before it.
  TIniOut out{&form};
};

TEST_F(IniOutTest, SavedValuesComeBack) {
  // The fields are component, property, default, section and key; a 1 in the last field means
  // restore only. Blanks around a field are trimmed, names match in any case, the form itself can
  // be named, and an item with empty fields is passed over.
  out.Items = {"chkShow;checked;0;Main;Show;1;0", " edtName ; text ; ; Main ; Name ;1;0",
               "spnCount;value;5;Main;Count;1;0", "lblTitle;alignment;;Main;Align;1;0",
               "FRMMAIN;windowTitle;;Main;Title;1;0", "spnCount;value;7;Main;Restored;1;1", ";;;;"};
  check->setChecked(true);
  edit->setText("Anna");
  spin->setValue(42);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form.setWindowTitle("Editor");
  out.SaveSettings();
  EXPECT_EQ(storage->updates, 1);
  EXPECT_EQ(storage->ReadString("Main", "Show", ""), "1");
  EXPECT_EQ(storage->ReadString("Main", "Count", ""), "42");
  EXPECT_EQ(storage->ReadString("Main", "Align", ""), "[AlignTrailing,AlignVCenter]");  // Qt names AlignRight so
  EXPECT_EQ(storage->ReadString("Main", "Title", ""), "Editor");
  EXPECT_FALSE(storage->ValueExists("Main", "Restored"));  // restore only

  // Each property is moved away from its saved value, so that only a real load can make the checks
  // below pass.
  check->setChecked(false);
  edit->clear();
  spin->setValue(0);
  label->setAlignment(Qt::AlignLeft);
  form.setWindowTitle("");
  out.LoadSettings();
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(edit->text(), "Anna");
  // The spin box first gets 42 from Count; then the key Restored is not found and its default 7 is
  // applied.
  EXPECT_EQ(spin->value(), 7);  // the restore-only item, with its default, comes last
  EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(form.windowTitle(), "Editor");
}

TEST_F(IniOutTest, AFontKeepsItsParts) {
  out.Items = {"edtName;font;;Main;Font;1;0"};
  QFont font("Courier", 13);
  font.setBold(true);
  edit->setFont(font);
  out.SaveSettings();
  // A plain font goes in between, so size 13 and bold must come from the storage.
  edit->setFont(QFont());
  out.LoadSettings();
  EXPECT_EQ(edit->font().pointSize(), 13);
  EXPECT_TRUE(edit->font().bold());
  // A text that is no font leaves the font as it is.
  storage->WriteString("Main", "Font", "");
  out.LoadSettings();
  EXPECT_EQ(edit->font().pointSize(), 13);
}

TEST_F(IniOutTest, BooleansSetsAndMissingComponents) {
  // No control is called chkNone and the spin box has no property called nothing; both items are
  // skipped without stopping the ones beside them.
  out.Items = {"chkNone;checked;1;Main;Show;1;0", "chkShow;checked;0;Main;Show;1;0",
               "lblTitle;alignment;;Main;Align;1;0", "spnCount;nothing;;Main;X;1;0"};
  const std::pair<const char*, bool> cases[] = {{"Yes", true}, {"true", true}, {"No", false}, {"0", false}};
  for (const auto& [text, want] : cases) {
    // Starts from the opposite state, so the load has to make the change itself.
    check->setChecked(!want);
    storage->WriteString("Main", "Show", text);
    out.LoadSettings();
    EXPECT_EQ(check->isChecked(), want) << text;
  }
  // An empty text leaves a Boolean as it is.
  check->setChecked(true);
  storage->WriteString("Main", "Show", "");
  out.LoadSettings();
  EXPECT_TRUE(check->isChecked());
  // Every element whose name occurs in the text is taken.
  storage->WriteString("Main", "Align", "[AlignBottom, xAlignRightx]");
  out.LoadSettings();
  // Loading accepts the name AlignRight, though saving writes the same flag as AlignTrailing.
  EXPECT_EQ(label->alignment(), Qt::AlignBottom | Qt::AlignRight);
}

}  // namespace
}  // namespace qv
