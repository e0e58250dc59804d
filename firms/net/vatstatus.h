#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "firms/net/lookupcall.h"

// The finance ministry's answers, as it publishes them, by status (1 not
// registered, 2 active, 3 exempt).
std::string_view VatStatusSentence(int status);

// A client of the VAT-taxpayer status of a Polish NIP. Used in this order:
// Open (an error text, empty when ready), Check as often as needed, Close.
class StatusVAT {
 public:
  StatusVAT() : failures_("MF") {}
  virtual ~StatusVAT() = default;
  StatusVAT(const StatusVAT&) = delete;
  StatusVAT& operator=(const StatusVAT&) = delete;

  virtual std::string Open() = 0;
  virtual void Close() {}
  // 1 not registered, 2 active, 3 exempt, 0 no answer; text is the answer or
  // why there is none. A leading "PL" is dropped; only a valid NIP is asked
  // ("Niepoprawny NIP" otherwise). An answer given today is taken from the
  // main database's table ppuslugi; a new answer is stored there. A failed
  // transfer is shown (the first of a session); other failures are only told
  // in the text.
  virtual int Check(std::string_view nip, std::string& text);

 protected:
  // Asks the service about ten digits.
  virtual int Ask(const std::string& nipDigits, std::string& text) = 0;
  // Sends the post to url_; false, with text saying why, when no answer came.
  bool Post(LookupPost post, platform::net::HttpResponse& answer, std::string& text);

  std::string url_;
  LookupFailureBox failures_;
};

// The ministry's SOAP service (SprawdzNIP) at [lookups] "VatStatusHost": code
// N, C, Z give 1, 2, 3; I, D, X and faults give 0 with the service's message.
class NewStatusVAT : public StatusVAT {
 public:
  std::string Open() override;

 protected:
  int Ask(const std::string& nipDigits, std::string& text) override;
};

// The ministry's older page: the NIP posted as a form, the verdict read from
// the page as one of the three published sentences; any other page is an error.
class OldStatusVAT : public StatusVAT {
 public:
  std::string Open() override;

 protected:
  int Ask(const std::string& nipDigits, std::string& text) override;

 private:
  std::string host_;
  std::string field_;
};

// The verdict a page of the older service gives (1 to 3), 0 when the page
// holds none or more than one of the published sentences.
int ReadOldVatStatusPage(std::string_view page);

// The client the user's option "OldStatusVAT" chooses.
std::unique_ptr<StatusVAT> MakeStatusVAT();
