#pragma once

#include <string>
#include <string_view>

#include "firms/net/lookupcall.h"

// The marker LookupAddress gives for a number VIES does not confirm.
inline constexpr const char* kViesInvalidMarker = "~$~";

// The European Commission's VIES check of VAT numbers (checkVat, SOAP 1.1) at
// [lookups] "ViesHost". A number is sent only when it is a valid foreign EU
// VAT number; a Polish one ("PL") is never sent. Faults (a member state's
// system unavailable, too many requests, ...), HTML pages and malformed
// answers are no answer, never a verdict.
class ViesClient {
 public:
  // What VIES said of one number.
  struct Verdict {
    bool answered = false;
    bool valid = false;
    std::string name;     // empty when VIES does not disclose it ("---")
    std::string address;  // the lines joined by ", "
  };

  ViesClient();
  ~ViesClient();
  ViesClient(const ViesClient&) = delete;
  ViesClient& operator=(const ViesClient&) = delete;

  // Starts a session of checks; false (the reason shown) when the service
  // cannot be used.
  bool Open();
  void Close();

  // 2 valid, 1 invalid, 0 no answer. An answer given today is taken from the
  // main database's table VIES; otherwise VIES is asked and its answer stored.
  // The first failure of a session is shown, later ones only answer 0.
  int CheckAndStore(std::string_view countryCode, std::string_view number);

  // Asks VIES (the answer is stored like CheckAndStore's).
  Verdict CheckVat(std::string_view countryCode, std::string_view number);

  // The trader's address, or kViesInvalidMarker for a number VIES does not
  // confirm (or that is no foreign EU VAT number, so is not sent); false when
  // VIES gave no answer (the failure shown).
  bool LookupAddress(std::string_view countryCode, std::string_view number, std::string& address);

 private:
  Verdict Ask(std::string_view countryCode, std::string_view number);

  std::string url_;
  LookupFailureBox failures_;
};

// The VAT number the table VIES keys: the country code as sent (Greece as
// "EL") and the number; empty when it is no valid foreign EU VAT number.
std::string ViesNumberKey(std::string_view countryCode, std::string_view number);
