#pragma once

#include <string>

// The e-mail link of a message to the maker's support: "mailto:", the
// address, "?subject=", the subject, "&body=" and the body with its line feeds
// as "%0A", every blank of the whole link as "%20" and nothing else encoded.
std::string BuildSupportMailLink(const std::string& address, const std::string& subject,
                                 const std::string& body);

// Opens a prepared message to the support address in the desktop's mail
// program and puts the body (lines ended by CR LF) on the clipboard. When the
// mail program cannot be opened, the user is told whether the text waits on
// the clipboard.
void MailToSupport(const char* subject, const std::string& body);
