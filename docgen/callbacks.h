#pragma once

#include <functional>
#include <optional>
#include <string>

#include "docgen/export.h"

// How the library reaches the user. It shows no window of its own: the program
// installs handlers that forward to its message box, its file dialog and the
// desktop's viewer; tests install their own. Each setter returns the previous
// handler; an empty handler restores the default.
namespace quorin {

// Shows one of the library's messages (Polish text, Windows MB_ type codes) and
// returns the Windows id of the button chosen. Default: the text goes to standard
// error and the default button's id comes back.
using MessageHandler = std::function<int(const std::string& text, unsigned type)>;
QUORIN_API MessageHandler SetMessageHandler(MessageHandler handler);

// Opens a finished file (PDF, text, RTF) for the user; true when the viewer could
// be started. Default: the desktop's "open" through the platform shell.
using OpenFileHandler = std::function<bool(const std::string& path)>;
QUORIN_API OpenFileHandler SetOpenFileHandler(OpenFileHandler handler);

// Asks where a password-protected PDF is to be saved: the proposed file name, the
// filter ("Plik PDF (*.pdf)|*.pdf||") and the folder chosen last time (empty at
// first). Returns the chosen path, or nothing when the user cancelled. Default,
// without a window to ask in: a temporary file, as for unprotected documents.
using SaveFileHandler = std::function<std::optional<std::string>(
    const std::string& proposedName, const std::string& filter, const std::string& folder)>;
QUORIN_API SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

}  // namespace quorin
