#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class FirmRecord;

// KSeF authorisation tokens: generated and revoked here in signed sessions,
// remembered in table tokens of the main database (sealed like the firms'
// tokens, so the database holds no readable token), and the firm's
// environment flags and tokens re-read before every KSeF command.

// Roles asked for a token.
inline constexpr std::uint8_t kKsefRoleRead = 1;
inline constexpr std::uint8_t kKsefRoleWrite = 2;

// A new token of the roles for the NIP (10 digits) in the environment (0
// production, 1 demo); empty when none was generated (told).
std::string GenerateKsefToken(std::uint8_t environment, const std::string& nip,
                              const std::string& description, std::uint8_t roles);

// Revokes a token generated here; true when KSeF revoked it.
bool RevokeSelectedKsefToken(std::uint8_t environment, const std::string& nip,
                             const std::string& token);

// The environment in which the token was generated here for the NIP (0
// production, 1 demo), -1 when it was not, -2 when a row of the NIP cannot be
// opened on this workstation (its key file is missing).
int FindKsefTokenEnvironment(const std::string& nip, const std::string& token);

// Re-read the firm's accounting (reading) or invoicing flag and token. True
// when the caller must stop: the environment changed (the record takes the
// stored flag and token, the user is told to refresh the window), the firm
// could not be read, or its token cannot be opened on this workstation (told).
bool ReadFirmReadingToken(std::int32_t firmId, FirmRecord& firm);
bool ReadFirmInvoicingToken(std::int32_t firmId, FirmRecord& firm);

// "Ktoś inny zmienił środowisko KSeF dla modułu ..."
void ShowKsefEnvironmentChanged(std::uint8_t environment, bool invoicing);

// Tells the user that a stored KSeF token cannot be opened because this
// workstation lacks the key file it was sealed with.
void ShowKsefTokenKeyMissing();
