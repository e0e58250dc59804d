#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The seams of the JPK writers: what the sending subsystem, the question box
// and the neighbouring subsystems give them. Each has a default that works
// headless; the owners install theirs at start-up.

// One finished file of a JPK: the path of a temporary file (mode 0600) that
// holds the XML text with its declaration, and the file's name without
// extension ("JPK_FA_EUR", "JPK_VAT").
struct JpkFilePart {
  std::string path;
  std::string name;
};

// What a writer hands to saving and sending.
struct JpkSaveRequest {
  std::int32_t firmId = 0;
  std::string nip;          // the firm's NIP, digits only
  std::string shortName;    // the firm's short name
  std::string kind;         // register symbol: "JPK_FA", "JPK_PKPIR", "JPK_EWP", "JPK_VAT", ...
  std::string systemCode;   // kodSystemowy
  std::string schemaVersion;
  std::vector<JpkFilePart> files;  // in the writer's order
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  // 0, or for JPK_VAT its schema variant (at most 2): how a correction is made.
  int correctionStyle = 0;
  std::string us;        // kept in the register field "US" (the JPK_FA series)
  std::string formCode;  // empty here
};

// Saves, registers and sends the files. The files exist while the call runs
// and are removed by the writer after it returns: the callee copies what it
// keeps (and rewrites CelZlozenia of a correction in its copy). The reference
// number given by the gateway goes to reference. False when nothing was
// registered. Without an installed handler the user is told that sending is
// not available and the result is false.
using SaveAndSendJpkHandler =
    std::function<bool(const JpkSaveRequest& request, std::string& reference)>;
SaveAndSendJpkHandler SetSaveAndSendJpkHandler(SaveAndSendJpkHandler handler);
bool SaveAndSendJpk(const JpkSaveRequest& request, std::string& reference);

// The JPK question box (dialog 423, "JPK_VAT") of the writers: the text, the
// check box with its text (empty: "Tak samo, ale już bez pytania, uzupełnij
// inne dokumenty sprzedaży bez NIP") and the buttons "&Kontynuuj" (IDOK) and
// "Przerwij" (IDCANCEL); the answer is the button and the box's state. The UI
// installs the dialog once (InstallJpkUi); tests install answers.
struct JpkMsgBoxAnswer {
  int button = 0;
  bool checked = false;
};
using JpkMsgBoxHandler =
    std::function<JpkMsgBoxAnswer(std::string_view text, std::string_view checkText)>;
JpkMsgBoxHandler SetJpkMsgBoxHandler(JpkMsgBoxHandler handler);
// Without a handler the text is asked in the program's message box (OK and
// Cancel; headless that answers its default, OK, so a writer goes on) and the
// check box stays clear, so the next such document is asked again.
JpkMsgBoxAnswer JpkMsgBox(std::string_view text, std::string_view checkText);

// The six amounts a registered VAT-7 or VAT-7K of a month gives the JPK_VAT
// writer (entered directly in the declaration).
struct JpkVat7Amounts {
  CAmount stocktakingTax;
  CAmount cashRegisterRefund;
  CAmount transportTax;
  CAmount fuelTax;
  CAmount fixedAssetCorrection;
  CAmount otherCorrection;
};
// Loads them from the newest registered VAT-7 of the month (the VAT
// declarations' LoadRegisteredVat7); quiet passes without a message when none
// is registered. False ends the writer (told unless quiet).
bool LoadRegisteredVat7ForJpk(std::int32_t firmId, int year, int month, bool quarterly,
                              JpkVat7Amounts& out, bool quiet);

// The period of a writer called without one: the date-range dialog ("Podaj
// zakres dat", preset to the given days) and the month dialog. False when the
// user cancels; without a handler the answer is cancel.
using JpkDateRangeAsker = std::function<bool(PackedDate& from, PackedDate& to)>;
JpkDateRangeAsker SetJpkDateRangeAsker(JpkDateRangeAsker asker);
bool AskJpkDateRange(PackedDate& from, PackedDate& to);
using JpkMonthAsker = std::function<bool(int& year, int& month)>;
JpkMonthAsker SetJpkMonthAsker(JpkMonthAsker asker);
bool AskJpkMonth(int& year, int& month);
