#include "bank/ui/rates/ratetabledlgs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bank/currency/ratetext.h"
#include "bank/rates/ecbrates.h"
#include "bank/rates/nbpclient.h"
#include "bank/rates/nbprates.h"
#include "bank/rates/rateright.h"
#include "bank/ui/rates/ratedlgs.h"
#include "bank/ui/uitable.h"
#include "bank/ui/uitext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/progress/monitor.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

// Runs the read over the main database; a database error is shown and gives
// the empty result.
template <class Result, class Read>
Result ReadMain(Read read) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return {};
  try {
    return read(*db);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return {};
  }
}

// The bank's quotation of a stored row: the rate with four decimals per
// 10^log10 units.
QString NbpQuote(const NbpRate& r) {
  return Q(FormatExchangeRate(static_cast<std::int32_t>(r.rate) * 10 + 4));
}

}  // namespace

CRateTableDlg::CRateTableDlg(unsigned templateId, const QString& title, const QStringList& columns,
                             QWidget* parent)
    : BaseDlg(templateId, 0, parent) {
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(Body());
  auto* lists = new QHBoxLayout;
  dates_ = new QListWidget(Body());
  SetCtrlId(dates_, kDatesId);
  dates_->setFixedWidth(110);
  rates_ = MakeReadOnlyTable(Body(), kRatesId, columns);
  rates_->setMinimumSize(300, 320);
  lists->addWidget(dates_);
  lists->addWidget(rates_, 1);
  outer->addLayout(lists, 1);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  outer->addLayout(buttons_);
  connect(dates_, &QListWidget::currentRowChanged, this, [this] { ShowRates(); });
}

QPushButton* CRateTableDlg::AddButton(const QString& text, int id) {
  auto* button = new QPushButton(text, Body());
  SetCtrlId(button, id);
  buttons_->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
  return button;
}

bool CRateTableDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  ReloadDates();
  return result;
}

CDate CRateTableDlg::SelectedDate() const {
  const int row = dates_->currentRow();
  if (row < 0 || row >= static_cast<int>(dateValues_.size())) return {};
  return dateValues_[static_cast<std::size_t>(row)];
}

void CRateTableDlg::ReloadDates(const CDate& select) {
  dateValues_ = ReadDates();
  const QSignalBlocker block(dates_);
  dates_->clear();
  int selected = dateValues_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < dateValues_.size(); ++i) {
    dates_->addItem(Q(dateValues_[i].Format(true)));
    if (dateValues_[i] == select) selected = static_cast<int>(i);
  }
  dates_->setCurrentRow(selected);
  ShowRates();
}

void CRateTableDlg::ShowRates() {
  const std::vector<QStringList> rows =
      SelectedDate().IsNull() ? std::vector<QStringList>() : ReadRates(SelectedDate());
  rates_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QStringList& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < row.size() && c < rates_->columnCount(); ++c)
      rates_->setItem(r, c, TableCell(row[c], c > 0));
  }
  if (!rows.empty()) rates_->selectRow(0);
}

XchgTableDlg::XchgTableDlg(QWidget* parent)
    : CRateTableDlg(kTemplateId, QStringLiteral("Kursy średnie NBP"),
                    {QStringLiteral("Waluta"), QStringLiteral("Przelicznik"),
                     QStringLiteral("Kurs średni")},
                    parent) {
  AddButton(QStringLiteral("&Pobierz..."), kFetchId);
  AddButton(QStringLiteral("P&opraw kurs..."), kEditId);
}

std::vector<CDate> XchgTableDlg::ReadDates() {
  return ReadMain<std::vector<CDate>>([](dao::CdbDatabase& db) { return ReadNbpTableDates(db); });
}

std::vector<QStringList> XchgTableDlg::ReadRates(const CDate& date) {
  const NbpTable table =
      ReadMain<NbpTable>([&date](dao::CdbDatabase& db) { return ReadNbpTable(db, date); });
  std::vector<QStringList> rows;
  for (const NbpRate& r : table.rates) {
    int units = 1;
    for (int i = 0; i < r.log10; ++i) units *= 10;
    rows.push_back({Q(r.code), QString::number(units), NbpQuote(r)});
  }
  return rows;
}

int XchgTableDlg::Fetch(const CDate& from, const CDate& to) {
  CMonitor monitor(true, this);
  monitor.SetText(QStringLiteral("Pobieranie tabel kursów NBP..."));
  monitor.Show(this);
  const int fetched = DownloadNbpTables(from, to, [&monitor](int done, int total) {
    monitor.SetRange(total);
    monitor.SetPos(done);
    return !monitor.IsCancelled();
  });
  monitor.Close();
  if (fetched >= 0) {
    ReloadDates(to);
    MsgBox(fetched ? "Pobrano tabele kursów NBP: " + std::to_string(fetched) + "."
                   : std::string("Brak tabel kursów NBP z podanego okresu."),
           MB_OK | MB_ICONINFORMATION);
  }
  return fetched;
}

void XchgTableDlg::EditRate() {
  const CDate date = SelectedDate();
  const int row = RateTable()->currentRow();
  if (date.IsNull() || row < 0) return;
  if (!MayEditRates()) return;
  const std::string code = S(RateTable()->item(row, 0)->text());
  const QString units = RateTable()->item(row, 1)->text();
  CRateInputDlg dlg(kTemplateId + 1, QStringLiteral("Popraw kurs"),
                    QStringLiteral("Tabela NBP z dnia ") + Q(date.Format(true)) +
                        QStringLiteral(", ") + units + QStringLiteral(" ") + Q(code),
                    QStringLiteral("&Kurs średni:"),
                    ParseExchangeRate(S(RateTable()->item(row, 2)->text())), this);
  if (dlg.DoModal() != IDOK) return;
  NbpRate rate;
  if (!MakeNbpRate(code, static_cast<std::uint64_t>(dlg.rate / 10), dlg.rate % 10,
                   units.toULongLong(), rate)) {
    MsgBox("Tego kursu nie można zapisać w tabeli NBP.", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ReadMain<bool>([&](dao::CdbDatabase& db) { return ChangeStoredNbpRate(db, date, rate); });
  ReloadDates(date);
  RateTable()->selectRow(row);
}

void XchgTableDlg::OnCommand(int id) {
  if (id == kFetchId) {
    CDateRangeDlg range(CDateRangeDlg::kTemplateId, 3, this);
    if (range.DoModal() == IDOK) Fetch(CDate(range.from), CDate(range.to));
    return;
  }
  if (id == kEditId) {
    EditRate();
    return;
  }
  CRateTableDlg::OnCommand(id);
}

ECB_TableDlg::ECB_TableDlg(QWidget* parent)
    : CRateTableDlg(kTemplateId, QStringLiteral("Kursy referencyjne EBC w złotych"),
                    {QStringLiteral("Waluta"), QStringLiteral("Kurs w PLN")}, parent) {
  AddButton(QStringLiteral("&Aktualizuj"), kUpdateId);
}

std::vector<CDate> ECB_TableDlg::ReadDates() {
  return ReadMain<std::vector<CDate>>([](dao::CdbDatabase& db) { return ReadEcbDates(db); });
}

std::vector<QStringList> ECB_TableDlg::ReadRates(const CDate& date) {
  const EcbDay day = ReadMain<EcbDay>([&date](dao::CdbDatabase& db) { return ReadEcbDay(db, date); });
  std::vector<QStringList> rows;
  for (const auto& [code, stored] : day.rates) rows.push_back({Q(code), Q(FormatExchangeRate(stored))});
  return rows;
}

void ECB_TableDlg::OnCommand(int id) {
  if (id == kUpdateId) {
    if (DownloadEcbRates() > 0) ReloadDates();
    return;
  }
  CRateTableDlg::OnCommand(id);
}
