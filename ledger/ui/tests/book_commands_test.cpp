// The documents window's commands of the tax book, the lump-sum record and
// the analyses: disabled until the book's subsystem registers them, then
// each reaches its operation with the window's firm, year and month, and
// with logins on it is refused without its right.
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>

#include "base/dates/packeddate.h"
#include "base/report/reportcontent.h"
#include "base/report/reportdata.h"
#include "base/report/reportdocumentservice.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "documents/record/docrecord.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/window/docmenus.h"
#include "shell/firms/firmcommandids.h"
#include "firms/firmcall.h"
#include "ledger/ui/analysisdlgs.h"
#include "ledger/ui/ledgercommands.h"
#include "shell/web/producedfiles.h"
#include "vatregisters/print/taxbookchoice.h"

using kalder::testing::ScopedModalDriver;

namespace {

// Empty parts add neither text nor separator, so a command that reaches nothing gives "" and one
// dialog followed by a file gives "CZakresM; Marża handlowa za STY.-MAR.2023".
void Append(std::string& to, const std::string& part) {
  if (part.empty()) return;
  if (!to.empty()) to.append("; ");
  to.append(part);
}

std::string Dates(PackedDate from, PackedDate to) {
  return FormatPackedDate(from, true) + ".." + FormatPackedDate(to, true);
}

// What a dialog of a command was given; the month range is accepted, the
// others are cancelled.
std::string Probe(QDialog& d) {
  // The meta-object names the dialog's own class even when a cast below matches one of its bases,
  // so the expected strings tell derived dialogs apart.
  std::string what = d.metaObject()->className();
  if (auto* range = dynamic_cast<CDateRangeDlg*>(&d)) what.append(" ").append(Dates(range->from, range->to));
  // The "-" stands for a selection dialog opened without preset dates, so a lost preset fails the
  // comparison instead of printing whatever the criteria hold.
  if (auto* sel = dynamic_cast<CSelDlg*>(&d))
    what.append(" ").append(sel->datesPreset ? Dates(sel->criteria.start, sel->criteria.end) : "-");
  if (auto* month = dynamic_cast<CMonthSel*>(&d))
    what.append(" ").append(std::to_string(month->Month())).append(".").append(std::to_string(month->Year()));
  // Accepting the month range lets the command go on to the report whose title Run() collects.
  // Nothing is set here, so the range is the one the dialog opens with: the cases expect January
  // to March although the window stands on November.
  if (what == "CZakresM") {
    dynamic_cast<BaseDlg&>(d).OnCommand(IDOK);
  } else {
    // Cancelling ends the command at its first question; these cases check only which dialog came
    // up and with what dates.
    d.done(IDCANCEL);
  }
  return what;
}

class BookCommandsTest : public DocUiTest {
 protected:
  BookCommandsTest() {
    InstallDocumentsUi();
    // The login setting belongs to the whole process, so it is kept for the destructor. With 0 the
    // tests run commands without a user; the rights test switches it to 1 itself.
    oldSecurity_ = TheAppState().loginSecurity;
    TheAppState().loginSecurity = 0;
  }
  ~BookCommandsTest() override {
    UnregisterDocumentsCommands();
    // The recording printers capture this fixture, so they must be taken out before it is gone.
    SetTaxBookPrinters({}, {});
    TheAppState().loginSecurity = oldSecurity_;
    TheAppState().currentUser.userId = 0;
  }

  CFrmDocuments* Open(std::int32_t firmId, int year, int month, int kind) {
    FirmRecord record;
    // A gtest ASSERT can't be used in a function that returns a value, so a failure is only
    // recorded here and the callers check the pointer.
    EXPECT_TRUE(record.Load(firmId));
    CFrmDocuments* window = OpenDocumentsWindow(firmId, record, year, month, kind, 1);
    EXPECT_NE(window, nullptr);
    return window;
  }

  // Runs the command and tells what it reached: the dialogs it showed, the
  // tax book's layout it printed and the file it produced.
  std::string Run(CFrmDocuments& window, int id) {
    // One test runs many commands; without clearing both, a refused command would report the
    // layout or the file of the one before it.
    printed_.clear();
    TheProducedFiles().Clear();
    // Declared before the driver because the queued probes write to it by reference.
    std::string reached;
    ScopedModalDriver driver;
    // The same probe is queued three times, enough for a command that opens up to three dialogs in
    // a row.
    for (int i = 0; i < 3; ++i)
      driver.Push([&](QDialog& d) { Append(reached, Probe(d)); });
    window.OnCommand(id);
    Append(reached, printed_);
    if (!TheProducedFiles().Files().empty()) Append(reached, TheProducedFiles().Files().front().title);
    return reached;
  }

  // The tax book's layouts record what they were asked to print.
  void RecordTaxBookLayouts() {
    // The first layout is given a single month, the second a first and a last month; the recorded
    // text keeps that difference, "5.2016" against "5-5.2016".
    SetTaxBookPrinters(
        [this](std::int32_t, long, const std::string& name, int year, int month) {
          printed_ = "layout 1 " + name;
          printed_.append(" ").append(std::to_string(month)).append(".").append(std::to_string(year));
        },
        [this](std::int32_t, long, const std::string& name, int year, int first, int last) {
          printed_ = "layout 2 " + name;
          printed_.append(" ").append(std::to_string(first)).append("-").append(std::to_string(last));
          printed_.append(".").append(std::to_string(year));
        });
  }

  std::string printed_;
  int oldSecurity_ = 1;
};

TEST_F(BookCommandsTest, EachCommandReachesItsOperationAndIsRefusedWithoutItsRight) {
  const std::int32_t lump = MakeFirm("Ryczałt Alfa", "7740001454", true);
  const std::int32_t book = MakeFirm("Księga Beta", "5260250274", true);
  CFrmDocuments* lumpWindow = Open(lump, 2023, 11, regkind::kLumpSumVat);
  CFrmDocuments* bookWindow = Open(book, 2023, 11, regkind::kBookVat);
  ASSERT_TRUE(lumpWindow && bookWindow);

  struct Case {
    int id;
    bool lumpSum;  // in the lump-sum window, else in the book's
    // Exactly what Run() returns once the command is allowed: dialogs first, then the printed
    // layout, then the title of the first produced file.
    const char* reached;
  } cases[] = {
      {doccmd::kLumpSumRecord, true, "Ewidencja przychodów za LIS.2023"},
      {doccmd::kTaxBook, false, "layout 2 Księga Beta 11-11.2023"},
      {doccmd::kLumpSumSummary, true, "CZakresM; Podsumowanie ewidencji przychodów za STY.-MAR.2023"},
      {doccmd::kBookSummary, false, "CZakresM; Podsumowanie księgi przychodów i rozchodów za STY.-MAR.2023"},
      {doccmd::kIncomeWithStock, false, "CZakresM; Rozliczenie dochodu z remanentem za STY.-MAR.2023"},
      {doccmd::kTradeMargin, false, "CZakresM; Marża handlowa za STY.-MAR.2023"},
      {doccmd::kProfitability, false, "CZakresM; Wskaźniki rentowności za STY.-MAR.2023"},
      {doccmd::kRepeatedNumbers, true, "CDateRangeDlg 01.11.2023..30.11.2023"},
      {doccmd::kNumberingGaps, false, "CGapParamDlg 01.11.2023..30.11.2023"},
      {doccmd::kEntryDefects, false, "DefectsDlg 01.11.2023..30.11.2023"},
      {doccmd::kContractorsVatCheck, false, "CMonthSel 11.2023"},
      {doccmd::kRegisterExtract, true, "CSelDlg 01.11.2023..30.11.2023"},
      {doccmd::kStockTakings, false, "CSpNatDlg"},
  };

  // The windows are already open when the commands go and come back, so the checks also show that
  // a command's enabled state is looked up when asked, not fixed when the window opens.
  UnregisterDocumentsCommands();
  for (const Case& c : cases)
    EXPECT_FALSE((c.lumpSum ? lumpWindow : bookWindow)->IsCommandEnabled(c.id)) << c.id;
  InstallLedgerUi();
  RecordTaxBookLayouts();

  // Logins on: a user without rights, then with the command's own right.
  GetMainDatabase()->Execute("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'J', 0)",
                             platform::dao::dbFailOnError);
  TheAppState().loginSecurity = 1;
  // The id must match the Usr row inserted above and the USR_ID of the grants below.
  TheAppState().currentUser.userId = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFrmDocuments& window = c.lumpSum ? *lumpWindow : *bookWindow;
    EXPECT_TRUE(window.IsCommandEnabled(c.id));
    // The right is read from the command's own entry rather than repeated in the table; 0 means
    // the command needs none, and the refusal half is skipped.
    const int right = FindDocCommand(c.id)->right;
    // Fresh for each case, so the count of one message below covers this refusal alone.
    ScopedMsgBoxAnswers answers;
    if (right != 0) {
      // A refused command must stop before any dialog, print or file, leaving only the message
      // that names the firm.
      EXPECT_EQ(Run(window, c.id), "");
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_NE(answers.lastText().find("\nna rzecz firmy"), std::string::npos) << answers.lastText();
      std::string grant = "INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (2, ";
      grant.append(std::to_string(right)).append(", ");
      // The right is granted for this window's firm, the object of the grant, not for every firm.
      grant.append(std::to_string(c.lumpSum ? lump : book)).append(", 7)");
      GetMainDatabase()->Execute(grant, platform::dao::dbFailOnError);
    }
    EXPECT_EQ(Run(window, c.id), c.reached);
    // Takes the grant back, so a later case that needs the same right on the same firm still
    // starts refused.
    GetMainDatabase()->Execute("DELETE FROM UsrXRit", platform::dao::dbFailOnError);
  }
}

// The start date decides only within 2016: from 8 April the second layout is printed, on 7 April
// still the first. The 2015 case keeps the first layout even with the later start date, and 2017
// gets the second with no start date at all.
TEST_F(BookCommandsTest, TheTaxBookPrintsTheWindowsMonthInTheLayoutOfItsStartDate) {
  InstallLedgerUi();
  RecordTaxBookLayouts();
  struct Case {
    int year;
    PackedDate start;
    const char* printed;
  } cases[] = {
      {2016, MakePackedDate(2016, 4, 8), "layout 2 Księga 5-5.2016"},
      {2016, MakePackedDate(2016, 4, 7), "layout 1 Księga 5.2016"},
      {2015, MakePackedDate(2016, 4, 8), "layout 1 Księga 5.2015"},
      {2017, 0, "layout 2 Księga 5-5.2017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const std::int32_t firm = MakeFirm("Księga", "5260250274");
    FirmRecord record;
    ASSERT_TRUE(record.Load(firm));
    record.SetStartDate(c.start);
    // Saved before the window is opened, because Open() loads the firm from the database again and
    // would not see a change made only in this record.
    ASSERT_TRUE(record.Save());
    CFrmDocuments* window = Open(firm, c.year, 5, regkind::kBook);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Run(*window, doccmd::kTaxBook), c.printed);
  }
}

// A firm without a short name: the firm list titles its extract with the
// full name, the documents window with its own title.
TEST_F(BookCommandsTest, TheExtractOfAFirmWithoutAShortNameIsTitledByWhatStandsForIt) {
  InstallLedgerUi();
  const std::int32_t firm = MakeFirm("", "5260250274");
  FirmRecord record;
  ASSERT_TRUE(record.Load(firm));
  record.fullName = "Pełna Nazwa sp. z o.o.";
  ASSERT_TRUE(record.Save());
  auto doc = std::make_unique<DocRecord>();
  // Dated 10 November, inside the range that the dialog is given below.
  doc->Init(regkind::kBook, MakePackedDate(2023, 11, 10), 1);
  doc->group = 4;
  doc->subKind = 3;
  doc->bookAmount = doc->totalAmount = CAmount::FromRaw(1000000);
  doc->SetNumber("K/1");
  std::vector<std::unique_ptr<ReportDocument>> docs;
  docs.push_back(std::move(doc));
  ASSERT_TRUE(GetReportDocumentService()->PostDocuments(firm, regkind::kBook, docs));
  // Filled in the order of the two calls, the window's title first, so the final comparison also
  // tells which way produced which title.
  std::vector<std::string> subtitles;
  ReportShowHandler oldShow =
      SetReportShowHandler([&](ReportContent content) { subtitles.push_back(content.subtitle); });
  // The dates of November, every kind of event, the entered documents.
  auto choose = [](QDialog& d) {
    auto& sel = dynamic_cast<CSelDlg&>(d);
    sel.FromCombo()->SetDate(CDate(2023, 11, 1));
    sel.ToCombo()->SetDate(CDate(2023, 11, 30));
    // A click emits clicked() as a user's choice does; setChecked() would emit only toggled().
    sel.SourceRadio(0)->click();
    for (int c = 0; c < selclass::kCount; ++c) sel.ClassBox(c)->setChecked(true);
    sel.OnCommand(IDOK);
  };

  CFrmDocuments* window = Open(firm, 2023, 11, regkind::kBook);
  ASSERT_NE(window, nullptr);
  {
    // Each driver has a block of its own, so the first is gone before the second takes over the
    // dialogs.
    ScopedModalDriver driver({choose});
    window->OnCommand(doccmd::kRegisterExtract);
  }
  // The firm list has no documents window to ask, so the call itself carries the firm, year, month
  // and register kind. The record is passed by pointer and must outlive the call.
  FirmCall call;
  call.row.id = firm;
  call.record = &record;
  call.year = 2023;
  call.month = 11;
  call.registerKind = regkind::kBook;
  {
    ScopedModalDriver driver({choose});
    EXPECT_TRUE(CallFirmOperation(firmcmd::kRegisterExtract, call));
  }
  SetReportShowHandler(oldShow);
  EXPECT_EQ(subtitles, (std::vector<std::string>{window->Title(), "Pełna Nazwa sp. z o.o."}));
}

}  // namespace
