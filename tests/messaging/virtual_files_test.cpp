// The server-mirrored files against the recording HTTP peer on 127.0.0.1,
// and the document-type code lists that read one of them.
#include "messaging/hl7_files.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>

#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "messaging/document_codes.h"
#include "messaging/messaging_test_support.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

// Each "\\r" here is a backslash followed by the letter r, two characters, unlike the real "\r\n"
// in kClinical. The text already ends with that separator, so a segment is appended directly and
// must bring its own "\\r" at the end.
const std::string kHead = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\rQAK|Q|OK\\r";
// Quotes, commas and line ends are deliberate: the contents travel as Base64, so they must come
// back byte for byte and cannot disturb the rule that carries them.
const std::string kClinical = "\"key\",\"cod\"\r\nrow\r\n";
const std::string kLibrary = "library bytes";

// Serve scripts what the peer answers, files_ does the work, and Calls and Files let a test check
// what was asked for and what reached the disk.
class VirtualFiles : public test::DefaultPeerTest {
 protected:
  VirtualFiles() : DefaultPeerTest("files") {}
  void SetUp() override {
    // The base set-up comes first, because the manager made next is built on the inherited
    // shared_.
    DefaultPeerTest::SetUp();
    files_ = MakeRef<TClientHL7Files>(shared_);
  }
  // The server's files: name and digest rows, then each file's contents.
  void Serve(const std::vector<std::tuple<std::string, std::string, std::string>>& files) {
    std::vector<std::string> rules;
    // RDF gives the number of columns: 2 for the list's name and digest, 1 for a reply that holds
    // only contents.
    std::string list = kHead + "RDF|2\\r";
    for (const auto& [name, digest, contents] : files) {
      // One rule per file, keyed on the file name in the request body, so each download gets its
      // own contents.
      rules.push_back("body:Filename^" + name + "|200|application/hl7|0|" + kHead + "RDF|1\\rRDT|" +
                      Base64Encode(contents) + "\\r");
      // The digest is the caller's and is not computed from the contents, which lets a test
      // announce one that does not match.
      list += "RDT|" + name + "|" + digest + "\\r";
    }
    // The list's rule can only be added after the loop, when every row is in it.
    rules.push_back("body:CURRENTFILES|200|application/hl7|0|" + list);
    peer_->SetRules(rules);
  }
  // Counts the recorded requests whose body contains the name. The count runs on through a test,
  // so a later expectation includes the earlier runs' requests.
  int Calls(const std::string& procedure) {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.Body.find(procedure) != std::string::npos) ++n;
    return n;
  }
  // The folder name is appended without a separator, so the main directory has to end in one.
  std::string Files() { return shared_->GetMainDirectory() + "FILES/"; }

  Ref<TClientHL7Files> files_;
};

TEST_F(VirtualFiles, TheStoredListSplitsPathAndDigestAndAddsTheBuiltInNames) {
  // A stored value is the path, a bar and the digest, with blanks around either part dropped.
  // "Alone" has no bar, so its whole value is the path and its digest stays empty.
  SetGlobalValue("VIRTUAL_FILES", "ExtraReportCodes.txt", " /a/b | d1 ");
  SetGlobalValue("VIRTUAL_FILES", "Alone", "  /c/d  ");
  files_->LoadList();
  TVirtualFile f = files_->GetItem(files_->IndexOf("ExtraReportCodes.txt"));
  EXPECT_EQ(f.LocalPath, "/a/b");
  EXPECT_EQ(f.Digest, "d1");
  f = files_->GetItem(files_->IndexOf("alone"));  // any case
  EXPECT_EQ(f.LocalPath, "/c/d");
  EXPECT_EQ(f.Digest, "");
  for (const std::string& name : TVirtualFileList::BuiltInNames()) EXPECT_GE(files_->IndexOf(name), 0) << name;
  // An exact count, so that a surplus or doubled entry fails here even though every name above is
  // found.
  EXPECT_EQ(files_->Count(), 10);
  EXPECT_TRUE(files_->SameDigest("ExtraReportCodes.txt", "d1"));
  // Digests are compared with regard to case, although names are not.
  EXPECT_FALSE(files_->SameDigest("ExtraReportCodes.txt", "D1"));

  // Reading: an unknown name, or one without a copy, leaves the value.
  std::string contents = "kept";
  files_->ReadFile("Unknown", contents);
  files_->ReadFile("Alone", contents);
  EXPECT_EQ(contents, "kept");
  EXPECT_FALSE(files_->LocalFileExists("Alone"));
  // An empty name is a caller's error and raises, while an unknown name is passed over quietly.
  EXPECT_THROW(files_->ReadFile("", contents), EAssertionFailed);
  // SetFile adds an entry and does not replace one: a name already in the list is refused, and the
  // message names it.
  EXPECT_EQ(ErrorOf([&] { files_->SetFile("Alone", "/x", ""); }), "Duplicate Value:Alone");
}

TEST_F(VirtualFiles, NamesThatCouldBeRealPathsAreRefused) {
  const std::string kRefused = "Passing real filename as virtual filename";
  files_->LoadList();
  // A step upwards, either kind of separator, an absolute path and the empty name: each has to be
  // refused before it can become part of a path.
  for (const std::string name : {"../x", "a/b", "a\\b", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    // rfind from position 0 can match only at the very start, so 0 means the message begins with
    // kRefused, whatever follows it.
    EXPECT_EQ(ErrorOf<EAssertionFailed>([&] { files_->SetFile(name, "/x", ""); }).rfind(kRefused, 0), 0u);
  }
  // From the server they end the run; nothing is written anywhere.
  Serve({{"../x", MD5Hex("evil"), "evil"}});
  // The digest served is the right one for the contents, so only the name can be the cause of the
  // refusal.
  EXPECT_EQ(ErrorOf<EAssertionFailed>([&] { files_->UpdateFiles(); }).rfind(kRefused, 0), 0u);
  // FILES/../x would land here, directly in the main directory.
  EXPECT_FALSE(fs::exists(shared_->GetMainDirectory() + "x"));
  // The name is refused while the list is read, before a download is requested.
  EXPECT_EQ(Calls("LOADFILE"), 0);
  // The busy state must be given up when a run ends by an exception too, or later runs would be
  // refused.
  EXPECT_FALSE(files_->IsBusy());
}

TEST_F(VirtualFiles, OnlyFilesWhoseDigestMatchesAreStoredInTheFilesFolder) {
  files_->LoadList();
  // CLINICAL and signer.DLL carry their true digests. RADIOLOGY announces the digest of other
  // contents, so its download arrives but must be dropped.
  Serve({{"CLINICAL", MD5Hex(kClinical), kClinical},
         {"RADIOLOGY", MD5Hex("what was meant"), "something else"},
         {"signer.DLL", MD5Hex(kLibrary), kLibrary}});
  files_->UpdateFiles();
  EXPECT_EQ(FileToString(Files() + "CLINICAL"), kClinical);
  EXPECT_FALSE(fs::exists(Files() + "RADIOLOGY"));
  // Libraries too go into FILES, never beside the program.
  EXPECT_EQ(FileToString(Files() + "signer.DLL"), kLibrary);
  EXPECT_FALSE(fs::exists(shared_->GetMainDirectory() + "signer.DLL"));
  EXPECT_EQ(files_->GetItem(files_->IndexOf("CLINICAL")).LocalPath, Files() + "CLINICAL");
  // A dropped download leaves the entry in the list without a path, so readers treat it as having
  // no copy.
  EXPECT_EQ(files_->GetItem(files_->IndexOf("RADIOLOGY")).LocalPath, "");
  // All three were requested: a mismatch can only be found once the contents are there.
  EXPECT_EQ(Calls("LOADFILE"), 3);

  // The digest is recorded by the next run, which downloads only what differs.
  files_->UpdateFiles();
  EXPECT_EQ(files_->GetItem(files_->IndexOf("CLINICAL")).Digest, MD5Hex(kClinical));
  // 3 + 1: CLINICAL and signer.DLL now have copies with the listed digest and are not requested
  // again.
  EXPECT_EQ(Calls("LOADFILE"), 4);  // RADIOLOGY again

  // The list was saved: a new manager reads it.
  auto again = MakeRef<TClientHL7Files>(shared_);
  // This manager has run no update, so whatever it knows about CLINICAL comes from the stored
  // list.
  again->LoadList();
  std::string text;
  again->ReadFile("CLINICAL", text);
  EXPECT_EQ(text, kClinical);

  // A deleted copy loses its digest and comes again.
  fs::remove(Files() + "CLINICAL");
  files_->UpdateFiles();
  EXPECT_EQ(FileToString(Files() + "CLINICAL"), kClinical);
  // 4 + 2: CLINICAL because its copy was deleted, and RADIOLOGY because it still has none.
  EXPECT_EQ(Calls("LOADFILE"), 6);
}

TEST_F(VirtualFiles, ASecondQueuedUpdateDuringARunStartsNothing) {
  files_->LoadList();
  Serve({{"CLINICAL", MD5Hex(kClinical), kClinical}});
  // The list comes slowly, so the run is still going.
  std::vector<std::string> rules = {"body:CURRENTFILES|200|application/hl7|600|" + kHead + "RDF|2\\rRDT|CLINICAL|" +
                                    MD5Hex(kClinical) + "\\r"};
  // The file's own rule goes in front of the list's rule, the same order that Serve uses.
  rules.insert(rules.begin(), "body:Filename^CLINICAL|200|application/hl7|0|" + kHead + "RDF|1\\rRDT|" +
                                  Base64Encode(kClinical) + "\\r");
  peer_->SetRules(rules);
  files_->QueueUpdate();
  // The manager has to count as busy as soon as QueueUpdate returns, or the second call could
  // start another run.
  EXPECT_TRUE(files_->IsBusy());
  files_->QueueUpdate();
  files_->UpdateFiles();  // a direct run is refused as well
  // Polls for at most 500 × 10 ms, about 5 seconds. It waits for both the end of the run and the
  // stored file, and the expectations below decide the outcome.
  for (int i = 0; i < 500 && (files_->IsBusy() || !fs::exists(Files() + "CLINICAL")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(files_->IsBusy());
  // One list request for three attempts: the second queued update and the direct one were dropped,
  // not put off until later.
  EXPECT_EQ(Calls("CURRENTFILES"), 1);
  EXPECT_TRUE(fs::exists(Files() + "CLINICAL"));
  // Once it is over, a new run may start.
  files_->QueueUpdate();
  for (int i = 0; i < 500 && Calls("CURRENTFILES") < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Calls("CURRENTFILES"), 2);
  // Lets the second run finish before the fixture it works with is torn down.
  for (int i = 0; i < 500 && files_->IsBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// ---- document types ----

std::vector<std::string> Codes(const Ref<IHL7CEList>& list) {
  // The codes are kept in list order, so comparing two results also compares the order of the
  // rows.
  std::vector<std::string> codes;
  for (int i = 0; i < list->Count(); ++i) codes.push_back(list->Item(i)->GetIdentifier());
  return codes;
}

TEST(DocumentCodes, NumberedLinesHaveTheirCodes) {
  const struct {
    int line;
    const char* code;
  } lines[] = {{0, "15431-0"}, {40, "15431-0"}, {1, "8251-1"}, {2, "8262-8"}, {20, "8263-6"}, {21, "15412-0"},
               {39, "15430-2"}, {-5, "15431-0"}};
  for (const auto& l : lines) {
    std::string code;
    GetLineLOINCCode(l.line, code);
    EXPECT_EQ(code, l.code) << l.line;
  }
  // Two ranges count as line codes, 8251 to 8270 and 15412 to 15431, tested at both ends and one
  // step outside. The upper range includes 15431-0, the code for no particular line. Text without
  // a number is refused, and so is a number too large for 32 bits, which must not wrap into a
  // range.
  const struct {
    const char* code;
    bool line;
  } codes[] = {{"8250-3", false}, {"8251-1", true},  {"8270-1", true}, {"8271-9", false}, {"15411-2", false},
               {"15412-0", true}, {"15431-0", true}, {"15432-8", false}, {"x-1", false},   {"", false},
               {"99999999999999-1", false}};
  for (const auto& c : codes) EXPECT_EQ(IsLineLOINCCode(c.code), c.line) << c.code;

  Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
  SetSnomedBooleanCE(true, ce);
  EXPECT_EQ(ce->GetIdentifier() + "|" + ce->GetText() + "|" + ce->GetNameOfCodingSystem(), "31874001|True|SNOMED-CT");
  // The same object is filled again, so the identifier and the text of the first call must both be
  // replaced.
  SetSnomedBooleanCE(false, ce);
  EXPECT_EQ(ce->GetIdentifier() + "|" + ce->GetText(), "64100000|False");
}

TEST(DocumentCodes, TablesGiveTheRequestOrTheReportText) {
  Ref<IHL7CEList> request = MakeRef<TCEDecoder>(), report = MakeRef<TCEDecoder>();
  // The flag chooses the wording: false gives the request's title, true the report's. Rows such as
  // "CT Scan" name neither.
  AddDocumentTable(dtRadiology, false, request);
  AddDocumentTable(dtRadiology, true, report);
  ASSERT_EQ(request->Count(), 61);
  EXPECT_EQ(request->Item(0)->GetText(), "Radiology Request");
  EXPECT_EQ(report->Item(0)->GetText(), "Radiology Report");
  EXPECT_EQ(report->Item(16)->GetText(), "Ultrasound Report");
  EXPECT_EQ(report->Item(1)->GetText(), "CT Scan");

  Ref<IHL7CEList> cardiology = MakeRef<TCEDecoder>();
  AddDocumentTable(dtCardiology, true, cardiology);
  EXPECT_EQ(cardiology->Item(0)->GetIdentifier(), "164850009");
  // Two rows share one identifier and differ only in their text, so a code alone does not identify
  // a row of this table.
  EXPECT_EQ(cardiology->Item(1)->GetIdentifier(), "164850009");
  EXPECT_EQ(cardiology->Item(1)->GetText(), "Event Monitor");
  EXPECT_EQ(cardiology->Item(0)->GetNameOfCodingSystem(), "SNOMED-CT");

  Ref<IHL7CEList> endoscopy = MakeRef<TCEDecoder>();
  AddDocumentTable(dtEndoscopy, true, endoscopy);
  Ref<IHL7CE> colonoscopy = endoscopy->Item(1);
  // This row carries a second code: the SNOMED CT one sits in the alternate fields, beside the
  // primary code.
  EXPECT_EQ(colonoscopy->GetAlternateIdentifier(), "73761001");
  EXPECT_EQ(colonoscopy->GetNameOfAlternateCodingSystem(), "SNOMED-CT");
  EXPECT_EQ(colonoscopy->GetAlternateText(), "Colonoscopy");
  EXPECT_EQ(endoscopy->Item(6)->GetNameOfCodingSystem(), "AUSMBS");
  EXPECT_EQ(endoscopy->Item(6)->GetText(), "Capsule Endoscopy Report");

  Ref<IHL7CEList> nuclear = MakeRef<TCEDecoder>();
  AddDocumentTable(dtNuclearMedicine, true, nuclear);
  EXPECT_EQ(nuclear->Item(0)->GetText(), "Nuclear Medicine Scan");
  // Here the kind of document stands in the alternate text, and the title stays without it.
  EXPECT_EQ(nuclear->Item(0)->GetAlternateText(), "Report");
  EXPECT_EQ(nuclear->Count(), 22);
}

TEST(DocumentCodes, ExtraCodesNeedThreePartsAndAText) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  // X1 is kept with its blanks trimmed. X2 has an empty text, X3 four parts and X4 only two, so
  // they are skipped. X5 ends in CR LF, and the CR must not become part of "LN".
  AddExtraReportCodes(" X1 ^ Extra One ^ L \nX2^^L\nX3^Four^L^parts\nX4^Two\r\nX5^Five^LN\r\n", list);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"X1", "X5"}));
  EXPECT_EQ(list->Item(0)->GetText(), "Extra One");
  EXPECT_EQ(list->Item(0)->GetNameOfCodingSystem(), "L");
  EXPECT_EQ(list->Item(1)->GetNameOfCodingSystem(), "LN");
}

// Makes no file manager of its own; a test that needs the server's extra codes installs one.
class DocumentTypes : public test::DefaultPeerTest {
 protected:
  DocumentTypes() : DefaultPeerTest("types") {}
};

TEST_F(DocumentTypes, TheDefaultAreasFollowTheGeneralTableAndTheServersExtraCodesComeLast) {
  Ref<IHL7CEList> expected = MakeRef<TCEDecoder>();
  // Built from the same tables the code under test uses, so the comparison fixes which areas
  // appear and in what order, not the wording of their rows.
  AddDocumentTable(dtGeneral, true, expected);
  AddDocumentTable(dtPhysician, true, expected);
  AddDocumentTable(dtSurgical, true, expected);

  auto files = MakeRef<TClientHL7Files>(shared_);
  // The file manager is shared by the whole program, so the former one is kept and put back at the
  // end of the test.
  Ref<IFileManager> old = SetFileManager(files);
  files->LoadList();
  Ref<IHL7CEList> types = MakeRef<TCEDecoder>();
  GetDocumentTypes(types);
  // Nothing has been downloaded yet, so there are no extra codes and the built-in areas stand
  // alone.
  EXPECT_EQ(Codes(types), Codes(expected));

  const std::string extra = "Z1^Peer Title^L\r\n";
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\rQAK|Q|OK\\r";
  peer_->SetRules({"body:Filename^ExtraReportCodes.txt|200|application/hl7|0|" + head + "RDT|" +
                       Base64Encode(extra) + "\\r",
                   "body:CURRENTFILES|200|application/hl7|0|" + head + "RDT|ExtraReportCodes.txt|" + MD5Hex(extra) +
                       "\\r"});
  files->UpdateFiles();
  // A fresh list, so that the count below covers this call's rows only.
  types = MakeRef<TCEDecoder>();
  GetDocumentTypes(types);
  ASSERT_EQ(types->Count(), expected->Count() + 1);
  EXPECT_EQ(types->Item(types->Count() - 1)->GetText(), "Peer Title");

  // The reference starts out null. The lookup sets it even for an unknown or empty code, to an
  // element with an empty identifier, so the callers below can use the result directly.
  auto find = [](const std::string& code) {
    Ref<IHL7CE> ce;
    FindLOINCDocumentType(code, ce);
    return ce;
  };
  EXPECT_EQ(find("11488-4")->GetText(), "Consultation Note");
  EXPECT_EQ(find("Z1")->GetText(), "Peer Title");
  EXPECT_EQ(find("nothing")->GetIdentifier(), "");
  EXPECT_EQ(find("")->GetIdentifier(), "");
  SetFileManager(old);
}

TEST_F(DocumentTypes, AnExportIsACommaSeparatedFileWithItsDigest) {
  std::string path, digest, text;
  ExportClinicalCodeList(path, digest, text);
  EXPECT_EQ(path, shared_->GetMainDirectory() + "FILES/CLINICAL");
  EXPECT_EQ(FileToString(path), text);
  // Splits at CR LF. Every row, the last one included, has to end with it, because the loop steps
  // past the pair it found.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      v.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return v;
  }();
  ASSERT_GT(lines.size(), 2u);
  // Two heading rows come before the data: the short column names, then their readable titles.
  EXPECT_EQ(lines[0], "\"key\",\"cod\",\"des\",\"ss\",\"cc\",\"syn\",\"mcn\",\"grp\",\"qap\",\"rev\",\"sno\",\"frq\"");
  EXPECT_EQ(lines[1],
            "\"key\",\"Code\",\"Description\",\"Source or site\",\"Component or comment\",\"Synonym\","
            "\"MBS Item num\",\"GRP\",\"RCPA/ QAP\",\"rev\",\"SNOMED\",\"FRQ\"");
  // Sorted as coded values sort (by text); a row with its SNOMED CT code
  // and its synonym.
  EXPECT_NE(text.find("\"18746-8\",\"18746-8\",\"Colonoscopy\",\"clinical\",\"LN\",\"Colonoscopy\",\"\",\"\",\"\","
                      "\"\",\"73761001\",\"\"\r\n"),
            std::string::npos);
  // Positions in the text stand for the sort order: A before C before S.
  EXPECT_LT(text.find("\"Ambulatory ECG\""), text.find("\"Colonoscopy\""));
  EXPECT_LT(text.find("\"Colonoscopy\""), text.find("\"Spirometry\""));

  // Checks the digest with the system's md5sum, independently of MD5Hex. The command prints 32 hex
  // digits first, and the zeroed 33rd byte ends the string.
  FILE* md5 = popen(("md5sum '" + path + "'").c_str(), "r");
  ASSERT_NE(md5, nullptr);
  char sum[33] = {};
  ASSERT_EQ(fread(sum, 1, 32, md5), 32u);
  pclose(md5);
  EXPECT_EQ(digest, std::string(sum));

  ExportRadiologyCodeList(path, digest, text);
  EXPECT_EQ(path, shared_->GetMainDirectory() + "FILES/RADIOLOGY");
  EXPECT_NE(text.find("\"Radiology Request\""), std::string::npos);
  EXPECT_NE(text.find("\"Bone Scan\""), std::string::npos);
  // The digest is taken over the bytes on disk, so the text must be written unchanged.
  EXPECT_EQ(digest, MD5Hex(FileToString(path)));
}

}  // namespace
}  // namespace qv
