#include "ksef/offline/ksefcert.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "base/app/desktop.h"
#include "base/dates/date.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/secretkey.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefkeys.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "platform/crypto/csr.h"
#include "platform/crypto/secret.h"

namespace dao = platform::dao;
using platform::crypto::Bytes;

namespace {

constexpr const char* kPrompt =
    "Wniosek o certyfikat KSeF do faktur offline trzeba podpisać.\nWybierz jak:";
// KSeF decides a request within seconds: asked so many times, a second apart.
constexpr int kStatusPolls = 10;

// The attributes of the request's subject, in the order of the ministry's
// table (CIRFMF/ksef-docs, certyfikaty-KSeF.md): each one the interface gives
// for the signer goes in unchanged, or KSeF refuses the request.
constexpr struct {
  const char* member;
  const char* oid;
} kSubjectAttributes[] = {
    {"commonName", "2.5.4.3"},        {"surname", "2.5.4.4"},
    {"serialNumber", "2.5.4.5"},      {"countryName", "2.5.4.6"},
    {"organizationName", "2.5.4.10"}, {"givenName", "2.5.4.42"},
    {"uniqueIdentifier", "2.5.4.45"}, {"organizationIdentifier", "2.5.4.97"},
};

struct StoredRow {
  std::string ref;
  std::string serial;
  std::string cert;  // sealed
  std::string pkey;  // sealed
};

}  // namespace

void ShowKsefCertificateKeyMissing() {
  MsgBox(
      "Certyfikatu KSeF do faktur offline nie można odczytać na tym stanowisku: brak na nim "
      "pliku klucza, którym go zaszyfrowano.\nSkopiuj plik klucza z innego stanowiska "
      "(Kalder.ini, sekcja [main], SecretKeyFile).",
      MB_OK | MB_ICONEXCLAMATION);
}

namespace {

std::vector<StoredRow> ReadRows(const std::string& nip, bool prod) {
  std::vector<StoredRow> rows;
  dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset(
      "SELECT * FROM ksefcert WHERE NIP = ? AND prod = ?", dao::dbOpenSnapshot, 0,
      {dao::Variant(nip), dao::Variant(prod)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    StoredRow row;
    ReadFieldString(rs, "ref", &row.ref);
    ReadFieldString(rs, "serial", &row.serial);
    ReadFieldString(rs, "cert", &row.cert);
    ReadFieldString(rs, "pkey", &row.pkey);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The sealed form of the bytes; empty (told) when the key cannot be had.
std::string Seal(const Bytes& bytes) {
  platform::crypto::SecretKey key{};
  if (!GetProgramSecretKey(key, true)) return {};
  std::string plain = Base64Encode(bytes.data(), bytes.size(), false);
  std::string sealed = platform::crypto::SealSecret(plain, key);
  platform::crypto::WipeSecret(plain);
  if (sealed.empty())
    MsgBox("Nie udało się zaszyfrować certyfikatu KSeF.", MB_OK | MB_ICONEXCLAMATION);
  return sealed;
}

// The bytes of a sealed form; false when this workstation's key does not
// open it.
bool Unseal(const std::string& sealed, Bytes& out) {
  out.clear();
  platform::crypto::SecretKey key{};
  if (sealed.empty() || !GetProgramSecretKey(key, false)) return false;
  std::optional<std::string> plain = platform::crypto::OpenSealedSecret(sealed, key);
  if (!plain) return false;
  out.resize(plain->size());
  const long n = Base64Decode(plain->data(), plain->size(), out.data());
  platform::crypto::WipeSecret(*plain);
  if (n <= 0) {
    platform::crypto::WipeBytes(out);
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  return true;
}

bool OpenRow(const StoredRow& row, KsefOfflineCertificate& out) {
  Bytes der;
  if (!Unseal(row.cert, der)) return false;
  out.certificate = platform::crypto::Certificate::FromBytes(der.data(), der.size());
  if (!Unseal(row.pkey, der)) return false;
  out.key = platform::crypto::PrivateKeyFromDer(der);
  platform::crypto::WipeBytes(der);
  out.serial = row.serial;
  return out.certificate && out.key && out.key.Matches(out.certificate);
}

// The subject the interface gives for the signer; false (told) when it gave
// none that can be read.
bool ReadSubject(const JsonNode* root, std::vector<std::pair<std::string, std::string>>& subject) {
  subject.clear();
  for (const auto& attribute : kSubjectAttributes) {
    const JsonNode* value = JsonGet(root, attribute.member);
    if (value->kind == JsonKind::String && value->textValue && *value->textValue) {
      subject.emplace_back(attribute.oid, value->textValue);
    } else if (value->kind == JsonKind::Array) {
      // Several given names: one attribute each.
      for (const JsonNode* item = value->child; item; item = item->next)
        if (item->kind == JsonKind::String && item->textValue && *item->textValue)
          subject.emplace_back(attribute.oid, item->textValue);
    }
  }
  if (KsefJsonString(root, "commonName").empty() || KsefJsonString(root, "countryName").empty()) {
    MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o dane wniosku certyfikacyjnego:\n" +
           KsefJsonToText(root, 0, false, true));
    return false;
  }
  return true;
}

// KSeF's verdict on a request: the serial number of the certificate issued;
// empty when it refused (told, refused set) or has not decided yet (told).
std::string AwaitVerdict(KsefSession& session, const std::string& ref, bool& refused) {
  refused = false;
  for (int poll = 0; poll < kStatusPolls; ++poll) {
    if (poll) KsefPause(1000);
    KsefReply reply;
    if (!session.Request("GET", "/certificates/enrollments/" + ref, {}, false,
                         "certificates/enrollments", reply))
      return {};
    if (reply.status != 200) {
      ShowKsefRefusal("KSeF nie podał stanu wniosku o certyfikat", reply);
      return {};
    }
    KsefJson json(reply.body);
    const KsefError status = ReadKsefStatus(JsonGet(json.root(), "status"));
    if (status.code == 200) {
      const std::string serial = KsefJsonString(json.root(), "certificateSerialNumber");
      if (IsKsefReferenceText(serial)) return serial;
      MsgBox("Niezrozumiała odpowiedź KSeF na pytanie o stan wniosku o certyfikat:\n" +
             KsefJsonToText(json.root(), 0, false, true));
      return {};
    }
    if (status.code >= 400) {
      refused = true;
      MsgBox("KSeF odrzucił wniosek o certyfikat do faktur offline.\nPrzyczyna: " +
                 KsefReasonText(status),
             MB_OK | MB_ICONEXCLAMATION);
      return {};
    }
  }
  MsgBox(
      "KSeF jeszcze nie wystawił certyfikatu do faktur offline. Wniosek zapamiętano: "
      "certyfikat zostanie pobrany, gdy ponownie użyjesz tego polecenia.",
      MB_OK | MB_ICONINFORMATION);
  return {};
}

// The same number in hexadecimal digits, whatever their case and leading
// zeros.
bool SameSerial(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s->erase(0, s->find_first_not_of('0'));
  }
  return a == b;
}

// The certificate KSeF issued with that serial number, checked against the
// key it was asked for; null (told) when it gave none that fits.
platform::crypto::Certificate Retrieve(KsefSession& session, const std::string& serial,
                                       const platform::crypto::PrivateKey& key) {
  KsefReply reply;
  const std::string body = "{\"certificateSerialNumbers\":[\"" + KsefJsonEscape(serial) + "\"]}";
  if (!session.Request("POST", "/certificates/retrieve", body, true, "certificates/retrieve",
                       reply))
    return {};
  if (reply.status != 200) {
    ShowKsefRefusal("KSeF nie wydał certyfikatu", reply);
    return {};
  }
  KsefJson json(reply.body);
  const JsonNode* list = JsonGet(json.root(), "certificates");
  for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
       item = item->next) {
    if (!SameSerial(KsefJsonString(item, "certificateSerialNumber"), serial)) continue;
    const std::string type = KsefJsonString(item, "certificateType");
    const platform::crypto::Certificate cert =
        KsefCertificateFromBase64(KsefJsonString(item, "certificate"));
    if (type == "Offline" && cert && SameSerial(cert.SerialHex(), serial) && key.Matches(cert))
      return cert;
    break;
  }
  MsgBox("KSeF wydał certyfikat, który nie odpowiada wnioskowi (numer " + serial +
             ").\nCertyfikatu nie zapisano.",
         MB_OK | MB_ICONEXCLAMATION);
  return {};
}

std::string ValidToText(const platform::crypto::Certificate& cert) {
  return KsefLocalDate(cert.NotAfter()).Format(true);
}

// A new request: the signer's data, a new key, the request sent and kept
// with its key before KSeF decides. The request's reference (empty when it
// failed, told) and its key.
std::string SendRequest(KsefSession& session, const std::string& nip, bool prod,
                        platform::crypto::PrivateKey& key) {
  KsefReply reply;
  if (!session.Request("GET", "/certificates/enrollments/data", {}, false,
                       "certificates/enrollments/data", reply))
    return {};
  if (reply.status != 200) {
    ShowKsefRefusal("KSeF nie podał danych do wniosku o certyfikat", reply, true);
    return {};
  }
  std::vector<std::pair<std::string, std::string>> subject;
  {
    KsefJson json(reply.body);
    if (!ReadSubject(json.root(), subject)) return {};
  }
  key = platform::crypto::GenerateRsaKey(2048);
  const Bytes csr = key ? platform::crypto::MakeCertificateRequest(key, subject) : Bytes();
  if (csr.empty()) {
    MsgBox("Nie udało się przygotować wniosku certyfikacyjnego.", MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  Bytes der = platform::crypto::PrivateKeyDer(key);
  const std::string sealedKey = Seal(der);
  platform::crypto::WipeBytes(der);
  if (sealedKey.empty()) return {};

  const std::string body = "{\"certificateName\":\"Kalder offline " + KsefJsonEscape(nip) +
                           "\",\"certificateType\":\"Offline\",\"csr\":\"" +
                           Base64Encode(csr.data(), csr.size(), false) + "\"}";
  if (!session.Request("POST", "/certificates/enrollments", body, true, "certificates/enrollments",
                       reply))
    return {};
  if (reply.status != 202 && reply.status != 201 && reply.status != 200) {
    ShowKsefRefusal("KSeF nie przyjął wniosku o certyfikat", reply, true);
    return {};
  }
  KsefJson json(reply.body);
  const std::string ref = KsefJsonString(json.root(), "referenceNumber");
  if (!IsKsefReferenceText(ref)) {
    MsgBox("Niezrozumiała odpowiedź KSeF na wniosek o certyfikat:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return {};
  }
  try {
    dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset("ksefcert", dao::dbOpenTable);
    rs.AddNew();
    SetFieldString(rs, "NIP", nip);
    WriteFieldBool(rs, "prod", prod);
    SetFieldString(rs, "ref", ref);
    SetFieldString(rs, "pkey", sealedKey);
    rs.Update();
  } catch (const dao::CdbException& e) {
    // The request went; without its key its certificate would be of no use.
    ShowDaoError(e);
    return {};
  }
  return ref;
}

// The issued certificate stored on its request's row; the firm's other
// certificates of the environment go with their keys.
bool StoreIssued(const std::string& nip, bool prod, const std::string& ref,
                 const std::string& serial, const platform::crypto::Certificate& cert) {
  const std::string sealed = Seal(cert.Der());
  if (sealed.empty()) return false;
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset(
        "SELECT * FROM ksefcert WHERE NIP = ? AND prod = ? AND ref = ?", dao::dbOpenDynaset, 0,
        {dao::Variant(nip), dao::Variant(prod), dao::Variant(ref)});
    if (rs.GetEOF()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    rs.Edit();
    SetFieldString(rs, "serial", serial);
    const std::int64_t until = cert.NotAfter();
    WriteFieldTime(rs, "valid_to", &until);
    SetFieldString(rs, "cert", sealed);
    rs.Update();
    GetMainDatabase()->Execute(
        "DELETE FROM ksefcert WHERE NIP = ? AND prod = ? AND ref <> ? AND cert IS NOT NULL",
        dao::dbFailOnError, {dao::Variant(nip), dao::Variant(prod), dao::Variant(ref)});
    engine.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
    return false;
  }
}

}  // namespace

KsefCertificateLookup FindKsefOfflineCertificate(const std::string& nip, int environment,
                                                 std::int64_t at, KsefOfflineCertificate& out) {
  out = KsefOfflineCertificate{};
  std::vector<StoredRow> rows;
  try {
    rows = ReadRows(nip, environment == 0);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return KsefCertificateLookup::None;
  }
  bool unreadable = false;
  for (const StoredRow& row : rows) {
    if (row.cert.empty()) continue;
    KsefOfflineCertificate opened;
    if (!OpenRow(row, opened)) {
      unreadable = true;
      continue;
    }
    if (!opened.certificate.IsValidAt(static_cast<std::time_t>(at))) continue;
    if (!out.certificate || opened.certificate.NotAfter() > out.certificate.NotAfter())
      out = opened;
  }
  if (out.certificate) return KsefCertificateLookup::Found;
  return unreadable ? KsefCertificateLookup::Unreadable : KsefCertificateLookup::None;
}

std::string DescribeKsefOfflineCertificate(const std::string& nip, int environment) {
  KsefOfflineCertificate found;
  switch (FindKsefOfflineCertificate(nip, environment, KsefNow(), found)) {
    case KsefCertificateLookup::Found:
      return "Certyfikat KSeF do faktur offline ważny do " + ValidToText(found.certificate);
    case KsefCertificateLookup::Unreadable:
      return "Certyfikatu KSeF do faktur offline nie można odczytać na tym komputerze";
    case KsefCertificateLookup::None:
      break;
  }
  try {
    for (const StoredRow& row : ReadRows(nip, environment == 0))
      if (row.cert.empty()) return "Wniosek o certyfikat KSeF do faktur offline czeka na KSeF";
  } catch (const dao::CdbException&) {
    // Told by the lookup above.
  }
  return {};
}

bool EnrollKsefOfflineCertificate(std::uint8_t environment, const std::string& nip) {
  const bool prod = environment == 0;
  std::string pendingRef;
  platform::crypto::PrivateKey key;
  try {
    for (const StoredRow& row : ReadRows(nip, prod)) {
      if (!row.cert.empty()) continue;
      Bytes der;
      if (!Unseal(row.pkey, der)) {
        ShowKsefCertificateKeyMissing();
        return false;
      }
      key = platform::crypto::PrivateKeyFromDer(der);
      platform::crypto::WipeBytes(der);
      pendingRef = row.ref;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  KsefOfflineCertificate current;
  if (pendingRef.empty() &&
      FindKsefOfflineCertificate(nip, environment, KsefNow(), current) ==
          KsefCertificateLookup::Found &&
      MsgBox("Firma ma już certyfikat KSeF do faktur offline ważny do " +
                 ValidToText(current.certificate) + ".\nCzy wystąpić o nowy?",
             MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (!IsKsefReferenceText(pendingRef)) pendingRef.clear();

  WaitCursorScope wait;
  KsefEnvironmentHolder holder;
  if (!holder.Acquire(environment)) return false;
  // KSeF takes requests only in a session opened with a signature, for the
  // signer's own data.
  std::unique_ptr<KsefSession> session =
      OpenKsefSignedSession(*holder.Get(), nip, kPrompt, "AuthTokenRequest.xml");
  if (!session) return false;
  const std::string ref = pendingRef.empty() ? SendRequest(*session, nip, prod, key) : pendingRef;
  bool stored = false;
  std::string serial;
  platform::crypto::Certificate cert;
  if (!ref.empty() && key) {
    bool refused = false;
    serial = AwaitVerdict(*session, ref, refused);
    if (!serial.empty()) cert = Retrieve(*session, serial, key);
    if (cert) stored = StoreIssued(nip, prod, ref, serial, cert);
    if (refused) {
      try {
        GetMainDatabase()->Execute("DELETE FROM ksefcert WHERE NIP = ? AND prod = ? AND ref = ?",
                                   dao::dbFailOnError,
                                   {dao::Variant(nip), dao::Variant(prod), dao::Variant(ref)});
      } catch (const dao::CdbException& e) {
        ShowDaoError(e);
      }
    }
  }
  session->Terminate(true);
  if (stored)
    MsgBox("KSeF wystawił certyfikat do faktur offline (nr " + serial + "), ważny do " +
               ValidToText(cert) + ".",
           MB_OK | MB_ICONINFORMATION);
  return stored;
}
