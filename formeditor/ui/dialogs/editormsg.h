#pragma once

namespace dravel {

// The form editor's messages in Qt's standard message box titled "Edytor
// formularzy", run through the modal seam: installed as the handler of
// MsgBox, so the texts of the base library and of the document library reach
// the user the same way. An OK box without an icon shows the exclamation icon.
void InstallEditorMessageBox();

inline constexpr const char* kEditorTitle = "Edytor formularzy";

}  // namespace dravel
