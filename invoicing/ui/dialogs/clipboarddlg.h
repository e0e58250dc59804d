#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dates/date.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/ui/controls/columnlist.h"
#include "platform/dao/dao.h"

class CDateCombo;
class DropList;
class FirmRecord;
class QPushButton;

// The documents of the clipboard in the dialog, sorted by NIP, buyer name or
// number.
class ClipboardListBox : public ColumnListBox {
  Q_OBJECT
 public:
  explicit ClipboardListBox(QWidget* parent = nullptr);
  std::vector<std::unique_ptr<ClipInvoice>> items;
  int order = 0;
  // Sorts and shows the items, keeping the selected document selected.
  void Refill();
  void PaintItem(QPainter& painter, const QRect& rect, int row, bool selected) override;
};

// "Schowek faktur" (template 253): the clipboard's documents, removed one by
// one or all, issued again with a date or sent to KSeF as a batch.
class ClipboardDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 253;
  enum Result { kIssue = 100, kSend = 101 };

  ClipboardDlg(std::int32_t firmId, std::string series, bool monthly, CDate first, CDate last,
               platform::dao::CdbDatabase& db, QWidget* parent = nullptr);
  ~ClipboardDlg() override;

  CDate IssueDate() const { return issueDate_; }
  bool Monthly() const { return monthly_; }
  ClipboardListBox* List() const { return list_; }
  CDateCombo* DateCombo() const { return date_; }
  DropList* OrderCombo() const { return orderCombo_; }

  void RemoveCurrent();
  void RemoveAll();
  void Issue();
  void Send();

 protected:
  bool OnInitDialog() override;
  void done(int result) override;

 private:
  void UpdateButtons();

  std::int32_t firmId_;
  std::string series_;
  bool monthly_;
  CDate first_;
  CDate last_;
  platform::dao::CdbDatabase& db_;
  CDate issueDate_;
  ClipboardListBox* list_;
  DropList* orderCombo_;
  CDateCombo* date_;
  QPushButton* removeOne_;
  QPushButton* removeAll_;
  QPushButton* issue_;
  QPushButton* send_;
};

// Command 32863: the dialog, then the issuing or the batch; true when the
// window is to be refreshed.
bool OpenInvoiceClipboard(std::int32_t firmId, FirmRecord& firm, const std::string& series, bool monthly,
                          const CDate& first, const CDate& last, platform::dao::CdbDatabase& db, QWidget* parent);
