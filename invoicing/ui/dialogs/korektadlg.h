#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/correction.h"
#include "invoicing/ui/controls/columnlist.h"
#include "platform/dao/dao.h"

class BankAcctCombo;
class CDateCombo;
class CGrid;
class CheckBox;
class CNumEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct InvoiceWindowContext;

// The lines of the correction dialog (list 1283): an uncorrected line in one
// light green row, a corrected one in two rows, before above and after
// below, the after row's unchanged cells marked with a ditto sign.
class CCorrLBox : public ColumnListBox {
  Q_OBJECT
 public:
  explicit CCorrLBox(QWidget* parent = nullptr);

  void SetDocument(CorrectionDoc* doc) { doc_ = doc; }
  void SetQuantityDecimals(int decimals);
  // Re-inserts the item at the index and selects it (measured and drawn again).
  void RefreshItem(int index);
  void Rebuild();

  int ItemRows(int row) const override;
  void PaintItem(QPainter& painter, const QRect& rect, int row, bool selected) override;
  // The text of a line's column (1 to 7) as its row shows it.
  QString CellText(const InvLine& line, int column) const;

 private:
  CorrectionDoc* doc_ = nullptr;
  int decimals_ = 0;
};

// What the correction dialog is opened with besides the correction.
struct KorektaSetup {
  InvoiceWindowContext* context = nullptr;
  platform::dao::CdbDatabase* db = nullptr;
  bool isNew = true;
  bool sentToKsef = false;
  // A new advance-type correction: the lines after (the new state of the
  // advance or settlement).
  std::vector<InvLine> modelLines;
};

// "Korekta" (template 124): a new or stored correction of a VAT invoice,
// bill or order.
class KorektaDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 124;
  // "Przyczyna zwiększenia istniała w dniu sprzedaży" (the cause's period).
  static constexpr int kCauseAtSaleId = 4866;

  KorektaDlg(KorektaSetup setup, CorrectionDoc doc, QWidget* parent = nullptr);
  ~KorektaDlg() override;

  CorrectionDoc& Doc() { return doc_; }
  CCorrLBox* List() const { return list_; }
  bool IsReadOnly() const { return readOnly_; }
  CorrectionTotals Totals() const { return totals_; }

  void CorrectLine();
  void UndoLine();
  void Recalc();
  bool Validate();
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void BuildControls();
  void TakeControls();
  void CollectStock();
  void Print(bool duplicate);
  bool Save();
  void FocusField(CheckField field, int line = -1, int excess = 0);
  void MarkModified();

  KorektaSetup setup_;
  CorrectionDoc doc_;
  CorrectionTotals totals_;
  bool readOnly_ = false;
  bool modified_ = false;
  bool printed_ = false;
  bool filling_ = false;
  std::uint8_t monthly_ = 0;
  int modeYear_ = 0;
  std::string bankName_;
  std::string bankBic_;
  GoodsQtyAccumulator stored_;
  GoodsQtyAccumulator current_;

  CNumEdit* number_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  QLabel* seriesLabel_ = nullptr;
  CDateCombo* issueDate_ = nullptr;
  QLabel* applyLabel_ = nullptr;
  QLabel* applyNumber_ = nullptr;
  QLabel* applyDate_ = nullptr;
  QLabel* shipLabel_ = nullptr;
  QLabel* shipValue_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* regon_ = nullptr;
  QWidget* recipientBox_ = nullptr;
  QLineEdit* recipientName_ = nullptr;
  QLineEdit* recipientAddress_ = nullptr;
  QLabel* recipientRole_ = nullptr;
  QComboBox* docType_ = nullptr;
  QLabel* currencyLabel_ = nullptr;
  QLineEdit* signatory_ = nullptr;
  QLineEdit* reason_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  CheckBox* taxByItem_ = nullptr;
  CheckBox* causeAtSale_ = nullptr;
  CCorrLBox* list_ = nullptr;
  QPushButton* correctButton_ = nullptr;
  QPushButton* undoButton_ = nullptr;
  CGrid* summary_ = nullptr;
  QLabel* amountLabel_ = nullptr;
  QLabel* amount_ = nullptr;
  QLabel* advanceLabel_ = nullptr;
  CNumEdit* advance_ = nullptr;
  QWidget* bankRow_ = nullptr;
  BankAcctCombo* bank_ = nullptr;
};
