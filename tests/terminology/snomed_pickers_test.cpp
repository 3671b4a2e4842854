// What the type-ahead pickers read from: the code sets and their trees, the
// result sets over the local database and over a code set, and the embedded
// subset, over the hand-made files of tests/data/snomed.
#include <gtest/gtest.h>

#include <fstream>

#include "config/config_test_support.h"
#include "pgp/run_program.h"
#include "hl7/hl7_values.h"
#include "platform/sys_exceptions.h"
#include "terminology/sm_code_sets.h"
#include "terminology/sm_lookup.h"
#include "terminology/snomed_lite_database.h"
#include "terminology/snomed_result_sets.h"
#include "terminology_tables_fixture.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Texts(const std::vector<TCEMatch>& matches) {
  std::vector<std::string> out;
  for (const TCEMatch& m : matches) out.push_back(m.Text);
  return out;
}

// Reads the rows as a picker does, by index through the interface. The string is new on each pass,
// so a GetTitle that wrote nothing would show as an empty title and not as a repeat of the row
// before.
std::vector<std::string> Titles(ISnomedResultSet& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.Count(); ++i) {
    std::string t;
    r.GetTitle(i, t);
    out.push_back(t);
  }
  return out;
}

TEST(CodeSets, AreReadFromTheTableFolderByTheirStoredNames) {
  // Points the process configuration at the hand-made folder before the first read, and its
  // destructor puts the old path back. It therefore has to stay alive as long as code sets are
  // read by name.
  test::TProcessTablePath tables;
  EXPECT_EQ(SnomedCodeSets().size(), 10u);
  EXPECT_NE(ReadSnomedCodeSet("Velocities").find("ZTV|272147009|"), std::string::npos);
  EXPECT_EQ(ReadSnomedCodeSet("velocities"), ReadSnomedCodeSet("Velocities")) << "names compare without case";
  // A known name whose file is absent and a name that does not exist both read as an empty string,
  // so the text alone cannot tell a caller which of the two happened.
  EXPECT_EQ(ReadSnomedCodeSet("Providers"), "") << "Occupation.hl7 is not there";
  EXPECT_EQ(ReadSnomedCodeSet("NoSuchSet"), "");
  TdmSnomed module(test::kTerminologyTables.string());
  // Components are looked up with the "bf" prefix, whereas ReadSnomedCodeSet takes the bare name.
  // The bare "Severities" finds nothing here.
  ASSERT_NE(module.FindComponent("bfSeverities"), nullptr);
  EXPECT_EQ(module.FindComponent("bfSeverities")->BinaryName(), "272141005.snomed");
  EXPECT_EQ(module.FindComponent("Severities"), nullptr);
}

TEST(CodeSets, VelocitiesBuildATreeThatIsSearchedByText) {
  test::TProcessTablePath tables;
  TCETreeStore store;
  store.Load(ReadSnomedCodeSet("Velocities"), "");
  ASSERT_TRUE(store.Root()->Code());
  EXPECT_EQ(store.Root()->Code()->GetText(), "Velocities");
  // Count covers only the direct children of the root. "Very slow" hangs below "Slow" and is not
  // among these 11, which is why ListAll further down gives 13 nodes: the root, 11 children and
  // one grandchild.
  ASSERT_EQ(store.Count(), 11);
  EXPECT_EQ(store.Root()->Child(0)->Code()->GetText(), "Slow");
  ASSERT_EQ(store.Root()->Child(0)->ChildCount(), 1);
  EXPECT_EQ(store.Root()->Child(0)->Child(0)->Code()->GetText(), "Very slow");

  std::vector<TCEMatch> found;
  // Starts at a value no search can give, so that the check below proves Search wrote it.
  int longest = -1;
  EXPECT_EQ(store.Search(found, "slow", longest), 3);
  // The matches do not come in tree order: "Slow" is the first child of the root, yet "Slow
  // grower" is listed before it.
  EXPECT_EQ(Texts(found), (std::vector<std::string>{"Slow grower", "Slow", "Very slow"}));
  // The length in characters of the longest match, "Slow grower": 4 + 1 + 6 = 11.
  EXPECT_EQ(longest, 11);
  // A match refers to the node inside the store and not to a copy, so it is of use only while the
  // store still holds that node.
  EXPECT_EQ(found[1].Node, store.Root()->Child(0));
  EXPECT_EQ(store.Search(found, "VELOCITY", longest), 2) << "without regard to case, the root not listed";
  EXPECT_EQ(Texts(found), (std::vector<std::string>{"Intermittent velocity", "Moderate velocity"}));
  // An empty text matches nothing, where one might expect every node, and it also resets the
  // longest length left by the search before.
  EXPECT_EQ(store.Search(found, "", longest), 0);
  EXPECT_EQ(longest, 0);

  std::vector<TCENode*> all;
  // Lists parents before their children, so the level alone is enough to rebuild the indentation
  // of a flat list.
  store.ListAll(all);
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(all[1]->Level, 1);
  EXPECT_EQ(all[2]->Level, 2) << "Very slow follows Slow";

  // A child as the root keeps only its own subtree.
  store.Load(ReadSnomedCodeSet("Velocities"), "9100011");
  // The second Load replaced the first tree: the node with the given code is now the root, and its
  // siblings are gone.
  EXPECT_EQ(store.Root()->Code()->GetText(), "Slow");
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Root()->Child(0)->Code()->GetText(), "Very slow");
}

TEST(CodeSets, ATextListedTwiceIsFoundOnceAtItsFirstNode) {
  TCETreeStore store;
  // In each ZTV row the first field numbers the row, the second names the parent's row, the third
  // is the level and the fourth is code^text. Row 3 is thus "Acute" under "Mild" (row 2), and row
  // 5 is "acute" under "Severe" (row 4).
  store.Load("MSH|^~\\&|\rZTV|1||0|1^Root\rZTV|2|1|1|2^Mild\rZTV|3|2|2|3^Acute\rZTV|4|1|1|4^Severe\r"
             "ZTV|5|4|2|5^acute\r",
             "");
  std::vector<TCEMatch> found;
  int longest = 0;
  // "Acute" and "acute" count as the same text, so one match is left, and it points at the node
  // that came first, code 3.
  EXPECT_EQ(store.Search(found, "acute", longest), 1);
  EXPECT_EQ(found[0].Node->Identifier(), "3");
}

// The result set over a code set.
TEST(FragmentResultSet, FiltersItsCodeSet) {
  test::TProcessTablePath tables;
  TSnomedFramentResultSet r("Velocities", "");
  // The filter is taken over but no search runs for a single character. Refresh searches with
  // whatever filter is set, without that minimum.
  r.SetFilter("s");
  EXPECT_EQ(r.Count(), 0) << "one character does not search";
  r.Refresh();
  EXPECT_GT(r.Count(), 3) << "Refresh does";
  r.SetFilter("slow");
  EXPECT_EQ(Titles(r), (std::vector<std::string>{"Slow grower", "Slow", "Very slow"}));
  // This is a filler of X's as long as the longest title (11 for "Slow grower"), not a title. The
  // result set over the database returns the real text instead.
  EXPECT_EQ(r.GetLongestTitle(), "XXXXXXXXXXX");
  std::string id;
  r.GetConceptID(2, id);
  EXPECT_EQ(id, "9100031");
  Ref<IHL7CE> value;
  r.GetItem(1, value);
  EXPECT_EQ(value->GetIdentifier(), "9100011");
  EXPECT_EQ(value->GetText(), "Slow");
  EXPECT_EQ(value->GetNameOfCodingSystem(), "SNOMED-CT");

  // An empty parent is accepted because it restricts nothing; only a real one is refused.
  r.SetChildOf("");
  EXPECT_EQ(r.GetChildOf(), "");
  try {
    r.SetChildOf("9100011");
    // FAIL returns from the test body and throws nothing, so the handler below cannot swallow it.
    FAIL() << "child of is refused";
  } catch (const EHL7ParameterError& e) {
    EXPECT_STREQ(e.what(), "Fragments do not support child of");
  }
  r.SetTopLevelConcept(tlClinicalFinding);
  EXPECT_EQ(r.GetTopLevelConcept(), tlClinicalFinding);

  try {
    TSnomedFramentResultSet unknown("NoSuchSet", "");
    FAIL() << "an unknown name fails its assertion";
  } catch (const EAssertionFailed& e) {
    // rfind with position 0 can match only at the start, which makes this a "begins with" check.
    // The rest of the message is left open.
    EXPECT_EQ(std::string(e.what()).rfind("Invalid Fragment name", 0), 0u) << e.what();
  }
  // A code set whose file is missing is a known name with no rows.
  TSnomedFramentResultSet providers("Providers", "");
  providers.Refresh();
  EXPECT_EQ(providers.Count(), 0);
}

class LiteResultSet : public ::testing::Test {
 protected:
  // The manager is process-wide, so the recording one is swapped in for each test and the previous
  // one is kept for TearDown. GoogleTest builds a new fixture per test, so each starts with an
  // empty log and with fail off.
  void SetUp() override { old_ = SetSnomedLiteManager(manager_); }
  void TearDown() override { SetSnomedLiteManager(old_); }
  Ref<test::TRecordingManager> manager_ = MakeRef<test::TRecordingManager>();
  Ref<ISnomedLiteManager> old_;
};

TEST_F(LiteResultSet, SearchesTheFilterOnceWithTheRightText) {
  TSnomedLiteResultSet r;
  // As with the code sets, one character is stored but not searched. The Refresh below sends it,
  // giving the first line of the log.
  r.SetFilter("a");
  EXPECT_EQ(r.Count(), 0);
  EXPECT_TRUE(manager_->log.empty()) << "filter \"a\" does not search";
  r.Refresh();
  // Five characters go out as typed, while the six of "asthma" and the seven of "heart a" get a
  // trailing star. Setting the same filter again adds no entry to the log.
  r.SetFilter("asthm");
  r.SetFilter("asthm");
  r.SetFilter("asthma");
  r.SetFilter("heart a");
  // Takes effect with the next filter, which then carries the concept's identifier as the last
  // value, 71388002 in place of 0.
  r.SetTopLevelConcept(tlProcedure);
  r.SetFilter("heart");
  // From here on the child-of search is used. It receives the list of parents exactly as given and
  // no top-level concept, although one is still set.
  r.SetChildOf("64572001, 404684003");
  EXPECT_EQ(r.GetChildOf(), "64572001, 404684003");
  EXPECT_EQ(manager_->log.size(), 5u) << "set, not searched, until the next filter";
  r.SetFilter("ABC");
  // The check for an unchanged filter regards case, so "abc" after "ABC" is searched again.
  r.SetFilter("abc");
  EXPECT_EQ(manager_->log, (std::vector<std::string>{
                               "simple a xml 0",
                               "simple asthm xml 0",
                               "simple asthma* xml 0",
                               "simple heart a* xml 0",
                               "simple heart xml 71388002",
                               "childof ABC 64572001, 404684003 xml",
                               "childof abc 64572001, 404684003 xml",
                           }));
}

TEST_F(LiteResultSet, ReadsTheRowsOfTheAnswer) {
  TSnomedLiteResultSet r;
  r.SetFilter("heart");
  ASSERT_EQ(r.Count(), 3);
  // The recorded answer has three results. The third lacks a title and is shown as "error!" rather
  // than dropped, so row numbers still agree with the answer.
  EXPECT_EQ(Titles(r), (std::vector<std::string>{"Heart attack", "Ischaemic heart disease of long standing", "error!"}));
  std::string id;
  r.GetConceptID(1, id);
  // The second result has no concept, which reads as "-1" and not as an empty string.
  EXPECT_EQ(id, "-1");
  Ref<IHL7CE> value;
  r.GetItem(0, value);
  EXPECT_EQ(value->GetIdentifier(), "2000005");
  EXPECT_EQ(value->GetText(), "Heart attack");
  EXPECT_EQ(value->GetNameOfCodingSystem(), "SNOMED-CT");
  EXPECT_EQ(r.GetLongestTitle(), "Ischaemic heart disease of long standing");
  EXPECT_EQ(r.GetFilter(), "heart");

  // A failed search reaches the caller and leaves no rows.
  manager_->fail = true;
  // The exception comes from CreateProcessor, so this also shows that the result set asks the
  // manager for a processor again and does not keep the one of its first search. The three earlier
  // rows must not survive under the new filter.
  EXPECT_THROW(r.SetFilter("heart attack"), std::runtime_error);
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.GetLongestTitle(), "");
}

class LiteResultSetOverADatabase : public test::ConfigTest {};

TEST_F(LiteResultSetOverADatabase, AShortWordIsWholeALongerOneAPrefix) {
  fs::create_directories(dir_ / "sm");
  config_->GetSnomedConfig()->SetTablePath((dir_ / "sm").string() + "/");
  auto manager = MakeRef<TSnomedLiteManager>(config_);
  // Builds a real database from the hand-made files. This has to come before the searches, which
  // now go through the actual index and not through the recorder.
  manager->BuildFromFolder((fs::path(QV_TESTDATA_DIR) / "snomed").string());
  Ref<ISnomedLiteManager> old = SetSnomedLiteManager(manager);
  TSnomedLiteResultSet r;
  r.SetFilter("asthm");
  // Sent without a star, so it must equal a complete word, and "Asthma" is not found until its
  // sixth letter is typed.
  EXPECT_EQ(Titles(r), std::vector<std::string>{}) << "\"asthm\" is a whole word";
  r.SetFilter("asthma");
  EXPECT_EQ(Titles(r), std::vector<std::string>{"Asthma"});
  r.SetFilter("heart a");
  // Sent as "heart a*": the star applies to the last word, and "attack" begins with "a".
  EXPECT_EQ(Titles(r), std::vector<std::string>{"Heart attack"});
  SetSnomedLiteManager(old);
}

// The embedded subset.
class EmbeddedSubset : public ::testing::Test {
 protected:
  std::vector<std::string> Rows(ISMLookup& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
    return out;
  }
  std::string Folder() const { return test::kTerminologyTables.string(); }
};

TEST_F(EmbeddedSubset, FiltersByHierarchyAndText) {
  TSMLookupSimple l(Folder());
  EXPECT_EQ(l.Count(), 9) << "a fresh lookup is unfiltered";
  EXPECT_EQ(l.RootConcept(), kClinicalFindingRoot);
  EXPECT_EQ(l.FilterText(), "");
  l.SetProcedureCode(false);
  // The root is already the clinical finding one, so the setter returns without a filter pass. A
  // pass with the empty text would have left no rows, as shown further down.
  EXPECT_EQ(l.Count(), 9) << "an unchanged setting filters nothing";
  l.SetFilterText("carcinoma");
  // "Malignant tumour of lung" does not contain the word itself; it is here because of its
  // alternate text, "lung CARCINOMA".
  EXPECT_EQ(Rows(l), (std::vector<std::string>{"Carcinoma of stomach", "Malignant tumour of lung",
                                               "Basal cell carcinoma of skin"}));
  EXPECT_EQ(l.AlternateText(1), "lung CARCINOMA");
  l.SetFilterText("CARCINOMA");
  EXPECT_EQ(l.Count(), 3) << "the same rows in other case";
  // Changing the root filters again at once with the text already set, so no further call is
  // needed.
  l.SetProcedureCode(true);
  EXPECT_EQ(l.RootConcept(), kProcedureRoot);
  EXPECT_EQ(Rows(l), std::vector<std::string>{"Excision of carcinoma"});
  Ref<IHL7CE> v = l.Value(0);
  EXPECT_EQ(v->GetIdentifier(), "9200004");
  EXPECT_EQ(v->GetNameOfCodingSystem(), "SNOMED-CT");
  l.SetFilterText("");
  EXPECT_EQ(l.Count(), 0) << "an empty text accepts no row once filtered";
  l.SetRootConcept(kClinicalFindingRoot);
  l.SetFilterText("sore");
  EXPECT_EQ(Rows(l), std::vector<std::string>{"Decubitus ulcer"}) << "the second text counts";
}

TEST_F(EmbeddedSubset, AddsOnlySnomedConceptsItLacks) {
  TSMLookupSimple l(Folder());
  // The last argument is the alternate text, by which the concept is found below.
  l.AddConcept(MakeRef<TDefaultCE>("9300001", "Chilblains", "SNOMED-CT", "", "pernio"));
  EXPECT_EQ(l.Count(), 10) << "added; a lookup never filtered stays unfiltered";
  // Each of these is refused for one reason: a foreign coding system, no identifier, no text, and
  // an identifier the subset already has.
  for (auto ce : {MakeRef<TDefaultCE>("9300002", "Frostbite", "LN"), MakeRef<TDefaultCE>("", "Frostbite", "SNOMED-CT"),
                  MakeRef<TDefaultCE>("9300003", "", "SNOMED-CT"),
                  MakeRef<TDefaultCE>("9200006", "Another asthma", "SNOMED-CT")})
    l.AddConcept(ce);
  l.AddConcept(nullptr);
  EXPECT_EQ(l.Count(), 10);
  l.SetFilterText("pernio");
  EXPECT_EQ(Rows(l), std::vector<std::string>{"Chilblains"});
  l.SetProcedureCode(true);
  // A concept carries no hierarchy of its own here, so it is filed under the root set at that
  // moment. Added before the switch, it would not show up among procedures.
  l.AddConcept(MakeRef<TDefaultCE>("9300004", "Toe amputation", "SNOMED-CT"));
  l.SetFilterText("toe");
  EXPECT_EQ(Rows(l), std::vector<std::string>{"Toe amputation"}) << "under the current root";
}

TEST_F(EmbeddedSubset, AServerMirroredFileReplacesTheRowsWhenItExists) {
  const fs::path dir = fs::temp_directory_path() / ("qv_subset_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path mirrored = dir / "mirrored.cds";
  // Columns are parted by tabs: identifier, text, alternate text, root. The blank line is skipped,
  // the row holding only an identifier still counts, and both line endings are read. The temporary
  // stream closes at the end of the statement, so the file is complete before it is loaded.
  std::ofstream(mirrored) << "9400001\tGout\tpainful big toe\t404684003\r\n\r\n9400002\n";
  test::TProcessTablePath tables;
  tables.SetVirtualFile("EmbeddedSnomed.cds", mirrored.string());
  {
    TSMLookupSimple l;
    EXPECT_EQ(l.Count(), 2);
    l.SetFilterText("toe");
    EXPECT_EQ(Rows(l), std::vector<std::string>{"Gout"});
  }
  tables.SetVirtualFile("EmbeddedSnomed.cds", (dir / "missing.cds").string());
  EXPECT_EQ(TSMLookupSimple().Count(), 9) << "a missing copy leaves the shipped rows";

  // A file too large, or not a file, is logged and changes nothing.
  const fs::path large = dir / "large.cds";
  std::ofstream(large).close();
  // Extends the empty file to 33 MiB without writing the content.
  fs::resize_file(large, 33u * 1024u * 1024u);
  tables.SetVirtualFile("EmbeddedSnomed.cds", large.string());
  EXPECT_EQ(TSMLookupSimple().Count(), 9);
  TdmSnomedbasic module;
  // Called directly, the loader throws. The constructor above met the same file and kept its nine
  // rows.
  EXPECT_THROW(module.LoadFromFile(large.string()), std::runtime_error);
  EXPECT_THROW(module.LoadFromFile(dir.string() + "/nothing"), std::runtime_error);
  fs::remove_all(dir);
}

TEST_F(EmbeddedSubset, TheProcessWideLookupIsMadeOnce) {
  test::TProcessTablePath tables;
  // Clears the shared lookup so that the next call has to make one from the folder set above. The
  // earlier lookup is put back at the end, or later tests would see these rows.
  Ref<ISMLookup> old = SetSMLookup(nullptr);
  Ref<ISMLookup> a = GetSMLookup();
  EXPECT_EQ(a, GetSMLookup());
  EXPECT_EQ(a->Count(), 9);
  SetSMLookup(old);
}

// The tool that writes a table folder from an RF2 snapshot, run over the
// hand-made snapshot of the terminology peer.
TEST(RF2Tables, TheToolWritesCodeSetsAndTheSubset) {
  const fs::path out = fs::temp_directory_path() / ("qv_rf2_" + std::to_string(::getpid()));
  // A process number can come round again, so leftovers of an earlier run are removed first.
  fs::remove_all(out);
  fs::create_directories(out);
  // Four identifiers after a comment line; the second also carries an alternate text after a tab.
  // The subset below ends up with two.
  std::ofstream(out / "ids.txt") << "# findings and procedures\n22298006\n9900002001\tappendix out\n9900003006\n"
                                     "1234567\n";
  const std::string tool = std::string(QV_SOURCE_DIR) + "/tools/rf2_terminology_tables.py";
  ASSERT_EQ(RunProgram({"/usr/bin/python3", tool, QV_TERMINOLOGY_TEST_DIR "/rf2", out.string(), "--subset",
                        (out / "ids.txt").string(), "--code-set", "Findings:404684003.snomed:404684003",
                        "--code-set", "Missing:x.snomed:272147009"},
                       (out / "log.txt").string()),
            0)
      << FileToString((out / "log.txt").string());
  EXPECT_FALSE(fs::exists(out / "x.snomed")) << "a root the snapshot lacks writes nothing";

  TCETreeStore store;
  store.Load(FileToString((out / "404684003.snomed").string()), "");
  ASSERT_TRUE(store.Root()->Code());
  EXPECT_EQ(store.Root()->Code()->GetText(), "Clinical finding");
  EXPECT_EQ(store.Root()->Code()->GetNameOfCodingSystem(), "SNOMED-CT");
  ASSERT_EQ(store.Count(), 1);
  TCENode* disease = store.Root()->Child(0);
  ASSERT_EQ(disease->ChildCount(), 2) << "the retired disorder is left out";
  EXPECT_EQ(disease->Child(0)->Code()->GetText(), "Angina of effort");
  EXPECT_EQ(disease->Child(1)->Identifier(), "22298006");

  TSMLookupSimple subset(out.string());
  ASSERT_EQ(subset.Count(), 2) << "inactive and unknown identifiers are skipped";
  // "Appendicectomy" does not contain "appendix", so this match shows that the alternate text from
  // ids.txt reached the written subset.
  subset.SetFilterText("appendix");
  subset.SetProcedureCode(true);
  ASSERT_EQ(subset.Count(), 1);
  EXPECT_EQ(subset.Text(0), "Appendicectomy");
  subset.SetProcedureCode(false);
  subset.SetFilterText("infarct");
  ASSERT_EQ(subset.Count(), 1);
  EXPECT_EQ(subset.Value(0)->GetIdentifier(), "22298006");
  // Not reached when an ASSERT above fails, so the folder and its log are then left behind.
  fs::remove_all(out);
}

}  // namespace
}  // namespace qv
