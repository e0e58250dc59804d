#pragma once

#include <string>

// Installation settings of the JPK services, kept in Kalder.ini section
// [JPK]; nothing is built in, the installation writes them:
//   GateHost, TestGateHost        the e-document gateway ("name" or "name:port")
//   GateCaFile, TestGateCaFile    a PEM file of the authority the gateway's
//                                 requests alone trust (empty: the system's)
//   BlobCaFile, TestBlobCaFile    the same for the blob storage the gateway
//                                 names for the parts
//   MicroHost, TestMicroHost      the micro-JPK service (newer variant)
//   MicroCaFile, TestMicroCaFile
//   MicroOldHost, MicroOldCaFile  the older micro-JPK service
//   KeyCert, KeyCertTest          the ministry's certificate (PEM or DER)
//                                 whose key wraps the package key
// The test keys are read while the test gateway is on.
struct JpkServiceSetting {
  std::string key;    // the Kalder.ini key of the host, for messages
  std::string host;   // as set; empty when not set
  std::string caFile;
};

JpkServiceSetting JpkGateService();
JpkServiceSetting JpkMicroService();
JpkServiceSetting JpkMicroOldService();
std::string JpkBlobCaFile();
std::string JpkKeyCertFile();

// The folder last used for JPK files (registry value "JpkDir" of the
// program's key), or the user's documents folder (UserDocumentsDir), which
// a save dialog opens in.
std::string JpkStartFolder();
void StoreJpkFolder(const std::string& folderOrFile);
