// Pictures of every base kind in the light and the dark scheme, written to
// gallery/ in the build folder for looking at without a display.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/msgdlg.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/progress/monitor.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

namespace {

QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/") + name + QStringLiteral(".png");
}

QString SchemeName(int scheme) {
  return scheme == 2 ? QStringLiteral("dark") : QStringLiteral("light");
}

// A firm dialog with every kind of control the bases give their look to.
class SampleDlg : public BaseDlg {
 public:
  explicit SampleDlg(unsigned flags) : BaseDlg(300, flags) {
    fitToScreen_ = true;
    setWindowTitle(QStringLiteral("Dane kontrahenta"));
    auto* box = new QVBoxLayout(Body());
    box->addWidget(new QLabel(QStringLiteral("^tIdentyfikacja"), Body()));
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("&Nazwa:"), Body()), 0, 0);
    auto* name =
        new QLineEdit(QStringLiteral("Przedsiębiorstwo Usługowe „Żuraw” Sp. z o.o."), Body());
    name->setMinimumWidth(320);
    form->addWidget(name, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("N&IP:"), Body()), 1, 0);
    auto* nip = new QLineEdit(QStringLiteral("525-000-00-01"), Body());
    SetMarked(nip, true);
    form->addWidget(nip, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("^LNIP nie zgadza się z sumą kontrolną"), Body()), 1,
                    2);
    form->addWidget(new QLabel(QStringLiteral("&Urząd skarbowy:"), Body()), 2, 0);
    auto* office = new EditBtn(QStringLiteral("1435 Warszawa-Śródmieście"), Body());
    form->addWidget(office, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("&Kraj:"), Body()), 3, 0);
    auto* country = new DropList(Body());
    country->addItems(
        {QStringLiteral("Polska"), QStringLiteral("Niemcy"), QStringLiteral("Czechy")});
    form->addWidget(country, 3, 1);
    auto* city = new ComboBox(Body());
    city->addItems({QStringLiteral("Łódź"), QStringLiteral("Gdańsk")});
    form->addWidget(city, 3, 2);
    box->addLayout(form);
    box->addWidget(new HorzLine(Body()));
    auto* group = new GroupBox(QStringLiteral("Rozliczenie VAT"), Body());
    auto* g = new QVBoxLayout(group);
    auto* monthly = new RadioBtn(QStringLiteral("&miesięcznie"), group);
    auto* quarterly = new RadioBtn(QStringLiteral("k&wartalnie"), group);
    monthly->setChecked(true);
    g->addWidget(monthly);
    g->addWidget(quarterly);
    auto* cash = new CheckBox(QStringLiteral("Metoda ka&sowa"), true, group);
    cash->SetCheck(BST_CHECKED);
    g->addWidget(cash);
    auto* disabled = new CheckBox(QStringLiteral("Mały podatnik (niedostępne)"), true, group);
    disabled->setEnabled(false);
    g->addWidget(disabled);
    box->addWidget(group);
    box->addWidget(new QLabel(QStringLiteral("^lUwagi wpisane tutaj pokazują się na wydrukach "
                                             "faktur i w zestawieniach dla urzędu."),
                              Body()));
    auto* notes = new QPlainTextEdit(QStringLiteral("Płatność przelewem w ciągu 14 dni."), Body());
    notes->setFixedHeight(60);
    box->addWidget(notes);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* regon = new PushBtn(QStringLiteral("Sprawdź w &REGON"), Body());
    auto* vies = new PushBtn(QStringLiteral("Sprawdź w &VIES"), Body());
    vies->setEnabled(false);
    row->addWidget(regon);
    row->addWidget(vies);
    box->addLayout(row);
  }
};

class SamplePage : public BasePage {
 public:
  SamplePage(unsigned id, const QString& title, int rows) : BasePage(id) {
    SetTitle(title);
    auto* box = new QFormLayout(this);
    box->addRow(new QLabel(QStringLiteral("^t") + title, this));
    for (int i = 0; i < rows; ++i)
      box->addRow(QStringLiteral("Pozycja %1:").arg(i + 1),
                  new QLineEdit(QStringLiteral("Wartość %1 zł").arg((i + 1) * 125), this));
  }
};

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    SetDialogFontIndex(0);
  }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    SetCommandBarMode(true);
  }

  // Runs the dialog and writes its picture while it is shown.
  static void Shoot(QDialog& dialog, const QString& name, const std::function<int()>& run) {
    EXPECT_TRUE(kalder::testing::ShootModal([&] { run(); }, GalleryPath(name)))
        << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(GalleryPath(name))) << name.toStdString();
    (void)dialog;
  }

  kalder::testing::ScopedSandbox sandbox_;
};

TEST_F(GalleryTest, EveryBaseKindInBothSchemes) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString s = SchemeName(scheme);

    SetCommandBarMode(true);
    {
      SampleDlg dlg(0x3F);
      dlg.GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
      Shoot(dlg, "dialog-caption-buttons-" + s, [&] { return dlg.DoModal(); });
    }
    SetCommandBarMode(false);
    {
      SampleDlg dlg(0x3F);
      dlg.GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
      Shoot(dlg, "dialog-menu-bar-" + s, [&] { return dlg.DoModal(); });
    }
    SetCommandBarMode(true);
    {
      BaseSheet sheet(QStringLiteral("Firma: Przedsiębiorstwo „Żuraw”"), 0x0F);
      SamplePage p1(501, QStringLiteral("Ogólne"), 4);
      SamplePage p2(502, QStringLiteral("Adres"), 6);
      SamplePage p3(503, QStringLiteral("Rachunki bankowe"), 3);
      sheet.AddPage(&p1);
      sheet.AddPage(&p2);
      sheet.AddPage(&p3);
      Shoot(sheet, "sheet-" + s, [&] { return sheet.DoModal(); });
    }
    {
      MsgDlg box(QStringLiteral("Czy zapisać zmiany w dokumencie FV 12/2024 "
                                "przed zamknięciem okna?"),
                 QStringLiteral("Kalder"), MB_YESNOCANCEL | MB_ICONQUESTION, 0);
      Shoot(box, "msgbox-question-" + s, [&] { return box.DoModal(); });
    }
    {
      MsgDlg box(QStringLiteral("Nie udało się w pełni zmodyfikować bazy danych.\n"
                                "Proszę skontaktować się z hot line-m.\n"
                                "Może być konieczne odtworzenie bazy z archiwum."),
                 QStringLiteral("Błąd"), MB_ABORTRETRYIGNORE | MB_ICONERROR, 0);
      Shoot(box, "msgbox-error-" + s, [&] { return box.DoModal(); });
    }
    {
      MsgDlg box(QStringLiteral("Ilość egzemplarzy ma być mniejsza niż zwykle.\n"
                                "Czy wydrukować oryginał?"),
                 QStringLiteral("Kalder"), MB_OKCANCEL | MB_ICONWARNING, 0);
      Shoot(box, "msgbox-warning-" + s, [&] { return box.DoModal(); });
    }
    {
      MsgDlg box(QStringLiteral("Baza danych została zdefragmentowana."), QStringLiteral("Kalder"),
                 MB_OK | MB_ICONINFORMATION, 0);
      Shoot(box, "msgbox-information-" + s, [&] { return box.DoModal(); });
    }
    {
      CMonitor monitor(true);
      monitor.Show();
      monitor.SetText(QStringLiteral("Modyfikacja bazy danych FRM0007.MDB ..."));
      monitor.SetRange(10);
      monitor.SetPos(4);
      PumpMessages();
      EXPECT_TRUE(kalder::testing::RenderToPng(&monitor, GalleryPath("progress-" + s)));
      monitor.Close();
    }
  }
}

}  // namespace
