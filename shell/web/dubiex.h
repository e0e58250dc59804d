#pragma once

#include <functional>
#include <string>
#include <string_view>

// The debt-exchange lookup: asks the Dubiex service whether a firm with a
// Polish NIP has debts offered for sale there. The service's host ("name" or
// "name:port") and the key issued for the program are machine-wide settings
// of Kalder.ini, [main] DubiexHost and DubiexKey; without them the lookup is
// not offered. The key goes only into the request body; it is never shown or
// logged.
inline constexpr const char* kDubiexSection = "main";
inline constexpr const char* kDubiexHostKey = "DubiexHost";
inline constexpr const char* kDubiexApiKey = "DubiexKey";

// True when the host and a key of letters and digits are set: the invoice
// dialog enables its NIP button by it.
bool IsDubiexConfigured();

// The lookup with its messages. Information mode (forInvoice false): the
// answer is shown; true only when the firm has no debts. Invoice mode (when
// an invoice is saved): true when the invoice may be saved unchanged, false
// when the user wants to change the payment form.
bool CheckDebtorNip(const std::string& nip, bool forInvoice);

// The box that tells of a debt ("Informacja z Dubiex"): IDOK for "&Tak",
// IDCANCEL for "&Nie", for "OK" in information mode and for closing it. The
// UI installs it; without one the message box asks.
using DubiexMsgBoxHandler =
    std::function<int(const std::string& message, const std::string& url, bool forInvoice)>;
DubiexMsgBoxHandler SetDubiexMsgBoxHandler(DubiexMsgBoxHandler handler);

// One connection of a lookup: the SOAP call doCheckDebtor over HTTPS.
// Failures are told (ShowInternetError) and give false.
class DubiexClient {
 public:
  ~DubiexClient() { Close(); }
  bool Open();
  bool Call(std::string_view action, std::string_view nipDigits, std::string& answer);
  void Close();

 private:
  std::string host_;
  std::string key_;
  bool open_ = false;
};

// The request body of an action: one line of SOAP 1.2 with the key and NIP.
std::string DubiexRequestBody(std::string_view host, std::string_view key, std::string_view action,
                              std::string_view nipDigits);
