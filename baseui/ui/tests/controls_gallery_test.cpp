// Pictures of the entry controls and the small dialogs in the light and the
// dark scheme, written to gallery/ in the build folder for looking at without
// a display.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/palette/markingpalette.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/codecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/fixedit.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/mcedit.h"
#include "baseui/ui/controls/monthcalpopup.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/palettecombo.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/dialogs/formssel.h"
#include "baseui/ui/dialogs/gapparamdlg.h"
#include "baseui/ui/dialogs/monthinput.h"
#include "baseui/ui/dialogs/monthinputdlg.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/nipinput.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/dialogs/palettedlg.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/dialogs/zakresm.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

namespace {

// Adjacent literals are joined by the compiler, so KALDER_BINARY_DIR has to be a macro that
// expands to a string literal. The name comes without its extension.
QString ShotPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/") + name + QStringLiteral(".png");
}

// A dialog with every entry control, as a firm's settlement dialog would
// hold them.
class EntryFieldsDlg : public BaseDlg {
 public:
  // Every control is given Body() as its parent, so Qt deletes it together with the dialog and no
  // pointer has to be kept.
  EntryFieldsDlg() : BaseDlg(900, 0x0B) {
    fitToScreen_ = true;
    setWindowTitle(QStringLiteral("Rozliczenie zaliczki na podatek"));
    auto* grid = new QGridLayout(Body());
    int row = 0;
    // Puts a label and its field side by side: pair column 0 fills grid columns 0 and 1, pair
    // column 1 fills 2 and 3. row is captured by reference, so each ++row below moves the
    // following calls down.
    auto add = [&](const char* label, QWidget* field, int column = 0) {
      grid->addWidget(new QLabel(QString::fromUtf8(label), Body()), row, column * 2);
      grid->addWidget(field, row, column * 2 + 1);
    };
    auto* income = new CNumEdit8d2(Body());
    income->SetAmount(CAmount::FromParts(1234567, 8900));
    income->SetLabel("12");
    add("&Przychód:", income);
    auto* costs = new CNumEdit8d2(Body());
    // Both parts carry the sign of a negative amount.
    costs->SetAmount(CAmount::FromParts(-250, -5000));
    costs->SetLabel("13a");
    add("K&oszty:", costs, 1);
    ++row;
    auto* rate = new UNumEdit2d2(Body());
    rate->SetAmount(CAmount::FromParts(19, 0));
    add("&Stawka %:", rate);
    auto* marked = new CNumEdit6d2(Body());
    marked->SetAmount(CAmount::FromParts(99, 9900));
    SetMarked(marked, true);
    add("&Różnica:", marked, 1);
    ++row;
    auto* readOnly = new CNumEdit6d2(Body());
    readOnly->SetAmount(CAmount::FromParts(4321, 0));
    readOnly->setReadOnly(true);
    add("Zapłacono:", readOnly);
    auto* error = new CNumEdit3d2(Body());
    error->SetShort(-32768);
    add("Wskaźnik:", error, 1);
    ++row;
    auto* tax = new CNumStatic(true, 2, true, Body());
    tax->SetAmount(CAmount::FromParts(18765, 4300));
    tax->SetLabel("(27)");
    add("Podatek:", tax);
    auto* share = new CNumStatic(true, 2, true, Body());
    share->SetRatio(CRatio(2300));
    share->SetLabel("28");
    add("Udział:", share, 1);
    ++row;
    auto* date = new CDateCombo(Body());
    date->SetDate(CDate(2024, 3, 15));
    add("&Data wpłaty:", date);
    auto* day = new CDayCombo(2024, 2, Body());
    day->SetDay(20);
    add("Dzień &zapłaty:", day, 1);
    ++row;
    auto* month = new CMonthCombo(Body());
    month->SetMonth(CMonth(2024, 2));
    add("&Miesiąc:", month);
    auto* number = new CMcEdit(Body());
    number->SetNumber(12);
    add("Miesiąc &nr:", number, 1);
    ++row;
    // The text is given without the mask's own characters: 99-999 has five digit places and gets
    // five digits, and 9999 9 9 below has six and gets six.
    auto* postal = new CMaskEdit(QStringLiteral("99-999"), Body());
    postal->SetText("00950");
    add("Kod poczto&wy:", postal);
    auto* title = new CMaskEdit(QStringLiteral("9999 9 9"), Body());
    title->SetText("011000");
    add("&Kod tytułu:", title, 1);
    ++row;
    auto* note = new Fixedit(3, 41, Body());
    note->SetText(
        QStringLiteral("Zaliczka za luty obliczona od dochodu narastająco "
                       "z uwzględnieniem straty z lat ubiegłych."));
    grid->addWidget(new QLabel(QStringLiteral("&Uzasadnienie:"), Body()), row, 0);
    // The note spans grid columns 1 to 3, so that it reaches as far right as the second field of
    // the rows above.
    grid->addWidget(note, row, 1, 1, 3);
  }
};

class ChartsDlg : public BaseDlg {
 public:
  ChartsDlg() : BaseDlg(901, 0) {
    fitToScreen_ = true;
    setWindowTitle(QStringLiteral("Analiza rentowności"));
    auto* grid = new QGridLayout(Body());
    auto* graph = new CGraph(Body());
    graph->setMinimumSize(300, 160);
    // The size comes before the data, because SetValue ignores a series that the graph does not
    // have. The value -3 in the first series sends one bar below the zero line, so the picture
    // shows both directions.
    graph->SetSize(2, 4);
    const double values[2][4] = {{12.5, 8, -3, 15}, {10, 9.5, 2, 11}};
    const char* labels[] = {"I kw.", "II kw.", "III kw.", "IV kw."};
    for (int p = 0; p < 4; ++p) {
      graph->SetLabel(p, QString::fromUtf8(labels[p]));
      for (int s = 0; s < 2; ++s) graph->SetValue(s, p, values[s][p]);
    }
    grid->addWidget(graph, 0, 0);
    auto* pie = new CPie(Body());
    pie->setMinimumSize(160, 160);
    // The four values add up to 100, so each is a percentage: 40 takes 40 / 100 of 360 degrees,
    // that is 144.
    pie->SetSliceCount(4);
    const double slices[] = {40, 25, 20, 15};
    for (int i = 0; i < 4; ++i) pie->SetValue(i, slices[i]);
    grid->addWidget(pie, 0, 1);
    auto* table = new CGrid(Body());
    table->setMinimumSize(470, 150);
    // The six rows are one row of headings and five months, which is why months is read with r - 1
    // below. The one fixed column holds the month names.
    table->SetSize(6, 5, 1);
    const char* heads[] = {"Miesiąc", "Przychód", "Koszty", "Dochód", "Rentowność"};
    for (int c = 0; c < 5; ++c) {
      table->SetCellText(0, c, QString::fromUtf8(heads[c]));
      if (c > 0) table->SetColumnStyle(c, CGrid::kRight);
    }
    const char* months[] = {"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj"};
    for (int r = 1; r < 6; ++r) {
      table->SetCellText(r, 0, QString::fromUtf8(months[r - 1]));
      table->SetCellText(r, 1, QString::fromUtf8("12 500,00"));
      table->SetCellText(r, 2, QString::fromUtf8("8 100,00"));
      table->SetCellText(r, 3, QString::fromUtf8("4 400,00"));
      table->SetCellText(r, 4, QString::fromUtf8("35,20%"));
    }
    table->SetRowHeight(0, 16);
    grid->addWidget(table, 1, 0, 1, 2);
    auto* swatches = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
      auto* swatch = new CColorStatic(ChartColor(i), Body());
      swatch->setFixedSize(24, 14);
      swatches->addWidget(swatch);
    }
    // The stretch takes up the spare width, so the swatches stay together at the left. The layout
    // is made without a parent; addLayout hands it to the grid, which then owns it.
    swatches->addStretch(1);
    grid->addLayout(swatches, 2, 0, 1, 2);
  }
};

class SmallControlsDlg : public BaseDlg {
 public:
  SmallControlsDlg() : BaseDlg(902, 0) {
    fitToScreen_ = true;
    setWindowTitle(QStringLiteral("Poziomy cen i uprawnienia"));
    auto* grid = new QGridLayout(Body());
    grid->addWidget(new QLabel(QStringLiteral("Poziom &ceny:"), Body()), 0, 0);
    auto* level = new CLevelCombo(Body());
    grid->addWidget(level, 0, 1);
    level->InitFont();
    level->setCurrentIndex(1);
    grid->addWidget(new QLabel(QStringLiteral("&Obiekt:"), Body()), 1, 0);
    auto* objects = new CObjCombo(Body());
    objects->SetObjectList({QStringLiteral("525-10-20-301\tPrzedsiębiorstwo „Żuraw”"),
                            QStringLiteral("3\tJan Kowalski")});
    objects->setMinimumWidth(320);
    grid->addWidget(objects, 1, 1);
    auto* picture = new CPictureCtrl(Body());
    // The picture is drawn here and encoded as PNG in memory, so no resource has to be registered
    // for it. The painter is ended before the save, since the image should not be read while a
    // painter is still active on it.
    QImage img(120, 40, QImage::Format_RGB32);
    img.fill(QColor(230, 240, 255));
    QPainter p(&img);
    p.setPen(QColor(0, 60, 160));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("LOGO FIRMY"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    picture->SetPictureData(bytes);
    picture->setFixedSize(120, 40);
    grid->addWidget(picture, 2, 0, 1, 2);
  }
};

// Pins down what would otherwise change the pictures from one machine or day to the next: screen
// size, dialog font, today's date, number and date formats, settings. Members are built before
// SetUp and destroyed after TearDown, so the sandbox folder exists for as long as the settings
// path points into it.
class ControlsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    SetDialogFontIndex(0);
    SetCommandBarMode(true);
    SetUserSettingsPath(sandbox_.dataDir() + "/settings.ini");
    // Today is 17 May 2024 in every picture. The setter returns the source it replaces, which
    // TearDown puts back.
    savedToday_ = SetTodaySource([] { return CDate(2024, 5, 17); });
    // Unmarked rows in the scheme's colours, as the program's start-up sets them.
    savedColors_ = SetDefaultMarkingColorsSource([] {
      // The scheme is read inside the callback at each call and not once in SetUp, so the colours
      // follow the SetColorScheme calls in the test's loop.
      return DefaultMarkingColorsForScheme(GetColorScheme(), {RGB(255, 255, 255), RGB(0, 0, 0)});
    });
  }
  // These settings are held outside the fixture and would carry over into the next test. The
  // settings path is let go while the sandbox still exists.
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    SetUserSettingsPath({});
    SetTodaySource(savedToday_);
    SetDefaultMarkingColorsSource(savedColors_);
  }

  // Runs the dialog and writes its picture while it is shown; before lets the
  // shot open something first (a list, a calendar).
  void Shoot(const QString& name, const std::function<int()>& run,
             const std::function<void(QDialog&)>& before = {}) {
    // The caller's step runs first; the events it queued are then handled, so that the shot shows
    // the finished layout.
    const auto prepare = [&](QDialog& d) {
      if (before) before(d);
      QApplication::processEvents();
    };
    EXPECT_TRUE(kalder::testing::ShootModal([&] { run(); }, ShotPath(name), prepare))
        << name.toStdString();
  }
  // For popups and lists that are already open: no modal loop runs for them, so the pending events
  // are handled by hand before the widget is drawn.
  static void ShootWidget(QWidget* w, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(w, ShotPath(name), false)) << name.toStdString();
  }

  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin"};
  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates_{ScopedDateFormat::Polish()};
  TodaySource savedToday_;
  MarkingColorsSource savedColors_;
};

TEST_F(ControlsGalleryTest, EntryControlsAndSmallDialogsInBothSchemes) {
  kalder::testing::TempDir forms;
  // The folder has to exist first, since std::ofstream creates files but no folders. The stream is
  // a temporary, so the file is closed and complete at the end of its statement. The registry
  // value then names the folder above, all before the first dialog is built.
  std::filesystem::create_directories(forms.file("1"));
  std::ofstream(forms.file("1/forms.inf")) << "Formularze urzędu 2024\r\n";
  platform::win::RegSetValue(platform::win::RegRoot::ClassesRoot, "Software\\Orvik\\Setup\\Map",
                             "Forms", platform::win::RegValue::String(forms.path()));
  kalder::testing::TempDir palettes;
  std::vector<MarkingEntry> marks(3);
  marks[0].description = "Do wyjaśnienia";
  marks[0].SetColors(RGB(255, 255, 160), RGB(0, 0, 0));
  marks[1].description = "Zapłacone";
  marks[1].SetColors(RGB(200, 255, 200), RGB(0, 96, 0));
  marks[2].description = "Pilne – termin mija";
  marks[2].SetColors(RGB(255, 0, 0), RGB(255, 255, 255));
  // An ASSERT, because the palette dialogs in both passes depend on this file.
  ASSERT_TRUE(WritePaletteFile(palettes.file("doc.pal"), marks, 3));

  for (int scheme : {0, 2}) {
    // The scheme is switched before any widget of the pass is built. The suffix keeps the second
    // pass from overwriting the pictures of the first.
    SetColorScheme(scheme);
    const QString s = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    {
      EntryFieldsDlg dlg;
      Shoot(
          "entry-fields" + s, [&] { return dlg.DoModal(); },
          [](QDialog& d) {
            // The first amount has the focus: selected for replacing.
            if (auto* edit = d.findChild<CNumEdit*>()) edit->setFocus();
          });
    }
    {
      // A bare QWidget stands in for a dialog, so the scheme's palette is set on it by hand. The
      // date, a leap day, is set before the calendar opens. Each popup is drawn on its own and
      // closed before the next one opens.
      QWidget host;
      host.setPalette(SchemePalette(GetColorScheme()));
      auto* box = new QVBoxLayout(&host);
      auto* date = new CDateCombo(&host);
      box->addWidget(date);
      date->SetDate(CDate(2024, 2, 29));
      host.show();
      date->showPopup();
      ASSERT_NE(date->Popup(), nullptr);
      ShootWidget(date->Popup(), "calendar" + s);
      date->hidePopup();
      auto* day = new CDayCombo(2024, 2, &host);
      box->addWidget(day);
      day->SetDay(14);
      day->showPopup();
      ShootWidget(day->List(), "day-list" + s);
      day->hidePopup();
    }
    {
      // Input goes in through the constructor or public members before DoModal. The lambdas hold
      // references to the dialogs, which works because Shoot calls them before it returns, while
      // the dialogs are still alive.
      CMonthSel dlg(2024, 5, false, false);
      Shoot("month-choice" + s, [&] { return dlg.DoModal(); });
      CMonthSel quarter(2024, 5, true, true);
      Shoot("quarter-choice" + s, [&] { return quarter.DoModal(); });
      CMonthInputDlg input(CMonth(2024, 5));
      Shoot("month-input" + s, [&] { return input.DoModal(); });
      CMonthInput writeOff(CMonth(2024, 8));
      Shoot("write-off-month" + s, [&] { return writeOff.DoModal(); });
      CZakresM range;
      Shoot("month-range" + s, [&] { return range.DoModal(); });
      CDateRangeDlg dates;
      Shoot("date-range" + s, [&] { return dates.DoModal(); });
      CGapParamDlg gaps;
      Shoot("gap-check" + s, [&] { return gaps.DoModal(); });
      CNipInput nip(1);
      nip.nip = QStringLiteral("525-000-00-01");
      Shoot("nip-input" + s, [&] { return nip.DoModal(); });
    }
    {
      BaseSheet sheet(QStringLiteral("Firma: Przedsiębiorstwo „Żuraw”"), 3);
      // The page is declared after the sheet and so destroyed first. A Qt widget leaves its parent
      // when it is destroyed; in the other order a sheet that had become its parent would try to
      // delete an object on the stack.
      CAddrPg page(2);
      page.town = "Łódź";
      page.postOffice = "Łódź";
      page.street = "Piotrkowska";
      page.houseNo = "104";
      page.flatNo = "12";
      page.postalCode = "90926";
      page.county = "Łódź";
      page.commune = "Łódź-Śródmieście";
      page.phone = "42 630 00 00";
      page.email = "biuro@zuraw.pl";
      sheet.AddPage(&page);
      Shoot("address-page" + s, [&] { return sheet.DoModal(); });
    }
    {
      CodeLookup lookup("country", 2, "PL", false);
      Shoot("code-lookup" + s, [&] { return lookup.DoModal(); });
      CodesSel several("GTU2", 2, {"01", "06"});
      Shoot("codes-selection" + s, [&] { return several.DoModal(); });
      // The combo is given a pointer to dict, so dict is declared before host and outlives it.
      // Dictionary and code are set before Fill, and Fill runs before the list opens.
      Dict dict;
      ASSERT_TRUE(dict.Load("UE"));
      QWidget host;
      host.setPalette(SchemePalette(GetColorScheme()));
      auto* box = new QVBoxLayout(&host);
      auto* combo = new CodeCombo(&host);
      box->addWidget(combo);
      combo->SetDictionary(&dict);
      combo->SetCode("DE");
      combo->Fill();
      host.show();
      combo->showPopup();
      ShootWidget(combo->view(), "code-combo-list" + s);
      combo->hidePopup();
      FormsSel formsSel;
      Shoot("forms-selection" + s, [&] { return formsSel.DoModal(); });
    }
    {
      ChartsDlg charts;
      Shoot("charts" + s, [&] { return charts.DoModal(); });
      SmallControlsDlg small;
      Shoot("small-controls" + s, [&] { return small.DoModal(); });
      MarkingPalette palette(palettes.file("doc.pal"));
      ASSERT_TRUE(palette.Load());
      PaletteDlg editor(palette.GetPath(), palette.GetEntries());
      Shoot("palette-editor" + s, [&] { return editor.DoModal(); });
      // Marking 3 is marks[2], as markings are counted from 1 and item 0 means none.
      ChoiceDlg choice(palette, 3);
      Shoot(
          "palette-choice" + s, [&] { return choice.DoModal(); },
          [&](QDialog& d) {
            // Two pictures come out of one run: while the dialog is open its list is drawn to a
            // file of its own, then hidden again, so that the dialog's picture is taken with the
            // list closed. The cast to a reference throws if the open dialog is not a ChoiceDlg.
            PaletteCombo* combo = dynamic_cast<ChoiceDlg&>(d).Combo();
            combo->showPopup();
            ShootWidget(combo->view(), "palette-choice-list" + s);
            combo->hidePopup();
          });
      CNoteDlg note(QStringLiteral("Przedsiębiorstwo „Żuraw”"));
      note.text = QStringLiteral(
          "Zadzwonić do księgowej w sprawie korekty faktury FV 12/2024.\n"
          "Płatności zawsze w terminie.");
      Shoot("note" + s, [&] { return note.DoModal(); });
    }
  }
}

}  // namespace
