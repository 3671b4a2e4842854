// Labels: numbered label layouts in the settings ("LABELS" + n) name a print
// setup, a label definition, page margins, a cell layout and an orientation;
// the definition file "labelDefs.Xml" beside the program holds the label
// definitions with their fields. TebPrintLabel works out the label page from
// the selected printer; TebXMLPrintLabel builds one label's field controls
// (texts and Code 128 bar codes) on a design surface; the list controller
// lists the configured layouts.
#pragma once

#include <QLabel>
#include <QRectF>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/output_config.h"
#include "framework/framework.h"
#include "xml/xml_doc.h"

class QPainter;
class QWidget;

namespace qv {

class IPrinterManager;
class TPrinterObject;

// The value alone as Code 128 (with its check character), black on white,
// filling the rectangle; the text under it when asked. False when the value
// cannot be encoded.
bool DrawCode128BarCode(const std::string& text, QPainter& painter, const QRectF& rect, bool showText);

// The label page's values, in pixels at 96 per inch (rows and columns are
// counts).
struct TLabelPage {
  int pvPaperWidth = 0, pvPaperHeight = 0, pvLeft = 0, pvTop = 0, pvRight = 0, pvBottom = 0, pvBoxWidth = 0,
      pvBoxHeight = 0, pvDistanceHorz = 0, pvDistanceVert = 0, pvPitchHorz = 0, pvPitchVert = 0, pvColumns = 1,
      pvRows = 1;
};

class TebPrintLabel {
 public:
  TebPrintLabel(Ref<IPrinterLabels> config, Ref<IPrinterManager> manager, TPrinterObject* printer = nullptr);
  virtual ~TebPrintLabel();

  void SetPrinterSetupName(const std::string& name);
  virtual void SetLandscape(bool value);
  void SetMargins(int left, int top, int right, int bottom);
  void SetDistances(int horizontal, int vertical);
  virtual void LoadFromConfig();
  void SaveToConfig(int32_t index);
  // What a field shows for its data name; the name itself here.
  virtual std::string GetFieldValue(const std::string& dataName) { return dataName; }
  // The geometry report into InfoLines, when set.
  void WriteInfo();

  TLabelPage LabelSelection;
  int32_t DistanceHorz = 0, DistanceVert = 0;
  QWidget* DesignControl = nullptr;
  int32_t ConfigIndex = 0;
  std::vector<std::string>* InfoLines = nullptr;
  bool Landscape = false;
  std::string LayoutName;
  int32_t PageMarginLeft = 0, PageMarginTop = 0, PageMarginRight = 0, PageMarginBottom = 0;
  int32_t PageHeight = 0, PageWidth = 0;
  std::string PageLayoutName, PageMarginsName, PrinterSetupName, PrintLabelName;
  int DesignWidth = 0, DesignHeight = 0;  // the design surface of one page

 protected:
  void Geometry(int rows, int columns);
  Ref<IPrinterLabels> config_;
  Ref<IPrinterManager> manager_;
  TPrinterObject& printer_;
};

class TebXMLTLabel : public QLabel {
 public:
  explicit TebXMLTLabel(QWidget* parent) : QLabel(parent) {}
  // The prefix, a blank and the value, trimmed; the label then takes the
  // text's size, but for a width or height the definition fixes.
  void SetCaption(const std::string& value);
  std::string Prefix;
  bool FixedWidth = false, FixedHeight = false;
};

class TebXMLTImage : public QLabel {
 public:
  explicit TebXMLTImage(QWidget* parent) : QLabel(parent) {}
  std::string Prefix;
};

class TebXMLPrintLabel : public TebPrintLabel {
 public:
  // The definitions come from "labelDefs.Xml" in the folder given, by
  // default the program's own; layout 0 is loaded at once.
  TebXMLPrintLabel(Ref<IPrinterLabels> config, Ref<IPrinterManager> manager, TPrinterObject* printer = nullptr,
                   std::filesystem::path folder = {});
  ~TebXMLPrintLabel() override;
  void SetLandscape(bool value) override;
  void LoadFromConfig() override;
  void Rebuild();
  std::string SourceDataType() const;
  const std::vector<QWidget*>& Fields() const { return fields_; }

 private:
  void AddField(TXMLNode& element, int position);
  std::unique_ptr<TXMLDoc> defs_;
  TXMLNode* label_ = nullptr;
  TXMLNode* margins_ = nullptr;
  TXMLNode* cells_ = nullptr;
  std::vector<QWidget*> fields_;
  bool loading_ = false;
};

// The component name of a field: "_", the trimmed data name with every
// character but digits and ASCII letters as "_", "_" and the position.
std::string LabelFieldName(const std::string& dataName, int position);

class TebLabelListController {
 public:
  TebLabelListController(Ref<IFramework> framework, Ref<IPrinterLabels> config, Ref<IPrinterManager> manager,
                         TPrinterObject* printer = nullptr, std::filesystem::path folder = {});
  virtual ~TebLabelListController();
  // Another list is filled at once.
  void SetTarget(std::vector<std::string>* target);
  // Lists the layouts 0, 1, ... up to the first that is not stored.
  void Refresh();
  void RemoveLabel(int index);
  void SaveLabel(int index);
  void ResetLabels();
  std::string SourceDataType;  // only layouts of this source data type, when set
  int Count() const { return static_cast<int>(labels_.size()); }
  TebXMLPrintLabel& Label(int index) { return *labels_.at(index); }

 private:
  Ref<IFramework> framework_;
  Ref<IPrinterLabels> config_;
  Ref<IPrinterManager> manager_;
  TPrinterObject* printer_;
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<TebXMLPrintLabel>> labels_;
  std::vector<std::string>* target_ = nullptr;
};

}  // namespace qv
