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
#include "firms/secrettokens.h"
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
  // The default blocks the calling thread. As a function-local static returned by reference, it is
  // built on first use and can be replaced by the setter below.
  static std::function<void(int)> pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return pause;
}

}  // namespace

// The replacement stays until the next call. It must be callable: an empty std::function throws
// when KsefSend calls it.
void SetKsefPauseForTests(std::function<void(int)> pause) { Pause() = std::move(pause); }

bool CInvoicesMDI::KsefEnvironmentCheck() {
  KsefClientPort* port = GetKsefClientPort();
  if (!port) return false;
  // When the port reports a changed environment, the list and the menu title are brought up to
  // date and the command stops, so the user sees the new state before giving it again.
  if (!port->EnvironmentChanged(context_.firmId, context_.firm)) return true;
  browser_->RefillRows();
  RelabelKsefMenu();
  return false;
}

bool CInvoicesMDI::KsefFirmReady(bool nipToo, const std::string& noTokenMessage) {
  // Separators are dropped before counting, so 123-456-78-90 counts as ten digits. Only the length
  // is tested.
  if (nipToo && DigitsOnly(context_.firm.Nip()).size() != 10) {
    MsgBox("Niepoprawny NIP firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (context_.firm.token2.empty()) {
    MsgBox(noTokenMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// An empty result means no row, no port, a document that could not be loaded or no XML, and the
// callers then stop. The full number is set before the XML is made, so it can be filled even when
// the result is empty; offline is untouched on the early returns.
std::string CInvoicesMDI::BuildFaXml(std::string* fullNumber, bool* offline) {
  const InvoiceRowState* row = browser_->CurrentRow();
  KsefClientPort* port = GetKsefClientPort();
  if (!row || !port) return {};
  std::string xml;
  // Types 2 and 3 are corrections, which have their own loader and XML; every other type is loaded
  // as an invoice.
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
  // The replacement is made here so that viewing, saving, the digest and the sending all work on
  // the same file.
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
      // The row is read after the environment check, because that check may have refilled the
      // list.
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
      // A non-empty file also proves that there were a port and a current row, which the branches
      // below use without testing.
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
  // These are the commands that begin with KsefEnvironmentCheck; showing or saving the invoice's
  // XML does not, so the title is left alone then.
  if (id == kKsefSend || id == kKsefFetchNumber || id == kKsefDetails || id == kKsefRecord || id >= kUpoShowXml)
    RelabelKsefMenu();
}

namespace {

// The message of an invoice's state after a sending, after the lead.
void TellKsefOutcome(const std::string& lead, const KsefSendRecord& rec, const std::string& ksefNumber) {
  // A rejection is tested first, then an acceptance time; with neither, the invoice is sent but
  // still waits for its number.
  if (!rec.failure.empty())
    MsgBox(lead + "Faktura została odrzucona przez KSeF.\nPrzyczyna: " + rec.failure, MB_OK);
  else if (rec.timeDone != 0)
    MsgBox(lead + "Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " + ksefNumber,
           MB_OK | MB_ICONINFORMATION);
  else
    MsgBox(lead + "Faktura została wysłana do KSeF, ale nie nadano jej tam jeszcze numeru",
           MB_OK | MB_ICONINFORMATION);
}

// What KSeF said of the invoice, into its record: a duplicate KSeF holds as
// an earlier sending is recorded as that one.
void TakeKsefAnswer(const KsefClientPort::InvoiceAnswer& answer, const std::string& element,
                    KsefSendRecord& rec) {
  // A session reference in the answer means that it speaks of an earlier sending, so that session
  // replaces the recorded one. Its digest and time replace the old values only when they were
  // given.
  if (!answer.sessionRef.empty()) {
    rec.sessionRef = answer.sessionRef;
    if (!answer.digest.empty()) rec.digest = answer.digest;
    if (answer.timeSent != 0) rec.timeSent = answer.timeSent;
  }
  rec.timeDone = answer.timeAccepted;
  rec.failure = answer.failure;
  // The reference has two meanings: the KSeF number once the invoice is accepted, and until then
  // the element reference by which its status is asked. Readers tell them apart by timeDone.
  rec.ref = rec.timeDone != 0 ? answer.ksefNumber : element;
}

constexpr const char* kChangedMeanwhile =
    "Stan wysyłki tej faktury do KSeF zmienił się w międzyczasie (mogła zostać wysłana z innego "
    "stanowiska), więc jej nie wysłano.\nSprawdź jej stan na odświeżonej liście.";

constexpr const char* kSentBefore =
    "KSeF ma już tę fakturę z wcześniejszej wysyłki, na którą nie dotarła jego odpowiedź; nie "
    "wysłano jej ponownie.\n\n";

}  // namespace

void CInvoicesMDI::KsefSend() {
  if (!KsefEnvironmentCheck() || !KsefFirmReady(true, KsefTokenMissingText(2))) return;
  if (!browser_->CurrentRow()) return;
  // Copied, because this is the state the list showed when the command was given, and the marks
  // below are written against it.
  const InvoiceRowState row = *browser_->CurrentRow();
  // A sending whose answer was lost is looked for in its session first:
  // what KSeF took is never sent again.
  const bool mayBe = row.MayBeInKsef();
  std::string fullNumber;
  bool offline = false;
  const std::string xml = BuildFaXml(&fullNumber, &offline);
  if (xml.empty()) return;
  KsefClientPort* port = GetKsefClientPort();
  KsefSendRecord rec;
  rec.fullNumber = fullNumber;
  // Taken from exactly the text that is sent, so that a sending whose answer is lost can be found
  // again by it.
  rec.digest = KsefDigestOf(xml);
  std::string element;
  KsefClientPort::InvoiceAnswer answer;
  bool lost = false;
  bool earlier = false;
  bool changed = false;  // the row is no longer as the list shows it
  {
    // The session lives until the end of this block, so it is let go before the final recording
    // and the outcome message. Without a session nothing has been written yet.
    auto session = port->AcquireSession(DigitsOnly(context_.firm.Nip()), context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    if (mayBe) {
      // Below zero the check itself failed, and sending could make a duplicate, so the command
      // stops. Zero means that KSeF does not have it and it may be sent; above zero it is there
      // and element names it.
      const int found = session->FindSentInvoice(row.seshNo, row.digest, element);
      if (found < 0) {
        MsgBox("Nie wysłano faktury: nie udało się sprawdzić, czy KSeF ma ją już z wcześniejszej wysyłki (sesja " +
                   row.seshNo + ").",
               MB_OK | MB_ICONEXCLAMATION);
        return;
      }
      if (found > 0) {
        // The record is made to describe the earlier sending, with that sending's session, digest
        // and time, and no new request goes out. The full number just built stays only if the row
        // holds none.
        earlier = true;
        rec.sessionRef = row.seshNo;
        if (!row.fullNo.empty()) rec.fullNumber = row.fullNo;
        rec.digest = row.digest;
        rec.timeSent = row.timeSent;
        session->SessionStatusAll(row.seshNo, element, {}, answer);
      }
    }
    // The confirmation comes after the lookup, so an invoice KSeF already has is not offered for
    // sending. Cancelling here leaves the row untouched, as no mark has been written.
    if (!earlier) {
      if (MsgBox(std::string("Faktura zostanie teraz wysłana do ") + (context_.firm.demo2 ? "środowiska demo " : "") +
                     "KSeF",
                 MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
      // The sending on disk before each request of it goes, as one that may
      // be in KSeF: a lost answer or a kill leaves it to be looked for in its
      // session, by its file's digest, before it goes again.
      KsefSendRecord held;  // the sending the row holds
      held.sessionRef = row.seshNo;
      held.ref = row.ksefRef;
      held.digest = row.digest;
      KsefSendRecord before;  // the row's record before the first mark
      bool marked = false;
      // SendInvoice calls this with the session and moment of a request. The first mark is written
      // against the state the list showed, and the row's old record goes to before. A second mark
      // is written against the first one, which held then contains, and leaves before alone, so it
      // still has the original.
      const auto keeper = [&](const std::string& sessionRef, std::int64_t moment) {
        KsefSendRecord mark;
        mark.sessionRef = sessionRef;
        mark.fullNumber = rec.fullNumber;
        mark.digest = rec.digest;
        mark.timeSent = moment;
        std::string error;
        const KsefRecordResult written =
            ReplaceKsefSend(*browser_->Database(), row.id, held, mark, marked ? nullptr : &before, 5, &error);
        if (written == KsefRecordResult::Written) {
          held = mark;
          marked = true;
          return true;
        }
        if (written == KsefRecordResult::Changed) {
          changed = true;
          MsgBox(kChangedMeanwhile, MB_OK | MB_ICONEXCLAMATION);
        } else {
          MsgBox("Nie udało się zapisać wysyłki faktury w bazie danych, więc faktury nie wysłano do KSeF." +
                     (error.empty() ? std::string() : "\n" + error),
                 MB_OK | MB_ICONEXCLAMATION);
        }
        // False tells SendInvoice that the mark is not on disk.
        return false;
      };
      // Three results follow. A non-empty element means KSeF took the invoice; lost means that no
      // answer came and the mark must stay; an empty element without lost means it was not taken,
      // and the old record is put back if a mark had replaced it.
      element = session->SendInvoice(fullNumber, xml, rec.timeSent, offline, lost, keeper);
      rec.sessionRef = session->ReferenceNumber();
      // KSeF has not taken it: the row as it was. A row changed meanwhile is
      // left to its other sending; one that cannot be written stays a
      // sending that is looked for before it goes again.
      if (element.empty() && !lost && marked &&
          ReplaceKsefSend(*browser_->Database(), row.id, held, before) != KsefRecordResult::Written)
        changed = true;
      if (!element.empty()) {
        // Gives KSeF a second to process the invoice before the one status question asked here. If
        // that is too short, timeDone stays 0 and the number can be fetched later by
        // KsefFetchNumber.
        Pause()(1000);
        // A duplicate is this one only if it is of the file whose answer was lost.
        session->InvoiceStatus(element, mayBe ? row.digest : std::string(), answer);
      }
    }
  }
  if (changed) DocumentsChanged();
  // Without a sending time there is nothing to record. An earlier sending brings its own time from
  // the row, so it goes on.
  if (rec.timeSent == 0) return;
  if (lost) {
    // Its record is the mark written before it went.
    DocumentsChanged();
    MsgBox("Nie dotarła odpowiedź KSeF na wysłanie faktury, więc nie wiadomo, czy ją przyjął.\nZapisano, że "
           "mogła trafić do sesji " +
               rec.sessionRef +
               "; zanim zostanie wysłana ponownie, program sprawdzi w KSeF, czy już ją ma (sprawdza to też "
               "polecenie \"Pobierz numer KSeF\").",
           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  TakeKsefAnswer(answer, element, rec);
  if (!RecordKsefSend(*browser_->Database(), row.id, rec)) {
    // The invoice is in KSeF: the user must know that it was sent.
    browser_->RefillRows();
    MsgBox(KsefRecordFailedText(rec.sessionRef, rec.ref), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  DocumentsChanged();
  // The number is passed apart from the record, because rec.ref holds the element reference while
  // the invoice is not accepted.
  TellKsefOutcome(earlier ? kSentBefore : "", rec, answer.ksefNumber);
}

void CInvoicesMDI::KsefFetchNumber() {
  if (!KsefEnvironmentCheck()) return;
  if (!browser_->CurrentRow() || !browser_->CurrentRow()->AwaitingNumber()) return;
  const InvoiceRowState row = *browser_->CurrentRow();
  KsefClientPort* port = GetKsefClientPort();
  // An invoice sent in a batch is not asked about singly: the port shows the whole batch, and the
  // lists are refilled if it reports a change. This path needs neither the token check nor a
  // session here.
  if (row.batch) {
    if (port->ShowBatchStatus(context_.firmId, context_.firm.demo2, row.seshNo)) DocumentsChanged();
    return;
  }
  if (!KsefFirmReady(true, KsefTokenMissingText(2))) return;
  // Normally the row already holds the reference. When the answer to the sending was lost,
  // FindSentInvoice below fills it in.
  std::string element = row.ksefRef;
  KsefClientPort::InvoiceAnswer answer;
  {
    auto session = port->AcquireSession(DigitsOnly(context_.firm.Nip()), context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    if (row.MayBeInKsef()) {
      const int found = session->FindSentInvoice(row.seshNo, row.digest, element);
      if (found < 0) return;
      // The record is left as it is; KsefSend looks in that session again before it sends.
      if (found == 0) {
        MsgBox("KSeF nie ma tej faktury w sesji " + row.seshNo +
                   ": wysyłka, na którą nie dotarła odpowiedź, do niego nie trafiła.\nMożna ją wysłać ponownie.",
               MB_OK | MB_ICONINFORMATION);
        return;
      }
    }
    // An invoice sent in another session than the one just acquired is asked about through its own
    // session; one from the current session is asked about directly.
    if (session->ReferenceNumber() != row.seshNo)
      session->SessionStatusAll(row.seshNo, element, {}, answer);
    else
      session->InvoiceStatus(element, {}, answer);
  }
  const bool moved = !answer.sessionRef.empty();
  // With neither a rejection nor an acceptance there is usually nothing to save. The exception is
  // a sending with a lost answer whose element has now been found: saving it turns the uncertain
  // sending into a known one that only waits for its number.
  if (answer.failure.empty() && answer.timeAccepted == 0 && (!row.MayBeInKsef() || element.empty())) return;
  std::string error;
  bool recorded = false;
  // In the other cases the row's session, digest and sending time are still right, so only the
  // status is written: the reason of a rejection, or the number with its acceptance time.
  if (row.MayBeInKsef() || moved) {
    // The whole record: the element found, or the earlier sending KSeF holds.
    KsefSendRecord rec;
    rec.sessionRef = row.seshNo;
    rec.fullNumber = row.fullNo;
    rec.digest = row.digest;
    rec.timeSent = row.timeSent;
    TakeKsefAnswer(answer, element, rec);
    recorded = RecordKsefSend(*browser_->Database(), row.id, rec, 5, &error);
  } else if (!answer.failure.empty()) {
    recorded = RecordKsefStatus(*browser_->Database(), row.id, {}, 0, answer.failure, &error);
  } else {
    recorded = RecordKsefStatus(*browser_->Database(), row.id, answer.ksefNumber, answer.timeAccepted, {}, &error);
  }
  // The lists are refilled even after a failed write, so that they show what the database really
  // holds.
  if (!recorded) MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
  DocumentsChanged();
  if (!answer.failure.empty())
    MsgBox("Faktura została odrzucona przez KSeF.\nPrzyczyna: " + answer.failure, MB_OK | MB_ICONEXCLAMATION);
  else if (answer.timeAccepted != 0)
    MsgBox("Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " + answer.ksefNumber,
           MB_OK | MB_ICONINFORMATION);
}

void CInvoicesMDI::KsefRecord() {
  // The tax number is not tested here, only the token; without it the message tells where tokens
  // are entered.
  if (!KsefEnvironmentCheck() || !KsefFirmReady(false, "W danych firmy brak tokena do wystawiania faktur\n" + KsefTokenWhereText(2))) return;
  const InvoiceRowState* row = browser_->CurrentRow();
  if (!row) return;
  if (MsgBox("Tę operację należy wykonywać wyłącznie w przypadku gdy faktura została wysłana do KSeF z innej aplikacji "
             "lub - wskutek błędu - nie zapisała się informacja o wysyłce.\nCzy to taki przypadek?",
             MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  // Collects what this program knows of the document, for the dialog to compare with the sending
  // the user points to.
  KsefCheckData check;
  dao::CdbDatabase& db = *browser_->Database();
  // Corrections and invoices compute totals differently: a correction gives the receivable amount,
  // an invoice its gross sum.
  if (row->type > 1) {
    CorrectionDoc doc;
    if (!LoadCorrection(db, row->id, doc)) return;
    check.correction = true;
    check.issueDate = doc.issueDate;
    check.fullNumber = doc.FullNumber();
    check.nip = doc.nip;
    check.country = doc.country;
    check.currency = doc.currency.Code();
    check.gross = doc.ComputeTotals().receivable;
  } else {
    ClipInvoice doc;
    if (!LoadInvoiceById(doc, db, row->id, false)) return;
    check.issueDate = doc.issueDate;
    check.fullNumber = doc.FullNumber();
    check.nip = doc.nip;
    check.country = doc.country;
    check.currency = doc.currency.Code();
    CAmount gross, net, art100;
    RateSummary rows;
    doc.ComputeTotals(gross, net, rows, art100);
    check.gross = gross;
  }
  // The reference of an open session, offered to the dialog as a suggestion.
  const std::string suggested =
      GetKsefClientPort()->OpenSessionReference(context_.firm.demo2, DigitsOnly(context_.firm.Nip()), context_.firm.token2);
  // The dialog gets the database and the row ID, and this method writes no record itself; it only
  // refreshes the windows after OK.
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
    // The database is read first, so a receipt already stored needs no session with KSeF.
    upo = ReadSessionUpo(*browser_->Database(), seshNo);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  // Until the session's receipt comes, an accepted invoice has its own.
  if (upo.empty() && row->timeDone != 0 && !row->ksefRef.empty() && !context_.firm.token2.empty() &&
      DigitsOnly(context_.firm.Nip()).size() == 10) {
    // The reference is the KSeF number here, because the condition above requires an acceptance
    // time.
    const std::string ksefNumber = row->ksefRef;
    auto session = GetKsefClientPort()->AcquireSession(DigitsOnly(context_.firm.Nip()),
                                                       context_.firm.demo2, context_.firm.token2);
    if (!session) return;
    upo = session->InvoiceUpo(seshNo, ksefNumber);
    // An empty answer ends the command without the message below, which is for invoices that had
    // no receipt to ask for.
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
