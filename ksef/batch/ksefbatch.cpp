#include "ksef/batch/ksefbatch.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "base/files/fileerror.h"
#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "base/xml/xmlelemref.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "invoicing/model/clipinvoice.h"
#include "ksef/fa/fawriter.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/ksefsigning.h"
#include "ksef/net/kseftime.h"
#include "ksef/receipts/ksefupo.h"
#include "ksef/settings/ksefsettings.h"
#include "ksef/store/ksefstore.h"
#include "platform/crypto/aes.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;
using platform::crypto::Bytes;

namespace {

std::string NumberText(const KsefBatchItem& item) {
  return std::to_string(item.number) + item.suffix;
}

std::string Sha256Base64(const void* data, std::size_t length) {
  unsigned char digest[32];
  Sha256Digest(data, length, digest);
  return Base64Encode(digest, sizeof digest, false);
}

XmlElemRef Add(XmlElemRef& parent, const char* name, std::string_view text = {}) {
  XmlElemRef child = XmlElemRef::New(name, text);
  parent.AppendChild(child);
  return child;
}

void AddHash(XmlElemRef& parent, const char* name, const std::string& hash, std::size_t size) {
  XmlElemRef fileHash = Add(parent, name);
  XmlElemRef sha = Add(fileHash, "HashSHA");
  Add(sha, "Algorithm", "SHA-256");
  Add(sha, "Encoding", "Base64");
  Add(sha, "Value", hash);
  Add(fileHash, "FileSize", std::to_string(size));
}

// The InitRequest that describes the package.
XmlElemRef BuildInitRequest(const std::string& nip, const std::string& encryptedKey,
                            const Bytes& iv, const std::string& packageHash,
                            std::size_t packageSize, const std::string& partHash,
                            std::size_t partSize) {
  XmlElemRef root = XmlElemRef::New("ns2:InitRequest");
  root.SetAttribute("xmlns", kKsefTypesNs);
  root.SetAttribute("xmlns:ns2", kKsefBatchInitRequestNs);
  root.SetAttribute("xmlns:ns3", kKsefBatchTypesNs);
  XmlElemRef identifier = Add(root, "ns2:Identifier");
  identifier.SetAttribute("xmlns:xsi", kXmlSchemaInstanceNs);
  identifier.SetAttribute("xsi:type", "SubjectIdentifierByCompanyType");
  Add(identifier, "Identifier", nip);
  XmlElemRef documentType = Add(root, "ns2:DocumentType");
  Add(documentType, "Service", "KSeF");
  XmlElemRef formCode = Add(documentType, "FormCode");
  // The edition the writer takes on the day (kFaSchemaByDate).
  const int edition = ResolveFaSchemaIndex(kFaSchemaByDate);
  Add(formCode, "SystemCode", FaSystemCode(edition));
  Add(formCode, "SchemaVersion", FaSchemaVersionText(edition));
  Add(formCode, "TargetNamespace", FaSchemaNamespace(edition));
  Add(formCode, "Value", "FA");
  XmlElemRef encryption = Add(root, "ns2:Encryption");
  XmlElemRef key = Add(encryption, "EncryptionKey");
  Add(key, "Encoding", "Base64");
  Add(key, "Algorithm", "AES");
  Add(key, "Size", "256");
  Add(key, "Value", encryptedKey);
  XmlElemRef vector = Add(encryption, "EncryptionInitializationVector");
  Add(vector, "Encoding", "Base64");
  Add(vector, "Bytes", "16");
  Add(vector, "Value", Base64Encode(iv.data(), iv.size(), false));
  XmlElemRef keyAlgorithm = Add(encryption, "EncryptionAlgorithmKey");
  Add(keyAlgorithm, "Algorithm", "RSA");
  Add(keyAlgorithm, "Mode", "ECB");
  Add(keyAlgorithm, "Padding", "PKCS#1");
  XmlElemRef dataAlgorithm = Add(encryption, "EncryptionAlgorithmData");
  Add(dataAlgorithm, "Algorithm", "AES");
  Add(dataAlgorithm, "Mode", "CBC");
  Add(dataAlgorithm, "Padding", "PKCS#7");
  XmlElemRef signature = Add(root, "ns2:PackageSignature");
  XmlElemRef package = Add(signature, "ns2:Package");
  Add(package, "ns3:PackageType", "split");
  Add(package, "ns3:CompressionType", "zip");
  Add(package, "ns3:Value", "batch.zip");
  AddHash(signature, "ns2:PackageFileHash", packageHash, packageSize);
  XmlElemRef parts = Add(signature, "ns2:PackagePartsList");
  XmlElemRef part = Add(parts, "ns2:PackagePartSignature");
  Add(part, "ns3:OrdinalNumber", "1");
  char name[32];
  std::snprintf(name, sizeof name, "part%d.aes", 1);
  Add(part, "ns3:PartFileName", name);
  AddHash(part, "ns3:PartFileHash", partHash, partSize);
  return root;
}

// What KSeF answered to the batch's opening.
struct BatchOpening {
  std::string referenceNumber;
  std::string uploadName;
  std::string uploadHeaders;
};

bool OpenBatch(const KsefEnvironmentConnection& connection, const std::string& signedText,
               BatchOpening& opening) {
  KsefRequestSpec call;
  call.verb = "POST";
  call.path = "/api/batch/Init";
  call.headers = kKsefOctetStreamHeaders;
  call.body = signedText;
  call.label = "batch/Init";
  KsefReply reply;
  if (!connection.Request(call, reply)) return false;
  if (reply.status != 200 && reply.status != 201) {
    ShowKsefRefusal("KSeF nie udzielił zgody na wysyłkę paczki faktur", reply.body,
                    reply.statusText, false);
    return false;
  }
  KsefJson json(reply.body);
  opening.referenceNumber = KsefJsonString(json.root(), "referenceNumber");
  const JsonNode* list =
      JsonGet(JsonGet(json.root(), "packageSignature"), "packagePartSignatureList");
  for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
       item = item->next) {
    const JsonNode* ordinal = JsonGet(item, "ordinalNumber");
    if (item->kind != JsonKind::Object || ordinal->kind != JsonKind::Integer ||
        ordinal->intValue != 1)
      continue;
    const std::string url = KsefJsonString(item, "url");
    const std::size_t slash = url.rfind('/');
    if (slash != std::string::npos) opening.uploadName = url.substr(slash + 1);
    const JsonNode* headers = JsonGet(item, "headerEntryList");
    for (const JsonNode* h = headers->kind == JsonKind::Array ? headers->child : nullptr; h;
         h = h->next) {
      const std::string key = KsefJsonString(h, "key");
      const std::string value = KsefJsonString(h, "value");
      // A header line of the peer must stay one line.
      if (h->kind != JsonKind::Object || key.empty() ||
          key.find_first_of("\r\n:") != std::string::npos ||
          value.find_first_of("\r\n") != std::string::npos)
        continue;
      opening.uploadHeaders += key + ": " + value + "\r\n";
    }
  }
  if (opening.referenceNumber.empty()) {
    MsgBox("Niezrozumiała odpowiedź KSeF na żądanie otwarcia sesji:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  return true;
}

// The session row and its invoices, in one transaction.
void RecordBatch(std::int32_t firmId, const std::string& referenceNumber,
                 const std::vector<KsefBatchItem>& items) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  dao::CdbDatabase& db = *ref.GetDatabase();
  KsefTransaction transaction;
  db.Execute("INSERT INTO sesh (sesh_no, batch, dt) VALUES (?, ?, ?)", dao::dbFailOnError,
             {dao::Variant(referenceNumber), dao::Variant(true), KsefTodayVariant()});
  const dao::Variant sent = TimeToVariant(KsefNow());
  for (const KsefBatchItem& item : items)
    db.Execute(
        "UPDATE Invoice SET sesh_no = ?, full_no = ?, digest = ?, ref = NULL, time_sent = ?, "
        "failure = NULL WHERE ID = ?",
        dao::dbFailOnError,
        {dao::Variant(referenceNumber), dao::Variant(CutToChars(item.fullNumber, 30)),
         dao::Variant(item.digest), sent, dao::Variant(item.invoiceId)});
  transaction.Commit();
}

bool UploadPart(const KsefEnvironmentConnection& connection, const BatchOpening& opening,
                const Bytes& buffer, std::size_t partLength) {
  const std::string headers = kKsefOctetStreamHeaders + opening.uploadHeaders;
  KsefRequestSpec call;
  call.verb = "PUT";
  call.path = "/api/batch/Upload/" + opening.referenceNumber + "/" + opening.uploadName;
  call.headers = headers;
  call.bodyData = buffer.data();
  call.bodySize = partLength;
  call.label = "batch/Upload";
  KsefReply reply;
  if (!connection.Request(call, reply)) return false;
  if (reply.status == 200 || reply.status == 201) return true;
  char lead[64];
  std::snprintf(lead, sizeof lead, "KSeF nie przyjął %d. części paczki", 1);
  ShowKsefRefusal(lead, reply.body, reply.statusText, true);
  return false;
}

}  // namespace

KsefBatchFile::KsefBatchFile() {
  std::string pattern = platform::win::JoinPath(platform::win::ProgramTempDir(), "batch-XXXXXX.zip");
  const int fd = mkstemps(pattern.data(), 4);  // mode 0600
  if (fd >= 0) {
    close(fd);
    path_ = pattern;
  }
}

KsefBatchFile::~KsefBatchFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

std::string PackKsefBatch(const std::string& path, std::vector<KsefBatchItem>& items) {
  zipFile zip = path.empty() ? nullptr : zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return "Błąd otwierania archiwum faktur";
  std::string error;
  for (KsefBatchItem& item : items) {
    const std::string xml = item.writeXml ? item.writeXml() : std::string();
    if (xml.empty()) {
      error = "Nie udało się przekształcić faktury nr " + NumberText(item) + " do XML";
      break;
    }
    char name[32];
    std::snprintf(name, sizeof name, "i%09ld.xml", static_cast<long>(item.invoiceId));
    zip_fileinfo info{};
    const std::time_t now = static_cast<std::time_t>(KsefNow());
    std::tm tm{};
    localtime_r(&now, &tm);
    info.tmz_date.tm_sec = static_cast<uInt>(tm.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(tm.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(tm.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(tm.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(tm.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
    info.external_fa = 0x20;  // the archive attribute
    // A failed entry is told as a failed write of that invoice.
    const bool opened = zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    const bool written =
        opened && zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size())) == ZIP_OK;
    const bool closed = opened && zipCloseFileInZip(zip) == ZIP_OK;
    if (!written || !closed) {
      error = "Nie udało się spakować faktury nr " + NumberText(item);
      break;
    }
    item.digest = Sha256Base64(xml.data(), xml.size());
  }
  if (zipClose(zip, nullptr) != ZIP_OK && error.empty()) error = "Błąd zamykania archiwum faktur";
  return error;
}

std::string ReadKsefBatchPackage(const std::string& path, Bytes& buffer, std::size_t& length) {
  length = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  struct stat st {};
  if (!f || fstat(fileno(f), &st) != 0) {
    const int err = errno;
    if (f) std::fclose(f);
    return FormatFileExceptionText(FileError::FromErrno(err, path));
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(f, std::fclose);
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > kKsefMaxBatchZip) return "Paczka jest za duża.\nZmniejsz ilość faktur w schowku";
  try {
    buffer.assign(size / 16 * 16 + 16, 0);
  } catch (const std::bad_alloc&) {
    return "Brak pamięci by wykonać operację.\nZmniejsz ilość faktur w schowku";
  }
  const std::size_t read = std::fread(buffer.data(), 1, size, file.get());
  if (std::ferror(file.get())) return FormatFileExceptionText(FileError::FromErrno(EIO, path));
  if (read != size) return "Nie udało się wczytać spakowanych faktur";
  length = size;
  return {};
}

std::string EncryptKsefBatchPackage(Bytes& buffer, std::size_t length, const Bytes& key,
                                    const Bytes& iv, std::size_t& partLength) {
  if (!platform::crypto::Aes256CbcEncryptInPlace(key, iv, buffer.data(), buffer.size(), length,
                                                 partLength))
    return "Nie powiodło się szyfrowanie paczki faktur";
  return {};
}

bool FinishKsefBatch(const KsefEnvironmentConnection& connection,
                     const std::string& referenceNumber, std::int64_t& time) {
  const std::string body = "{\"referenceNumber\":\"" + KsefJsonEscape(referenceNumber) + "\"}";
  KsefRequestSpec call;
  call.verb = "POST";
  call.path = "/api/batch/Finish";
  call.headers =
      "Connection: keep-alive\r\nContent-Type: application/json\r\nAccept: application/json\r\n";
  call.body = body;
  call.label = "batch/Finish";
  KsefReply reply;
  if (!connection.Request(call, reply)) return false;
  if (reply.status != 200) {
    ShowKsefRefusal("Nie udało się dokończyć wysyłki wsadowej", reply.body, reply.statusText,
                    false);
    return false;
  }
  KsefJson json(reply.body);
  const std::int64_t stamp = ParseKsefTimestamp(KsefJsonString(json.root(), "timestamp"));
  if (stamp != 0)
    time = stamp;
  else if (time == 0)
    MsgBox("Niezrozumiała odpowiedź KSeF na żądanie dokończenia wysyłki wsadowej:\n" +
           KsefJsonToText(json.root(), 0, false, true));
  return true;
}

int SendKsefBatchItems(std::uint8_t environment, std::int32_t firmId, const std::string& nipDigits,
                       std::vector<KsefBatchItem>& items) {
  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  progress->SetRange(9);
  int position = 0;
  std::string error;
  bool cancelled = false;
  // After a phase: the bar moves, the window takes its clicks.
  auto check = [&] {
    progress->SetPos(++position);
    if (error.empty() && progress->Cancelled()) cancelled = true;
    return error.empty() && !cancelled;
  };

  KsefBatchFile file;
  Bytes buffer;
  std::size_t length = 0, partLength = 0;
  Bytes key, iv;
  std::string encryptedKey, packageHash, partHash;
  KsefEnvironmentHolder holder;
  int result = 0;

  [&] {
    progress->SetText("Pakowanie faktur...");
    error = PackKsefBatch(file.path(), items);
    if (!check()) return;

    progress->SetText("Wczytywanie spakowanych faktur...");
    error = ReadKsefBatchPackage(file.path(), buffer, length);
    if (error.empty()) packageHash = Sha256Base64(buffer.data(), length);
    if (!check()) return;

    progress->SetText("Szyfrowanie...");
    key = platform::crypto::RandomBytes(32);
    iv = platform::crypto::RandomBytes(16);
    if (key.size() != 32 || iv.size() != 16)
      error = "Nie udało się szyfrowanie";
    else
      error = EncryptKsefBatchPackage(buffer, length, key, iv, partLength);
    if (error.empty()) partHash = Sha256Base64(buffer.data(), partLength);
    if (!check()) return;

    encryptedKey = EncryptWithKsefKey(environment, key.data(), key.size(),
                                      "Nie udało się szyfrowanie RSA klucza", &error);
    platform::crypto::WipeBytes(key);
    if (!check()) return;

    progress->SetText("Inicjowanie wysyłki...");
    const XmlElemRef request =
        BuildInitRequest(nipDigits, encryptedKey, iv, packageHash, length, partHash, partLength);
    const std::string signedText =
        SignKsefRequest(request, "Paczkę faktur trzeba podpisać.\nWybierz jak:", "InitRequest.xml");
    if (signedText.empty()) return;

    std::string confirm = "Paczka faktur zostanie teraz wysłana do środowiska ";
    confirm += environment ? "demo" : "produkcyjnego";
    confirm += " KSeF";
    if (!environment)
      confirm +=
          ", w którym będą one już dokumentami księgowymi, a ich zignorowanie może mieć "
          "konsekwencje prawne";
    if (MsgBox(confirm, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;

    if (!holder.Acquire(environment)) return;
    BatchOpening opening;
    if (!OpenBatch(*holder.Get(), signedText, opening)) return;

    progress->DisableCancel();
    progress->SetPos(++position);
    progress->SetText("Zapisywanie sesji...");
    try {
      RecordBatch(firmId, opening.referenceNumber, items);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      MsgBox("Nie wysłano żadnych faktur");
      return;
    }
    result = 1;

    progress->SetPos(++position);
    progress->SetText("Wysyłanie paczki faktur...");
    if (opening.uploadName.empty()) {
      char text[96];
      std::snprintf(text, sizeof text,
                    "KSeF nie podał adresu, pod który należy wysłać %d. część paczki", 1);
      error = text;
      return;
    }
    const char* failure = nullptr;
    if (UploadPart(*holder.Get(), opening, buffer, partLength)) {
      progress->SetPos(++position);
      progress->SetText("Kończenie wysyłki...");
      std::int64_t finished = 0;
      const bool done = FinishKsefBatch(*holder.Get(), opening.referenceNumber, finished);
      progress->SetPos(++position);
      if (done) {
        progress->SetText("Próba pobrania UPO...");
        KsefPause(1000);
        ShowKsefBatchStatus(firmId, environment, opening.referenceNumber);
        progress->SetPos(++position);
        result = 2;
        return;
      }
      failure = "Nie udało się zakończyć wysyłki faktur";
    } else {
      failure = "Nie przesłano paczki faktur";
    }
    try {
      MarkKsefSessionFailedInFirm(firmId, opening.referenceNumber, failure);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }();

  holder.Release();
  if (!error.empty())
    MsgBox(error);
  else if (cancelled)
    MsgBox("Operacja została przerwana przez użytkownika");
  return result;
}

int SendKsefBatch(std::uint8_t environment, std::int32_t firmId, const FirmRecord& firm,
                  std::vector<std::unique_ptr<ClipInvoice>>& invoices) {
  std::vector<KsefBatchItem> items;
  for (const auto& held : invoices) {
    const ClipInvoice& invoice = *held;
    KsefBatchItem item;
    item.invoiceId = invoice.id;
    item.number = invoice.number;
    item.suffix = invoice.suffix;
    item.fullNumber = invoice.FullNumber();
    item.writeXml = [&invoice, firmId, &firm] {
      return WriteKsefInvoiceXml(invoice, firmId, firm, kFaSchemaByDate);
    };
    items.push_back(std::move(item));
  }
  const int result = SendKsefBatchItems(environment, firmId, DigitsOnly(firm.Nip()), items);
  for (std::size_t i = 0; i < invoices.size(); ++i) invoices[i]->digest = items[i].digest;
  return result;
}
