#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "base/report/reportdata.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "firms/tests/firmstest.h"
#include "shell/web/producedfiles.h"

// A database folder with firm 1 ("Firma testowa") and its firm database;
// Polish formats; PDF files are not opened, shown reports are kept, message boxes answered.
class VatRegTest : public FirmOneTest {
 protected:
  VatRegTest() { oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); }); }
  ~VatRegTest() override { SetReportShowHandler(oldShow_); }

  // The texts of a shown report's rows, cell by cell (amounts with 2 decimals).
  static std::vector<std::vector<std::string>> Cells(const ReportContent& report) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : report.rows) {
      std::vector<std::string> cells;
      for (std::size_t i = 0; i < report.columns.size() && i < row->size(); ++i)
        cells.push_back((*row)[i].Format(report.columns[i].decimals));
      out.push_back(std::move(cells));
    }
    return out;
  }

  std::vector<ReportContent> shown;

 private:
  ReportShowHandler oldShow_;
};
