// The KSeF commands of the invoice window: send, fetch the number, details,
// record a send made elsewhere, the invoice's FA XML and the session's
// receipt.
#include <chrono>
#include <thread>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "edeclarations/kit/xmlfiles.h"
#include "edeclarations/ui/edekdlg.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/correction.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/ui/window/recoverydlg.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/ksefport.h"
#include "invoicing/window/ksefrecords.h"

namespace dao = platform::dao;

namespace {

// The pause after sending before the status is asked.
std::function<void(int)>& Pause() {
  static std::function<void(int)> pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return pause;
}

}  // namespace

void SetKsefPauseForTests(std::function<void(int)> pause) { Pause() = std::move(pause); }

bool CInvoicesMDI::KsefEnvironmentCheck() {
  KsefClientPort* port = GetKsefClientPort();
  if (!port) return false;
  if (!port->EnvironmentChanged(context_.firmId, context_.firm)) return true;
  browser_->RefillRows();
  RelabelKsefMenu();
  return false;
}

bool CInvoicesMDI::KsefFirmReady(bool nipToo, const char* noTokenText) {
  if (nipToo && DigitsOnly(context_.firm.Nip()).size() != 10) {
    MsgBox("Niepoprawny NIP firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (context_.firm.token2.empty()) {
    MsgBox(noTokenText, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

std::string CInvoicesMDI::BuildFaXml(std::string* fullNumber, bool* offline) {
  const InvoiceRowState* row = browser_->CurrentRow();
  KsefClientPort* port = GetKsefClientPort();
  if (!row || !port) return {};
  std::string xml;
  if (row->type == 2 || row->type == 3) {
    CorrectionDoc doc;
    if (!LoadCorrection(*browser_->Database(), row->id, doc)) return {};
    if (fullNumber) *fullNumber = doc.FullNumber();
    xml = port->CorrectionXml(doc, context_.firmId, context_.firm);
  } else {
    ClipInvoice doc;
    if (!LoadInvoiceById(doc, *browser_->Database(), row->id, false)) return {};
    if (fullNumber) *fullNumber = doc.FullNumber();
    xml = port->InvoiceXml(doc, context_.firmId, context_.firm);
  }
  // A document issued offline goes, and is shown, as the file it was printed with.
  bool issuedOffline = false;
  if (!xml.empty()) xml = port->IssuedFile(context_.firmId, row->id, xml, issuedOffline);
  if (offline) *offline = issuedOffline;
  return xml;
}

void CInvoicesMDI::KsefCommand(int id) {
  using namespace invcmd;
  switch (id) {
    case kKsefSend:
      KsefSend();
      break;
    case kKsefFetchNumber:
      KsefFetchNumber();
      break;
    case kKsefDetails:
      if (KsefEnvironmentCheck() && browser_->CurrentRow())
        MsgBox(KsefDetailsText(*browser_->CurrentRow()), MB_OK | MB_ICONINFORMATION);
      break;
    case kKsefRecord:
      KsefRecord();
      break;
    case kKsefShowXml:
    case kKsefShowHtml:
    case kKsefSaveXml: {
      const std::string xml = BuildFaXml(nullptr);
      if (xml.empty()) break;
      if (id == kKsefShowXml)
        ShowTextInBrowser(xml);
      else if (id == kKsefShowHtml)
        GetKsefClientPort()->ShowInvoiceAsHtml(xml);
      else
        SaveXmlAs(xml, "FakturaNr" + std::to_string(browser_->CurrentRow()->number), this);
      break;
    }
    case kUpoShowXml:
    case kUpoShowHtml:
    case kUpoSave:
      KsefUpo(id);
      break;
    default:
      break;
  }
  if (id == kKsefSend || id == kKsefFetchNumber || id == kKsefDetails || id == kKsefRecord || id >= kUpoShowXml)
    RelabelKsefMenu();
}

void CInvoicesMDI::KsefSend() {
  if (!KsefEnvironmentCheck() || !KsefFirmReady(true, "Firma nie ma przypisanego tokena do wystawiania faktur")) return;
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  const std::int32_t invoiceId = row->id;
  std::string fullNumber;
  bool offline = false;
  const std::string xml = BuildFaXml(&fullNumber, &offline);
  if (xml.empty()) return;
  KsefClientPort* port = GetKsefClientPort();
  KsefSendRecord rec;
  rec.fullNumber = fullNumber;
  rec.digest = KsefDigestOf(xml);
  std::string element;
  std::string ksefNumber;
  {
    auto session = port->AcquireSession(DigitsOnly(context_.firm.Nip()), context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    if (MsgBox(std::string("Faktura zostanie teraz wysłana do ") + (context_.firm.demo2 ? "środowiska demo " : "") +
                   "KSeF",
               MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return;
    element = session->SendInvoice(fullNumber, xml, rec.timeSent, offline);
    if (!element.empty()) {
      rec.sessionRef = session->ReferenceNumber();
      Pause()(1000);
      session->InvoiceStatus(element, ksefNumber, rec.timeDone, rec.failure);
    }
  }
  if (rec.timeSent == 0) return;
  rec.ref = rec.timeDone != 0 ? ksefNumber : element;
  if (!RecordKsefSend(*browser_->Database(), invoiceId, rec)) {
    // The invoice is in KSeF: the user must know that it was sent.
    browser_->RefillRows();
    MsgBox(KsefRecordFailedText(rec.sessionRef, rec.ref), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  DocumentsChanged();
  if (!rec.failure.empty())
    MsgBox("Faktura została odrzucona przez KSeF.\nPrzyczyna: " + rec.failure, MB_OK);
  else if (rec.timeDone != 0)
    MsgBox("Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " + ksefNumber, MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Faktura została wysłana do KSeF, ale nie nadano jej tam jeszcze numeru", MB_OK | MB_ICONINFORMATION);
}

void CInvoicesMDI::KsefFetchNumber() {
  if (!KsefEnvironmentCheck()) return;
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row || !row->AwaitingNumber()) return;
  const std::int32_t invoiceId = row->id;
  const std::string seshNo = row->seshNo;
  const std::string element = row->ksefRef;
  KsefClientPort* port = GetKsefClientPort();
  if (row->batch) {
    if (port->ShowBatchStatus(context_.firmId, context_.firm.demo2, seshNo)) DocumentsChanged();
    return;
  }
  if (!KsefFirmReady(true, "Firma nie ma przypisanego tokena do wystawiania faktur")) return;
  std::string ksefNumber, failure;
  std::int64_t accepted = 0;
  {
    auto session = port->AcquireSession(DigitsOnly(context_.firm.Nip()), context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    if (session->ReferenceNumber() != seshNo)
      session->SessionStatusAll(seshNo, element, ksefNumber, accepted, failure);
    else
      session->InvoiceStatus(element, ksefNumber, accepted, failure);
  }
  std::string error;
  if (!failure.empty()) {
    if (!RecordKsefStatus(*browser_->Database(), invoiceId, {}, 0, failure, &error)) MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    DocumentsChanged();
    MsgBox("Faktura została odrzucona przez KSeF.\nPrzyczyna: " + failure, MB_OK | MB_ICONEXCLAMATION);
  } else if (accepted != 0) {
    if (!RecordKsefStatus(*browser_->Database(), invoiceId, ksefNumber, accepted, {}, &error))
      MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    DocumentsChanged();
    MsgBox("Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " + ksefNumber, MB_OK | MB_ICONINFORMATION);
  }
}

void CInvoicesMDI::KsefRecord() {
  if (!KsefEnvironmentCheck() || !KsefFirmReady(false, "W danych firmy brak tokena do wystawiania faktur")) return;
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  if (MsgBox("Tę operację należy wykonywać wyłącznie w przypadku gdy faktura została wysłana do KSeF z innej aplikacji "
             "lub - wskutek błędu - nie zapisała się informacja o wysyłce.\nCzy to taki przypadek?",
             MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  KsefCheckData check;
  dao::CdbDatabase& db = *browser_->Database();
  if (row->type > 1) {
    CorrectionDoc doc;
    if (!LoadCorrection(db, row->id, doc)) return;
    check.correction = true;
    check.issueDate = doc.issueDate;
    check.fullNumber = doc.FullNumber();
    check.nip = doc.nip;
    check.currency = doc.currency.Code();
    check.gross = doc.ComputeTotals().receivable;
  } else {
    ClipInvoice doc;
    if (!LoadInvoiceById(doc, db, row->id, false)) return;
    check.issueDate = doc.issueDate;
    check.fullNumber = doc.FullNumber();
    check.nip = doc.nip;
    check.currency = doc.currency.Code();
    CAmount gross, net, art100;
    RateSummary rows;
    doc.ComputeTotals(gross, net, rows, art100);
    check.gross = gross;
  }
  const std::string suggested =
      GetKsefClientPort()->OpenSessionReference(context_.firm.demo2, DigitsOnly(context_.firm.Nip()), context_.firm.token2);
  RecoveryDlg dlg(context_.firm, db, row->id, suggested, check, this);
  if (dlg.DoModal() != IDOK) return;
  DocumentsChanged();
  MsgBoxTimed("Pomyślnie dopisano informacje o wysyłce faktury", 1200);
}

void CInvoicesMDI::KsefUpo(int id) {
  if (!KsefEnvironmentCheck()) return;
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  const std::string seshNo = row->seshNo;
  std::string upo;
  try {
    upo = ReadSessionUpo(*browser_->Database(), seshNo);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  // Until the session's receipt comes, an accepted invoice has its own.
  if (upo.empty() && row->timeDone != 0 && !row->ksefRef.empty() && !context_.firm.token2.empty() &&
      DigitsOnly(context_.firm.Nip()).size() == 10) {
    const std::string ksefNumber = row->ksefRef;
    auto session = GetKsefClientPort()->AcquireSession(DigitsOnly(context_.firm.Nip()),
                                                       context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    upo = session->InvoiceUpo(seshNo, ksefNumber);
    if (upo.empty()) return;
  }
  if (upo.empty()) {
    MsgBox("Nie znaleziono UPO", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (id == invcmd::kUpoShowXml)
    ShowTextInBrowser(upo);
  else if (id == invcmd::kUpoShowHtml)
    GetKsefClientPort()->ShowXmlAsHtml(upo, "UPO_KSeF");
  else
    SaveXmlAs(upo, "UPO-" + seshNo, this);
}
