/*
 * Holds the program-wide state in one object that the free functions read and write. Setters
 * replace a value without checks or notifications, so a reader sees whatever was set last.
 */
#include "base/app/appcontext.h"

#include <utility>

namespace {

struct AppContext {
  std::string databaseFolder;
  long userId = 0;
  std::string userSettingsPath;
  bool passwordProtection = false;
  bool enterMovesFocus = false;
  bool testGateway = false;
  bool beta = false;
};

AppContext& Ctx() {
  // Built on the first call, so the functions also work from initialisers of other globals.
  static AppContext ctx;
  return ctx;
}

}  // namespace

// The reference is to the stored string itself: a later SetDatabaseFolder changes it, so copy it
// to keep the old folder.
const std::string& GetDatabaseFolder() { return Ctx().databaseFolder; }
void SetDatabaseFolder(std::string folder) { Ctx().databaseFolder = std::move(folder); }
long GetCurrentUserId() { return Ctx().userId; }
void SetCurrentUserId(long id) { Ctx().userId = id; }
const std::string& GetUserSettingsPath() { return Ctx().userSettingsPath; }
void SetUserSettingsPath(std::string path) { Ctx().userSettingsPath = std::move(path); }
bool GetPasswordProtection() { return Ctx().passwordProtection; }
void SetPasswordProtection(bool on) { Ctx().passwordProtection = on; }
bool GetEnterMovesFocus() { return Ctx().enterMovesFocus; }
void SetEnterMovesFocus(bool on) { Ctx().enterMovesFocus = on; }
bool GetTestGateway() { return Ctx().testGateway; }
void SetTestGateway(bool on) { Ctx().testGateway = on; }
bool GetBetaFlag() { return Ctx().beta; }
void SetBetaFlag(bool on) { Ctx().beta = on; }
