// The result table both template engines render in the comparison with
// Jinja2: a page of 300 observation rows, each row one tag template, every
// value escaped as the reports escape message text. result_table_jinja.py
// holds the same page as a Jinja2 template; the two outputs are identical.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "report/hl7_content_producer.h"
#include "report/html_text.h"

namespace qv::bench {

struct TResultRow {
  std::string Name, Value, Units, Range, Flag;
};

inline std::vector<TResultRow> ResultRows(int count = 300) {
  static const char* const names[] = {"Sodium", "Potassium", "Chloride", "Bicarbonate & anion gap", "Urea",
                                      "Creatinine", "eGFR", "Glucose (fasting)", "C-reactive protein", "Ferritin"};
  static const char* const units[] = {"mmol/L", "mmol/L", "mmol/L", "mmol/L", "mmol/L",
                                      "umol/L", "mL/min/1.73m2", "mmol/L", "mg/L", "ug/L"};
  std::vector<TResultRow> rows;
  for (int i = 0; i < count; ++i) {
    const int k = i % 10;
    TResultRow r;
    r.Name = std::string(names[k]) + " " + std::to_string(i / 10 + 1);
    r.Value = (i % 7 == 0) ? "<" + std::to_string(i % 13 + 1) : std::to_string(100 + i) + "." + std::to_string(i % 10);
    r.Units = units[k];
    r.Range = std::to_string(k + 1) + " - " + std::to_string(k * 10 + 20);
    r.Flag = (i % 5 == 0) ? "H" : (i % 11 == 0) ? "L \"low\"" : "";
    rows.push_back(std::move(r));
  }
  return rows;
}

// One line per row: name, value, units, range and flag separated by tabs.
inline void WriteResultRows(const std::vector<TResultRow>& rows, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& r : rows) out << r.Name << '\t' << r.Value << '\t' << r.Units << '\t' << r.Range << '\t' << r.Flag << '\n';
}

inline std::vector<TResultRow> ReadResultRows(const std::string& path) {
  std::vector<TResultRow> rows;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    size_t a = 0;
    for (size_t b; (b = line.find('\t', a)) != std::string::npos; a = b + 1) f.push_back(line.substr(a, b - a));
    f.push_back(line.substr(a));
    f.resize(5);
    rows.push_back({f[0], f[1], f[2], f[3], f[4]});
  }
  return rows;
}

// The page and row templates, parsed once; Render fills them from the rows.
class TResultTablePage {
 public:
  explicit TResultTablePage(const std::vector<TResultRow>& rows) : rows_(rows) {
    page_.SetHTMLDoc({"<html><head><title><#Title></title></head><body>", "<table class=\"results\">",
                      "<tr class=\"Header\"><th>Test</th><th>Result</th><th>Units</th><th>Range</th><th>Flag</th></tr>",
                      "<#Rows>", "</table></body></html>"});
    row_.SetHTMLDoc({"<tr class=\"<#RowClass>\"><td class=\"dataitems\"><#Name></td><td><#Value></td>"
                     "<td><#Units></td><td><#Range></td><td><#Flag></td></tr>"});
    page_.BufferStart = 64 * 1024;
    page_.OnNeedContentProcedure = [this](TTagItem& tag) {
      if (tag.Name == "TITLE")
        tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write(TextToHTML("Results for Jane Citizen")); };
      else if (tag.Name == "ROWS")
        tag.ContentProc = [this](TTagItem&, TTagEventData& d) {
          for (index_ = 0; index_ < rows_.size(); ++index_) {
            row_.RenderTo(*d.Buffer);
            d.WriteLine("");
          }
        };
    };
    row_.OnNeedContentProcedure = [this](TTagItem& tag) {
      const std::string& n = tag.Name;
      const auto field = [&](std::string TResultRow::*member) {
        tag.ContentProc = [this, member](TTagItem&, TTagEventData& d) { d.Write(TextToHTML(rows_[index_].*member)); };
      };
      if (n == "ROWCLASS")
        tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(index_ % 2 ? "even" : "odd"); };
      else if (n == "NAME") field(&TResultRow::Name);
      else if (n == "VALUE") field(&TResultRow::Value);
      else if (n == "UNITS") field(&TResultRow::Units);
      else if (n == "RANGE") field(&TResultRow::Range);
      else if (n == "FLAG")
        tag.ContentProc = [this](TTagItem&, TTagEventData& d) { d.Write(NbspIfBlank(TextToHTML(rows_[index_].Flag))); };
    };
  }

  std::string Render() { return page_.Content(); }

 private:
  const std::vector<TResultRow>& rows_;
  THL7ContentProducer page_;
  THL7ContentProducer row_;
  size_t index_ = 0;
};

}  // namespace qv::bench
