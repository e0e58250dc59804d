/*
 * Fills the record of a new firm from the GUS wizard, if the user's setting and, where it asks,
 * the user's answer allow it.
 */
#include "firms/ui/newfirmlookup.h"

#include "base/msgbox/msgbox.h"
#include "firms/ui/guswizard.h"
#include "shell/app/appstate.h"

bool FetchNewFirmFromGus(FirmRecord& firm, QWidget* parent) {
  const int option = TheAppState().settings.initFromGus;
  if (option <= 0) return false;
  if (option == 1 && MsgBox("Czy pobrać dane nowej firmy z rejestru REGON (GUS)?",
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  // The wizard works on a local GusData, so firm is written only after it has succeeded.
  GusData data;
  if (!GusLookupByNumber(data, parent)) return false;
  data.ApplyTo(firm);
  return true;
}
