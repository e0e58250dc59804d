#include "shell/app/appstate.h"

#include "base/msgbox/msgbox.h"

AppState& TheAppState() {
  static AppState state;
  return state;
}

platform::dao::CdbDatabase* GetMainDatabase() { return TheAppState().mainDb.get(); }
int IsLoginSecurityOn() { return TheAppState().loginSecurity; }
CurrentUser* GetCurrentUser() { return &TheAppState().currentUser; }
ProgramSettings& GetProgramSettings() { return TheAppState().settings; }

bool CheckUserRight(int rightClass, int option, std::int32_t object) {
  return TheAppState().currentUser.HasRight(static_cast<std::int16_t>(rightClass),
                                            static_cast<std::int16_t>(option), object, true);
}

void ShowDatabaseFailure(const platform::dao::CdbException& e) {
  MsgBox("Błąd " + std::to_string(e.Number()) + " związany z bazą danych:\n" + e.Description());
}
