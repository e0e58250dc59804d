#include "jpk/send/jpkpackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/xml/xmldate.h"
#include "docgen/zip/zipfile.h"
#include "edeclarations/auth/authdata.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/gateway/jpksettings.h"
#include "platform/crypto/rsa.h"
#include "platform/crypto/stream.h"
#include "platform/crypto/x509.h"
#include "platform/win/folders.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string Base64Of(const void* data, std::size_t length) {
  return Base64Encode(data, length, false);
}

// A name of the work folder: what a prefix could hold of a path stays out.
std::string SafeName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '/' || c == '\0') c = '_';
  if (out.empty() || out == "." || out == "..") out = "_" + out;
  return out;
}

}  // namespace

std::string JpkFile::ReadAll() const {
  if (!IsFile()) return text;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

JpkFileReader::JpkFileReader(const JpkFile& file) : file_(file) {
  if (file.IsFile()) {
    fp_ = std::fopen(file.path.c_str(), "rb");
    ok_ = fp_ != nullptr;
  }
}

JpkFileReader::~JpkFileReader() {
  if (fp_) std::fclose(fp_);
}

long JpkFileReader::Read(char* buffer, std::size_t size) {
  if (!ok_) return -1;
  if (!fp_) {
    const std::size_t n = std::min(size, file_.text.size() - at_);
    std::copy_n(file_.text.data() + at_, n, buffer);
    at_ += n;
    return static_cast<long>(n);
  }
  const std::size_t n = std::fread(buffer, 1, size, fp_);
  if (n == 0 && std::ferror(fp_)) return -1;
  return static_cast<long>(n);
}

JpkWorkFolder::JpkWorkFolder() {
  std::string pattern = platform::win::JoinPath(platform::win::ProgramTempDir(), "jpkXXXXXX");
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

JpkWorkFolder::~JpkWorkFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string JpkWorkFolder::NewFile(std::string_view name) const {
  if (path_.empty()) return {};
  const std::string file = platform::win::JoinPath(path_, SafeName(name));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return {};
  ::close(fd);
  return file;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  out.clear();
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::uint8_t buffer[kChunk];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, fp)) > 0)
    out.insert(out.end(), buffer, buffer + n);
  const bool ok = !std::ferror(fp);
  std::fclose(fp);
  return ok;
}

std::string PackJpkFile(const JpkFile& file, const JpkWorkFolder& folder,
                        const platform::crypto::Bytes& key, const platform::crypto::Bytes& iv,
                        PackedJpkPart& out) {
  out = {};
  out.prefix = file.prefix;
  const std::string packFailed = "Nie udało się spakować pliku " + file.prefix + ".xml";
  out.zipPath = folder.NewFile(out.ZipName());
  if (out.zipPath.empty()) return packFailed;

  JpkFileReader reader(file);
  if (!reader.ok()) return packFailed;
  Sha256 sha;
  std::uint64_t length = 0;
  const bool zipped = ZipStreamToFile(out.zipPath, file.prefix + ".xml",
                                      [&](char* buffer, std::size_t size) -> long {
                                        const long n = reader.Read(buffer, size);
                                        if (n > 0) {
                                          sha.Update(buffer, static_cast<std::size_t>(n));
                                          length += static_cast<std::uint64_t>(n);
                                        }
                                        return n;
                                      });
  if (!zipped) return packFailed;
  out.xmlLength = length;
  const Sha256::Digest digest = sha.Final();
  out.xmlSha256 = Base64Of(digest.data(), digest.size());
  std::error_code ec;
  if (std::filesystem::file_size(out.zipPath, ec) > kJpkMaxZipSize) return "plik ZIP jest za duży";

  // The padding is PKCS #7, the one the package description names.
  out.aesPath = folder.NewFile(out.AesName());
  std::FILE* in = std::fopen(out.zipPath.c_str(), "rb");
  std::FILE* target = out.aesPath.empty() ? nullptr : std::fopen(out.aesPath.c_str(), "wb");
  platform::crypto::AesCbcStream cipher;
  platform::crypto::Md5Stream md5;
  bool ok = in && target && cipher.Start(true, key, iv);
  platform::crypto::Bytes chunk;
  std::vector<char> buffer(kChunk);
  auto emit = [&] {
    md5.Update(chunk.data(), chunk.size());
    out.aesLength += chunk.size();
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), target) == chunk.size();
    chunk.clear();
  };
  std::size_t n;
  while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    ok = cipher.Update(buffer.data(), n, chunk);
    emit();
  }
  ok = ok && in && !std::ferror(in) && cipher.Final(chunk);
  if (ok) emit();
  const int err = errno;
  if (in) std::fclose(in);
  if (target && std::fclose(target) != 0) ok = false;
  if (!ok) {
    const unsigned long number = platform::crypto::TakeLastCryptoError();
    return JpkFormat("wystąpił błąd nr %lx podczas szyfrowania pliku",
                     number ? number : static_cast<unsigned long>(err));
  }
  const platform::crypto::Bytes digestMd5 = md5.Final();
  out.aesMd5 = Base64Of(digestMd5.data(), digestMd5.size());
  return {};
}

std::string WrapPackageKey(const platform::crypto::Bytes& key, std::string& error) {
  error.clear();
  const std::string path = JpkKeyCertFile();
  const platform::crypto::Certificate cert = path.empty()
                                                 ? platform::crypto::Certificate()
                                                 : platform::crypto::Certificate::FromFile(path);
  if (!cert) {
    error = "brak certyfikatu klucza publicznego Ministerstwa Finansów";
    return {};
  }
  if (!cert.HasRsaPublicKey()) {
    error = "nie znaleziono klucza publicznego Ministerstwa Finansów";
    return {};
  }
  // OpenSSL gives the big-endian order the ministry reads: nothing to reverse.
  const platform::crypto::Bytes wrapped =
      platform::crypto::RsaEncryptPkcs1(cert, key.data(), key.size());
  if (wrapped.empty()) {
    error = JpkFormat("nie udało się zaszyfrować klucza (błąd nr %lx)",
                      platform::crypto::TakeLastCryptoError());
    return {};
  }
  return Base64Of(wrapped.data(), wrapped.size());
}

std::string BuildJpkAuthDataDocument(const JpkAuthData& data) {
  XmlElemRef root = XmlElemRef::New("DaneAutoryzujace");
  root.SetAttribute("xmlns", kAuthorizationNamespace);
  if (!data.nip.empty())
    root.AddChildText("NIP", data.nip);
  else
    root.AddChildText("PESEL", data.pesel);
  root.AddChildText("ImiePierwsze", data.firstName);
  root.AddChildText("Nazwisko", data.surname);
  root.AddChildText("DataUrodzenia", FormatXmlDate(data.birthDate));
  if (data.income.IsZero())
    root.AddChildText("Kwota", "0");
  else
    root.AddChildAmount("Kwota", data.income, 2, true);
  return root.ToXmlText(true);
}

std::string JpkDocumentType(std::string_view symbol) {
  return symbol.rfind("JPK_V7", 0) == 0 || symbol == "JPK_VAT" ? "JPK" : "JPKAH";
}

XmlElemRef BuildInitUpload(const InitUploadSpec& call) {
  XmlElemRef root = XmlElemRef::New("InitUpload");
  root.SetAttribute("xmlns", kInitUploadNamespace);
  root.AddChildText("DocumentType", JpkDocumentType(call.symbol));
  root.AddChildText("Version", "01.02.01.20160617");
  XmlElemRef key = XmlElemRef::New("EncryptionKey", call.wrappedKey);
  key.SetAttribute("algorithm", "RSA");
  key.SetAttribute("mode", "ECB");
  key.SetAttribute("padding", "PKCS#1");
  key.SetAttribute("encoding", "Base64");
  root.AppendChild(key);
  XmlElemRef list = XmlElemRef::New("DocumentList");
  const std::string iv = Base64Of(call.iv.data(), call.iv.size());
  for (const PackedJpkPart& part : call.parts) {
    XmlElemRef doc = XmlElemRef::New("Document");
    XmlElemRef form =
        XmlElemRef::New("FormCode", call.formCode.empty() ? call.symbol : call.formCode);
    form.SetAttribute("systemCode", call.systemCode);
    form.SetAttribute("schemaVersion", call.schemaVersion);
    doc.AppendChild(form);
    doc.AddChildText("FileName", part.prefix + ".xml");
    doc.AddChildText("ContentLength", std::to_string(part.xmlLength));
    XmlElemRef hash = XmlElemRef::New("HashValue", part.xmlSha256);
    hash.SetAttribute("algorithm", "SHA-256");
    hash.SetAttribute("encoding", "Base64");
    doc.AppendChild(hash);
    XmlElemRef signatures = XmlElemRef::New("FileSignatureList");
    signatures.SetAttribute("filesNumber", "1");
    XmlElemRef packaging = XmlElemRef::New("Packaging");
    XmlElemRef split = XmlElemRef::New("SplitZip");
    split.SetAttribute("type", "split");
    split.SetAttribute("mode", "zip");
    packaging.AppendChild(split);
    signatures.AppendChild(packaging);
    XmlElemRef encryption = XmlElemRef::New("Encryption");
    XmlElemRef aes = XmlElemRef::New("AES");
    aes.SetAttribute("size", "256");
    aes.SetAttribute("block", "16");
    aes.SetAttribute("mode", "CBC");
    aes.SetAttribute("padding", "PKCS#7");
    XmlElemRef ivElem = XmlElemRef::New("IV", iv);
    ivElem.SetAttribute("bytes", "16");
    ivElem.SetAttribute("encoding", "Base64");
    aes.AppendChild(ivElem);
    encryption.AppendChild(aes);
    signatures.AppendChild(encryption);
    XmlElemRef signature = XmlElemRef::New("FileSignature");
    signature.AddChildText("OrdinalNumber", "1");
    signature.AddChildText("FileName", part.AesName());
    signature.AddChildText("ContentLength", std::to_string(part.aesLength));
    XmlElemRef md5 = XmlElemRef::New("HashValue", part.aesMd5);
    md5.SetAttribute("algorithm", "MD5");
    md5.SetAttribute("encoding", "Base64");
    signature.AppendChild(md5);
    signatures.AppendChild(signature);
    doc.AppendChild(signatures);
    list.AppendChild(doc);
  }
  root.AppendChild(list);
  root.AddChildText("AuthData", call.authData);
  return root;
}
