#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/browser/listbox.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "documents/vouchers/vouchers.h"
#include "firms/ui/recordbrowser.h"

class CDateCombo;
class CNumEdit;
class ComboBox;
class DropList;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The item list of a voucher: the items and a last row "Nowa pozycja...".
class CDwListBox : public ListBox {
  Q_OBJECT
 public:
  explicit CDwListBox(QWidget* parent = nullptr);
  void SetItems(const std::vector<VoucherItem>& items);
  const std::vector<VoucherItem>& Items() const { return items_; }
  std::vector<VoucherItem>& MutableItems() { return items_; }
  bool IsPlaceholder(int row) const { return row == static_cast<int>(items_.size()); }
  void Refill(int select);
  QString CellText(int row, int column) const;
  // The column edges (pixels from the list's left edge), from the headers.
  std::vector<std::pair<int, int>> columns;

  std::function<void()> onNew, onEdit, onDelete;
  void OnNew() override {
    if (onNew) onNew();
  }
  void OnEdit() override {
    if (onEdit) onEdit();
  }
  void OnDelete() override {
    if (onDelete) onDelete();
  }

 private:
  std::vector<VoucherItem> items_;
};

// "Pozycja dowodu wewnętrznego" (dialog 947): one item.
class CDwItemDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 947;
  CDwItemDlg(std::int32_t firmId, int accountKind, QWidget* parent = nullptr);
  ~CDwItemDlg() override;

  VoucherItem item;
  QString ValueText() const;
  void ApplyTemplate(const VoucherTemplate& t);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowValue();
  std::int32_t firmId_;
  int accountKind_;
  bool changed_ = false;
  QPlainTextEdit* description_ = nullptr;
  CNumEdit* price_ = nullptr;
  CNumEdit* quantity_ = nullptr;
  QLabel* value_ = nullptr;
  ComboBox* unit_ = nullptr;
  QLineEdit* account_ = nullptr;
};

// "Dowód wewnętrzny" (dialog 946): a voucher and its items. Mode 0 new, 1 a
// copy of the current voucher, 2 the current voucher edited. On OK the row
// is written to the table (a duplicate number refused with "Jest już
// dokument o numerze %1").
class CDwDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 946;
  CDwDlg(std::int32_t firmId, int year, platform::dao::CdbRecordset& table, int mode,
         QWidget* parent = nullptr);
  ~CDwDlg() override;

  InternalVoucher voucher;
  std::vector<VoucherItem> items;
  CDwListBox* List() const { return list_; }
  void EditRow();
  void DeleteRow();
  QString TotalText() const;
  // The total and the common account from the items shown.
  void Recompute();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnDateChange();
  bool Save();

  std::int32_t firmId_;
  int year_;
  platform::dao::CdbRecordset& table_;
  int mode_;
  bool changed_ = false;
  bool itemsChanged_ = false;
  PackedDate shownDate_ = 0;
  CDateCombo* date_ = nullptr;
  CNumEdit* number_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  DropList* kind_ = nullptr;
  QLineEdit* comment1_ = nullptr;
  QLineEdit* comment2_ = nullptr;
  CDwListBox* list_ = nullptr;
  QLabel* total_ = nullptr;
};

// The browser of the voucher item templates.
class CDwiLkpBro : public RecordBrowser {
  Q_OBJECT
 public:
  explicit CDwiLkpBro(std::int32_t firmId);
  VoucherTemplate current;

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  std::int32_t firmId_;
  DbRef ref_;
};

// "Przedmioty dowodów wewnętrznych" (dialog 948): the templates, found by
// their code, added, edited, deleted and chosen.
class CDwiLkpDlg : public BrowserPickDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 948;
  CDwiLkpDlg(std::int32_t firmId, bool choosing, QWidget* parent = nullptr);
  ~CDwiLkpDlg() override;

  VoucherTemplate chosen;
  CDwiLkpBro* TemplateBrowser() const { return browser_; }
  void NewTemplate();
  void EditTemplate();
  void DeleteTemplate();

 protected:
  void AddExtraControls(class QVBoxLayout* layout) override;
  void OnOK() override;

 private:
  std::int32_t firmId_;
  bool choosing_;
  CDwiLkpBro* browser_;
};

// "Przedmiot dowodów wewnętrznych" (dialog 949): one template, written into
// the table on OK.
class CDwiTemplateDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 949;
  CDwiTemplateDlg(bool isNew, std::int32_t firmId, platform::dao::CdbRecordset& table,
                  QWidget* parent = nullptr);
  ~CDwiTemplateDlg() override;

  VoucherTemplate value;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool isNew_;
  std::int32_t firmId_;
  platform::dao::CdbRecordset& table_;
  QLineEdit* code_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  ComboBox* unit_ = nullptr;
  CNumEdit* price_ = nullptr;
  CNumEdit* quantity_ = nullptr;
  QLineEdit* account_ = nullptr;
};
