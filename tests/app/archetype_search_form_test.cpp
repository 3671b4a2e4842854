// "Find Archetypes" over the index of a library of the test's own, used on
// the shown dialog as a user does.
#include "app/archetype_search_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/app_test_support.h"
#include "archetype/archetype.h"
#include "archetype/archetype_collection.h"
#include "archetype/description.h"

namespace qv {
namespace {

// Installs three archetypes whose keywords and identifiers overlap on purpose: "heart" is a
// keyword of the pulse archetype and part of the heart_rate identifier. The static helpers drive
// the dialog by mouse and keyboard.
class ArchetypeSearch : public test::AppTempFolderTest {
 protected:
  void SetUp() override {
    AppTempFolderTest::SetUp();
    library_ = Ref<TQvADLManager>(new TQvADLManager(Path("cache")));
    Install("bp.xml", "openEHR-EHR-OBSERVATION.blood_pressure.v2", 3, "2", "blood\r\npressure", "To record BP");
    Install("pulse.xml", "openEHR-EHR-OBSERVATION.pulse.v1", 1, "0", "pulse\r\nheart", "To record the pulse");
    Install("rate.xml", "openEHR-EHR-OBSERVATION.heart_rate.v1", 2, "5", "rate", "To record the rate");
    // Taken after the three installs, so that the index handed to the dialogs covers them all.
    index_ = library_->GetLocalIndex();
  }
  void Install(const std::string& file, const std::string& id, int version, const std::string& revision,
               const std::string& keywords, const std::string& purpose) {
    Ref<IArchetypeCollection> c(new TArchetypeCollection);
    TArchetype* a = c->NewArchetype(id);
    a->SetArchetypeID(id);
    a->GetDescription()->SetVersion(version);
    a->GetDescription()->SetRevision(revision);
    a->GetDescription()->SetKeywordsText(keywords);
    a->GetDescription()->GetEnglishDescription()->SetPurpose(purpose);
    c->SetFileName(file);
    // Each new collection goes to the front, hence 0 every time. A failed ASSERT leaves this
    // helper but not SetUp, which goes on to the next install.
    ASSERT_EQ(library_->AddCollection(c, true), 0);
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // Runs the action on the next modal search dialog.
  static void Answer(std::function<void(TfrmArchetypeSearch&)> action) {
    // Must be arranged before the call that opens the dialog, because that call does not return
    // until the dialog closes. The action is copied into the callback, since Answer has returned
    // by then; what the action captures by reference must outlive the dialog.
    test::RunWhenModal([action](QWidget* w) {
      auto* form = qobject_cast<TfrmArchetypeSearch*>(w);
      ASSERT_NE(form, nullptr);
      action(*form);
    });
  }
  // The match chosen with the keys, then Add.
  static void Pick(TfrmArchetypeSearch& form, const QString& id) {
    ASSERT_TRUE(test::ChooseInList(form.Matches(), id));
    // Add is enabled for a match not yet picked, so picking the same identifier twice through this
    // helper is not possible.
    ASSERT_TRUE(test::Click(form.AddButton()));
  }
  static void ClickItem(QListWidget* list, int row, bool twice = false) {
    // visualItemRect is in the coordinates of the viewport, so the click goes to the viewport and
    // not to the list widget around it.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    ASSERT_TRUE(twice ? test::DoubleClick(list->viewport(), at) : test::Click(list->viewport(), at));
  }
  static void TypeSearch(TfrmArchetypeSearch& form, const QString& text) {
    ASSERT_TRUE(test::Click(form.SearchEdit()));
    // Clicking puts the cursor where the mouse hits, so End moves it behind the existing text.
    // Typing therefore appends: "hea" followed by "zzz" searches for "heazzz".
    ASSERT_TRUE(test::PressKey(Qt::Key_End));
    ASSERT_TRUE(test::TypeText(text));
  }

  Ref<TQvADLManager> library_;
  Ref<IQvIndexList> index_;
};

TEST_F(ArchetypeSearch, ListsEveryArchetypeThenWhatTheKeywordFinds) {
  TfrmArchetypeSearch form(index_);
  EXPECT_EQ(form.windowTitle(), "Find Archetypes");
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_TRUE(test::CheckWindow(&form));
  EXPECT_EQ(form.Matches()->count(), 3) << "an empty text lists every archetype";
  ASSERT_EQ(form.Matches()->currentRow(), 0);
  // Compared with the index and not with a fixed identifier, so the test does not depend on the
  // order in which the library lists its entries.
  const Ref<IQvArchetypeInfo> first = index_->GetInfoAt(0);
  EXPECT_EQ(form.Matches()->item(0)->text().toStdString(), first->GetArchetypeID());
  EXPECT_EQ(form.VersionEdit()->text(), QString::number(first->GetVersion()));
  EXPECT_EQ(form.RevisionEdit()->text(), QString::number(first->GetRevision()));
  EXPECT_EQ(form.PurposeEdit()->text().toStdString(), first->GetPurpose());
  EXPECT_TRUE(form.PurposeEdit()->isReadOnly());

  // A keyword prefix, then identifiers that hold the text.
  TypeSearch(form, "hea");
  // The keywords were installed in lower case; the index holds them in upper case, and the prefix
  // matches regardless.
  EXPECT_EQ(Texts(form.Terms()), QStringList{"HEART"});
  EXPECT_EQ(Texts(form.Matches()),
            (QStringList{"openEHR-EHR-OBSERVATION.pulse.v1", "openEHR-EHR-OBSERVATION.heart_rate.v1"}));
  // A new search makes its first match current, and the fields follow it without a click. The
  // pulse archetype comes first because its keyword matched; heart_rate matched by identifier.
  EXPECT_EQ(form.VersionEdit()->text(), "1");
  EXPECT_EQ(form.RevisionEdit()->text(), "0");
  EXPECT_EQ(form.PurposeEdit()->text(), "To record the pulse");
  ClickItem(form.Matches(), 1);
  EXPECT_EQ(form.VersionEdit()->text(), "2");
  EXPECT_EQ(form.RevisionEdit()->text(), "5");

  TypeSearch(form, "zzz");
  EXPECT_EQ(form.Matches()->count(), 0) << "nothing matches";
  EXPECT_EQ(form.Terms()->count(), 0);
  // With no current match the fields must be emptied, or they would go on showing the archetype of
  // the previous search.
  EXPECT_TRUE(form.VersionEdit()->text().isEmpty());
  EXPECT_TRUE(form.RevisionEdit()->text().isEmpty());
  EXPECT_TRUE(form.PurposeEdit()->text().isEmpty());
  EXPECT_FALSE(form.AddButton()->isEnabled());
}

TEST_F(ArchetypeSearch, AnArchetypeIsPickedOnceAndOKWaitsForAPick) {
  TfrmArchetypeSearch form(index_);
  ASSERT_TRUE(test::ShowWindow(&form));
  EXPECT_FALSE(form.OKButton()->isEnabled()) << "nothing picked yet";
  EXPECT_FALSE(form.RemoveButton()->isEnabled());
  ASSERT_TRUE(form.AddButton()->isEnabled());
  const QString id = form.Matches()->item(0)->text();
  ASSERT_TRUE(test::Click(form.AddButton()));
  EXPECT_EQ(Texts(form.Selected()), QStringList{id});
  EXPECT_TRUE(form.OKButton()->isEnabled());
  EXPECT_FALSE(form.AddButton()->isEnabled()) << "picked already";
  // Added again, and a double click on the same match.
  form.AddSelected();
  ClickItem(form.Matches(), 0, true);
  EXPECT_EQ(Texts(form.Selected()), QStringList{id}) << "one entry";

  ClickItem(form.Matches(), 1);
  EXPECT_TRUE(form.AddButton()->isEnabled());
  // A double click picks the match without the Add button, which makes two entries with the one
  // from row 0.
  ClickItem(form.Matches(), 1, true);
  EXPECT_EQ(form.Selected()->count(), 2);

  ClickItem(form.Selected(), 0);
  ASSERT_TRUE(form.RemoveButton()->isEnabled());
  ASSERT_TRUE(test::Click(form.RemoveButton()));
  // After the first removal the other entry has moved up to row 0, so the same row is clicked
  // again before Remove.
  ClickItem(form.Selected(), 0);
  ASSERT_TRUE(test::Click(form.RemoveButton()));
  EXPECT_EQ(form.Selected()->count(), 0);
  EXPECT_FALSE(form.OKButton()->isEnabled()) << "off again with nothing picked";
}

TEST_F(ArchetypeSearch, FindArchetypesAnswersThePickedIdentifiersAndTheirFiles) {
  const QString bp = "openEHR-EHR-OBSERVATION.blood_pressure.v2";
  const QString rate = "openEHR-EHR-OBSERVATION.heart_rate.v1";
  std::vector<std::string> ids, files;
  Answer([&](TfrmArchetypeSearch& form) {
    Pick(form, rate);
    Pick(form, bp);
    EXPECT_TRUE(test::Click(form.OKButton()));
  });
  EXPECT_TRUE(FindArchetypes(index_, &files, &ids));
  EXPECT_EQ(ids, (std::vector<std::string>{rate.toStdString(), bp.toStdString()})) << "in the order picked";
  // Sorted before comparing because the order of the files is not part of what is tested, whereas
  // the identifiers must come in the order picked.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"bp.xml", "rate.xml"}));

  // Without an identifiers list nothing comes back, whatever was picked.
  files.clear();
  Answer([&](TfrmArchetypeSearch& form) {
    Pick(form, bp);
    EXPECT_TRUE(test::Click(form.OKButton()));
  });
  // OK was pressed with a pick made, yet a null identifiers list gives false, and the files list
  // is left untouched as well.
  EXPECT_FALSE(FindArchetypes(index_, &files, nullptr));
  EXPECT_TRUE(files.empty());

  // Cancel leaves the lists as they were.
  ids = {"kept"};
  Answer([&](TfrmArchetypeSearch& form) {
    Pick(form, bp);
    EXPECT_TRUE(test::PressKey(Qt::Key_Escape));
  });
  // A pick was made before Escape, so the surviving "kept" shows that cancelling neither clears
  // the caller's list nor adds to it.
  EXPECT_FALSE(FindArchetypes(index_, &files, &ids));
  EXPECT_EQ(ids, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace qv
