/*
 * Holds the rows of the firm list and the position in it, and moves them between the Firma table,
 * the firms' folders, the user's set file and the clipboard. Rows are read either from the set
 * file, which stores only IDs, or from the numbered folders, and the details come from the table
 * each time. The current row is an index that may run past the ends after a removal; CurrentRow
 * then gives null and IsPositionValid brings it back. Changes the user makes to the set raise
 * setChanged_, which a successful save clears.
 */
#include "firmlist/firmset.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/app/appfiles.h"
#include "base/app/databaseid.h"
#include "base/files/fileerror.h"
#include "base/notes/notesfile.h"
#include "base/settings/profiles.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmfiles.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kClipboardPrefix = "kalder-firm:";

// A closed database is reported as a DAO exception, so the callers need a single handler for this
// and for failures of the table itself. The index can be set only because the table is opened as a
// table-type recordset.
dao::CdbRecordset OpenFirmTableById() {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db)
    throw dao::CdbException(static_cast<dao::HRESULT>(0x800A0000u + 3024u),
                            "Baza danych nie jest otwarta");
  dao::CdbRecordset rs = db->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("ID");
  return rs;
}

// A folder name of at most eight characters, all digits.
bool FirmIdOfFolderName(const std::string& name, std::int32_t& id) {
  // Eight digits give at most 99999999, which fits the 32-bit ID, so stol cannot overflow. Leading
  // zeros are accepted: "00000012" gives 12.
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  id = static_cast<std::int32_t>(std::stol(name));
  return true;
}

void SortRowsByName(std::vector<FirmRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const FirmRow& a, const FirmRow& b) {
    return platform::win::ComparePolish(a.shortName, b.shortName, true) < 0;
  });
}

}  // namespace

// With database ID 7 and firm 12 the text is "kalder-firm:7:12". The database ID keeps a row cut
// in one database from being pasted into another, where 12 may be a different firm.
std::string FormatFirmClipboardText(std::int32_t firmId) {
  return std::string(kClipboardPrefix) + std::to_string(GetDatabaseId()) + ":" +
         std::to_string(firmId);
}

// Returns 0 for anything that is not a firm of this database. Nine digits at most keep the value
// within 32 bits; signs, spaces and trailing text are refused.
std::int32_t ParseFirmClipboardText(const std::string& text) {
  const std::string prefix = std::string(kClipboardPrefix) + std::to_string(GetDatabaseId()) + ":";
  if (text.rfind(prefix, 0) != 0) return 0;
  const std::string digits = text.substr(prefix.size());
  if (digits.empty() || digits.size() > 9) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return static_cast<std::int32_t>(std::stol(digits));
}

std::string FirmSet::SetFilePath() { return BuildUserFilePath("BSET", false); }

bool FirmSet::Load() {
  rows_.clear();
  current_ = 0;
  setChanged_ = false;
  if (!setMode_) return LoadAllFirms(false);
  const std::string path = SetFilePath();
  const FileBytes file = ReadFileBytes(path);
  // A user without a set file starts with all firms. A file that exists but cannot be read is an
  // error instead, and the list stays empty.
  if (file.status == FileBytes::Missing) return LoadAllFirms(false);
  if (file.status != FileBytes::Ok) {
    ShowFileReadError(file, path);
    return false;
  }
  const std::string* content = &file.bytes;
  try {
    dao::CdbRecordset firma = OpenFirmTableById();
    // Four bytes per ID, in the order SaveFirmSet wrote them, so the user's own order is kept and
    // nothing is sorted. An incomplete group at the end is ignored: 10 bytes give two IDs.
    for (std::size_t at = 0; at + 4 <= content->size(); at += 4) {
      std::int32_t id = 0;
      std::memcpy(&id, content->data() + at, 4);
      if (id == 0) continue;
      FirmRow row;
      // A firm that can no longer be loaded is left out without a message; the file keeps its ID
      // until the set is next saved.
      if (row.Load(id, firma)) rows_.push_back(std::move(row));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

// A firm is listed only if it has both a numbered folder under BUSINESS and a row that loads. Rows
// are appended, so without reset the caller must have emptied the list first, as Load does.
bool FirmSet::LoadAllFirms(bool reset, FirmClipboard* clipboard) {
  if (reset) {
    rows_.clear();
    current_ = 0;
    if (clipboard) clipboard->Take();
  }
  bool ok = true;
  try {
    dao::CdbRecordset firma = OpenFirmTableById();
    std::error_code ec;
    const std::filesystem::path business = platform::win::JoinPath(GetDataFolder(), "BUSINESS");
    std::vector<std::int32_t> ids;
    // The error code form does not throw: a folder that cannot be read ends the loop, and the IDs
    // gathered so far are used.
    for (std::filesystem::directory_iterator it(business, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::int32_t id = 0;
      // Kept apart from ec, so that one entry whose type cannot be read is skipped and does not
      // end the whole walk.
      std::error_code typeError;
      if (it->is_directory(typeError) && FirmIdOfFolderName(it->path().filename().string(), id))
        ids.push_back(id);
    }
    for (std::int32_t id : ids) {
      FirmRow row;
      if (row.Load(id, firma)) rows_.push_back(std::move(row));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    ok = false;
  }
  // Sorting also follows a database error, so the rows loaded before it still appear in order.
  SortRowsByName(rows_);
  if (reset) setChanged_ = true;
  return ok;
}

// Writes the bare IDs in list order, four bytes each and without a header, which is the layout
// Load reads: two firms make 8 bytes.
bool FirmSet::SaveFirmSet() {
  std::string content;
  content.reserve(rows_.size() * 4);
  for (const FirmRow& row : rows_) {
    char bytes[4];
    std::memcpy(bytes, &row.id, 4);
    content.append(bytes, 4);
  }
  // The user's folder may not exist yet (a user who never saved a setting).
  const std::string path = BuildUserFilePath("BSET", true);
  // errno is read at once, before another call can change it. On failure setChanged_ keeps its
  // value, so the set still counts as unsaved.
  if (!platform::win::WriteFileReplacing(path, content)) {
    ShowFileException(FileError::FromErrno(errno, path));
    return false;
  }
  setChanged_ = false;
  return true;
}

// Cutting, pasting, sorting and adding raise the flag and so are not written here; they wait for
// SaveFirmSet. InsertRow and RemoveRow leave the flag alone, so their effect can be saved this
// way.
void FirmSet::SaveIfUnchanged() {
  if (setMode_ && !setChanged_) SaveFirmSet();
}

// An index outside the list is brought to the nearest end. current_ does not shift, so a caller
// inserting at or before it must set it anew.
void FirmSet::InsertRow(int index, FirmRow row) {
  index = std::clamp(index, 0, Count());
  rows_.insert(rows_.begin() + index, std::move(row));
}

// current_ stays as it is: it then points to the following row, or past the end when the last row
// went.
void FirmSet::RemoveRow(int index) {
  if (index < 0 || index >= Count()) return;
  rows_.erase(rows_.begin() + index);
}

void FirmSet::ClearRows() { rows_.clear(); }

void FirmSet::SortBy(int kind) {
  if (rows_.empty()) return;
  const FirmRow* current = CurrentRow();
  // The ID is noted before sorting, because the pointer would afterwards show whichever row had
  // moved to that place. The position then follows the firm.
  const std::int32_t currentId = current ? current->id : 0;
  std::stable_sort(rows_.begin(), rows_.end(), [kind](const FirmRow& a, const FirmRow& b) {
    switch (kind) {
      case kByNip:
        return a.nip < b.nip;
      case kByAlias:
        return platform::win::ComparePolish(a.alias, b.alias, true) < 0;
      default:
        return platform::win::ComparePolish(a.shortName, b.shortName, true) < 0;
    }
  });
  setChanged_ = true;
  const int found = FindFirm(currentId);
  if (found >= 0) current_ = found;
}

void FirmSet::CutRow(FirmClipboard& clipboard) {
  FirmRow* row = CurrentRow();
  if (!row) return;
  // The text must be made before the row is removed, since row points into the vector.
  clipboard.Put(FormatFirmClipboardText(row->id));
  RemoveRow(current_);
  setChanged_ = true;
}

bool FirmSet::PasteRow(FirmClipboard& clipboard) {
  const std::optional<std::string> text = clipboard.Take();
  if (!text) return false;
  const std::int32_t id = ParseFirmClipboardText(*text);
  if (id == 0) return false;
  FirmRow row;
  try {
    dao::CdbRecordset firma = OpenFirmTableById();
    if (!row.Load(id, firma)) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // The row goes in before the current one: pasted at position 1 of A, B, C it becomes the second
  // and B the third. The clamp covers -1, which MoveLast leaves in an empty list.
  const int index = std::clamp(current_, 0, Count());
  InsertRow(index, std::move(row));
  current_ = index;
  setChanged_ = true;
  return true;
}

// A firm already in the list is only made current, so choosing it again adds no second row and
// leaves the set unchanged.
void FirmSet::AddChosenFirm(const FirmRow& row) {
  const int found = FindFirm(row.id);
  if (found >= 0) {
    current_ = found;
    return;
  }
  rows_.push_back(row);
  current_ = Count() - 1;
  setChanged_ = true;
}

void FirmSet::ClearAllMarkings() {
  for (FirmRow& row : rows_) {
    if (row.marking == 0) continue;
    const bool allowed = !IsLoginSecurityOn() || GetCurrentUser()->HasRight(2, 1, row.id, false);
    // The row loses its marking only after the stored one was cleared, so firms without the right,
    // or whose update failed, keep showing theirs.
    if (allowed && SetFirmMarking(row.id, 0)) row.marking = 0;
  }
}

// Changes only the row in memory; false means that the firm is not in the list.
bool FirmSet::SetNipOfFirm(std::int32_t firmId, const std::string& nip) {
  const int found = FindFirm(firmId);
  if (found < 0) return false;
  rows_[static_cast<std::size_t>(found)].SetNip(nip);
  return true;
}

bool FirmSet::LoadCurrentFirmRecord(FirmRecord& record) const {
  const FirmRow* row = CurrentRow();
  return row && record.Load(row->id);
}

// Moving the position does not refresh this flag, so it has to be called after the current row
// changes.
void FirmSet::UpdateNotesFlag() {
  const FirmRow* row = CurrentRow();
  notes_ = row && ::HasNotes(GetFirmFolder(row->id));
}

// The pointer leads into rows_ and must not be used after rows are inserted, removed or sorted.
FirmRow* FirmSet::CurrentRow() {
  return current_ >= 0 && current_ < Count() ? &rows_[static_cast<std::size_t>(current_)] : nullptr;
}

const FirmRow* FirmSet::CurrentRow() const {
  return current_ >= 0 && current_ < Count() ? &rows_[static_cast<std::size_t>(current_)] : nullptr;
}

int FirmSet::FindFirm(std::int32_t firmId) const {
  for (int i = 0; i < Count(); ++i)
    if (rows_[static_cast<std::size_t>(i)].id == firmId) return i;
  return -1;
}

// Despite its name it also moves: a position before the start goes to the first row, one past the
// end to the last. It is false only for a list without rows.
bool FirmSet::IsPositionValid() {
  if (current_ < 0) return MoveFirst();
  if (current_ >= Count()) return MoveLast();
  return true;
}

bool FirmSet::MoveFirst() {
  current_ = 0;
  return !rows_.empty();
}

// In an empty list this leaves -1, which CurrentRow treats as no row.
bool FirmSet::MoveLast() {
  current_ = Count() - 1;
  return current_ >= 0;
}

bool FirmSet::MovePrevious() {
  if (current_ <= 0) return false;
  --current_;
  return true;
}

bool FirmSet::MoveNext() {
  if (current_ + 1 >= Count()) return false;
  ++current_;
  return true;
}
