#include "vatregisters/ui/osswindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/helpers/menuresources.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/firms/firmwindows.h"
#include "shell/ui/mainframe/mainframe.h"
#include "vatregisters/routines/rights.h"
#include "vatregisters/ui/ossdlg.h"

namespace dao = platform::dao;

namespace {

// "OSS:<firm>:<quarter's last month index>".
constexpr const char* kOssWindowKind = "OSS";

ViuDoOpener& ViuDoOpenerSlot() {
  static ViuDoOpener opener;
  return opener;
}

// A column of the list: its text (or check mark) from the browser's row.
class OssColumn : public CBooleanColumn {
 public:
  using Text = std::string (*)(const oss::OssEntry&);
  using Check = bool (*)(const oss::OssEntry&);
  OssColumn(const OSS_Bro* bro, Text text, Check check = nullptr)
      : bro_(bro), text_(text), check_(check) {}
  int GetKind() const override { return check_ ? 1 : 0; }
  std::string GetText() const override {
    return check_ ? CBooleanColumn::GetText() : text_(bro_->Row());
  }
  bool GetValue() const override { return check_ && check_(bro_->Row()); }

 private:
  const OSS_Bro* bro_;
  Text text_;
  Check check_;
};

std::string AmountText(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

// A correction shows only its date, quarter, country, VAT and description.
struct OssColumnDef {
  unsigned id;
  const char* title;
  int width;
  int align;
  OssColumn::Text text;
  OssColumn::Check check;
};

const OssColumnDef kColumns[] = {
    {1, "Data", 48, 0, [](const oss::OssEntry& e) { return e.dt.Format(); }, nullptr},
    {2, "Korekta", 46, 0,
     [](const oss::OssEntry& e) {
       return e.IsCorrection() ? oss::CorrectionText(e.korekta) : std::string();
     },
     nullptr},
    {3, "Do", 14, 0, [](const oss::OssEntry& e) { return e.trg; }, nullptr},
    {4, "VAT", 51, 1, [](const oss::OssEntry& e) { return AmountText(e.vat); }, nullptr},
    {5, "Stawka", 26, 1,
     [](const oss::OssEntry& e) {
       return e.IsCorrection() ? std::string() : oss::RateText(e.rate);
     },
     nullptr},
    {6, "obniżona", 16, 0, nullptr,
     [](const oss::OssEntry& e) { return !e.IsCorrection() && e.reduced; }},
    {7, "Netto", 54, 1,
     [](const oss::OssEntry& e) { return e.IsCorrection() ? std::string() : AmountText(e.net); },
     nullptr},
    {8, "Towar", 28, 0, nullptr,
     [](const oss::OssEntry& e) { return !e.IsCorrection() && e.goods; }},
    {9, "Z", 15, 0,
     [](const oss::OssEntry& e) { return e.IsCorrection() ? std::string() : e.src; }, nullptr},
    {10, "Nr VAT", 70, 0,
     [](const oss::OssEntry& e) {
       return e.IsCorrection() || e.nipf ? std::string() : e.nip;
     },
     nullptr},
    {11, "NIP", 90, 0,
     [](const oss::OssEntry& e) {
       return !e.IsCorrection() && e.nipf ? e.nip : std::string();
     },
     nullptr},
    {12, "Opis", 200, 0,
     [](const oss::OssEntry& e) { return e.description.substr(0, e.description.find('\n')); },
     nullptr},
    {13, "Waluta", 22, 0, [](const oss::OssEntry& e) { return e.currency; }, nullptr},
};

constexpr dao::HRESULT kNoCurrentRecord = dao::DaoErrorCode(3021);

}  // namespace

void RegisterOssMenu() {
  if (HasMenuResource(OSS_MDI::kMenuId)) return;
  RegisterMenuResource(
      OSS_MDI::kMenuId,
      {{0,
        QStringLiteral("&Tabela"),
        {{ID_LIST_NEW, QStringLiteral("&Dopisz...\tCtrl+D"), {}},
         {ID_LIST_EDIT, QStringLiteral("&Edycja...\tCtrl+Enter"), {}},
         {ID_LIST_DELETE, QStringLiteral("&Usuń\tDelete"), {}},
         {0, {}, {}},
         {OSS_MDI::kPrintId, QStringLiteral("Drukuj...\tCtrl+P"), {}},
         {0, {}, {}},
         {ID_BROWSER_FIND, QStringLiteral("&Szukaj...\tCtrl+F"), {}},
         {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej\tShift+F4"), {}},
         {0, {}, {}},
         {OSS_MDI::kCloseId, QStringLiteral("&Zamknij tabelę\tCtrl+F4"), {}}}},
       {0,
        QStringLiteral("&Operacje"),
        {{OSS_MDI::kViuDoReportId,
          QStringLiteral("&Raport dokumentów uwzględnionych w VIU-DO"),
          {}},
         {OSS_MDI::kViuDoId, QStringLiteral("&Deklaracja VIU-DO..."), {}}}}});
}

OSS_Bro::OSS_Bro(std::int32_t firmId, std::string firmName, std::uint16_t quarterEnd)
    : firmId_(firmId),
      firmName_(std::move(firmName)),
      quarterEnd_(quarterEnd),
      first_(oss::QuarterFirstDay(quarterEnd)),
      last_(oss::QuarterLastDay(quarterEnd)) {}

OSS_Bro::~OSS_Bro() = default;

bool OSS_Bro::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  try {
    OpenFirmDatabase(db_, firmId_);
    if (db_.IsEmpty()) return false;
    rs_ = db_.GetDatabase()->OpenRecordset("oss", dao::dbOpenTable);
    rs_.SetIndex("dt");
    Seek("<=", last_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  for (const OssColumnDef& c : kColumns)
    AdoptColumn(std::make_unique<OssColumn>(this, c.text, c.check), c.id, c.title, c.width,
                c.align);
  return true;
}

bool OSS_Bro::InQuarter() const {
  try {
    CDate dt;
    GetDateField(const_cast<dao::CdbRecordset&>(rs_), "dt", dt);
    return !dt.IsNull() && first_ <= dt && dt <= last_;
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool OSS_Bro::Seek(const char* op, const CDate& date) {
  rs_.Seek(op, {dao::Variant::Date(date.ToOleDateValue())});
  notFound_ = rs_.GetNoMatch();
  return !notFound_;
}

bool OSS_Bro::GoFirst() {
  try {
    return Seek(">=", first_) && InQuarter();
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool OSS_Bro::GoLast() {
  try {
    return Seek("<=", last_) && InQuarter();
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool OSS_Bro::GoNext() {
  return !notFound_ && StepWithin(rs_, true, [this] { return InQuarter(); });
}

bool OSS_Bro::GoPrev() {
  return !notFound_ && StepWithin(rs_, false, [this] { return InQuarter(); });
}

bool OSS_Bro::IsPositionValid() {
  try {
    if (rs_.GetBOF() && rs_.GetEOF()) return false;
    if (rs_.GetEOF()) return GoLast();
    CDate dt;
    GetDateField(rs_, "dt", dt);
    if (!dt.IsNull() && first_ <= dt && dt <= last_) return true;
    if (!dt.IsNull() && dt > last_) return GoLast();
    return GoFirst();
  } catch (const dao::CdbException& e) {
    if (e.Code() != kNoCurrentRecord) ShowDaoError(e);
    return false;
  }
}

void OSS_Bro::FetchRow() {
  row_ = {};
  try {
    oss::ReadOssRow(rs_, row_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void OSS_Bro::EditCurrent() {
  if (editHandler) editHandler();
}

std::string OssWindowKey(std::int32_t firmId, std::uint16_t quarterEnd) {
  return "OSS:" + std::to_string(firmId) + ":" + std::to_string(quarterEnd);
}

OSS_MDI::OSS_MDI(std::int32_t firmId, std::string firmName, std::uint16_t quarterEnd)
    : firmId_(firmId), firmName_(std::move(firmName)), quarterEnd_(quarterEnd) {}

OSS_MDI::~OSS_MDI() = default;

std::string OSS_MDI::GetInstanceKey() const { return OssWindowKey(firmId_, quarterEnd_); }

bool OSS_MDI::Create(const std::string& tabText) {
  RegisterOssMenu();
  browser_ = new OSS_Bro(firmId_, firmName_, quarterEnd_);
  browser_->editHandler = [this] {
    if (IsCommandEnabled(ID_LIST_EDIT)) OnCommand(ID_LIST_EDIT);
  };
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(body);
  for (int pos : {0, 1}) {
    QMenu* menu = LoadSubMenu(kMenuId, pos, menuBar_);
    if (!menu) continue;
    menuBar_->addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      for (QAction* a : menu->actions())
        if (int id = MenuCommandOf(a)) a->setEnabled(IsCommandEnabled(id));
    });
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
      if (int id = MenuCommandOf(a); id && IsCommandEnabled(id)) OnCommand(id);
    });
  }
  layout->setMenuBar(menuBar_);
  if (!browser_->Create("OSS", body, AFX_IDW_PANE_FIRST, QRect())) {
    delete body;
    browser_ = nullptr;
    return false;
  }
  layout->addWidget(browser_, 1);
  setWidget(body);
  setFocusProxy(browser_);
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_D), ID_LIST_NEW},
      {QKeySequence(Qt::Key_Insert), ID_LIST_NEW},
      {QKeySequence(Qt::CTRL | Qt::Key_Return), ID_LIST_EDIT},
      {QKeySequence(Qt::Key_Delete), ID_LIST_DELETE},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kPrintId},
      {QKeySequence(Qt::CTRL | Qt::Key_F), ID_BROWSER_FIND},
      {QKeySequence(Qt::SHIFT | Qt::Key_F4), ID_BROWSER_FIND_NEXT},
      {QKeySequence(Qt::CTRL | Qt::Key_F4), kCloseId}};
  for (const auto& [sequence, id] : keys) AddCommandKey(sequence, id);
  const std::string title =
      "Rejestr OSS za " + oss::QuarterText(quarterEnd_) + ", " + firmName_;
  if (!CreateFrame(title, tabText.empty() ? title : tabText, kMenuId)) return false;
  return true;
}

bool OSS_MDI::IsCommandEnabled(int id) const {
  const bool rows = browser_ && browser_->HasRows();
  switch (id) {
    case ID_LIST_NEW:
    case kPrintId:
    case kCloseId:
    case kViuDoReportId:
      return browser_ != nullptr;
    case ID_LIST_EDIT:
    case ID_LIST_DELETE:
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
      return rows;
    case kViuDoId:
      return browser_ != nullptr && static_cast<bool>(ViuDoOpenerSlot());
    default:
      return browser_ && browser_->IsCommandEnabled(id);
  }
}

void OSS_MDI::OnCommand(int id) {
  if (!browser_) return;
  switch (id) {
    case ID_LIST_NEW:
      if (CheckFirmRight(kRightEntries, firmId_)) Edit(true);
      break;
    case ID_LIST_EDIT:
      if (browser_->HasRows() && CheckFirmRight(kRightEntries, firmId_)) Edit(false);
      break;
    case ID_LIST_DELETE:
      if (browser_->HasRows() && CheckFirmRight(kRightEntries, firmId_)) Delete();
      break;
    case kPrintId:
      PrintList();
      break;
    case kCloseId:
      close();
      break;
    case kViuDoReportId:
      if (CheckFirmRight(kRightReports, firmId_))
        oss::ReportOssForViuDo(firmId_, firmName_, quarterEnd_ / 12, quarterEnd_ % 12 + 1);
      break;
    case kViuDoId:
      if (ViuDoOpenerSlot() && CheckFirmRight(kRightDeclarations, firmId_))
        ViuDoOpenerSlot()(firmId_, quarterEnd_ / 12, quarterEnd_ % 12 + 1);
      break;
    default:
      browser_->OnCommand(id);
      break;
  }
}

void OSS_MDI::Edit(bool isNew) {
  oss::OssEntry start;
  if (browser_->HasRows()) {
    browser_->IsPositionValid();
    browser_->FetchRow();
    const oss::OssEntry& current = browser_->Row();
    if (isNew) {
      start.dt = current.dt;
      start.trg = current.trg;
      start.rate = current.rate;
      start.reduced = current.reduced;
      start.src = current.src;
      start.nipf = current.nipf;
      start.nip = current.nip;
      start.currency = current.currency;
    } else {
      start = current;
    }
  }
  if (start.dt.IsNull()) start.dt = oss::QuarterLastDay(quarterEnd_);
  OSS_dlg dlg(browser_->GetRecordset(), quarterEnd_, isNew, start, this);
  if (dlg.DoModal() == IDOK) browser_->Refill();
}

void OSS_MDI::Delete() {
  if (MsgBoxId(65189, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return;
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  try {
    browser_->IsPositionValid();
    rs.Delete();
    rs.MoveNext();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  browser_->Refill();
}

void OSS_MDI::PrintList() {
  ReportData report;
  report.title = "Rejestr OSS za " + oss::QuarterText(quarterEnd_);
  report.subtitle = firmName_;
  report.showCounter = true;
  for (const OssColumnDef& c : kColumns)
    report.AddColumn(c.title, c.width / 4 + 1, c.align, 0, 2);
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  try {
    if (!browser_->SaveBookmark()) return;
    for (bool more = browser_->GoFirst(); more; more = browser_->GoNext()) {
      oss::OssEntry e;
      oss::ReadOssRow(rs, e);
      report.AddRow();
      for (const OssColumnDef& c : kColumns)
        report.AddText(c.check ? (c.check(e) ? "X" : "") : c.text(e));
    }
    browser_->RestoreBookmark();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  report.Show("OSS", false, firmId_, 0);
}

void OpenOssRegisterForQuarter(std::int32_t firmId, const std::string& firmName,
                               std::uint16_t quarterEnd, const std::string& displayName,
                               bool tabPrefix) {
  if (!oss::CheckOssQuarter(quarterEnd)) return;
  if (CChildFrame* open = FindChildFrame(-1, OssWindowKey(firmId, quarterEnd))) {
    ActivateChildFrame(open);
    return;
  }
  const std::string tab = std::string(tabPrefix ? "OSS " : "") + oss::QuarterText(quarterEnd) +
                          ", " + (displayName.empty() ? firmName : displayName);
  auto* window = new OSS_MDI(firmId, firmName, quarterEnd);
  if (!window->Create(tab)) {
    delete window;
    return;
  }
  // Opened again at the next start for the same quarter, asked no more.
  CMainFrame::SetDocumentName(window, QStringLiteral("%1:%2:%3").arg(QLatin1String(kOssWindowKind)).arg(firmId).arg(quarterEnd));
}

void RegisterOssWindows() {
  CMainFrame::RegisterDocumentWindowKind(QLatin1String(kOssWindowKind), [](CMainFrame&, const QStringList& parts) -> QWidget* {
    if (parts.size() != 2) return nullptr;
    bool firmOk = false, quarterOk = false;
    const std::int32_t firmId = parts[0].toInt(&firmOk);
    const int quarterEnd = parts[1].toInt(&quarterOk);
    FirmRecord firm;
    if (!firmOk || !quarterOk || quarterEnd <= 0 || quarterEnd > 0xFFFF ||
        !MayRunFirmCommand(firmcmd::kOssRegister, firmId) || !firm.Load(firmId))
      return nullptr;
    const TabCaptionOptions tabs = CurrentTabCaptionOptions();
    OpenOssRegisterForQuarter(firmId, firm.ShortName(), static_cast<std::uint16_t>(quarterEnd),
                              TabFirmName(firm.ShortName(), firm.Alias(), tabs), tabs.kindWord);
    return FindChildFrame(-1, OssWindowKey(firmId, static_cast<std::uint16_t>(quarterEnd)));
  });
}

void OpenOssRegister(std::int32_t firmId, const std::string& firmName,
                     const std::string& displayName, bool tabPrefix) {
  // The quarter proposed is the working month's.
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  if (!AskMonth(&year, &month, false, true)) return;
  OpenOssRegisterForQuarter(firmId, firmName, static_cast<std::uint16_t>(year * 12 + month - 1),
                            displayName, tabPrefix);
}

ViuDoOpener SetViuDoOpener(ViuDoOpener opener) {
  ViuDoOpener old = std::move(ViuDoOpenerSlot());
  ViuDoOpenerSlot() = std::move(opener);
  return old;
}
