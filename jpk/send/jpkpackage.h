#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/jpk/jpkgate.h"
#include "platform/crypto/random.h"

// A finished JPK file as a writer hands it over: its XML as text, or as a file
// the writer made (then the text stays empty and the file is read in pieces).
struct JpkFile {
  std::string prefix;  // the file-name prefix ("JPK_V7M", "JPK_FA_EUR")
  std::string text;
  std::string path;

  bool IsFile() const { return !path.empty(); }
  // The whole XML (the file read when it is one); empty when it cannot be read.
  std::string ReadAll() const;
};

// Reads a JPK file's XML in pieces, from its text or its file.
class JpkFileReader {
 public:
  explicit JpkFileReader(const JpkFile& file);
  ~JpkFileReader();
  JpkFileReader(const JpkFileReader&) = delete;
  JpkFileReader& operator=(const JpkFileReader&) = delete;

  bool ok() const { return ok_; }
  // Bytes read into the buffer, 0 at the end, -1 on a read error.
  long Read(char* buffer, std::size_t size);

 private:
  const JpkFile& file_;
  std::FILE* fp_ = nullptr;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A private folder (0700) for the temporary files of one hand-over, removed
// with everything in it when the object goes.
class JpkWorkFolder {
 public:
  JpkWorkFolder();
  ~JpkWorkFolder();
  JpkWorkFolder(const JpkWorkFolder&) = delete;
  JpkWorkFolder& operator=(const JpkWorkFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // A new empty file of that name (mode 0600) in the folder; its path, empty
  // when it cannot be made.
  std::string NewFile(std::string_view name) const;

 private:
  std::string path_;
};

// One file of a package, packed and encrypted.
struct PackedJpkPart {
  std::string prefix;
  std::uint64_t xmlLength = 0;
  std::string xmlSha256;  // Base64
  std::string zipPath;    // <prefix>.xml.zip, kept in the register beside
  std::string aesPath;    // <prefix>.xml.zip.aes, what the gateway gets
  std::uint64_t aesLength = 0;
  std::string aesMd5;  // Base64

  std::string ZipName() const { return prefix + ".xml.zip"; }
  std::string AesName() const { return prefix + ".xml.zip.aes"; }
};

// A zip of more than this is refused.
inline constexpr std::uint64_t kJpkMaxZipSize = 62914560;

// Packs the file as one deflated entry prefix + ".xml", then encrypts the zip
// with AES-256-CBC and PKCS #7 padding, counting the XML's length and SHA-256
// and the part's length and MD5 as the data streams by; nothing is held whole.
// The error text, empty on success.
std::string PackJpkFile(const JpkFile& file, const JpkWorkFolder& folder,
                        const platform::crypto::Bytes& key, const platform::crypto::Bytes& iv,
                        PackedJpkPart& out);

// The file's bytes (for the register and the upload); false when unreadable.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// The package key wrapped for the ministry: RSA PKCS #1 v1.5 under the public
// key of the certificate of the settings ([JPK] KeyCert or KeyCertTest),
// big-endian as the ministry reads it, in Base64 without line breaks. Empty,
// with the error text, when it cannot be done.
std::string WrapPackageKey(const platform::crypto::Bytes& key, std::string& error);

// Who authorises a package instead of a signature (a natural person).
struct JpkAuthData {
  std::string nip;  // digits; empty when the person has none
  std::string pesel;
  std::string firstName;
  std::string surname;
  PackedDate birthDate = 0;
  CAmount income;
};

// The DaneAutoryzujace document, UTF-8 with the XML declaration.
std::string BuildJpkAuthDataDocument(const JpkAuthData& data);

// What the package description says of the package.
struct InitUploadSpec {
  std::string symbol;
  std::string systemCode;
  std::string schemaVersion;
  std::string formCode;  // empty: the symbol
  std::string wrappedKey;
  platform::crypto::Bytes iv;
  std::vector<PackedJpkPart> parts;
  std::string authData;  // Base64 of the encrypted document; empty: none
};

// The namespace of the ministry's e-document system.
inline constexpr const char* kInitUploadNamespace = "http://e-dokumenty.mf.gov.pl";
// "JPK" for the periodic files (JPK_V7..., JPK_VAT), "JPKAH" for the others.
std::string JpkDocumentType(std::string_view symbol);
// The InitUpload document of the package.
XmlElemRef BuildInitUpload(const InitUploadSpec& call);
