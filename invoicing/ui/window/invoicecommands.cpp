// The document commands of the invoice window: new documents, edit, delete,
// correct, advance and settlement invoices, payments, printing, the clipboard
// and the operations and reports of its menu.
#include <QMdiArea>

#include "bank/ui/windows/bankwindows.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "invoicing/model/invnotes.h"
#include "base/text/compose.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/periods.h"
#include "firms/ui/ktbro.h"
#include "invoicing/clipboard/clipboard.h"
#include "invoicing/goods/warehouse.h"
#include "invoicing/model/correction.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicedelete.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/newdocument.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/orderadvances.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/payments/contractorpayments.h"
#include "invoicing/payments/paymentsregister.h"
#include "invoicing/print/correctionprint.h"
#include "invoicing/print/invoiceprint.h"
#include "invoicing/ui/dialogs/clipboarddlg.h"
#include "invoicing/ui/dialogs/docdlgparts.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/invseldlg.h"
#include "invoicing/ui/dialogs/korektadlg.h"
#include "invoicing/ui/goods/itembrodlg.h"
#include "invoicing/ui/payments/agedrecvdlg.h"
#include "invoicing/ui/payments/pay4invdlg.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// Ids without a case of their own give a VAT invoice, so a command for another kind of document
// needs a case here.
NewDocumentKind KindOf(int id) {
  using namespace invcmd;
  switch (id) {
    case kNewMarginInvoice:
      return NewDocumentKind::kMarginInvoice;
    case kNewReverseCharge:
      return NewDocumentKind::kReverseCharge;
    case kNewBill:
      return NewDocumentKind::kBill;
    case kNewProForma:
      return NewDocumentKind::kProForma;
    case kNewMarginProForma:
      return NewDocumentKind::kMarginProForma;
    default:
      return NewDocumentKind::kVatInvoice;
  }
}

// A new invoice in another currency dated other than its base: the rate of
// its date is offered (cancelText keeps the base's).
void OfferRateOfDate(ClipInvoice& doc, const CDate& date, const CDate& baseDate, std::string_view cancelText) {
  // Home currency has no rate to choose, and on an unchanged date the base's rate still applies.
  // The document is changed only when the choice returns true; otherwise it keeps the rate copied
  // from its base.
  if (doc.currency.IsHome() || date == baseDate) return;
  std::int32_t rate = doc.currency.Encode();
  if (ChooseDocumentRate(date, doc.currency.Code(), rate, cancelText)) doc.currency.Set(doc.currency.Code(), rate);
}

}  // namespace

void CInvoicesMDI::NewDocument(int id) {
  dao::CdbDatabase* db = browser_->Database();
  const NewDocumentKind kind = KindOf(id);
  // The leading :: is needed: inside this method the plain name would find the member itself and
  // not the free function.
  ClipInvoice doc = ::NewDocument(*db, context_.firm, kind, context_.series, context_.monthly, WorkingDate());
  FakDlgSetup setup;
  setup.context = &context_;
  setup.db = db;
  setup.isNew = true;
  setup.marginDocument = kind == NewDocumentKind::kMarginInvoice || kind == NewDocumentKind::kMarginProForma;
  CFakDlg dlg(std::move(setup), std::move(doc), this);
  if (dlg.DoModal() != IDOK) return;
  DocumentsChanged();
  // Comes after the refresh so that the cursor ends on the saved document. If its date lies
  // outside the range shown, ShowDocument returns false and the cursor is not put on it.
  browser_->ShowDocument(dlg.SavedId());
}

void CInvoicesMDI::EditDocument() {
  // The pointer leads to the browser's own row_, which the next refill overwrites. Nothing may be
  // read through it after DocumentsChanged or RefillRows.
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  dao::CdbDatabase* db = browser_->Database();
  // Types 1 and 3 are a bill and its correction, and typex 0 makes them the simplified ones that
  // cannot be edited here. The test has to come before the correction branch, which would
  // otherwise open a type 3 document.
  const bool billOld = (row->type == 1 || row->type == 3) && row->typex == 0;
  if (billOld) {
    MsgBox("Rachunki uproszczone i ich korekty można edytować tylko przy użyciu wersji programu starszej niż 5.0",
           MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Typex 1 is an advance invoice and 2 a settlement invoice, with type 2 for their corrections.
  // These are never opened for editing, only offered as PDF. The type test matters: a correction
  // of a pro forma or order is stored as type -1 with typex 2 and must pass on to the correction
  // branch.
  if ((row->type == 0 || row->type == 2) && (row->typex == 1 || row->typex == 2)) {
    const bool corr = row->type == 2;
    const std::string which = row->typex == 1 ? "zaliczkowej" : "rozliczeniowej";
    const std::string noun = corr ? "korektę" : "fakturę";
    if (MsgBox("Nie można edytować faktury " + which + (corr ? " korygującej" : "") +
                   ", bo zmiany w takiej fakturze muszą dokładnie odpowiadać zmianom w zamówieniu i w poprzednich "
                   "fakturach zaliczkowych.\nDlatego można tylko obejrzeć w postaci PDF lub HTML zapisaną " +
                   noun + ", albo skasować i utworzyć ją na nowo, albo utworzyć " + (corr ? "kolejną " : "") +
                   "korektę.\nCzy pokazać " + noun + " w postaci PDF?",
               MB_YESNO | MB_ICONQUESTION) == IDYES)
      PrintCurrent();
    return;
  }
  if (row->IsCorrection()) {
    CorrectionDoc doc;
    if (!LoadCorrection(*db, row->id, doc)) return;
    KorektaSetup setup;
    setup.context = &context_;
    setup.db = db;
    setup.isNew = false;
    setup.sentToKsef = row->SentToKsef();
    KorektaDlg dlg(std::move(setup), std::move(doc), this);
    if (dlg.DoModal() == IDOK) DocumentsChanged();
    return;
  }
  // The stored document; locked while corrections or based documents refer
  // to it, or once it was sent to KSeF.
  ClipInvoice doc;
  if (!LoadInvoiceById(doc, *db, row->id, false)) return;
  // The reason for a lock: -1 none, 0 sent to KSeF, 1 has a correction, 2 an order that already
  // has an invoice. The first that applies wins in the order correction, invoice, KSeF. Any value
  // from 0 up still opens the dialog, but read-only.
  int lock = -1;
  const bool order = row->type == -1 && row->typex == 1;
  if (row->corrCount > 0) {
    lock = 1;
  } else if (order) {
    try {
      dao::CdbRecordset based = db->OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
      based.SetIndex("apply");
      // One match is enough, since only the existence of an invoice to the order counts. On a
      // database error the command stops, because it would not know whether the order may be
      // changed.
      based.Seek("=", {dao::Variant(row->id)});
      if (!based.GetNoMatch()) lock = 2;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  if (lock == 1 || lock == 2) {
    // The wording follows Polish gender: zamówienie and rachunek take "niego", faktura takes
    // "niej".
    const std::string of = order ? "zamówienia" : row->type == 1 ? "rachunku" : "faktury";
    const std::string to = order || row->type == 1 ? "niego" : "niej";
    MsgBox("Nie można zmienić " + of + ", bo jest do " + to + " " + (lock == 1 ? "korekta" : "faktura"),
           MB_OK | MB_ICONINFORMATION);
  } else if (row->SentToKsef()) {
    lock = 0;
    MsgBox("Nie można zmienić faktury, bo została już wysłana do KSeF", MB_OK);
  }
  FakDlgSetup setup;
  setup.context = &context_;
  setup.db = db;
  setup.isNew = false;
  setup.id = row->id;
  setup.readOnly = lock >= 0;
  setup.lockReason = lock;
  setup.marginDocument = doc.marginKind != 0;
  CFakDlg dlg(std::move(setup), std::move(doc), this);
  if (dlg.DoModal() == IDOK) DocumentsChanged();
}

void CInvoicesMDI::DeleteDocument() {
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  // Even when nothing is reported as deleted the list is read again, so that it shows what the
  // table now holds.
  if (DeleteInvoiceDocument(*browser_->Database(), row->id)) DocumentsChanged();
  else browser_->RefillRows();
}

void CInvoicesMDI::CorrectDocument() {
  const InvoiceRowState* row = browser_->CurrentRow();
  // The type test alone is not enough: corrections of pro formas and orders carry type -1, as set
  // further down, so IsCorrection has to be asked too.
  if (!row || row->type >= 2 || row->IsCorrection()) return;
  if (row->type == 1 && row->typex == 0) {
    MsgBox("Rachunki uproszczone można korygować tylko przy użyciu wersji programu starszej niż 5.0",
           MB_OK | MB_ICONINFORMATION);
    return;
  }
  dao::CdbDatabase* db = browser_->Database();
  ClipInvoice base;
  if (!LoadInvoiceById(base, *db, row->id, true)) return;
  CorrectionDoc doc;
  doc.series = context_.series;
  // The correction refers to its document twice, by id and by the date, number and suffix, while
  // its own date and number are set later.
  doc.applyToId = row->id;
  doc.applyDate = base.issueDate;
  doc.applyNumber = base.number;
  doc.applySuffix = base.suffix;
  doc.dueDate = base.dueDate;
  doc.shipDate = base.shipDate;
  doc.shipMonthly = base.shipMonthly;
  doc.nip = base.nip;
  doc.name = base.name;
  doc.address = base.address;
  doc.country = base.country;
  doc.regon = base.regon;
  doc.recipientName = base.recipientName;
  doc.recipientAddress = base.recipientAddress;
  doc.recipientRole = base.recipientRole;
  doc.signatory = base.signatory;
  doc.taxByItem = base.taxByItem;
  doc.proc = base.proc;
  doc.bankAccount = base.bankAccount;
  doc.marginKind = base.marginKind;
  doc.reverseCharge = base.reverseCharge;
  // Packs the two flags into one byte: 8 for a margin document, its kind less one from 32 upwards,
  // and 16 for reverse charge. Margin kind 3 gives 2 * 32 + 8 = 72, reverse charge alone gives 16,
  // and neither gives 0.
  doc.optionByte = static_cast<std::uint8_t>((base.marginKind ? (base.marginKind - 1) * 32 + 8 : 0) +
                                             (base.reverseCharge ? 16 : 0));
  // A correction of an invoice or a bill gets the type raised by 2, so 0 becomes 2 and 1 becomes
  // 3, with typex kept. Pro formas and orders stay at -1 and are told apart by typex 2.
  if (row->type == -1) {
    doc.type = -1;
    doc.typex = 2;
  } else {
    doc.type = static_cast<std::int16_t>(row->type + 2);
    doc.typex = row->typex;
  }
  doc.issueDate = WorkingDate();
  KorektaSetup setup;
  setup.context = &context_;
  setup.db = db;
  setup.isNew = true;
  // Advance and settlement invoices depend on their order, so its advances and lines are collected
  // for the dialog. If that fails no correction is started.
  if (row->type == 0 && (row->typex == 1 || row->typex == 2)) {
    OrderAdvances order;
    if (!CollectOrderAdvances(*db, row->id, false, row->id, order)) return;
    for (const AdvEntry& e : order.advances.Entries()) doc.advanceEntries.push_back(e);
    // An advance's new amount is typed; a final invoice's follows from what
    // its lines change.
    doc.p15zk = order.namedValue;
    doc.afterAmount = order.namedValue;
    setup.modelLines = order.order.lines;
  }
  // Needs the type and issue date set above, as the next number is looked up for both.
  NumberNewDocument(*db, doc.type, doc.issueDate, doc.number, doc.suffix);
  doc.notes = DefaultInvoiceNotes(*db, "c");
  // The reverse charge note is added below the default notes after an empty line, or stands alone
  // when there are none.
  if (doc.reverseCharge) {
    if (!doc.notes.empty()) doc.notes += "\n\n";
    doc.notes += "Podatek rozlicza nabywca.";
  }
  KorektaDlg dlg(std::move(setup), std::move(doc), this);
  if (dlg.DoModal() == IDOK) DocumentsChanged();
}

// Adds the window's series and numbering mode, and asks for this type whether it is numbered
// jointly with others. The results come back in number and suffix, so a caller that still needs
// the old values must copy them first.
void CInvoicesMDI::NumberNewDocument(dao::CdbDatabase& db, std::int16_t type, const CDate& date,
                                     std::int32_t& number, std::string& suffix) {
  NextInvoiceNumber(db, context_.series, context_.monthly, invui::JointNumbering(&context_, type), type, date, number,
                    suffix);
}

void CInvoicesMDI::ShowCorrectionsInfo() {
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row || (row->type != 0 && row->type != 1) || row->corrCount == 0) return;
  try {
    dao::CdbRecordset rs = browser_->Database()->OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(row->id)});
    // The row in the list may be out of date. When the document is gone, or its stored count of
    // corrections differs, the list is refreshed and no message appears.
    if (rs.GetNoMatch()) {
      browser_->RefillRows();
      return;
    }
    std::uint8_t count = 0;
    ReadFieldByte(rs, "CorrCnt", &count);
    if (count != row->corrCount) {
      browser_->RefillRows();
      return;
    }
    InvLineBlock block;
    // The dates and numbers come from entries kept in the corrected document's own record, so the
    // corrections themselves are not opened.
    block.ReadFromRecord(rs);
    std::string text = "Daty i numery korekt " + std::string(row->type == 1 ? "rachunku" : "faktury") + " nr " +
                       std::to_string(row->number) + row->suffix + ":\n\n";
    for (int i = 0; i < block.CorrCount(); ++i) {
      const CorrEntry& e = block.Entry(i);
      text += CDate(static_cast<PackedDate>(e.date)).Format(false) + ",  " + std::to_string(e.number) + e.Suffix() + "\n";
    }
    MsgBox(text, MB_OK | MB_ICONINFORMATION);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

// Issues an advance invoice, or with settlement true the closing invoice. It starts from a copy of
// the order and then overwrites what belongs to the new document, so the order of the assignments
// matters.
void CInvoicesMDI::IssueFromOrder(bool settlement) {
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  dao::CdbDatabase* db = browser_->Database();
  OrderAdvances order;
  if (!CollectOrderAdvances(*db, row->id, true, 0, order)) return;
  // Negative when the advances exceed the order, such as 1200 against 1000. Zero is let through,
  // so an order covered exactly can still be invoiced.
  if (order.uncovered.IsNegative()) {
    MsgBox(order.advances.size() < 2
               ? "Nie można utworzyć faktury, bo jest już faktura zaliczkowa, której wartość przekracza wartość "
                 "zamówienia (prawdopodobnie wymaga korekty)"
               : "Nie można utworzyć faktury, bo łączna wartość faktur zaliczkowych do zamówienia jest już "
                 "większa niż jego wartość (prawdopodobnie wymagają korekty)",
           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ClipInvoice doc = order.order;
  const CDate date = WorkingDate();
  // The date and id are set aside before the copy's own are overwritten: the date is compared
  // later for the exchange rate, the id links the invoice to its order.
  const CDate orderDate = doc.issueDate;
  const std::int32_t orderId = doc.id;
  // Must run before NumberNewDocument, which replaces the order's number and suffix in doc with
  // the invoice's own.
  doc.applyNumber = doc.number;
  doc.applySuffix = doc.suffix;
  doc.applyDate = doc.issueDate;
  doc.type = 0;
  doc.typex = settlement ? 2 : 1;
  doc.issueDate = doc.shipDate = doc.dueDate = date;
  doc.shipDateKind = settlement ? 5 : 6;
  doc.rateSet = VatSetForDate(date);
  doc.shipMonthly = context_.firm.HasFlag(firmflag::kDeliveryAsMonth) ? 1 : 0;
  // Starts with the part of the order that earlier advances leave open.
  doc.advanceAmount = order.uncovered;
  doc.paid = 0;
  doc.id = 0;
  doc.applyToId = orderId;
  doc.corrCount = 0;
  // Only a settlement lists the earlier advances. If they cannot be read the command ends before a
  // number is looked up.
  if (settlement) {
    try {
      if (!ReadAdvanceRows(*db, doc)) return;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  // The copy would otherwise carry over the order's KSeF number and document type.
  doc.ksefNumber.clear();
  doc.docType = 0;
  NumberNewDocument(*db, 0, date, doc.number, doc.suffix);
  OfferRateOfDate(doc, date, orderDate, "zastosowanie kursu z zamówienia");
  FakDlgSetup setup;
  setup.context = &context_;
  setup.db = db;
  setup.isNew = true;
  setup.applyToId = orderId;
  setup.linesFromModel = true;
  // Read from the untouched order, because docType in the copy is already 0 by now; only a
  // settlement passes the reservation on.
  setup.orderReserved = settlement && order.order.docType == 1;
  setup.advances = order.advances;
  setup.orderGross = order.order.total;
  setup.marginDocument = doc.marginKind != 0;
  CFakDlg dlg(std::move(setup), std::move(doc), this);
  if (dlg.DoModal() == IDOK) DocumentsChanged();
}

void CInvoicesMDI::IssueFromProForma() {
  const InvoiceRowState* row = browser_->CurrentRow();
  // Typex 0 lets only plain pro formas through; an order, typex 1, is invoiced by IssueFromOrder.
  if (!row || row->type != -1 || row->typex != 0) return;
  dao::CdbDatabase* db = browser_->Database();
  ClipInvoice proForma;
  if (!LoadInvoiceById(proForma, *db, row->id, false)) return;
  ClipInvoice doc = proForma;
  const CDate date = WorkingDate();
  doc.applyNumber = proForma.number;
  doc.applySuffix = proForma.suffix;
  doc.applyDate = proForma.issueDate;
  doc.type = 0;
  doc.typex = 0;
  doc.issueDate = doc.shipDate = doc.dueDate = date;
  doc.shipDateKind = 0;
  const int shipKind = GetUserIniInt("Faktura", "ShipDateType", 0);
  // The user's setting counts only from 1 to 6; anything else, such as 7 or a missing entry,
  // leaves 0.
  if (shipKind >= 1 && shipKind <= 6) doc.shipDateKind = static_cast<std::uint8_t>(shipKind);
  doc.rateSet = VatSetForDate(date);
  doc.shipMonthly = context_.firm.HasFlag(firmflag::kDeliveryAsMonth) ? 1 : 0;
  doc.docType = 0;
  doc.paid = 0;
  doc.id = 0;
  // The copied lines are dropped, and applyToId below tells the dialog which pro forma the invoice
  // is based on. IssueFromOrder instead keeps the lines and sets linesFromModel.
  doc.lines.clear();
  NumberNewDocument(*db, 0, date, doc.number, doc.suffix);
  OfferRateOfDate(doc, date, proForma.shipDate, "zastosowanie kursu z dokumentu pro forma");
  FakDlgSetup setup;
  setup.context = &context_;
  setup.db = db;
  setup.isNew = true;
  setup.applyToId = row->id;
  // Taken from the loaded pro forma, as docType in the copy has been set to 0.
  setup.orderReserved = proForma.docType == 1;
  setup.marginDocument = doc.marginKind != 0;
  CFakDlg dlg(std::move(setup), std::move(doc), this);
  if (dlg.DoModal() == IDOK) DocumentsChanged();
}

void CInvoicesMDI::InvoicePayments() {
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row || row->type >= 2) return;
  InvoicePaymentContext pc;
  PitPeriods periods;
  // True when the periods cannot be loaded or the lowest bit of the year's form is set: form 3
  // gives true, form 2 false.
  pc.taxBook = !periods.Load(context_.firmId) || (periods.FormForYear(context_.year) & 1) != 0;
  pc.firmName = context_.firm.fullName;
  pc.firmAddress = context_.firm.FormatAddress();
  pc.firmNip = context_.firm.Nip();
  pc.documentDate = row->issueDate.ToPacked();
  pc.number = std::to_string(row->number) + AppendSlashPart(row->suffix, context_.series);
  pc.contractorName = row->name;
  pc.contractorAddress = row->address;
  pc.contractorNip = row->nip;
  pc.revenue = true;
  pc.netBasis = ExchangeNetBasis(context_.firmId);
  if (pc.netBasis) {
    // The net part of a payment is counted from the invoice's own totals.
    ClipInvoice invoice;
    if (!LoadInvoiceById(invoice, *browser_->Database(), row->id, true)) return;
    RateSummary rows{};
    CAmount art100;
    invoice.ComputeTotals(pc.gross, pc.net, rows, art100);
  }
  CPay4InvDlg dlg(*browser_->Database(), row->id, pc, this);
  dlg.SetTitle("Wpłaty za fakturę nr " + std::to_string(row->number) + AppendSlashPart(row->suffix, context_.series));
  if (dlg.DoModal() == IDOK) DocumentsChanged();
}

void CInvoicesMDI::PrintCurrent() {
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  // The document is loaded again by id, as row_ holds only what the list shows. EditDocument also
  // ends here for advance and settlement invoices.
  InvoicePrintJob job = invui::WindowPrintJob(context_, context_.series);
  if (row->IsCorrection()) {
    CorrectionDoc doc;
    if (!LoadCorrection(*browser_->Database(), row->id, doc)) return;
    PrintInvoiceCorrection(doc, job);
    return;
  }
  ClipInvoice model;
  if (!LoadInvoiceById(model, *browser_->Database(), row->id, false)) return;
  PrintInvoiceModel(model, job);
}

void CInvoicesMDI::PrintMany() {
  const InvoiceRowState* row = browser_->CurrentRow();
  CDateRangeDlg dlg(CDateRangeDlg::kTemplateId, 3, this);
  // Both ends start at the current document's date, or today when there is none. The user may
  // choose days outside the range shown; only the series stays that of the window.
  const CDate start = row && !row->issueDate.IsNull() ? row->issueDate : GetToday();
  dlg.from = dlg.to = start.ToPacked();
  if (dlg.DoModal() != IDOK) return;
  InvoicePrintJob job = invui::WindowPrintJob(context_, context_.series);
  PrintInvoicesOfPeriod(context_.firmId, context_.firm, job, context_.series, CDate(dlg.from), CDate(dlg.to));
}

void CInvoicesMDI::CopyCurrent() {
  if (!browser_->CurrentRow()) return;
  // Hands over the browser's open recordsets and no id, so they must not be moved between the
  // check above and this call.
  CopyInvoiceToClipboard(context_.firmId, context_.firm.ShortName(), browser_->Invoices(), browser_->Sessions(),
                         browser_->PreviousAdvances());
}

void CInvoicesMDI::CopyMany() {
  InvSelDlg dlg(this);
  dlg.firmId = context_.firmId;
  dlg.series = context_.series;
  dlg.year = context_.year;
  dlg.monthly = context_.monthly;
  dlg.kind = 0;
  // A starting value for an empty list, the period that holds 1 January; with a current row its
  // own period and number replace it.
  dlg.period = InvoicePeriod(CDate(context_.year, 1, 1), context_.monthly);
  if (const InvoiceRowState* row = browser_->CurrentRow()) {
    dlg.period = InvoicePeriod(row->issueDate, context_.monthly);
    dlg.first = dlg.last = row->number;
    // Bills and their corrections, types 1 and 3, give 1; type -1 gives 2; invoices and their
    // corrections, types 0 and 2, give 0.
    dlg.kind = row->type == 1 || row->type == 3 ? 1 : row->type == -1 ? 2 : 0;
  }
  if (dlg.DoModal() != IDOK) return;
  CopyInvoicesToClipboard(context_.firmId, context_.firm.ShortName(), context_.series, dlg.period,
                          static_cast<std::int16_t>(dlg.kind), dlg.first, dlg.last);
}

void CInvoicesMDI::ShowClipboard() {
  if (OpenInvoiceClipboard(context_.firmId, context_.firm, context_.series, context_.monthly, context_.from,
                           context_.to, *browser_->Database(), this))
    DocumentsChanged();
}

void CInvoicesMDI::Goods() {
  // The VAT rates follow the working date and not the year shown in the window.
  ShowGoodsList(context_.firmId, *browser_->Database(), VatSetForDate(WorkingDate()), this);
}

void CInvoicesMDI::ContractorPayment() {
  if (RecordContractorPayment(*browser_->Database(), context_.firmId)) DocumentsChanged();
}

void CInvoicesMDI::PaymentsRegister() {
  CDateRangeDlg dlg(CDateRangeDlg::kTemplateId, 3, this);
  if (dlg.DoModal() != IDOK) return;
  ReportPaymentsInPeriod(context_.firmId, *browser_->Database(), CDate(dlg.from), CDate(dlg.to));
}

void CInvoicesMDI::Receivables() {
  CAgedRecvDlg dlg(*browser_->Database(), context_.firmId, this);
  dlg.DoModal();
}

// The reference to the database is taken before the id is looked at, so the tables must be open
// even for commands that do not use them. Unknown ids are ignored.
void CInvoicesMDI::OnOtherCommand(int id) {
  using namespace invcmd;
  dao::CdbDatabase& db = *browser_->Database();
  switch (id) {
    case kContractors: {
      // The alias is preferred as the caption, with the short name standing in when the firm has
      // none.
      const std::string caption = context_.firm.Alias().empty() ? context_.firm.ShortName() : context_.firm.Alias();
      OpenContractorsWindow(context_.firmId, caption);
      break;
    }
    case kBankAccounts:
      OpenBankAccountsWindow(context_.firmId, context_.firm.ShortName());
      break;
    case kStock:
      ReportStock(context_.firmId, db);
      break;
    case kShortages:
      ReportShortages(context_.firmId, db);
      break;
    case kReservations:
      ReportReservations(context_.firmId, db);
      break;
    default:
      break;
  }
}
