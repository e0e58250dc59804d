#include "invoicing/window/ksefrecords.h"

#include <chrono>
#include <thread>

#include "base/dates/clock.h"
#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/text/compose.h"
#include "base/text/datetext.h"
#include "base/text/utf8.h"
#include "base/validators/euvat.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/model/clipinvoice.h"

namespace dao = platform::dao;

namespace {

bool IsLockError(int number) {
  return number == dao::err::kLockedOnSave || number == dao::err::kLockedOnUpdate;
}

void WriteSession(dao::CdbDatabase& db, const std::string& sessionRef, bool batch) {
  // A record of no sending names no session.
  if (sessionRef.empty()) return;
  dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable);
  sesh.SetIndex("sesh_no");
  sesh.Seek("=", {dao::Variant(sessionRef)});
  if (!sesh.GetNoMatch()) return;
  try {
    sesh.AddNew();
    sesh.SetField("sesh_no", dao::Variant(sessionRef));
    WriteFieldBool(sesh, "batch", batch);
    const CDate today = GetToday();
    WriteFieldDate(sesh, "dt", &today);
    sesh.Update();
  } catch (const dao::CdbException& e) {
    // Another workstation added the session's row first.
    if (e.Number() != dao::err::kDuplicateKey) throw;
    sesh.CancelUpdate();
  }
}

// Whether the session's row names a batch session (false when there is none).
bool ReadSessionIsBatch(dao::CdbDatabase& db, const std::string& sessionRef) {
  if (sessionRef.empty()) return false;
  dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable, dao::dbReadOnly);
  sesh.SetIndex("sesh_no");
  sesh.Seek("=", {dao::Variant(sessionRef)});
  std::uint8_t batch = 0;
  if (!sesh.GetNoMatch()) ReadFieldBool(sesh, "batch", &batch);
  return batch != 0;
}

// The record written in one transaction, when expected is given only
// while the row's sending is the one it records.
KsefRecordResult WriteSendRecord(dao::CdbDatabase& db, std::int32_t invoiceId, const KsefSendRecord& rec,
                                 const KsefSendRecord* expected, KsefSendRecord* replaced, int attempts,
                                 std::string* error) {
  dao::CdbDBEngine& engine = GetDbEngine();
  for (int attempt = 1;; ++attempt) {
    bool begun = false;
    try {
      engine.BeginTrans();
      begun = true;
      db.LockForWriting();
      dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
      rs.SetIndex("PrimaryKey");
      rs.Seek("=", {dao::Variant(invoiceId)});
      if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
      if (expected || replaced) {
        KsefSendRecord held;
        ReadFieldString(rs, "sesh_no", &held.sessionRef);
        ReadFieldString(rs, "full_no", &held.fullNumber);
        ReadFieldString(rs, "digest", &held.digest);
        ReadFieldString(rs, "ref", &held.ref);
        ReadFieldTime(rs, "time_sent", &held.timeSent);
        ReadFieldTime(rs, "time_done", &held.timeDone);
        ReadFieldString(rs, "failure", &held.failure);
        if (expected && (held.sessionRef != expected->sessionRef || held.ref != expected->ref ||
                         held.digest != expected->digest)) {
          engine.Rollback();
          return KsefRecordResult::Changed;
        }
        if (replaced) {
          held.batch = ReadSessionIsBatch(db, held.sessionRef);
          *replaced = held;
        }
      }
      WriteSession(db, rec.sessionRef, rec.batch);
      rs.Edit();
      rs.SetField("sesh_no", TextToVariantOrNull(rec.sessionRef));
      rs.SetField("full_no", TextToVariantOrNull(rec.fullNumber));
      rs.SetField("digest", TextToVariantOrNull(rec.digest));
      rs.SetField("ref", TextToVariantOrNull(rec.ref));
      WriteFieldTime(rs, "time_sent", &rec.timeSent);
      WriteFieldTime(rs, "time_done", &rec.timeDone);
      rs.SetField("failure", TextToVariantOrNull(CutToChars(rec.failure, 255)));
      rs.Update();
      engine.CommitTrans();
      return KsefRecordResult::Written;
    } catch (const dao::CdbException& e) {
      if (begun) engine.Rollback();
      if (IsLockError(e.Number()) && attempt < attempts) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        continue;
      }
      if (error) *error = e.what();
      return KsefRecordResult::Failed;
    }
  }
}

}  // namespace

bool RecordKsefSend(dao::CdbDatabase& db, std::int32_t invoiceId, const KsefSendRecord& rec, int attempts,
                    std::string* error) {
  return WriteSendRecord(db, invoiceId, rec, nullptr, nullptr, attempts, error) == KsefRecordResult::Written;
}

KsefRecordResult ReplaceKsefSend(dao::CdbDatabase& db, std::int32_t invoiceId, const KsefSendRecord& expected,
                                 const KsefSendRecord& record, KsefSendRecord* replaced, int attempts,
                                 std::string* error) {
  return WriteSendRecord(db, invoiceId, record, &expected, replaced, attempts, error);
}

std::string KsefDigestOf(const std::string& xml) {
  unsigned char digest[32];
  Sha256Digest(xml.data(), xml.size(), digest);
  return Base64Encode(digest, sizeof digest, false);
}

std::string KsefRecordFailedText(const std::string& sessionRef, const std::string& ref) {
  return "Faktura została wysłana do KSeF (sesja " + sessionRef + ", nr " + ref +
         "), ale nie udało się zapisać informacji o wysyłce.\nZapisz je poleceniem \"Dopisz informacje o wysyłce...\".";
}

bool RecordKsefStatus(dao::CdbDatabase& db, std::int32_t invoiceId, const std::string& ksefNumber,
                      std::int64_t timeDone, const std::string& failure, std::string* error) {
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(invoiceId)});
    if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    rs.Edit();
    if (!failure.empty()) {
      rs.SetField("failure", dao::Variant(CutToChars(failure, 255)));
    } else {
      rs.SetField("ref", TextToVariantOrNull(ksefNumber));
      WriteFieldTime(rs, "time_done", &timeDone);
    }
    rs.Update();
    engine.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    if (error) *error = e.what();
    return false;
  }
}

bool CompareKsefInvoice(const std::string& xml, const KsefCheckData& check, std::string& message) {
  message.clear();
  std::string nameSpace;
  XmlElemRef root = ParseXmlStrict(xml, "Faktura", nameSpace);
  if (!root || root.GetName() != "Faktura") return false;
  const std::string unreadable = "Nie można sprawdzić faktury pobranej z KSeF: ";
  if (nameSpace != FaSchemaNamespace(0) && nameSpace != FaSchemaNamespace(1) &&
      nameSpace != FaSchemaNamespace(2)) {
    message = unreadable + NamedOutsideValue("nieznana przestrzeń nazw", nameSpace);
    return true;
  }
  // The buyer's number as FA has it: a NIP, an EU VAT number (KodUE and
  // NrVatUE) or another country's (KodKraju and NrID); compared in the one
  // form of a VAT number, however the invoice spells it.
  std::string nip, buyerKey;
  if (XmlElemRef buyer = root.GetChild("Podmiot2"))
    if (XmlElemRef id = buyer.GetChild("DaneIdentyfikacyjne")) {
      if (XmlElemRef n = id.GetChild("NIP")) {
        nip = n.GetText();
        buyerKey = VatIdKey({}, nip);
      } else if (XmlElemRef eu = id.GetChild("NrVatUE")) {
        nip = id.GetChild("KodUE").GetText() + eu.GetText();
        buyerKey = VatIdKey(id.GetChild("KodUE").GetText(), eu.GetText());
      } else if (XmlElemRef other = id.GetChild("NrID")) {
        nip = id.GetChild("KodKraju").GetText() + other.GetText();
        buyerKey = VatIdKey(id.GetChild("KodKraju").GetText(), other.GetText());
      }
    }
  XmlElemRef fa = root.GetChild("Fa");
  const std::string currency = fa.GetChild("KodWaluty").GetText();
  const std::string number = fa.GetChild("P_2").GetText();
  PackedDate issueDate = 0;
  CAmount gross;
  if (!ParseXmlDateStrict(fa.GetChild("P_1").GetText(), issueDate)) {
    message =
        unreadable + "niepoprawna data " + NamedOutsideValue("P_1", fa.GetChild("P_1").GetText());
    return true;
  }
  if (!ParseDecimalAmount(fa.GetChild("P_15").GetText(), gross)) {
    message = unreadable + "niepoprawna kwota " +
              NamedOutsideValue("P_15", fa.GetChild("P_15").GetText());
    return true;
  }
  const CDate issue(issueDate);
  // KOR, KOR_ZAL and KOR_ROZ (TRodzajFaktury) are the corrections.
  const bool correction = fa.GetChild("RodzajFaktury").GetText().rfind("KOR", 0) == 0;
  const std::string lead = "Podany numer KSeF jest niewłaściwy bo nadano go ";
  auto kind = [](bool corr) { return corr ? std::string("korekcie") : std::string("fakturze"); };
  auto buyerText = [](const std::string& n) { return n.empty() ? std::string("bez NIP") : "z NIP " + n; };
  if (correction != check.correction)
    message = lead + kind(correction) + ", a nie " + kind(check.correction);
  else if (number != check.fullNumber)
    message = lead + "fakturze o numerze " + number + ", a nie " + check.fullNumber;
  else if (issue != check.issueDate)
    message = lead + "fakturze z datą wystawienia " + issue.Format(true) + ", a nie " + check.issueDate.Format(true);
  else if (buyerKey != VatIdKey(check.country, check.nip))
    message = lead + "fakturze dla nabywcy " + buyerText(nip) + ", a nie - " + buyerText(check.nip);
  else if (currency != check.currency)
    message = lead + "fakturze w walucie " + currency + ", a nie " + check.currency;
  else if (gross != check.gross)
    message = lead + "fakturze, której suma brutto to " + gross.FormatEx(true, 2, true, false, true) + ", a nie " +
              check.gross.FormatEx(true, 2, true, false, true);
  return true;
}

bool FindUpoDocument(const std::string& upo, const std::string& ksefNumber, UpoDocument& out) {
  XmlElemRef root = ParseXml(upo, "Potwierdzenie", true);
  if (!root) return false;
  for (XmlElemRef child = root.FirstChild(); child; child = child.NextSibling()) {
    if (child.GetName() != "Dokument") continue;
    XmlElemRef first = child.FirstChild();
    // Receipts of the 2.0 interface name the seller before the number.
    if (first && first.GetName() == "NipSprzedawcy") first = first.NextSibling();
    if (!first || first.GetName() != "NumerKSeFDokumentu" || first.GetText() != ksefNumber) continue;
    out.fullNumber = child.GetChild("NumerFaktury").GetText();
    out.sent = child.GetChild("DataPrzeslaniaDokumentu").GetText();
    out.accepted = child.GetChild("DataNadaniaNumeruKSeF").GetText();
    if (out.accepted.empty()) out.accepted = child.GetChild("DataPrzyjeciaDokumentu").GetText();
    out.digest = child.GetChild("SkrotDokumentu").GetText();
    return true;
  }
  return false;
}

std::string KsefDetailsText(const InvoiceRowState& row) {
  auto time = [](std::int64_t t) { return t ? FormatTime64(t, true) : std::string(); };
  std::string text = "Nr sesji: " + row.seshNo + "\nRodzaj sesji: " + (row.batch ? "wsadowa" : "interaktywna");
  if (row.timeDone != 0) {
    text += "\nNr KSeF: " + row.ksefRef + "\nData przesłania: " + time(row.timeSent) + "\nData przyjęcia: " +
            time(row.timeDone);
  } else if (row.MayBeInKsef()) {
    text += "\nNie wiadomo, czy KSeF przyjął fakturę: nie dotarła jego odpowiedź na wysyłkę."
            "\nData wysłania: " + time(row.timeSent);
  } else {
    if (!row.batch) text += "\nNr elementu sesji: " + row.ksefRef;
    text += "\nData wysłania: " + time(row.timeSent);
    if (!row.failure.empty())
      text += std::string("\n\nPrzyczyna odrzucenia") + (row.batch ? " wszystkich faktur w sesji:\n" : ":\n") + row.failure;
  }
  return text;
}

std::string ReadSessionUpo(dao::CdbDatabase& db, const std::string& sessionRef) {
  dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable, dao::dbReadOnly);
  sesh.SetIndex("sesh_no");
  sesh.Seek("=", {dao::Variant(sessionRef)});
  if (sesh.GetNoMatch()) return {};
  std::string upo;
  ReadFieldString(sesh, "UPO", &upo);
  return upo;
}
