// Pictures of the e-declarations' dialogs and printouts, written to gallery/
// in the build folder for looking at without a display.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "base/display/displaysettings.h"
#include "base/ui/dialogs/screenfit.h"
#include "base/ui/testing/render.h"
#include "docgen/callbacks.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "edeclarations/ui/authdlg.h"
#include "edeclarations/ui/certdlg.h"
#include "edeclarations/ui/epuapdlg.h"
#include "edeclarations/ui/tests/edekuitest.h"
#include "edeclarations/ui/tests/sampleform.h"

namespace {

using kalder::testing::ScopedModalDriver;

QString GalleryPath(const QString& name, const char* extension = "png") {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/edek-") + name + QLatin1Char('.') +
         QLatin1String(extension);
}

class EdekGalleryTest : public EdekUiTest {
 protected:
  void SetUp() override {
    SetDialogScreenSize(QSize(1280, 1024));
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
  }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    quorin::SetOpenFileHandler(oldOpen_);
  }

  // Runs the dialog and writes its picture while it is shown.
  static void Shoot(const QString& name, const std::function<int()>& run,
                    const std::function<void(QDialog&)>& prepare = {}) {
    bool written = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      if (prepare) prepare(d);
      written = kalder::testing::RenderToPng(&d, GalleryPath(name));
      d.done(IDCANCEL);
    }});
    run();
    EXPECT_TRUE(written) << name.toStdString();
  }

  // The first page of a printout as a picture.
  static void ShootPdf(const QString& name, const std::string& pdf) {
    ASSERT_FALSE(pdf.empty());
    const QString base = GalleryPath(name, "pdf").chopped(4);
    RunCommand("pdftoppm -r 60 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + base.toStdString() +
               "'");
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral(".png"))) << name.toStdString();
  }

  TestQualifiedPki pki;

 private:
  quorin::OpenFileHandler oldOpen_;
};

TEST_F(EdekGalleryTest, TheDialogsAndPrintouts) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString s = scheme ? QStringLiteral("-dark") : QString();
    SampleForm form(true, true);
    form.m_officeCode = "1435";
    form.m_officeName = "Urząd Skarbowy Warszawa-Śródmieście";
    form.m_correction = true;
    Shoot(QStringLiteral("form") + s, [&] { return form.DoModal(); });
  }
  SetColorScheme(0);

  pki.Store("jan.p12", "1234");
  const std::vector<SigningCertificate> store = ListStoreCertificates();
  ASSERT_FALSE(store.empty());
  {
    CertDlg dlg(store, false);
    Shoot("certificate", [&] { return dlg.DoModal(); });
  }
  {
    PIN_Dlg dlg(store[0], false, {});
    Shoot("pin", [&] { return dlg.DoModal(); });
  }
  {
    AuthorizationRequest r;
    r.pesel = "80010112345";
    r.firstName = "Jan";
    r.surname = "Kowalski";
    r.year = 2023;
    r.income = CAmount::FromParts(-1, 0);
    AuthDlg dlg(r);
    Shoot("authorisation", [&] { return dlg.DoModal(); });
  }
  {
    IncomesRequest r;
    r.nip = "5260250274";
    r.pesel = "80010112345";
    r.incomes[2019] = CAmount::FromParts(84500, 0);
    IncomesDlg dlg(r);
    Shoot("incomes", [&] { return dlg.DoModal(); });
  }
  {
    SignatureTypeDlg dlg("Trzeba podpisać plik JPK_V7M za marzec 2024.", 0);
    Shoot("signature-kind", [&] { return dlg.DoModal(); });
  }
  {
    TrustedProfileRequest r;
    r.writtenPath = "/home/jan/Dokumenty/InitUpload.xml";
    r.signedPath = "/home/jan/Pobrane/InitUpload.xml";
    EpuapDlg dlg(r);
    Shoot("trusted-profile", [&] { return dlg.DoModal(); });
  }
  const std::string justification =
      "Korekta wynika z błędnie zaksięgowanej faktury nr FV 12/03/2024, której kwotę netto "
      "wpisano dwukrotnie. Po jej usunięciu podatek należny zmniejszył się o 2300 zł.\n"
      "Wpłata różnicy nastąpiła w dniu złożenia korekty.";
  {
    std::string text = justification;
    ORD_ZU dlg(text);
    Shoot("ord-zu", [&] { return dlg.DoModal(); });
  }
  const AttachmentIdentity identity{7,  "", "5260250274", "Przedsiębiorstwo „Żuraw” Sp. z o.o.",
                                    "", 0,  "012345678"};
  {
    CAmount amount = CAmount::FromParts(2300, 0);
    std::string text = "Zakup środka trwałego w marcu 2024.";
    VAT_ZT dlg(amount, text, identity);
    Shoot("vat-zt", [&] { return dlg.DoModal(); });
  }
  {
    int reason = 4;
    CAmount amount = CAmount::FromParts(2300, 0);
    std::string text = "Nadwyżka podatku naliczonego nad należnym.";
    VAT_ZZ dlg(reason, amount, text, identity);
    Shoot("vat-zz", [&] { return dlg.DoModal(); });
  }
  OrdZuIdentity person;
  person.taxpayer = {"80010112345", false, "", "", "Jan", "Kowalski", MakePackedDate(1980, 1, 1)};
  ShootPdf("print-ord-zu", PrintOrdZu({true, 3}, "", person, justification));
  ShootPdf("print-vat-zt", PrintVatZt({false, 7}, identity, CAmount::FromParts(2300, 0),
                                      "Zakup środka trwałego w marcu 2024."));
  ShootPdf("print-vat-zz",
           PrintVatZz({false, 7}, identity, 4, CAmount::FromParts(2300, 0), justification));
}

}  // namespace
