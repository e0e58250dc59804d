/*
 * Supplies only the title; InstallStandardMessageBox does the installing itself.
 */
#include "formeditor/ui/dialogs/editormsg.h"

#include "baseui/ui/dialogs/stdmsgbox.h"

namespace dravel {

void InstallEditorMessageBox() { InstallStandardMessageBox(kEditorTitle); }

}  // namespace dravel
