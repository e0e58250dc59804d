#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basepage.h"
#include "firms/periods.h"
#include "firms/suspensions.h"

class CDateCombo;
class CMonthCombo;
class DropList;
class PushBtn;
class QHBoxLayout;
class QSpinBox;
class QTreeWidget;

// A page that edits a list of entries: the list above, the editors of one
// entry below with "&Dodaj", "&Zmień" and "&Usuń". Choosing a row shows it in
// the editors. The list is kept ordered and checked when the page is left.
class EntryListPage : public BasePage {
  Q_OBJECT
 public:
  EntryListPage(const QString& title, const QString& note, QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  PushBtn* AddButton() const { return add_; }
  PushBtn* ChangeButton() const { return change_; }
  PushBtn* RemoveButton() const { return remove_; }
  // The entry at the row into the editors, and the editors as a new entry
  // (false after telling a wrong value).
  void SelectRow(int row);
  bool AddFromEditors() { return TakeEditors(-1); }
  bool ChangeFromEditors(int row) { return TakeEditors(row); }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  virtual QStringList Columns() const = 0;
  virtual int Count() const = 0;
  virtual QStringList RowTexts(int row) const = 0;
  // Builds the editors into the line.
  virtual void CreateEditors(QHBoxLayout* line) = 0;
  virtual void ShowEntry(int row) = 0;
  // Reads the editors into the entry at row (-1 appends); false after telling.
  virtual bool ReadEntry(int row) = 0;
  virtual void RemoveEntry(int row) = 0;
  // Sorts and checks the whole list; the reason and the wrong row.
  virtual std::string CheckAll(int* bad) = 0;

  void Fill(int select = -1);

 private:
  bool TakeEditors(int row);

  QString note_;
  QTreeWidget* list_ = nullptr;
  PushBtn* add_ = nullptr;
  PushBtn* change_ = nullptr;
  PushBtn* remove_ = nullptr;
};

// An entry list page over the caller's vector of entries.
template <class Entry>
class EntryVectorPage : public EntryListPage {
 public:
  EntryVectorPage(std::vector<Entry>& entries, const QString& title, const QString& note,
                  QWidget* parent)
      : EntryListPage(title, note, parent), entries_(entries) {}

 protected:
  int Count() const override { return static_cast<int>(entries_.size()); }
  void RemoveEntry(int row) override { entries_.erase(entries_.begin() + row); }
  const Entry& At(int row) const { return entries_[static_cast<std::size_t>(row)]; }
  // The entry in place of the one at row (-1 appends).
  static void Put(std::vector<Entry>& list, int row, const Entry& entry) {
    if (row >= 0)
      list[static_cast<std::size_t>(row)] = entry;
    else
      list.push_back(entry);
  }

  std::vector<Entry>& entries_;
};

// The firm's VAT settlement periods (Prds_VAT) or VAT-UE filing (Prds_UE):
// the first month of each period and its kind.
class VatPeriodsPg : public EntryVectorPage<VatPeriodEntry> {
  Q_OBJECT
 public:
  VatPeriodsPg(std::vector<VatPeriodEntry>& entries, bool vatUe, QWidget* parent = nullptr);
  CMonthCombo* MonthEditor() const { return month_; }
  DropList* KindEditor() const { return kind_; }

 protected:
  QStringList Columns() const override;
  QStringList RowTexts(int row) const override;
  void CreateEditors(QHBoxLayout* line) override;
  void ShowEntry(int row) override;
  bool ReadEntry(int row) override;
  std::string CheckAll(int* bad) override;

 private:
  QString KindText(int kind) const;

  bool vatUe_;
  CMonthCombo* month_ = nullptr;
  DropList* kind_ = nullptr;
};

// The firm's income-tax forms by year (Prds_PIT).
class PitPeriodsPg : public EntryVectorPage<PitPeriodEntry> {
  Q_OBJECT
 public:
  PitPeriodsPg(std::vector<PitPeriodEntry>& entries, QWidget* parent = nullptr);

 protected:
  QStringList Columns() const override;
  QStringList RowTexts(int row) const override;
  void CreateEditors(QHBoxLayout* line) override;
  void ShowEntry(int row) override;
  bool ReadEntry(int row) override;
  std::string CheckAll(int* bad) override;

 private:
  QSpinBox* year_ = nullptr;
  DropList* form_ = nullptr;
};

// Periods of suspended activity: from, thru (empty: without an end).
class SuspensionsPg : public EntryVectorPage<SuspensionList::Period> {
  Q_OBJECT
 public:
  SuspensionsPg(std::vector<SuspensionList::Period>& periods, QWidget* parent = nullptr);
  CDateCombo* FromEditor() const { return from_; }
  CDateCombo* ThruEditor() const { return thru_; }

 protected:
  QStringList Columns() const override;
  QStringList RowTexts(int row) const override;
  void CreateEditors(QHBoxLayout* line) override;
  void ShowEntry(int row) override;
  bool ReadEntry(int row) override;
  std::string CheckAll(int* bad) override;

 private:
  CDateCombo* from_ = nullptr;
  CDateCombo* thru_ = nullptr;
};

// The text of a PIT form byte.
QString PitFormText(int form);
