#pragma once

#include <string>

#include "base/settings/machineini.h"
#include "edeclarations/edeksettings.h"
#include "platform/crypto/pkcs12.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/win/folders.h"
#include "platform/testing/tempdir.h"

// A qualified root of the test (named as the national root), its folder set
// as the qualified roots, and a signer it issued.
struct TestQualifiedPki {
  TestQualifiedPki() {
    root = kalder::testing::MakeTestIdentity(
        {{{"C", "PL"}, {"O", "Narodowy Bank Polski"}, {"CN", "Narodowe Centrum Certyfikacji"},
          {"2.5.4.97", "VATPL-5250008198"}},
         1, 0, 0, true, 2048},
        nullptr);
    signer = kalder::testing::MakeTestIdentity(
        {{{"C", "PL"}, {"CN", "Jan Kowalski"}, {"serialNumber", "PNOPL-80010112345"}},
         256, 0, 0, false, 2048},
        &root);
    kalder::testing::WritePem(root.certificate, roots.file("root.pem"));
    SetMachineIniString("eDeklaracje", "QualifiedRoots", roots.path().c_str());
  }
  // Puts the signer into the user's store as name.p12 under the PIN.
  void Store(const std::string& name, const std::string& pin, bool plainCertificates = true) {
    platform::win::CreateDirectories(CertificateStoreFolder());
    const auto p12 = platform::crypto::MakePkcs12(signer.key, signer.certificate, {root.certificate},
                                                  pin, plainCertificates);
    kalder::testing::WriteFile(CertificateStoreFolder() + "/" + name,
                               std::string(p12.begin(), p12.end()));
  }
  std::string SignerPem() const {
    return kalder::testing::WritePem(signer.certificate, files.file("signer.pem"));
  }

  kalder::testing::TempDir roots;
  kalder::testing::TempDir files;
  kalder::testing::TestIdentity root;
  kalder::testing::TestIdentity signer;
};
