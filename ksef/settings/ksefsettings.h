#pragma once

#include <string>

// Where KSeF is reached: machine-wide settings of Kalder.ini, section [KSeF],
// written by the installation; nothing is built in. "Host" and "DemoHost"
// ("name" or "name:port") of the production and demo environments,
// "PublicKey" and "DemoPublicKey" (Base64 of the DER SubjectPublicKeyInfo of
// the RSA key each environment publishes, one line).
inline constexpr const char* kKsefSection = "KSeF";

// Index 0 the production host, 1 the demo host, 2 the production key, 3 the
// demo key; the empty text when not set or for another index.
std::string KsefHostOrKey(int index);

// "-demo" for the demo environment (1), empty for production.
std::string KsefEnvironmentSuffix(int environment);

// The interface's namespaces.
inline constexpr const char* kKsefOnlineTypesNs =
    "http://ksef.mf.gov.pl/schema/gtw/svc/online/types/2021/10/01/0001";
inline constexpr const char* kKsefOnlineAuthRequestNs =
    "http://ksef.mf.gov.pl/schema/gtw/svc/online/auth/request/2021/10/01/0001";
inline constexpr const char* kKsefTypesNs =
    "http://ksef.mf.gov.pl/schema/gtw/svc/types/2021/10/01/0001";
inline constexpr const char* kKsefBatchInitRequestNs =
    "http://ksef.mf.gov.pl/schema/gtw/svc/batch/init/request/2021/10/01/0001";
inline constexpr const char* kKsefBatchTypesNs =
    "http://ksef.mf.gov.pl/schema/gtw/svc/batch/types/2021/10/01/0001";
inline constexpr const char* kXmlSchemaInstanceNs = "http://www.w3.org/2001/XMLSchema-instance";
// The invoice form the sessions are opened for.
inline constexpr const char* kKsefSessionSystemCode = "FA (2)";
inline constexpr const char* kKsefSessionSchemaVersion = "1-0E";
inline constexpr const char* kKsefSessionFormNs = "http://crd.gov.pl/wzor/2023/06/29/12648/";
