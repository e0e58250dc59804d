#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "payroll/contracts/contractlist.h"

class QComboBox;
class QPushButton;

// The entries of the list, browsed by index.
class CtBro : public CBrowser {
  Q_OBJECT
 public:
  explicit CtBro(std::vector<ContractListEntry>& entries) : entries_(entries) {}
  const ContractListEntry* Current() const;
  // Enter or a double click on a row.
  std::function<void()> onEditCurrent;
  void EditCurrent() override {
    if (onEditCurrent) onEditCurrent();
  }

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;

 protected:
  bool OnCreate() override;

 private:
  int Count() const { return static_cast<int>(entries_.size()); }
  std::vector<ContractListEntry>& entries_;
  int pos_ = 0;
  int bookmark_ = 0;
};

// "Wykaz umów" (786): the firm's bills of a month, by number or by name;
// "Przeskocz" (disabled while the list is empty) ends with the entry chosen.
class CWykazUmowDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 786;
  CWykazUmowDlg(const std::string& firmName, std::vector<ContractListEntry> entries, QWidget* parent = nullptr);
  ~CWykazUmowDlg() override;

  const ContractListEntry* Chosen() const { return list_->Current(); }
  CtBro* List() const { return list_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Sort(bool byName);
  std::string firmName_;
  std::vector<ContractListEntry> entries_;
  CtBro* list_;
  QWidget* frame_ = nullptr;
  QComboBox* order_ = nullptr;
  QPushButton* jump_ = nullptr;
};

// Command 42050 of the firm list for the firm and month: the list, and on
// "Przeskocz" the contracts window of the entry's employee at that bill.
void ShowContractList(std::int32_t firmId, const std::string& firmName, int year, int month);
