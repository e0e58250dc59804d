#include "exchange/restore/folderfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/registrystore.h"
#include "documents/shared/joblog.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/generalfiles.h"
#include "exchange/kdx/tsvfile.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace kdx {

namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool WriteRestoredFile(const std::string& path, const std::string& bytes, const std::string& failure) {
  if (pw::WriteFileReplacing(path, bytes)) return true;
  const FileError error = FileError::FromErrno(errno ? errno : EIO, path);
  JobLogProblem("%s", failure.c_str());
  if (GetImportShowErrors()) ShowFileException(error);
  return false;
}

namespace {

// A file of the folder's own records: its lines to add, none to a table.
TableLayout RecordsLayout(const char* file, const std::string& noun, const std::string& fileMessage,
                          std::function<void(const TsvFields&)> add) {
  TableLayout layout;
  layout.file = file;
  layout.database = TargetDb::None;
  layout.noun = noun;
  layout.fileMessage = fileMessage;
  layout.writeRow = [add = std::move(add)](RowContext& row) { add(row.fields); };
  return layout;
}

}  // namespace

bool ReadArchiveRecords(const char* file, const std::string& noun, const std::string& fileMessage,
                        int fields, RestoreContext& run, std::function<void(const TsvFields&)> add) {
  TableLayout layout = RecordsLayout(file, noun, fileMessage, std::move(add));
  layout.fieldCount = fields;
  return RunTableStep(layout, run);
}

bool ReadArchiveRecords(const char* file, const std::string& noun, const std::string& fileMessage,
                        const FileColumns& columns, RestoreContext& run,
                        std::function<void(const TsvFields&)> add) {
  TableLayout layout = RecordsLayout(file, noun, fileMessage, std::move(add));
  layout.columns = columns;
  return RunTableStep(layout, run);
}

bool RestoreDaysOff(const std::string& archiveFolder, const std::string& folder) {
  const auto path = FindArchiveFile(archiveFolder, "calendar");
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    const FileError error = FileError::FromErrno(errno ? errno : EIO, *path);
    JobLogProblem("Nie odczytano dni wolnych");
    if (GetImportShowErrors()) ShowFileException(error);
    return true;
  }
  // Every year the archive holds (the designed reader stopped at 100).
  for (std::size_t at = 0; at + 50 <= bytes.size(); at += 50) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const int year = p[0] | p[1] << 8;
    char name[16];
    std::snprintf(name, sizeof name, "calend%02d", year % 100);
    char failure[64];
    std::snprintf(failure, sizeof failure, "Nie odtworzono dni wolnych w roku %d", year);
    WriteRestoredFile(pw::JoinPath(folder, name), bytes.substr(at + 2, 48), failure);
  }
  return true;
}

void RestorePalettes(RestoreContext& run) {
  static const char* const kNames[] = {"frm.pal", "wsl.pal", "ee.pal", "doc.pal"};
  constexpr std::size_t kMaxEntries = 30;
  struct Run {
    int palette = 0;
    std::size_t count = 0;
    std::string bytes;
    bool stopped = false;
  };
  auto state = std::make_shared<Run>();
  auto flush = [&run, state] {
    if (state->palette < 1) return;
    WriteRestoredFile(pw::JoinPath(run.databaseFolder, kNames[state->palette - 1]), state->bytes,
                      "Nie odtworzono palet");
    state->palette = 0;
  };
  const bool read = ReadArchiveRecords("pal.tsv", "palet", {}, PaletteColumns(), run,
                                       [state, flush](const TsvFields& f) {
    if (state->stopped) return;
    const int palette = f.Int(0);
    // A number past the four lists ends the palettes; one below is passed over.
    if (palette > 4) {
      flush();
      state->stopped = true;
      return;
    }
    if (palette < 1) return;
    // The entry is read whole before anything changes.
    std::string entry = pw::FromUtf8(f.Text(1, 30), pw::CodePage::Windows1250);
    entry.resize(31, '\0');
    entry += static_cast<char>(f.Flag(2) ? 1 : 0);
    PutLittleEndian(entry, f.Hex(3), 4);
    PutLittleEndian(entry, f.Hex(4), 4);
    entry.append(8, '\0');
    if (palette != state->palette) {
      flush();
      state->palette = palette;
      state->count = 0;
      state->bytes.clear();
    }
    if (state->count == kMaxEntries) return;
    ++state->count;
    state->bytes += entry;
  });
  if (read) flush();
}

void RestoreInterestRates(RestoreContext& run) {
  for (const char* which : {"l", "t"}) {
    const std::string failure =
        std::string("Nie odtworzono stóp odsetek ") + (*which == 'l' ? "ustawowych" : "podatkowych");
    auto bytes = std::make_shared<std::string>();
    const std::string source = std::string("irates") + which + ".tsv";
    if (!FindArchiveFile(run.archiveFolder, source)) continue;
    const bool read =
        ReadArchiveRecords(source.c_str(), {}, failure, InterestRateColumns(), run, [bytes](const TsvFields& f) {
          const PackedDate date = f.Date(0);
          const auto rate = static_cast<std::uint16_t>(f.Short(1));
          PutLittleEndian(*bytes, date, 4);
          PutLittleEndian(*bytes, rate, 2);
        });
    if (!read) return;
    // An empty table leaves the folder's as it was.
    if (bytes->empty()) continue;
    if (!WriteRestoredFile(pw::JoinPath(run.databaseFolder, std::string("irates") + which), *bytes,
                           failure))
      return;
  }
}

void RestoreTemplates(RestoreContext& run) {
  const std::string tpl = pw::JoinPath(run.archiveFolder, "tpl");
  std::error_code ec;
  if (!fs::is_directory(tpl, ec)) return;
  std::string folder = GetRegistryString("Template", "Dir", "");
  if (folder.empty()) folder = pw::JoinPath(run.databaseFolder, "TEMPLATE");
  // A folder already there is used (the designed restore copied nothing then).
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    JobLogProblem("Nie utworzono katalogu szablonów");
    if (GetImportShowErrors()) MsgBox("Nie udało się utworzyć katalogu szablonów", MB_OK);
    return;
  }
  for (const auto& e : fs::directory_iterator(tpl, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code copyError;
    // The folder's mode, not the unpacked file's (the user's alone).
    const fs::path to = fs::path(folder) / e.path().filename();
    if (ext == ".rtf" && e.is_regular_file(copyError) && !e.is_symlink(copyError) &&
        fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, copyError))
      pw::SetNewFileMode(to.string());
  }
}

}  // namespace kdx
