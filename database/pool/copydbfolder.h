#pragma once

#include <string>

// The checks of the folder chosen for a copy of the database folder (the
// copy dialog's OK): the message for the first that fails, or the empty text
// when the folder is usable (it exists and is empty). The root of the system
// disk is refused: "C:\" as designed, and "/".
std::string CheckCopyDbFolder(const std::string& folder);
