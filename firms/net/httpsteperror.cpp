/*
 * Shows a failed web request, with its step number, in a message box.
 */
#include "firms/net/httpsteperror.h"

#include "base/app/vendorserver.h"
#include "base/msgbox/msgbox.h"

void ShowHttpStepError(int step, const platform::net::HttpResponse& failure) {
  MsgBox(FormatHttpStepErrorText(step, failure), MB_OK | MB_ICONEXCLAMATION);
}
