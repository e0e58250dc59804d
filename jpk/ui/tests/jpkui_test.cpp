#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "base/app/appcontext.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/ui/tests/edekuitest.h"
#include "jpk/common/jpkseams.h"
#include "jpk/ui/jpkdialogs.h"
#include "jpk/ui/jpkui.h"

namespace {

using kalder::testing::ScopedModalDriver;

class JpkUiTest : public EdekUiTest {
 protected:
  void SetUp() override { SetDialogScreenSize(QSize(1280, 1024)); }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    SetTestGateway(false);
  }

  // Runs dialog 249 over the request; the driver looks and acts.
  int RunMenu(JpkMenuRequest& r, const std::function<void(QDialog&)>& act) {
    ScopedModalDriver driver({[&](QDialog& d) { act(d); }});
    JpkMenuDlg dlg(r);
    return dlg.DoModal();
  }

  // "&Wyślij*..." chosen as the user does: the focus on it, Space.
  static void ChooseSending(QDialog& d) {
    auto* send = FindCtrlAs<QRadioButton>(&d, 1237);
    kalder::testing::FocusWidget(send);
    kalder::testing::SendKey(send, Qt::Key_Space);
    EXPECT_TRUE(send->isChecked());
  }

  static QString Text(QDialog& d, int id) {
    if (auto* b = FindCtrlAs<QAbstractButton>(&d, id)) return b->text();
    if (auto* l = FindCtrlAs<QLabel>(&d, id)) return l->text();
    return {};
  }
  static QStringList Kinds(QDialog& d) {
    QStringList out;
    auto* list = FindCtrlAs<QComboBox>(&d, 1248);
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  }
};

// What the options dialog offers by the request, and what it answers.
TEST_F(JpkUiTest, OptionsDialogFollowsTheRequest) {
  {
    // A set of files is sent file by file or saved.
    JpkMenuRequest r;
    r.fileCount = 2;
    r.symbol = "JPK_FA";
    RunMenu(r, [&](QDialog& d) {
      EXPECT_EQ(Text(d, 1236), QStringLiteral("Utworzono zestaw złożony z 2 JPK. Co z nim zrobić?:"));
      EXPECT_EQ(Text(d, 1242), QStringLiteral("Tylko zapi&sz do plików..."));
      EXPECT_EQ(Text(d, 1237),
                QStringLiteral("&Wyślij* z podpisem do Ministerstwa Finansów (każdy plik osobno)..."));
      EXPECT_TRUE(FindCtrl(&d, 1237)->isEnabled());
      for (int id = 1238; id <= 1241; ++id) EXPECT_FALSE(FindCtrl(&d, id)->isEnabled()) << id;
      EXPECT_TRUE(FindCtrlAs<QRadioButton>(&d, 1242)->isChecked());
      EXPECT_TRUE(FindCtrl(&d, 1248)->isHidden());
      PressOk(d);
    });
    EXPECT_EQ(r.action, 5);
  }
  {
    // A stored kind of authorisation data without such data: two kinds, the
    // first chosen; a numbered correction shows the count and asks.
    StoreJpkSignatureKind(1);
    JpkMenuRequest r;
    r.symbol = "JPK_VAT";
    r.correctionStyle = 2;
    r.earlierFilings = 3;
    answers = {IDNO};
    RunMenu(r, [&](QDialog& d) {
      ChooseSending(d);
      EXPECT_EQ(Kinds(d), (QStringList{"kwalifikowany", "profil zaufany"}));
      EXPECT_EQ(FindCtrlAs<QComboBox>(&d, 1248)->currentIndex(), 0);
      EXPECT_TRUE(FindCtrlAs<QCheckBox>(&d, 1244)->isChecked());
      auto* number = FindCtrlAs<CNumEdit>(&d, 1246);
      EXPECT_EQ(number->text(), QStringLiteral("3"));
      number->SetAmount(CAmount::FromParts(2, 0));
      PressOk(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(LastMessage(),
                "Kolej na korektę nr 3 za ten okres. Czy na pewno chcesz złożyć korektę nr 2?");
      // Registering as ready asks for no signature.
      FindCtrlAs<QRadioButton>(&d, 1239)->setChecked(true);
      EXPECT_TRUE(FindCtrl(&d, 1248)->isHidden());
      number->SetAmount(CAmount::FromParts(3, 0));
      PressOk(d);
    });
    EXPECT_EQ(r.action, 2);
    EXPECT_EQ(r.correctionNumber, 3);
  }
  {
    // A JPK_V7 with authorisation data: no preview, three kinds, no
    // correction questions; test mode says so.
    SetTestGateway(true);
    StoreJpkSignatureKind(1);
    JpkMenuRequest r;
    r.symbol = "JPK_V7M";
    r.isV7 = true;
    r.authDataAvailable = true;
    RunMenu(r, [&](QDialog& d) {
      // It opens on only saving: Enter alone sends nothing.
      EXPECT_TRUE(FindCtrlAs<QRadioButton>(&d, 1242)->isChecked());
      EXPECT_TRUE(FindCtrl(&d, 1248)->isHidden());
      ChooseSending(d);
      EXPECT_TRUE(FindCtrl(&d, 1249)->isHidden());
      EXPECT_FALSE(FindCtrl(&d, 1244)->isEnabled());
      EXPECT_EQ(Kinds(d), (QStringList{"kwalifikowany", "profil zaufany", "dane autoryzacyjne"}));
      EXPECT_EQ(FindCtrlAs<QComboBox>(&d, 1248)->currentIndex(), 2);
      EXPECT_EQ(Text(d, 1243), QStringLiteral("* Uwaga: operacje będą wykonane na niby"));
      PressOk(d);
    });
    EXPECT_EQ(r.action, 0);
    EXPECT_EQ(r.signatureKind, 1);
  }
}

// The question box: its texts and the state of its box.
TEST_F(JpkUiTest, QuestionBox) {
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("JPK_VAT"));
    EXPECT_EQ(Text(d, 6184), QStringLiteral("Brak NIP nabywcy"));
    EXPECT_EQ(Text(d, 4543), QStringLiteral(
                                 "Tak samo, ale już bez pytania, uzupełnij inne dokumenty sprzedaży bez NIP"));
    EXPECT_EQ(Text(d, IDOK), QStringLiteral("&Kontynuuj"));
    // The box's whole text shows.
    auto* check = FindCtrlAs<QCheckBox>(&d, 4543);
    EXPECT_GE(check->width(), check->sizeHint().width());
    EXPECT_LE(check->geometry().right(), check->parentWidget()->width());
    check->setChecked(true);
    PressOk(d);
  }});
  JpkMsgBoxDlg dlg("Brak NIP nabywcy", "");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.Checked());
}

// The writers' questions reach the box once the UI is installed: the writer's
// own check text shows, and the button and the box's state come back.
TEST_F(JpkUiTest, WritersAskThroughTheQuestionBox) {
  const JpkMsgBoxHandler previous = SetJpkMsgBoxHandler(nullptr);
  InstallJpkUi();
  struct Case {
    bool tick;
    int button;
  };
  for (const Case& c : {Case{true, IDOK}, Case{false, IDOK}, Case{true, IDCANCEL}}) {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(Text(d, 6184), QStringLiteral("Brak nazwy kontrahenta"));
      EXPECT_EQ(Text(d, 4543), QStringLiteral("Tak samo uzupełnij nazwy"));
      FindCtrlAs<QCheckBox>(&d, 4543)->setChecked(c.tick);
      dynamic_cast<CommandTarget&>(d).OnCommand(c.button);
    }});
    const JpkMsgBoxAnswer a = JpkMsgBox("Brak nazwy kontrahenta", "Tak samo uzupełnij nazwy");
    EXPECT_EQ(a.button, c.button);
    if (c.button == IDOK) {
      EXPECT_EQ(a.checked, c.tick);
    }
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  SetJpkMsgBoxHandler(previous);
}

// Pictures of dialogs 249 and 423, light and dark, in gallery/.
TEST_F(JpkUiTest, Gallery) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString suffix = scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    JpkMenuRequest r;
    r.symbol = "JPK_VAT";
    r.correctionStyle = 2;
    r.earlierFilings = 1;
    r.authDataAvailable = true;
    bool written = false;
    RunMenu(r, [&](QDialog& d) {
      written = kalder::testing::RenderToPng(&d, QStringLiteral(KALDER_BINARY_DIR "/gallery/jpk-options") + suffix);
      d.done(IDCANCEL);
    });
    EXPECT_TRUE(written);
    written = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      written = kalder::testing::RenderToPng(&d, QStringLiteral(KALDER_BINARY_DIR "/gallery/jpk-question") + suffix);
      d.done(IDCANCEL);
    }});
    JpkMsgBoxDlg box(
        "Brak NIP nabywcy w dokumencie sprzedaży nr FV/12/2024 z dnia 15.04.2024.\nCzy mimo to "
        "kontynuować tworzenie JPK_V7 wpisując do niego \"brak\" zamiast brakujących danych ww. "
        "dokumentu?",
        "");
    box.DoModal();
    EXPECT_TRUE(written);
  }
}

}  // namespace
