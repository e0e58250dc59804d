#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "jpk/send/jpkpackage.h"
#include "platform/crypto/random.h"
#include "platform/dao/dao.h"

// The files of a JPK kept in the declaration register, read back one by one.
// A row written by this program keeps each file packed ("<prefix>.xml.zip",
// read here) beside its encrypted part ("<prefix>.xml.zip.aes", for the
// gateway only); a row of an older program kept the package key and vector
// ("k", "iv") and only the encrypted parts, which are decrypted with them.
// The files unpacked live in a private folder of the enumerator (0600) and go
// with it.
namespace JPK {

class Enum {
 public:
  // Nothing is opened yet; the database is not owned.
  Enum(platform::dao::CdbDatabase db, std::int32_t rowId);
  virtual ~Enum();
  Enum(const Enum&) = delete;
  Enum& operator=(const Enum&) = delete;

  // Reads the row's key and vector when it keeps them ("Nie można odczytać
  // parametrów szyfru" for ones of a wrong size) and stands on the row's
  // first file. False, told, when the files cannot be read.
  bool LoadKey(platform::dao::CdbRecordset& registerRow);
  // The next file as a tree and its name (the attachment's name up to its
  // first dot); an empty tree for a file that could not be read (told).
  // False when the row has no more files.
  virtual bool Load(XmlElemRef& out, std::string& fileName);
  // The next file unpacked: into a private temporary file with a first day
  // of 0, else into a file the user chooses (the name proposed from the
  // period); the path is empty when nothing was written (told, or the user
  // cancelled). False when the row has no more files.
  bool ExtractStoredFile(std::string& path, std::string& fileName, PackedDate firstDay,
                         PackedDate lastDay);
  void ReleaseKey();

  std::int32_t rowId() const { return rowId_; }
  // The file Load gave last (its unpacked copy lives until the next Load),
  // for comparisons that stream it.
  const JpkFile& LastFile() const { return last_; }

 protected:
  Enum() = default;
  JpkFile last_;

 private:
  bool NextAttachment(std::string& name, platform::dao::Variant& blob);

  platform::dao::CdbDatabase db_;
  std::int32_t rowId_ = 0;
  platform::dao::CdbRecordset attachments_;
  bool open_ = false;
  bool more_ = false;
  bool keyed_ = false;
  platform::crypto::Bytes key_;
  platform::crypto::Bytes iv_;
  JpkWorkFolder folder_;
  int extracted_ = 0;
};

}  // namespace JPK

// The same over files only in memory (or in the writers' temporary files):
// only the first one, once.
class PseudoEnum : public JPK::Enum {
 public:
  explicit PseudoEnum(const std::vector<JpkFile>& files) : files_(files) {}
  bool Load(XmlElemRef& out, std::string& fileName) override;

 private:
  const std::vector<JpkFile>& files_;
  int calls_ = 0;
};

// "" for n below 2, else "(n)" (from the e-declarations).
// The title of a stored JPK: symbol + " za " + the period.
std::string StoredJpkTitle(const std::string& symbol, PackedDate firstDay, PackedDate lastDay);

// What a viewer of a JPK kind is given.
struct JpkViewerCall {
  std::int32_t firmId = 0;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  JPK::Enum* source = nullptr;
  std::string title;
  bool offerCheck = false;  // from the register (the preview does not check)
  std::string series;       // JPK_FA: the invoice series
};

// Opens the viewer of the kind ("JPK_VAT", "JPK_FA", "JPK_PKPIR", "JPK_EWP");
// "Nieznany rodzaj JPK" for any other.
void OpenJpkViewer(const std::string& symbol, JpkViewerCall& call);

// Opens a stored JPK of the register (the recordset on its row) in the viewer
// of its kind.
void OpenStoredJpk(std::int32_t firmId, std::int32_t rowId, const std::string& symbol,
                   PackedDate firstDay, PackedDate lastDay, platform::dao::CdbDatabase db,
                   platform::dao::CdbRecordset& registerRow);

// The encrypted parts of a row to upload, in their order; false, told, when
// they cannot all be read.
bool ReadJpkUploadParts(platform::dao::CdbDatabase& db, std::int32_t rowId,
                        std::vector<FilePart>& parts);
