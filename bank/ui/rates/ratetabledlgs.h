#pragma once

#include <QString>
#include <vector>

#include "base/dates/date.h"
#include "baseui/ui/dialogs/basedlg.h"

class QListWidget;
class QPushButton;
class QTableWidget;

// What the two rate-table dialogs share: the dates of the stored tables on
// the left (newest first), the rates of the chosen one on the right, and the
// dialog's own buttons below.
class CRateTableDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr int kDatesId = 10401;
  static constexpr int kRatesId = 10402;

  QListWidget* DateList() const { return dates_; }
  QTableWidget* RateTable() const { return rates_; }
  // The stored dates as listed.
  const std::vector<CDate>& Dates() const { return dateValues_; }
  // Lists the dates again and selects the date (the newest when not listed).
  void ReloadDates(const CDate& select = CDate());

 protected:
  CRateTableDlg(unsigned templateId, const QString& title, const QStringList& columns,
                QWidget* parent);
  bool OnInitDialog() override;
  // The rows of the table of the date.
  virtual std::vector<CDate> ReadDates() = 0;
  virtual std::vector<QStringList> ReadRates(const CDate& date) = 0;
  QPushButton* AddButton(const QString& text, int id);
  CDate SelectedDate() const;

 private:
  void ShowRates();

  QListWidget* dates_;
  QTableWidget* rates_;
  class QHBoxLayout* buttons_;
  std::vector<CDate> dateValues_;
};

// The NBP tables A kept in the main database: "Pobierz..." fetches the tables
// of a date range (with a progress window); "Popraw kurs..." types a rate of
// the chosen table by hand (right "Edycja kursów walut").
class XchgTableDlg : public CRateTableDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1040;
  static constexpr int kFetchId = 10403;
  static constexpr int kEditId = 10404;

  explicit XchgTableDlg(QWidget* parent = nullptr);

  // Fetches the tables of the range into the database; the number fetched,
  // -1 on failure (shown).
  int Fetch(const CDate& from, const CDate& to);
  // Types the rate of the selected currency of the selected table.
  void EditRate();

 protected:
  std::vector<CDate> ReadDates() override;
  std::vector<QStringList> ReadRates(const CDate& date) override;
  void OnCommand(int id) override;
};

// The ECB reference rates kept in the main database, in złoty; "Aktualizuj"
// downloads the last 90 days.
class ECB_TableDlg : public CRateTableDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1041;
  static constexpr int kUpdateId = 10405;

  explicit ECB_TableDlg(QWidget* parent = nullptr);

 protected:
  std::vector<CDate> ReadDates() override;
  std::vector<QStringList> ReadRates(const CDate& date) override;
  void OnCommand(int id) override;
};
