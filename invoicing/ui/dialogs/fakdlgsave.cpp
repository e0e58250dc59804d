// Checking, saving and printing of the invoice dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "bank/banks/bankrecord.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "base/validators/bankaccount.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/helpers/qtext.h"
#include "invoicing/model/invoicesave.h"
#include "invoicing/model/numbering.h"
#include "invoicing/print/invoiceprint.h"
#include "invoicing/print/printsettings.h"
#include "invoicing/ui/dialogs/docdlgparts.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/linelistbox.h"
#include "invoicing/ui/window/invbro.h"
#include "shell/web/dubiex.h"

namespace {

int Rank(CheckField field) {
  switch (field) {
    case CheckField::kMarginKind:
      return 0;
    case CheckField::kIssueDate:
      return 1;
    case CheckField::kShipDate:
      return 2;
    case CheckField::kNip:
      return 3;
    case CheckField::kCountry:
      return 4;
    case CheckField::kRegon:
      return 5;
    case CheckField::kDueDate:
      return 6;
    case CheckField::kLines:
      return 7;
    case CheckField::kAdvance:
      return 8;
    default:
      return 9;
  }
}

EntryState StateOf(const CDateCombo* combo) {
  if (combo->IsEmpty()) return EntryState::kEmpty;
  return combo->IsValid() ? EntryState::kValid : EntryState::kInvalid;
}

}  // namespace

void CFakDlg::FocusField(CheckField field, int line, int excess) {
  QWidget* target = nullptr;
  switch (field) {
    case CheckField::kMarginKind:
      target = marginKind_;
      break;
    case CheckField::kIssueDate:
      target = issueDate_;
      break;
    case CheckField::kShipDate:
      target = doc_.shipMonthly ? static_cast<QWidget*>(shipMonth_) : shipDate_;
      break;
    case CheckField::kNip:
      target = nip_;
      nip_->selectAll();
      break;
    case CheckField::kCountry:
      target = country_;
      break;
    case CheckField::kRegon:
      target = regon_;
      break;
    case CheckField::kDueDate:
      target = dueDate_;
      break;
    case CheckField::kLines:
      target = list_;
      if (line >= 0) list_->Select(line);
      break;
    case CheckField::kAdvance:
      target = advance_;
      break;
    case CheckField::kNotes: {
      target = notes_;
      if (excess > 0) {
        QTextCursor cursor = notes_->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
        notes_->setTextCursor(cursor);
      }
      break;
    }
    case CheckField::kSplitPayment:
      target = split_;
      break;
    case CheckField::kName:
      target = name_;
      break;
    case CheckField::kAddress:
      target = address_;
      break;
    case CheckField::kBankAccount:
      target = bank_;
      break;
    case CheckField::kPayment:
      target = payment_;
      break;
    case CheckField::kRate:
      target = rateButton_;
      break;
    default:
      break;
  }
  if (target) target->setFocus();
}

bool CFakDlg::TakeControls(CheckField&, bool&) {
  doc_.number = static_cast<std::int32_t>(number_->GetDouble());
  doc_.suffix = S(suffix_->text());
  const bool margin = setup_.marginDocument || doc_.marginKind != 0;
  if (margin) doc_.marginKind = marginKind_->currentIndex() >= 0 ? static_cast<std::uint8_t>(marginKind_->currentIndex() + 1) : 0;
  doc_.issueDate = issueDate_->GetDate();
  if (doc_.shipMonthly) {
    const CMonth m = shipMonth_->GetMonth();
    doc_.shipDate = m.IsNull() ? CDate() : CDate(m.year(), m.month(), 1);
  } else {
    doc_.shipDate = shipDate_->GetDate();
    if (doc_.issueDate.year() >= 2014 && doc_.type != -1) doc_.shipDateKind = static_cast<std::uint8_t>(std::max(0, shipKind_->currentIndex()));
  }
  doc_.payment = static_cast<std::int16_t>(payment_->currentIndex());
  doc_.dueDate = dueDate_->GetDate();
  doc_.priceLevel = static_cast<std::int16_t>(std::max(0, level_->currentIndex()));
  doc_.discount = discount_->GetDouble() / 100.0;
  doc_.nip = S(nip_->text());
  doc_.regon = S(regon_->text());
  doc_.name = S(name_->text());
  doc_.address = S(address_->text());
  doc_.country = S(country_->text());
  doc_.recipientName = S(recipientName_->currentText());
  doc_.recipientAddress = S(recipientAddress_->text());
  doc_.recipientRole = static_cast<std::uint8_t>(recipientRole_->currentIndex() == 1 ? 1 : 0);
  doc_.notes = S(QString(notes_->toPlainText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  doc_.purchaseDoc = margin ? S(purchaseDoc_->text()) : std::string();
  doc_.receiverSigns = receiver_->IsChecked() ? 1 : 0;
  doc_.issuerSigns = issuer_->IsChecked() ? 1 : 0;
  doc_.paid = paid_->IsChecked() ? 1 : 0;
  doc_.signatory = doc_.receiverSigns ? S(signatory_->text()) : std::string();
  doc_.grossPricing = gross_->IsChecked() ? 1 : 0;
  doc_.proc = (doc_.proc & ~(1 | 16)) | (split_->isVisible() && split_->IsChecked() ? 1 : 0) |
              (related_->IsChecked() ? 16 : 0);
  doc_.docType = doc_.type == -1 ? (reserve_->IsChecked() ? 1 : 0)
                                 : static_cast<std::uint8_t>(std::max(0, docType_->currentIndex()));
  doc_.bankAccount = bank_->SelectedAccount();
  doc_.lines = list_->Lines();
  for (std::size_t i = 0; i < doc_.lines.size(); ++i) doc_.lines[i].position = static_cast<std::uint16_t>(i + 1);
  doc_.series = setup_.context ? setup_.context->series : doc_.series;
  return true;
}

bool CFakDlg::Validate() {
  CheckField failedField = CheckField::kNone;
  bool failed = false;
  TakeControls(failedField, failed);
  Recalculate();

  InvoiceCheckInput in;
  in.doc = &doc_;
  in.marginInvoice = setup_.marginDocument || doc_.marginKind != 0 || marginKind_->isVisible();
  in.issueDateState = StateOf(issueDate_);
  in.shipDateState = doc_.shipMonthly ? (shipMonth_->IsEmpty() ? EntryState::kEmpty
                                         : shipMonth_->IsValid() ? EntryState::kValid
                                                                 : EntryState::kInvalid)
                                      : StateOf(shipDate_);
  in.dueDateState = StateOf(dueDate_);
  in.orderGross = setup_.orderGross;
  in.splitPayment = split_->isVisible() && split_->IsChecked();
  in.accountChoices = bank_->count();
  const invui::BankAccountFacts account = invui::ReadBankAccount(*bank_, doc_.bankAccount, doc_.currency.Code());
  bankName_ = account.bankName;
  bankBic_ = account.bic;
  in.accountCurrency = account.currency;
  in.accountCountry = account.country;
  in.bic = account.bic;
  in.taxPoint = ObligationDate();
  in.rateDate = rateDate_;
  const std::vector<InvoiceFinding> findings = InvoiceCheckFindings(in);

  bool modeChecked = false, numberChecked = false, stockChecked = false;
  auto checkMode = [&]() {
    modeChecked = true;
    if (doc_.issueDate.year() == checkedYear_ || !setup_.db) return true;
    std::uint8_t monthly = monthly_;
    if (!AskSeriesNumberingMode(*setup_.db, doc_.series, doc_.issueDate.year(), monthly, false)) return false;
    monthly_ = monthly;
    checkedYear_ = doc_.issueDate.year();
    return true;
  };
  auto checkNumber = [&]() {
    numberChecked = true;
    if (!setup_.db) return true;
    return invui::ConfirmNumberFree(*setup_.db, setup_.context, doc_.series, doc_.issueDate, doc_.number,
                                    doc_.suffix, doc_.type, setup_.isNew ? 0 : setup_.id, monthly_ != 0, *number_);
  };
  auto checkStock = [&]() {
    stockChecked = true;
    GoodsQtyAccumulator probe(setup_.db);
    probe.AddAll(stockChange_);
    GoodsQtyAccumulator reserved(setup_.db);
    reserved.SetMode(GoodsQtyAccumulator::kReservation);
    reserved.AddAll(reservedChange_);
    // Reservations lower what is available as the stock does.
    for (const auto& e : reserved.Entries()) probe.Add(e.code, e.change);
    if (probe.Overflowed() || !probe.Check()) {
      list_->setFocus();
      return false;
    }
    return true;
  };

  for (const InvoiceFinding& f : findings) {
    const int rank = Rank(f.focus);
    const bool dateRefusal = f.focus == CheckField::kIssueDate && f.goOn == 0 &&
                             (in.issueDateState != EntryState::kValid);
    if (!modeChecked && rank >= 1 && !dateRefusal && f.focus != CheckField::kMarginKind && !checkMode()) {
      issueDate_->setFocus();
      return false;
    }
    if (!numberChecked && rank >= 7 && modeChecked && !checkNumber()) return false;
    if (!stockChecked && rank >= 9 && numberChecked && !checkStock()) return false;
    const int answer = MsgBox(f.text, f.type);
    if (f.goOn == 0 || answer != f.goOn) {
      FocusField(f.focus, f.line, f.excess);
      return false;
    }
  }
  if (!modeChecked && !checkMode()) {
    issueDate_->setFocus();
    return false;
  }
  if (!numberChecked && !checkNumber()) return false;
  if (!stockChecked && !checkStock()) return false;
  if (!doc_.paid && setup_.context && setup_.context->firm.HasFlag(firmflag::kCheckBuyersDebt) && !doc_.nip.empty() &&
      !CheckDebtorNip(doc_.nip, true)) {
    FocusField(doc_.payment != 0 ? CheckField::kPayment : CheckField::kNone);
    if (doc_.payment == 0) paid_->setFocus();
    return false;
  }
  return true;
}

bool CFakDlg::Save() {
  if (!setup_.db) return false;
  CheckField f = CheckField::kNone;
  bool failed = false;
  TakeControls(f, failed);
  CollectStockChanges();
  if (!Validate()) return false;
  if (doc_.issueDate.year() < 2010) {
    MsgBox("Nie można wystawić faktury z datą sprzed roku 2010, bo taka faktura nie byłaby widoczna",
           MB_OK | MB_ICONEXCLAMATION);
    issueDate_->setFocus();
    return false;
  }
  if (!invui::ConfirmInsideRange(setup_.context, doc_.issueDate)) return false;
  // Nothing to pay is most often a mistake, and paid only when the user says so.
  if (doc_.IsAdvanceOrSettlement() ? doc_.advanceAmount.IsZero() : doc_.total.IsZero()) {
    const bool paid = doc_.paid != 0 || doc_.type == -1;
    const int answer =
        paid ? MsgBox("Należność ogółem wynosi 0,00. Zapisać taki dokument?",
                      MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)
             : MsgBox("Należność ogółem wynosi 0,00.\nOznaczyć dokument jako zapłacony?\n\n(Tak - zapisać go jako "
                      "zapłacony, Nie - zapisać go jako niezapłacony, Anuluj - wrócić do dokumentu)",
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
    if (answer == IDCANCEL) {
      list_->setFocus();
      return false;
    }
    if (answer == IDYES) doc_.paid = 1;
  }
  InvoiceSaveRequest req;
  req.doc = &doc_;
  req.id = setup_.isNew ? 0 : setup_.id;
  req.monthly = monthly_ != 0;
  req.jointNumbering = invui::JointNumbering(setup_.context, doc_.type);
  req.writeLines = linesChanged_ || (setup_.isNew && setup_.applyToId != 0) || setup_.isNew;
  req.applyToId = setup_.isNew ? setup_.applyToId : 0;
  req.advances = &setup_.advances;
  req.stock = &stockChange_;
  req.reservations = &reservedChange_;
  req.releaseOrder = setup_.orderReserved;
  const InvoiceSaveOutcome out = SaveInvoiceDocument(*setup_.db, req);
  if (out.result == InvoiceSaveResult::kNumberTaken) {
    doc_.number = out.proposedNumber;
    number_->SetDouble(out.proposedNumber);
    number_->setFocus();
    return false;
  }
  if (out.result != InvoiceSaveResult::kSaved) {
    number_->setFocus();
    return false;
  }
  savedId_ = out.id;
  return true;
}

void CFakDlg::OnOK() {
  if (setup_.readOnly) return;
  // An issue date confirmed without leaving its field still moves what follows it.
  if (issueDate_->IsValid() && issueDate_->GetDate() != doc_.issueDate) IssueDateChanged();
  if (Save()) EndDialog(IDOK);
}

void CFakDlg::Print(bool duplicate) {
  CheckField f = CheckField::kNone;
  bool failed = false;
  TakeControls(f, failed);
  CollectStockChanges();
  if (!setup_.readOnly && !Validate()) return;
  PackedDate duplicateDate = 0;
  if (duplicate) {
    duplicateDate = AskDuplicateDate();
    if (duplicateDate == 0) return;
  }
  ClipInvoice model = doc_;
  model.series = setup_.context ? setup_.context->series : doc_.series;
  if (!setup_.context) return;
  const InvoicePrintJob job =
      invui::DialogPrintJob(*setup_.context, model.series, duplicate, duplicateDate, &bankName_, &bankBic_);
  if (PrintInvoiceModel(model, job)) printed_ = true;
}

void CFakDlg::OnCancel() {
  if (setup_.readOnly) {
    EndDialog(IDCANCEL);
    return;
  }
  int answer = IDNO;
  if (setup_.isNew) {
    answer = MsgBox(std::string("To jest nowa faktura, ") + (printed_ ? "wydrukowana ale" : "jeszcze") +
                        " nie zapisana.\nJeśli nie zostanie zapisana to następna faktura dostanie ten sam numer.\n"
                        "Zapisać?",
                    MB_YESNOCANCEL | MB_ICONQUESTION);
  } else if (IsChanged()) {
    answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
  }
  if (answer == IDCANCEL) return;
  if (answer == IDYES) {
    OnOK();
    return;
  }
  EndDialog(IDCANCEL);
}

void CFakDlg::OnCommand(int id) {
  switch (id) {
    case 41991:
    case 1305:
    case 21:
      Print(false);
      return;
    case 41992:
    case 1306:
      Print(true);
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}
