#include "shell/app/appstate.h"

AppState& TheAppState() {
  static AppState state;
  return state;
}

int IsLoginSecurityOn() { return TheAppState().loginSecurity; }
CurrentUser* GetCurrentUser() { return &TheAppState().currentUser; }
ProgramSettings& GetProgramSettings() { return TheAppState().settings; }

bool CheckUserRight(int rightClass, int option, std::int32_t object) {
  return TheAppState().currentUser.HasRight(static_cast<std::int16_t>(rightClass),
                                            static_cast<std::int16_t>(option), object, true);
}
