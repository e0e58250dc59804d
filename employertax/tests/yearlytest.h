#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/tests/amounttext.h"
#include "employertax/ift1/ift1form.h"
#include "employertax/pit4r/pit4rform.h"

// A firm as the payer of a yearly declaration, with its office and filler.
inline void FillYearlyPayer(YearlyPayerData& d) {
  d.officeCode = "1471";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  d.payer.natural = false;
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.payer.regon = "012345678";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Polna", "1", "", "Warszawa", "00-001", {}};
  d.countryName = "POLSKA";
  d.fillerFirstName = "Anna";
  d.fillerSurname = "Nowak";
}

// A foreign employee as the recipient of an IFT-1.
inline void FillForeignRecipient(Ift1Recipient& r) {
  r.firstName = "Olena";
  r.surname = "Kowalenko";
  r.birth = MakePackedDate(1990, 5, 6);
  r.birthPlace = "Lwów";
  r.foreignId = "UA123456";
  r.foreignIdKind = 2;
  r.foreignIdCountry = "UA";
  r.countryCode = "UA";
  r.town = "Lwów";
}

// Records what a form's code tells and asks; answers with accept.
template <class Prompter>
struct RecordingPrompterOf : Prompter {
  void Tell(const std::string& text, int ctrl) override {
    told = text;
    focus = ctrl;
  }
  bool AskOkCancel(const std::string& text) override {
    asked = text;
    return accept;
  }
  bool accept = true;
  std::string told, asked;
  int focus = 0;
};
using RecordingPit11Prompter = RecordingPrompterOf<Pit11Prompter>;

// The same for the PIT-4R, with its own two questions.
struct RecordingPit4rPrompter : RecordingPrompterOf<Pit4rPrompter> {
  bool AcceptMissingMonths(const std::string& text) override {
    question = text;
    return accept;
  }
  void TellExplanationCut(const std::string& text) override { cut = text; }
  // The stale months' question answered as its default, No, unless told.
  bool AcceptStaleMonths(const std::string& text) override {
    stale = text;
    return acceptStale;
  }
  bool acceptStale = false;
  std::string question, cut, stale;
};
