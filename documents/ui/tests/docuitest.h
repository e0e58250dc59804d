/*
 * Gives a UI test its own database folder, main database and MDI area, and puts the program's
 * global state back afterwards. The constructor swaps the folder, the date source, the settings
 * and two handlers, keeping the old values in the private fields from which the destructor
 * restores them. A test calls MakeFirm first; FirmDb, Scalar and OpenThroughFirmList then work on
 * the id it returns. FirmDb and Scalar share the one reference ref_.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "bank/rates/ratechoice.h"
#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/mdiarea.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/templates/currencyseed.h"
#include "docgen/callbacks.h"
#include "documents/record/doctables.h"
#include "documents/ui/window/frmdocuments.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/firms/firmcommandids.h"
#include "firms/firmcall.h"
#include "platform/testing/tempdir.h"
#include "shell/app/appstate.h"

// A database folder with its main database, the widgets' application with
// an MDI area, the Polish number and date forms, today 20 March 2024, the
// documents the library would open recorded instead, and an NBP rate dialog
// that takes the rate 4,3215.
class DocUiTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kEurRate = 432154;  // 4,3215

  // The application comes first because Qt needs it before a widget can exist, and the folder is
  // set before the databases are created in it.
  DocUiTest() : oldFolder_(GetDatabaseFolder()) {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1400, 1050));
    SetDatabaseFolder(dir_.path());
    oldToday_ = SetTodaySource([] { return CDate(2024, 3, 20); });
    schema::CreateDatabaseFile(dir_.file("MAIN.MDB"), schema::MainSchema());
    SetMainDatabase(GetDbEngine().OpenDatabase(dir_.file("MAIN.MDB")));
    SeedCurrencyTable(dir_.path());
    area_ = kalder::testing::ShowMdiArea();
    // The settings are kept whole before two of them are changed, so a test may alter others as
    // well.
    settings_ = TheAppState().settings;
    TheAppState().settings.postingFirst = 0;
    TheAppState().settings.batch = 5;
    // The handler captures this, so the destructor has to take it out before the fixture is gone.
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
    oldRate_ = SetNbpRateDialog([](const CDate&, std::string_view, const NbpRateOffer&,
                                   std::string_view, std::int32_t& rate) {
      rate = kEurRate;
      return true;
    });
  }
  // The MDI area is closed while the databases are still open, and the pool and the main database
  // are closed before dir_, a member, is destroyed after this body.
  ~DocUiTest() override {
    kalder::testing::CloseMdiArea();
    SetDialogScreenSize(QSize());
    SetNbpRateDialog(oldRate_);
    quorin::SetOpenFileHandler(oldOpen_);
    TheAppState().settings = settings_;
    CloseDatabasePool();
    CloseMainDatabase();
    SetTodaySource(oldToday_);
    SetDatabaseFolder(oldFolder_);
  }

  // A firm with its database; cashVat makes it settle VAT by the cash method
  // from 2024.
  std::int32_t MakeFirm(const std::string& name, const std::string& nip, bool cashVat = false) {
    FirmRecord firm;
    firm.SetShortName(name);
    firm.fullName = name + " sp. z o.o.";
    firm.SetNip(nip);
    firm.SetNumberFormat("/");
    EXPECT_TRUE(firm.Save());
    // The path is built from the firm's id, so the record is saved first.
    schema::CreateDatabaseFile(GetFirmDatabasePath(firm.id), schema::FirmSchema());
    if (cashVat) {
      VatPeriodEntry entry;
      // A month is stored as year * 12 plus its number from 0: 2024 * 12 = 24288 is January 2024,
      // well within 16 bits.
      entry.start = static_cast<std::uint16_t>(2024 * 12);
      entry.kind = vatkind::kMonthlyCash;
      EXPECT_TRUE(WriteVatPeriods(firm.id, &entry, 1));
    }
    return firm.id;
  }

  // The result hangs on ref_, which the next call points at the firm it is given; don't keep it
  // across a call for another firm.
  platform::dao::CdbDatabase& FirmDb(std::int32_t firmId) {
    OpenFirmDatabase(ref_, firmId);
    return *ref_.GetDatabase();
  }
  // Returns the first column of the first row, or -1 when the query gives no row; a COUNT gives
  // one even for an empty table.
  std::int64_t Scalar(std::int32_t firmId, const std::string& sql) {
    auto rs = FirmDb(firmId).OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::int64_t v = -1;
    if (!rs.GetEOF()) rs.FieldValue(0).ToInt64(v);
    return v;
  }

  // The documents window of the firm's month in the book with VAT, opened as
  // the firm list opens it; null (a failure) when none opened.
  CFrmDocuments* OpenThroughFirmList(std::int32_t firmId, int year, int month) {
    FirmRecord record;
    EXPECT_TRUE(record.Load(firmId));
    FirmCall call;
    call.row.id = firmId;
    call.record = &record;
    call.year = year;
    call.month = month;
    call.registerKind = regkind::kBookVat;
    call.argument = 1;
    EXPECT_TRUE(CallFirmOperation(firmcmd::kDocuments, call));
    // The call reports only success, so the window is found by its key; a missing frame or one of
    // another type gives null.
    return dynamic_cast<CFrmDocuments*>(
        FindChildFrame(CChildFrame::kDocuments, DocumentsKey(firmId, year, month)));
  }

  // Scheme 2 takes the dark suffix and other values the plain one: list with 2 ends in
  // documents-list-dark.png.
  static QString Gallery(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/documents-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::TempDir dir_;
  std::unique_ptr<QMdiArea> area_;
  std::vector<std::string> opened_;
  // Declared after dir_ and therefore destroyed before it, so the reference is released while the
  // folder object still exists.
  DbRef ref_;

 private:
  std::string oldFolder_;
  TodaySource oldToday_;
  ProgramSettings settings_;
  quorin::OpenFileHandler oldOpen_;
  NbpRateDialog oldRate_;
};
