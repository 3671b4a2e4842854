/*
 * Turns waveform samples given as text into chart points, works out the picture's width, and hands
 * out graphers from an installed maker. A maker must be set before CreateSeriesGrapher is called;
 * the lock guards that shared maker.
 */
#include "report/series_grapher.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace qv {

namespace {

// The widest picture a JPEG file can hold.
constexpr int32_t kMaxJPEGSide = 65535;

std::mutex g_makerLock;
std::function<Ref<ISeriesGrapher>()> g_maker;

double SampleValue(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  const char* first = text.data() + b;
  // std::from_chars accepts no leading plus sign, so it is stepped over.
  if (b < e && *first == '+') ++first;
  double v = 0;
  const auto r = std::from_chars(first, text.data() + e, v);
  if (b == e || r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v))
    throw std::invalid_argument("'" + text + "' is not a valid floating point value");
  return v;
}

}  // namespace

std::vector<TSeriesPoint> WaveformPoints(const std::vector<std::string>& Values) {
  std::vector<TSeriesPoint> points;
  points.reserve(Values.size());
  double x = 0;
  for (const std::string& v : Values) {
    // A missing sample takes no time: "1", "", "2" gives points at 0 and 0.002.
    if (v.empty()) continue;
    points.push_back({x, SampleValue(v) * 2.441});
    x += 0.002;
  }
  return points;
}

int32_t WaveformGraphWidth(size_t Count) {
  // 1000 values give 260 pixels; 327379 is the highest count that still fits.
  const size_t width = Count / 5 + 60;
  if (width > static_cast<size_t>(kMaxJPEGSide))
    throw std::length_error("Waveform too long to draw: " + std::to_string(Count) + " values");
  return static_cast<int32_t>(width);
}

Ref<ISeriesGrapher> CreateSeriesGrapher() {
  std::function<Ref<ISeriesGrapher>()> maker;
  {
    std::lock_guard<std::mutex> guard(g_makerLock);
    // The maker is copied and then called outside the lock, so it may itself install another maker
    // without a deadlock.
    maker = g_maker;
  }
  if (!maker) throw std::logic_error("No series grapher is installed");
  return maker();
}

void SetSeriesGrapherMaker(std::function<Ref<ISeriesGrapher>()> Maker) {
  std::lock_guard<std::mutex> guard(g_makerLock);
  g_maker = std::move(Maker);
}

}  // namespace qv
