#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit11/pit11fields.h"

// The figures the program gathered from the books.
struct Pit11Computed {
  std::array<CAmount, pit11v::kCount> v{};
  std::uint8_t flags = 0;  // relief bits 2, 4, 8
};

struct Pit11Payer {
  bool natural = false;
  std::string nip, fullName, shortName, firstName, surname, pesel;
  PackedDate birth = 0;
  bool estate = false;  // "w spadku"
};

struct Pit11Taxpayer {
  std::string nip, pesel;  // NIP as digits
  bool byNip = false;
  std::string surname, firstName;
  PackedDate birth = 0;
  bool male = false;
  std::string countryCode, countryName, voivodeship, county, commune, street, house, flat, town,
      postalCode;
  std::string foreignId;
  int foreignIdKind = 0;
  std::string foreignIdCountry;

  bool IsResident() const { return countryCode == "PL"; }
};

// The payer (with his address, REGON and country) and the taxpayer (with his
// post office) of the yearly forms about one employee; the employee's tax
// office text is kept when no office has it.
struct EmployerFormIdentity {
  Pit11Payer payer;
  std::string payerRegon;
  XmlAddress payerAddress;
  std::string payerCountryName;
  Pit11Taxpayer taxpayer;
  std::string taxpayerPostOffice;
  std::string officeCode, officeName;
  std::string fillerFirstName, fillerSurname;
};
// The information as the form shows it: what goes into the printout and the
// XML.
struct Pit11Data {
  std::int32_t firmId = 0;
  std::int32_t employeeId = 0;
  PackedDate from = 0, to = 0;
  int edition = 1;
  bool newForm = false;
  bool correction = false;
  std::string justification;
  int number = 0;  // P_5
  std::string officeCode, officeName;
  Pit11Payer payer;
  Pit11Taxpayer taxpayer;
  std::string fillerFirstName, fillerSurname;
  bool severalEmployments = false, increasedCosts = false, pitR = false;
  std::array<bool, 3> art21{};
  std::array<std::string, 3> kindTexts;
  std::map<int, CAmount> amounts;  // by control; incomes and the F total are computed

  CAmount Amount(int ctrl) const;
  void SetAmount(int ctrl, CAmount a);
  // The income of a row (never negative) and the section-F total.
  CAmount Income(int row) const;
  CAmount FTotal() const;
  // The value shown in a field: amounts, computed incomes and the total.
  CAmount Shown(const Pit11Field& f) const;
  // Puts every computed value of the edition into the fields.
  void ShowComputed(const Pit11Computed& c);
  // True when a field that has a computed value differs from it.
  bool Differs(const Pit11Field& f, const Pit11Computed& c) const;
  bool AnyDiffers(const Pit11Computed& c) const;
  // The cost kind of position 28 (1 to 4).
  int CostKind() const { return 1 + (severalEmployments ? 1 : 0) + (increasedCosts ? 2 : 0); }
};

// The questions and messages the form's checks need from the user interface.
struct Pit11Prompter {
  virtual ~Pit11Prompter() = default;
  // A message; focus goes to the control (0: none).
  virtual void Tell(const std::string& text, int focusCtrl) = 0;
  // OK/Cancel with an exclamation icon: true for OK.
  virtual bool AskOkCancel(const std::string& text) = 0;
  // The focus to the control without a message (after a question's No).
  virtual void Focus(int focusCtrl) { (void)focusCtrl; }
};

// Through the program's message boxes; the UI moves the focus to focusCtrl.
struct Pit11MsgBoxPrompter : Pit11Prompter {
  int focusCtrl = 0;
  void Tell(const std::string& text, int ctrl) override;
  bool AskOkCancel(const std::string& text) override;
  void Focus(int ctrl) override { focusCtrl = ctrl; }
};

// The checks of the form; false after the first failing one (told).
bool ValidatePit11(const Pit11Data& d, bool forEdeclaration, Pit11Prompter& ui);
// True when the user chose to stop at author costs above the limit of the year.
bool CheckAuthorCostLimit(int year, int month, CAmount costs, Pit11Prompter& ui);
// Whether the youth relief applies on the day to a person born on birth.
bool HasYouthRelief(PackedDate birth, PackedDate day);
