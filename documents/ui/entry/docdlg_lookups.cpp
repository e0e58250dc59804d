// The document dialog's currency and PLN view, its contractor and account
// lookups, and the KSeF number's invoice.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "bank/rates/ratechoice.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/entry/entryflow.h"
#include "documents/entry/vattable.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entrydialogs.h"
#include "documents/ui/entry/entryservices.h"
#include "documents/ui/payments/paymentlist.h"
#include "edeclarations/kit/xmlfiles.h"
#include "firms/accounts.h"
#include "firms/contractors.h"
#include "firms/net/regon.h"
#include "firms/secrettokens.h"
#include "firms/ui/guswizard.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/lookupboxes.h"
#include "firms/ui/plankdlg.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

namespace docdlg_lookups {

std::string Cut255(const std::string& text) {
  return std::string(platform::win::Utf8Prefix(text, 255));
}

}  // namespace docdlg_lookups

using namespace docdlg_lookups;

// --- Currency -----------------------------------------------------------------

void DocDlg::OnCurrency() {
  FromControls();
  const std::string code = SelectedCurrency(currency_);
  if (code == d_.currency) return;
  const std::string oldCode = d_.currency;
  const std::int32_t oldRate = d_.rate;
  std::int32_t rate = 10;
  if (code != "PLN") {
    if (d_.currencyDate.IsEmpty() || d_.currencyDate.invalid) {
      FillCurrencyCombo(currency_, d_.currency);
      MsgBox("Przed zmianą waluty trzeba podać datę zdarzenia (tę dla walut)",
             MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    rate = 0;
    if (!ChooseNbpRateForDocument(CDate(d_.currencyDate.date), code, rate,
                                  "rezygnację ze zmiany waluty")) {
      FillCurrencyCombo(currency_, d_.currency);
      return;
    }
    d_.rateDate = d_.currencyDate.date;
  }
  d_.currency = code;
  d_.rate = rate;
  rateButton_->setText(ToQ(FormatExchangeRate(rate)));
  payments_->SetDocCurrency(code, rate);
  if (rate != oldRate) {
    const bool any = !d_.GrossTotal().IsZero() || !d_.amount.IsZero() || !d_.freeColumn.IsZero();
    if (any && MsgBox("Czy przeliczyć kwoty dokumentu z " + oldCode + " na " + code + "?",
                      MB_YESNO | MB_ICONQUESTION) == IDYES) {
      auto convert = [&](CAmount a) {
        return ConvertAmountBetweenCurrencies(a, oldCode, oldRate, code, rate);
      };
      d_.freeColumn = convert(d_.freeColumn);
      d_.amount = convert(d_.amount);
      for (int row = 0; row < vatrow::kCount; ++row) {
        RowAmounts& a = d_.rows[row];
        a.net = convert(a.net);
        if (VatRowOf(row).hasVat) a.vat = convert(a.vat);
        a.gross = a.net + a.vat;
      }
      ToControls();
      RefreshTotals();
    }
  }
  Refresh();
  SetModified();
}

void DocDlg::OnRateButton() {
  FromControls();
  if (d_.currencyDate.IsEmpty() || d_.currencyDate.invalid) {
    MsgBox("Trzeba najpierw podać datę zdarzenia (tę dla walut)", MB_OK | MB_ICONEXCLAMATION);
    currencyDate_->setFocus();
    return;
  }
  std::int32_t rate = d_.rate;
  if (!ChooseNbpRateForDocument(CDate(d_.currencyDate.date), d_.currency, rate) || rate == d_.rate)
    return;
  d_.rate = rate;
  rateButton_->setText(ToQ(FormatExchangeRate(rate)));
  payments_->SetDocCurrency(d_.currency, rate);
  d_.rateDate = d_.currencyDate.date;
  SetModified();
}

void DocDlg::OnCurrencyDate() {
  const DateField value = currencyDate_->IsEmpty() || !currencyDate_->IsValid()
                              ? DateField{0, !currencyDate_->IsEmpty()}
                              : DateField{currencyDate_->GetDate().ToPacked(), false};
  if (!value.date) {
    d_.currencyDate = value;
    return;
  }
  OnCurrencyDateEdited(d_, c_, value);
  payments_->SetEventDate(value.date);
  SetModified();
}

void DocDlg::OnShowInPln() {
  FromControls();
  if (!IsPositiveRate(d_.rate)) {
    MsgBox("Trzeba najpierw podać kurs waluty", MB_OK | MB_ICONEXCLAMATION);
    rateButton_->setFocus();
    return;
  }
  ShowDocumentInPln(d_, d_.p.vehicle ? DeductedVatText(d_) : std::string(),
                    d_.p.vehicle ? VehicleBookPartText(d_, c_) : std::string(), this);
}

// --- Contractor and account ---------------------------------------------------

bool DocDlg::OpenContractorLookup() {
  if (ktLookup_) return true;
  ktLookup_ = std::make_unique<KtLookup>();
  if (ktLookup_->OpenTables(c_.firmId)) return true;
  ktLookup_.reset();
  return false;
}

// A contractor's digits beside a member state are that state's VAT number,
// the document's number with its prefix (DE811234567, keyed as its invoices).
static std::string ContractorNumber(const ContractorData& kt) {
  return Cut255(BuyerVatNumber(kt.country, kt.nip));
}

void DocDlg::TakeContractor(const ContractorData& kt) {
  d_.name = Cut255(kt.name);
  d_.address = Cut255(kt.address);
  d_.nip = ContractorNumber(kt);
  ToControls();
  SetModified();
  ProposeAccount(kt.account);
}

void DocDlg::OnContractorList() {
  FromControls();
  if (!OpenContractorLookup()) return;
  CKtBroDlg dlg(c_.firmId, this, ktLookup_.get());
  dlg.SetSearch(d_.nip, d_.name, d_.address);
  if (dlg.DoModal() != IDOK) {
    (d_.p.toVat ? nip_ : name_)->setFocus();
    return;
  }
  ContractorData kt;
  dlg.GetSelected(kt);
  d_.name = Cut255(kt.name);
  d_.address = Cut255(kt.address);
  d_.nip = ContractorNumber(kt);
  ToControls();
  if (QWidget* w = FindCtrl(this, 1138)) w->setFocus();
  SetModified();
  ProposeAccount(kt.account);
}

void DocDlg::OnNameLeft() {
  if (readOnly_) return;
  FromControls();
  if (d_.name.empty() || !d_.nip.empty()) return;
  if (!OpenContractorLookup()) return;
  ContractorData kt;
  if (!ktLookup_->Find(KtLookup::kByName, d_.name, kt)) return;
  TakeContractor(kt);
}

void DocDlg::OnNipLeft() {
  if (readOnly_) return;
  FromControls();
  if (d_.nip.empty() || !d_.name.empty()) return;
  if (!OpenContractorLookup()) return;
  ContractorData kt;
  if (!ktLookup_->Find(KtLookup::kByVatId, MakeVatIdWithPrefix(d_.nip), kt)) return;
  TakeContractor(kt);
}

void DocDlg::ProposeAccount(const std::string& account) {
  if (!d_.account.empty() || !d_.accountDescription.empty() || account.empty()) return;
  AcctLookup lookup(c_.firmId);
  if (!OpenKontLinTable(lookup)) return;
  AcctEntry entry;
  if (!lookup.Find(entry, account) || entry.kind != d_.p.group) return;
  d_.account = entry.number;
  d_.accountDescription = entry.name;
  ToControls();
  FocusAmountOfAccount(entry.taxId);
  SetModified();
}

void DocDlg::FocusAmountOfAccount(int vatCode) {
  if (!d_.p.toVat) {
    amount_->setFocus();
    return;
  }
  for (int row = 0; row < vatrow::kCount; ++row) {
    if (VatRowOf(row).code != vatCode) continue;
    CNumEdit* edit = editGross_ ? grossEdits_[row] : netEdits_[row];
    if (edit->isEnabled()) {
      edit->setFocus();
      return;
    }
  }
  (editGross_ ? grossEdits_[vatrow::kBasic] : netEdits_[vatrow::kBasic])->setFocus();
}

void DocDlg::OnAccountButton() {
  FromControls();
  std::string number = d_.account;
  AcctEntry chosen;
  if (!FindAccountForFirm(c_.firmId, &number, d_.p.group, this, &chosen)) {
    account_->setFocus();
    return;
  }
  d_.account = chosen.number.empty() ? number : chosen.number;
  d_.accountDescription = chosen.name;
  ToControls();
  FocusAmountOfAccount(chosen.taxId);
  SetModified();
}

void DocDlg::OnAccountLeft() {
  if (readOnly_) return;
  FromControls();
  if (d_.account.empty() || !d_.accountDescription.empty()) return;
  AcctLookup lookup(c_.firmId);
  if (!OpenKontLinTable(lookup)) return;
  AcctEntry entry;
  if (!lookup.Find(entry, d_.account) || entry.kind != d_.p.group) return;
  d_.accountDescription = entry.name;
  ToControls();
  SetModified();
}

void DocDlg::OnGus() {
  FromControls();
  GusData data;
  data.number = d_.nip;
  data.date = CDate(d_.EventDate(c_));
  if (!GusLookupByNumber(data, this)) return;
  d_.nip = data.nip.empty() ? data.number : data.nip;
  d_.name = Cut255(data.name);
  d_.address = Cut255(data.FormatAddress());
  ToControls();
  name_->setFocus();
  SetModified();
}

void DocDlg::OnVies() {
  FromControls();
  std::string name, address;
  if (!ViesCheckVat(this, d_.nip, d_.name.empty(), d_.address.empty(), name, address)) return;
  if (d_.name.empty()) d_.name = Cut255(name);
  if (d_.address.empty()) d_.address = Cut255(address);
  ToControls();
  name_->setFocus();
  SetModified();
}

void DocDlg::OnVatStatus() {
  FromControls();
  if (ShowVatStatusOfNip(this, d_.nip) == -1) nip_->setFocus();
}

// --- KSeF ---------------------------------------------------------------------

bool DocDlg::GetKsefCredentials(std::string& number, std::string& nip, int& environment,
                                std::string& token) {
  number = FromQ(ksef_->text());
  const std::string reason = ValidateKsefNumber(number);
  if (!reason.empty()) {
    MsgBox("Niepoprawny numer KSeF (" + reason + ")", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const KsefDocumentService& ksef = GetKsefDocumentService();
  if (!ksef.readReadingToken) return false;
  // The client re-reads the firm's environment and token: a change since this
  // dialog read the firm, or a token this workstation cannot open, stops the
  // command with the client's own message.
  FirmRecord copy = firm_;
  const bool stop = ksef.readReadingToken(c_.firmId, copy);
  firm_ = copy;
  if (stop) return false;
  // The documents window works in the environment it was opened with.
  if ((copy.demo1 != 0) != (c_.ksefEnvironment != 0)) {
    MsgBox(std::string("Nie można wykonać operacji, bo ktoś zmienił w danych firmy środowisko KSeF na ") +
               (copy.demo1 ? "przedprodukcyjne (tj. demo)" : "produkcyjne") +
               ".\nPozamykaj (i otwórz ponownie jeśli potrzeba) okna-tabele dokumentów tej firmy.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  nip = DigitsOnly(copy.Nip());
  if (nip.size() != 10) {
    MsgBox("Niepoprawny NIP firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (copy.token1.empty()) {
    MsgBox(KsefTokenMissingText(1), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  environment = copy.demo1;
  token = copy.token1;
  return true;
}

std::string DocDlg::FetchKsefInvoice() {
  std::string number, nip, token;
  int environment = 0;
  if (!GetKsefCredentials(number, nip, environment, token)) return {};
  const KsefDocumentService& ksef = GetKsefDocumentService();
  return ksef.fetchInvoice ? ksef.fetchInvoice(nip, environment, token, number) : std::string();
}

void DocDlg::OnKsefHtml() {
  const std::string xml = FetchKsefInvoice();
  if (!xml.empty() && GetKsefDocumentService().showHtml) GetKsefDocumentService().showHtml(xml);
}

void DocDlg::OnKsefXml() {
  const std::string xml = FetchKsefInvoice();
  if (!xml.empty()) ShowTextInBrowser(xml);
}

void DocDlg::OnKsefImport() {
  const std::string xml = FetchKsefInvoice();
  const KsefDocumentService& ksef = GetKsefDocumentService();
  if (xml.empty() || !ksef.readInvoice) return;
  FromControls();
  KsefImportRequest request;
  request.ksefNumber = FromQ(ksef_->text());
  request.xml = xml;
  request.registerKind = c_.registerKind;
  request.firmNip = c_.firmNipDigits;
  request.numberFormat = c_.numberFormat;
  request.lumpSumRate = d_.p.lumpSumRate;
  request.year = c_.year;
  request.month = c_.month;
  request.postingChoice = GetIniInt(true, 0, "Import", "Dekret", 0);
  // Read into a document of its own: a refused invoice leaves the dialog as it was.
  DocRecord record;
  std::vector<DocPayment> payments;
  if (!ksef.readInvoice(request, record, payments)) return;
  record.ref = request.ksefNumber;
  // The invoice's payments come with the document: it is then not "settled
  // on time", which is what makes the entry take them.
  if (!payments.empty()) record.hasPayments = 1;
  const bool keepNotifications = notifications_;
  notifications_ = false;
  LoadDocument(record, {}, payments);
  ShowLoadedDocument();
  notifications_ = keepNotifications;
  currentCommand_ = 0;
  ApplyCurrentPostingKind();
  payments_->SetEventDate(d_.currencyDate.date);
  payments_->SetDocCurrency(d_.currency, d_.rate);
  d_.rateDate = d_.currencyDate.date;
  SetModified();
}
