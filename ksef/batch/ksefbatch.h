#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/random.h"

class ClipInvoice;
class FirmRecord;
struct KsefFormCode;

// Sending invoices to KSeF in one batch: their FA documents packed into one
// zip, cut into parts, each encrypted with a fresh AES-256 key wrapped with
// the ministry's public key, described when the batch session is opened in a
// session the user signs, recorded with the session in the firm database,
// uploaded part by part and closed.

// One invoice of a batch.
struct KsefBatchItem {
  std::int32_t invoiceId = 0;  // its Invoice row; names the zip entry
  std::int32_t number = 0;     // for messages, with the suffix
  std::string suffix;
  std::string fullNumber;  // as sent (full_no)
  // Writes the invoice's FA XML, offline set when it is the file kept since
  // the invoice was issued offline; empty when it could not be written
  // (told).
  std::function<std::string(bool& offline)> writeXml;
  std::string digest;    // out: Base64 of the SHA-256 of the XML
  bool offline = false;  // out: issued offline
};

// The interface's limits of a batch (CIRFMF/ksef-docs, sesja-wsadowa.md):
// parts of at most 100 000 000 bytes before encryption, at most 50 parts.
inline constexpr std::size_t kKsefBatchPartBytes = 100'000'000;
inline constexpr std::size_t kKsefMaxBatchParts = 50;

// The batch: 0 when nothing was recorded, 1 when the session and its invoices
// were recorded but the package was not finished at KSeF, 2 when the batch was
// finished. nipDigits has 10 digits; the environment was checked by the
// caller. Shows its progress, refusals and failures itself.
int SendKsefBatchItems(std::uint8_t environment, std::int32_t firmId, const std::string& nipDigits,
                       std::vector<KsefBatchItem>& items,
                       std::size_t partBytes = kKsefBatchPartBytes);

// The invoices of the clipboard in one batch: each written as FA XML with the
// newest schema (one issued offline as the file kept since), its digest kept
// on the item. A batch with an invoice issued offline is sent as offline. The caller checked the
// NIP and the environment, and empties the clipboard for any non-zero result.
int SendKsefBatch(std::uint8_t environment, std::int32_t firmId, const FirmRecord& firm,
                  std::vector<std::unique_ptr<ClipInvoice>>& invoices);

// The steps of the package, each giving the error text to show (empty: done).
// A unique file of mode 0600 in the temporary folder, removed when the
// object goes.
class KsefBatchFile {
 public:
  KsefBatchFile();
  ~KsefBatchFile();
  KsefBatchFile(const KsefBatchFile&) = delete;
  KsefBatchFile& operator=(const KsefBatchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
// Writes every invoice into the zip ("i%09ld.xml" by its row ID), filling
// the digests; the invoices' form code (one for all) goes to form.
std::string PackKsefBatch(const std::string& path, std::vector<KsefBatchItem>& items,
                          KsefFormCode& form);
// Reads length bytes of the zip from offset into a buffer with room for the
// padding block.
std::string ReadKsefBatchPart(const std::string& path, std::uint64_t offset, std::size_t length,
                              platform::crypto::Bytes& buffer);
// Encrypts the package in place with PKCS #7 padding; the part's length out.
std::string EncryptKsefBatchPackage(platform::crypto::Bytes& buffer, std::size_t length,
                                    const platform::crypto::Bytes& key,
                                    const platform::crypto::Bytes& iv, std::size_t& partLength);
