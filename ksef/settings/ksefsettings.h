#pragma once

#include <string>

// Where KSeF is reached: machine-wide settings of Kalder.ini, section [KSeF].
// A firm works in production (environment 0) or in its "demo" environment
// (1), which is the pre-production environment, or the test environment when
// "DemoIsTest" is 1. Each of the three environments has its keys under a
// prefix ("", "Demo", "Test"):
// - "<prefix>Api": the interface's base address, https only
//   ("https://api.ksef.mf.gov.pl/v2");
// - "<prefix>App": the host of the taxpayer's web application;
// - "<prefix>Qr": the base address of the verification links of the QR codes;
// - "<prefix>TokenCertificate", "<prefix>SymmetricKeyCertificate": the
//   ministry's public-key certificates (Base64 of the DER) for encrypting the
//   KSeF token and the symmetric key, as the interface last gave them.
// A missing address is today's published one; no certificate is built in:
// they are fetched from the interface and kept here.
inline constexpr const char* kKsefSection = "KSeF";

// The three environments the settings describe.
enum class KsefEnvironmentKind { Production = 0, Demo = 1, Test = 2 };

// The environment a firm's flag (0 production, 1 demo) works in.
KsefEnvironmentKind KsefKindOf(int environment);

// The key prefix of the environment's settings: "", "Demo" or "Test".
const char* KsefSettingsPrefix(KsefEnvironmentKind kind);

// The interface's base address of the environment (https://host[:port]/path).
std::string KsefApiUrl(int environment);
// The host of the taxpayer's web application.
std::string KsefAppHost(int environment);
// The base address of the invoice verification links (KOD I and II).
std::string KsefQrUrl(int environment);

// The two uses of the ministry's public keys.
enum class KsefKeyUsage { Token, SymmetricKey };
// The kept certificate of that use (Base64 of the DER), empty when none.
std::string KsefStoredCertificate(int environment, KsefKeyUsage usage);
// Keeps the certificate; false when the settings file could not be written.
bool StoreKsefCertificate(int environment, KsefKeyUsage usage, const std::string& base64);

// "-demo" for the demo environment (1), empty for production.
std::string KsefEnvironmentSuffix(int environment);

// "produkcyjnego" or "demo", as messages name the environment.
std::string KsefEnvironmentName(int environment);
