#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The upload of one document to the office's web portal, where it is
// published for the firm or owner of a NIP, with a checksum signature that
// the portal checks against the upload key. The portal's server, folder and
// key are settings of the database folder (database.ini [upload]); every
// workstation signs with the same key. Always HTTPS.

struct PortalSettings {
  std::string server;   // "name" or "name:port"
  std::string dir;      // begins and ends with '/'
  std::string key;      // 8 lower-case hexadecimal digits
  bool chunked = true;  // the file as the request body, else one multipart form
};

// [upload] of database.ini ("chunked" 1 when missing).
PortalSettings ReadPortalSettings();
// True for "name" or "name:port": letters, digits, dots and hyphens, or an
// IPv6 address in brackets, and a port of digits.
bool IsValidHostAndPort(std::string_view server);
// '/' put in front and at the end when missing ("" becomes "/").
std::string NormalizePortalFolder(std::string folder);
enum class PortalField { None, Server, Key };
// The checks of the settings dialog, each told: a server ("Trzeba podać
// nazwę serwera") and a key of 8 hexadecimal digits ("Trzeba podać
// 8-znakowy klucz"). The folder is normalised.
PortalField CheckPortalSettings(PortalSettings& settings);
// Writes the settings ("secure" always 1) after CheckPortalSettings; only for
// the administrator. False when refused or not written (told).
bool WritePortalSettings(PortalSettings settings);

// The six Polish letters whose codes differ between Windows-1250 and
// ISO-8859-2, converted byte by byte; every other byte is copied.
std::string Cp1250ToIso88592(std::string_view text);
std::string Iso88592ToCp1250(std::string_view text);
// "%08x".
std::string FormatHex8(std::uint32_t value);
// The portal's signature: the CRC-32 (as FormatHex8) of the key followed by
// the CRC-32 texts of the NIP, of the description (both ISO-8859-2 bytes)
// and of the file.
std::string UploadSignature(std::string_view key, std::string_view nipIso,
                            std::string_view descrIso, std::uint32_t fileCrc);

// A document to send: whose (kind 0 a firm, 1 an owner, with its ID and
// NIP), the file, the name and extension the portal gets, and the
// description (UTF-8).
struct UploadJob {
  std::uint8_t kind = 0;
  std::int32_t subjectId = 0;
  std::string nip;
  std::string path;
  std::string name;
  std::string extension;
  std::string description;
};

// The user's right to upload for the firm (kind 0: right 2, 7) or the owner
// (kind 1: right 3, 5), told when missing; every user has it while logins
// are off.
bool HasUploadRight(std::uint8_t kind, std::int32_t subjectId);

enum class UploadResult {
  Sent,
  Refused,
  NoFile,
  NoDescription,
  NoSettings,
  FileUnreadable,
  Failed
};
// Sends the document under the progress window, telling the user every
// outcome: the missing file or description, missing settings (string
// 65336), a file that cannot be read, a refused right, a failed exchange or
// an answer other than 2xx ("<step> error #<number>:\n<text>"), and on
// success the portal's answer ("Odpowiedź Witryny"). The user needs right
// (2, 7) of the firm or (3, 5) of the owner while logins are in force.
UploadResult UploadDocument(const UploadJob& job);

// The message of a failed web exchange: "<step> error #<code>:\n<text>".
void ShowWinInetError(std::string_view step, unsigned long code, std::string_view text);
