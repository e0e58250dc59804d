#include "baseui/ui/dialogs/enterkeyfilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::FocusWidget;
using kalder::testing::SendKey;

namespace {

class FormDlg : public BaseDlg {
 public:
  explicit FormDlg(unsigned flags) : BaseDlg(910, flags) {
    auto* box = new QVBoxLayout(Body());
    first = new QLineEdit(Body());
    check = new QCheckBox("Opcja", Body());
    radio = new QRadioButton("Wariant", Body());
    notes = new QPlainTextEdit(Body());
    last = new QLineEdit(Body());
    for (QWidget* w : std::initializer_list<QWidget*>{first, check, radio, notes, last})
      box->addWidget(w);
  }
  QLineEdit* first;
  QCheckBox* check;
  QRadioButton* radio;
  QPlainTextEdit* notes;
  QLineEdit* last;
};

class KeyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    InstallEnterKeyFilter();
    SetEnterMovesFocus(true);
  }
  void TearDown() override { SetEnterMovesFocus(false); }
};

TEST_F(KeyFilterTest, EnterAndArrowsMoveBetweenFieldsByTheirKind) {
  FormDlg dlg(3);
  kalder::testing::ScopedModalDriver driver({[&](QDialog&) {
    FocusWidget(dlg.first);
    SendKey(dlg.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.check) << "Enter in a single-line edit";
    SendKey(dlg.check, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), dlg.first) << "Up goes back";
    SendKey(dlg.first, Qt::Key_Down);
    SendKey(dlg.check, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.radio);
    SendKey(dlg.radio, Qt::Key_Return);
    EXPECT_TRUE(dlg.radio->isChecked()) << "Enter checks an unchecked radio button";
    EXPECT_EQ(QApplication::focusWidget(), dlg.radio);
    SendKey(dlg.radio, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.notes);
    SendKey(dlg.notes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.notes) << "a multi-line edit takes Enter";
    EXPECT_EQ(dlg.notes->toPlainText(), QString("\n"));
    EXPECT_TRUE(dlg.isVisible());
    dlg.EndDialog(IDCANCEL);
  }});
  dlg.DoModal();
  EXPECT_EQ(driver.timeouts(), 0);
}

TEST_F(KeyFilterTest, CtrlEnterConfirmsTheDialog) {
  FormDlg dlg(3);
  kalder::testing::ScopedModalDriver driver({[&](QDialog&) {
    FocusWidget(dlg.notes);
    SendKey(dlg.notes, Qt::Key_Return, Qt::ControlModifier);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);

  // Another dialog: its default button.
  QDialog plain;
  auto* box = new QVBoxLayout(&plain);
  auto* edit = new QLineEdit(&plain);
  auto* ok = new QPushButton("OK", &plain);
  box->addWidget(edit);
  box->addWidget(ok);
  ok->setDefault(true);
  bool clicked = false;
  QObject::connect(ok, &QPushButton::clicked, [&] { clicked = true; });
  plain.show();
  FocusWidget(edit);
  SendKey(edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(clicked);
}

TEST_F(KeyFilterTest, WithTheOptionOffEnterConfirms) {
  SetEnterMovesFocus(false);
  FormDlg dlg(3);
  kalder::testing::ScopedModalDriver driver({[&](QDialog&) {
    FocusWidget(dlg.first);
    SendKey(dlg.first, Qt::Key_Return);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
