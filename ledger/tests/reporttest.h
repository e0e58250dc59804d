#pragma once

#include <string>
#include <vector>

#include "base/report/reportdata.h"

// Catches the reports shown while it lives.
class ScopedReports {
 public:
  ScopedReports() {
    old_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
  }
  ~ScopedReports() { SetReportShowHandler(old_); }
  ScopedReports(const ScopedReports&) = delete;
  ScopedReports& operator=(const ScopedReports&) = delete;

  // The cells of a row as shown, joined by '|'.
  static std::string Row(const ReportContent& c, std::size_t row) {
    std::string out;
    const ReportRow& cells = *c.rows.at(row);
    for (int i = 0; i < c.GetColumnCount(); ++i) {
      if (i) out += '|';
      out += cells[static_cast<std::size_t>(i)].Format(c.columns[static_cast<std::size_t>(i)].decimals);
    }
    return out;
  }
  // The column titles joined by '|'.
  static std::string Titles(const ReportContent& c) {
    std::string out;
    for (const auto& col : c.columns) out += (out.empty() ? "" : "|") + col.title;
    return out;
  }

  std::vector<ReportContent> shown;

 private:
  ReportShowHandler old_;
};
