#pragma once

#include <string>

// Where the public lookups are reached: machine-wide settings of Kalder.ini,
// section [lookups]. A host is "name" or "name:port"; the defaults are the
// hosts the public services publish.
inline constexpr const char* kLookupsSection = "lookups";

// The statistics office's REGON register (BIR 1.1).
std::string GetRegonHost();
// The user key the statistics office issues for that service; no default.
// It is sent only in the log-in call and never shown or logged.
std::string GetRegonKey();
// The European Commission's VIES service.
std::string GetViesHost();
// The finance ministry's VAT-status service.
std::string GetVatStatusHost();
// The ministry's older VAT-status page: its host is the shell's
// [links] "OldVatStatusHost"; the path the form is posted to and the name of
// its NIP field are [lookups] "OldVatStatusPath" and "OldVatStatusField".
std::string GetOldVatStatusPath();
std::string GetOldVatStatusField();

// Seconds a connection may take to open and an answer may stall
// ([lookups] "Timeout", 1 to 300, default 30).
int GetLookupTimeoutSeconds();

// Paths of the services on their hosts.
inline constexpr const char* kRegonServicePath = "/wsBIR/UslugaBIRzewnPubl.svc";
inline constexpr const char* kViesServicePath = "/taxation_customs/vies/services/checkVatService";
inline constexpr const char* kVatStatusServicePath = "/";
