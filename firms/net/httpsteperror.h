#pragma once

#include "platform/net/http.h"

// Shows the failure of a web request at one of its numbered steps: "Błąd HTTP
// nr <code>/<step>:" and the failure's text, with an exclamation icon. The
// public-register lookups and the debt-exchange lookup number their steps 1 to
// 6 (session, connecting, opening the request, sending, reading the status,
// reading the answer).
void ShowHttpStepError(int step, const platform::net::HttpResponse& failure);
