#include "docgen/forms/formsset.h"

#include "base/msgbox/msgbox.h"
#include "docgen/internal/hooks.h"
#include "docgen/internal/platform.h"

int GetFormsSet() {
  std::optional<std::uint32_t> value = quorin::sys::ReadProgramDword("Forms");
  return value ? static_cast<int>(*value) : 0;
}

bool SetFormsSet(int set) {
  if (quorin::sys::WriteProgramDword("Forms", static_cast<std::uint32_t>(set))) return true;
  quorin::ShowMessage("Nie udało się zapisać zmiany zestawu formularzy", MB_OK | MB_ICONERROR);
  return false;
}
