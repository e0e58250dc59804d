// The smaller windows of the document register: the series kept after a
// failed save, the marks that alone make a document savable, the entry
// settings, the number format, payroll month closing and internal vouchers.
#include <QLineEdit>
#include <QPushButton>

#include "base/app/workmonth.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/dialoginput.h"
#include "documents/closing/monthclosing.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entrydialogs.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/vouchers/dwdialogs.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docnumbering.h"
#include "documents/ui/window/lockdlg.h"

using kalder::testing::ScopedModalDriver;
namespace dao = platform::dao;

namespace {

// Scales to ten-thousandths and rounds half away from zero. The cast cuts towards zero, so the
// half takes the sign of v: 12.5 becomes 125000.5 and then 125000, and -1.2 becomes -12000.5 and
// then -12000.
CAmount A(double v) {
  return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5)));
}

using kalder::testing::Ctl;
using kalder::testing::Text;

class DialogsTest : public DocUiTest {};

// A temporary SQLite trigger belongs to the connection that created it, so the test relies on
// FirmDb and the dialog's tables sharing one connection from the pool.
TEST_F(DialogsTest, AFailedSeriesSaveKeepsTheDocumentsUntilTheUserDropsThem) {
  const std::int32_t firm = MakeFirm("Seria", "7740001454");
  // Every document insert fails while the trigger lives.
  FirmDb(firm).Execute(
      "CREATE TEMP TRIGGER fail_ledger BEFORE INSERT ON main.Ledger BEGIN SELECT "
      "RAISE(ABORT, 'fault'); END",
      dao::dbFailOnError);
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBook, 2024, 3, month));
  DbRef ref;
  OpenFirmDatabase(ref, firm);
  DocTables t;
  t.Open(*ref.GetDatabase());
  // The No answers the question whether to drop the unsaved documents, so the dialog has to stay
  // open with its series.
  ScopedMsgBoxAnswers answers({IDNO});
  int remembered = 0;
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    d.OnCommand(33012);
    Text(d, 1033, "K/1");
    Ctl<CNumEdit>(d, 1066)->SetAmount(A(50));
    d.OnCommand(IDOK);
    // OK has only added the document to the series; the trigger is not met until closing tries to
    // save it.
    ASSERT_EQ(d.Series()->Count(), 1);
    d.OnCommand(IDCANCEL);  // the save fails: asked, not dropped
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(answers.lastText(), "Nie zapisano 1 dokumentów. Porzucić je?");
    EXPECT_EQ(d.Series()->Count(), 1);
    // The trigger must go before the second cancel, which saves the same series again without
    // anything being retyped.
    FirmDb(firm).Execute("DROP TRIGGER fail_ledger", dao::dbFailOnError);
    d.OnCommand(IDCANCEL);  // saved now
    EXPECT_FALSE(d.isVisible());
  }});
  RunDocumentDialog(month, t, DocumentDialogMode::New, nullptr, false, remembered, nullptr);
  t.Close();
  // Exactly one row: the failed attempt left nothing behind and the second did not double the
  // document.
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 1);
}

TEST_F(DialogsTest, TheIncomeTaxMarksAloneMakeADocumentSavable) {
  const std::int32_t firm = MakeFirm("Znaczniki", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBook, 2025, 3, month));
  DocRecord r;
  r.Init(regkind::kBook, MakePackedDate(2025, 3, 3), 1);
  r.group = 4;
  r.subKind = 3;
  r.bookAmount = r.totalAmount = A(10);
  // Each mark gets a dialog of its own, so that a single click is the only change made to the
  // loaded document.
  for (int id : {8550, 4886}) {
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::Edit);
    dlg.LoadDocument(r, {}, {});
    bool enabledAfter = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      // Control 1 is IDOK. It starts disabled because nothing has been changed yet.
      EXPECT_FALSE(Ctl<QPushButton>(q, 1)->isEnabled());
      Ctl<CheckBox>(q, id)->click();
      enabledAfter = Ctl<QPushButton>(q, 1)->isEnabled();
      q.done(IDCANCEL);
    }});
    dlg.DoModal();
    // Checked after the dialog has closed, with the id in the message to tell which of the two
    // marks failed.
    EXPECT_TRUE(enabledAfter) << id;
  }
}

TEST_F(DialogsTest, EntrySettingsRefuseZeroDocumentsPerSave) {
  ScopedMsgBoxAnswers answers;
  EntrySettings s;
  ScopedModalDriver driver({[&](QDialog& q) {
    Ctl<CNumEdit>(q, 1131)->SetAmount(A(0));
    // This OK has to be refused with the dialog still open, since the same callback goes on to
    // type 12 into it.
    dynamic_cast<CDocEntryDlg&>(q).OnCommand(IDOK);
    EXPECT_EQ(answers.lastText(), "Należy podać liczbę większą od 0");
    Ctl<CNumEdit>(q, 1131)->SetAmount(A(12));
    Ctl<CheckBox>(q, 2094)->setChecked(false);
    dynamic_cast<CDocEntryDlg&>(q).OnCommand(IDOK);
  }});
  ASSERT_TRUE(RunEntrySettings(s, nullptr));
  EXPECT_EQ(s.batch, 12);
  EXPECT_FALSE(s.editVat);
}

TEST_F(DialogsTest, NumberFormatDropsLettersAndItsTestEvaluates) {
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(CleanNumberFormat("a/"), "/");
  EXPECT_EQ(answers.lastText(), "Format musi składać się ze znaków różnych od liter i cyfr");
  EXPECT_EQ(CleanNumberFormat("ł-1/"), "-/");
  // One message for each dropped character: one for a, then two for ł and 1. The two-byte ł counts
  // once.
  EXPECT_EQ(answers.asked().size(), 3u);
  struct Case {
    const char* format;
    const char* number;
    const char* result;
  };
  // The format's characters are looked up in turn and the number after the last one is the result:
  // / reaches 123 and // reaches 2024. An empty format takes the first number, without its leading
  // zeros. A separator that is missing, or has no digits after it, gives 0.
  const Case cases[] = {{"/", "FV/123/2024", "123"}, {"//", "FV/123/2024", "2024"},
                        {"-", "FV/123/2024", "0"},   {"", "FV 0042/2024", "42"},
                        {"/", "123", "0"},           {"//", "FV/12/", "0"}};
  for (const Case& k : cases) {
    CDNSTDlg dlg(k.format);
    dlg.NumberEdit()->setText(QString::fromUtf8(k.number));
    EXPECT_EQ(dlg.Result(), QString::fromUtf8(k.result)) << k.format << " " << k.number;
  }
  const std::int32_t firm = MakeFirm("Numeracja", "7740001454");
  ScopedModalDriver driver({[&](QDialog& q) {
    // The x is dropped on the way, with its message taken by answers, so // is what gets stored.
    Text(q, 1025, "x//");
    dynamic_cast<BaseDlg&>(q).OnCommand(IDOK);
  }});
  EXPECT_TRUE(EditFirmNumberFormat(firm, "Numeracja", nullptr));
  FirmRecord record;
  ASSERT_TRUE(record.Load(firm));
  EXPECT_EQ(record.NumberFormat(), "//");
}

TEST_F(DialogsTest, PayrollMonthClosingKeepsItsMarkWhileScrolling) {
  const std::int32_t firm = MakeFirm("Kadry", "7740001454");
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  // Months are counted from year 0 so that going back crosses the year: for March 2024 it is 2024
  // * 12 + 3 - 1 - 3 = 24287, which splits into 2023 and 11 + 1, December 2023. This is row 0 of
  // the dialog, as the work month stands in row 3.
  const int first = year * 12 + month - 1 - 3;
  LockDlg dlg(firm, "Kadry");
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& lock = dynamic_cast<LockDlg&>(q);
    EXPECT_EQ(lock.MonthText(3), QString::fromStdString(CMonth(year, month).Format()));
    lock.Toggle(0);
    EXPECT_TRUE(lock.Closed(0));
    for (int i = 0; i < 5; ++i) lock.Move(1);
    // After five steps row 0 shows another month, which is open: the mark belongs to the month and
    // not to the row.
    EXPECT_FALSE(lock.Closed(0));
    for (int i = 0; i < 5; ++i) lock.Move(-1);
    EXPECT_TRUE(lock.Closed(0));
    q.done(IDCANCEL);
  }});
  dlg.DoModal();
  // The mark is stored although the dialog was left with IDCANCEL, and the following month stays
  // open.
  EXPECT_TRUE(IsMonthClosedForPayroll(firm, first / 12, first % 12 + 1));
  EXPECT_FALSE(IsMonthClosedForPayroll(firm, (first + 1) / 12, (first + 1) % 12 + 1));
}

TEST_F(DialogsTest, VouchersAreNumberedSavedAndRefuseADuplicateNumber) {
  const std::int32_t firm = MakeFirm("Dowody", "7740001454");
  CDwMDI* window = OpenInternalVouchers(2024, firm, "Dowody wewnętrzne 2024 r. Dowody", "v:1");
  ASSERT_NE(window, nullptr);
  window->show();
  QApplication::processEvents();
  ScopedMsgBoxAnswers answers;
  auto newVoucher = [&](int number, bool duplicateExpected) {
    // number and duplicateExpected are copied because the callback runs after newVoucher has
    // returned; answers outlives it and is taken by reference.
    return [=, &answers](QDialog& q) {
      auto& d = dynamic_cast<CDwDlg&>(q);
      // Number 0 means that the number the dialog proposes is kept.
      if (number) Ctl<CNumEdit>(q, 3932)->SetAmount(A(number));
      d.List()->setCurrentRow(0);
      d.EditRow();
      d.OnCommand(IDOK);
      if (duplicateExpected) {
        EXPECT_EQ(answers.lastText(), "Jest już dokument o numerze 1");
        // The refused voucher is still open and has to be closed here, or the window's command
        // would not return.
        q.done(IDCANCEL);
      }
    };
  };
  auto item = [](QDialog& q) {
    auto& d = dynamic_cast<CDwItemDlg&>(q);
    Ctl<CNumEdit>(q, 4410)->SetAmount(A(12.5));
    Ctl<CNumEdit>(q, 4408)->SetAmount(A(2));
    EXPECT_EQ(d.ValueText(), QStringLiteral("25,00"));
    d.OnCommand(IDOK);
  };
  {
    // The callbacks follow the order in which the dialogs open: EditRow opens the item dialog
    // inside the voucher's, so each voucher is followed by its item.
    ScopedModalDriver driver({newVoucher(0, false), item, newVoucher(0, false), item});
    window->OnCommand(40980);
    window->OnCommand(40980);
  }
  FirmDb(firm);
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM DW24"), 2);
  EXPECT_EQ(Scalar(firm, "SELECT MAX(Number) FROM DW24"), 2);
  // Two vouchers of 12.5 * 2 = 25 each.
  EXPECT_EQ(Scalar(firm, "SELECT SUM(Total) FROM DW24"), 50);
  {
    ScopedModalDriver driver({newVoucher(1, true), item});
    window->OnCommand(40980);
  }
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM DW24"), 2);
  // The printout of the current voucher opens a PDF.
  window->OnCommand(CDwMDI::kPrint);
  // The fixture's handler records the path in opened_, so no viewer is started.
  EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace
