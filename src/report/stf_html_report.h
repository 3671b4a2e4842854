// The provider information page of one STF as an XHTML document: the name
// with the provider identifier, the active and online state with the job
// title, rows of labelled values, addresses, telephone numbers, the first
// backup person, the identifiers, and the Edit and View links the staff page
// acts on.
//
//   Ref<IebSTFhtmlGeneration> report = CreateSTFHtmlGeneration();
//   report->SetSTF(stf);
//   std::string html = report->GetHTML();
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_segments.h"
#include "platform/interfaced.h"
#include "report/person_html_report.h"
#include "xml/native_html.h"

namespace qv {

class TSTFHtmlReportGenerator : public TPersonHTMLReportGenerator {
 public:
  explicit TSTFHtmlReportGenerator(Ref<ISTF> stf);
  std::string GetValue(const std::string& name) override;
  void SetSTF(Ref<ISTF> stf) { STF = std::move(stf); }

  // "(" + code + ")" for a code the table does not know; empty for an empty
  // code; an empty table fails the assertion.
  static std::string DescribeStaffCode(const std::string& table, const std::string& code);

 private:
  Ref<ISTF> STF;
};

class IebSTFhtmlGeneration : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{42DF05B0-CC4B-41F7-A9E0-812ED2017302}"};
  virtual Ref<ISTF> GetSTF() = 0;
  // Fills an empty page with the provider page of the STF.
  virtual void Generate(TNativeHTML* document, const Ref<ISTF>& stf) = 0;
  virtual bool GetNoLinks() = 0;
  // The page of the STF last given, as text.
  virtual std::string GetHTML() = 0;
  // No Edit and View links, and plain identifier cells.
  virtual void SetNoLinks(bool value) = 0;
  virtual void SetSTF(const Ref<ISTF>& stf) = 0;
};

Ref<IebSTFhtmlGeneration> CreateSTFHtmlGeneration();

// Whether the logged-in user has the right "Edit STF records"; false without
// a login.
bool UserMayEditSTF();

}  // namespace qv
