#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fuzz entries of the other readers of outside data, each of the
// LLVMFuzzerTestOneInput shape, judged by the reader's own declared rules:
// the services' answers (KSeF's JSON answers and receipts, the JPK gateway's
// JSON answers and upload instructions, the e-declaration gateway's SOAP
// answers and receipts, answered in the process through the HTTP transport
// seam), the ECB and NBP rate files, the transfer archive's value codec,
// database.ini and the settings store (profile files and registry.ini). A
// broken rule names itself on the error stream before the abort.

namespace kdx::fuzz {

// A JSON answer read by the permissive and by the strict reader (a text the
// strict one takes reads the same in both), KSeF's readers of a reason, a
// status and the text of a message on it, each string's escape reading back
// to itself; and the input as a KSeF receipt (UPO), a form code and a time.
int FuzzKsefAnswers(const std::uint8_t* data, std::size_t size);
// The JPK gateway's answer to a status question and to an upload's start
// (its instructions): a status of the program's classes, and no part sent
// but over TLS with headers of one line each; the micro-JPK services'
// status answers (JSON, a page) and an error answer.
int FuzzJpkGatewayAnswers(const std::uint8_t* data, std::size_t size);
// The e-declaration gateway's SOAP answer to a sending and to a receipt
// request (a status of 1 to 999 or none), and its receipt put on the print
// list (only a confirmation is).
int FuzzEdekGatewayAnswers(const std::uint8_t* data, std::size_t size);
// The ECB's reference-rate file and the NBP's API answer and static table:
// what is read is whole (every day with a złoty rate, no currency twice,
// rates the tables hold), what is refused is nothing.
int FuzzRateFiles(const std::uint8_t* data, std::size_t size);
// One value of a table file through the codec's decoder the first byte
// picks: what it reads, its encoder writes back into a field that reads as
// the same value.
int FuzzValueCodec(const std::uint8_t* data, std::size_t size);
// The input as a database folder's database.ini: every reader of it, then
// one write that changes its key alone.
int FuzzDatabaseIni(const std::uint8_t* data, std::size_t size);
// The input as a profile file and as the registry store: every section,
// key and value read, then a write of one value that changes nothing else.
int FuzzSettingsStore(const std::uint8_t* data, std::size_t size);

std::vector<std::string> KsefAnswerSeeds();
std::vector<std::string> JpkGatewaySeeds();
std::vector<std::string> EdekGatewaySeeds();
std::vector<std::string> RateFileSeeds();
std::vector<std::string> ValueCodecSeeds();
std::vector<std::string> DatabaseIniSeeds();
std::vector<std::string> SettingsStoreSeeds();

}  // namespace kdx::fuzz
