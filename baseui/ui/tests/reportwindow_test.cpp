#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/report/reportdata.h"
#include "base/report/reportdocumentservice.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/report/repdlg.h"
#include "baseui/ui/report/reportbrowser.h"
#include "baseui/ui/report/reportframe.h"
#include "baseui/ui/report/reportwindow.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

namespace {

class Doc : public ReportDocument {
 public:
  Doc(long id, int year = 2024, bool restricted = false)
      : id_(id), year_(year), restricted_(restricted) {}
  std::unique_ptr<ReportDocument> Clone() const override { return std::make_unique<Doc>(*this); }
  long GetId() const override { return id_; }
  std::string GetLabelText() const override { return "Dokument " + std::to_string(id_); }
  int GetYear() const override { return year_; }
  bool HasPurchaseRestriction() const override { return restricted_; }

 private:
  long id_;
  int year_;
  bool restricted_;
};

class FakeService : public ReportDocumentService {
 public:
  EditResult EditDocument(long firmId, long documentId, int modeA, int, int,
                          std::unique_ptr<ReportDocument>* saved) override {
    edits.push_back({firmId, documentId, modeA});
    if (editResult == EditResult::Saved) *saved = std::make_unique<Doc>(documentId);
    return editResult;
  }
  void PostDocument(long, const ReportDocument& d, int, int, int) override {
    posted.push_back(d.GetId());
  }
  bool PostDocuments(long, int, const std::vector<std::unique_ptr<ReportDocument>>& docs) override {
    for (const auto& d : docs) posted.push_back(d->GetId());
    return true;
  }
  struct Edit {
    long firm, document;
    int modeA;
  };
  std::vector<Edit> edits;
  std::vector<long> posted;
  EditResult editResult = EditResult::Saved;
};

// A report of `rows` rows: a number, an amount of 100 * (i + 1) (summed) and
// the row tag i + 1.
void Build(ReportData& d, int rows) {
  d.title = "Rejestr";
  d.subtitle = "Firma";
  d.footnote = "Stopka";
  d.showCounter = true;
  d.AddColumn("Nr", 10, 0, 0, 0);
  d.AddColumn("Kwota", 12, 1, 1, 2);
  for (int i = 0; i < rows; ++i) {
    d.AddRow();
    d.AddText("Poz. " + std::to_string(i + 1));
    d.AddAmount(CAmount::FromParts(100 * (i + 1), 0));
    d.SetRowTag(i + 1);
  }
}

class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetNumberFormatSettings(ScopedNumberFormat::Polish());
    SetUserSettingsPath(dir_.file("settings.ini"));
    window_ = std::make_unique<QMainWindow>();
    window_->resize(900, 700);
    area_ = new QMdiArea;
    window_->setCentralWidget(area_);
    toolbar_ = window_->addToolBar(QStringLiteral("main"));
    for (int id : {ID_TOOLBAR_PRINT, 1, ID_TOOLBAR_WORK_MONTH}) {
      QAction* a = toolbar_->addAction(QString::number(id));
      a->setData(id);
    }
    window_->show();
    SetMainWindow(window_.get());
    SetMdiArea(area_);
    SetMainToolBar(toolbar_);
    InstallReportWindow();
  }
  void TearDown() override {
    for (CChildFrame* f : GetChildFrames()) delete f;
    SetMdiArea(nullptr);
    SetMainToolBar(nullptr);
    SetMainWindow(nullptr);
    SetReportShowHandler({});
    SetReportDocumentService(nullptr);
    SetUserSettingsPath({});
    SetNumberFormatSettings(saved_);
  }

  report::Frame* Show(ReportData& d, const std::string& name = "rejestr", long id = 4) {
    d.Show(name, false, id, 0);
    auto frames = GetChildFrames(CChildFrame::kReport);
    return frames.empty() ? nullptr : static_cast<report::Frame*>(frames.back());
  }

  std::vector<int> ToolIds() const {
    std::vector<int> ids;
    for (QAction* a : toolbar_->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
    return ids;
  }

  kalder::testing::TempDir dir_;
  NumberFormatSettings saved_ = GetNumberFormatSettings();
  std::unique_ptr<QMainWindow> window_;
  QMdiArea* area_ = nullptr;
  QToolBar* toolbar_ = nullptr;
};

}  // namespace

TEST_F(ReportWindowTest, TotalsRowAndCounterOfTheFrame) {
  ReportData d;
  Build(d, 10);
  report::Frame* f = Show(d);
  ASSERT_NE(f, nullptr);
  report::Browser* b = f->GetBrowser();
  EXPECT_EQ(b->RowCount(), 11);
  EXPECT_EQ(f->GetSubtitleText(), QStringLiteral("Firma"));
  EXPECT_EQ(f->GetFootnoteText(), QStringLiteral("Stopka"));
  EXPECT_EQ(f->GetCounterText(), QStringLiteral("1 / 10"));
  b->ShowLast();
  EXPECT_EQ(f->GetCounterText(), QStringLiteral("11 / 10"));
  int last = b->GetFilled();
  EXPECT_EQ(b->GetCellText(last, 0), QStringLiteral("Razem"));
  EXPECT_EQ(b->GetCellText(last, 1).toStdString(), "5\u00A0500,00");
  EXPECT_TRUE(QString::fromStdString(f->GetTitle()).startsWith("Rejestr"));
  EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Rejestr  [")));

  // Cutting a row takes its amount out of the total; not on the totals row.
  EXPECT_FALSE(f->IsCommandEnabled(ID_REPORT_CUT_ROW));
  b->ShowFirst();
  EXPECT_TRUE(f->IsCommandEnabled(ID_REPORT_CUT_ROW));
  f->OnCommand(ID_REPORT_CUT_ROW);
  EXPECT_EQ(b->DataRowCount(), 9);
  EXPECT_EQ(b->GetTotals()->at(1).GetAmount(), CAmount::FromParts(5400, 0));
  EXPECT_EQ(b->GetCellText(1, 0), QStringLiteral("Poz. 2"));
}

TEST_F(ReportWindowTest, ReportWithoutSumsHasNoTotalsRow) {
  ReportData d;
  d.AddColumn("Nr", 10, 0, 0, 0);
  d.AddColumn("Kwota", 12, 1, 0, 2);
  d.AddRow();
  d.AddText("a");
  report::Frame* f = Show(d);
  EXPECT_EQ(f->GetBrowser()->RowCount(), 1);
  EXPECT_EQ(f->GetBrowser()->GetTotals(), nullptr);
}

TEST_F(ReportWindowTest, EditingNeedsARowTagAndTheDocumentRegister) {
  ReportData d;
  Build(d, 3);
  d.AddRow();
  d.AddText("bez dokumentu");
  d.SetBookingOptions(1, 0, 1);
  report::Frame* f = Show(d);
  report::Browser* b = f->GetBrowser();
  FakeService service;
  SetReportDocumentService(&service);
  {
    ScopedMsgBoxAnswers box;
    b->ShowLast();  // the totals row
    b->EditCurrent();
    b->LineUp();  // the row without a tag
    EXPECT_FALSE(f->IsCommandEnabled(ID_LIST_EDIT));
    b->EditCurrent();
    ASSERT_EQ(box.asked().size(), 2u);
    EXPECT_EQ(box.asked()[0].text,
              "Edycja jest niemożliwa, bo brak informacji któremu dokumentowi odpowiada bieżąca "
              "pozycja");
  }
  b->ShowFirst();
  {
    ScopedMsgBoxAnswers box;
    f->OnCommand(ID_LIST_EDIT);  // no fill callback: the row stays stale and says so
    ASSERT_EQ(box.asked().size(), 1u);
    EXPECT_NE(box.asked()[0].text.find("ponownym utworzeniu"), std::string::npos);
  }
  ASSERT_EQ(service.edits.size(), 1u);
  EXPECT_EQ(service.edits[0].firm, 4);
  EXPECT_EQ(service.edits[0].document, 1);

  service.editResult = ReportDocumentService::EditResult::NoFirm;
  ScopedMsgBoxAnswers box;
  b->EditCurrent();
  ASSERT_EQ(box.asked().size(), 1u);
  EXPECT_EQ(box.asked()[0].text, "Brak danych firmy");
}

TEST_F(ReportWindowTest, AnEditedRowIsRebuiltByTheFillCallbackAndTheTotalsFollow) {
  ReportData d;
  Build(d, 2);
  d.SetBookingOptions(1, 0, 1);
  d.Show("rejestr", false, 4, 0, [](const ReportDocument& doc, ReportCell* cells, int) {
    cells[0].SetText("Nowa " + std::to_string(doc.GetId()));
    cells[1].SetAmount(CAmount::FromParts(1000, 0));
  });
  auto* f = static_cast<report::Frame*>(GetChildFrames(CChildFrame::kReport).back());
  FakeService service;
  SetReportDocumentService(&service);
  f->GetBrowser()->EditCurrent();
  EXPECT_EQ(f->GetBrowser()->GetCellText(1, 0), QStringLiteral("Nowa 1"));
  EXPECT_EQ(f->GetBrowser()->GetTotals()->at(1).GetAmount(), CAmount::FromParts(1200, 0));
}

TEST_F(ReportWindowTest, BookingCommandsWaitForTheDocumentRegister) {
  ReportData d;
  Build(d, 2);
  d.AddDocument(Doc(7));
  d.AddDocument(Doc(8));
  d.AddBookEntry(Doc(9), "Podsumowanie");
  d.SetBookingOptions(1, 0, 1, "Uwaga: księgowanie");
  report::Frame* f = Show(d);
  EXPECT_FALSE(f->IsCommandEnabled(ID_REPORT_BOOK_SUMMARY));
  EXPECT_FALSE(f->IsCommandEnabled(ID_REPORT_BOOK_ALL));
  EXPECT_FALSE(f->IsCommandEnabled(ID_REPORT_CUT_ROW));  // booking lists forbid cutting

  FakeService service;
  SetReportDocumentService(&service);
  ASSERT_TRUE(f->IsCommandEnabled(ID_REPORT_BOOK_SUMMARY));
  {
    ScopedMsgBoxAnswers box({IDOK, IDOK, IDOK});
    f->OnCommand(ID_REPORT_BOOK_SUMMARY);
    f->OnCommand(ID_REPORT_BOOK_ALL);
    ASSERT_EQ(box.asked().size(), 3u);
    EXPECT_EQ(box.asked()[0].text, "Uwaga: księgowanie");
    EXPECT_EQ(box.asked()[2].text, "Dokumenty zarejestrowano pomyślnie");
    EXPECT_EQ(box.asked()[2].timeoutMs, 1200u);
  }
  EXPECT_EQ(service.posted, (std::vector<long>{9, 7, 8}));
  EXPECT_FALSE(f->IsCommandEnabled(ID_REPORT_BOOK_ALL));  // the documents were taken

  ReportData old;
  Build(old, 1);
  old.AddDocument(Doc(1, 2012, true));
  old.SetBookingOptions(1, 0, 1);
  report::Frame* g = Show(old, "inny");
  ScopedMsgBoxAnswers box({IDOK, IDOK});
  g->OnCommand(ID_REPORT_BOOK_ALL);
  ASSERT_EQ(box.asked().size(), 2u);
  EXPECT_EQ(box.asked()[1].text, "Ta operacja nie może być wykonana dla nabyć sprzed roku 2013");
  EXPECT_EQ(service.posted.size(), 3u);
}

TEST_F(ReportWindowTest, ASecondReportOfTheSameFirmAsksOnceAndNoKeepsBoth) {
  ReportData a, b, c;
  Build(a, 1);
  Build(b, 1);
  Build(c, 1);
  Show(a);
  {
    ScopedMsgBoxAnswers box({IDNO});
    Show(b);
    ASSERT_EQ(box.asked().size(), 1u);
    EXPECT_EQ(box.asked()[0].text, "Czy zamknąć wcześniejsze takie raporty dla tej firmy?");
  }
  EXPECT_EQ(GetChildFrames(CChildFrame::kReport).size(), 2u);
  {
    ScopedMsgBoxAnswers box({IDYES});
    Show(c);
    EXPECT_EQ(box.asked().size(), 1u);  // asked once for both
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(GetChildFrames(CChildFrame::kReport).size(), 1u);
}

TEST_F(ReportWindowTest, ReportFrameSwapsTheKindButtonsOfTheMainToolbar) {
  ReportData d;
  Build(d, 1);
  Show(d);
  std::vector<int> expected = {ID_TOOLBAR_PRINT,
                               1,
                               ID_REPORT_CUT_ROW,
                               0,
                               ID_REPORT_PDF,
                               ID_REPORT_TEXT,
                               ID_REPORT_ODS,
                               ID_REPORT_EXCEL,
                               0,
                               ID_REPORT_BOOK_SUMMARY,
                               ID_REPORT_BOOK_ALL,
                               0,
                               ID_TOOLBAR_WORK_MONTH};
  EXPECT_EQ(ToolIds(), expected);

  struct Other : CChildFrame {
    int GetWindowKind() const override { return kDocuments; }
  };
  auto* other = new Other;
  ASSERT_TRUE(
      other->CreateFrame("Dokumenty", "Dokumenty firmy o bardzo długiej nazwie, ponad", 717));
  EXPECT_EQ(other->windowTitle(), QStringLiteral("Dokumenty firmy o bardzo długiej na..."));
  // The report's buttons, separators and all, leave with it.
  EXPECT_EQ(ToolIds(), (std::vector<int>{ID_TOOLBAR_PRINT, 1, ID_TOOLBAR_WORK_MONTH}));
}

TEST_F(ReportWindowTest, WhileAModalDialogIsOpenTheReportRunsAsADialog) {
  ReportData d;
  Build(d, 3);
  d.closingMessage = "Raport gotowy";
  window_->setEnabled(false);
  kalder::testing::ScopedModalDriver driver;
  QString counter;
  bool pdfEnabled = false;
  driver.Push([&](QDialog& dlg) {
    auto* rep = qobject_cast<report::RepDlg*>(&dlg);
    ASSERT_NE(rep, nullptr);
    rep->GetBrowser()->LineDown();
    counter = rep->GetCounterText();
    QMenu* menu = rep->GetMenuBar()->actions().front()->menu();
    QMetaObject::invokeMethod(menu, "aboutToShow");  // the user opens the menu
    for (QAction* a : menu->actions()) {
      if (a->data().toInt() == ID_REPORT_PDF) pdfEnabled = a->isEnabled();
    }
    QApplication::processEvents();
    rep->OnCommand(ID_REPORT_CLOSE);
  });
  ScopedMsgBoxAnswers box;
  d.Show("rejestr", false, 4, 0);
  window_->setEnabled(true);
  EXPECT_EQ(counter, QStringLiteral("2 / 3"));
  EXPECT_TRUE(pdfEnabled);
  EXPECT_TRUE(GetChildFrames(CChildFrame::kReport).empty());
  ASSERT_EQ(box.asked().size(), 1u);
  EXPECT_EQ(box.asked()[0].text, "Raport gotowy");
}
