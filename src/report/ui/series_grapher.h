// The waveform graph drawn with QPainter into a 24-bit picture and written
// as a progressive JPEG of quality 100: title "ECG", axis titles "uV" and
// "sec", white ground, dotted grid, one minor tick between the bottom axis's
// major ones, the samples as one black line. Installed as the report
// library's grapher when this library loads.
#pragma once

#include <QImage>

#include "report/series_grapher.h"

namespace qv {

class TSeriesGrapher : public TebInterfacedObject, public ISeriesGrapher {
 public:
  TGraphImage GraphToJPEG(const std::string& Caption, const std::vector<std::string>& Values) override;
  void GraphToStream(const std::string& Caption, const std::vector<std::string>& Values, int32_t& Width,
                     int32_t& Height, TMemoryStream& Stream) override;

  // The chart as last drawn: its points and picture.
  const std::vector<TSeriesPoint>& Series() const { return series_; }
  QImage Draw(const std::vector<std::string>& Values);

 private:
  std::vector<TSeriesPoint> series_;
};

}  // namespace qv
