// The local terminology database over the hand-made ZSN files of
// tests/data/snomed: its build, its searches and their result forms, the
// readiness answer, and the ZSN segment class the files are read with.
#include "terminology/snomed_lite_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <future>

#include "archetype/archetype_fixture.h"
#include "archetype/terminology_link.h"
#include "config/config_test_support.h"
#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "terminology/snomed_lite_processor.h"
#include "util/exceptions.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Shared by the tests as a source folder: they build from it or copy out of it, and write their
// own files under dir_.
const fs::path kFixtures = fs::path(QV_TESTDATA_DIR) / "snomed";

// Records the status texts in the order they arrive and ignores glyphs and events.
class TStatusLines : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t) override { lines.push_back(text); }
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
  std::vector<std::string> lines;
};

// The ZSN segments of an HL7 search result, as "ConceptID Title".
std::vector<std::string> Concepts(const std::string& hl7) {
  // Reads the HL7 answer back through the translator. Segments that do not support IZSN, such as
  // the MSH, are passed over, and each entry is the first description of a ZSN segment.
  THL7ComboBase combo;
  combo.SetMessageText(hl7);
  std::vector<std::string> out;
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  for (int i = 0; i < t.GetSegmentCount(); ++i)
    if (Ref<IZSN> z = Supports<IZSN>(t.GetSegment(i))) out.push_back(z->GetDescriptions(0));
  return out;
}

// Gives each test a database folder of its own and a manager that looks there. The folder is made
// before the manager, because a missing one makes the manager fall back to another place.
class SnomedLite : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    table_ = dir_ / "sm";
    fs::create_directories(table_);
    config_->GetSnomedConfig()->SetTablePath(table_.string() + "/");
    manager_ = MakeRef<TSnomedLiteManager>(config_);
  }
  void TearDown() override {
    // Released before the base class tears down, so the manager does not outlive the configuration
    // and folder it works on.
    manager_ = nullptr;
    ConfigTest::TearDown();
  }
  void Build() { manager_->BuildFromFolder(kFixtures.string()); }
  std::vector<std::string> Search(const std::string& text, int64_t topLevel = 0) {
    std::string hl7;
    // Each search takes a new processor, so no count or result of an earlier search can show
    // through.
    manager_->CreateProcessor()->SimpleSearch(text, "HL7", hl7, topLevel);
    return Concepts(hl7);
  }
  std::vector<std::string> ChildOf(const std::string& text, const std::string& parents) {
    std::string hl7;
    // The result form comes last here and is left empty, which gives HL7 as Concepts needs.
    manager_->CreateProcessor()->ChildOfSearch(text, parents, hl7, "");
    return Concepts(hl7);
  }
  // The argument is spliced in after FROM, so callers may pass a WHERE clause, a join or a
  // subquery. The count is read over a separate read-only connection and so shows what is
  // committed. A database or table that cannot be read gives -1, which no real count equals.
  int64_t Rows(const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((table_ / kSnomedDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &s, nullptr);
    int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
  }
  std::string Column(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((table_ / kSnomedDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    // Copied into the string before the statement is finalized, since SQLite owns the returned
    // text.
    std::string v = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)
                        ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                        : "<none>";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
  }

  fs::path table_;
  Ref<TSnomedLiteManager> manager_;
};

// Follows a full build from the status lines to the stored rows, then repeats it to show that a
// build replaces concepts instead of adding to them.
TEST_F(SnomedLite, BuildsFromTheFoldersFilesInNameOrder) {
  auto status = MakeRef<TStatusLines>();
  GetFramework()->GetStatusManager()->AddListener(status.get());
  Build();
  // The listener was registered by plain pointer, so it is removed while status still holds the
  // object.
  GetFramework()->GetStatusManager()->RemoveListener(status.get());
  EXPECT_EQ(status->lines, (std::vector<std::string>{"Snomed File a.rdt - 1 of 3", "Snomed File b.rdt - 2 of 3",
                                                     "Snomed File c.rdt - 3 of 3", "Finished building Snomed database"}));
  EXPECT_EQ(manager_->FileName(), table_ / "QVSNOMED.db3");
  EXPECT_EQ(Rows("CONCEPTS"), 29) << "the NTE segment is skipped";
  EXPECT_EQ(Rows("CONCEPT_TEXT"), 29);
  // The build makes its indexes after the rows: they are there afterwards,
  // and no table of its own is left.
  EXPECT_EQ(Rows("sqlite_master WHERE type = 'index' AND name IN ('CONCEPTS_IDX', 'CHILDREN_IDX', 'PARENT_IDX')"), 3);
  EXPECT_EQ(Column("SELECT group_concat(CONCEPTID) FROM (SELECT CONCEPTID FROM CONCEPTS, CONCEPT_TEXT WHERE "
                   "CONCEPT_TEXT.rowid = CONCEPT_KEY ORDER BY CONCEPT_KEY LIMIT 1)"),
            Column("SELECT group_concat(CONCEPTID) FROM (SELECT CONCEPTID FROM CONCEPTS, CONCEPT_TEXT WHERE "
                   "CONCEPT_TEXT.rowid = CONCEPT_KEY ORDER BY Content, CONCEPT_KEY LIMIT 1)"))
      << "keys follow Content";
  // The descriptions are joined with a comma and a blank into one searchable text, so a word of
  // any synonym finds the concept.
  EXPECT_EQ(Column("SELECT Content FROM CONCEPT_TEXT, CONCEPTS WHERE CONCEPT_TEXT.rowid = CONCEPT_KEY AND "
                   "CONCEPTID = 2000001"),
            "Ischaemic heart disease, IHD, Ischemic heart disease");
  EXPECT_EQ(Column("SELECT CTV3 || '/' || SNOMEDID || '/' || TOP_LEVEL_CONCEPT FROM CONCEPTS WHERE CONCEPTID = 2000001"),
            "X00A1/D-1001/404684003");
  EXPECT_EQ(Column("SELECT CTV3 || '/' || SNOMEDID FROM CONCEPTS WHERE CONCEPTID = 2000002"), "/")
      << "coding system names are compared as written";
  EXPECT_EQ(Column("SELECT TOP_LEVEL_CONCEPT FROM CONCEPTS WHERE CONCEPTID = 138875005"), "0");
  // The segment is stored as it was read. Field 5 holds the descriptions and field 14 the
  // ancestors, both with "~" between their entries.
  EXPECT_EQ(Column("SELECT SEGMENT_STRING FROM CONCEPTS WHERE CONCEPTID = 64572001"),
            "ZSN|64572001||404684003|0|Disease~Disorder|||||||||404684003~138875005");
  // One row per ancestor of the concept. The root named below has no ancestors and therefore no
  // rows.
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT = 2000001"), 3);
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT = 138875005"), 0);
  // A second build of the same files replaces each concept: one row each.
  Build();
  EXPECT_EQ(Rows("CONCEPTS"), 29);
  EXPECT_EQ(Rows("CONCEPT_TEXT"), 29);
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT = 2000001"), 3);
}

TEST_F(SnomedLite, AnEmptyFolderBuildsNothingAndABadFileStopsTheBuild) {
  fs::path in = dir_ / "in";
  fs::create_directories(in);
  manager_->BuildFromFolder(in.string());
  // Makes sure that the file and its tables exist, so that Rows reads a true 0 and not its -1 for
  // a failed query.
  manager_->EnsureOpen();
  EXPECT_EQ(Rows("CONCEPTS"), 0);
  fs::copy_file(kFixtures / "a.rdt", in / "a.rdt");
  // The first concept is good, the second has an identifier that is no number. A file is taken as
  // a whole, so the good one must not stay either.
  std::ofstream(in / "b.rdt", std::ios::binary) << "MSH|^~\\&|X\rZSN|2000099||x|1|Kept out\rZSN|12ab|||1|Bad\r";
  fs::copy_file(kFixtures / "c.rdt", in / "c.rdt");
  EXPECT_THROW(manager_->BuildFromFolder(in.string()), std::exception);
  EXPECT_EQ(Rows("CONCEPTS"), 11) << "a.rdt stays, b.rdt is rolled back, c.rdt is not read";
  // The flag has to be cleared on the failing path too.
  EXPECT_FALSE(manager_->Building());
}

// A file cut inside its last line (a concept ID cut short would be a
// phantom concept) is refused by name and ends the build there.
TEST_F(SnomedLite, AFileCutInsideItsLastLineIsRefused) {
  struct Case {
    const char* what;
    std::string text;
    // Number of concepts that the text adds to a database without them, or -1 where the build must
    // refuse the file.
    int rows;  // -1: refused
  } cases[] = {
      {"cut inside the concept ID", "MSH|^~\\&|X\rZSN|2000001||x|1|One\rZSN|20000", -1},
      {"cut after a field", "MSH|^~\\&|X\rZSN|2000001||x|1|One\rZSN|2000020||x|1|Tw", -1},
      {"whole, ended by LF", "MSH|^~\\&|X\nZSN|2000001||x|1|One\nZSN|2000020||x|1|Two\n", 2},
      {"whole, blanks after the last terminator", "MSH|^~\\&|X\rZSN|2000001||x|1|One\rZSN|2000020||x|1|Two\r  ", 2},
  };
  // The cases share one database, so counts are compared with the ones before. The LF text adds 2;
  // the last text brings the same two concepts and adds 0.
  for (const Case& c : cases) {
    const fs::path in = dir_ / "cut";
    fs::remove_all(in);
    fs::create_directories(in);
    std::ofstream(in / "a.rdt", std::ios::binary) << c.text;
    // The first case has no database yet, and the count before the build needs one.
    manager_->EnsureOpen();
    const int64_t before = Rows("CONCEPTS"), real = Rows("CONCEPTS WHERE CONCEPTID = 2000020");
    if (c.rows < 0) {
      try {
        manager_->BuildFromFolder(in.string());
        ADD_FAILURE() << c.what;
      } catch (const std::exception& e) {
        // The message carries the full path, so a folder of many files still shows which one to
        // replace.
        EXPECT_EQ(std::string(e.what()), "Snomed file \"" + (in / "a.rdt").string() +
                                             "\" is cut: its last line does not end with a segment terminator");
      }
      // The complete first concept of a cut file must not be stored either.
      EXPECT_EQ(Rows("CONCEPTS"), before) << c.what;
    } else {
      manager_->BuildFromFolder(in.string());
      // Built again, the same two concepts keep their one row each.
      EXPECT_EQ(Rows("CONCEPTS"), before + (real ? 0 : c.rows)) << c.what;
      EXPECT_EQ(Rows("CONCEPTS WHERE CONCEPTID = 2000020"), 1) << c.what;
    }
  }
}

// A file that cannot be opened as a database must survive with its size unchanged: opening may
// create a missing file but not overwrite an existing one.
TEST_F(SnomedLite, AFileThatIsNotADatabaseIsKeptAndRaises) {
  std::ofstream(table_ / kSnomedDatabaseFile, std::ios::binary) << std::string(4096, 'x');
  EXPECT_THROW(manager_->EnsureOpen(), std::exception);
  EXPECT_EQ(fs::file_size(table_ / kSnomedDatabaseFile), 4096u);
  EXPECT_FALSE(manager_->IsReady(false));
}

// ReadinessSearches counts the real checks, which tells a remembered answer from a new one. An
// answer, be it yes or no, is kept for the window; a check that failed is not, so a repaired file
// is noticed at once.
TEST_F(SnomedLite, ReadinessIsKeptForAWhileButAFailureIsAskedAgain) {
  // Not a database: each check fails and is tried again.
  std::ofstream(table_ / kSnomedDatabaseFile, std::ios::binary) << std::string(4096, 'x');
  EXPECT_FALSE(manager_->IsReady(false));
  EXPECT_FALSE(manager_->IsReady(false));
  // Two calls made two checks, because an error is not remembered.
  EXPECT_EQ(manager_->ReadinessSearches(), 2);
  fs::remove(table_ / kSnomedDatabaseFile);
  EXPECT_FALSE(manager_->IsReady(false)) << "a new empty database holds no data";
  EXPECT_EQ(manager_->ReadinessSearches(), 3);
  EXPECT_FALSE(manager_->IsReady(false));
  EXPECT_EQ(manager_->ReadinessSearches(), 3) << "twice within a minute searches once";
  Build();
  EXPECT_TRUE(manager_->IsReady(false)) << "a build asks again";
  EXPECT_TRUE(manager_->IsReady(false));
  // The build dropped the remembered "no", so the first call after it searched, and the second
  // took the kept "yes": 3 becomes 4.
  EXPECT_EQ(manager_->ReadinessSearches(), 4);
  // With a window of zero a kept answer has already expired, so the next call searches again.
  manager_->ReadinessWindow = std::chrono::seconds(0);
  EXPECT_TRUE(manager_->IsReady(false));
  EXPECT_EQ(manager_->ReadinessSearches(), 5);
}

TEST_F(SnomedLite, PrefixMatchesKeepTheirQueryOrder) {
  Build();
  EXPECT_EQ(Search("diab*"), (std::vector<std::string>{"Diabetes insipidus", "Diabetes mellitus", "Diabetic foot"}));
  EXPECT_EQ(Search("DIAB"), std::vector<std::string>{}) << "a word without * is whole";
  // The words form a phrase and the star belongs to the last one, so "heart" must be followed
  // directly by a word that begins with a.
  EXPECT_EQ(Search("heart a*"), (std::vector<std::string>{"Heart attack"}));
  // Found through its second description, yet listed under its first.
  EXPECT_EQ(Search("IHD"), (std::vector<std::string>{"Ischaemic heart disease"}));
  // The top level narrows the hits to procedures. Coronary bypass has no "heart" in its title, so
  // it can match through another of its descriptions alone.
  EXPECT_EQ(Search("heart", 71388002), (std::vector<std::string>{"Coronary bypass", "Heart operation"}));
}

// The build gives out keys in the order of Content and sets user_version to 1 to record it. The
// import of a single message breaks that order and sets it back to 0, after which a search can no
// longer rely on the keys for its order.
TEST_F(SnomedLite, ABuildNumbersTheConceptsInContentOrder) {
  Build();
  EXPECT_EQ(Column("PRAGMA user_version"), "1");
  EXPECT_EQ(Column("SELECT Content FROM CONCEPT_TEXT WHERE rowid = 1"), "Acute gout, Gout acute");
  EXPECT_EQ(Rows("CONCEPT_TEXT, CONCEPTS WHERE CONCEPT_TEXT.rowid = CONCEPT_KEY"), 29);
  EXPECT_EQ(Column("SELECT CONCEPTID FROM CONCEPTS WHERE CONCEPT_KEY = 1"), "2000011");
  // A message imported on its own adds keys out of that order: searches
  // sort by Content again.
  THL7ComboBase combo;
  // Sorts before the other diabetes texts but gets a key after the 29 existing ones, so an answer
  // in key order would list it last.
  combo.SetMessageText("MSH|^~\\&|A\rZSN|2000099||404684003|1|Diabetes aaa\r");
  // The pooled connection keeps the search's query prepared from here on.
  EXPECT_EQ(Search("diab*"), (std::vector<std::string>{"Diabetes insipidus", "Diabetes mellitus", "Diabetic foot"}));
  manager_->ImportMessage(combo.GetHL7Decoder());
  EXPECT_EQ(Column("PRAGMA user_version"), "0");
  // A query prepared for ordered keys and used again here would put "Diabetes aaa" at the end; the
  // pooled connection has to notice the change.
  EXPECT_EQ(Search("diab*"),
            (std::vector<std::string>{"Diabetes aaa", "Diabetes insipidus", "Diabetes mellitus", "Diabetic foot"}));
}

// A build orders the texts as the database compares them: bytes taken
// unsigned, a text before the longer ones it begins, texts that differ only
// after their first eight bytes, and equal texts in the order their
// concepts came, one stored before the build first.
TEST_F(SnomedLite, ABuildOrdersTheTextsAsTheDatabaseComparesThem) {
  const fs::path folder = dir_ / "order";
  fs::create_directories(folder);
  // Gives the concepts out of order on purpose. In bytes, Z (5A) comes before a (61), which comes
  // before the first byte of the A-umlaut (C3); compared as signed values, C3 would come first.
  std::ofstream(folder / "a.rdt", std::ios::binary) << "MSH|^~\\&|X\r"
                                                       "ZSN|3000001||1|1|\xC3\x84hnlich\r"
                                                       "ZSN|3000002||1|1|Abcdefgh1\r"
                                                       "ZSN|3000003||1|1|Same text\r"
                                                       "ZSN|3000004||1|1|Abcdefgh0\r"
                                                       "ZSN|3000005||1|1|Abcdefg\r"
                                                       "ZSN|3000006||1|1|abc\r";
  std::ofstream(folder / "b.rdt", std::ios::binary) << "MSH|^~\\&|X\rZSN|3000007||1|1|Same text\rZSN|3000008||1|1|Zebra\r";
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|A\rZSN|3000009||1|1|Same text\r");
  // Imported before the build, so among the three equal texts 3000009 has to come ahead of 3000003
  // from a.rdt and 3000007 from b.rdt.
  manager_->ImportMessage(combo.GetHL7Decoder());
  manager_->BuildFromFolder(folder.string());
  // "Abcdefg" precedes the two longer texts it begins, and those differ at their ninth byte alone:
  // 3000005, 3000004, 3000002.
  EXPECT_EQ(Column("SELECT group_concat(CONCEPTID, ' ') FROM (SELECT CONCEPTID FROM CONCEPTS, CONCEPT_TEXT WHERE "
                   "CONCEPT_TEXT.rowid = CONCEPT_KEY ORDER BY CONCEPT_KEY)"),
            "3000005 3000004 3000002 3000009 3000003 3000007 3000008 3000006 3000001");
  // The keys run from 1 to 9 without gaps, so the concept stored before the build was renumbered
  // with the new ones.
  EXPECT_EQ(Column("SELECT group_concat(rowid) FROM (SELECT rowid FROM CONCEPT_TEXT ORDER BY Content, rowid)"),
            "1,2,3,4,5,6,7,8,9");
  // The build sets the mark again, although the import before it had added a key on its own.
  EXPECT_EQ(Column("PRAGMA user_version"), "1");
}

// A build of more texts than a sort takes in one part (sorted in parts on
// threads and merged): the keys still follow Content, equal texts in the
// order their concepts came. The texts share their first eight bytes and
// come in a scattered order, fourteen concepts to a text.
TEST_F(SnomedLite, ALargeBuildOrdersItsTextsAsASmallOneDoes) {
  const fs::path folder = dir_ / "large";
  fs::create_directories(folder);
  // 70000 concepts over 5000 texts makes 14 to a text. As 7919 and 5000 share no factor, each run
  // of 5000 lines has each text once, in scattered order. The product stays below the 32-bit
  // limit, at about 554 million.
  constexpr int kConcepts = 70000;
  {
    // The inner block closes the stream, so the file is complete on disk before the build reads
    // it.
    std::ofstream out(folder / "a.rdt", std::ios::binary);
    out << "MSH|^~\\&|X\r";
    for (int i = 0; i < kConcepts; ++i)
      out << "ZSN|" << 4000000 + i << "||1|1|Concept text " << (i * 7919) % 5000 << "\r";
  }
  manager_->BuildFromFolder(folder.string());
  EXPECT_EQ(Rows("CONCEPTS"), kConcepts);
  // Counts the concepts whose key is not their place by Content. Identifiers rise along the file,
  // so using them to break ties stands for the order of arrival.
  EXPECT_EQ(Rows("(SELECT CONCEPT_KEY, row_number() OVER (ORDER BY Content, CONCEPTID) AS place FROM CONCEPTS, "
                 "CONCEPT_TEXT WHERE CONCEPT_TEXT.rowid = CONCEPT_KEY) WHERE place != CONCEPT_KEY"),
            0);
}

TEST_F(SnomedLite, AConceptImportedTwiceIsListedOnceAndTheRowLimitCountsConcepts) {
  Build();
  std::string text = "MSH|^~\\&|A\r";
  // Numbers from 1000 to 1199 all have four digits, so their order as text is their order as
  // numbers and the first and last hit can be foretold.
  for (int i = 0; i < 200; ++i)
    text += "ZSN|" + std::to_string(9300000 + i) + "||404684003|1|Limit " + std::to_string(1000 + i) + "\r";
  THL7ComboBase combo;
  combo.SetMessageText(text);
  manager_->ImportMessage(combo.GetHL7Decoder());
  manager_->ImportMessage(combo.GetHL7Decoder());
  // The second import replaces each concept: one row each.
  EXPECT_EQ(Rows("CONCEPTS WHERE CONCEPTID BETWEEN 9300000 AND 9300199"), 200);
  // The lines have no field 14, so importing them stores no ancestors.
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT BETWEEN 9300000 AND 9300199"), 0);
  std::vector<std::string> found = Search("limit");
  // 200 concepts match, and the answer stops at 150. Had the second import left double rows, the
  // limit would have been used up by repeats.
  ASSERT_EQ(found.size(), 150u);
  EXPECT_EQ(found.front(), "Limit 1000");
  EXPECT_EQ(found.back(), "Limit 1149");
  // Sorted so that equal titles stand side by side, which adjacent_find needs to see a repeat.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
  std::string xml;
  manager_->CreateProcessor()->SimpleSearch("limit", "xml", xml, 0);
  // The total in the answer is the number listed, not the 200 that match.
  EXPECT_NE(xml.find("totalResultsAvailable=\"150\""), std::string::npos);
}

// Plain rows are read without the parser; what they read is what the
// segment class reads from the same row.
TEST(SnomedRows, APlainRowReadsAsTheSegmentClassReadsIt) {
  // False means that the row is left to the parser, not that it is bad. Escapes, quotation marks,
  // "^" and "&" send it there, and so do a repeated concept identifier and a segment name other
  // than ZSN. Empty descriptions and blanks are plain and must be kept as they stand.
  const struct {
    std::string segment;
    bool plain;
  } cases[] = {
      {"ZSN|2000001||404684003|1|Ischaemic heart disease~IHD|||||||||64572001~404684003", true},
      {"ZSN|2000002||404684003|1|", true},
      {"ZSN|2000003", true},
      {"ZSN|2000004||x|1|~Second", true},
      {"ZSN|2000005||x|1|First~", true},
      {"ZSN|2000006||x|1|A~~B", true},
      {"ZSN|||||", true},
      {"ZSN|2000007||x|1|  spaced  |more|fields", true},
      {"ZSN|2000008||x|1|Caf\xC3\xA9 au lait", true},
      {"ZSN|2000009||x", true},
      {"ZSN|2000010||x|1|A \\F\\ B", false},
      {"ZSN|2000011||x|1|\"\"", false},
      {"ZSN|2000012||x|1|Quoted \"odd\" finding", false},
      {"ZSN|2000013^9||x|1|A", false},
      {"ZSN|2000014~9||x|1|A", false},
      {"ZSN|2000015||x|1|A^B~C", false},
      {"ZSN|2000016||x|1|A&B", false},
      {"OBX|1||x|1|A", false},
      {"ZSNX|1", false},
  };
  for (const auto& c : cases) {
    // The views point into c.segment, which has to outlive them.
    std::string_view conceptId;
    std::vector<std::string_view> read;
    ASSERT_EQ(ReadPlainZSN(c.segment, conceptId, read), c.plain) << c.segment;
    if (!c.plain) continue;
    THL7ComboBase combo;
    // The short MSH in front supplies the delimiters and makes the ZSN segment number 1.
    combo.SetMessageText("MSH|^~\\&|\r" + c.segment + "\r");
    Ref<IZSN> zsn = Supports<IZSN>(combo.GetHL7Decoder().GetSegment(1));
    ASSERT_TRUE(zsn) << c.segment;
    EXPECT_EQ(conceptId, zsn->GetConceptID()) << c.segment;
    std::vector<std::string> descriptions;
    for (int d = 0; d < zsn->GetDescriptionsCount(); ++d) descriptions.push_back(zsn->GetDescriptions(d));
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.end()), descriptions) << c.segment;
  }
}

// The build reads plain lines in place: what it keeps of each is what the
// segment class reads, or the line is left to the parser.
TEST(SnomedRows, APlainLineKeepsWhatTheParserKeeps) {
  // Here the codes and ancestors are read too, so more lines go to the parser: an empty ancestor
  // between others, a list that ends in "~", or a line that ends in an empty field. Text after the
  // ancestors does not matter unless it is such an empty end.
  const struct {
    std::string segment;
    bool plain;
  } cases[] = {
      {"ZSN|2000001||404684003|1|Ischaemic heart disease~IHD||||||X00A1^^CTV3~D-1001^^SNOMED|||64572001~404684003",
       true},
      {"ZSN|2000002||404684003|1|Diabetes||||||X00B2^^ctv3~D-1002^^snomed|||64572001", true},
      {"ZSN|2000003||x|1|A||||||D-1^^SNOMED~X1^^CTV3|||1~2~1", true},
      {"ZSN|2000004||x|1|A||||||X1^Text^CTV3^more|||1", true},
      {"ZSN|2000005||x|1|A||||||X1^^CTV3", true},
      {"ZSN|2000006||x|1|A||||||^^CTV3~^^SNOMED|||1", true},
      {"ZSN|2000007||x|1|~Second|||||||||~1", true},
      {"ZSN|2000008||x|1|A~~B|||||||||1~~2", false},
      {"ZSN|2000009||x|1|A|||||||||1|extra|fields", true},
      {"ZSN|2000010||x|1|Caf\xC3\xA9 au lait", true},
      {"ZSN|2000011", true},
      {"ZSN|2000012|nav^1|x|1|A", false},
      {"ZSN|2000013||x|1|A|||||||||1~", false},
      {"ZSN|2000014||x|1|A||||||X1^^CTV3~|||1", false},
      {"ZSN|2000015||x|1|A||||||X1^^|||1", false},
      {"ZSN|2000016||x|1|A|||||||||1|", false},
      {"ZSN|2000017||x|1|A \\T\\ B", false},
      {"ZSN|2000018||x|1|\"\"", false},
      {"ZSN|2000019||x|1|A&B", false},
      {"ZSN|2000020~2||x|1|A", false},
      {"ZSN|2000021||x~y|1|A", false},
      {"ZSNX|1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    TZSNLine line;
    ASSERT_EQ(ReadPlainZSNLine(c.segment, line), c.plain);
    if (!c.plain) continue;
    THL7ComboBase combo;
    combo.SetMessageText("MSH|^~\\&|\r" + c.segment + "\r");
    Ref<IZSN> zsn = Supports<IZSN>(combo.GetHL7Decoder().GetSegment(1));
    ASSERT_TRUE(zsn);
    // The line's own text is what gets stored as the segment, so it must equal what the parser
    // would write back.
    EXPECT_EQ(line.segment, combo.GetHL7Decoder().GetHL7Message()->GetSegmentString(1));
    EXPECT_EQ(line.conceptId, zsn->GetConceptID());
    EXPECT_EQ(line.topLevel, zsn->GetTop_Level_ID());
    std::vector<std::string> descriptions, ancestors;
    for (int d = 0; d < zsn->GetDescriptionsCount(); ++d) descriptions.push_back(zsn->GetDescriptions(d));
    for (int a = 0; a < zsn->GetAncestorsCount(); ++a) ancestors.push_back(zsn->GetAncestors(a));
    EXPECT_EQ(std::vector<std::string>(line.descriptions.begin(), line.descriptions.end()), descriptions);
    EXPECT_EQ(std::vector<std::string>(line.ancestors.begin(), line.ancestors.end()), ancestors);
    // States the rule for codes: the entry's place and its system name must both fit. In
    // "D-1^^SNOMED~X1^^CTV3" the two are the wrong way round, so both codes stay empty, and "ctv3"
    // in small letters does not count either.
    auto code = [&](int index, const char* system) {
      if (zsn->GetAlternate_CodesCount() <= index) return std::string();
      Ref<IHL7CE> ce = zsn->GetAlternate_Codes(index);
      return ce && ce->GetNameOfCodingSystem() == system ? ce->GetIdentifier() : std::string();
    };
    EXPECT_EQ(line.ctv3, code(0, "CTV3"));
    EXPECT_EQ(line.snomedId, code(1, "SNOMED"));
  }
}

// A file of plain lines is built in place, any other through the parser;
// both give the rows an import of the parsed text gives.
TEST_F(SnomedLite, APlainFileBuildsTheRowsTheParserGives) {
  // One line that is not plain sends the entire file to the parser, as does an MSH with other
  // delimiters or a character set, a byte order mark, or bytes that are not UTF-8.
  const struct {
    const char* what;
    std::string text;
    bool plain;
  } cases[] = {
      {"CR", "MSH|^~\\&|X|Y|||20261201||SNO^S01|1|P|2.3.1\r"
             "ZSN|2000001||404684003|1|Heart~Cardiac||||||X1^^CTV3~D-1^^SNOMED|||64572001~404684003\r"
             "ZSN|2000002||404684003|1|Caf\xC3\xA9|||||||||64572001~64572001\r"
             "ZSN|2000001||404684003|1|Heart again|||||||||138875005\r",
       true},
      {"CR LF", "MSH|^~\\&|X\r\nZSN|2000001||x|1|One|||||||||1\r\nZSN|2000002||x|1|Two\r\n", true},
      {"LF", "MSH|^~\\&|\nZSN|2000001||x|1|One\n", true},
      {"a blank line", "MSH|^~\\&|X\rZSN|2000001||x|1|One\r\rZSN|2000002||x|1|Two\r", false},
      {"another segment", "MSH|^~\\&|X\rZSN|2000001||x|1|One\rNTE|1||note\r", false},
      {"a line to unescape", "MSH|^~\\&|X\rZSN|2000001||x|1|One \\T\\ two\r", false},
      {"other delimiters", "MSH#^~\\&#X\rZSN#2000001##x#1#One\r", false},
      {"a character set", "MSH|^~\\&|X||||||||||||||||8859/1\rZSN|2000001||x|1|One\r", false},
      {"Windows-1252", "MSH|^~\\&|X\rZSN|2000001||x|1|Caf\xE9\r", false},
      {"a byte order mark", "\xEF\xBB\xBFMSH|^~\\&|X\rZSN|2000001||x|1|One\r", false},
  };
  // Folds the database into one text, sorted by concept, so that two databases can be compared in
  // a single step. The coalesce is needed because a concept without ancestors gives NULL, and
  // joining NULL would blank out its whole row.
  const char* const kRows =
      "SELECT group_concat(r, ' / ') FROM (SELECT CONCEPTID || ':' || TOP_LEVEL_CONCEPT || ':' || CTV3 || ':' || "
      "SNOMEDID || ':' || SEGMENT_STRING || ':' || Content || ':' || coalesce((SELECT group_concat(PARENT_CONCEPT) "
      "FROM SM_ANCESTORS WHERE LEAF_CONCEPT = CONCEPTID), '') AS r FROM CONCEPTS, CONCEPT_TEXT WHERE CONCEPT_TEXT.rowid = "
      "CONCEPT_KEY ORDER BY CONCEPTID)";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string_view> segments;
    EXPECT_EQ(ReadPlainZSNFile(c.text, segments), c.plain);
    const fs::path folder = dir_ / "plain";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "a.rdt", std::ios::binary) << c.text;
    // Both halves begin without a database file and with a new manager, so rows of one import
    // cannot show up in the other.
    fs::remove(table_ / kSnomedDatabaseFile);
    manager_ = MakeRef<TSnomedLiteManager>(config_);
    // A file the parser refuses is refused by the build.
    std::string built = "<refused>", imported = "<refused>";
    // Both texts start as "<refused>" and change on success alone, so a file refused on one way
    // and accepted on the other shows up as a difference.
    try {
      manager_->BuildFromFolder(folder.string());
      built = Column(kRows);
    } catch (const std::exception&) {
    }
    manager_ = MakeRef<TSnomedLiteManager>(config_);
    fs::remove(table_ / kSnomedDatabaseFile);
    try {
      THL7ComboBase combo;
      // Loaded from the file and not set as text, so that the marks and character sets of the file
      // are handled on this side as well.
      combo.LoadFromFile(folder / "a.rdt");
      manager_->ImportMessage(combo.GetHL7Decoder());
      imported = Column(kRows);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(built, imported);
    if (c.plain) {
      EXPECT_NE(built.substr(0, 1), "<");
    }
  }
}

// Rows the parser must read give the same answers as plain ones.
TEST_F(SnomedLite, RowsWithEscapesAnswerAsTheParserReadsThem) {
  Build();
  THL7ComboBase combo;
  combo.SetMessageText("MSH|^~\\&|A\rZSN|9400001||404684003|1|Zebra \\T\\ stripes~Zebra|||||||||404684003\r"
                       "ZSN|9400002||404684003|1|Zebra crossing|||||||||404684003\r"
                       "ZSN|9400003||404684003|1|Zebra^finch|||||||||404684003\r");
  manager_->ImportMessage(combo.GetHL7Decoder());
  std::string xml;
  manager_->CreateProcessor()->SimpleSearch("zebra", "xml", xml, 0);
  std::vector<std::string> titles;
  // The 7 is the length of the opening tag, so each title is cut out from behind it up to its
  // closing tag.
  for (size_t at = xml.find("<Title>"); at != std::string::npos; at = xml.find("<Title>", at + 1))
    titles.push_back(xml.substr(at + 7, xml.find("</Title>", at) - at - 7));
  // The stored escape becomes "&" and is then written as "&amp;" for XML. "Zebra^finch" shows its
  // first component alone, which is the plain "Zebra" in the list.
  EXPECT_EQ(titles, (std::vector<std::string>{"Zebra", "Zebra &amp; stripes", "Zebra crossing"})) << xml;
  EXPECT_EQ(Search("zebra"), (std::vector<std::string>{"Zebra", "Zebra & stripes", "Zebra crossing"}));
}

// The answer is written straight; the XML tree writes the same text.
TEST(SnomedResultsXML, WritesWhatTheXMLTreeWrites) {
  // The views with a length carry a zero byte, which a view made from a plain literal would stop
  // at. The control character's literal is split because the c of "control" would be read as one
  // more hex digit.
  const std::vector<std::vector<std::pair<std::string_view, std::string_view>>> cases = {
      {},
      {{"Ischaemic heart disease", "2000001"}},
      {{"", ""}, {"a & b <c> \"d\" 'e'", "1"}, {"tab\tand\x01" "control", "2"}, {"caf\xE9 not UTF-8", "3"},
       {std::string_view("cut\0here", 8), "4"}, {std::string_view("\0gone", 5), "6"}, {"\xC3\xA9t\xC3\xA9", "5"}},
  };
  for (const auto& rows : cases) {
    // The tree is the reference: the same count and the same three children for each row, built in
    // the same order.
    TXMLDoc doc("ResultSet");
    TXMLNode* root = doc.GetRoot();
    root->AddIntegerAttribute("totalResultsAvailable", static_cast<int32_t>(rows.size()));
    for (const auto& [title, id] : rows) {
      TXMLNode* node = root->AddChild("Result");
      node->AddChild("Title")->SetString(title);
      node->AddChild("ConceptID")->SetString(id);
      node->AddChild("MimeType")->SetString("text/html");
    }
    // Compared byte for byte, so escaping and the treatment of characters that XML does not allow
    // must agree as well.
    EXPECT_EQ(SnomedResultsXML(rows), doc.GetXML()) << rows.size() << " rows";
  }
}

// Fixes an order that no plain sort gives. Gout itself matches exactly, yet comes third behind
// Acute gout, where a sort with the exact matches first would put it second. Lists of two and of
// three follow rules of their own.
TEST_F(SnomedLite, ExactMatchesComeFirstAsTheMovesLeaveThem) {
  Build();
  // Query order P1 X E1 P2 E2: Acute gout, Big toe gout, Chronic gout (its
  // second description is "Gout"), Drug gout, Gout.
  EXPECT_EQ(Search("gout"),
            (std::vector<std::string>{"Chronic gout", "Acute gout", "Gout", "Drug gout", "Big toe gout"}));
  // Three results are sorted: Foot structure's second description is "Foot".
  EXPECT_EQ(Search("foot"), (std::vector<std::string>{"Foot structure", "Diabetic foot", "Foot amputation"}));
  // Two are not: Appendix structure starts with the key yet stays second.
  EXPECT_EQ(Search("appendix"), (std::vector<std::string>{"Appendicectomy", "Appendix structure"}));
}

// One processor serves all forms, so each search must replace both the count and the text of the
// one before. The name of the form is taken in capitals or small letters, and an empty one gives
// HL7.
TEST_F(SnomedLite, NoResultInEveryForm) {
  Build();
  Ref<ISnomedLiteProcessor> p = manager_->CreateProcessor();
  std::string out;
  p->SimpleSearch("zzzz", "xml", out, 0);
  EXPECT_EQ(p->Count(), 0);
  EXPECT_NE(out.find("<ResultSet totalResultsAvailable=\"0\" />"), std::string::npos) << out;
  EXPECT_EQ(out.find("<Result>"), std::string::npos);
  p->SimpleSearch("zzzz", "json", out, 0);
  EXPECT_EQ(out, "{\"ResultSet\":{\"totalResultsAvailable\":0, \"Result\":[]}}");
  p->SimpleSearch("zzzz", "HTML", out, 0);
  EXPECT_NE(out.find("<tr><th>Concept ID</th><th>Preferred term</th></tr></table>"), std::string::npos) << out;
  EXPECT_EQ(out.find("<td>"), std::string::npos);
  p->SimpleSearch("zzzz", "", out, 0);
  EXPECT_EQ(out.rfind("MSH|", 0), 0u);
  // Each segment ends with a carriage return, so a single one means that no ZSN follows.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), 1) << "only the MSH";
  EXPECT_NE(out.find("|SNO"), std::string::npos);
}

TEST_F(SnomedLite, ResultForms) {
  Build();
  Ref<ISnomedLiteProcessor> p = manager_->CreateProcessor();
  std::string out;
  p->SimpleSearch("IHD", "JSON", out, 0);
  EXPECT_EQ(out,
            "{\"ResultSet\":{\"totalResultsAvailable\":1, \"Result\":[{\"Title\":\"Ischaemic heart disease\", "
            "\"ConceptID\":\"2000001\", \"MimeType\":\"text/html\"}]}}");
  p->SimpleSearch("odd", "JSON", out, 0);
  // Quotation marks in a title must be escaped, or they would end the JSON string early.
  EXPECT_NE(out.find("\"Title\":\"Quoted \\\"odd\\\" finding\""), std::string::npos) << out;
  p->SimpleSearch("diab*", "xml", out, 0);
  // The processor's count has to agree with the total written into the answer.
  EXPECT_EQ(p->Count(), 3);
  EXPECT_NE(out.find("<ResultSet totalResultsAvailable=\"3\"><Result><Title>Diabetes insipidus</Title><ConceptID>"
                     "2000003</ConceptID><MimeType>text/html</MimeType></Result>"),
            std::string::npos)
      << out;
  p->SimpleSearch("IHD", "html", out, 0);
  EXPECT_NE(out.find("<tr><td>2000001</td><td>Ischaemic heart disease</td></tr>"), std::string::npos) << out;
  EXPECT_NE(out.find("font-family: sans-serif;\tfont-variant: small-caps;\tcolor: #666;}\r\n"), std::string::npos);
}

// Words that mean something to SQL or to the full-text query language must be searched for as
// words. The row counts at the end show that no statement hidden in the text was run.
TEST_F(SnomedLite, SearchTextIsAValueNeverSQL) {
  Build();
  // Content is also the name of the searched column, so this would misfire if the text were read
  // as query syntax.
  EXPECT_EQ(Search("Content"), (std::vector<std::string>{"Content of bladder", "Gastric content"}));
  EXPECT_EQ(Search("\"Content\""), (std::vector<std::string>{"Content of bladder", "Gastric content"}));
  const int64_t before = Rows("CONCEPTS");
  // Covers quotes and brackets that could end the expression, a column filter, and the operators
  // NEAR, OR, star and caret. Read as a phrase, "heart OR foot" needs those three words in a row
  // and finds nothing.
  const char* hostile[] = {"x\") OR 1=1 --", "x'); DROP TABLE CONCEPTS; --", "Content:heart", "NEAR(heart foot)",
                           "heart OR foot", "\"", "*", "(", "^heart"};
  for (const char* text : hostile) {
    std::vector<std::string> found;
    EXPECT_NO_THROW(found = Search(text)) << text;
    // The caret text still contains the word heart, so it may find something; here it just must
    // not raise.
    if (std::string(text) != "^heart") {
      EXPECT_EQ(found, std::vector<std::string>{}) << text;
    }
  }
  // A single quotation mark inside the text neither breaks the expression nor hides the match.
  EXPECT_EQ(Search("quoted \"odd"), (std::vector<std::string>{"Quoted \"odd\" finding"}));
  // Also fails if the table is gone, because Rows then gives -1.
  EXPECT_EQ(Rows("CONCEPTS"), before);
  EXPECT_EQ(Rows("CONCEPT_TEXT"), before);
}

TEST_F(SnomedLite, NothingToSearchFindsNothingUnderATopLevelToo) {
  Build();
  // These texts have no word left once stars, blanks and quotation marks are taken away. The
  // result must be empty with a top level too, not the whole hierarchy below it.
  for (const char* text : {"", "*", "  *", "\"\""})
    for (int64_t topLevel : {int64_t(0), int64_t(404684003)}) {
      SCOPED_TRACE(std::string("\"") + text + "\" top level " + std::to_string(topLevel));
      // Filled beforehand, so that an empty list proves that the search returned and did not
      // raise.
      std::vector<std::string> found{"unchanged"};
      EXPECT_NO_THROW(found = Search(text, topLevel));
      EXPECT_EQ(found, std::vector<std::string>{});
    }
  // A filter of no words below a parent finds nothing either.
  std::vector<std::string> found{"unchanged"};
  // Differs from an empty filter, which lists all descendants: "*" is a filter, but one without
  // words.
  EXPECT_NO_THROW(found = ChildOf("*", "64572001"));
  EXPECT_EQ(found, std::vector<std::string>{});
}

TEST_F(SnomedLite, ParentIDsAreIdentifiersOrRefused) {
  Build();
  // Refused are a missing identifier, one left out after a comma, another separator, a sign, a
  // blank between digits and a number too large for 64 bits. One bad entry refuses the whole list.
  for (const char* ids : {"1) OR (1=1", "", "64572001,", "64572001;1", "-1", "99999999999999999999", "6457 2001"}) {
    std::string out = "unchanged";
    EXPECT_THROW(manager_->CreateProcessor()->ChildOfSearch("", ids, out, "hl7"), EHL7ParameterError) << ids;
    // The check comes before the output is touched, so a refused call leaves the caller's text
    // alone.
    EXPECT_EQ(out, "unchanged");
  }
  // Blanks around an identifier are allowed, in contrast to blanks within it.
  EXPECT_EQ(ChildOf("", " 71388002 "), (std::vector<std::string>{"Appendicectomy", "Coronary bypass",
                                                                 "Foot amputation", "Heart operation"}));
}

TEST_F(SnomedLite, ChildOfListsEachDescendantOnce) {
  Build();
  // 404684003 is itself an ancestor of 64572001, so findings below the disease match both parents,
  // and a plain join would list them twice.
  std::vector<std::string> all = ChildOf("", "64572001,404684003");
  EXPECT_EQ(all.size(), 17u) << "every finding below the two, the disease itself included";
  std::vector<std::string> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // With a filter, a concept must be below the parent and match the words as well.
  EXPECT_EQ(ChildOf("heart", "64572001"), (std::vector<std::string>{"Heart attack", "Ischaemic heart disease"}));
  EXPECT_EQ(ChildOf("heart", "123037004"), (std::vector<std::string>{"Heart structure"}));
}

// A file repeating one concept's line 800 times (and a parent twice in a
// line) builds one row of it, its text and its parents once, the last line
// kept; the child-of search finds it once.
TEST_F(SnomedLite, ARepeatedConceptKeepsOneRow) {
  const fs::path folder = dir_ / "repeated";
  fs::create_directories(folder);
  {
    std::ofstream out(folder / "a.rdt", std::ios::binary);
    out << "MSH|^~\\&|X|Y|||20261201||SNO^S01|1|P|2.3.1\r";
    // The number at the end tells the lines apart. They run from 0 to 799, so 799 is the one that
    // has to survive.
    for (int i = 0; i < 800; ++i)
      out << "ZSN|22298006||404684003|1|Myocardial infarction " << i << "|||||||||64572001~64572001~404684003\r";
    out << "ZSN|57054005||404684003|1|Acute myocardial infarction|||||||||22298006~64572001\r";
  }
  manager_->BuildFromFolder(folder.string());
  EXPECT_EQ(Rows("CONCEPTS WHERE CONCEPTID=22298006"), 1);
  EXPECT_EQ(Rows("CONCEPT_TEXT"), 2);
  // Three ancestors are written but 64572001 appears twice, which leaves two rows.
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT=22298006"), 2);
  EXPECT_EQ(ChildOf("", "64572001"),
            (std::vector<std::string>{"Acute myocardial infarction", "Myocardial infarction 799"}));
  EXPECT_EQ(Search("myocardial infarction 5"), std::vector<std::string>{});
}

// A line naming very many parents, each twice, keeps each once, in about
// the time of reading them: a hostile file does not hold the build.
TEST_F(SnomedLite, ALineOfVeryManyParentsKeepsEachOnceAtOnce) {
  const fs::path folder = dir_ / "many_parents";
  fs::create_directories(folder);
  constexpr int kParents = 60000;
  {
    std::ofstream out(folder / "a.rdt", std::ios::binary);
    out << "MSH|^~\\&|X\rZSN|22298006||404684003|1|Myocardial infarction|||||||||";
    // Writes 120000 entries in which a parent comes back 60000 places later, so comparing
    // neighbours would not find the repeats.
    for (int i = 0; i < 2 * kParents; ++i) out << (i ? "~" : "") << 10000000 + i % kParents;
    out << "\r";
  }
  // Taken after the file is written, so just the build is timed.
  const auto started = std::chrono::steady_clock::now();
  manager_->BuildFromFolder(folder.string());
  // A wide limit that a slow machine should meet, while comparing each parent with the ones before
  // it would take billions of steps.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(Rows("SM_ANCESTORS WHERE LEAF_CONCEPT=22298006"), kParents);
}

// A concept repeated in a file that then fails keeps the line read before
// it, its text and parents with it, in an empty database and in a built one.
TEST_F(SnomedLite, AFailedFileTakesBackTheConceptsItRepeated) {
  const fs::path folder = dir_ / "repeated_then_bad";
  fs::create_directories(folder);
  std::ofstream(folder / "a.rdt", std::ios::binary)
      << "MSH|^~\\&|X\rZSN|22298006||404684003|1|Myocardial infarction|||||||||64572001~404684003\r";
  // The known concept gets a new text and a new parent before the bad line ends the file, so
  // rolling back has to restore the old rows and not merely drop the new ones.
  std::ofstream(folder / "b.rdt", std::ios::binary)
      << "MSH|^~\\&|X\rZSN|22298006||404684003|1|Heart attack|||||||||138875005\rZSN|12ab|||1|Bad\r";
  // The second pass reads a.rdt again over its own rows, which covers replacing a stored concept
  // as well as a new one.
  for (const char* when : {"into an empty database", "into a built one"}) {
    SCOPED_TRACE(when);
    EXPECT_THROW(manager_->BuildFromFolder(folder.string()), std::exception);
    EXPECT_EQ(Rows("CONCEPTS WHERE CONCEPTID=22298006"), 1);
    EXPECT_EQ(Column("SELECT Content FROM CONCEPT_TEXT"), "Myocardial infarction");
    // Sorted as numbers in the inner query, because group_concat joins the rows in the order it
    // gets them.
    EXPECT_EQ(Column("SELECT group_concat(PARENT_CONCEPT) FROM (SELECT PARENT_CONCEPT FROM SM_ANCESTORS WHERE "
                     "LEAF_CONCEPT=22298006 ORDER BY 1)"),
              "64572001,404684003");
    // Counts the whole table, so a leftover row for 138875005 would show.
    EXPECT_EQ(Rows("SM_ANCESTORS"), 2);
    // A build that fails must still leave the indexes in place, since searches go on using the
    // database.
    EXPECT_EQ(Rows("sqlite_master WHERE type = 'index' AND name IN ('CONCEPTS_IDX', 'CHILDREN_IDX', 'PARENT_IDX')"), 3);
    EXPECT_EQ(ChildOf("", "64572001"), std::vector<std::string>{"Myocardial infarction"});
  }
}

TEST_F(SnomedLite, SearchesRunOnPooledConnectionsAtOnce) {
  Build();
  // Each search runs on a thread of its own, as the async policy demands, with its own processor
  // over the shared manager. An exception in one of them comes out at its get().
  std::vector<std::future<size_t>> runs;
  for (int i = 0; i < 12; ++i)
    runs.push_back(std::async(std::launch::async, [this] { return Search("heart*").size(); }));
  for (auto& r : runs) EXPECT_EQ(r.get(), 6u);
}

TEST_F(SnomedLite, ClosingOpensTheNextConfiguredFolder) {
  Build();
  EXPECT_EQ(Search("IHD").size(), 1u);
  fs::path other = dir_ / "other";
  fs::create_directories(other);
  config_->GetSnomedConfig()->SetTablePath(other.string());
  // Changing the path has no effect on a database that is already open; after Close the next use
  // reads the configuration again.
  manager_->Close();
  // The pool must drop its old connections as well, or the search would still find the one hit of
  // the first database.
  EXPECT_EQ(Search("IHD").size(), 0u) << "searches follow the manager to the new file";
  EXPECT_EQ(manager_->FileName(), other / "QVSNOMED.db3");
}

// A configured folder that does not exist is not created. The database then goes to a folder named
// SMLOCAL instead.
TEST_F(SnomedLite, AMissingTableFolderFallsBackToTheDataFolder) {
  config_->GetSnomedConfig()->SetTablePath((dir_ / "nowhere").string());
  manager_->EnsureOpen();
  EXPECT_EQ(manager_->FileName().parent_path().filename(), "SMLOCAL");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  std::error_code ec;
  // The fallback file is not in the table folder of this test, so it is removed by hand. A failure
  // to remove it is ignored.
  fs::remove(manager_->FileName(), ec);
}

TEST_F(SnomedLite, TheInstalledLinkAsksTheLocalDatabase) {
  Build();
  // The manager is shared by the whole program. The call hands back the one before, which is put
  // back at the end so that later tests do not see this one.
  Ref<ISnomedLiteManager> old = SetSnomedLiteManager(manager_);
  EXPECT_TRUE(GetTerminologyLink()->IsLocalSnomedAvailable());
  SetSnomedLiteManager(old);
}

// An element bound by a simple query picks the local panel once the fixture
// files are built, through the link the library installs.
using LocalPanels = test::ArchetypeFixture;

TEST_F(LocalPanels, ABuiltDatabaseChoosesTheLocalPanel) {
  // The process number keeps test runs at the same time apart, and the folder is emptied first in
  // case an earlier run left it behind.
  fs::path dir = fs::temp_directory_path() / ("qv_snomed_panel_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sm");
  auto framework = MakeRef<test::TTestFramework>(dir, "alice");
  Ref<IFrameworkConfig> config = CreateFrameworkConfig(framework);
  config->GetSnomedConfig()->SetTablePath((dir / "sm").string());
  auto manager = MakeRef<TSnomedLiteManager>(config);
  Ref<ISnomedLiteManager> old = SetSnomedLiteManager(manager);
  TDataElement* e = AddElement(Root(), "at0001", TcADLMatchType::mtReferenceSection);
  auto* r = static_cast<TReferenceSectionData*>(e->GetDomainDataType());
  r->GetChoices().Add("ac0001");
  // The element refers to ac0001, and this binding gives it a query simple enough for the local
  // database to answer.
  Constraints()->AddConstraintBinding("ac0001", "SNOMED-CT", "child of [64572001]");
  // Asking here also makes the manager remember that it has no data, so the change below depends
  // on the build dropping that answer.
  EXPECT_EQ(r->GetPanelClassName(), "TSnomedArchetypePanel") << "an empty database";
  manager->BuildFromFolder(kFixtures.string());
  EXPECT_EQ(r->GetPanelClassName(), "TSQLiteSnomedArchetypePanel");
  SetSnomedLiteManager(old);
  // The old manager is put back and this one released before the folder with its database is
  // deleted.
  manager = nullptr;
  fs::remove_all(dir);
}

// In the full-text syntax "+" joins words into a phrase, and a star after the last word makes it a
// prefix. Each word is quoted with its own quotation marks doubled, so a"b becomes "a""b". Text
// without words gives an empty expression, which callers have to handle.
TEST(SnomedMatch, WordsBecomeOnePhrase) {
  struct Case {
    const char* text;
    const char* expression;
  } cases[] = {
      {"heart attack", "\"heart\" + \"attack\""},
      {"diab*", "\"diab\" *"},
      {"  a\"b  c* ", "\"a\"\"b\" + \"c\" *"},
      {"*", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SnomedMatchExpression(c.text), c.expression) << c.text;
}

// ZSN segments through their class.
TEST(ZSNSegment, FieldsListsAndTheCopy) {
  const std::string source =
      "ZSN|2000001|N1|404684003|1|Ischaemic heart disease~IHD|kw1~kw2|R1^Region^RG|a^C1&T&SYS^x&y^^^T~b^C2^^^^F|c1~c2|d1|"
      "X00A1^^CTV3~D-1001^^SNOMED|use with care";
  // Adds fields 13 and 14 behind the twelve in source, so the copies below can be compared with
  // source alone.
  THL7ComboBase from;
  from.SetMessageText("MSH|^~\\&|A\r" + source + "|x|111~222\r");
  Ref<IZSN> zsn = Supports<IZSN>(from.GetHL7Decoder().GetSegment(1));
  ASSERT_TRUE(zsn);
  EXPECT_EQ(zsn->GetDescriptionsCount(), 2);
  EXPECT_EQ(zsn->GetDescriptions_List()->Count(), 2);
  EXPECT_EQ(zsn->GetAlternate_Codes(1)->GetNameOfCodingSystem(), "SNOMED");
  EXPECT_EQ(zsn->GetSMACount(), 2);
  EXPECT_EQ(zsn->GetAncestorsCount(), 2);
  EXPECT_EQ(zsn->GetAncestors(1), "222");

  THL7ComboBase to;
  // The target already has a value in field 14, to show whether the copy touches it.
  to.SetMessageText("MSH|^~\\&|A\rZSN||||||||||||||999\r");
  Ref<IZSN> copy = Supports<IZSN>(to.GetHL7Decoder().GetSegment(1));
  Supports<IHL7Assign>(copy)->HL7Assign(zsn);
  // Fields 1 to 12 are taken over. Field 13 stays empty in spite of the source's "x", and field 14
  // keeps the target's own 999.
  EXPECT_EQ(to.GetHL7Decoder().GetHL7Message()->GetSegmentString(1), source + "||999") << "field 14 is not copied";
  // Without field 14 the copy is the segment byte for byte.
  THL7ComboBase blank;
  blank.SetMessageText("MSH|^~\\&|A\rZSN\r");
  Ref<IZSN> exact = Supports<IZSN>(blank.GetHL7Decoder().GetSegment(1));
  Supports<IHL7Assign>(exact)->HL7Assign(zsn);
  EXPECT_EQ(blank.GetHL7Decoder().GetHL7Message()->GetSegmentString(1), source);

  // The MSH is no ZSN segment, so asking for that interface gives null, which the copy below
  // relies on to refuse it.
  EXPECT_EQ(Supports<IZSN>(blank.GetHL7Decoder().GetSegment(0)), nullptr);
  try {
    Supports<IHL7Assign>(exact)->HL7Assign(from.GetHL7Decoder().GetSegment(0));
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Source should support IZSN");
  }
  // No field 5: no descriptions; writing index 2 makes the ones before it.
  THL7ComboBase empty;
  empty.SetMessageText("MSH|^~\\&|A\rZSN|1\r");
  Ref<IZSN> e = Supports<IZSN>(empty.GetHL7Decoder().GetSegment(1));
  EXPECT_EQ(e->GetDescriptionsCount(), 0);
  EXPECT_EQ(e->GetDescriptions_List()->Count(), 0);
  // Index 2 is the third entry, so two empty ones are put before it: the count becomes 3 and the
  // field reads "~~third".
  e->SetDescriptions(2, "third");
  EXPECT_EQ(e->GetDescriptionsCount(), 3);
  EXPECT_EQ(empty.GetHL7Decoder().GetHL7Message()->GetSegmentString(1), "ZSN|1||||~~third");
}

}  // namespace
}  // namespace qv
