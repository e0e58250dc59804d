/*
 * Drives the basic controls through clicks, typed keys and the clipboard, and checks the state,
 * text or pixels they end with. Tests that need a dialog build a plain QWidget with a layout in
 * its place. Those that check colours set the scheme first, give the widget the matching palette,
 * draw it into an image and compare single pixels. The application object and the colour scheme
 * are shared by all tests, so the fixture puts the scheme back to 0 after each one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/hexedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::TypeText;

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }
  void TearDown() override { SetColorScheme(0); }
};

// A click changes the automatic box, while the plain one leaves its state to SetCheck. The
// indeterminate state does not count as checked.
TEST_F(ControlsTest, AutomaticCheckBoxTogglesAndAPlainOneOnlyBySetCheck) {
  CheckBox automatic(QStringLiteral("Auto"), true);
  CheckBox plain(QStringLiteral("Zwykły"), false);
  automatic.click();
  plain.click();
  EXPECT_EQ(automatic.GetCheck(), 1);
  EXPECT_EQ(plain.GetCheck(), 0);
  automatic.click();
  EXPECT_EQ(automatic.GetCheck(), 0);
  plain.SetCheck(BST_CHECKED);
  EXPECT_TRUE(plain.IsChecked());
  plain.SetCheck(BST_INDETERMINATE);
  EXPECT_FALSE(plain.IsChecked());
}

TEST_F(ControlsTest, HexEditGroupsTypedDigitsAndRefusesOtherText) {
  CHexEdit edit;
  edit.SetGroupSize(4);
  kalder::testing::FocusWidget(&edit);
  // G and x are refused, the nine digits left are cut into groups of four, and the edit puts the
  // spaces in itself.
  TypeText(&edit, "12ab5Gx6789");
  EXPECT_EQ(edit.text(), QString("12ab 5678 9"));
  // A space only at a group boundary, stepping over one that is there.
  edit.clear();
  TypeText(&edit, "1 234 5");
  EXPECT_EQ(edit.text(), QString("1234 5"));
  edit.setCursorPosition(4);
  TypeText(&edit, " ");
  EXPECT_EQ(edit.text(), QString("1234 5"));
  EXPECT_EQ(edit.cursorPosition(), 5);

  CHexEdit paste;
  QApplication::clipboard()->setText("12G4");
  // Pasting is all or nothing: one bad character leaves the field empty, not with 124 in it.
  paste.PasteChecked();
  EXPECT_TRUE(paste.text().isEmpty());
  QApplication::clipboard()->setText("DEAD BEEF");
  paste.PasteChecked();
  EXPECT_TRUE(paste.text().isEmpty()) << "spaces only with grouping";
  paste.SetGroupSize(4);
  paste.PasteChecked();
  EXPECT_EQ(paste.text(), QString("DEAD BEEF"));
}

TEST_F(ControlsTest, MarkedStaticsBecomeLabelsAndTitlesWithoutTheirMarker) {
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* title = new QLabel("^tDane firmy", &dialog);
  auto* small = new QLabel("^LPozycja 12", &dialog);
  auto* plain = new QLabel("Nazwa", &dialog);
  auto* bare = new QLabel("^m", &dialog);
  auto* label = new QLabel("&Nazwa:", &dialog);
  auto* edit = new QLineEdit(&dialog);
  for (QWidget* w : std::initializer_list<QWidget*>{title, small, plain, bare, label, edit})
    box->addWidget(w);
  BaseCtrls ctrls;
  // Two of the labels have a marker with text behind it. "^m" has none, so it is left alone and
  // not counted. ^t gives bold text 3 pixels larger than the dialog's, ^L smaller text.
  EXPECT_EQ(ctrls.Replace(&dialog), 2);
  EXPECT_EQ(title->text(), QString("Dane firmy"));
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(QFontInfo(title->font()).pixelSize(), QFontInfo(dialog.font()).pixelSize() + 3);
  EXPECT_EQ(small->text(), QString("Pozycja 12"));
  EXPECT_LT(QFontInfo(small->font()).pixelSize(), QFontInfo(dialog.font()).pixelSize());
  EXPECT_EQ(plain->text(), QString("Nazwa"));
  EXPECT_EQ(bare->text(), QString("^m"));
  EXPECT_EQ(label->buddy(), edit) << "the accelerator leads to the next field";
}

TEST_F(ControlsTest, AttachedComboTakesThePlaceAndItemsOfTheOldOne) {
  QWidget dialog;
  auto* box = new QVBoxLayout(&dialog);
  auto* old = new QComboBox(&dialog);
  old->addItems({"styczeń", "luty", "marzec"});
  old->setCurrentIndex(1);
  SetCtrlId(old, 4540);
  box->addWidget(old);
  // The new combo starts without a parent; Attach has to give it the old one's id, items,
  // selection and place in the layout.
  auto* own = new DropList;
  ASSERT_TRUE(own->Attach(old));
  EXPECT_EQ(FindCtrl(&dialog, 4540), own);
  EXPECT_EQ(own->currentText(), QString("luty"));
  EXPECT_EQ(own->count(), 3);
  EXPECT_EQ(box->indexOf(own), 0);
}

// The colour at the middle of a control's picture.
QColor CentreColor(QWidget* w, int dx = 0) {
  const QImage image = kalder::testing::RenderWidget(w, false);
  return image.pixelColor(image.width() / 2 + dx, image.height() / 2);
}

TEST_F(ControlsTest, MarkedFieldsShowTheSchemesMarkColour) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    DropList combo;
    combo.addItem(QString());
    combo.resize(160, 24);
    combo.setPalette(SchemePalette(scheme));
    SetMarked(&combo, true);
    // Width 160 and an offset of -40 give x = 40, a spot on the field's background well away from
    // the arrow at the right.
    EXPECT_EQ(CentreColor(&combo, -40), ToQColor(GetSchemeShade())) << scheme;
    SetMarked(&combo, false);
    EXPECT_EQ(CentreColor(&combo, -40), scheme == 2 ? scheme::kDarkEditBk : QColor(Qt::white))
        << scheme;
  }
}

TEST_F(ControlsTest, DarkDefaultButtonHasTheBlueBorder) {
  SetColorScheme(2);
  QWidget dialog;
  dialog.setPalette(SchemePalette(2));
  auto* box = new QVBoxLayout(&dialog);
  auto* def = new PushBtn("OK", &dialog);
  auto* other = new PushBtn("Anuluj", &dialog);
  def->setDefault(true);
  box->addWidget(def);
  box->addWidget(other);
  dialog.resize(200, 100);
  // The dialog is never shown, so its style and layout have to be applied by hand; without that
  // the buttons would not have their final sizes when they are drawn.
  dialog.ensurePolished();
  box->activate();
  auto borderColour = [](QPushButton* b) {
    const QImage image = kalder::testing::RenderWidget(b, false);
    return image.pixelColor(image.width() / 2, 0);
  };
  EXPECT_EQ(borderColour(def), scheme::kDefaultBorder);
  EXPECT_EQ(borderColour(other), scheme::kLineGrey);
}

}  // namespace
