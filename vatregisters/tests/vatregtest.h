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
class VatRegTest : public FirmsDatabaseTest {
 protected:
  static constexpr std::int32_t kFirm = 1;

  VatRegTest() {
    FirmRecord firm;
    firm.SetShortName("Firma testowa");
    EXPECT_TRUE(firm.Save());
    EXPECT_EQ(firm.id, kFirm);
    MakeFirmDatabase(kFirm);
    OpenFirmDatabase(ref, kFirm);
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
    TheProducedFiles().Clear();
  }
  ~VatRegTest() override {
    SetReportShowHandler(oldShow_);
    quorin::SetOpenFileHandler(oldOpen_);
    ref.Release();
  }

  platform::dao::CdbDatabase& firmDb() { return *ref.GetDatabase(); }
  void FirmSql(const std::string& sql) { firmDb().Execute(sql, platform::dao::dbFailOnError); }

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

  // Polish dates (31.12.2024) and amounts (1 234,50).
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  DbRef ref;
  std::vector<std::string> opened;
  std::vector<ReportContent> shown;

 private:
  quorin::OpenFileHandler oldOpen_;
  ReportShowHandler oldShow_;
};
