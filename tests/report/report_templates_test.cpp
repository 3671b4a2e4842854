// The report template store over the four files of a folder of the test's own.
#include "report/report_templates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hl7/hl7_values.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Drives a TReportTemplates store over a temporary folder with up to four HL7 files: templates,
// headers with footers, links and shortcuts. Tests write raw segments as files, or build single
// segments with Made and hand them to the store, then check look-ups, the saved text and what a
// second store reads back. The store reads the folder on first use and keeps changes in memory
// until Save. An addition made before the first load is lost, so tests that start by adding call
// Load(false) first, except the one that shows this loss.
const char* const kHeader = "MSH|^~\\&|QV|SITE|||20240101||ZRT|1|P|2.3.1\r";

Ref<IHL7XCN> Provider(const std::string& id, const std::string& family = "Doe") {
  Ref<TDefaultXCN> xcn = MakeRef<TDefaultXCN>();
  xcn->SetIDNumber(id);
  xcn->SetFamilyName(family);
  xcn->SetGivenName("Jo");
  return xcn;
}

// The text is derived from the identifier, so T1 gives "T1 text". Passing another system leaves
// identifier and text alike, which isolates the system in a look-up.
Ref<IHL7CE> Code(const std::string& id, const std::string& system = "L") {
  return MakeRef<TDefaultCE>(id, id + " text", system);
}

// A segment made on its own, to hand to the store as a source.
template <class I>
Ref<I> Made(const std::string& text) {
  // Keeps the messages until the program ends, because the segment returned below belongs to a
  // decoder inside one of them. There is one such list for each interface type the template is
  // used with.
  static std::vector<std::unique_ptr<THL7ComboBase>> keep;
  keep.push_back(std::make_unique<THL7ComboBase>());
  // The header supplies the separators and takes position 0, so the wanted segment is number 1.
  keep.back()->SetMessageText(kHeader + text + "\r");
  return As<I>(keep.back()->GetHL7Decoder().GetSegment(1));
}

class ReportTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_rpt_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files from an earlier run would be loaded by the store as though the test had written them.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the carriage returns as they are. The temporary stream closes at the end
    // of the statement, so the file is complete before a store reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    // A file that does not exist reads as an empty string, so a later search in it finds nothing.
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorting makes the names comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  Ref<TReportTemplates> NewStore() { return MakeRef<TReportTemplates>(dir_); }

  fs::path dir_;
};

TEST_F(ReportTemplatesTest, WithoutAShortcutFileTheSampleExpandsAndNothingIsWritten) {
  Ref<TReportTemplates> store = NewStore();
  EXPECT_FALSE(store->GetLoaded());
  // The old content must be replaced on success, and emptied when no shortcut matches, as the
  // look-up of "xx" shows.
  std::string text = "left over";
  EXPECT_TRUE(store->ExpandShortcut("XXX", text));
  EXPECT_EQ(text, "Hello World");
  EXPECT_TRUE(store->GetLoaded());
  EXPECT_TRUE(store->ExpandShortcut("xXx", text));
  EXPECT_FALSE(store->ExpandShortcut("xx", text));
  EXPECT_EQ(text, "");
  // The sample counts as a real shortcut of the store, although no file holds it.
  EXPECT_EQ(store->ShortcutCount(), 1);
  EXPECT_EQ(store->GetShortcut(0)->GetShortcut(), "xxx");
  EXPECT_TRUE(Files().empty());
}

TEST_F(ReportTemplatesTest, ShortcutsExpandByTheirCurrentWordTheEarlierOneWinning) {
  // The shortcut word is field 3 and its text field 5. The words bp and BP are the same to a
  // look-up, so the first two entries compete.
  Write("RPT-Shortcuts.hl7", std::string(kHeader) + "ZSC||One|bp||Blood pressure\rZSC||Two|BP||Second\r"
                                                     "ZSC||Three|hr||Heart rate\r");
  Ref<TReportTemplates> store = NewStore();
  std::string text;
  EXPECT_TRUE(store->ExpandShortcut("Bp", text));
  EXPECT_EQ(text, "Blood pressure");
  EXPECT_EQ(store->ShortcutCount(), 3);
  EXPECT_FALSE(store->ExpandShortcut("xxx", text)) << "the sample joins only a store without shortcuts";

  // Entry 0 changes its word from bp to sys. A look-up of bp must now reach entry 1, so the store
  // has to search by the present words and not by those it loaded.
  store->UpdateShortcut(0, Made<IZSC>("ZSC||One|sys||Systolic"));
  EXPECT_TRUE(store->ExpandShortcut("SYS", text));
  EXPECT_EQ(text, "Systolic");
  EXPECT_TRUE(store->ExpandShortcut("bp", text));
  EXPECT_EQ(text, "Second");

  store->AddShortcut(Made<IZSC>("ZSC|A1^Author|Four|abc|FT|Alphabet|2023|2024|Cat|123"));
  EXPECT_TRUE(store->ExpandShortcut("ABC", text));
  EXPECT_EQ(text, "Alphabet");
  // The new shortcut went to the end: three were there, so its index is 3.
  EXPECT_EQ(store->GetShortcut(3)->GetSnomed_Expression(), "123");

  store->SortShortcuts();
  std::vector<std::string> words;
  for (int i = 0; i < store->ShortcutCount(); ++i) words.push_back(store->GetShortcut(i)->GetShortcut());
  // The order ignores case. By character codes BP would come before abc, since B is 66 and a is
  // 97.
  EXPECT_EQ(words, (std::vector<std::string>{"abc", "BP", "hr", "sys"}));
  EXPECT_TRUE(store->ExpandShortcut("hr", text));
  EXPECT_EQ(text, "Heart rate");

  // After the sort, index 1 is BP. The other bp entry was renamed above, so no shortcut for that
  // word remains.
  store->DeleteShortcut(1);
  EXPECT_EQ(store->ShortcutCount(), 3);
  // An index outside the shortcuts deletes nothing, the header least of all.
  EXPECT_THROW(store->DeleteShortcut(-1), std::exception);
  // With three shortcuts the last index is 2, so 3 is the first one beyond the end.
  EXPECT_THROW(store->DeleteShortcut(3), std::exception);
  EXPECT_EQ(store->ShortcutCount(), 3);
  EXPECT_EQ(store->GetShortcut(0)->GetShortcut(), "abc");
  EXPECT_FALSE(store->ExpandShortcut("bp", text));
  EXPECT_TRUE(store->ExpandShortcut("sys", text));
}

TEST_F(ReportTemplatesTest, TheOverallDefaultIsMadeOnceWithItsLink) {
  Ref<TReportTemplates> store = NewStore();
  // No provider, no template and an empty folder: the search itself makes a header and footer,
  // plus the link that marks it as the overall default.
  Ref<IZHF> made = store->FindHeaderFooter(nullptr, nullptr);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetTemplateID()->GetText(), "Overall Default");
  EXPECT_EQ(made->GetTemplateID()->GetNameOfCodingSystem(), "GUID");
  EXPECT_EQ(made->GetTemplateID()->GetIdentifier().size(), 36u);
  ASSERT_EQ(store->LinkCount(), 1);
  Ref<IZRS> link = store->GetLink(0);
  EXPECT_EQ(link->GetHeader_Footer_ID()->GetIdentifier(), made->GetTemplateID()->GetIdentifier());
  // Joining the two identifiers checks both in one comparison: provider and template are each
  // DEFAULT.
  EXPECT_EQ(link->GetProvider_ID()->GetIDNumber() + link->GetReport_Template_ID()->GetIdentifier(), "DEFAULTDEFAULT");
  EXPECT_EQ(link->GetUpdate_Date().substr(0, 2), "20");
  EXPECT_GE(link->GetUpdate_Date().size(), 14u);

  // The second search must find the link from the first one. Otherwise each search would add
  // another header and footer.
  Ref<IZHF> again = store->FindHeaderFooter(nullptr, nullptr);
  EXPECT_EQ(again->GetTemplateID()->GetIdentifier(), made->GetTemplateID()->GetIdentifier());
  EXPECT_EQ(store->HeaderFooterCount(), 1);
  EXPECT_EQ(store->LinkCount(), 1);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ReportTemplatesTest, AProvidersTemplateLinkWinsOverItsDefaultWhichWinsOverTheOverallDefault) {
  Ref<TReportTemplates> store = NewStore();
  // Without this, the first count would load the empty folder and discard what is added below.
  store->Load(false);
  Ref<IZHF> overall = store->AddHeaderFooter(Made<IZHF>("ZHF|OVERALL"), nullptr, nullptr);
  Ref<IZHF> ofProvider = store->AddHeaderFooter(Made<IZHF>("ZHF|PROV"), nullptr, nullptr);
  Ref<IZHF> ofTemplate = store->AddHeaderFooter(Made<IZHF>("ZHF|TMPL"), nullptr, nullptr);
  Ref<IZHF> ofEveryone = store->AddHeaderFooter(Made<IZHF>("ZHF|ALL"), nullptr, nullptr);
  EXPECT_EQ(store->LinkCount(), 0) << "no link without a provider or a template";
  store->SetDefaultHeaderFooter(overall);
  store->SetProviderHeaderFooter(Provider("P1"), ofProvider);
  store->SetTemplateHeaderFooter(Provider("P1"), Code("T1"), ofTemplate);
  store->SetTemplateHeaderFooter(nullptr, Code("T3"), ofEveryone);
  // One link from each of the four calls: the overall default, the default of P1, P1 with T1, and
  // every provider with T3.
  EXPECT_EQ(store->LinkCount(), 4);

  // Lower-case p1 and t1 must match as well. P2 with T1 falls through to the overall default,
  // because P2 has no default link and the T1 link belongs to P1.
  struct Case {
    const char* what;
    Ref<IHL7XCN> provider;
    Ref<IHL7CE> report;
    const char* expected;
  } cases[] = {
      {"the provider's link for the template", Provider("p1"), Code("t1"), "TMPL"},
      {"the provider's default for another template", Provider("P1"), Code("T2"), "PROV"},
      {"the provider's default without a template", Provider("P1"), nullptr, "PROV"},
      {"every provider's link for the template", Provider("P2"), Code("T3"), "ALL"},
      {"the template link of another provider does not count", Provider("P2"), Code("T1"), "OVERALL"},
      {"no provider and no template", nullptr, nullptr, "OVERALL"},
  };
  for (const Case& c : cases) {
    Ref<IZHF> found = store->FindHeaderFooter(c.provider, c.report);
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(found->GetTemplateID()->GetIdentifier(), c.expected) << c.what;
  }
  EXPECT_EQ(store->HeaderFooterCount(), 4) << "the overall default was there: nothing made";
  EXPECT_EQ(store->GetLinkedHeaderFooter(Provider("P1"), Code("T1"))->GetTemplateID()->GetIdentifier(), "TMPL");
  // This look-up answers for the exact pair and does not fall back, so an unknown provider gets
  // null even though an overall default exists.
  EXPECT_FALSE(store->GetLinkedHeaderFooter(Provider("P9"), Code("T1")));

  // A link whose header and footer is gone names none, and the search falls back.
  store->DeleteHeaderFooter(2);
  // Index 2 was TMPL. Its link for P1 and T1 still exists but leads nowhere, so the provider's
  // default answers.
  EXPECT_EQ(store->FindHeaderFooter(Provider("P1"), Code("T1"))->GetTemplateID()->GetIdentifier(), "PROV");
  // Without a header and footer the provider's default link goes.
  store->SetProviderHeaderFooter(Provider("P1"), nullptr);
  EXPECT_FALSE(store->GetProviderHeaderFooter(Provider("P1")));
  // The link of the overall default was made first and is still at index 0 after the provider's
  // link is removed.
  EXPECT_EQ(store->GetLink(0)->GetReport_Template_ID()->GetText(), "Default Value for Header-Footer");
}

TEST_F(ReportTemplatesTest, SettingALinkAgainChangesItsHeaderFooterOnly) {
  Ref<TReportTemplates> store = NewStore();
  store->Load(false);
  Ref<IZHF> a = store->AddHeaderFooter(Made<IZHF>("ZHF|A^First^L"), Provider("P1"), nullptr);
  Ref<IZHF> b = store->AddHeaderFooter(Made<IZHF>("ZHF|B^Second^L"), nullptr, Code("T1"));
  // One argument was given in each call, and each call made one link.
  ASSERT_EQ(store->LinkCount(), 2);
  // A link made by AddHeaderFooter leaves the field not given empty.
  EXPECT_EQ(store->GetLink(0)->GetReport_Template_ID()->GetIdentifier(), "");
  EXPECT_EQ(store->GetLink(1)->GetProvider_ID()->GetIDNumber(), "");

  store->SetProviderHeaderFooter(Provider("P1"), a);
  store->SetProviderHeaderFooter(Provider("P1", "Smith"), b);
  // Two links came from AddHeaderFooter and one from the two calls above: the first call added it
  // and the second changed it. The links made while adding are not taken for provider defaults, so
  // they are left alone.
  ASSERT_EQ(store->LinkCount(), 3);
  Ref<IZRS> link = store->GetLink(2);
  EXPECT_EQ(link->GetHeader_Footer_ID()->GetIdentifier(), "B");
  // The provider was recognised by the number P1 despite the new family name, and the link then
  // shows the name from the latest call.
  EXPECT_EQ(link->GetProvider_ID()->GetFamilyName(), "Smith");
  EXPECT_EQ(link->GetReport_Template_ID()->GetText(), "Default Header/Footer for this Provider");
  EXPECT_EQ(link->GetReport_Template_ID()->GetNameOfCodingSystem(), "L");

  store->SetTemplateHeaderFooter(nullptr, Code("T1"), a);
  store->SetTemplateHeaderFooter(nullptr, Code("T1"), b);
  ASSERT_EQ(store->LinkCount(), 4);
  // A null provider is stored as DEFAULT. The link at index 1 also names T1, but its provider is
  // empty, so it is not the one these calls change.
  EXPECT_EQ(store->GetLink(3)->GetProvider_ID()->GetIDNumber(), "DEFAULT");
  EXPECT_EQ(store->GetLink(3)->GetHeader_Footer_ID()->GetIdentifier(), "B");
  // A null header and footer removes the link, bringing the count from 4 to 3.
  store->SetTemplateHeaderFooter(nullptr, Code("T1"), nullptr);
  EXPECT_EQ(store->LinkCount(), 3);
}

TEST_F(ReportTemplatesTest, AProvidersHeadersAndFootersComeOncePerLink) {
  Write("RPT-HeaderFooter.hl7", std::string(kHeader) + "ZHF|H1\rZHF|H2\r");
  // Of the five links the first two count for P1: the names match without regard to case. The
  // third has an extra name component, the fourth points to a header and footer that does not
  // exist, and the fifth belongs to P2.
  Write("RPT-Linking.hl7", std::string(kHeader) + "ZRS|||H1|T1|P1^Doe^Jo\rZRS|||H1|T2|P1^DOE^jo\r"
                                                  "ZRS|||H2|T3|P1^Doe^Jo^Q\rZRS|||GONE|T4|P1^Doe^Jo\r"
                                                  "ZRS|||H2|T5|P2^Doe^Jo\r");
  Ref<TReportTemplates> store = NewStore();
  TZHFArray found;
  EXPECT_TRUE(store->GetProviderHeaderFooters(Provider("p1"), found));
  ASSERT_EQ(found.size(), 2u);
  // H1 comes twice because two links lead to it; duplicates are not merged.
  EXPECT_EQ(found[0]->GetTemplateID()->GetIdentifier() + found[1]->GetTemplateID()->GetIdentifier(), "H1H1");
  // A search without a match also clears the list filled by the search before it.
  EXPECT_FALSE(store->GetProviderHeaderFooters(Provider("P3"), found));
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(store->FindHeaderFooterByCode(Code("h2"))->GetTemplateID()->GetIdentifier(), "H2");
  EXPECT_FALSE(store->FindHeaderFooterByID("H3"));
  // An unknown identifier gives null, but an empty one is refused with an exception.
  EXPECT_THROW(store->FindHeaderFooterByID(""), std::exception);
}

TEST_F(ReportTemplatesTest, NewIdentifiersAreUpperCaseGuidsWithoutBraces) {
  Ref<TReportTemplates> store = NewStore();
  const std::string id = store->NewID();
  // 32 hexadecimal digits and 4 hyphens; braces would make it 38.
  ASSERT_EQ(id.size(), 36u);
  for (size_t i = 0; i < id.size(); ++i) {
    // Hyphens follow the groups of 8, 4, 4 and 4 digits, hence 8, 13, 18 and 23. Elsewhere a digit
    // or an upper-case letter passes and a lower-case letter fails.
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(id[i], '-') << i;
    else
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) && !std::islower(static_cast<unsigned char>(id[i])))
          << id;
  }
  EXPECT_NE(store->NewID(), id);
}

TEST_F(ReportTemplatesTest, ADeleteKeepsEveryFieldOfTheOthers) {
  // The status is field 40: 2024 is field 2, then come 7, 30 and 1 separators. The long run of
  // empty fields would show a loss if a delete rebuilt the remaining segments from known fields.
  const std::string second = "ZRT|T2^Two^L|2024|||||||" + std::string(30, '|') + "|RETIRED";
  Write("RPT-Templates.hl7", std::string(kHeader) + "ZRT|T1^One^L|2023\r" + second + "\rZRT|T3\r");
  Ref<TReportTemplates> store = NewStore();
  EXPECT_EQ(store->TemplateCount(), 3);
  store->DeleteTemplate(0);
  ASSERT_EQ(store->TemplateCount(), 2);
  // The former second template has moved down to index 0 with its status intact.
  EXPECT_EQ(store->GetTemplate(0)->Get_Status(), "RETIRED");
  EXPECT_EQ(store->GetTemplate(1)->GetTemplateID()->GetIdentifier(), "T3");
  // The old header is not kept.
  store->Save();
  EXPECT_EQ(Read("RPT-Templates.hl7").find("MSH|^~\\&|QV|SITE"), std::string::npos);
  // The saved segment has to match the written one character for character, empty fields included.
  EXPECT_NE(Read("RPT-Templates.hl7").find(second + "\r"), std::string::npos);
  // An index outside the collection deletes nothing.
  store->DeleteTemplate(7);
  // DeleteTemplate ignores a wrong index, whereas DeleteShortcut throws.
  EXPECT_EQ(store->TemplateCount(), 2);

  // UpdateTemplate copies fields 1 to 9 and leaves the status.
  store->UpdateTemplate(0, Made<IZRT>("ZRT|T9^Nine^L|2025" + std::string(37, '|') + "|ACTIVE"));
  EXPECT_EQ(store->GetTemplate(0)->GetTemplateID()->GetIdentifier(), "T9");
  // The source carried ACTIVE in field 40, 2 + 37 + 1, and that value must not replace the
  // existing status.
  EXPECT_EQ(store->GetTemplate(0)->Get_Status(), "RETIRED");
  // Adding does not take over the status either, so a new template starts with an empty one until
  // Set_Status is called.
  Ref<IZRT> added = store->AddTemplate(Made<IZRT>("ZRT|T4" + std::string(38, '|') + "|ACTIVE"));
  EXPECT_EQ(added->Get_Status(), "");
  EXPECT_EQ(store->TemplateCount(), 3);
}

TEST_F(ReportTemplatesTest, TheFirstCountLoadsTheFiles) {
  Write("RPT-HeaderFooter.hl7", std::string(kHeader) + "ZHF|H1\rZHF|H2\r");
  // Each NewStore here is a fresh store, so the count comes from the files and not from an earlier
  // load.
  EXPECT_EQ(NewStore()->HeaderFooterCount(), 2);
  // Names are found without regard to case.
  fs::rename(dir_ / "RPT-HeaderFooter.hl7", dir_ / "rpt-headerfooter.HL7");
  EXPECT_EQ(NewStore()->HeaderFooterCount(), 2);
  // Adding before loading is replaced by the first load.
  Ref<TReportTemplates> store = NewStore();
  store->AddHeaderFooter(Made<IZHF>("ZHF|EARLY"), nullptr, nullptr);
  // Two and not three: the early addition is gone once the files are read.
  EXPECT_EQ(store->HeaderFooterCount(), 2);
  EXPECT_EQ(store->GetHeaderFooter(0)->GetTemplateID()->GetIdentifier(), "H1");
}

TEST_F(ReportTemplatesTest, SaveAndLoadRoundTripTheFourFiles) {
  Ref<TReportTemplates> store = NewStore();
  store->Load(false);
  // e30= is Base64 for {}, which the reloaded template has to give back as decoded data.
  store->AddTemplate(Made<IZRT>("ZRT|T1^Letter^L|20240101|A^Type|^TX^RTF^Base64^e30=|||Notes"));
  // AddTemplate leaves the status empty, so it is set separately to see it survive the save.
  store->GetTemplate(0)->Set_Status("ACTIVE");
  // Passing both provider and template makes the link that the second store uses further down.
  // E1~E2 is one field with two repetitions, hence the count of 2 after loading.
  store->AddHeaderFooter(Made<IZHF>("ZHF|H1^Head^L|2024|P1^Doe|R1||^TX^RTF^Base64^e30=||||E1~E2"), Provider("P1"),
                         Code("T1"));
  store->AddShortcut(Made<IZSC>("ZSC||Name|bp||Blood pressure"));
  store->Save();
  EXPECT_EQ(Files(), (std::vector<std::string>{"RPT-HeaderFooter.hl7", "RPT-Linking.hl7", "RPT-Shortcuts.hl7",
                                               "RPT-Templates.hl7"}));
  for (const std::string& name : Files()) {
    EXPECT_EQ(Read(name).rfind("MSH|", 0), 0u) << name;
    // The last segment must be closed too: a template file cut off inside its last segment is
    // refused on loading.
    EXPECT_EQ(Read(name).back(), '\r') << name;
  }

  Ref<TReportTemplates> again = NewStore();
  ASSERT_EQ(again->TemplateCount(), 1);
  EXPECT_EQ(again->GetTemplate(0)->Get_Status(), "ACTIVE");
  EXPECT_EQ(again->GetTemplate(0)->GetRTF()->GetDecodedData(), "{}");
  EXPECT_EQ(again->GetHeaderFooter(0)->GetEmbedded_DataCount(), 2);
  EXPECT_EQ(again->FindHeaderFooter(Provider("P1"), Code("T1"))->GetTemplateID()->GetIdentifier(), "H1");
  std::string text;
  EXPECT_TRUE(again->ExpandShortcut("BP", text));
  EXPECT_TRUE(again->ExpandShortcut("xxx", text)) << "the sample was saved with the others";
  Ref<IZRT> found;
  EXPECT_TRUE(again->FindTemplate(Code("t1"), found));
  EXPECT_EQ(found->GetNotes(), "Notes");
  // The identifier T1 matches but the coding system is SCT and not L. The failed search also
  // resets the result that the previous one had set.
  EXPECT_FALSE(again->FindTemplate(Code("T1", "SCT"), found));
  EXPECT_FALSE(found);
  // Every file's text is the message as it was saved.
  for (const std::string& name : Files()) {
    const std::string before = Read(name);
    // Saving unchanged data again has to give the same bytes, so the header may not pick up a new
    // time or number.
    again->Save();
    EXPECT_EQ(Read(name), before) << name;
  }
}

TEST_F(ReportTemplatesTest, AFileThatFailsToSaveKeepsNeitherTheOthersFromSavingNorTheErrorBack) {
  Ref<TReportTemplates> store = NewStore();
  store->Load(false);
  store->AddTemplate(Made<IZRT>("ZRT|T1"));
  // A directory that is not empty occupies the file's name, so the store can neither open it for
  // writing nor put a file in its place.
  fs::create_directories(dir_ / "RPT-HeaderFooter.hl7" / "in the way");
  // The error surfaces only after the other files have been dealt with; the checks below find all
  // three of them written.
  EXPECT_THROW(store->Save(), std::exception);
  EXPECT_NE(Read("RPT-Templates.hl7").find("ZRT|T1"), std::string::npos);
  EXPECT_NE(Read("RPT-Shortcuts.hl7").find("Hello World"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "RPT-Linking.hl7"));
  EXPECT_TRUE(fs::is_directory(dir_ / "RPT-HeaderFooter.hl7"));
}

TEST_F(ReportTemplatesTest, HostileFilesLeaveTheStoreUsable) {
  std::string garbage;
  // 37 is odd, so 256 steps in a row produce each byte value once, NUL and carriage return
  // included, and 4096 bytes repeat that 16 times. The data is the same on every run.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"bytes", garbage},
      {"empty", ""},
      {"no header", "ZSC||N|abc||Text\r"},
      {"only separators", "||||\r\r\r^^^~~~"},
      {"a header alone", "MSH|^~\\&|\r"},
  };
  for (const Case& c : cases) {
    // The same text goes into both files, so the store meets it once as shortcuts and once as
    // templates.
    Write("RPT-Shortcuts.hl7", c.text);
    Write("RPT-Templates.hl7", c.text);
    Ref<TReportTemplates> store = NewStore();
    std::string text;
    try {
      store->ExpandShortcut("abc", text);
      for (int i = 0; i < store->TemplateCount(); ++i) store->GetTemplate(i)->GetNotes();
    } catch (const std::exception& e) {
      // Only the cast of a segment of another kind may fail.
      EXPECT_STREQ(e.what(), "unsupported interface in typecast") << c.what;
    }
    // Outside the try block, so the store must still answer and save without an exception, even
    // after a failed cast.
    EXPECT_GE(store->ShortcutCount(), 0) << c.what;
    store->Save();
  }
}

// A file that would be read in part (a NUL ends an HL7 text) or not at all
// (a first line that is no header) loads nothing and is never written back;
// one that begins with a byte-order mark reads whole.
TEST_F(ReportTemplatesTest, AFileReadInPartOrRefusedIsNeverWrittenBack) {
  std::string five;
  for (int i = 1; i <= 5; ++i) five += "ZRT|T" + std::to_string(i) + "\r";
  // The NUL is added as a string of length 1 because inside a literal it would end the text there.
  const std::string withNul = std::string(kHeader) + "ZRT|T1\rZRT|T" + std::string(1, '\0') + "2\rZRT|T3\r";
  // The last case holds five complete templates and the start of a sixth without its closing
  // carriage return. It is refused as a whole and does not count as 5.
  struct Case {
    const char* what;
    std::string text;
    int count;  // -1: refused
  } cases[] = {
      {"a NUL in template 2 of 3", withNul, -1},
      {"a first line that is no header", "MSX|^~\\&|\r" + five, -1},
      {"a byte-order mark", "\xEF\xBB\xBF" + std::string(kHeader) + five, 5},
      {"cut inside its last template", std::string(kHeader) + five + "ZRT|T6|Tit", -1},
  };
  for (const Case& c : cases) {
    Write("RPT-Templates.hl7", c.text);
    Ref<TReportTemplates> store = NewStore();
    EXPECT_EQ(store->TemplateCount(), std::max(c.count, 0)) << c.what;
    // The store accepts additions even after refusing its file, so the Save that follows has
    // something it could wrongly write over the old content.
    store->AddTemplate(Made<IZRT>("ZRT|NEW"));
    store->Save();
    if (c.count < 0) {
      EXPECT_EQ(Read("RPT-Templates.hl7"), c.text) << c.what;
      // A file mended meanwhile reads again, and is saved again.
      Write("RPT-Templates.hl7", std::string(kHeader) + five);
      // Reads the folder again although the store has already loaded, and drops the unsaved NEW:
      // the count is 5, not 6.
      store->Load(true);
      EXPECT_EQ(store->TemplateCount(), 5) << c.what;
      store->AddTemplate(Made<IZRT>("ZRT|NEW"));
      store->Save();
    }
    // Five from the file plus one NEW, reached directly with the byte-order mark and after the
    // mending in the refused cases.
    EXPECT_EQ(NewStore()->TemplateCount(), 6) << c.what;
    // A refused template file does not keep the shortcuts from being saved.
    EXPECT_NE(Read("RPT-Shortcuts.hl7").find("Hello World"), std::string::npos) << c.what;
  }
}

TEST_F(ReportTemplatesTest, TheProcessStoreIsOne) {
  // Compares addresses: both calls hand out the same object, so a change made through one is seen
  // through the other.
  EXPECT_EQ(GetReportTemplates().get(), GetReportTemplates().get());
}

}  // namespace
}  // namespace qv
