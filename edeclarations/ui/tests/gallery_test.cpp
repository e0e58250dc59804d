// Pictures of the e-declarations' dialogs and printouts, written to gallery/
// in the build folder for looking at without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTreeWidget>
#include <ctime>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/render.h"
#include "docgen/callbacks.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "edeclarations/ui/authdlg.h"
#include "edeclarations/ui/bulkdlg.h"
#include "edeclarations/ui/certdlg.h"
#include "edeclarations/ui/epuapdlg.h"
#include "edeclarations/ui/registerwindow.h"
#include "edeclarations/ui/tests/edekuitest.h"
#include "edeclarations/ui/tests/sampleform.h"
#include "edeclarations/upo/fetchupo.h"
#include "shell/ui/mainframe/mainframe.h"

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
    EXPECT_TRUE(kalder::testing::ShootModal([&] { run(); }, GalleryPath(name), prepare))
        << name.toStdString();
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

namespace {

TEST_F(EdekGalleryTest, TheRegisterWindowAndTheBulkDialog) {
  const std::int64_t now = std::time(nullptr);
  struct Fixture {
    const char* symbol;
    int status, auth, korekta;
    const char* info;
    bool recent;
  } rows[] = {
      {"VAT-7", 2200, 0, 0, "Przetwarzanie dokumentu zakończone poprawnie, pobierz UPO", false},
      {"VAT-7", 4401, 0, 1, "Dokument z niepoprawnym podpisem", false},
      {"VAT-UE", 3301, 1, 0, "Dokument w trakcie przetwarzania", true},
      {"VAT-8", 24, 1, 0, "", true},
      {"VAT-9M", 24, 3, 0, "", false},
      {"VAT-12", 24, 0, 0, "", false},
      {"VAT-27", 16, 0, 0, "", true},
      {"PIT-4R", 0, 0, 0, "", false},
      {"JPK_V7M", 48, 0, 0, "", false},
  };
  int i = 0;
  for (const Fixture& f : rows) {
    RowSpec r;
    r.symbol = f.symbol;
    r.status = f.status;
    r.auth = f.auth;
    r.korekta = f.korekta;
    r.info = f.info;
    r.ref = f.status >= 1000 ? "0123456789abcdef0123456789abcdef" : "";
    r.upo = f.status == 2200 ? "<Potwierdzenie/>" : "";
    r.note = f.status == 48 ? "złożono osobiście w urzędzie" : "";
    r.timeSent = f.status >= 32 ? now - 86400 * (10 - i) : 0;
    r.timeChanged = now - (f.recent ? 60 : 86400 * 20) + i++;
    InsertRow(false, 7, r);
  }
  WriteLastSeen(7, now - 3600);
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString s = scheme ? QStringLiteral("-dark") : QString();
    auto frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->Create());
    frame->resize(1200, 600);
    frame->show();
    auto* window = new eDeklMDI(0, 7, 0, "Przedsiębiorstwo Żuraw");
    ASSERT_TRUE(window->Create(RegisterWindowTitle("Przedsiębiorstwo Żuraw"), "Żuraw"));
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(window, GalleryPath(QStringLiteral("register") + s)));
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<BulkEntry> entries;
    auto add = [&](std::int32_t subject, const char* sub, const char* symbol, int korekta,
                   int auth) {
      BulkEntry e;
      e.subject = subject;
      e.sub = sub;
      e.rowId = static_cast<std::int32_t>(entries.size()) + 1;
      e.symbol = symbol;
      e.firstDay = MakePackedDate(2024, 1, 1);
      e.lastDay = MakePackedDate(2024, 12, 31);
      e.korekta = static_cast<std::uint8_t>(korekta);
      e.flags = static_cast<std::uint8_t>(BulkEntry::kChecked | auth << 4);
      entries.push_back(e);
    };
    add(7, "", "PIT-4R", 0, 0);
    add(7, "", "PIT-8AR", 1, 0);
    add(7, "1f", "PIT-11", 0, 1);
    add(7, "1f", "PIT-11", 2, 1);
    add(7, "20", "PIT-11", 0, 0);
    add(9, "", "VAT-UE", 0, 0);
    add(MakeSubjectId(true, 3), "", "PIT-36", 0, 2);
    const SubjectNames names = {{"7", "Przedsiębiorstwo Żuraw"},
                                {"31/7", "Kowalski Jan"},
                                {"32/7", "Zielińska Ewa"},
                                {"*3", "Nowak Anna"}};
    BulkDlg dlg(false, entries, names);
    Shoot(
        QStringLiteral("bulk") + s, [&] { return dlg.DoModal(); },
        [](QDialog& d) {
          auto& bulk = dynamic_cast<BulkDlg&>(d);
          bulk.ToggleNode(4);
          bulk.Tree()->setCurrentItem(bulk.ItemOf(5));
        });
    InputBox box;
    box.text = "Kowalski";
    Shoot(QStringLiteral("bulk-search") + s, [&] { return box.DoModal(); });
  }
  SetColorScheme(0);
  {
    DetailsDlg dlg;
    dlg.ref = "0123456789abcdef0123456789abcdef";
    dlg.statusLabel = "&Status nr 301:";
    dlg.info = "Dokument w trakcie przetwarzania, sprawdź wynik następnej weryfikacji dokumentu";
    dlg.changed = "2024-04-20 10:15";
    Shoot(QStringLiteral("register-details"), [&] { return dlg.DoModal(); });
  }
  {
    NotesDlg dlg;
    dlg.note = "złożono osobiście w urzędzie";
    dlg.dateEnabled = true;
    dlg.date = CDate(2024, 4, 25);
    Shoot(QStringLiteral("register-notes"), [&] { return dlg.DoModal(); });
  }
}

}  // namespace
