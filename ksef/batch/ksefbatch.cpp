/*
 * Sends invoices to KSeF as one encrypted package and reports how far it came. The XML documents
 * go into a temporary zip, which is cut bytewise into parts; a first pass hashes the plain archive
 * and measures and hashes each part's cipher text, because the opening request has to describe
 * them. Once KSeF has opened the session and the firm database holds it, the parts are read and
 * encrypted again with the same key and IV, and uploaded. The session is then closed, and a close
 * without an answer is settled by asking for the session's state. One part at a time is held in
 * memory.
 */
#include "ksef/batch/ksefbatch.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>

#include "base/files/fileerror.h"
#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "invoicing/model/clipinvoice.h"
#include "ksef/fa/fawriter.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefkeys.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "ksef/offline/ksefoffline.h"
#include "ksef/receipts/ksefupo.h"
#include "ksef/store/ksefstore.h"
#include "platform/crypto/aes.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;
using platform::crypto::Bytes;

namespace {

std::string NumberText(const KsefBatchItem& item) {
  return std::to_string(item.number) + item.suffix;
}

// One part of the package: its place in the zip and, encrypted, its size
// and hash.
struct BatchPart {
  std::uint64_t offset = 0;
  std::size_t length = 0;
  // PKCS #7 adds 1 to 16 bytes, so this is the next multiple of 16 above length: a part of 100 000
  // 000 bytes becomes 100 000 016.
  std::size_t encryptedSize = 0;
  std::string encryptedHash;
};

// What KSeF answered to the batch's opening: where each part goes.
struct PartUpload {
  std::string method;
  std::string url;
  // Complete header lines, each ended by CR LF, ready to be put into the request as they are.
  std::string headers;
};
struct BatchOpening {
  std::string referenceNumber;
  // The ordinals start at 1 while the vector of parts starts at 0, so part i is looked up as i +
  // 1.
  std::map<int, PartUpload> uploads;  // by ordinal number
};

// Builds the JSON of the opening request. The size and hash of the file are those of the plain
// zip, those of the parts are of the cipher text. The hashes are joined in without escaping, which
// holds because Base64 has no character that JSON escapes.
std::string OpenBatchBody(const KsefFormCode& form, std::uint64_t fileSize,
                          const std::string& fileHash, const std::vector<BatchPart>& parts,
                          const KsefSealed& key, const Bytes& iv, bool offline) {
  std::string body = "{\"formCode\":" + KsefFormCodeJson(form) +
                     ",\"batchFile\":{\"fileSize\":" + std::to_string(fileSize) +
                     ",\"fileHash\":\"" + fileHash + "\",\"fileParts\":[";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) body += ",";
    body += "{\"ordinalNumber\":" + std::to_string(i + 1) +
            ",\"fileSize\":" + std::to_string(parts[i].encryptedSize) + ",\"fileHash\":\"" +
            parts[i].encryptedHash + "\"}";
  }
  body += "]},\"encryption\":" + KsefEncryptionJson(key, iv) +
          ",\"offlineMode\":" + (offline ? "true" : "false") + "}";
  return body;
}

// The upload instructions of the answer; those that could break a request
// (another host, a header that is not one line) are left out.
void ReadPartUploads(const JsonNode* root, const KsefEndpoint& endpoint, BatchOpening& opening) {
  // The closing slash belongs to the comparison: without it a longer host name that merely begins
  // with the endpoint's would match too.
  const std::string own = "https://" + endpoint.host + "/";
  const JsonNode* list = JsonGet(root, "partUploadRequests");
  // Anything but an array leaves the uploads empty; the sending loop then finds no address for its
  // first part and stops.
  for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
       item = item->next) {
    const JsonNode* ordinal = JsonGet(item, "ordinalNumber");
    if (item->kind != JsonKind::Object || ordinal->kind != JsonKind::Integer) continue;
    PartUpload upload;
    upload.method = KsefJsonString(item, "method");
    upload.url = KsefJsonString(item, "url");
    // The address goes into a request line, so a space or a line break in it would split that
    // line. An instruction failing one of these tests is skipped whole.
    if ((upload.method != "PUT" && upload.method != "POST") ||
        upload.url.compare(0, own.size(), own) != 0 || !IsKsefHeaderValue(upload.url) ||
        upload.url.find(' ') != std::string::npos)
      continue;
    const JsonNode* headers = JsonGet(item, "headers");
    for (const JsonNode* h = headers->kind == JsonKind::Object ? headers->child : nullptr; h;
         h = h->next) {
      const std::string key = h->key ? h->key : "";
      const std::string value = h->kind == JsonKind::String && h->textValue ? h->textValue : "";
      // Here just the one header is dropped and the instruction stays. A name with a colon or a
      // space would not read back as the same header, and Authorization is compared without regard
      // to case.
      if (key.empty() || key.find_first_of(": ") != std::string::npos || !IsKsefHeaderValue(key) ||
          !IsKsefHeaderValue(value) || strcasecmp(key.c_str(), "Authorization") == 0)
        continue;
      upload.headers += key + ": " + value + "\r\n";
    }
    // If an ordinal comes twice, the later instruction replaces the earlier one.
    opening.uploads[static_cast<int>(ordinal->intValue)] = std::move(upload);
  }
}

// With retry, a key KSeF no longer knows is told to the caller instead
// (unknownKey), to be wrapped again.
bool OpenBatch(KsefSession& session, const std::string& body, BatchOpening& opening, bool retry,
               bool& unknownKey) {
  unknownKey = false;
  KsefReply reply;
  if (!session.Request("POST", "/sessions/batch", body, true, "sessions/batch", reply))
    return false;
  if (reply.status != 201) {
    if (retry && IsKsefUnknownKey(reply)) {
      unknownKey = true;
      return false;
    }
    ShowKsefRefusal("KSeF nie udzielił zgody na wysyłkę paczki faktur", reply);
    return false;
  }
  KsefJson json(reply.body);
  opening.referenceNumber = KsefJsonString(json.root(), "referenceNumber");
  // The number becomes a part of the path of the close request and the session's key in the
  // database, so its form is checked before either use.
  if (!IsKsefReferenceText(opening.referenceNumber)) {
    MsgBox("Niezrozumiała odpowiedź KSeF na żądanie otwarcia sesji:\n" +
           KsefJsonToText(json.root(), 0, false, true));
    return false;
  }
  ReadPartUploads(json.root(), session.Connection().Endpoint(), opening);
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
  // Taken once, so that all the invoices of the batch carry the same sending time.
  const dao::Variant sent = TimeToVariant(KsefNow());
  // Setting ref and failure to NULL clears what an earlier sending of the same invoice may have
  // left there.
  for (const KsefBatchItem& item : items)
    db.Execute(
        "UPDATE Invoice SET sesh_no = ?, full_no = ?, digest = ?, ref = NULL, time_sent = ?, "
        "failure = NULL WHERE ID = ?",
        dao::dbFailOnError,
        {dao::Variant(referenceNumber), dao::Variant(CutToChars(item.fullNumber, 30)),
         dao::Variant(item.digest), sent, dao::Variant(item.invoiceId)});
  transaction.Commit();
}

// Sends one encrypted part where KSeF said, without the access token.
bool UploadPart(const KsefEnvironmentConnection& connection, const PartUpload& upload, int ordinal,
                const Bytes& buffer, std::size_t partLength) {
  KsefRequestSpec call = KsefCall(upload.method, {}, upload.headers, "sessions/batch/part");
  call.url = upload.url;
  call.bodyData = buffer.data();
  call.bodySize = partLength;
  KsefReply reply;
  if (!connection.Request(call, reply)) return false;
  if (reply.status == 200 || reply.status == 201) return true;
  char lead[64];
  std::snprintf(lead, sizeof lead, "KSeF nie przyjął %d. części paczki", ordinal);
  ShowKsefRefusal(lead, reply, true);
  return false;
}

// Unknown is kept apart from Refused because only a refusal may be written to the invoices as a
// failure.
enum class Closing { Closed, Refused, Unknown };

// Closes the batch session; a close KSeF refused (told) is the only one
// known to have failed. A server's failure (5xx) says nothing of whether
// the close was made.
Closing CloseBatch(KsefSession& session, const std::string& referenceNumber) {
  KsefReply reply;
  if (!session.Request("POST", "/sessions/batch/" + referenceNumber + "/close", {}, false,
                       "sessions/batch/close", reply))
    return Closing::Unknown;
  // The order of the tests makes the cases: 204 is Closed, 503 is Unknown, and what remains, such
  // as 400, is Refused and shown.
  if (reply.status == 204 || reply.status == 200) return Closing::Closed;
  if (reply.status >= 500) return Closing::Unknown;
  ShowKsefRefusal("Nie udało się dokończyć wysyłki wsadowej", reply);
  return Closing::Refused;
}

// A close without an answer: KSeF's state of the session tells whether it
// came. Still open (100), it is closed once more; otherwise KSeF has the
// package and the session waits for its receipt.
Closing SettleBatchClose(KsefSession& session, const std::string& referenceNumber) {
  std::int64_t code = 0;
  std::string description;
  std::vector<std::string> upo;
  if (!session.SessionState(referenceNumber, code, description, upo)) return Closing::Unknown;
  if (code == 100) return CloseBatch(session, referenceNumber);
  return Closing::Closed;
}

}  // namespace

// When no file can be created the path stays empty, which PackKsefBatch reports as an archive that
// cannot be opened.
KsefBatchFile::KsefBatchFile() {
  std::string pattern =
      platform::win::JoinPath(platform::win::ProgramTempDir(), "batch-XXXXXX.zip");
  // The 4 is the length of the ".zip" suffix after the X characters, which are replaced inside the
  // string itself. The descriptor is closed at once because the zip library opens the file by its
  // path.
  const int fd = mkstemps(pattern.data(), 4);  // mode 0600
  if (fd >= 0) {
    close(fd);
    path_ = pattern;
  }
}

KsefBatchFile::~KsefBatchFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

// Stops at the first invoice that fails, so the items after it keep their old digest and offline
// flag. The error names that invoice by its number.
std::string PackKsefBatch(const std::string& path, std::vector<KsefBatchItem>& items,
                          KsefFormCode& form) {
  form = KsefFormCode{};
  zipFile zip = path.empty() ? nullptr : zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return "Błąd otwierania archiwum faktur";
  std::string error;
  for (KsefBatchItem& item : items) {
    item.offline = false;
    // The callback sets item.offline through the reference, which is why the flag is reset just
    // before. An item without a callback counts as one that could not be written.
    const std::string xml = item.writeXml ? item.writeXml(item.offline) : std::string();
    if (xml.empty()) {
      error = "Nie udało się przekształcić faktury nr " + NumberText(item) + " do XML";
      break;
    }
    // A batch session takes invoices of one structure.
    KsefFormCode itemForm;
    if (!ReadKsefFormCode(xml, itemForm)) {
      error = "Nie udało się przekształcić faktury nr " + NumberText(item) + " do XML";
      break;
    }
    // An empty system code marks that no invoice has set the form yet; the first one sets it and
    // the others are compared with it.
    if (form.systemCode.empty()) {
      form = itemForm;
    } else if (!(itemForm == form)) {
      error = "Faktura nr " + NumberText(item) + " ma inną strukturę (" + itemForm.systemCode +
              ") niż pozostałe faktury paczki (" + form.systemCode +
              ").\nWyślij je w osobnych paczkach";
      break;
    }
    char name[32];
    // Row 123 gives "i000000123.xml". The longest 32-bit ID still fits well within the 32
    // characters.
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
    // std::tm counts years from 1900 and the zip library takes the full year, so 124 becomes 2024.
    // The months count from 0 in both and need no change.
    info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
    info.external_fa = 0x20;  // the archive attribute
    // A failed entry is told as a failed write of that invoice.
    const bool opened = zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    const bool written =
        opened && zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size())) == ZIP_OK;
    // An entry that was opened is closed even when its writing failed, so that the archive itself
    // can be closed below.
    const bool closed = opened && zipCloseFileInZip(zip) == ZIP_OK;
    if (!written || !closed) {
      error = "Nie udało się spakować faktury nr " + NumberText(item);
      break;
    }
    // The digest is of the XML as written, not of its compressed form.
    item.digest = KsefSha256Base64(xml.data(), xml.size());
  }
  // zipClose stands first in the condition so that it runs after an error too: it finishes the
  // archive and frees the handle. An earlier error is kept as the one to show.
  if (zipClose(zip, nullptr) != ZIP_OK && error.empty()) error = "Błąd zamykania archiwum faktur";
  return error;
}

std::string ReadKsefBatchPart(const std::string& path, std::uint64_t offset, std::size_t length,
                              Bytes& buffer) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FormatFileExceptionText(FileError::FromErrno(errno, path));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(f, std::fclose);
  try {
    // The size is the next multiple of 16 above length, the room PKCS #7 needs: 35 bytes get 48,
    // and 32 bytes also get 48, as a full block is added to an even length.
    buffer.assign(length / 16 * 16 + 16, 0);
  } catch (const std::bad_alloc&) {
    return "Brak pamięci by wykonać operację.\nZmniejsz ilość faktur w schowku";
  }
  // The 64-bit seek matters because a package of 50 full parts reaches 5 000 000 000 bytes, more
  // than a 32-bit offset holds.
  if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
    return FormatFileExceptionText(FileError::FromErrno(errno, path));
  const std::size_t read = std::fread(buffer.data(), 1, length, file.get());
  if (std::ferror(file.get())) return FormatFileExceptionText(FileError::FromErrno(EIO, path));
  // No read error but fewer bytes than asked: the file is shorter than when it was measured.
  if (read != length) return "Nie udało się wczytać spakowanych faktur";
  return {};
}

std::string EncryptKsefBatchPackage(Bytes& buffer, std::size_t length, const Bytes& key,
                                    const Bytes& iv, std::size_t& partLength) {
  if (!platform::crypto::Aes256CbcEncryptInPlace(key, iv, buffer.data(), buffer.size(), length,
                                                 partLength))
    return "Nie powiodło się szyfrowanie paczki faktur";
  return {};
}

// The steps run inside a lambda called on the spot, so that each early return still reaches the
// wiping of the key, the end of the session and the closing message. The result rises from 0 to 1
// when the session is recorded and to 2 when it is closed.
int SendKsefBatchItems(std::uint8_t environment, std::int32_t firmId, const std::string& nipDigits,
                       std::vector<KsefBatchItem>& items, std::size_t partBytes) {
  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  // The nine steps are the four calls of check, then the opening, the recording, the uploads, the
  // close and the fetch of the receipt.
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
  KsefFormCode form;
  Bytes buffer;
  Bytes key, iv;
  std::uint64_t fileSize = 0;
  std::string fileHash;
  std::vector<BatchPart> parts;
  bool offline = false;
  KsefEnvironmentHolder holder;
  std::unique_ptr<KsefSession> session;
  int result = 0;
  // Each part read and encrypted: its cipher text in buffer; false with
  // error set when that failed.
  auto encryptPart = [&](const BatchPart& part, std::size_t& encrypted) {
    error = ReadKsefBatchPart(file.path(), part.offset, part.length, buffer);
    if (error.empty()) error = EncryptKsefBatchPackage(buffer, part.length, key, iv, encrypted);
    return error.empty();
  };

  [&] {
    progress->SetText("Pakowanie faktur...");
    error = PackKsefBatch(file.path(), items, form);
    if (!check()) return;
    // One invoice issued offline makes the batch one of offline invoices.
    for (const KsefBatchItem& item : items) offline = offline || item.offline;

    progress->SetText("Wczytywanie spakowanych faktur...");
    struct stat st {};
    if (stat(file.path().c_str(), &st) != 0) {
      error = FormatFileExceptionText(FileError::FromErrno(errno, file.path()));
    } else {
      fileSize = static_cast<std::uint64_t>(st.st_size);
      // A part size of 0 has to be refused here, as the loop below would not advance. The product
      // is taken in 64 bits because 50 parts of the default size exceed 32 bits.
      if (partBytes == 0 || fileSize > static_cast<std::uint64_t>(partBytes) * kKsefMaxBatchParts)
        error = "Paczka jest za duża.\nZmniejsz ilość faktur w schowku";
    }
    // The archive is cut bytewise into parts before they are encrypted.
    for (std::uint64_t at = 0; error.empty() && at < fileSize; at += partBytes) {
      BatchPart part;
      part.offset = at;
      part.length = static_cast<std::size_t>(std::min<std::uint64_t>(partBytes, fileSize - at));
      parts.push_back(part);
    }
    if (!check()) return;

    progress->SetText("Szyfrowanie...");
    key = platform::crypto::RandomBytes(32);
    iv = platform::crypto::RandomBytes(16);
    if (key.size() != 32 || iv.size() != 16) error = "Nie udało się szyfrowanie";
    Sha256 whole;
    for (BatchPart& part : parts) {
      if (!error.empty()) break;
      error = ReadKsefBatchPart(file.path(), part.offset, part.length, buffer);
      if (!error.empty()) break;
      // The hash of the whole archive takes the plain bytes, so it must come before the
      // encryption, which overwrites the buffer in place.
      whole.Update(buffer.data(), part.length);
      error = EncryptKsefBatchPackage(buffer, part.length, key, iv, part.encryptedSize);
      if (!error.empty()) break;
      part.encryptedHash = KsefSha256Base64(buffer.data(), part.encryptedSize);
    }
    const Sha256::Digest digest = whole.Final();
    fileHash = Base64Encode(digest.data(), digest.size(), false);
    if (!check()) return;

    if (!holder.Acquire(environment)) return;
    KsefSealed sealed;
    if (!SealForKsef(*holder.Get(), KsefKeyUsage::SymmetricKey, key.data(), key.size(), false,
                     "Nie udało się szyfrowanie RSA klucza", sealed))
      return;
    if (!check()) return;

    progress->SetText("Inicjowanie wysyłki...");
    session = OpenKsefSignedSession(
        *holder.Get(), nipDigits,
        "Paczkę faktur trzeba podpisać.\nWybierz jak:", "AuthTokenRequest.xml");
    if (!session) return;

    std::string confirm = "Paczka faktur zostanie teraz wysłana do środowiska ";
    confirm += environment ? "demo" : "produkcyjnego";
    confirm += " KSeF";
    if (!environment)
      confirm +=
          ", w którym będą one już dokumentami księgowymi, a ich zignorowanie może mieć "
          "konsekwencje prawne";
    // The last point at which the user can stop: nothing of the batch has been sent or recorded
    // yet. Environment 0 is production, and only there does the text warn of legal consequences.
    if (MsgBox(confirm, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;

    BatchOpening opening;
    bool unknownKey = false;
    // The second attempt passes retry as false, so a key refused again is shown as a refusal
    // instead of being wrapped a third time.
    if (!OpenBatch(*session, OpenBatchBody(form, fileSize, fileHash, parts, sealed, iv, offline),
                   opening, true, unknownKey)) {
      // KSeF changed its key meanwhile: wrapped again with the new one.
      if (!unknownKey ||
          !SealForKsef(*holder.Get(), KsefKeyUsage::SymmetricKey, key.data(), key.size(), true,
                       "Nie udało się szyfrowanie RSA klucza", sealed) ||
          !OpenBatch(*session, OpenBatchBody(form, fileSize, fileHash, parts, sealed, iv, offline),
                     opening, false, unknownKey))
        return;
    }

    // KSeF now has an open session, so the user can no longer cancel between here and the outcome.
    progress->DisableCancel();
    progress->SetPos(++position);
    progress->SetText("Zapisywanie sesji...");
    // Recorded before the first upload, so that no part is sent for a session the database does
    // not know. If recording fails, the result stays 0.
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
    // This text is stored with the session, while error is shown to the user. A read or encryption
    // error leaves it null, and the line after the close fills it in.
    const char* failure = nullptr;
    for (std::size_t i = 0; i < parts.size() && !failure && error.empty(); ++i) {
      const int ordinal = static_cast<int>(i) + 1;
      const auto upload = opening.uploads.find(ordinal);
      if (upload == opening.uploads.end()) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "KSeF nie podał adresu, pod który należy wysłać %d. część paczki", ordinal);
        error = text;
        return;
      }
      // The part as it was described: encrypted again with the same key.
      std::size_t encrypted = 0;
      if (!encryptPart(parts[i], encrypted)) break;
      // The archive was read from disk a second time; a part that no longer matches what the
      // opening request described is not sent.
      if (encrypted != parts[i].encryptedSize ||
          KsefSha256Base64(buffer.data(), encrypted) != parts[i].encryptedHash) {
        error = "Nie udało się wczytać spakowanych faktur";
        break;
      }
      if (!UploadPart(*holder.Get(), upload->second, ordinal, buffer, encrypted))
        failure = "Nie przesłano paczki faktur";
    }
    if (!failure && error.empty()) {
      progress->SetPos(++position);
      progress->SetText("Kończenie wysyłki...");
      Closing closing = CloseBatch(*session, opening.referenceNumber);
      if (closing == Closing::Unknown)
        closing = SettleBatchClose(*session, opening.referenceNumber);
      progress->SetPos(++position);
      if (closing == Closing::Unknown) {
        // Never taken for a failure: the periodic fetch asks again.
        MsgBox(
            "Nie wiadomo, czy KSeF przyjął zakończenie wysyłki faktur: nie dotarła jego "
            "odpowiedź.\nSesja " +
                opening.referenceNumber +
                " czeka na UPO; program pobierze je, gdy KSeF je wystawi, a jeśli KSeF "
                "odrzuci sesję, zapisze to przy fakturach.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
      }
      // The package is complete at this point, so the result becomes 2 whatever the receipt query
      // shows. The pause gives KSeF a second before it is asked.
      if (closing == Closing::Closed) {
        progress->SetText("Próba pobrania UPO...");
        KsefPause(1000);
        ShowKsefBatchStatus(firmId, *session, opening.referenceNumber);
        progress->SetPos(++position);
        result = 2;
        return;
      }
      failure = "Nie udało się zakończyć wysyłki faktur";
    }
    if (!failure) failure = "Nie przesłano paczki faktur";
    try {
      MarkKsefSessionFailedInFirm(firmId, opening.referenceNumber, failure);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }();

  // The session was opened on the holder's connection, so it is terminated before the holder lets
  // that go.
  platform::crypto::WipeBytes(key);
  if (session) session->Terminate(true);
  holder.Release();
  if (!error.empty())
    MsgBox(error);
  else if (cancelled)
    MsgBox("Operacja została przerwana przez użytkownika");
  return result;
}

// The callbacks keep references to the invoices and the firm, which hold because the items do not
// outlive this call. The digests are copied back by index for any result, so an invoice the
// packing did not reach gets an empty one.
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
    item.writeXml = [&invoice, firmId, &firm](bool& offline) {
      return KsefIssuedFile(firmId, invoice.id,
                            WriteKsefInvoiceXml(invoice, firmId, firm, kFaSchemaByDate), offline);
    };
    items.push_back(std::move(item));
  }
  const int result = SendKsefBatchItems(environment, firmId, DigitsOnly(firm.Nip()), items);
  for (std::size_t i = 0; i < invoices.size(); ++i) invoices[i]->digest = items[i].digest;
  return result;
}
