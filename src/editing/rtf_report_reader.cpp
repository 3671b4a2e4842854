#include "editing/rtf_report_reader.h"

#include <mutex>

#include "report/rtf_reader.h"

namespace qv {

namespace {

// The visible text; a paragraph or line break ends a line.
class TTextReader : public TebRTFReader {
 public:
  std::string text;

 protected:
  void DoText(const std::string& chunk, int32_t kind) override {
    if (kind == RTF_OUT_VISIBLE) text += chunk;
    else if (kind == RTF_OUT_LINES) text += '\n';
  }
};

class TRTFTextReportReader : public TebInterfacedObject, public IRTFReportReader {
 public:
  void Read(const std::string& rtf) override {
    TTextReader reader;
    reader.Parse(rtf);
    text_ = std::move(reader.text);
  }
  std::string GetHL7Text() override { return text_; }
  bool GetDocumentProperty(const std::string&, std::string&) override { return false; }
  bool HasPatientHeader() override { return false; }
  void FillPID(const Ref<IPID>&) override {}
  std::string GetDateValue() override { return {}; }
  void WriteTables(THL7EditingModel&, int32_t&) override {}
  std::vector<std::string> GetFields() override { return {}; }

 private:
  std::string text_;
};

std::mutex& MakerLock() {
  static std::mutex lock;
  return lock;
}
TRTFReportReaderMaker& Maker() {
  static TRTFReportReaderMaker maker;
  return maker;
}

}  // namespace

void SetRTFReportReaderMaker(TRTFReportReaderMaker maker) {
  std::lock_guard<std::mutex> g(MakerLock());
  Maker() = std::move(maker);
}

Ref<IRTFReportReader> NewRTFReportReader() {
  TRTFReportReaderMaker maker;
  {
    std::lock_guard<std::mutex> g(MakerLock());
    maker = Maker();
  }
  Ref<IRTFReportReader> reader = maker ? maker() : nullptr;
  return reader ? reader : MakeRef<TRTFTextReportReader>();
}

}  // namespace qv
