/*
 * Sets the stage for tests that drive the invoicing windows and dialogs. The fixture replaces
 * process-wide settings (the dialogs' screen size, today's date, the handler that opens files)
 * when it is built and puts them back when it is destroyed. Between those points tests write and
 * read goods through the inherited database, put amounts into numbered dialog fields and check
 * stored results with single-value queries.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/mdiarea.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/callbacks.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/tests/invoicingtest.h"

namespace invoicing_ui_test {

// Raw amounts count ten-thousandths. The half moves away from zero before the cast cuts the
// fraction off: -123 gives -1230000.5 and so -1230000, where a plain cast could land one short on
// an inexact product.
inline CAmount A(double v) {
  return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5)));
}

using kalder::testing::Choose;
using kalder::testing::Ctl;
using kalder::testing::Text;

inline void Amount(QWidget& d, int id, double v) {
  if (auto* e = Ctl<CNumEdit>(d, id)) e->SetAmount(A(v));
}

// The invoicing core's firm and database folder, the widgets' application
// with an MDI area, the Polish number and date forms, today 20 March 2024,
// and the documents the program would open recorded instead.
class InvUiTest : public invoicing_test::InvoicingTest {
 protected:
  InvUiTest() {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1400, 1050));
    oldToday_ = SetTodaySource([] { return CDate(2024, 3, 20); });
    area_ = kalder::testing::ShowMdiArea();
    // The handler holds this fixture's address, so the destructor must put the old one back before
    // opened_ is gone.
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
  }
  ~InvUiTest() override {
    kalder::testing::CloseMdiArea();
    SetDialogScreenSize(QSize());
    quorin::SetOpenFileHandler(oldOpen_);
    SetTodaySource(oldToday_);
  }

  void AddItem(const ItemRecord& item) {
    platform::dao::CdbRecordset rs = db->OpenRecordset("Item", platform::dao::dbOpenTable);
    ASSERT_TRUE(SaveItemRecord(rs, item, true));
  }
  ItemRecord ReadItem(const std::string& code) {
    platform::dao::CdbRecordset rs = db->OpenRecordset("Item", platform::dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {platform::dao::Variant(code)});
    ItemRecord item;
    EXPECT_FALSE(rs.GetNoMatch()) << code;
    if (!rs.GetNoMatch()) item.Load(rs);
    return item;
  }
  std::int64_t Scalar(const std::string& sql) {
    auto rs = db->OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    // Stays -1 when the query has no row, which keeps that apart from a count of 0.
    std::int64_t v = -1;
    if (!rs.GetEOF()) rs.FieldValue(0).ToInt64(v);
    return v;
  }

  static QString Gallery(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/invoicing-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  // Built before the constructor's body and undone after the destructor's, so the Polish forms
  // cover all that either of them does.
  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  std::unique_ptr<QMdiArea> area_;
  std::vector<std::string> opened_;

 private:
  TodaySource oldToday_;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace invoicing_ui_test
