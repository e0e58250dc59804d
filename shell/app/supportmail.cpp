/*
 * Turns a message into a mailto link for the desktop and into plain text for the clipboard. Both
 * forms start from the same body and differ in how its line ends are written. The clipboard is
 * filled whether or not the link opens; the two results together choose the message shown.
 */
#include "shell/app/supportmail.h"

#include <utility>

#include "base/app/browser.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "shell/app/makerinfo.h"

namespace {

// The search resumes behind the inserted text, so a replacement containing the searched text is
// not replaced again. The searched text must not be empty: it would be found without end.
std::string ReplaceAllOf(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

std::string BuildSupportMailLink(const std::string& address, const std::string& subject,
                                 const std::string& body) {
  const std::string link =
      "mailto:" + address + "?subject=" + subject + "&body=" + ReplaceAllOf(body, "\n", "%0A");
  return ReplaceAllOf(link, " ", "%20");
}

void MailToSupport(const char* subject, const std::string& body) {
  const std::string link = BuildSupportMailLink(GetSupportMailAddress(), subject, body);
  // A body "a\nb" becomes "a%0Ab" and then "a\r\nb"; a "%0A" already in the body also ends up as a
  // line break.
  const std::string clipboardText = ReplaceAllOf(ReplaceAllOf(body, "\n", "%0A"), "%0A", "\r\n");
  const std::intptr_t result = OpenInBrowser(link);
  // The text reaches the clipboard only while the desktop offers one.
  ClipboardHandler handler = SetClipboardHandler(nullptr);
  // Taking the handler out shows whether one is set. It is tested before the move empties it and
  // put back before the text is sent, which needs it.
  const bool onClipboard = static_cast<bool>(handler);
  SetClipboardHandler(std::move(handler));
  SendTextToClipboard(clipboardText);
  // Results above 32 count as opened, the convention of ShellExecute.
  if (result > 32) return;
  if (onClipboard)
    MsgBox("Informacje dla hotline'u zapisano do schowka - można je wkleić w edytorze tekstu",
           MB_OK | MB_ICONINFORMATION);
  else
    MsgBox("Nie udało się przygotować wiadomości ani zapamiętać w schowku",
           MB_OK | MB_ICONEXCLAMATION);
}
