#include "baseui/ui/report/reportbrowser.h"

#include <QGuiApplication>
#include <algorithm>
#include <ctime>

#include "base/app/apphelpers.h"
#include "base/app/browser.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdocumentservice.h"
#include "base/settings/profiles.h"
#include "baseui/report/export/odsexport.h"
#include "baseui/report/export/pdfexport.h"
#include "baseui/report/export/textexport.h"
#include "baseui/report/export/xlsxexport.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/report/bookdlg.h"
#include "baseui/ui/report/docdatedlg.h"

namespace report {

namespace {

class ReportWaitCursor {
 public:
  ReportWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ReportWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

bool HasRowTag(const ReportRow* row) { return row && !row->empty() && !row->back().IsEmpty(); }

// A column shows check marks when every row with cells has one in it.
bool IsCheckMarkColumn(const ReportContent& c, int j) {
  bool any = false;
  for (const auto& row : c.rows) {
    if (row->empty()) continue;
    if (j >= static_cast<int>(row->size()) || (*row)[j].GetKind() != kCellCheck) return false;
    any = true;
  }
  return any;
}

PackedDate LocalDateOf(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return MakePackedDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

Column::Column(const Browser& owner, int index, bool checkMark)
    : owner_(owner), index_(index), checkMark_(checkMark) {}

std::string Column::GetText() const {
  const ReportRow* row = owner_.CurrentRow();
  if (!row || index_ >= static_cast<int>(row->size()) ||
      index_ >= owner_.Content().GetColumnCount()) {
    return {};
  }
  return (*row)[index_].Format(owner_.Content().columns[index_].decimals);
}

Browser::Browser(ReportContent content) : content_(std::move(content)) {
  if (!HasMenuResource(IDR_REPORT_ROW_MENU)) {
    RegisterMenuResource(
        IDR_REPORT_ROW_MENU,
        {{0, QStringLiteral("Raport"), {{ID_LIST_EDIT, QStringLiteral("Edytuj"), {}}}}});
  }
  rowMenuId = IDR_REPORT_ROW_MENU;
  layoutSaving = !content_.noSavedLayout;
  fitTitles = false;
  hasTotals_ = content_.HasTotals();
  if (hasTotals_) totals_ = MakeTotalsRow(content_);
}

Browser::~Browser() = default;

bool Browser::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  for (int j = 0; j < content_.GetColumnCount(); ++j) {
    const ReportColumn& def = content_.columns[j];
    AdoptColumn(std::make_unique<Column>(*this, j, IsCheckMarkColumn(content_, j)),
                static_cast<unsigned>(j), def.title, def.width * 4 + 2, def.align ? 1 : 0);
  }
  return true;
}

const ReportRow* Browser::CurrentRow() const {
  if (position_ >= 0 && position_ < DataRowCount()) return content_.rows[position_].get();
  if (hasTotals_ && position_ == DataRowCount()) return &totals_;
  return nullptr;
}

bool Browser::SaveBookmark() {
  savedPosition_ = position_;
  return true;
}

bool Browser::RestoreBookmark() {
  position_ = savedPosition_;
  return true;
}

bool Browser::IsPositionValid() {
  if (position_ >= 0 && position_ < RowCount()) return true;
  return position_ < 0 ? GoFirst() : GoLast();
}

bool Browser::GoFirst() {
  position_ = 0;
  return RowCount() > 0;
}

bool Browser::GoLast() {
  position_ = RowCount() - 1;
  return RowCount() > 0;
}

bool Browser::GoPrev() {
  --position_;
  return position_ >= 0 && position_ < RowCount();
}

bool Browser::GoNext() {
  ++position_;
  return position_ >= 0 && position_ < RowCount();
}

QString Browser::CounterText() const {
  return QStringLiteral("%1 / %2").arg(position_ + 1).arg(DataRowCount());
}

void Browser::AfterFill() {
  if (content_.showCounter && counterSink) counterSink(CounterText());
}

void Browser::EditCurrent() {
  const ReportRow* row = CurrentRow();
  if (!IsDataRow() || !HasRowTag(row)) {
    MsgBox(
        "Edycja jest niemożliwa, bo brak informacji któremu dokumentowi odpowiada bieżąca "
        "pozycja");
    return;
  }
  const ReportCell& tag = row->back();
  if (tag.GetKind() != kCellInt || tag.GetInt() == 0 || content_.editorModeA == 0) return;
  ReportDocumentService* service = GetReportDocumentService();
  if (!service) return;
  std::unique_ptr<ReportDocument> saved;
  auto result = service->EditDocument(content_.objectId, tag.GetInt(), content_.editorModeA,
                                      content_.editorModeB, content_.editorModeC, &saved);
  if (result == ReportDocumentService::EditResult::NoFirm) {
    MsgBoxId(61230);
    return;
  }
  if (result != ReportDocumentService::EditResult::Saved) return;
  if (!content_.fillCallback || !saved) {
    MsgBox(
        "Zmiany wprowadzone w dokumencie będą widoczne w raporcie dopiero po jego ponownym "
        "utworzeniu",
        MB_ICONWARNING);
    return;
  }
  ReportRow& cells = *content_.rows[position_];
  if (hasTotals_) ApplyRowToTotals(content_, cells, totals_, -1);
  for (int j = 0; j < content_.GetColumnCount() && j < static_cast<int>(cells.size()); ++j) {
    cells[j].SetEmpty();
  }
  content_.fillCallback(*saved, cells.data(), content_.GetColumnCount());
  if (hasTotals_) ApplyRowToTotals(content_, cells, totals_, 1);
  Refill();
}

void Browser::CutCurrentRow() {
  if (!IsDataRow()) return;
  const ReportRow& row = *content_.rows[position_];
  if (hasTotals_ && !row.empty()) ApplyRowToTotals(content_, row, totals_, -1);
  content_.rows.erase(content_.rows.begin() + position_);
  Refill();
}

void Browser::BookSummary() {
  ReportDocumentService* service = GetReportDocumentService();
  if (!service || content_.bookEntries.empty() || content_.editorModeA == 0) return;
  if (content_.bookEntries.size() == 1) {
    if (!content_.bookingText.empty()) MsgBox(content_.bookingText, MB_ICONWARNING);
    service->PostDocument(content_.objectId, *content_.bookEntries[0].document,
                          content_.editorModeA, content_.editorModeB, content_.editorModeC);
    return;
  }
  BookDlg dialog(content_, this);
  dialog.DoModal();
}

void Browser::BookAll() {
  ReportDocumentService* service = GetReportDocumentService();
  if (!service || content_.documents.empty() || content_.editorModeA == 0) return;
  if (MsgBox("Zarejestrowane zostanie (bez dalszych pytań) po jednym dokumencie dla każdej "
             "pozycji raportu",
             MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
    return;
  }
  const ReportDocument& first = *content_.documents.front();
  if (first.HasPurchaseRestriction() && first.GetYear() < 2013) {
    MsgBox("Ta operacja nie może być wykonana dla nabyć sprzed roku 2013");
    return;
  }
  if (!service->PostDocuments(content_.objectId, content_.editorModeA, content_.documents)) {
    return;
  }
  content_.documents.clear();
  MsgBoxTimed("Dokumenty zarejestrowano pomyślnie", 1200);
}

ReportLayout Browser::CurrentLayout() const {
  ReportLayout layout;
  layout.averageCharWidth = GetListAverageCharWidth();
  for (int j = 0; j < GetColumnCount(); ++j) {
    const auto* c = static_cast<const Column*>(GetColumn(j));
    layout.columns.push_back({c->GetIndex(), c->width});
  }
  return layout;
}

void Browser::ExportPdf() {
  ReportPdfOptions options;
  if (ReportDateMode(content_.flags) == 3) {
    DocDateDlg dialog(LocalDateOf(content_.createdAt), this);
    if (dialog.DoModal() != IDOK) return;
    options.issueDate = dialog.GetDate();
  }
  options.author = GetLoggedUserName();
  // The resolver answers empty while "Chroń hasłami" is off.
  options.password = GetReportObjectName(content_.ofOwner, content_.objectId);
  options.alternateItems = IsAlternateItems();
  ExportReportPdf(content_, CurrentLayout(), options);
}

void Browser::ExportText() {
  std::optional<std::string> path = AskSaveFileName(
      this, content_.name, "txt", "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*||");
  if (path) ExportReportText(*path, content_);
}

void Browser::ExportOds() {
  ReportExportContext context;
  {
    ReportWaitCursor wait;
    context.layout = CurrentLayout();
    context.userName = GetLoggedUserName();
  }
  std::optional<std::string> path = AskSaveFileName(
      this, content_.name, "ods", "Arkusze kalkulacyjne OpenDocument (*.ods)|*.ods||");
  if (!path) return;
  bool ok;
  {
    ReportWaitCursor wait;
    ok = ExportReportOds(*path, content_, context);
  }
  if (ok) OpenInBrowser(*path);
}

void Browser::ExportExcel() {
  ReportWaitCursor wait;
  LoadReportIntoSpreadsheet(content_, CurrentLayout());
}

void Browser::OnReportCommand(int id) {
  switch (id) {
    case ID_REPORT_PDF:
      ExportPdf();
      break;
    case ID_REPORT_TEXT:
      ExportText();
      break;
    case ID_REPORT_ODS:
      ExportOds();
      break;
    case ID_REPORT_EXCEL:
      ExportExcel();
      break;
    case ID_REPORT_BOOK_SUMMARY:
      BookSummary();
      break;
    case ID_REPORT_BOOK_ALL:
      BookAll();
      break;
    case ID_LIST_EDIT:
      EditCurrent();
      break;
    case ID_REPORT_CUT_ROW:
      if (IsReportCommandEnabled(ID_REPORT_CUT_ROW, false)) CutCurrentRow();
      break;
    default:
      OnCommand(id);
      break;
  }
}

bool Browser::IsReportCommandEnabled(int id, bool inDialog) const {
  bool rows = GetFilled() > 0;
  switch (id) {
    case ID_REPORT_PDF:
    case ID_REPORT_TEXT:
    case ID_REPORT_ODS:
    case ID_REPORT_EXCEL:
      return !inDialog || rows;
    case ID_REPORT_BOOK_SUMMARY:
      return !content_.bookEntries.empty() && GetReportDocumentService();
    case ID_REPORT_BOOK_ALL:
      return !content_.documents.empty() && GetReportDocumentService();
    case ID_LIST_EDIT:
      return rows && HasRowTag(CurrentRow()) && IsDataRow();
    case ID_REPORT_CUT_ROW:
      return content_.bookEntries.empty() && content_.documents.empty() && DataRowCount() >= 2 &&
             IsDataRow();
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
      return rows;
    default:
      return true;
  }
}

}  // namespace report
