#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invoicechecks.h"
#include "platform/dao/dao.h"

class BankAcctCombo;
class CDateCombo;
class CGrid;
class CheckBox;
class CLevelCombo;
class CLineListBox;
class CMonthCombo;
class CNumEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VatSetCombo;
struct InvoiceWindowContext;

// What the invoice dialog is opened with besides the document itself.
struct FakDlgSetup {
  InvoiceWindowContext* context = nullptr;  // firm, record, logo, series, mode, year, range
  platform::dao::CdbDatabase* db = nullptr;
  bool isNew = true;
  std::int32_t id = 0;        // the stored document (edit)
  bool readOnly = false;      // shown only (no confirm command)
  int lockReason = -1;        // why it is shown only (0 sent, 1 corrections, 2 based documents)
  bool marginDocument = false;  // a margin-procedure document (its kind to choose)
  std::int32_t applyToId = 0;   // a new document's base document
  bool linesFromModel = false;  // the document's lines are the model's (order, pro forma, clipboard)
  bool orderReserved = false;   // based on an order that reserved its goods
  AdvList advances;             // an order's earlier advance invoices
  CAmount orderGross;           // an advance invoice: the order's gross total
};

// "Faktura" (template 103): every sales document but corrections.
class CFakDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 103;

  CFakDlg(FakDlgSetup setup, ClipInvoice doc, QWidget* parent = nullptr);
  ~CFakDlg() override;

  ClipInvoice& Doc() { return doc_; }
  const ClipInvoice& Doc() const { return doc_; }
  std::int32_t SavedId() const { return savedId_; }
  bool IsPrinted() const { return printed_; }
  bool IsChanged() const { return changed_ || linesChanged_; }
  CLineListBox* Lines() const { return list_; }

  // The document from the controls (lines and amounts only), its totals.
  void FillClipInvoice(ClipInvoice& out) const;
  void Recalculate();
  // Checks as for saving (false: refused, the focus moved).
  bool Validate();
  // Stock and reservation changes of the document as it is now.
  void CollectStockChanges();

  // Quick entry and line commands (also the list's keys).
  void AddByCode(const std::string& code);
  void EditLine();
  void DeleteLine();
  void TypeIntoList(int key, const QString& text);

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void BuildControls();
  void Connect();
  void ShowDocument();
  void LoadLines();
  void ApplyKindLayout();
  void ShowDeliveryControls();
  void ShowPaymentControls();
  void ShowSplitPayment();
  void ShowRate();
  void UpdateCodeTitle();
  void FillBankAccounts();
  void LoadRecipients(bool preselect);

  void IssueDateChanged();
  void ShipDateChanged();
  void PaymentChanged();
  void RateSetChanged();
  void CurrencyChanged();
  void RateButton();
  void OfferRate(const CDate& date, const std::string& cancelText);
  void AskRecalculateAmounts(std::int32_t oldRate);
  void OrderAcceptedToggled();
  void SplitPaymentToggled();
  void ReceiverToggled();
  void BuyerLookup();
  void NipLeft();
  void NipEdited();
  void NameEdited();
  void GusLookup();
  void VatStatusLookup();
  void ViesLookup();
  void DebtLookup();
  void CountryChoice();
  void NotesChoice();
  void RecipientChosen(int index);
  void ApplyContractor(const struct ContractorData& data);

  bool TakeControls(CheckField& failedField, bool& failed);
  bool DeliveryKindMakesPaid() const;
  CDate ObligationDate() const;
  bool Save();
  void Print(bool duplicate);
  void FocusField(CheckField field, int line = -1, int excess = 0);
  void MarkChanged();
  bool SplitPaymentNow() const;

  FakDlgSetup setup_;
  ClipInvoice doc_;
  std::int32_t savedId_ = 0;
  bool changed_ = false;
  bool linesChanged_ = false;
  bool printed_ = false;
  // The day the foreign currency's rate was chosen for in this dialog (null
  // while it is the rate the document came with).
  CDate rateDate_;
  bool filling_ = false;
  bool shown_ = false;  // past OnInitDialog
  int checkedYear_ = 0;
  std::uint8_t monthly_ = 0;
  int paymentTermDays_ = 0;
  std::string storedSignatory_;
  std::string bankName_;
  std::string bankBic_;
  RateSummary rows_{};
  int decimals_ = 0;
  std::string typedCode_;
  struct Recipient {
    std::string name, address, signatory;
    std::uint8_t role = 0;
  };
  std::vector<Recipient> recipients_;
  std::string recipientsOf_;
  GoodsQtyAccumulator stockAtLoad_;
  GoodsQtyAccumulator stockChange_;
  GoodsQtyAccumulator reservedAtLoad_;
  GoodsQtyAccumulator reservedChange_;

  CNumEdit* number_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  QLabel* seriesLabel_ = nullptr;
  QLabel* marginLabel_ = nullptr;
  QComboBox* marginKind_ = nullptr;
  QLabel* purchaseDocLabel_ = nullptr;
  QLineEdit* purchaseDoc_ = nullptr;
  CheckBox* orderAccepted_ = nullptr;
  CheckBox* reserve_ = nullptr;
  CDateCombo* issueDate_ = nullptr;
  QLabel* shipLabel_ = nullptr;
  QComboBox* shipKind_ = nullptr;
  CMonthCombo* shipMonth_ = nullptr;
  CDateCombo* shipDate_ = nullptr;
  QComboBox* docType_ = nullptr;
  QPushButton* buyerButton_ = nullptr;
  QPushButton* gusButton_ = nullptr;
  QPushButton* mfButton_ = nullptr;
  QPushButton* viesButton_ = nullptr;
  QPushButton* debtButton_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* regon_ = nullptr;
  CheckBox* related_ = nullptr;
  QWidget* recipientBox_ = nullptr;
  QComboBox* recipientName_ = nullptr;
  QLineEdit* recipientAddress_ = nullptr;
  QComboBox* recipientRole_ = nullptr;
  CheckBox* receiver_ = nullptr;
  QLineEdit* signatory_ = nullptr;
  CheckBox* issuer_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLabel* rateSetLabel_ = nullptr;
  VatSetCombo* rateSet_ = nullptr;
  QComboBox* currency_ = nullptr;
  QLabel* rateEq_ = nullptr;
  QPushButton* rateButton_ = nullptr;
  QLabel* ratePln_ = nullptr;
  CheckBox* gross_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  CLevelCombo* level_ = nullptr;
  QLabel* discountLabel_ = nullptr;
  CNumEdit* discount_ = nullptr;
  QLabel* discountPercent_ = nullptr;
  CLineListBox* list_ = nullptr;
  QPushButton* editLine_ = nullptr;
  QPushButton* deleteLine_ = nullptr;
  CheckBox* taxByItem_ = nullptr;
  CGrid* summary_ = nullptr;
  QLabel* totalLabel_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* advanceLabel_ = nullptr;
  CNumEdit* advance_ = nullptr;
  QWidget* paymentBox_ = nullptr;
  CheckBox* split_ = nullptr;
  QComboBox* payment_ = nullptr;
  CDateCombo* dueDate_ = nullptr;
  CheckBox* paid_ = nullptr;
  BankAcctCombo* bank_ = nullptr;
};
