#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/files/fileerror.h"

// The note of a firm, person or other object: the file "notes" in its folder,
// at most 65536 bytes of Windows-1250 text scrambled with the notes key.

inline constexpr std::size_t kMaxNoteBytes = 65536;

// The editor of a note (the notes dialog): gets the title and the text, returns
// true on OK with the edited text. The UI installs it; without one every edit
// reads as cancelled. Returns the previous editor.
using NoteEditor = std::function<bool(const std::string& title, std::string& text)>;
NoteEditor SetNoteEditor(NoteEditor editor);

// True when the folder's notes file exists and is not empty.
bool HasNotes(const std::string& folder);

// The note text (UTF-8), empty for a missing file; the failure otherwise.
struct NoteReadResult {
  std::string text;
  std::optional<FileError> error;
};
NoteReadResult ReadNotesFile(const std::string& folder);

// Writes the note (the folder is made when missing); the failure, if any.
std::optional<FileError> WriteNotesFile(const std::string& folder, const std::string& text);

// Reads the note, shows the editor with the title, writes the text back on OK.
// The length written, or -1 on Cancel or after a file error (shown).
int EditNotesFile(const std::string& folder, const std::string& title);

// EditNotesFile with the title "<first> <second>".
int EditNotesWithTitle(const std::string& folder, const std::string& first,
                       const std::string& second);
