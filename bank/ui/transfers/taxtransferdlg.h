#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bank/ui/transfers/wpdlg.h"

class QComboBox;
class QRadioButton;

// The tax-transfer dialog 924: the base's payer and payee, the tax office (by
// its name or code, looked up in the main database) with its five accounts
// and the payer's individual tax account computed from the NIP or the PESEL,
// one of which becomes the payee's account; the payer's identifier (type from
// "NRP123" and number), the period (year, R/P/K/M/D/J and number), the form
// symbol (at most six characters) and the text of the liability.
class CTransferPodatkiDlg : public CWPDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 924;
  static constexpr int kOfficeId = 9241;
  static constexpr int kAccountFirstId = 9242;  // seven choices, 9242 to 9248
  static constexpr int kIdTypeId = 9250;
  static constexpr int kIdId = 9251;
  static constexpr int kYearId = 9252;
  static constexpr int kPeriodKindId = 9253;
  static constexpr int kPeriodNumberId = 9254;
  static constexpr int kSymbolId = 9255;
  static constexpr int kTextId = 9256;

  // Choices of the payee's account: the office's five, then the individual
  // account from the NIP and from the PESEL.
  static constexpr int kAccountChoices = 7;
  static constexpr int kIndividualByNip = 5;
  static constexpr int kIndividualByPesel = 6;
  static constexpr int kSymbolLength = 6;
  static constexpr int kTextLength = kTaxTextLength;

  // With transfer data the dialog shows that transfer; without, the current
  // month and today's date.
  explicit CTransferPodatkiDlg(const TransferData* data = nullptr, QWidget* parent = nullptr);
  ~CTransferPodatkiDlg() override;

  // The tax office: its name or its four-digit code.
  std::string officeName;
  // The payee's account chosen at the start: 0 to 4 the office's accounts
  // (CIT, VAT, PIT, "j.b.", "in.d."), 5 and 6 the individual account from the
  // NIP or the PESEL; -1 none.
  int accountIndex = -1;
  // The identifier type (an index into "NRP123", -1 none) and the identifier.
  int idType = -1;
  std::string id;
  std::string period;
  std::string formSymbol;
  std::string taxText;

  // Keeps the NIP reduced to digits when valid, and the PESEL when valid; the
  // payer's identifier becomes the NIP (type N) when there is one, else the
  // PESEL (type P).
  void SetPayerIds(const std::string& nip, const std::string& pesel);

  // The transfer of kind 2 from the dialog after OK.
  void FillFormData(TransferData& transfer) const override;

  // Makes the choice the payee's account; false (told) when the individual
  // account cannot be computed, or the office lacks the account.
  bool ChooseAccount(int index);
  // The account of a choice (empty when none).
  std::string AccountOfChoice(int index) const;
  QRadioButton* AccountChoice(int index) const { return choices_[static_cast<std::size_t>(index)]; }
  bool OfficeFound() const { return officeFound_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void LookupOffice();
  void ShowChoices();
  std::string PeriodFromFields() const;
  void ShowPeriod(const std::string& text);

  std::string nip_;
  std::string pesel_;
  bool officeFound_ = false;
  std::array<std::string, 5> officeAccounts_;
  QLineEdit* officeEdit_;
  std::array<QRadioButton*, kAccountChoices> choices_{};
  QComboBox* idTypeCombo_;
  QLineEdit* idEdit_;
  QLineEdit* yearEdit_;
  QComboBox* periodKindCombo_;
  QLineEdit* periodNumberEdit_;
  QLineEdit* symbolEdit_;
  QLineEdit* textEdit_;
};

// The firm list's command 42096: the tax-transfer dialog with the firm as
// payer (its name and address line, its PLN accounts), the office of the
// firm and the payer's identifiers; on OK the firm's transfer joins the
// pending transfers. True when one was added.
bool RunFirmTaxTransfer(std::int32_t firmId, const std::string& officeName,
                        const std::string& payerName, const std::string& payerAddress,
                        const std::string& nip, const std::string& pesel);
