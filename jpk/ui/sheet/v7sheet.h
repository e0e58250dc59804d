#pragma once

#include "jpk/sheet/v7sheetcore.h"

#include <QAbstractTableModel>
#include <array>
#include <map>

#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"

class CNumEdit;
class CNumStatic;
class DropList;
class EditBtn;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class V7Sheet;

// The declaration page "Deklaracja" (dialog 629 or 630): the register sums,
// the entries and the results, recomputed as the user types; values that
// differ from the books in red.
class V7DeklPg : public BasePage {
 public:
  V7DeklPg(V7Sheet& sheet, unsigned templateId);
  // Shows every position and the marks (after an update too).
  void ShowAll();
  void EnableJustification(bool on);
  // Focuses a control by its id.
  void FocusControl(int id);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void OnEntryChanged(int position);
  void OnUserChange();
  void ShowResults();
  void ShowRefundTerm();
  void Transfer();

  V7Sheet& sheet_;
  std::map<int, CNumStatic*> displays_;
  std::map<int, CNumEdit*> edits_;
  DropList* refundTerm_ = nullptr;
  QLineEdit* p61_ = nullptr;
  std::map<int, QCheckBox*> marks_;
  QPlainTextEdit* ordzu_ = nullptr;
  bool filling_ = false;
};

// The taxpayer page "Miejsce i cel składania oraz dane podatnika" (646).
class V7HdrPg : public BasePage {
 public:
  explicit V7HdrPg(V7Sheet& sheet);
  void ShowAll();
  void TickCorrection();
  void FocusOffice();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void PickOffice();

  V7Sheet& sheet_;
  EditBtn* office_ = nullptr;
  QLabel* officeName_ = nullptr;
  QCheckBox* correction_ = nullptr;
  QLabel* nip_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* phone_ = nullptr;
  QLabel* email_ = nullptr;
};

// The rows of one register as the page lists them, read by position from
// the document's row store.
class V7RowsModel : public QAbstractTableModel {
 public:
  V7RowsModel(const V7Document& doc, bool sales) : doc_(doc), sales_(sales) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 7; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const V7Document& doc_;
  bool sales_;
};

// The register pages "Ewidencja sprzedaży" (610) and "Ewidencja zakupów"
// (615): the rows, the selected row's details, red marks of what differs
// from the books.
class V7RegisterPg : public BasePage {
 public:
  V7RegisterPg(V7Sheet& sheet, bool sales);
  // Lists the shown rows anew (after an update or a change of the extra row).
  void Refill();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void ShowDetails(int row);

  V7Sheet& sheet_;
  bool sales_;
  QTableView* list_ = nullptr;
  V7RowsModel* model_ = nullptr;
  CNumStatic* count_ = nullptr;
  CNumStatic* total_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* procedures_ = nullptr;
  QLabel* gtu_ = nullptr;
  QLabel* correctionText_ = nullptr;
  QLabel* ksefLabel_ = nullptr;
  QLabel* ksef_ = nullptr;
  CNumStatic* margin_ = nullptr;
  std::map<int, CNumStatic*> amounts_;
};

// The JPK_V7 sheet: the file on four pages, printing, sending or
// registering, the update from the books, the tax transfer.
class V7Sheet : public BaseSheet {
 public:
  V7Sheet(V7Document& doc, bool allowSending, QWidget* parent = nullptr);

  V7Document& doc() { return doc_; }
  void AddPages();
  // The page's change by the user: modified, and for a stored file a
  // correction.
  void UserChanged();
  bool ReadOnly() const { return !doc_.readOnlyReason.empty(); }
  void ExtraRowsChanged(bool sales);
  std::string NameLine() const { return doc_.BuildTaxpayerText(); }
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;

 private:
  bool Validate();
  // The warnings before writing, each asked once a sheet; false when the
  // user stops.
  bool ConfirmWarnings();
  void Print();
  void Send();
  void Update();

  V7Document& doc_;
  V7DeklPg* decl_ = nullptr;
  V7RegisterPg* sales_ = nullptr;
  V7RegisterPg* purchases_ = nullptr;
  V7HdrPg* header_ = nullptr;
  bool editionConfirmed_ = false;
  bool personConfirmed_ = false;
};

// The entry points: a new file of the firm and month (year 0 asks), and a
// stored file of the register.
void OpenJpkV7Sheet(std::int32_t firmId, int year, int month);
void OpenStoredJpkV7(std::int32_t firmId, std::int32_t rowId, const std::string& symbol,
                     PackedDate periodEnd, const std::string& reference, bool withSending);
