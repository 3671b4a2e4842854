// The archetype cache: capacity, files and folders, and the fetch of a
// missing archetype from a repository served on loopback by the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "adl/adl_cache.h"
#include "adl/adl_factory.h"
#include "adl/lex_yacc.h"
#include "util/exceptions.h"
#include "util/python_http_server.h"

// POSIX leaves the declaration of environ to the program. THttpServer passes it to posix_spawnp,
// so the python3 child gets the environment of the test process.
extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;


// Autodetection needs the 1.1 marker; the description carries it.
std::string Archetype11(const std::string& id) {
  // The spaces in "adl_version = <" count: the detection reads the marker only in this form, and
  // the text without them is taken for ADL 1.2. The id goes in as given, so a caller can make a
  // file whose name and content disagree.
  return "archetype " + id + "\nconcept [at0000]\ndescription\n  adl_version = <\"1.1\">\ndefinition ITEM\nontology a = <\"b\">\n";
}

// A folder of its own for one test, removed with the object. The process id keeps test processes
// running side by side apart, the counter keeps apart several folders of one process.
class TTempDir {
 public:
  TTempDir() {
    path_ = fs::temp_directory_path() / ("qv_adl_cache_" + std::to_string(getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TTempDir() {
    // With an error_code remove_all reports a failure instead of throwing. An exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(ADLCache, CapacityDropsTheOldest) {
  TADLManager m;
  EXPECT_EQ(m.GetCapacity(), 20);
  // The indexes 0 to 19 fill the capacity of 20 exactly, so nothing is dropped yet.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m.Add(MakeEHRArchetype("a" + std::to_string(i)), ""), i);
  Ref<IArchetype> hit;
  ASSERT_TRUE(m.Locate("a0", hit));
  EXPECT_EQ(m.GetRecord(0).useCount, 1);
  EXPECT_EQ(m.Add(MakeEHRArchetype("a20"), ""), 20);  // the index before the trim
  EXPECT_EQ(m.Count(), 20);
  EXPECT_EQ(m.IndexOf("a0"), -1);  // dropped whatever its use count
  EXPECT_EQ(m.IndexOf("a20"), 19);
  Ref<IArchetype> again = MakeEHRArchetype("a5");
  // "a5" was added at index 5 and moved to 4 when "a0" was dropped from the front.
  EXPECT_EQ(m.Add(again, ""), 4);  // already there: the old one stays
  EXPECT_NE(m.GetRecord(4).archetype.get(), again.get());
  // With 20 records the last valid index is 19, so 20 is the first one out of range.
  EXPECT_THROW(m.Delete(20), std::out_of_range);
  EXPECT_THROW(m.GetRecord(-1), std::out_of_range);
  m.Delete(0);
  EXPECT_EQ(m.Count(), 19);
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
}

TEST(ADLCache, FilesAndFolders) {
  TTempDir dir;
  dir.Write("b.adl", Archetype11("arch.b.v1"));
  dir.Write("a.adl", Archetype11("arch.a.v1"));
  dir.Write("broken.adl", "archetype broken language");
  dir.Write("notes.txt", "not an archetype");
  std::vector<std::string> logged;
  // The log hook is shared by the process and this one holds a reference to a local vector. It is
  // taken out again right after the load, before the vector goes out of scope.
  SetADLManagerLog([&](int32_t level, const std::string& caption, const std::string& text) {
    logged.push_back(std::to_string(level) + " " + caption + ": " + text);
  });
  TADLManager m;
  std::vector<std::pair<std::string, std::string>> list;
  // The result counts the .adl files tried, the broken one too, but not notes.txt. The list has
  // only the two that parsed, in the order of their names although "b.adl" was written first.
  EXPECT_EQ(m.LoadFolder(dir.Path().string(), list), 3);
  SetADLManagerLog(nullptr);
  EXPECT_EQ(list, (std::vector<std::pair<std::string, std::string>>{{"a.adl", "arch.a.v1"}, {"b.adl", "arch.b.v1"}}));
  // One file that fails makes two entries, first its name and then the parser's message, and the
  // load goes on.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "2 Error loading archetype: broken.adl");
  EXPECT_NE(logged[1].find("syntax error"), std::string::npos);
  EXPECT_EQ(m.GetRecord(0).fileName, "a.adl");

  // The bare file name answers from the cache; a full path reads the file.
  Ref<IArchetype> a;
  m.LoadFile("A.ADL", a);
  // The same pointer proves that no new parse took place, and that the file name is compared
  // without regard to case.
  EXPECT_EQ(a.get(), m.GetRecord(0).archetype.get());
  Ref<IArchetype> b;
  m.LoadFile((dir.Path() / "a.adl").string(), b);
  EXPECT_NE(b.get(), m.GetRecord(0).archetype.get());
  EXPECT_EQ(b->GetArchetypeID(), "arch.a.v1");
  // A single file that does not parse throws to the caller, where the folder load above logs it
  // and continues.
  EXPECT_THROW(m.LoadFile((dir.Path() / "broken.adl").string(), b), EYaccException);
}

// python3 -m http.server over a folder, on a free loopback port.
class THttpServer {
 public:
  explicit THttpServer(const fs::path& root) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port is still zero here, which lets the kernel choose a free one. getsockname then reads
    // the choice, and closing the socket releases the port for python3.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    close(s);
    std::vector<std::string> args{"python3", "-m", "http.server", std::to_string(port_), "--bind", "127.0.0.1",
                                  "--directory", root.string()};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn. The list ends with a null pointer, as the call requires.
    std::vector<char*> argv;
    for (auto& x : args) argv.push_back(x.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // A pid_ of 0 means that there is no child. The destructor must test it, since kill with 0
    // would signal the test's own process group.
    if (posix_spawnp(&pid_, "python3", &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
    // The child needs time to start, so the constructor polls up to 100 times, 50 ms apart, about
    // 5 seconds in all. It does not report a failure; the test asks Listening for that.
    for (int i = 0; i < 100 && pid_ && !Listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~THttpServer() {
    if (pid_) {
      kill(pid_, SIGTERM);
      // Waiting reaps the child and makes sure that it has ended, so nothing of it still listens
      // on the port once the destructor returns.
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Listening() const {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port_);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Port() const { return port_; }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

// Fetches from the test's server, with short time-outs.
void UseRepository(TADLManager& m, const std::string& base) {
  m.SetBaseAddress(base);
  m.SetTimeouts(5, 10);
}

TEST(ADLCache, FetchesMissingArchetypesFromTheRepository) {
  TTempDir dir;
  dir.Write("arch.c.v1.adl", Archetype11("arch.c.v1"));
  // An id that is not a plain path segment is encoded into one (a "#" would
  // otherwise end the address, a "/" change the folder).
  dir.Write("arch #1.adl", Archetype11("arch_1"));
  THttpServer server(dir.Path());
  ASSERT_TRUE(server.Listening());
  TADLManager m;
  UseRepository(m, server.Base());
  Ref<IArchetype> a;
  // Nothing is cached yet, so Locate asks the server for the id with ".adl" added to the base
  // address. That name is also kept as the record's file name.
  ASSERT_TRUE(m.Locate("arch.c.v1", a));
  EXPECT_EQ(a->GetArchetypeID(), "arch.c.v1");
  EXPECT_EQ(m.GetRecord(0).fileName, "arch.c.v1.adl");
  // The file is found (the id was encoded), but what it holds is another
  // archetype: refused, not cached.
  try {
    m.Locate("arch #1", a);
    FAIL();
  } catch (const EADLNotAvailableError& e) {
    EXPECT_STREQ(e.what(), "Fetching archetype \"arch #1\" failed: the repository answered archetype \"arch_1\"");
  }
  EXPECT_EQ(m.IndexOf("arch_1"), -1);
  try {
    m.Locate("missing", a);
    FAIL();
  } catch (const EADLNotAvailableError& e) {
    EXPECT_STREQ(e.what(), "Fetching archetype \"missing\" failed: HTTP status 404");
  }
  EXPECT_EQ(m.Count(), 1);
}

// A redirect is followed to the same scheme, host and port only; anything
// else is refused before another host is asked, and nothing is cached.
TEST(ADLCache, RedirectsStayWithTheRepository) {
  TTempDir dir;
  test::TPythonHttpServer server(dir.Path() / "routes.json");
  ASSERT_TRUE(server.Running());
  // Each route gives a status, a body and a redirect target. The server puts its own port in place
  // of {port}.
  server.SetRoutes({
      {"/same.v1.adl", {302, "", "http://127.0.0.1:{port}/moved/same.v1.adl"}},
      {"/moved/same.v1.adl", {200, Archetype11("same.v1")}},
      {"/host.v1.adl", {302, "", "http://127.0.0.2:{port}/host.v1.adl"}},
      {"/port.v1.adl", {301, "", "http://127.0.0.1:1/port.v1.adl"}},
      {"/scheme.v1.adl", {307, "", "https://127.0.0.1:{port}/scheme.v1.adl"}},
      {"/loop.v1.adl", {302, "", "/loop.v1.adl"}},
  });
  TADLManager m;
  UseRepository(m, server.Base());
  Ref<IArchetype> a;
  ASSERT_TRUE(m.Locate("same.v1", a));
  EXPECT_EQ(a->GetArchetypeID(), "same.v1");
  const struct {
    const char* id;
    std::string why;
  } refused[] = {
      {"host.v1", "redirected to another host, which is not followed: http://127.0.0.2:" +
                      std::to_string(server.Port()) + "/host.v1.adl"},
      {"port.v1", "redirected to another host, which is not followed: http://127.0.0.1:1/port.v1.adl"},
      {"scheme.v1", "redirected to another host, which is not followed: https://127.0.0.1:"},
      {"loop.v1", "redirected too often"},
  };
  for (const auto& c : refused) {
    try {
      m.Locate(c.id, a);
      ADD_FAILURE() << c.id;
    } catch (const EADLNotAvailableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.id << ": " << e.what();
    }
    EXPECT_EQ(m.IndexOf(c.id), -1) << c.id;
  }
  EXPECT_EQ(m.Count(), 1);
}

TEST(ADLCache, RefusedConnectionAndNoAddressAreClearErrors) {
  TADLManager m;
  m.SetBaseAddress("");
  Ref<IArchetype> a;
  EXPECT_THROW(m.Locate("x", a), EADLNotAvailableError);
  int port;
  {
    // The server lives only for this block. Its port was in use a moment ago and is now closed, so
    // a connection to it is refused.
    THttpServer gone(fs::temp_directory_path());
    port = gone.Port();
  }
  m.SetBaseAddress("http://127.0.0.1:" + std::to_string(port) + "/");
  m.SetTimeouts(2, 5);
  auto start = std::chrono::steady_clock::now();
  try {
    m.Locate("x", a);
    FAIL();
  } catch (const EADLNotAvailableError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Fetching archetype \"x\" failed: ", 0), 0u) << e.what();
  }
  // The bound lies above both time-outs set here, 2 and 5, and shows that a refused connection
  // does not hang.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(m.Count(), 0);
}

TEST(ADLCache, ArchetypesLocateThroughTheProcessCache) {
  GetADLManager()->Add(MakeEHRArchetype("arch.cached.v1"), "");
  Ref<IArchetype> a = MakeEHRArchetype("x");
  EXPECT_EQ(a->LocateArchetype("arch.cached.v1")->GetArchetypeID(), "arch.cached.v1");
  // The cache is shared by the process, so it is emptied for the tests that run after this one.
  GetADLManager()->Clear();
}

}  // namespace
}  // namespace qv
