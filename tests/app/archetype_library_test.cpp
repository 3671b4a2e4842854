// The archetype library: embedded documents, the cache folder, replacing by
// version, the index and its search, and fetching from a repository.
#include "archetype/archetype_library.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "app/app_test_support.h"
#include "archetype/embedded_archetypes.h"
#include "util/python_http_server.h"
#include "archetype/archetype.h"
#include "archetype/description.h"
#include "xml/xml_doc.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A one-thread HTTP server on a loopback port: it answers each request from
// a table of paths (query included) and records the request lines.
class TLoopbackServer {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns; the kernel queues the connection until Serve accepts it.
  TLoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so tests running side by side do not collide.
    // getsockname then reads back the number chosen, which Base puts into the address.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag goes up before the socket is shut down: a thread blocked in accept gets an error and
  // returns, and one that has just answered sees the flag at the head of its loop. The join must
  // come after both, or it would wait on a thread that nothing wakes; without a join, destroying
  // the running std::thread would end the process.
  ~TLoopbackServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // The key is the request target exactly as it appears on the wire, with leading slash, query and
  // percent-encoding. The lock is needed because Serve reads the table on its own thread, and
  // answers may be added while it runs.
  void Answer(const std::string& path, std::string body) {
    std::lock_guard g(m_);
    answers_[path] = std::move(body);
  }
  // Returns a copy made under the lock, so a test can index into it while the server goes on
  // recording.
  std::vector<std::string> Requests() {
    std::lock_guard g(m_);
    return requests_;
  }

 private:
  // Handles one connection at a time and one request per connection; the replies say Connection:
  // close, so a client connects anew for its next request.
  void Serve() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      // A failed accept ends the thread; this is how the shutdown in the destructor gets it out.
      if (c < 0) return;
      std::string request;
      char buf[4096];
      // TCP may deliver the head in pieces, so reading goes on until the blank line that ends it,
      // or until the peer closes. A request body is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      // Cuts the target out of the request line. For "GET /a HTTP/1.1" the spaces are at 3 and 6,
      // so two characters are taken from position 4, giving "/a". With no space at all the path is
      // empty and is answered with 404.
      const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
      const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
      std::string reply;
      {
        std::lock_guard g(m_);
        // Recorded before the lookup, so requests answered with 404 show up in Requests too; the
        // fallback test counts on that.
        requests_.push_back(path);
        const auto it = answers_.find(path);
        reply = it == answers_.end()
                    ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                    : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                          "\r\nConnection: close\r\n\r\n" + it->second;
      }
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it on the test's thread while Serve reads it on the other.
  std::atomic<bool> stop_{false};
  // Started in the constructor body and not in an initializer, so the mutex and tables declared
  // below it already exist when Serve runs.
  std::thread thread_;
  // Guards answers_ and requests_, the two members that both threads use.
  std::mutex m_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> requests_;
};

// Builds a real collection and serialises it, so the tests feed the library what its own writer
// produces. Each tuple is identifier, version and revision; the revision is text, which lets a
// test pass one that is not a number. All archetypes in the set get the same keywords, separated
// by line breaks.
std::string CollectionXML(const std::vector<std::tuple<std::string, int, std::string>>& archetypes,
                          const std::string& keywords = "") {
  Ref<IArchetypeCollection> c(new TArchetypeCollection);
  for (const auto& [id, version, revision] : archetypes) {
    TArchetype* a = c->NewArchetype(id);
    a->SetArchetypeID(id);
    a->GetDescription()->SetVersion(version);
    a->GetDescription()->SetRevision(revision);
    a->GetDescription()->SetKeywordsText(keywords);
    a->GetDescription()->GetEnglishDescription()->SetPurpose("Purpose of " + id);
  }
  return c->GetXML();
}

// Parses the XML into a collection that carries the given file name, the name from which the
// library derives its cache file in the tests below.
Ref<IArchetypeCollection> Loaded(const std::string& xml, const std::string& fileName) {
  Ref<IArchetypeCollection> c(new TArchetypeCollection);
  c->LoadFromString(xml, fileName);
  c->SetFileName(fileName);
  return c;
}

class ArchetypeLibrary : public test::AppTempFolderTest {
 protected:
  // The library gets a cache folder inside the test's own temporary folder, so nothing carries
  // over between tests. The folder itself is not created here.
  void SetUp() override {
    AppTempFolderTest::SetUp();
    library = Ref<TQvADLManager>(new TQvADLManager(Path("cache")));
  }
  Ref<TQvADLManager> library;
};

TEST(EmbeddedArchetypes, ThreeDocumentsFoundByTheirExactNames) {
  const Ref<IArchetypeFinder> finder = CreateArchetypeFinder();
  std::vector<std::string> names;
  finder->ListNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"CEN-PatientHistory.v1", "CEN-LegacyHistory.v1", "CEN-CDAI.v1"}));
  std::string text;
  // Differs from a listed name in case alone: the lookup is case-sensitive, and a miss leaves the
  // text empty.
  EXPECT_FALSE(finder->FindArchetype("cen-cdai.v1", text));
  EXPECT_TRUE(text.empty());

  // Each is a collection of one archetype; CDAI's identifier differs from its name.
  const std::pair<const char*, const char*> documents[] = {
      {"CEN-PatientHistory.v1", "CEN-PatientHistory.v1"},
      {"CEN-LegacyHistory.v1", "CEN-LegacyHistory.v1"},
      {"CEN-CDAI.v1", "CEN-CrohnsDiseaseActivityIndex.v1"}};
  for (const auto& [name, id] : documents) {
    ASSERT_TRUE(finder->FindArchetype(name, text)) << name;
    const Ref<IArchetypeCollection> c = Loaded(text, name);
    ASSERT_EQ(c->GetCount(), 1) << name;
    EXPECT_EQ(c->GetArchetype(0)->GetArchetypeID(), id);
    EXPECT_EQ(c->GetArchetype(0)->GetDescription()->GetxslVersion(), "0.9");
  }
  ASSERT_TRUE(finder->FindArchetype("CEN-PatientHistory.v1", text));
  const Ref<IArchetypeCollection> history = Loaded(text, "h");
  EXPECT_EQ(history->GetArchetype(0)->GetDescription()->GetRevision(), "15");
  EXPECT_EQ(history->GetArchetype(0)->GetDescription()->GetStatus(), TArchetypeStatus::asProduction);
}

TEST_F(ArchetypeLibrary, TheSameSetIsReplacedOnlyByANewerRevision) {
  const std::string v1r1 = CollectionXML({{"A.v1", 1, "1"}, {"B.v1", 1, "1"}});
  // The result is the position of the new entry, and new entries go to the front, hence 0. The
  // second argument true asks for the collection to be saved in the cache folder.
  ASSERT_EQ(library->AddCollection(Loaded(v1r1, "first.xml"), true), 0);
  const std::string cached = library->GetCachedEntry(0)->GetFileName();
  EXPECT_EQ(fs::path(cached).parent_path(), Path("cache"));
  EXPECT_TRUE(fs::exists(cached));

  // -1 means nothing was added: same identifiers, versions and revisions. The different file name
  // does not make it another set.
  EXPECT_EQ(library->AddCollection(Loaded(v1r1, "again.xml"), true), -1);
  EXPECT_EQ(library->GetCollectionCount(), 1);

  // An unrelated set moves the first one to position 1, so that the replacement below has to bring
  // it back to the front to pass.
  ASSERT_EQ(library->AddCollection(Loaded(CollectionXML({{"OTHER.v1", 1, "1"}}), "other.xml"), true), 0);
  // The identifiers come in the other order and B.v1 alone is raised, from revision 1 to 2. It
  // still counts as the same set and as newer, so the count stays at 2 instead of going to 3.
  ASSERT_EQ(library->AddCollection(Loaded(CollectionXML({{"B.v1", 1, "2"}, {"A.v1", 1, "1"}}), "newer.xml"), true), 0);
  EXPECT_EQ(library->GetCollectionCount(), 2);
  // The newer set replaced the old entry under its file name, at the front.
  EXPECT_EQ(library->GetCachedEntry(0)->GetFileName(), cached);
  EXPECT_EQ(Loaded(ReadFile(cached), cached)->FindArchetype("B.v1")->GetDescription()->GetRevision(), "2");
}

TEST_F(ArchetypeLibrary, FilesOfTheUserAreNeverDeletedOrOverwritten) {
  WriteFile(Path("mine/one/x.xml"), CollectionXML({{"X.v1", 1, "1"}}));
  WriteFile(Path("mine/two/x.xml"), CollectionXML({{"Y.v1", 1, "1"}}));
  // Cut off inside the root tag, so it cannot be parsed. The import must count and name it, yet
  // still bring in x.xml from the same folder.
  WriteFile(Path("mine/one/broken.xml"), "<?xml version=\"1.0\"?><qva:qvArchetypes");
  const TFolderImport one = library->LoadXMLFolder(Path("mine/one").string());
  EXPECT_EQ(one.imported, 1);
  EXPECT_EQ(one.refused, 1);
  EXPECT_EQ(one.firstRefused, Path("mine/one/broken.xml").string());
  EXPECT_EQ(library->LoadXMLFolder(Path("mine/two").string()).imported, 1);
  ASSERT_EQ(library->GetCollectionCount(), 2);
  // Two files called x.xml from different folders: two cache files.
  EXPECT_EQ(Names(Path("cache")), (std::vector<std::string>{"x-2.xml", "x.xml"}));

  const std::string userFile = Path("mine/three/z.xml").string();
  WriteFile(userFile, CollectionXML({{"Z.v1", 1, "1"}}));
  // With false the collection is not copied to the cache, so its entry stands for the user's own
  // file. That is the risky case when a newer set arrives.
  ASSERT_EQ(library->AddCollection(Loaded(ReadFile(userFile), userFile), false), 0);
  const std::string before = ReadFile(userFile);
  // Version 2 revision 0 replaces version 1 revision 1: the version is compared before the
  // revision. The new text must land in a file elsewhere, not in the one the old entry named.
  ASSERT_EQ(library->AddCollection(Loaded(CollectionXML({{"Z.v1", 2, "0"}}), "z2.xml"), true), 0);
  EXPECT_EQ(ReadFile(userFile), before) << "the user's file was overwritten";
  EXPECT_NE(fs::path(library->GetCachedEntry(0)->GetFileName()).parent_path(), Path("mine/three"));

  library->DeleteCollection(0);
  EXPECT_TRUE(fs::exists(userFile));
  EXPECT_TRUE(fs::exists(Path("mine/one/x.xml")));
}

TEST_F(ArchetypeLibrary, IndexDocumentAndSearch) {
  library->AddCollection(Loaded(CollectionXML({{"openEHR-EHR-OBSERVATION.pulse.v1", 1, "3"}}, "PULSE\r\nHEART"), "p.xml"),
                         true);
  library->AddCollection(Loaded(CollectionXML({{"CEN-PULSEOX.v1", 2, "x"}}, "OXYGEN"), "o.xml"), true);

  TXMLDoc index;
  index.LoadFromString(library->GetIndexXML());
  ASSERT_NE(index.GetRoot(), nullptr);
  EXPECT_EQ(index.GetRoot()->Name(), "ArchetypeSearchList");
  TXMLNode* first = index.GetRoot()->FindChild("fileItem");
  ASSERT_NE(first, nullptr);
  // o.xml was added last, so it leads the index, and it is listed by bare file name, without the
  // cache folder.
  EXPECT_EQ(first->GetAttribute("filename"), "o.xml");
  EXPECT_EQ(first->FindChild("archetype")->GetAttribute("version"), "2");
  // The revision was set to "x"; the index writes a number, and text that is not one becomes 0.
  EXPECT_EQ(first->FindChild("archetype")->GetAttribute("revision"), "0");

  const Ref<IQvIndexList> local = library->GetLocalIndex();
  ASSERT_EQ(local->GetCount(), 2);
  std::vector<int> positions;
  std::vector<std::string> keywords;
  // An empty text matches everything but reports no keywords, since no keyword was matched.
  EXPECT_EQ(local->Search("", positions, keywords), 2);
  EXPECT_TRUE(keywords.empty());

  // "PULS" begins the keyword PULSE and lies inside both identifiers: each once.
  positions.clear();
  EXPECT_EQ(local->Search("puls", positions, keywords), 2);
  EXPECT_EQ(keywords, std::vector<std::string>{"PULSE"});
  positions.clear();
  keywords.clear();
  // Lower-case input finds HEART, which shows that case is ignored and that the line break in
  // "PULSE\r\nHEART" separates two keywords.
  EXPECT_EQ(local->Search("heart", positions, keywords), 1);
  EXPECT_EQ(local->GetInfoAt(positions[0])->GetArchetypeID(), "openEHR-EHR-OBSERVATION.pulse.v1");

  int f = 0, l = 0;
  // Both ends are inclusive: AB, ABC and ABD are at 0 to 2, and an entry equal to the prefix
  // counts. No match gives -1 for both. The list must be sorted, and an unsorted one throws.
  FindPrefixRange({"AB", "ABC", "ABD", "B"}, "AB", f, l);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(l, 2);
  FindPrefixRange({"A", "B"}, "C", f, l);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(l, -1);
  EXPECT_ANY_THROW(FindPrefixRange({"B", "A"}, "A", f, l));
}

TEST_F(ArchetypeLibrary, FetchesFromTheRepositoryAndFallsBackToADL) {
  TLoopbackServer server;
  library->Sources().RepositoryBase = server.Base();
  // The two sources get different paths on one server, so the recorded requests tell which was
  // asked, and in what order.
  library->Sources().DownloadBase = server.Base() + "adl/";
  server.Answer("/rest/template/byname?ARCHETYPEID=CEN-PatientHistory.v1",
                CollectionXML({{"CEN-PatientHistory.v1", 1, "20"}}));

  // The cache is empty, so finding the identifier means fetching it, and the fetched collection is
  // then kept. Its file name drops the version suffix: CEN-PatientHistory.v1 becomes
  // CEN-PatientHistory.xml.
  const Ref<IArchetypeCollection> found = library->FindByID("CEN-PatientHistory.v1");
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(found->GetFileName()).filename(), "CEN-PatientHistory.xml");
  EXPECT_TRUE(library->IsKnown("cen-patienthistory.v1"));
  EXPECT_EQ(library->GetCollectionCount(), 1);

  // A missing template falls back to the ADL file; the identifier is encoded.
  bool converted = false;
  // Stands in for the real converter and notes whether it got the downloaded body and the expected
  // name. That name keeps .v1 and is not encoded, whereas the download address drops .v1 and is
  // encoded.
  library->Sources().ConvertADL = [&](const std::string& adl, const std::string& name) {
    converted = adl == "archetype" && name == "odd id&x.v1.xml";
    return Loaded(CollectionXML({{"odd id&x.v1", 1, "1"}}), name);
  };
  server.Answer("/adl/odd%20id%26x.adl", "archetype");
  ASSERT_TRUE(library->FetchByID("odd id&x.v1"));
  EXPECT_TRUE(converted);
  const auto requests = server.Requests();
  ASSERT_GE(requests.size(), 3u);
  // Entry 0 is the earlier template request, entry 1 the template that gave 404, entry 2 the ADL
  // fallback. The space is sent as %20 and the ampersand as %26; a bare ampersand would start a
  // new query parameter.
  EXPECT_EQ(requests[1], "/rest/template/byname?ARCHETYPEID=odd%20id%26x.v1");
  EXPECT_EQ(requests[2], "/adl/odd%20id%26x.adl");

  // Neither answers: no collection, no exception.
  EXPECT_FALSE(library->FetchByID("missing.v1"));
}

// What another host or another archetype answers is never cached.
TEST_F(ArchetypeLibrary, ARedirectToAnotherHostOrAnotherArchetypeIsRefused) {
  test::TPythonHttpServer server(Path("routes.json"));
  ASSERT_TRUE(server.Running());
  library->Sources().RepositoryBase = server.Base();
  library->Sources().DownloadBase = server.Base() + "adl/";
  bool converted = false;
  library->Sources().ConvertADL = [&](const std::string&, const std::string& name) {
    converted = true;
    return Loaded(CollectionXML({{"Other.v1", 1, "1"}}), name);
  };
  // Same port, another loopback address: the target differs from the configured base in its host
  // alone.
  const std::string away = "http://127.0.0.2:" + std::to_string(server.Port());
  // Away is redirected off the host by both sources. Asked is answered by both, but with Other.v1.
  // Moved is redirected by a relative address, which stays on the host.
  server.SetRoutes({
      {"/rest/template/byname?ARCHETYPEID=Away.v1", {302, "", away + "/rest/template/byname?ARCHETYPEID=Away.v1"}},
      {"/adl/Away.adl", {302, "", away + "/adl/Away.adl"}},
      {"/rest/template/byname?ARCHETYPEID=Asked.v1", {200, CollectionXML({{"Other.v1", 1, "1"}})}},
      {"/adl/Asked.adl", {200, "archetype"}},
      {"/rest/template/byname?ARCHETYPEID=Moved.v1", {302, "", "/rest/template/moved"}},
      {"/rest/template/moved", {200, CollectionXML({{"Moved.v1", 1, "1"}})}},
  });
  EXPECT_FALSE(library->FindByID("Away.v1"));
  EXPECT_FALSE(converted) << "a redirected answer reached the converter";
  EXPECT_FALSE(library->FindByID("Asked.v1"));
  // The converter did run for Asked, so the ADL fallback was reached and its result was still
  // turned down because it holds another identifier.
  EXPECT_TRUE(converted);
  EXPECT_EQ(library->GetCollectionCount(), 0);
  EXPECT_FALSE(library->IsKnown("Other.v1"));
  // The folder may not exist yet, since nothing was saved; either state proves that no refused
  // answer was written.
  EXPECT_TRUE(!fs::exists(Path("cache")) || Names(Path("cache")).empty());
  // A redirect on the same host is followed.
  ASSERT_TRUE(library->FindByID("Moved.v1"));
  EXPECT_EQ(library->GetCollectionCount(), 1);
}

TEST_F(ArchetypeLibrary, ARefusedConnectionGivesNothingQuickly) {
  int port = 0;
  {
    TLoopbackServer closed;
    port = std::stoi(closed.Base().substr(17));
  }
  library->Sources().RepositoryBase = "http://127.0.0.1:" + std::to_string(port) + "/";
  library->Sources().DownloadBase = library->Sources().RepositoryBase;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(library->FindByID("X.v1"));
  // The bound covers the template and the ADL attempt together; it is wide enough for a slow
  // machine but catches a long wait or repeated retries.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Unlike a lookup by identifier, which gives an empty result, asking for the server's index
  // reports the failure by throwing.
  EXPECT_ANY_THROW(library->GetServerIndex());
}

TEST_F(ArchetypeLibrary, EmbeddedDocumentsJoinTheCacheOnce) {
  library->LoadEmbedded();
  ASSERT_EQ(library->GetCollectionCount(), 3);
  std::vector<std::string> ids;
  library->ListArchetypeIDs(ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"CEN-CrohnsDiseaseActivityIndex.v1", "CEN-LegacyHistory.v1",
                                           "CEN-PatientHistory.v1"}));
  EXPECT_EQ(Names(Path("cache")).size(), 3u);

  // A fresh library over the same folder finds them there and adds nothing.
  Ref<TQvADLManager> again(new TQvADLManager(Path("cache")));
  // The folder is read first, so LoadEmbedded meets the three sets already present and must not
  // save second copies of them.
  again->LoadCacheFolder("");
  again->LoadEmbedded();
  EXPECT_EQ(again->GetCollectionCount(), 3);
  EXPECT_EQ(Names(Path("cache")).size(), 3u);
  // Positions count archetypes across all collections. There are three, numbered 0 to 2, so 3 is
  // the first one out of range.
  EXPECT_THROW(again->CollectionOfArchetype(3), std::out_of_range);
  EXPECT_EQ(again->CollectionOfArchetype(2)->GetCount(), 1);
}

std::string Bytes(const fs::path& file) {
  // Binary mode, so the comparison sees the bytes unchanged. A file that cannot be opened reads as
  // empty.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in a folder (links as links) with its bytes and time stamp.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // Tested before anything else because reading and last_write_time would follow the link: they
    // would describe the target, and a dangling link would throw.
    if (fs::is_symlink(e.symlink_status()))
      files[name] = {"-> " + fs::read_symlink(e.path()).string(), {}};
    else
      files[name] = {Bytes(e.path()), fs::last_write_time(e.path())};
  }
  return files;
}

TEST_F(ArchetypeLibrary, LoadingTheCacheFolderWritesNothingAndNoLinkIsWrittenThrough) {
  // Two files of one set (the newer wins), and a link to a file outside.
  WriteFile(Path("cache/a.xml"), CollectionXML({{"A.v1", 1, "1"}}));
  WriteFile(Path("cache/a-newer.xml"), CollectionXML({{"A.v1", 1, "2"}}));
  WriteFile(Path("outside/b.xml"), CollectionXML({{"B.v1", 1, "1"}}));
  fs::create_symlink("../outside/b.xml", Path("cache/link.xml"));
  // Stamps an hour old make a rewrite visible even if it puts back identical bytes, since the new
  // stamp would differ.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"cache/a.xml", "cache/a-newer.xml", "outside/b.xml"}) fs::last_write_time(Path(name), past);
  const auto cache = Snapshot(Path("cache"));
  const auto outside = Snapshot(Path("outside"));

  library->LoadCacheFolder("");
  EXPECT_EQ(Snapshot(Path("cache")), cache);
  EXPECT_EQ(Snapshot(Path("outside")), outside);
  // Three names give two collections: the two A.v1 files count as one set, and B.v1 is read
  // through the link.
  ASSERT_EQ(library->GetCollectionCount(), 2);
  EXPECT_EQ(library->FindByID("A.v1")->GetArchetype(0)->GetDescription()->GetRevision(), "2");

  // A newer set of the linked file goes to a plain file of the cache's own.
  ASSERT_EQ(library->AddCollection(Loaded(CollectionXML({{"B.v1", 2, "0"}}), "link.xml"), true), 0);
  EXPECT_EQ(Snapshot(Path("outside")), outside);
  EXPECT_TRUE(fs::is_symlink(Path("cache/link.xml")));
  const fs::path saved = library->GetCachedEntry(0)->GetFileName();
  EXPECT_EQ(saved.parent_path(), Path("cache"));
  // symlink_status does not follow links, so a link to a regular file would fail here.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved))) << saved;
  EXPECT_EQ(Loaded(ReadFile(saved), "")->FindArchetype("B.v1")->GetDescription()->GetVersion(), 2);

  // A dangling link at a cache name is not written through either.
  fs::create_symlink("../outside/planted.xml", Path("cache/c.xml"));
  ASSERT_EQ(library->AddCollection(Loaded(CollectionXML({{"C.v1", 1, "1"}}), "c.xml"), true), 0);
  EXPECT_FALSE(fs::exists(Path("outside/planted.xml")));
  // A dangling link does not "exist" when followed, yet its name must count as taken, so the file
  // gets the next free name, c-2.xml.
  EXPECT_EQ(fs::path(library->GetCachedEntry(0)->GetFileName()).filename(), "c-2.xml");
}

TEST_F(ArchetypeLibrary, OnlyTheMostUsedCollectionsStayLoaded) {
  for (const char* id : {"A.v1", "B.v1", "C.v1"})
    library->AddCollection(Loaded(CollectionXML({{id, 1, "1"}}), std::string(id) + ".xml"), true);
  // Finding is what counts as use: A.v1 scores two, B.v1 one and C.v1 none. With room for one,
  // A.v1 stays loaded and B.v1 is unloaded.
  library->FindByID("A.v1");
  library->FindByID("A.v1");
  library->FindByID("B.v1");
  library->SetCapacity(1);
  // Goes by IndexOfID rather than FindByID, which would change the counts and load the very entry
  // being checked. The position is looked up anew on each call.
  const auto entryOf = [&](const std::string& id) { return library->GetCachedEntry(library->IndexOfID(id)); };
  EXPECT_TRUE(entryOf("A.v1")->IsLoaded());
  EXPECT_FALSE(entryOf("B.v1")->IsLoaded());
  EXPECT_TRUE(entryOf("C.v1")->IsLoaded()) << "never found, never counted";
  // Unloading drops the content but not the entry: finding B.v1 again brings its archetype back.
  EXPECT_EQ(library->FindByID("B.v1")->GetArchetype(0)->GetArchetypeID(), "B.v1");
}

}  // namespace
}  // namespace qv
