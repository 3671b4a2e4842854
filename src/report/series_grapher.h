// Waveform results (an ECG carried as numbers in an OBX) shown as a line
// graph in a JPEG picture. The samples are texts in order, 0.002 s apart; an
// empty text is a missing sample. The drawing itself needs Qt: the report
// library's user interface installs the grapher when it loads.
//
//   Ref<ISeriesGrapher> g = CreateSeriesGrapher();
//   int32_t w, h;
//   g->GraphToStream("", samples, w, h, stream);     // title "ECG" whatever the caption
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"
#include "report/html_page.h"

namespace qv {

struct TGraphImage {
  int32_t Width = 0, Height = 0;
  std::string JPEG;
};

class ISeriesGrapher : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{BF4D8586-E747-4885-8846-F2D716D9F4E1}"};
  // A value that is no number raises and nothing is drawn.
  virtual TGraphImage GraphToJPEG(const std::string& Caption, const std::vector<std::string>& Values) = 0;
  // Writes the JPEG into the stream at its position.
  virtual void GraphToStream(const std::string& Caption, const std::vector<std::string>& Values, int32_t& Width,
                             int32_t& Height, TMemoryStream& Stream) = 0;
};

struct TSeriesPoint {
  double X = 0, Y = 0;
};

// The chart's points of the samples: x from 0 by 0.002 for each number, y
// the number times 2.441. A text that is no number raises
// std::invalid_argument "'<text>' is not a valid floating point value".
std::vector<TSeriesPoint> WaveformPoints(const std::vector<std::string>& Values);
// Count div 5 + 60 pixels; raises std::length_error past what a JPEG holds.
int32_t WaveformGraphWidth(size_t Count);
inline constexpr int32_t kWaveformGraphHeight = 250;

// A new grapher from the installed maker; none installed: std::logic_error.
Ref<ISeriesGrapher> CreateSeriesGrapher();
void SetSeriesGrapherMaker(std::function<Ref<ISeriesGrapher>()> Maker);

}  // namespace qv
