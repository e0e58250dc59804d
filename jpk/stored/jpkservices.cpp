/*
 * Connects stored JPK files to the e-declarations code: InstallJpkServices fills one JpkServices
 * table and hands it over with SetJpkServices. The functions that open or read a row first find it
 * in the register table, then pass the open recordset to OpenStoredJpk or extract the files and
 * read their texts. The JPK_V7 opener sits in one shared slot that is looked up at call time, so
 * it may be set before or after installation.
 */
#include "jpk/stored/jpkservices.h"

#include <utility>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "edeclarations/kit/xmlfiles.h"
#include "edeclarations/register/edekregister.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/gateway/jpkgateway.h"
#include "jpk/stored/jpkenum.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

// The function-local static is built on first use, so setting an opener does not depend on the
// order in which other statics are initialised.
StoredJpkV7Opener& V7OpenerSlot() {
  static StoredJpkV7Opener opener;
  return opener;
}

// The register table standing on the row; false, told, when it is gone.
bool OpenRegisterRow(platform::dao::CdbDatabase db, std::int32_t rowId, CdbRecordset& rs) {
  try {
    rs = JpkOpenForReading(db, EdekRegisterTableName(), "id");
    rs.Seek("=", {Variant(rowId)});
    if (rs.GetNoMatch()) {
      MsgBox("Nie znaleziono JPK");
      return false;
    }
    return true;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void OpenOther(const JpkRowRef& row) {
  CdbRecordset rs;
  if (!OpenRegisterRow(row.db, row.rowId, rs)) return;
  OpenStoredJpk(row.firmId, row.rowId, row.symbol, row.firstDay, row.lastDay, row.db, rs);
}

void OpenV7(const JpkRowRef& row) {
  if (V7OpenerSlot()) {
    V7OpenerSlot()(row);
    return;
  }
  // With save false the extracted files are already deleted when their texts reach the browser.
  std::vector<std::string> texts;
  if (ReadStoredJpkTexts(row, false, texts))
    for (const std::string& text : texts) ShowTextInBrowser(text);
}

}  // namespace

StoredJpkV7Opener SetStoredJpkV7Opener(StoredJpkV7Opener opener) {
  return std::exchange(V7OpenerSlot(), std::move(opener));
}

bool ReadStoredJpkTexts(const JpkRowRef& row, bool save, std::vector<std::string>& texts) {
  texts.clear();
  CdbRecordset rs;
  if (!OpenRegisterRow(row.db, row.rowId, rs)) return false;
  JPK::Enum source(row.db, row.rowId);
  if (!source.LoadKey(rs)) return false;
  bool whole = true;
  std::string path, name;
  // A true return with an empty path means one file gave nothing: the loop goes on to the next,
  // but the final result becomes false.
  while (source.ExtractStoredFile(path, name, save ? row.firstDay : 0, row.lastDay)) {
    if (path.empty()) {
      whole = false;
      continue;
    }
    JpkFile file;
    file.path = path;
    texts.push_back(file.ReadAll());
    if (!save) std::remove(path.c_str());
  }
  return whole && !texts.empty();
}

void InstallJpkServices() {
  JpkServices services;
  services.makeGate = [](JpkGateKind kind) { return MakeJpkGateClient(kind); };
  services.uploadParts = [](platform::dao::CdbDatabase& db, std::int32_t rowId,
                            std::vector<FilePart>& parts) {
    return ReadJpkUploadParts(db, rowId, parts);
  };
  services.openStoredV7 = OpenV7;
  services.openStoredOther = OpenOther;
  services.storedFiles = ReadStoredJpkTexts;
  SetJpkServices(std::move(services));
}
