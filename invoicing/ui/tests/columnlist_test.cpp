// The owner-drawn lists' columns hold their titles whole.
#include "invoicing/ui/controls/columnlist.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "baseui/ui/testing/uiapp.h"

namespace {

class TitledList : public ColumnListBox {
 public:
  explicit TitledList(QWidget* parent) : ColumnListBox(parent) {
    // The two columns sit on either side of the rule: 10 is too little for the long title, so the
    // title has to widen it, while 60 leaves "Nr" room to spare.
    SetColumns({{QStringLiteral("Data wystawienia"), 10, 0}, {QStringLiteral("Nr"), 60, 0}});
  }
  void PaintItem(QPainter&, const QRect&, int, bool) override {}

  int Width(int column) const {
    const ListColumn& c = Columns()[static_cast<std::size_t>(column)];
    // Both edges belong to the column, hence the added 1: left 0 and right 9 make 10.
    return c.right - c.left + 1;
  }
  int TitleWidth(const QString& title) const { return fontMetrics().horizontalAdvance(title) + 4; }
};

TEST(ColumnListTest, AColumnIsNeverNarrowerThanItsTitleInTheDialogsFont) {
  kalder::testing::EnsureApplication();
  QWidget dialog;
  TitledList list(&dialog);
  EXPECT_GE(list.Width(0), list.TitleWidth(QStringLiteral("Data wystawienia")));
  const int wide = list.Width(1);  // its designed width, wider than "Nr"
  EXPECT_GT(wide, list.TitleWidth(QStringLiteral("Nr")));

  // The & is a mnemonic marker and takes no room, so the width is compared with the title without
  // it.
  list.Header()->SetTitle(1, QStringLiteral("Kurs PLN/EUR z dnia poprzedzającego &wpłatę"));
  EXPECT_GE(list.Width(1),
            list.TitleWidth(QStringLiteral("Kurs PLN/EUR z dnia poprzedzającego wpłatę")));
  EXPECT_GE(list.Columns()[1].left, list.TitleWidth(QStringLiteral("Data wystawienia")));

  // The dialog's font comes after the columns were laid out.
  QFont larger = dialog.font();
  // The list inherits the dialog's font, so doubling it here must make the list measure its titles
  // again.
  larger.setPointSizeF(larger.pointSizeF() * 2);
  dialog.setFont(larger);
  EXPECT_GE(list.Width(0), list.TitleWidth(QStringLiteral("Data wystawienia")));
}

}  // namespace
