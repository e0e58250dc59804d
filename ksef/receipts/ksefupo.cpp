/*
 * Fetches the receipts of KSeF sessions, checks them and writes what they say to the invoices and
 * session rows of the firm database. SessionState asks for a session's code and receipt pages,
 * ReadKsefUpoItems turns a page into items, and ApplyKsefUpo stores them in one transaction.
 * FetchMissingKsefUpos drives the periodic run: it claims the run in the main database, lists the
 * sessions with a recent dt and settles them one by one. A session leaves that list when its dt
 * becomes NULL.
 */
#include "ksef/receipts/ksefupo.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "ksef/store/ksefstore.h"
#include "shell/app/online.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kStatusLead = "Nie udało się sprawdzić statusu przetwarzania";

// The session's invoices without a KSeF number get the reasons KSeF gave
// for refusing them (matched by their reference, else by their number), or
// "brak danych"; then the session ends pending. False when the list could
// not be read (nothing changed). changed tells whether a failure was set.
bool MarkElementFailures(dao::CdbDatabase& db, const std::string& reference, KsefSession& session,
                         bool& changed) {
  std::vector<KsefInvoiceState> failed;
  // The list is fetched before the transaction opens, so the transaction does not stay open while
  // KSeF answers, and a failed request leaves the rows and dt as they were.
  if (!session.FailedInvoices(reference, failed)) return false;
  KsefTransaction transaction;
  if (!failed.empty()) {
    // An invoice without a time_done still has the reference of its sending in ref, which is what
    // the loop compares. Once a receipt is applied, ref holds the KSeF number instead.
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT * FROM Invoice WHERE sesh_no = ? AND time_done IS NULL",
                         dao::dbOpenDynaset, 0, {dao::Variant(reference)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const dao::Variant& f = rs.FieldValue("failure");
      if (f.vt() != dao::VT_NULL && f.vt() != dao::VT_EMPTY && !f.bstrVal().empty()) continue;
      std::string element, number;
      ReadFieldString(rs, "ref", &element);
      ReadFieldString(rs, "full_no", &number);
      // There is no break, because a match by reference must win over an earlier one by number.
      // With ref A and number 1/26, the list (B, 1/26), (A, 1/26) first gives B by number, then A
      // by reference; !match keeps a later number from replacing either.
      const KsefInvoiceState* match = nullptr;
      for (const KsefInvoiceState& state : failed)
        if ((!element.empty() && state.referenceNumber == element) ||
            (!match && !number.empty() && state.invoiceNumber == number))
          match = &state;
      rs.Edit();
      rs.SetField("failure",
                  dao::Variant(CutToChars(match ? KsefFailureText(*match) : "brak danych", 255)));
      rs.Update();
      changed = true;
    }
  }
  // Runs also when KSeF lists no failed invoice, as the session then has nothing more to wait for.
  // It shares the transaction with the reasons above.
  db.Execute("UPDATE sesh SET dt = NULL WHERE sesh_no = ?", dao::dbFailOnError,
             {dao::Variant(reference)});
  transaction.Commit();
  return true;
}

// The claim of the fetch in the firm row: true when this workstation got it.
bool ClaimUpoFetch(std::int32_t firmId, int environment) {
  // The interval is judged by this workstation's clock (the value bound as
  // now), as the designed Now() of the database engine was.
  const dao::Variant now = TimeToVariant(KsefNow());
  dao::CdbDatabase& main = *GetMainDatabase();
  // Test and claim are one UPDATE, so two workstations cannot both pass the test and then write:
  // the first sets dibs, the second finds it fresh and changes no row. With intvl 15 the row is
  // free again after 15 * 60 - 10 = 890 seconds, so a timer that fires a few seconds early still
  // gets it. An intvl of 0 or NULL turns the fetch off.
  main.Execute(
      "UPDATE Firma SET dibs = ? WHERE ID = ? AND demo2 = ? AND intvl > 0 AND "
      "(dibs IS NULL OR CAST(strftime('%s', ?) AS INTEGER) - CAST(strftime('%s', dibs) AS INTEGER) "
      ">= intvl * 60 - 10)",
      dao::dbFailOnError | dao::dbSeeChanges,
      {now, dao::Variant(firmId), dao::Variant(environment != 0), now});
  return main.GetRecordsAffected() > 0;
}

// Puts a line break between pages and none at the ends. Several joined pages are no longer one XML
// document, so ApplyKsefUpo parses them one by one and joins them only for storing.
std::string JoinPages(const std::vector<std::string>& pages) {
  std::string text;
  for (std::size_t i = 0; i < pages.size(); ++i) text += (i ? "\n" : "") + pages[i];
  return text;
}

}  // namespace

// The session's requests.

bool KsefSession::FailedInvoices(const std::string& sessionReference,
                                 std::vector<KsefInvoiceState>& failed) {
  failed.clear();
  if (!IsKsefReferenceText(sessionReference)) return false;
  // Turns false when a page has an unexpected shape. It must hold together with the result of
  // RequestPages, since a list cut short would pass for the full one. On false, failed may still
  // hold the items read so far.
  bool whole = true;
  const bool read =
      RequestPages("/sessions/" + sessionReference + "/invoices/failed?pageSize=100",
                   "sessions/invoices/failed", {}, {}, [&](const JsonNode* root) {
                     const JsonNode* list = JsonGet(root, "invoices");
                     if (list->kind != JsonKind::Array) return whole = false;
                     for (const JsonNode* item = list->child; item; item = item->next) {
                       if (item->kind != JsonKind::Object) return whole = false;
                       failed.push_back(ReadKsefInvoiceState(item));
                     }
                     return true;
                   });
  return read && whole;
}

// The outputs are filled in stages: code and description once the status is read, upoPages only
// after the last page has passed its checks. True with no pages means there is no receipt so far,
// and the code then tells whether the session failed.
bool KsefSession::SessionState(const std::string& sessionReference, std::int64_t& code,
                               std::string& description, std::vector<std::string>& upoPages) {
  code = 0;
  description.clear();
  upoPages.clear();
  if (!CheckedKsefReference(sessionReference)) return false;
  KsefReply reply;
  if (!Request("GET", "/sessions/" + sessionReference, {}, false, "sessions", reply)) return false;
  if (reply.status != 200) {
    ShowKsefRefusal(kStatusLead, reply);
    return false;
  }
  KsefJson json(reply.body);
  const KsefError status = ReadKsefStatus(JsonGet(json.root(), "status"));
  code = status.code;
  description = status.description;
  for (const std::string& detail : status.details) description += "\n" + detail;
  const JsonNode* pages = JsonGet(JsonGet(json.root(), "upo"), "pages");
  // Collected aside, so that a failure on page 2 of 3 does not hand the caller one page as if it
  // were the receipt.
  std::vector<std::string> texts;
  for (const JsonNode* page = pages->kind == JsonKind::Array ? pages->child : nullptr; page;
       page = page->next) {
    const std::string upoReference = KsefJsonString(page, "referenceNumber");
    if (!IsKsefReferenceText(upoReference)) {
      MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o status sesji:\n" +
             KsefJsonToText(json.root(), 0, false, true));
      return false;
    }
    KsefReply upo;
    if (!Request("GET", "/sessions/" + sessionReference + "/upo/" + upoReference, {}, false,
                 "sessions/upo", upo, "application/xml"))
      return false;
    if (upo.status != 200) {
      ShowKsefRefusal("Nie udało się pobrać UPO", upo);
      return false;
    }
    // The body is compared with the hash sent along with it before it can reach the database; an
    // empty body is turned down in the same way.
    if (!upo.MatchesMetaHash() || upo.body.empty()) {
      MsgBox("UPO pobrane z KSeF nie zgadza się ze skrótem, który KSeF do niego podał.",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    texts.push_back(std::move(upo.body));
  }
  upoPages = std::move(texts);
  return true;
}

std::string KsefSession::InvoiceUpo(const std::string& sessionReference,
                                    const std::string& ksefNumber) {
  if (!IsKsefReferenceText(sessionReference) || !IsKsefReferenceText(ksefNumber)) {
    MsgBox("KSeF nie udostępnił UPO dla faktury");
    return {};
  }
  KsefReply reply;
  if (!Request("GET", "/sessions/" + sessionReference + "/invoices/ksef/" + ksefNumber + "/upo", {},
               false, "sessions/invoices/upo", reply, "application/xml"))
    return {};
  if (reply.status != 200) {
    ShowKsefRefusal("Nie udało się pobrać UPO \"na żądanie\"", reply);
    return {};
  }
  if (!reply.MatchesMetaHash()) {
    MsgBox("UPO pobrane z KSeF nie zgadza się ze skrótem, który KSeF do niego podał.",
           MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  if (reply.body.empty()) MsgBox("KSeF nie udostępnił UPO dla faktury");
  return reply.body;
}

// Receipts in the firm database.

UpoItemList ReadKsefUpoItems(const std::string& upo) {
  UpoItemList items;
  const XmlElemRef root = ParseXml(upo, "Potwierdzenie", true);
  for (XmlElemRef doc = root.FirstChild(); doc; doc = doc.NextSibling()) {
    if (doc.GetName() != "Dokument") continue;
    UpoItem item;
    // Children are taken by name in whatever order they come. A missing time stays 0, and of two
    // acceptance elements the later one counts.
    for (XmlElemRef c = doc.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "NumerKSeFDokumentu")
        item.ksefNumber = c.GetText();
      else if (name == "NumerFaktury")
        item.invoiceNumber = c.GetText();
      else if (name == "DataPrzeslaniaDokumentu")
        item.timeSent = ParseKsefTimestamp(c.GetText());
      else if (name == "DataNadaniaNumeruKSeF" || name == "DataPrzyjeciaDokumentu")
        item.timeAccepted = ParseKsefTimestamp(c.GetText());
    }
    // Values the fields cannot hold name no invoice of ours.
    if (item.ksefNumber.size() > 36 || item.invoiceNumber.size() > 30) continue;
    items.push_back(std::move(item));
  }
  return items;
}

void ApplyKsefUpo(dao::CdbDatabase& db, const std::string& referenceNumber,
                  const std::vector<std::string>& pages) {
  // An invoice is found by its number within the session, so a number the session does not have
  // changes no row. Its ref goes from the reference of the sending to the KSeF number, with
  // time_done set beside it.
  KsefTransaction transaction;
  for (const std::string& page : pages)
    for (const UpoItem& item : ReadKsefUpoItems(page))
      db.Execute(
          "UPDATE Invoice SET ref = ?, time_sent = ?, time_done = ? WHERE sesh_no = ? AND full_no "
          "= ?",
          dao::dbFailOnError,
          {dao::Variant(item.ksefNumber), TimeToVariant(item.timeSent),
           TimeToVariant(item.timeAccepted), dao::Variant(referenceNumber),
           dao::Variant(item.invoiceNumber)});
  // Stored together with the invoices or not at all. A NULL dt fails the dt >= ? test in
  // FetchMissingKsefUpos, so the session is not picked again.
  db.Execute("UPDATE sesh SET dt = NULL, UPO = ? WHERE sesh_no = ?", dao::dbFailOnError,
             {dao::Variant(JoinPages(pages)), dao::Variant(referenceNumber)});
  transaction.Commit();
}

void ApplyKsefUpo(dao::CdbDatabase& db, const std::string& referenceNumber,
                  const std::string& upo) {
  ApplyKsefUpo(db, referenceNumber, std::vector<std::string>{upo});
}

void MarkKsefSessionFailed(dao::CdbDatabase& db, const std::string& referenceNumber,
                           const std::string& failure) {
  db.Execute("UPDATE sesh SET dt = NULL, failure = ? WHERE sesh_no = ?", dao::dbFailOnError,
             {dao::Variant(CutToChars(failure, 255)), dao::Variant(referenceNumber)});
}

void MarkKsefSessionFailedInFirm(std::int32_t firmId, const std::string& referenceNumber,
                                 const std::string& failure) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  MarkKsefSessionFailed(*ref.GetDatabase(), referenceNumber, failure);
}

std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, KsefSession& session,
                                 const std::string& referenceNumber) {
  std::int64_t code = 0;
  std::string description;
  std::vector<std::string> upo;
  if (!session.SessionState(referenceNumber, code, description, upo)) return 0;
  std::uint8_t result = 0;
  try {
    DbRef ref;
    // A receipt counts before the code: pages that came are applied whatever the code says.
    // Without them, 400 or more ends the session as failed, and a lower code leaves the row alone,
    // so it can be asked about again.
    if (!upo.empty()) {
      OpenFirmDatabase(ref, firmId);
      ApplyKsefUpo(*ref.GetDatabase(), referenceNumber, upo);
      result = 1;
    } else if (code >= 400) {
      MarkKsefSessionFailedInFirm(firmId, referenceNumber, description);
      result = 255;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return 0;
  }
  MsgBox("Status wysyłki wsadowej: " + std::to_string(code) + "\n" + description);
  return result;
}

std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, const std::string& nipDigits, int environment,
                                 const std::string& token, const std::string& referenceNumber) {
  KsefSessionHolder holder;
  if (!AcquireKsefSession(holder, nipDigits, environment, token)) return 0;
  return ShowKsefBatchStatus(firmId, *holder.Get(), referenceNumber);
}

bool FetchMissingKsefUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                          const std::string& token) {
  if (!IsMachineOnline()) return true;
  try {
    if (!ClaimUpoFetch(firmId, environment)) return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }

  // The pending sessions of the last 60 days, oldest first; "+" still
  // without a receipt, "." with one.
  std::vector<std::string> work;
  DbRef ref;
  try {
    OpenFirmDatabase(ref, firmId);
    // The limit is built from the local calendar day without a time of day, so the first day
    // counts whole at any hour. If today is day 45000, the limit is 45000 - 59 = 44941.
    const auto today = static_cast<std::time_t>(KsefNow());
    std::tm tm{};
    localtime_r(&today, &tm);
    // Days after today minus 60, the day the row was written.
    const dao::Variant since = dao::Variant::Date(
        dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) - 59);
    // The work is copied to a vector, and the recordset is closed before the first request or
    // update runs. With the oldest first, a run cut short has already served the sessions closest
    // to leaving the 60 days.
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT sesh_no, batch, UPO FROM sesh WHERE dt >= ? ORDER BY dt", dao::dbOpenSnapshot, 0,
        {since});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string reference, upo;
      ReadFieldString(rs, "sesh_no", &reference);
      if (reference.empty()) continue;
      // A session this program still sends in is left to it.
      if (KsefConnectionManager::Instance().HasLiveSession(environment, reference)) continue;
      ReadFieldString(rs, "UPO", &upo);
      work.push_back((upo.empty() ? "+" : ".") + reference);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Every question to KSeF is asked in the firm's session.
  if (work.empty() || nipDigits.size() != 10 || token.empty()) return false;
  KsefSessionHolder holder;
  if (!AcquireKsefSession(holder, nipDigits, environment, token)) return false;
  KsefSession& session = *holder.Get();

  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  progress->SetText("Pobieranie brakujących UPO z KSeF...");
  progress->SetRange(static_cast<int>(work.size()));
  dao::CdbDatabase& db = *ref.GetDatabase();
  bool changed = false;
  int done = 0;
  // Each session is stored in transactions of its own, so a database failure or a cancel ends the
  // run but keeps the sessions already done, and changed still reports them.
  try {
    for (const std::string& entry : work) {
      const std::string reference = entry.substr(1);
      if (entry[0] == '+') {
        std::int64_t code = 0;
        std::string description;
        std::vector<std::string> upo;
        // A failed question ends the whole run, not just this session; the rest keep their dt, so
        // a later run can pick them up.
        if (!session.SessionState(reference, code, description, upo)) break;
        if (!upo.empty()) {
          ApplyKsefUpo(db, reference, upo);
          changed = true;
          // Comes after the receipt: the invoices it names have had time_done written by now, so
          // only those it leaves out are given a reason.
          MarkElementFailures(db, reference, session, changed);
        } else if (code >= 400) {
          // No receipt will come: the session failed as a whole.
          MarkKsefSessionFailed(db, reference, description);
          changed = true;
          MarkElementFailures(db, reference, session, changed);
        }
      } else {
        MarkElementFailures(db, reference, session, changed);
      }
      progress->SetPos(++done);
      if (progress->Cancelled()) break;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return changed;
}

std::string GetKsefUpoOnDemand(const std::string& nipDigits, int environment,
                               const std::string& token, const std::string& referenceNumber,
                               const std::string& ksefNumber) {
  KsefSessionHolder holder;
  if (!AcquireKsefSession(holder, nipDigits, environment, token)) return {};
  return holder->InvoiceUpo(referenceNumber, ksefNumber);
}
