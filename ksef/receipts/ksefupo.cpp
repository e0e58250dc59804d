#include "ksef/receipts/ksefupo.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "base/hash/base64.h"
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

std::string DecodeBase64Text(const std::string& text) {
  std::string out(text.size() * 3 / 4 + 3, '\0');
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n <= 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The interactive session's invoices without a KSeF number get the reasons
// of its status list; then the session ends pending. False when the list
// could not be read (nothing changed). changed tells whether a failure was set.
bool MarkElementFailures(dao::CdbDatabase& db, const std::string& reference, const std::string& nip,
                         int environment, const std::string& token, bool& changed) {
  if (nip.size() != 10 || token.empty()) return false;
  std::map<std::string, std::string> failures;
  {
    KsefSessionHolder holder;
    if (!AcquireKsefSession(holder, nip, environment, token)) return false;
    if (!holder->ElementFailures(reference, failures)) return false;
  }
  KsefTransaction transaction;
  if (!failures.empty()) {
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT * FROM Invoice WHERE sesh_no = ? AND time_done IS NULL",
                         dao::dbOpenDynaset, 0, {dao::Variant(reference)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const dao::Variant& f = rs.FieldValue("failure");
      if (f.vt() != dao::VT_NULL && f.vt() != dao::VT_EMPTY && !f.bstrVal().empty()) continue;
      const dao::Variant& ref = rs.FieldValue("ref");
      const std::string element = ref.vt() == dao::VT_BSTR ? ref.bstrVal() : std::string();
      const auto it = failures.find(element);
      rs.Edit();
      rs.SetField("failure",
                  dao::Variant(CutToChars(it == failures.end() ? "brak danych" : it->second, 255)));
      rs.Update();
      changed = true;
    }
  }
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
  main.Execute(
      "UPDATE Firma SET dibs = ? WHERE ID = ? AND demo2 = ? AND intvl > 0 AND "
      "(dibs IS NULL OR CAST(strftime('%s', ?) AS INTEGER) - CAST(strftime('%s', dibs) AS INTEGER) "
      ">= intvl * 60 - 10)",
      dao::dbFailOnError | dao::dbSeeChanges,
      {now, dao::Variant(firmId), dao::Variant(environment != 0), now});
  return main.GetRecordsAffected() > 0;
}

}  // namespace

UpoItemList ReadKsefUpoItems(const std::string& upo) {
  UpoItemList items;
  const XmlElemRef root = ParseXml(upo, "Potwierdzenie", true);
  for (XmlElemRef doc = root.FirstChild(); doc; doc = doc.NextSibling()) {
    if (doc.GetName() != "Dokument") continue;
    UpoItem item;
    for (XmlElemRef c = doc.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "NumerKSeFDokumentu")
        item.ksefNumber = c.GetText();
      else if (name == "NumerFaktury")
        item.invoiceNumber = c.GetText();
      else if (name == "DataPrzeslaniaDokumentu")
        item.timeSent = ParseKsefTimestamp(c.GetText());
      else if (name == "DataPrzyjeciaDokumentu")
        item.timeAccepted = ParseKsefTimestamp(c.GetText());
    }
    // Values the fields cannot hold name no invoice of ours.
    if (item.ksefNumber.size() > 36 || item.invoiceNumber.size() > 30) continue;
    items.push_back(std::move(item));
  }
  return items;
}

bool GetKsefCommonStatus(int environment, const std::string& referenceNumber, std::int64_t& code,
                         std::string& description, std::string& upo) {
  code = 0;
  description.clear();
  upo.clear();
  KsefEnvironmentHolder holder;
  if (!holder.Acquire(environment)) return false;
  KsefRequestSpec call;
  call.verb = "GET";
  call.path = "/api/common/Status/" + referenceNumber;
  call.headers = "Connection: keep-alive\r\nAccept: application/json\r\n";
  call.label = "common/Status";
  KsefReply reply;
  if (!holder->Request(call, reply)) return false;
  if (reply.status != 200) {
    ShowKsefRefusal("Nie udało się sprawdzić statusu przetwarzania", reply.body, reply.statusText,
                    false);
    return false;
  }
  KsefJson json(reply.body);
  ReadKsefProcessingStatus(json.root(), code, description);
  const std::string encoded = KsefJsonString(json.root(), "upo");
  if (!encoded.empty()) upo = DecodeBase64Text(encoded);
  return true;
}

void ApplyKsefUpo(dao::CdbDatabase& db, const std::string& referenceNumber,
                  const std::string& upo) {
  const UpoItemList items = ReadKsefUpoItems(upo);
  KsefTransaction transaction;
  for (const UpoItem& item : items)
    db.Execute(
        "UPDATE Invoice SET ref = ?, time_sent = ?, time_done = ? WHERE sesh_no = ? AND full_no = "
        "?",
        dao::dbFailOnError,
        {dao::Variant(item.ksefNumber), TimeToVariant(item.timeSent),
         TimeToVariant(item.timeAccepted), dao::Variant(referenceNumber),
         dao::Variant(item.invoiceNumber)});
  db.Execute("UPDATE sesh SET dt = NULL, UPO = ? WHERE sesh_no = ?", dao::dbFailOnError,
             {dao::Variant(upo), dao::Variant(referenceNumber)});
  transaction.Commit();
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

std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, int environment,
                                 const std::string& referenceNumber) {
  std::int64_t code = 0;
  std::string description, upo;
  if (!GetKsefCommonStatus(environment, referenceNumber, code, description, upo)) return 0;
  std::uint8_t result = 0;
  try {
    if (!upo.empty()) {
      DbRef ref;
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

bool FetchMissingKsefUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                          const std::string& token) {
  if (!IsMachineOnline()) return true;
  try {
    if (!ClaimUpoFetch(firmId, environment)) return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }

  // The pending sessions of the last 60 days, oldest first.
  std::vector<std::string> work;
  DbRef ref;
  try {
    OpenFirmDatabase(ref, firmId);
    const auto today = static_cast<std::time_t>(KsefNow());
    std::tm tm{};
    localtime_r(&today, &tm);
    // Days after today minus 60, the day the row was written.
    const dao::Variant since = dao::Variant::Date(
        dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) - 59);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT sesh_no, batch, UPO FROM sesh WHERE dt >= ? ORDER BY dt", dao::dbOpenSnapshot, 0,
        {since});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string reference, upo;
      ReadFieldString(rs, "sesh_no", &reference);
      if (reference.empty()) continue;
      std::uint8_t batch = 0;
      ReadFieldBool(rs, "batch", &batch);
      if (batch) {
        work.push_back("+" + reference);
        continue;
      }
      if (KsefConnectionManager::Instance().HasLiveSession(environment, reference)) continue;
      ReadFieldString(rs, "UPO", &upo);
      work.push_back((upo.empty() ? "-" : ".") + reference);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (work.empty()) return false;

  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  progress->SetText("Pobieranie brakujących UPO z KSeF...");
  progress->SetRange(static_cast<int>(work.size()));
  dao::CdbDatabase& db = *ref.GetDatabase();
  bool changed = false;
  int done = 0;
  try {
    for (const std::string& entry : work) {
      const char mark = entry[0];
      const std::string reference = entry.substr(1);
      if (mark == '+' || mark == '-') {
        std::int64_t code = 0;
        std::string description, upo;
        if (!GetKsefCommonStatus(environment, reference, code, description, upo)) break;
        if (!upo.empty()) {
          ApplyKsefUpo(db, reference, upo);
          changed = true;
          if (mark == '-')
            MarkElementFailures(db, reference, nipDigits, environment, token, changed);
        } else if (mark == '+' && code >= 400) {
          MarkKsefSessionFailed(db, reference, description);
          changed = true;
        } else if (mark == '-' && code >= 200 && code <= 299) {
          MarkElementFailures(db, reference, nipDigits, environment, token, changed);
        }
      } else {
        MarkElementFailures(db, reference, nipDigits, environment, token, changed);
      }
      progress->SetPos(++done);
      if (progress->Cancelled()) break;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return changed;
}

std::string GetKsefUpoOnDemand(int environment, const std::string& referenceNumber,
                               const std::string& ksefNumber) {
  KsefEnvironmentHolder holder;
  if (!holder.Acquire(environment)) return {};
  KsefRequestSpec call;
  call.verb = "GET";
  call.path = "/api/common/Upo/ondemand/" + referenceNumber + "/" + ksefNumber;
  call.headers = "Connection: keep-alive\r\nAccept: application/json\r\n";
  call.label = "common/Upo/ondemand";
  KsefReply reply;
  if (!holder->Request(call, reply)) return {};
  if (reply.status != 200) {
    ShowKsefRefusal("Nie udało się pobrać UPO \"na żądanie\"", reply.body, reply.statusText, false);
    return {};
  }
  KsefJson json(reply.body);
  const std::string upo = DecodeBase64Text(KsefJsonString(json.root(), "upo"));
  if (upo.empty()) MsgBox("KSeF nie udostępnił UPO dla faktury");
  return upo;
}
