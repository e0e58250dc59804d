#include "bank/ui/transfers/taxtransferdlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "bank/banks/bankaccounts.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/uitext.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "firms/address.h"
#include "firms/taxoffice.h"
#include "platform/win/utf8.h"

namespace {

constexpr const char* kNoIdsMessage =
    "Nie można obliczyć numeru indywidualnego rachunku podatkowego z powodu braku NIP i PESEL "
    "podatnika";

// Labels of the account choices.
const char* const kChoiceLabels[CTransferPodatkiDlg::kAccountChoices] = {
    "CIT (&1):", "VAT (&2):", "PIT (&3):", "j.b. (&4):", "in.d. (&5):",
    "Mikrorachunek z NIP (&6):", "Mikrorachunek z PESEL (&7):"};

// The identifier types in the order of "NRP123".
const char* const kIdTypeNames[] = {"N - NIP", "R - REGON", "P - PESEL", "1 - dowód osobisty",
                                    "2 - paszport", "3 - inny dokument tożsamości"};
static_assert(std::size(kIdTypeNames) == kTaxIdTypes.size());

// The period kinds and how many digits their number takes.
struct PeriodKind {
  char letter;
  const char* name;
  int digits;
};
constexpr PeriodKind kPeriodKinds[] = {{'R', "R - rok", 0},     {'P', "P - półrocze", 2},
                                       {'K', "K - kwartał", 2}, {'M', "M - miesiąc", 2},
                                       {'D', "D - dekada", 4},  {'J', "J - dzień", 4}};

QLineEdit* Edit(QWidget* parent, int id, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  SetCtrlId(edit, id);
  return edit;
}

std::string CurrentMonthPeriod() {
  const CDate today = GetToday();
  char text[8];
  std::snprintf(text, sizeof text, "%02dM%02d", today.year() % 100, today.month());
  return text;
}

}  // namespace

CTransferPodatkiDlg::CTransferPodatkiDlg(const TransferData* data, QWidget* parent)
    : CWPDlg(kTemplateId, data ? data->firmId : 0, parent) {
  setWindowTitle(QStringLiteral("Przelew podatku"));
  PayerAccountLabel()->setText(QStringLiteral("Nr r-ku &zobowiązanego:"));
  QWidget* body = Body();
  QGridLayout* grid = Grid();
  int row = NextRow();
  grid->addWidget(new HorzLine(body), row++, 0, 1, 4);
  officeEdit_ = Edit(body, kOfficeId, 40);
  grid->addWidget(new QLabel(QStringLiteral("&Urząd skarbowy:"), body), row, 0);
  grid->addWidget(officeEdit_, row++, 1, 1, 3);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < kAccountChoices; ++i) {
    auto* choice = new QRadioButton(QString::fromUtf8(kChoiceLabels[i]), body);
    SetCtrlId(choice, kAccountFirstId + i);
    group->addButton(choice, i);
    choices_[static_cast<std::size_t>(i)] = choice;
    grid->addWidget(choice, row++, 0, 1, 4);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int index) { ChooseAccount(index); });
  connect(officeEdit_, &QLineEdit::editingFinished, this, [this] {
    if (S(officeEdit_->text()) == officeName) return;
    officeName = S(officeEdit_->text());
    LookupOffice();
  });

  idTypeCombo_ = new DropList(body);
  SetCtrlId(idTypeCombo_, kIdTypeId);
  for (const char* name : kIdTypeNames) idTypeCombo_->addItem(QString::fromUtf8(name));
  idEdit_ = Edit(body, kIdId, kTaxIdLength);
  grid->addWidget(new QLabel(QStringLiteral("&Identyfikator:"), body), row, 0);
  grid->addWidget(idTypeCombo_, row, 1);
  grid->addWidget(idEdit_, row++, 2, 1, 2);

  yearEdit_ = Edit(body, kYearId, 2);
  yearEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), this));
  periodKindCombo_ = new DropList(body);
  SetCtrlId(periodKindCombo_, kPeriodKindId);
  for (const PeriodKind& k : kPeriodKinds) periodKindCombo_->addItem(QString::fromUtf8(k.name));
  periodNumberEdit_ = Edit(body, kPeriodNumberId, 4);
  periodNumberEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), this));
  auto* periodRow = new QHBoxLayout;
  periodRow->addWidget(yearEdit_);
  periodRow->addWidget(periodKindCombo_);
  periodRow->addWidget(periodNumberEdit_);
  grid->addWidget(new QLabel(QStringLiteral("Ok&res:"), body), row, 0);
  grid->addLayout(periodRow, row++, 1, 1, 3);

  symbolEdit_ = Edit(body, kSymbolId, kSymbolLength);
  grid->addWidget(new QLabel(QStringLiteral("&Symbol formularza:"), body), row, 0);
  grid->addWidget(symbolEdit_, row++, 1);
  textEdit_ = Edit(body, kTextId, kTextLength);
  // A text kept longer than the limit is shown whole; once shortened, the
  // limit holds again.
  connect(textEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text.size() <= kTextLength) textEdit_->setMaxLength(kTextLength);
  });
  grid->addWidget(new QLabel(QStringLiteral("Identy&fikacja zobowiązania:"), body), row, 0);
  grid->addWidget(textEdit_, row++, 1, 1, 3);

  if (!data) {
    period = CurrentMonthPeriod();
    return;
  }
  PresetFormData(*data);
  officeName = data->payeeName;
  const std::size_t type = kTaxIdTypes.find(data->idType);
  idType = type == std::string_view::npos ? -1 : static_cast<int>(type);
  id = data->id;
  period = data->period;
  formSymbol = data->formSymbol;
  taxText = data->taxText;
  if (data->idType == 'N') nip_ = data->id;
  if (data->idType == 'P') pesel_ = data->id;
}

CTransferPodatkiDlg::~CTransferPodatkiDlg() = default;

void CTransferPodatkiDlg::SetPayerIds(const std::string& nip, const std::string& pesel) {
  const std::string digits = DigitsOnly(nip);
  nip_ = digits.size() == 10 && IsValidNip(digits, true) ? digits : std::string();
  pesel_ = IsValidPesel(pesel) ? pesel : std::string();
  if (!nip_.empty()) {
    idType = 0;
    id = nip_;
  } else if (!pesel_.empty()) {
    idType = 2;
    id = pesel_;
  }
}

std::string CTransferPodatkiDlg::AccountOfChoice(int index) const {
  if (index >= 0 && index < 5) return officeAccounts_[static_cast<std::size_t>(index)];
  if (index == kIndividualByNip) return IndividualTaxAccountOfNip(nip_);
  if (index == kIndividualByPesel) return IndividualTaxAccountOfPesel(pesel_);
  return {};
}

bool CTransferPodatkiDlg::ChooseAccount(int index) {
  if (index < 0 || index >= kAccountChoices) return false;
  std::string account = AccountOfChoice(index);
  if (account.empty() && index >= kIndividualByNip) {
    // The other identifier gives the same kind of account.
    const int other = index == kIndividualByNip ? kIndividualByPesel : kIndividualByNip;
    account = AccountOfChoice(other);
    if (account.empty()) {
      MsgBox(kNoIdsMessage, MB_OK | MB_ICONEXCLAMATION);
      for (QRadioButton* c : choices_) {
        c->setAutoExclusive(false);
        c->setChecked(false);
        c->setAutoExclusive(true);
      }
      return false;
    }
    index = other;
  }
  if (account.empty()) return false;
  choices_[static_cast<std::size_t>(index)]->setChecked(true);
  PayeeAccountEdit()->setText(Q(FormatAccountForUser(account)));
  ShowPayeeBank();
  return true;
}

void CTransferPodatkiDlg::LookupOffice() {
  TaxOfficeRecord office;
  officeFound_ = !officeName.empty() && FindTaxOfficeByCode(office, officeName);
  officeAccounts_ = {};
  if (officeFound_) {
    for (int i = 0; i < 5; ++i)
      officeAccounts_[static_cast<std::size_t>(i)] =
          DigitsOnly(office.AccountNumber(static_cast<TaxOfficeRecord::Account>(i)));
    officeEdit_->setText(Q(office.name));
    officeName = office.name;
    if (payeeAddress.empty())
      payeeAddress = JoinCommaSeparated(JoinPrefixedValue(office.PostalCode(), office.Town()),
                                        FormatStreetLine(office.Street(), office.HouseNumber(), ""));
  }
  ShowChoices();
}

void CTransferPodatkiDlg::ShowChoices() {
  for (int i = 0; i < kAccountChoices; ++i) {
    const std::string account = AccountOfChoice(i);
    QRadioButton* choice = choices_[static_cast<std::size_t>(i)];
    choice->setText(QString::fromUtf8(kChoiceLabels[i]) + QStringLiteral("  ") +
                    Q(FormatAccountForUser(account)));
    // The office's accounts are offered only when it has them; the
    // individual account always, so that a missing NIP and PESEL is told.
    choice->setEnabled(i >= kIndividualByNip || !account.empty());
  }
}

std::string CTransferPodatkiDlg::PeriodFromFields() const {
  const std::string year = S(yearEdit_->text());
  const int kind = periodKindCombo_->currentIndex();
  if (year.empty() && kind < 0) return {};
  std::string text = year.size() == 1 ? "0" + year : year;
  if (kind >= 0) {
    const PeriodKind& k = kPeriodKinds[kind];
    text += k.letter;
    std::string number = S(periodNumberEdit_->text());
    if (k.digits == 2 && number.size() == 1) number = "0" + number;
    text += number;
  }
  return text;
}

void CTransferPodatkiDlg::ShowPeriod(const std::string& text) {
  yearEdit_->setText(Q(text.substr(0, std::min<std::size_t>(2, text.size()))));
  int kind = -1;
  if (text.size() >= 3)
    for (int i = 0; i < static_cast<int>(std::size(kPeriodKinds)); ++i)
      if (kPeriodKinds[i].letter == text[2]) kind = i;
  periodKindCombo_->setCurrentIndex(kind);
  periodNumberEdit_->setText(text.size() > 3 ? Q(text.substr(3)) : QString());
}

bool CTransferPodatkiDlg::OnInitDialog() {
  officeEdit_->setText(Q(officeName));
  LookupOffice();
  if (payeeName.empty() && officeFound_) payeeName = officeName;
  if (idType < 0 && !id.empty()) idType = 0;
  const bool result = CWPDlg::OnInitDialog();
  if (accountIndex >= 0) ChooseAccount(accountIndex);
  return result;
}

bool CTransferPodatkiDlg::DoDataExchange(bool save) {
  if (!save) {
    idTypeCombo_->setCurrentIndex(idType);
    idEdit_->setText(Q(id));
    ShowPeriod(period);
    symbolEdit_->setText(Q(formSymbol));
    // A longer text kept from before is shown whole, for OK to refuse.
    textEdit_->setMaxLength(std::max<int>(kTextLength, static_cast<int>(platform::win::Utf8Length(taxText))));
    textEdit_->setText(Q(taxText));
    return CWPDlg::DoDataExchange(false);
  }
  if (!CWPDlg::DoDataExchange(true)) return false;
  if (idTypeCombo_->currentIndex() < 0 || S(idEdit_->text()).empty())
    return Refuse(idEdit_, "Trzeba podać typ i numer identyfikatora zobowiązanego.");
  const std::string periodText = PeriodFromFields();
  if (!IsValidTaxPeriod(periodText))
    return Refuse(yearEdit_, "Niepoprawny okres zobowiązania: " + periodText);
  if (S(symbolEdit_->text()).empty())
    return Refuse(symbolEdit_, "Trzeba podać symbol formularza.");
  if (textEdit_->text().size() > kTextLength)
    return Refuse(textEdit_, "Identyfikacja zobowiązania (/TXT/) może mieć najwyżej " + std::to_string(kTextLength) +
                                 " znaków.");
  idType = idTypeCombo_->currentIndex();
  id = S(idEdit_->text());
  period = periodText;
  formSymbol = S(symbolEdit_->text());
  taxText = S(textEdit_->text());
  officeName = S(officeEdit_->text());
  return true;
}

void CTransferPodatkiDlg::FillFormData(TransferData& transfer) const {
  CWPDlg::FillFormData(transfer);
  transfer.kind = kTaxTransfer;
  transfer.payeeName = officeName.empty() ? payeeName : officeName;
  transfer.idType = TaxIdTypeLetter(idType);
  transfer.id = id;
  transfer.period = period;
  transfer.formSymbol = formSymbol;
  transfer.taxText = taxText;
}

bool RunFirmTaxTransfer(std::int32_t firmId, const std::string& officeName,
                        const std::string& payerName, const std::string& payerAddress,
                        const std::string& nip, const std::string& pesel) {
  CTransferPodatkiDlg dlg(nullptr, GetMainWindow());
  dlg.firmId = firmId;
  dlg.officeName = officeName;
  dlg.payerName = payerName;
  dlg.payerAddress = payerAddress;
  dlg.AccountCombo()->LoadForFirm(firmId, "PLN", "", 0);
  dlg.SetPayerIds(nip, pesel);
  if (dlg.DoModal() != IDOK) return false;
  auto transfer = std::make_unique<TransferData>();
  dlg.FillFormData(*transfer);
  transfer->owner = 0;
  transfer->firmId = firmId;
  AddPendingTransfer(std::move(transfer));
  return true;
}
