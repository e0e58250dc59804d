// Pictures of the PIT-11 forms, light and dark, written to gallery/ in the
// build folder.
#include <gtest/gtest.h>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "employertax/ui/pit11dlg.h"

namespace {

// Renders the form for three years in two colour schemes, six shots in all. Screen size and colour
// scheme are set outside the form and outlast it, so they are set before a form is built and reset
// at the end.
TEST(Pit11Gallery, TheEditionsOfTheForm) {
  kalder::testing::EnsureApplication();
  SetDialogScreenSize(QSize(1280, 1024));
  for (int year : {2019, 2021, 2024}) {
    Pit11Data d;
    d.from = MakePackedDate(year, 1, 1);
    d.to = MakePackedDate(year, 12, 31);
    d.edition = Pit11EditionForYear(year);
    d.newForm = true;
    d.number = 1;
    d.officeCode = "1433";
    d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
    d.payer.fullName = "Przykładowa Spółka z o.o.";
    d.taxpayer.pesel = "44051401458";
    d.taxpayer.surname = "KOWALSKI";
    d.taxpayer.firstName = "JAN";
    Pit11Computed c;
    c.v[0] = CAmount::FromParts(60000, 0);
    c.v[1] = CAmount::FromParts(3000, 0);
    c.v[2] = CAmount::FromParts(4500, 0);
    d.ShowComputed(c);
    d.SetAmount(5813, CAmount::FromParts(61000, 0));  // changed: marked
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      Pit11Dlg form(d, c, true);
      // The variant of the edition and the scheme make up the file name: scheme 0 ends in .png,
      // scheme 2 in -dark.png. Two years sharing a variant would write to the same file.
      const QString name = QStringLiteral(KALDER_BINARY_DIR "/gallery/pit11-") +
                           QString::fromLatin1(Pit11EditionAt(d.edition).variant) +
                           (scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
      // EXPECT rather than ASSERT lets the remaining pictures and the resets below run after a
      // failed shot.
      EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, name)) << name.toStdString();
    }
  }
  SetColorScheme(0);
  SetDialogScreenSize(QSize());
}

}  // namespace
