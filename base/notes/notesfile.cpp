#include "base/notes/notesfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "base/notes/notescodec.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace pw = platform::win;

namespace {

NoteEditor& NoteEditorSlot() {
  static NoteEditor editor;
  return editor;
}

std::string NotesPath(const std::string& folder) { return pw::JoinPath(folder, "notes"); }

}  // namespace

NoteEditor SetNoteEditor(NoteEditor editor) {
  return std::exchange(NoteEditorSlot(), std::move(editor));
}

bool HasNotes(const std::string& folder) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(NotesPath(folder), ec);
  return !ec && size > 0;
}

NoteReadResult ReadNotesFile(const std::string& folder) {
  const std::string path = NotesPath(folder);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int err = errno;
    if (err == ENOENT) return {};
    return {{}, FileError::FromErrno(err, path)};
  }
  std::string bytes(kMaxNoteBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return {{}, FileError::FromErrno(EIO, path)};
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  DecodeNoteBytes(bytes.data(), bytes.size(), bytes.data());
  return {pw::ToUtf8(bytes, pw::CodePage::Windows1250), std::nullopt};
}

std::optional<FileError> WriteNotesFile(const std::string& folder, const std::string& text) {
  std::string bytes = pw::FromUtf8(text, pw::CodePage::Windows1250);
  if (bytes.size() > kMaxNoteBytes) bytes.resize(kMaxNoteBytes);  // what a reader takes
  EncodeNoteBytes(bytes.data(), bytes.size(), bytes.data());
  // A note typed for an object whose folder was never made must not be lost.
  pw::CreateDirectories(folder);
  const std::string path = NotesPath(folder);
  const bool written = pw::UpdateFileLocked(path, [&](std::string& content) {
    content = bytes;
    return true;
  });
  if (written) return std::nullopt;
  return FileError::FromErrno(pw::LastFileUpdateError() ? pw::LastFileUpdateError() : EIO, path);
}

int EditNotesFile(const std::string& folder, const std::string& title) {
  NoteReadResult note = ReadNotesFile(folder);
  if (note.error) {
    ShowFileException(*note.error);
    return -1;
  }
  if (!NoteEditorSlot() || !NoteEditorSlot()(title, note.text)) return -1;
  if (const auto error = WriteNotesFile(folder, note.text)) {
    ShowFileException(*error);
    return -1;
  }
  const std::size_t length = pw::FromUtf8(note.text, pw::CodePage::Windows1250).size();
  return static_cast<int>(std::min(length, kMaxNoteBytes));
}

int EditNotesWithTitle(const std::string& folder, const std::string& first,
                       const std::string& second) {
  return EditNotesFile(folder, first + " " + second);
}
