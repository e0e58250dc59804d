#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "base/dates/date.h"
#include "baseui/ui/browser/browser2.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "invoicing/window/invoicelist.h"
#include "platform/dao/dao.h"

// What the invoice window holds for its whole life and hands to its commands
// and dialogs: the firm, its record and logo, the series with its numbering
// mode, the year and the range shown.
struct InvoiceWindowContext {
  std::int32_t firmId = 0;
  FirmRecord firm;
  FirmLogo logo;
  std::string series;
  bool monthly = false;
  int year = 0;
  CDate from;
  CDate to;
};

// The invoice browser: the documents of one firm, series and range, in the
// order of index DateNr (series, issue date, number), twelve columns.
class InvBro : public CBrowser2 {
  Q_OBJECT
 public:
  explicit InvBro(InvoiceWindowContext& context);
  ~InvBro() override;

  // The window's database and its three tables: Invoice on DateNr, sesh on
  // sesh_no and prev_adv on ord. False (shown) when they cannot be opened.
  bool OpenTables();
  platform::dao::CdbDatabase* Database() const { return db_.GetDatabase(); }
  platform::dao::CdbRecordset& Invoices() { return invoice_; }
  platform::dao::CdbRecordset& Sessions() { return sesh_; }
  platform::dao::CdbRecordset& PreviousAdvances() { return prevAdv_; }
  InvoiceWindowContext& Context() { return context_; }

  // The current row (read when the cursor reaches it); null when the range
  // is empty.
  const InvoiceRowState* CurrentRow() const { return hasRows_ ? &row_ : nullptr; }
  const InvoiceRowState& Row() const { return row_; }
  bool HasRows() const { return hasRows_; }
  // Re-reads the range and keeps the cursor on the current document when it
  // is still there.
  void RefillRows();
  // Puts the cursor on the document when it lies in the range.
  bool ShowDocument(std::int32_t id);

  // The periodic receipt fetch every interval minutes (0: none).
  void StartReceiptTimer(int minutes);
  bool ReceiptTimerActive() const { return timer_.isActive(); }
  std::function<void()> onTimer;
  std::function<void()> onEdit;

  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override;
  void EditCurrent() override;
  void OnNoRows() override;
  void AfterFill() override;
  unsigned char GetRowMarking() override;
  platform::dao::CdbRecordset* GetRecordset() override { return opened_ ? &invoice_ : nullptr; }

 protected:
  bool OnCreate() override;

 private:
  bool InRange();
  std::string RowSeries();
  CDate RowDate();

  InvoiceWindowContext& context_;
  DbRef db_;
  platform::dao::CdbRecordset invoice_;
  platform::dao::CdbRecordset sesh_;
  platform::dao::CdbRecordset prevAdv_;
  bool opened_ = false;
  bool noMatch_ = false;
  bool hasRows_ = false;
  InvoiceRowState row_;
  QTimer timer_;
};
