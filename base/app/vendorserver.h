#pragma once

#include <cstddef>
#include <string>

#include "platform/net/http.h"

// The maker's web server: its host ("name" or "name:port") is the machine-wide
// setting [main] "VendorHost" of Kalder.ini, written by the installation.
inline constexpr const char* kVendorHostSection = "main";
inline constexpr const char* kVendorHostKey = "VendorHost";
// The largest answer taken from it (1 MiB); a longer one fails the transfer.
inline constexpr std::size_t kVendorAnswerLimit = 1 << 20;

// GETs the printf-formatted path from the maker's server over HTTPS (user agent
// "Kalder", system proxy, 3000 ms time-outs, certificate checked) with the wait
// cursor. The body of a 200 answer is returned and also put on the clipboard.
// Another status shows "Serwer Orvik nie odpowiada", a failed transfer its
// error (ShowInternetError); both give the empty text.
std::string HttpGetFromVendorServer(const char* pathFormat, ...)
    __attribute__((format(printf, 1, 2)));

// Shows the failure of a web request at one of its steps (1 session, 2
// connecting, 3 opening the request, 4 sending it, 5 reading the status): the
// certificate message for an untrusted server, else "Błąd HTTP nr <code>/<step>:"
// and the failure's text.
void ShowInternetError(int step, const platform::net::HttpResponse& failure);

// "Błąd HTTP nr <code>/<step>:\n" and the failure's text.
std::string FormatHttpStepErrorText(int step, const platform::net::HttpResponse& failure);

// That text in a box with an exclamation icon, for the web lookups that
// number their steps 1 to 6 (session, connecting, opening the request,
// sending, reading the status, reading the answer): the public registers and
// the debt exchange. Unlike ShowInternetError it says nothing of the
// e-declaration gateway's certificate.
void ShowHttpStepError(int step, const platform::net::HttpResponse& failure);

// Whether the machine has a network connection.
bool IsInternetConnected();
