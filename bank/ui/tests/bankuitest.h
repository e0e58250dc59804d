#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "bank/tests/ratetest.h"
#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/callbacks.h"
#include "firms/taxoffice.h"

// The bank tests' database folder and fake rate service, with the widgets'
// application, the Polish number and date forms and the documents the
// library would open for the user recorded instead.
class BankUiTest : public RateServiceTest {
 protected:
  BankUiTest() {
    kalder::testing::EnsureApplication();
    previousOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
  }
  ~BankUiTest() override { quorin::SetOpenFileHandler(previousOpen_); }

  static QString GalleryPath(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/bank-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  std::vector<std::string> opened_;

 private:
  quorin::OpenFileHandler previousOpen_;
};

// Valid Polish accounts of the tests.
inline constexpr const char* kPayerAccount = "60102010260000123456789012";
inline constexpr const char* kPayeeAccount = "02105000997654321000000001";
inline constexpr const char* kOfficePit = "63101010109500001022000000";
inline constexpr const char* kOfficeCit = "09101010109500001022110000";

// Stores the tax office in the main database with the tests' CIT and PIT
// accounts.
inline void StoreTaxOfficeWithAccounts(TaxOfficeRecord office) {
  office.SetAccountNumber(TaxOfficeRecord::kCit, kOfficeCit);
  office.SetAccountNumber(TaxOfficeRecord::kPit, kOfficePit);
  platform::dao::CdbRecordset us = GetMainDatabase()->OpenRecordset("US", platform::dao::dbOpenTable);
  us.AddNew();
  WriteTaxOfficeRecord(office, us);
  us.Update();
}
