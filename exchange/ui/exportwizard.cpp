#include "exchange/ui/exportwizard.h"

#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cerrno>
#include <optional>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "docformats/package/exportperiod.h"
#include "firms/ui/uikit.h"
#include "platform/win/folders.h"

namespace {

const QString kCaption = QStringLiteral("Eksport do pliku XML");

// A sheet of paper with an arrow leaving it, drawn for the wizard's pages.
QByteArray ExportPng(QColor paper, QColor ink, QColor arrow) {
  QImage image(72, 72, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 2));
  p.setBrush(paper);
  p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(36, 6), QPointF(46, 16), QPointF(46, 64), QPointF(8, 64)}));
  for (int y = 24; y <= 52; y += 7) p.drawLine(QPointF(15, y), QPointF(38, y));
  p.setPen(Qt::NoPen);
  p.setBrush(arrow);
  p.drawPolygon(QPolygonF({QPointF(34, 34), QPointF(52, 34), QPointF(52, 26), QPointF(68, 42), QPointF(52, 58),
                           QPointF(52, 50), QPointF(34, 50)}));
  p.end();
  return PngBytes(image);
}

// The page's picture 2306 beside its column of fields.
QVBoxLayout* PageColumn(QWidget* page, const QString& question) {
  QHBoxLayout* row = PictureRow(page, QStringLiteral("EXPORT"), 72);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  auto* label = new QLabel(question, page);
  label->setWordWrap(true);
  column->addWidget(label);
  return column;
}

bool Refuse(QWidget* field, const std::string& message) {
  MsgBox(message);
  field->setFocus();
  if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
  return false;
}

// A page's refusal: told, and the wizard stays on the page.
int Stay(QWidget* field, const std::string& message) {
  Refuse(field, message);
  return -1;
}

// Steps 1 to 3 of both first pages: two dates, the end not before the start.
bool CheckDates(CDateCombo* start, CDateCombo* end) {
  if (start->IsEmpty()) return Refuse(start, "Trzeba podać datę początkową");
  if (!start->IsValid()) return Refuse(start, "Błąd w dacie początkowej");
  if (end->IsEmpty()) return Refuse(end, "Trzeba podać datę końcową");
  if (!end->IsValid()) return Refuse(end, "Błąd w dacie końcowej");
  if (end->GetDate() < start->GetDate()) return Refuse(end, LoadStringId(65271));
  return true;
}

bool InMonth(const CDate& date, const CMonth& month) {
  return date.year() == month.year() && date.month() == month.month();
}

// Whether the user's file can take the package, without changing a byte of
// one that exists (the writer replaces it only when the package is whole); a
// new name is tried with a file made and removed at once.
bool CanWriteFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) return ::close(fd) == 0;
  if (errno != ENOENT) return false;
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return ::unlink(path.c_str()) == 0;
}

}  // namespace

void RegisterExportPictures() {
  if (!FindPictureResource(QStringLiteral("EXPORT")).isEmpty()) return;
  RegisterPictureResource(QStringLiteral("EXPORT"),
                          ExportPng(QColor(255, 255, 255), QColor(70, 70, 80), QColor(40, 120, 200)));
  RegisterPictureResource(QStringLiteral("EXPORTD"),
                          ExportPng(QColor(60, 60, 66), QColor(210, 210, 220), QColor(90, 170, 240)));
}

CExportPg1::CExportPg1() : BasePage(kTemplateId) { SetTitle(kCaption); }

void CExportPg1::CreateControls() {
  QVBoxLayout* column = PageColumn(this, QStringLiteral("Z jakiego okresu dokumenty eksportować?"));
  FormRows rows(this, new QGridLayout);
  column->addLayout(rows.Grid());
  start_ = rows.Date(QStringLiteral("Data &początkowa:"));
  SetCtrlId(start_, kStart);
  end_ = rows.Date(QStringLiteral("Data &końcowa:"));
  SetCtrlId(end_, kEnd);
  column->addStretch(1);
}

bool CExportPg1::OnInitDialog() {
  if (presetMonth != 0) {
    const CMonth month = CMonth::FromMonthIndex(presetMonth);
    start_->SetDate(FirstDayOfMonth(month));
    end_->SetDate(LastDayOfMonth(month));
  } else {
    start_->SetDate(GetToday());
    end_->SetDate(GetToday());
  }
  return true;
}

bool CExportPg1::OnSetActive() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  start_->setFocus();
  return true;
}

int CExportPg1::OnWizardNext() {
  if (!CheckDates(start_, end_)) return -1;
  const CDate start = start_->GetDate();
  const CDate end = end_->GetDate();
  if (presetMonth != 0) {
    const CMonth month = CMonth::FromMonthIndex(presetMonth);
    const std::string message = "Data musi być z miesiąca " + month.Format();
    if (!InMonth(start, month)) return Stay(start_, message);
    if (!InMonth(end, month)) return Stay(end_, message);
  } else if (!InMonth(end, start)) {
    return Stay(start_, "Daty muszą być z jednego miesiąca");
  }
  startDate = start.ToPacked();
  endDate = end.ToPacked();
  return 0;
}

CExportPg1b::CExportPg1b() : BasePage(kTemplateId) { SetTitle(kCaption); }

void CExportPg1b::CreateControls() {
  QVBoxLayout* column =
      PageColumn(this, QStringLiteral("Podaj miesiąc księgowania i zakres dat wystawienia faktur"));
  FormRows rows(this, new QGridLayout);
  column->addLayout(rows.Grid());
  month_ = new CMonthCombo(this);
  SetCtrlId(month_, kMonth);
  rows.Add(QStringLiteral("&Miesiąc księgowania:"), month_);
  start_ = rows.Date(QStringLiteral("Data &początkowa:"));
  SetCtrlId(start_, kStart);
  end_ = rows.Date(QStringLiteral("Data &końcowa:"));
  SetCtrlId(end_, kEnd);
  column->addStretch(1);
  connect(month_, &CMonthCombo::editChange, this, [this] { OnMonthChange(); });
}

bool CExportPg1b::OnInitDialog() {
  // The month being worked on, not today's (an accountant books months late).
  short year = 0;
  std::uint8_t workMonth = 0;
  GetWorkMonth(&year, &workMonth);
  const CMonth month(year, workMonth);
  bookingMonth = MonthIndexFromMonth(month);
  month_->SetMonth(month);
  SetRangeForMonth(month);
  return true;
}

void CExportPg1b::SetRangeForMonth(const CMonth& month) {
  const ExportRange range = InvoiceExportRange(month, rememberedMonth, rememberedLast, GetToday());
  start_->SetDate(range.first);
  end_->SetDate(range.last);
}

void CExportPg1b::OnMonthChange() {
  if (month_->IsEmpty() || !month_->IsValid()) return;
  const CMonth month = month_->GetMonth();
  const std::uint16_t index = MonthIndexFromMonth(month);
  if (index == 0 || index == bookingMonth) return;
  SetRangeForMonth(month);
  bookingMonth = index;
}

bool CExportPg1b::OnSetActive() {
  if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  month_->setFocus();
  return true;
}

int CExportPg1b::OnWizardNext() {
  if (month_->IsEmpty()) return Stay(month_, "Trzeba podać miesiąc księgowania");
  const CMonth month = month_->GetMonth();
  if (!month_->IsValid() || MonthIndexFromMonth(month) == 0)
    return Stay(month_, "Błąd w miesiącu księgowania");
  if (!CheckDates(start_, end_)) return -1;
  const CDate start = start_->GetDate();
  const CDate end = end_->GetDate();
  if (month.year() <= 2013 && (!InMonth(start, month) || !InMonth(end, month)))
    return Stay(start_,
                "Jeśli miesiąc księgowania jest sprzed 2014 r., to zakres dat wystawienia musi się w nim zawierać");
  bookingMonth = MonthIndexFromMonth(month);
  startDate = start.ToPacked();
  endDate = end.ToPacked();
  return 0;
}

CExportPg2::CExportPg2(std::string baseName) : BasePage(kTemplateId), baseName_(std::move(baseName)) {
  SetTitle(kCaption);
}

void CExportPg2::CreateControls() {
  QVBoxLayout* column = PageColumn(this, QStringLiteral("Jak nazwać plik z dokumentami?"));
  name_ = new QLineEdit(this);
  SetCtrlId(name_, kName);
  name_->setMinimumWidth(360);
  column->addWidget(name_);
  auto* browse = new PushBtn(QStringLiteral("&Przeglądaj..."), this);
  SetCtrlId(browse, kBrowse);
  auto* line = new QHBoxLayout;
  line->addStretch(1);
  line->addWidget(browse);
  column->addLayout(line);
  column->addStretch(1);
  connect(name_, &QLineEdit::textChanged, this, [this] { OnNameChange(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

bool CExportPg2::OnInitDialog() {
  fileName = ProposedPackagePath(GetUserIniString("Import", "Dir", ""), platform::win::CommonDocumentsDir(),
                                 baseName_);
  name_->setText(Q(fileName));
  return true;
}

void CExportPg2::OnNameChange() {
  fileName = name_->text().toStdString();
  if (GetSheet())
    GetSheet()->SetWizardButtons(PSWIZB_BACK | (fileName.empty() ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH));
}

bool CExportPg2::OnSetActive() {
  OnNameChange();
  name_->setFocus();
  return true;
}

void CExportPg2::OnBrowse() {
  const std::optional<std::string> chosen = AskSaveFileName(
      this, fileName, "xml", "Dokumenty księgowe (*.xml) |*.xml|Wszystkie pliki (*.*) |*.*||");
  if (!chosen) return;
  fileName = *chosen;
  name_->setText(Q(fileName));
}

bool CExportPg2::OnWizardFinish() {
  fileName = name_->text().toStdString();
  while (!fileName.empty() && (fileName.back() == ' ' || fileName.back() == '\t')) fileName.pop_back();
  if (fileName.empty()) return false;
  if (!CanWriteFile(fileName)) {
    MsgBox("Nie można pisać do pliku: '" + fileName + "'");
    name_->setFocus();
    return false;
  }
  // The next import proposes the program's own package and this file.
  SetUserIniInt("Import", "Type", 3);
  SetUserIniString("Import", "Dir", fileName.c_str());
  return true;
}

bool RunExportWizard(BasePage& first, CExportPg2& file, QWidget* parent) {
  RegisterExportPictures();
  Base0Sheet sheet(kCaption, parent);
  sheet.AddPage(&first);
  sheet.AddPage(&file);
  sheet.SetWizardMode(false);
  return sheet.DoModal() == ID_WIZFINISH;
}
