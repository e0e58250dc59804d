#pragma once

#include <string>

// Installation settings of the e-declarations, kept in Kalder.ini: section
// [eDeklaracje] "GateHost" and "TestGateHost" (host or host:port of the
// gateway and of its test twin), "GateCaFile" and "TestGateCaFile" (a PEM file
// of the authority the gateway's requests alone trust; empty: the system's
// trust), "QualifiedRoots" (the folder of the qualified roots certificates
// chain to; default "roots" in the configuration folder), "SignerHost" (the
// government signer page of the trusted profile); section [Cryptoki]
// "Kind1" to "Kind8" (absolute paths of the card libraries of the menu).
std::string EdekGatewayHost();
std::string EdekGatewayCaFile();
std::string QualifiedRootsFolder();
std::string TrustedProfileSignerHost();
std::string CryptokiKindPath(int kind);

// The user's own certificate store: PKCS #12 files in "certs" of the
// configuration folder.
std::string CertificateStoreFolder();

// The user's documents and downloads folders (XDG user folders).
std::string UserDocumentsFolder();
std::string UserDownloadsFolder();
