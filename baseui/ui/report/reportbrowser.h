#pragma once

#include <QString>
#include <functional>

#include "base/report/reportcontent.h"
#include "baseui/report/export/reportlayout.h"
#include "baseui/ui/browser/browser.h"

// Command ids of the report window, with their designed numbers.
inline constexpr int ID_REPORT_PDF = 42004;
inline constexpr int ID_REPORT_TEXT = 42005;
inline constexpr int ID_REPORT_ODS = 42006;
inline constexpr int ID_REPORT_EXCEL = 42007;
inline constexpr int ID_REPORT_BOOK_SUMMARY = 42165;
inline constexpr int ID_REPORT_BOOK_ALL = 42166;
inline constexpr int ID_REPORT_CUT_ROW = 57635;
inline constexpr int ID_REPORT_CLOSE = 57602;
inline constexpr unsigned IDR_REPORT_MENU = 409;
inline constexpr unsigned IDR_REPORT_ROW_MENU = 16393;

namespace report {

class Browser;

// A column of the report grid: the cell of its definition formatted by kind.
class Column : public CColumn2 {
 public:
  Column(const Browser& owner, int index, bool checkMark);
  int GetKind() const override { return checkMark_ ? 1 : 0; }
  std::string GetText() const override;
  int GetIndex() const { return index_; }

 private:
  const Browser& owner_;
  int index_;
  bool checkMark_;
};

// The report grid: a browser whose records are the report's rows in memory,
// followed by the totals row when a column is summed. It owns the report's
// content and carries out the report window's commands.
class Browser : public CBrowser {
  Q_OBJECT
 public:
  explicit Browser(ReportContent content);
  ~Browser() override;

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void EditCurrent() override;
  void AfterFill() override;

  // The report window's commands (menu 409), for the frame and the dialog.
  void OnReportCommand(int id);
  bool IsReportCommandEnabled(int id, bool inDialog) const;

  void ExportPdf();
  void ExportText();
  void ExportOds();
  void ExportExcel();
  void CutCurrentRow();
  void BookSummary();
  void BookAll();

  // The row at the current position (a data row or the totals row), or null.
  const ReportRow* CurrentRow() const;
  bool IsDataRow() const { return position_ >= 0 && position_ < DataRowCount(); }
  int DataRowCount() const { return static_cast<int>(content_.rows.size()); }
  int RowCount() const { return DataRowCount() + (hasTotals_ ? 1 : 0); }
  int GetPosition() const { return position_; }
  const ReportRow* GetTotals() const { return hasTotals_ ? &totals_ : nullptr; }
  const ReportContent& Content() const { return content_; }
  ReportContent& Content() { return content_; }

  // The columns as shown now, for the exports.
  ReportLayout CurrentLayout() const;
  // "%d / %d": position + 1 and the number of data rows.
  QString CounterText() const;
  // Where the counter goes (the frame's subtitle bar or the dialog's static).
  std::function<void(const QString&)> counterSink;

 protected:
  bool OnCreate() override;

 private:
  ReportContent content_;
  bool hasTotals_ = false;
  ReportRow totals_;
  int position_ = 0;
  int savedPosition_ = 0;
};

}  // namespace report
