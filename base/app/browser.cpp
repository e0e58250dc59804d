#include "base/app/browser.h"

#include "platform/win/shell.h"

bool IsRunningOnWine() { return false; }

std::intptr_t OpenInBrowser(const std::string& address) {
  return platform::win::OpenForUser(address);
}
