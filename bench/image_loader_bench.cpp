// deps: qv_clinical_ui
// "Load Directory" of twelve 4000 x 3000 photographs, each reduced to 1753
// pixels high and a JPEG of about 50,000 bytes, beside ImageMagick doing the
// same to each file (convert -resize x1753 -define jpeg:extent=50000).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "clinical/ui/image_loader.h"
#include "report/hl7_image_list.h"

// Passed on by Run, so that convert starts with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// QApplication keeps references to argc and argv for its whole life, hence the statics. The
// platform must be set before the object is built, since its constructor picks the plugin.
QApplication& App() {
  static int argc = 1;
  static char name[] = "image_loader_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// Twelve photographs' worth of detail: smooth gradients under fine noise.
const fs::path& Photos() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("qv_image_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    // A fixed seed gives the same noise, and so the same pixels, on every run.
    std::mt19937 random(42);
    for (int n = 0; n < 12; ++n) {
      QImage image(4000, 3000, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const int noise = static_cast<int>(random() % 24);
          // The remainder keeps each channel within 0..255 by wrapping: for n = 0, x = 3999 and
          // noise 23, red is 249 + 23 = 272, stored as 16.
          line[x] = qRgb((x / 16 + n * 20 + noise) % 256, (y / 12 + noise) % 256, ((x + y) / 24 + noise) % 256);
        }
      }
      image.save(QString::fromStdString((d / ("photo" + std::to_string(10 + n) + ".jpg")).string()), "JPEG", 90);
    }
    return d;
  }();
  return dir;
}

// Rebuilds the path instead of calling Photos(), whose static path is already destroyed by the
// time this destructor runs at exit. The error_code overload reports a failed removal without
// throwing.
struct TCleanup {
  ~TCleanup() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("qv_image_bench_" + std::to_string(getpid())), ec);
  }
} cleanup;

void BM_LoadDirectory(benchmark::State& state) {
  App();
  const QString first = QString::fromStdString((Photos() / "photo10.jpg").string());
  for (auto _ : state) {
    qv::Ref<qv::IHL7ImageList> images = qv::MakeRef<qv::THL7ImageList>();
    qv::TfrmImageLoader form(images);
    form.LoadDirectory(first);
    if (images->Count() != 12) state.SkipWithError("not twelve images");
    benchmark::DoNotOptimize(images->Count());
  }
}
BENCHMARK(BM_LoadDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Returns the exit code, or -1 if the program did not start or was ended by a signal. The copy
// supplies the writable strings argv points into, so it must not change before the spawn.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One process per picture, each waited for before the next, so process start-up counts in the
// time. "x1753" fixes only the height; the width follows the proportions, 4000 * 1753 / 3000 or
// about 2337.
void BM_Peer_ImageMagick(benchmark::State& state) {
  const fs::path out = Photos() / "out";
  fs::create_directories(out);
  for (auto _ : state) {
    for (int n = 0; n < 12; ++n) {
      const std::string name = "photo" + std::to_string(10 + n) + ".jpg";
      if (Run({"convert", (Photos() / name).string(), "-resize", "x1753", "-define", "jpeg:extent=50000",
               (out / name).string()}) != 0) {
        state.SkipWithError("ImageMagick's convert failed");
        return;
      }
    }
  }
}
// Wall-clock time is needed here: the work happens in child processes, whose CPU time is not this
// thread's.
BENCHMARK(BM_Peer_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
