#pragma once

#include <functional>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/base0dlg.h"
#include "documents/entry/entrydata.h"
#include "documents/entry/postingkinds.h"
#include "documents/entry/vattable.h"
#include "documents/payments/exchangediff.h"
#include "documents/posting/docseries.h"
#include "firms/firmrecord.h"

struct ContractorData;
class CDateCombo;
class CDayCombo;
class CMonthCombo;
class CNumEdit;
class CPaymentListBoxEx;
class CheckBox;
class ComboBox;
class DropList;
class EditBtn;
class KtLookup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StRyczCombo;
class VatSetCombo;

// The modes of the document dialog.
enum class DocDlgMode {
  NewDocuments,  // one new document after another, saved in series
  Copy,          // a new document copied from a register document
  Preset,        // a document prepared elsewhere, confirmed and saved at once
  Edit,          // a register document changed in place (the caller's saver stores it)
};

// The document entry dialog (template 829): a document of the tax book or
// the lump-sum record and the VAT registers, shown, typed, checked and saved.
// The model and its rules are the core's (documents/entry); this dialog is
// their view. Controls keep their designed ids.
class DocDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 829;

  // tables: the firm's database tables the dialog's series writes to (a
  // preset document or a series of new ones); null for an edit, which the
  // caller stores.
  DocDlg(const EntryContext& context, DocTables* tables, PackedDate firstLimit,
         PackedDate secondLimit, QWidget* parent = nullptr);
  ~DocDlg() override;

  void LoadDocument(const DocRecord& record, const std::vector<RegisterLine>& lines,
                    const std::vector<DocPayment>& payments);
  void SetMode(DocDlgMode mode) { mode_ = mode; }
  DocDlgMode Mode() const { return mode_; }
  // The posting command remembered between openings (in and out).
  void SetRememberedCommand(int command) { currentCommand_ = command; }
  int RememberedCommand() const { return currentCommand_; }
  // Opens the posting menu as soon as the dialog shows.
  void SetOpenMenuAtStart(bool open) { openMenuAtStart_ = open; }
  // A prepared document can be saved without a change.
  void SetModifiedOnShow(bool on) { modifiedOnShow_ = on; }
  // An edit is stored by its caller while the dialog is still open: OK
  // closes the dialog only when the saver stored it, so a refused or failed
  // write leaves the user's entry on the screen.
  void SetEditSaver(std::function<bool()> saver) { editSaver_ = std::move(saver); }

  // The dialog into a document (an edit's result).
  void StoreDocument(DocRecord& record, std::vector<RegisterLine>& lines,
                     std::vector<DocPayment>& payments, bool* paymentsChanged);
  // The number of documents of the series saved so far (the last save's).
  const DocSeries* Series() const { return series_.get(); }

  // What the model holds and shows (for the windows' tests and pictures).
  const EntryData& Data() const { return d_; }
  EntryData& MutableData() { return d_; }
  const EntryContext& Context() const { return c_; }
  bool IsModified() const { return modified_; }
  bool IsReadOnly() const { return readOnly_; }
  const EntryVisibility& Visibility() const { return vis_; }
  std::string Caption() const { return caption_; }

  // Commands: the posting kinds 33000-33022 and the buttons by their ids.
  void OnCommand(int id) override;
  // The posting menu (at a point of the dialog, or under "Zmień dekre&t").
  QMenu* BuildPostingMenu(bool withButtons);
  // The exchange-difference context of a payment of this document.
  ExchangeDiffContext PaymentContext();

  // Transfers the model into the controls and the controls into the model.
  void ToControls();
  void FromControls();
  // Re-arranges the dialog for the current posting and data.
  void Refresh();
  // A new document takes the firm's cash-method defaults.
  void ApplyNewDocumentDefaults();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  friend class DocDlgLayout;

  // The loaded model into the controls: combos, rate labels, the rows'
  // gross amounts, the edit modes and the payment list.
  void ShowLoadedDocument();
  void SyncPostingControls();
  void ApplyPostingKind(int command);
  void ApplyCurrentPostingKind();
  void ShowPostingMenu(const QPoint& at);
  void SetModified();
  void RefreshTotals();
  void RefreshBookAmount();
  void RefreshVehicleTexts();
  void RefreshRateLabels();
  void ApplyEditModes();
  void ApplyReadOnly();
  void ShowKsefButtons();
  void SetFocusTo(int id, int paymentRow = -1);
  bool AddToSeries();
  bool SaveSeriesOrAsk();
  void ClearForNext();

  // Handlers.
  void OnEventDay();
  void OnRowEdited(int row, RowField field);
  void OnAmountEdited();
  void OnRateSet();
  void OnCurrency();
  void OnRateButton();
  void OnCurrencyDate();
  void OnShowInPln();
  void OnSettledOnTime();
  void OnPaymentsChanged();
  void OnActivityLink();
  void OnDeductVat();
  void OnVehicleCheck();
  void OnDeductionShare();
  void OnBookShare();
  void OnMargin();
  void OnOptions();
  void OnMarks(int id);
  void OnNumberChanged();
  void OnContractorList();
  void OnNameLeft();
  void OnNipLeft();
  void OnAccountButton();
  void OnAccountLeft();
  void OnGus();
  void OnVies();
  void OnVatStatus();
  // The contractors' lookup, opened at its first use; false when it cannot be.
  bool OpenContractorLookup();
  // A contractor found by name or NIP into the document, the account he keeps
  // proposed.
  void TakeContractor(const ContractorData& kt);
  void ProposeAccount(const std::string& account);
  void FocusAmountOfAccount(int vatCode);
  bool GetKsefCredentials(std::string& number, std::string& nip, int& environment,
                          std::string& token);
  std::string FetchKsefInvoice();
  void OnKsefHtml();
  void OnKsefXml();
  void OnKsefImport();
  void FillRdDescriptions();

  EntryContext c_;
  EntryData d_;
  ShowFlags flags_;
  EntryVisibility vis_;
  FirmRecord firm_;
  DocTables* tables_;
  std::unique_ptr<DocSeries> series_;
  std::unique_ptr<KtLookup> ktLookup_;
  DocDlgMode mode_ = DocDlgMode::NewDocuments;
  int currentCommand_ = 0;
  bool openMenuAtStart_ = false;
  bool modifiedOnShow_ = false;
  bool modified_ = false;
  bool readOnly_ = false;
  bool notifications_ = false;
  bool confirmationGiven_ = false;
  bool editGross_ = false;
  bool rdFilled_ = false;
  int netBasis_ = -1;  // the firm's ExclVAT, read once per dialog
  std::string caption_;
  std::vector<std::string> rdDescriptions_;

  // Controls by their designed ids.
  CDayCombo* eventDay_ = nullptr;
  CheckBox* activeVatBuyer_ = nullptr;
  QLabel* vatDateLabel_ = nullptr;
  CDateCombo* vatDate_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLabel* coreLabel_ = nullptr;
  CNumEdit* core_ = nullptr;
  QLabel* typeLabel_ = nullptr;
  DropList* salesType_ = nullptr;
  DropList* purchaseType_ = nullptr;
  QLabel* procLabel_ = nullptr;
  EditBtn* salesProc_ = nullptr;
  EditBtn* purchaseProc_ = nullptr;
  QLabel* gtuLabel_ = nullptr;
  EditBtn* gtu_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* account_ = nullptr;
  QLineEdit* accountDescription_ = nullptr;
  VatSetCombo* rateSet_ = nullptr;
  QPushButton* margin_ = nullptr;
  QLabel* amountLabel_ = nullptr;
  CNumEdit* amount_ = nullptr;
  QLabel* rdLabel_ = nullptr;
  ComboBox* rd_ = nullptr;
  CheckBox* settledOnTime_ = nullptr;
  CPaymentListBoxEx* payments_ = nullptr;
  QLabel* paymentsLabel_ = nullptr;
  QLabel* paymentsSumLabel_ = nullptr;
  QLabel* paymentsSum_ = nullptr;
  QLabel* issueLabel_ = nullptr;
  CDateCombo* issueDate_ = nullptr;
  QLabel* termLabel_ = nullptr;
  CDateCombo* term_ = nullptr;
  QLabel* vatZdLabel_ = nullptr;
  CMonthCombo* vatZd_ = nullptr;
  QLabel* receiptLabel_ = nullptr;
  CDateCombo* receiptDate_ = nullptr;
  CheckBox* cashPit_ = nullptr;
  CheckBox* outsideStructure_ = nullptr;
  CheckBox* noHealth_ = nullptr;
  QLabel* linkLabel_ = nullptr;
  CheckBox* linkDeductible_ = nullptr;
  CheckBox* linkNotDeductible_ = nullptr;
  CheckBox* deductVat_ = nullptr;
  CheckBox* fuel_ = nullptr;
  CheckBox* vehicles_ = nullptr;
  CheckBox* vehicle_ = nullptr;
  QLabel* deductionLabel_ = nullptr;
  DropList* deductionShare_ = nullptr;
  QLabel* deductedText_ = nullptr;
  CheckBox* bookNet_ = nullptr;
  QLabel* bookShareLabel_ = nullptr;
  DropList* bookShare_ = nullptr;
  QLabel* bookPartText_ = nullptr;
  CheckBox* grossToBook_ = nullptr;
  QLabel* vatDueLabel_ = nullptr;
  DropList* vatDue_ = nullptr;
  QLabel* art17Label_ = nullptr;
  DropList* art17_ = nullptr;
  QLabel* freeColumnLabel_ = nullptr;
  CNumEdit* freeColumn_ = nullptr;
  QLabel* lumpRateLabel_ = nullptr;
  StRyczCombo* lumpRate_ = nullptr;
  QLabel* entryDateLabel_ = nullptr;
  CDateCombo* entryDate_ = nullptr;
  QLineEdit* remarks_ = nullptr;
  QPushButton* save_ = nullptr;
  std::function<bool()> editSaver_;
  QPushButton* cancel_ = nullptr;
  QPushButton* showPln_ = nullptr;
  QLabel* ksefLabel_ = nullptr;
  QLineEdit* ksef_ = nullptr;
  QPushButton* ksefButtons_[3] = {};
  QLabel* ksefMarkLabel_ = nullptr;
  DropList* ksefMark_ = nullptr;
  CDateCombo* currencyDate_ = nullptr;
  QComboBox* currency_ = nullptr;
  QLabel* equalsLabel_ = nullptr;
  EditBtn* rateButton_ = nullptr;
  QLabel* plnLabel_ = nullptr;
  QWidget* vatBox_ = nullptr;
  DropList* zeroRate_ = nullptr;
  DropList* notSubject_ = nullptr;
  std::array<CNumEdit*, vatrow::kCount> netEdits_{};
  std::array<CNumEdit*, vatrow::kCount> vatEdits_{};
  std::array<CNumEdit*, vatrow::kCount> grossEdits_{};
  std::array<QLabel*, vatrow::kCount> rateLabels_{};
  CNumEdit* totals_[3] = {};
};

// The entry settings ("Sposób rejestracji dokumentów", template 714).
class CDocEntryDlg;
