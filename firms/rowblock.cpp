#include "firms/rowblock.h"

#include <cstring>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmfiles.h"

namespace dao = platform::dao;

bool SaveRowAndBlock(const char* table, std::int32_t& id, const char* notFound,
                     const std::function<void(dao::CdbRecordset&)>& writeColumns,
                     const std::function<std::string(std::int32_t)>& blockPath,
                     std::string_view block, const NewRowHook& onNewRow) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  const bool isNew = id == 0;
  std::int32_t savedId = id;
  bool fileWritten = false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    workspace.BeginTrans();
    dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable);
    rs.SetIndex("ID");
    if (isNew) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(id)});
      if (rs.GetNoMatch()) {
        rs.Close();
        workspace.Rollback();
        MsgBox(notFound, MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      rs.Edit();
    }
    writeColumns(rs);
    rs.Update();
    if (isNew) {
      rs.SetBookmark(rs.GetLastModified());
      ReadFieldAsLong(rs, "ID", &savedId);
    }
    rs.Close();
    if (isNew && onNewRow && !onNewRow(savedId)) {
      workspace.Rollback();
      return false;
    }
    if (!WriteWholeFile(blockPath(savedId), block)) {
      workspace.Rollback();
      return false;
    }
    fileWritten = true;
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (workspace.GetTransactionLevel() > 0) workspace.Rollback();
    if (fileWritten && isNew) DeleteFileShown(blockPath(savedId));
    ShowDaoError(e);
    return false;
  }
  id = savedId;
  return true;
}

bool ReadMainRowById(const char* table, std::int32_t id,
                     const std::function<bool(dao::CdbRecordset&)>& read) {
  return ReadMainRowById(table, id, "*", read);
}

bool ReadMainRowById(const char* table, std::int32_t id, const char* columns,
                     const std::function<bool(dao::CdbRecordset&)>& read) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    // By a statement the connection keeps for the next firm or owner: a
    // table recordset prepared its walk anew and read rows past the one.
    dao::CdbRecordset rs =
        db->OpenRecordset(std::string("SELECT ")
                              .append(columns)
                              .append(" FROM \"")
                              .append(table)
                              .append("\" WHERE ID = ?"),
                          dao::dbOpenForwardOnly, dao::dbReadOnly, {dao::Variant(id)});
    return !rs.GetEOF() && read(rs);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void ReadBlockFile(const std::string& path, std::uint8_t* block, std::size_t size) {
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
  } else if (read.status == FileBytes::Ok) {
    // A short file is damaged; what it holds is still the record's.
    if (read.bytes.size() < size) ShowFileDamagedMessage(path);
    std::memcpy(block, read.bytes.data(), std::min(read.bytes.size(), size));
  }
}

bool SeekRowById(dao::CdbRecordset& rs, std::int32_t id) {
  if (id == 0) return !rs.GetEOF() && !rs.GetBOF();
  rs.Seek("=", {dao::Variant(id)});
  return !rs.GetNoMatch();
}
