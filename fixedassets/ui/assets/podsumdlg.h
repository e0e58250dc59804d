#pragma once

#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/month.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/assets/writeoffs.h"
#include "platform/dao/dao.h"

class CDayCombo;
class CMonthCombo;
class QLabel;
class QLineEdit;
class QPushButton;

// "Podsumowanie odpisów za okres" (873): a range of months of one year.
class CRangeInput : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 873;
  // With a month both start at it and "Do:" is fixed; without one both
  // start at the month before the current one.
  explicit CRangeInput(const CMonth& month, QWidget* parent = nullptr);
  CMonth start;
  CMonth end;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool fixedEnd_;
  CMonthCombo* from_;
  CMonthCombo* to_;
};

// The entries of a voucher, ordered by asset number, ticked to be included
// (every item at first; a click toggles it).
class COdpisListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit COdpisListBox(QWidget* parent = nullptr);
  void SetEntries(const COdpisList& entries);
  // The ticked entries in list order.
  std::vector<const OdpisEntry*> Ticked() const;
  const std::vector<const OdpisEntry*>& Entries() const { return entries_; }
  // The headings whose extents give the columns.
  void SetHeadings(std::vector<QWidget*> headings) { headings_ = std::move(headings); }
  std::vector<std::pair<int, int>> Columns() const;

 private:
  std::vector<const OdpisEntry*> entries_;
  std::vector<QWidget*> headings_;
};

// "Podsumowanie odpisów amortyzacyjnych" (872): the entries of a write-off
// summary, printed as an internal voucher or booked into the tax book.
// Booking is offered only when the firm keeps the tax book in the voucher's
// year; when the income-tax periods cannot be read it stays off.
class CDlgPodsum : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 872;
  static constexpr int kPrint = 1097;
  static constexpr int kBook = 1098;

  CDlgPodsum(std::int32_t firmId, const CMonth& voucherMonth, const COdpisList& entries,
             const std::string& firmName, const std::string& caption, QWidget* parent = nullptr);

  void OnCommand(int id) override;
  COdpisListBox* List() const { return list_; }
  CAmount Total() const { return total_; }
  bool MayBook() const { return mayBook_; }
  PackedDate VoucherDate() const;

 protected:
  bool OnInitDialog() override;

 private:
  void UpdateTotal();
  void Print();
  void Book();

  std::int32_t firmId_;
  CMonth month_;
  const COdpisList& entries_;
  std::string firmName_;
  std::string caption_;
  CAmount total_;
  bool mayBook_ = false;
  QLineEdit* number_;
  CDayCombo* day_;
  COdpisListBox* list_;
  QLabel* totalText_;
  QPushButton* print_;
  QPushButton* book_;
};

// The two summaries of a firm's write-offs: with the empty month the user
// chooses the month (the range); with a month (the documents window's) it
// is the month booked in. Nothing found is told; otherwise the summary
// dialog shows the entries.
void RunOneOffSummary(std::int32_t firmId, platform::dao::CdbDatabase& db,
                      const std::string& firmName, const CMonth& month, QWidget* parent);
void RunMultiPeriodSummary(std::int32_t firmId, platform::dao::CdbDatabase& db,
                           const std::string& firmName, const CMonth& month, QWidget* parent);
