/*
 * Works out the QR codes for an invoice printout and picks the exact FA text that goes to KSeF,
 * keeping the two in step through Invoice.fa_off. The printing path reads the row's state, may ask
 * the user, writes the FA file from the stored document, saves it in fa_off and then builds the
 * codes from its digest. The sending path reads the same column and hands back the kept text
 * instead of a freshly written one. Both compare files without their creation time, since two
 * writings of one unchanged document differ there. The saving step is conditional in SQL, so a
 * second workstation cannot be overwritten unnoticed.
 */
#include "ksef/offline/ksefoffline.h"

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "firms/firmrecord.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/correction.h"
#include "invoicing/window/ksefrecords.h"
#include "ksef/fa/fawriter.h"
#include "ksef/fa/ksefinvoice.h"
#include "ksef/net/kseftime.h"
#include "ksef/offline/ksefcert.h"
#include "ksef/send/ksefqr.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kChangedAfterIssue =
    "Faktura została zmieniona po wydrukowaniu w trybie offline24, więc kody QR wydruku, który "
    "dostał nabywca, nie odpowiadają jej treści.\nNie wysłano jej do KSeF. Wydrukuj ją ponownie "
    "(zostanie wystawiona na nowo, z nowymi kodami) albo przywróć treść z wydruku.";

// What the Invoice row says of the document's way to KSeF.
struct DocumentState {
  std::int16_t type = 0;
  CDate issueDate;
  std::string ref;
  std::string seshNo;
  std::int64_t timeDone = 0;
  std::string failure;
  std::string digest;
  std::string faOff;
  // Both conditions are needed: a finishing time without a number is not acceptance. A row with a
  // session number and a failure text is neither accepted nor awaiting, so KsefPrintoutCodes
  // treats it like an unsent one.
  bool Accepted() const { return timeDone != 0 && !ref.empty(); }
  bool AwaitingNumber() const { return !seshNo.empty() && failure.empty() && !Accepted(); }
};

// Database failures are shown.
bool ReadState(std::int32_t firmId, std::int32_t id, DocumentState& out) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT Type, DocDate, ref, sesh_no, time_done, failure, digest, fa_off FROM Invoice "
        "WHERE ID = ?",
        dao::dbOpenSnapshot, 0, {dao::Variant(id)});
    // A missing row is thrown as a DAO error so that it takes the same path as a database failure:
    // shown once below, and the caller just stops.
    if (rs.GetEOF()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    ReadFieldAsShort(rs, "Type", &out.type);
    GetDateField(rs, "DocDate", out.issueDate);
    ReadFieldString(rs, "ref", &out.ref);
    ReadFieldString(rs, "sesh_no", &out.seshNo);
    ReadFieldTime(rs, "time_done", &out.timeDone);
    ReadFieldString(rs, "failure", &out.failure);
    ReadFieldString(rs, "digest", &out.digest);
    ReadFieldString(rs, "fa_off", &out.faOff);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// The FA file of the stored document as the send command writes it; empty
// when it cannot be written (told).
std::string WriteStoredFa(std::int32_t firmId, const FirmRecord& firm, std::int32_t id,
                          std::int16_t type) {
  // Types 2 and 3 are corrections, which have their own loader and writer; the other types go
  // through ClipInvoice. Both read the database again, so the result reflects the saved content,
  // not what a dialog holds.
  if (type == 2 || type == 3) {
    KsefInvoice correction;
    if (!correction.Load(firmId, id)) return {};
    return correction.WriteFaXml(firmId, firm, kFaSchemaByDate);
  }
  ClipInvoice invoice;
  if (!LoadInvoiceById(invoice, firmId, id, false)) return {};
  return WriteKsefInvoiceXml(invoice, firmId, firm, kFaSchemaByDate);
}

// Keeps the file as the one the invoice is issued with, unless another
// workstation sent the invoice or issued it meanwhile (told, false).
bool KeepIssuedFile(std::int32_t firmId, std::int32_t id, const std::string& file,
                    const std::string& before) {
  // Compare and swap: before is the fa_off text the caller read earlier, and the UPDATE matches
  // only while the column still holds it. The questions to the user may stay open for long between
  // that read and this write.
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    // The parentheses keep the OR terms together under the ID condition. A refused document
    // (failure not empty) counts as unsent, so it can be issued again.
    const std::string unsent = "ID = ? AND (sesh_no IS NULL OR sesh_no = '' OR failure <> '') AND ";
    // An empty column may be NULL, which "fa_off = ?" would not match, so the first issue needs
    // its own condition.
    if (before.empty())
      db.Execute(
          "UPDATE Invoice SET fa_off = ? WHERE " + unsent + "(fa_off IS NULL OR fa_off = '')",
          dao::dbFailOnError, {dao::Variant(file), dao::Variant(id)});
    else
      db.Execute("UPDATE Invoice SET fa_off = ? WHERE " + unsent + "fa_off = ?", dao::dbFailOnError,
                 {dao::Variant(file), dao::Variant(id), dao::Variant(before)});
    // No row changed means the document was sent, reissued or deleted since it was read; the
    // message below covers that.
    if (db.GetRecordsAffected() == 1) return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  MsgBox(
      "Faktury nie wystawiono w trybie offline24: w tym czasie zmieniono ją lub wysłano na "
      "innym stanowisku. Wydrukuj ją ponownie.",
      MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Whether a printout carries KOD II: not at all, when the certificate is at
// hand (an invoice in KSeF: KOD I proves it), or necessarily.
enum class Issuer { None, Optional, Required };

// KOD I of the file with its caption and KOD II as asked. False when KOD II
// is required and cannot be made (told).
bool FileCodes(const FirmRecord& firm, const CDate& issueDate, const std::string& digest,
               const std::string& caption, Issuer issuer, std::vector<InvoiceQrCode>& codes) {
  const int environment = firm.demo2 ? 1 : 0;
  const std::string link = KsefInvoiceQrLink(environment, firm.Nip(), issueDate, digest);
  if (link.empty()) return true;
  codes.push_back({link, caption});
  if (issuer == Issuer::None) return true;
  KsefOfflineCertificate certificate;
  const KsefCertificateLookup found =
      FindKsefOfflineCertificate(DigitsOnly(firm.Nip()), environment, KsefNow(), certificate);
  if (found != KsefCertificateLookup::Found && issuer == Issuer::Optional) return true;
  switch (found) {
    case KsefCertificateLookup::Found:
      break;
    case KsefCertificateLookup::Unreadable:
      ShowKsefCertificateKeyMissing();
      return false;
    case KsefCertificateLookup::None:
      MsgBox(
          "Faktura wystawiona w trybie offline24 musi mieć na wydruku kod II, a firma nie ma "
          "ważnego certyfikatu KSeF do faktur offline.",
          MB_OK | MB_ICONEXCLAMATION);
      return false;
  }
  const std::string second =
      KsefCertificateQrLink(environment, firm.Nip(), certificate.serial, digest, certificate.key);
  if (second.empty()) {
    MsgBox("Nie udało się podpisać kodu II certyfikatem KSeF do faktur offline.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  codes.push_back({second, "CERTYFIKAT"});
  return true;
}

// Whether an unsent document of the kind may be issued offline now: KSeF 2.0
// takes FA (3) (the offline modes are its), and the firm has a certificate.
bool MayIssueOffline(const FirmRecord& firm, std::int16_t type) {
  if (type < 0 || type > 3 || FaSchemaIndexAt(KsefNow()) < 2) return false;
  KsefOfflineCertificate certificate;
  const KsefCertificateLookup found = FindKsefOfflineCertificate(
      DigitsOnly(firm.Nip()), firm.demo2 ? 1 : 0, KsefNow(), certificate);
  // The user is told, and the false result then makes the printout go on without codes.
  if (found == KsefCertificateLookup::Unreadable) ShowKsefCertificateKeyMissing();
  return found == KsefCertificateLookup::Found;
}

}  // namespace

CDate KsefOffline24Deadline(const CDate& issueDate) {
  CDate day = issueDate;
  Calendar calendar;
  do {
    if (!day.AddDays(1)) return {};
    if (calendar.year != day.year()) calendar = DefaultCalendar(day.year());
  } while (calendar.IsDayOff(day.month(), day.day()));
  return day;
}

bool SameFaDocument(std::string_view a, std::string_view b) {
  static constexpr std::string_view kOpen = "<DataWytworzeniaFa>";
  static constexpr std::string_view kClose = "</DataWytworzeniaFa>";
  // Returns the text before the opening tag and puts the text from the closing tag on into tail,
  // so "x<DataWytworzeniaFa>1</DataWytworzeniaFa>y" equals the same text with 2 inside. Without
  // the element the whole text is compared and tail is empty, so a file lacking it does not equal
  // one that has it.
  auto cut = [](std::string_view xml, std::string_view& tail) {
    const std::size_t open = xml.find(kOpen);
    const std::size_t close = open == std::string_view::npos ? open : xml.find(kClose, open);
    if (close == std::string_view::npos) {
      tail = {};
      return xml;
    }
    tail = xml.substr(close);
    return xml.substr(0, open);
  };
  std::string_view tailA, tailB;
  // The && matters: both calls of cut have filled the tails before they are compared.
  return cut(a, tailA) == cut(b, tailB) && tailA == tailB;
}

bool KsefPrintoutCodes(const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes) {
  codes.clear();
  const FirmRecord& firm = *request.firm;
  // The demo environment's numbers and codes only where the firm prints them.
  if ((firm.demo2 && !firm.demo2pdf) || DigitsOnly(firm.Nip()).size() != 10) return true;
  const std::int32_t id = request.invoice ? request.invoice->id : request.correction->id;
  if (id == 0) {
    if (request.invoice && MayIssueOffline(firm, request.invoice->type))
      MsgBox(
          "Faktura nie jest jeszcze zapisana, więc wydruk nie ma kodów QR trybu offline24.\n"
          "Jeśli ma być wystawiona w tym trybie, zapisz ją i wydrukuj ponownie.",
          MB_OK | MB_ICONINFORMATION);
    return true;
  }
  DocumentState state;
  if (!ReadState(request.firmId, id, state)) return false;
  // A kept file alone does not prove offline issue: its digest must equal the one recorded in the
  // row, otherwise KOD II would be signed for a file other than the recorded one.
  const bool issuedOffline = !state.faOff.empty() && KsefDigestOf(state.faOff) == state.digest;
  if (state.Accepted() || state.AwaitingNumber())
    return FileCodes(firm, state.issueDate, state.digest, state.Accepted() ? state.ref : "OFFLINE",
                     issuedOffline ? Issuer::Optional : Issuer::None, codes);

  // Not sent, or refused: the file it is issued with.
  std::string file = state.faOff;
  if (file.empty()) {
    if (!MayIssueOffline(firm, state.type)) return true;
    // The deadline only shapes the question; a date already past does not prevent issuing.
    const CDate deadline = KsefOffline24Deadline(state.issueDate);
    std::string question =
        "Faktura nie została jeszcze wysłana do KSeF.\nCzy wystawić ją w trybie offline24, z "
        "kodami QR na wydruku?\n";
    question +=
        deadline < KsefLocalDate(KsefNow())
            ? "Termin wysłania jej do KSeF w tym trybie (" + deadline.Format(true) + ") już minął."
            : "Trzeba ją będzie wysłać do KSeF najpóźniej " + deadline.Format(true) + ".";
    question += "\n\nNie: wydruk bez kodów QR.";
    const int answer = MsgBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
  }
  const std::string written = WriteStoredFa(request.firmId, firm, id, state.type);
  if (written.empty()) return false;
  // Compares the invoice in memory with the stored one. A correction has no such check here.
  if (request.invoice) {
    const std::string printed =
        WriteKsefInvoiceXml(*request.invoice, request.firmId, firm, kFaSchemaByDate);
    if (printed.empty()) return false;
    if (!SameFaDocument(printed, written)) {
      MsgBox(
          "Faktura ma zmiany, których jeszcze nie zapisano. Zapisz ją, zanim wydrukujesz ją w "
          "trybie offline24: kody QR muszą odpowiadać jej zapisanej treści.",
          MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  // An unchanged document keeps its earlier file, so a reprint carries the same codes. Replacing
  // it would change the creation time and with it the digest.
  if (file.empty() || !SameFaDocument(file, written)) {
    if (!file.empty() &&
        MsgBox("Faktura została zmieniona po wydrukowaniu w trybie offline24: kody QR poprzedniego "
               "wydruku nie odpowiadają jej treści.\nCzy wystawić ją na nowo, z nowymi kodami? "
               "Poprzedni wydruk traci wtedy ważność.",
               MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
    // Saved before any code is made, so no printout carries codes of a file that was not kept.
    if (!KeepIssuedFile(request.firmId, id, written, file)) return false;
    file = written;
  }
  // The digest is taken from the file, since the row's own digest may be empty or belong to a
  // refused sending.
  return FileCodes(firm, state.issueDate, KsefDigestOf(file), "OFFLINE", Issuer::Required, codes);
}

std::string KsefIssuedFile(std::int32_t firmId, std::int32_t documentId, const std::string& written,
                           bool& offline) {
  offline = false;
  if (written.empty()) return {};
  DocumentState state;
  if (!ReadState(firmId, documentId, state)) return {};
  if (state.faOff.empty()) return written;
  if (!SameFaDocument(state.faOff, written)) {
    MsgBox(kChangedAfterIssue, MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  offline = true;
  // The kept text, not written, must go out: even with equal content, a later creation time gives
  // another SHA-256 than the one in the printed codes.
  return state.faOff;
}
