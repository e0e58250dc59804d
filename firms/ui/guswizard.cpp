/*
 * Asks for a NIP or REGON, searches the REGON register and hands the entity the user picks back to
 * the caller. The lookup function keeps one state object on its stack, and both wizard pages work
 * on it by reference. The first page writes the typed number into the request and, on Next, has
 * the search fill the found list; the second shows that list when activated and records the picked
 * row on Finish. The entity is copied out only after a Finish with a valid row.
 */
#include "firms/ui/guswizard.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "firms/ui/uikit.h"

namespace {

constexpr const char* kGusWizardCaption = "Dane z rejestru REGON (GUS)";

// A page of the wizard under its caption and header.
void SetGusPageTitles(BasePage& page, const char* header, const char* subtitle) {
  page.SetTitle(QString::fromUtf8(kGusWizardCaption));
  page.SetHeaderTitle(QString::fromUtf8(header));
  page.SetHeaderSubTitle(QString::fromUtf8(subtitle));
}

// What the two pages share.
struct GusWizardState {
  // The number page overwrites only the number in here, so the caller's date goes unchanged into
  // the search.
  GusData request;
  // The list on the second page has one row per element in the same order, so a row number is also
  // an index into this vector.
  std::vector<GusData> found;
  int chosen = -1;
};

// The number to look for.
class GusNumberPage : public BasePage {
 public:
  static constexpr unsigned kTemplateId = 3121;
  explicit GusNumberPage(GusWizardState& state) : BasePage(kTemplateId), state_(state) {
    SetGusPageTitles(*this, "Numer podmiotu",
                     "Podaj NIP lub REGON firmy, której dane mają być pobrane.");
  }

 protected:
  void CreateControls() override {
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&NIP lub REGON:"), this);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    SetCtrlId(number_, 3122);
    label->setBuddy(number_);
    column->addWidget(label);
    column->addWidget(number_);
    column->addWidget(new QLabel(QStringLiteral("Dane zostaną pobrane z rejestru REGON Głównego "
                                                "Urzędu Statystycznego."),
                                 this));
    column->addStretch(1);
  }
  bool OnInitDialog() override { return DoDataExchange(false); }
  bool DoDataExchange(bool save) override {
    if (save)
      state_.request.number = number_->text().trimmed().toStdString();
    else
      number_->setText(Q(state_.request.number));
    return true;
  }
  bool OnSetActive() override {
    if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    number_->setFocus();
    number_->selectAll();
    return true;
  }
  // Returning -1 keeps the wizard on this page with the number selected for retyping; 0 lets it go
  // on to the list.
  int OnWizardNext() override {
    DoDataExchange(true);
    const RegonSearch outcome = SearchRegonRegister(state_.request, state_.found);
    // Only this outcome gets a message here; any other one but Found just returns to the field.
    if (outcome == RegonSearch::NotFound)
      MsgBox("W rejestrze REGON nie ma podmiotu o numerze " + state_.request.number + ".",
             MB_ICONINFORMATION);
    if (outcome != RegonSearch::Found) {
      number_->setFocus();
      number_->selectAll();
      return -1;
    }
    return 0;
  }

 private:
  GusWizardState& state_;
  QLineEdit* number_ = nullptr;
};

// The entities found, one to choose.
class GusEntitiesPage : public BasePage {
 public:
  static constexpr unsigned kTemplateId = 3123;
  explicit GusEntitiesPage(GusWizardState& state) : BasePage(kTemplateId), state_(state) {
    SetGusPageTitles(*this, "Podmioty w rejestrze REGON",
                     "Wybierz podmiot, którego dane mają być przepisane.");
  }

 protected:
  void CreateControls() override {
    auto* column = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    SetCtrlId(list_, 3124);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels(
        {QStringLiteral("Nazwa"), QStringLiteral("REGON"), QStringLiteral("Miejscowość")});
    list_->header()->setStretchLastSection(true);
    list_->setMinimumSize(560, 120);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
      if (GetSheet()) GetSheet()->OnCommand(ID_WIZFINISH);
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowDetails(); });
    column->addWidget(list_, 1);
    details_ = new QLabel(this);
    SetCtrlId(details_, 3125);
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setMinimumHeight(details_->fontMetrics().lineSpacing() * 4);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(details_);
  }
  // Everything the register gave of the entity under the cursor.
  void ShowDetails() {
    // With no current item the index is -1, as happens while the list is being emptied, and the
    // text is cleared instead of reading outside found.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= static_cast<int>(state_.found.size())) {
      details_->clear();
      return;
    }
    const GusData& e = state_.found[static_cast<std::size_t>(row)];
    // The post office is added only when it differs from the town: town Rybna with post office
    // Krzeszowice gives "(poczta Krzeszowice)", while Krzeszowice for both adds nothing.
    details_->setText(Q(e.name + "\nNIP " + e.nip + ", REGON " + e.regon + "\n" + e.FormatAddress() +
                        (e.postOffice.empty() || e.postOffice == e.town ? "" : " (poczta " + e.postOffice + ")") +
                        "\ngmina " + e.commune + ", powiat " + e.county + ", województwo " +
                        e.voivodeship));
  }
  // Runs again after Back and another search, so the rows are rebuilt from found each time.
  bool OnSetActive() override {
    list_->clear();
    for (const GusData& e : state_.found)
      list_->addTopLevelItem(new QTreeWidgetItem({Q(e.name), Q(e.regon), Q(e.town)}));
    for (int c = 0; c < 2; ++c) list_->resizeColumnToContents(c);
    // A long name may not push the other columns out of sight: a width of 500 is cut to 330, one
    // of 200 stays.
    if (list_->columnWidth(0) > 330) list_->setColumnWidth(0, 330);
    // Making the first row current also fills the details through currentItemChanged and gives
    // Finish a row to take.
    list_->setCurrentItem(list_->topLevelItem(0));
    list_->setFocus();
    if (GetSheet()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return true;
  }
  // Without a current row the index is -1, and false refuses the finish.
  bool OnWizardFinish() override {
    state_.chosen = list_->indexOfTopLevelItem(list_->currentItem());
    return state_.chosen >= 0;
  }

 private:
  GusWizardState& state_;
  QTreeWidget* list_ = nullptr;
  QLabel* details_ = nullptr;
};

}  // namespace

bool GusLookupByNumber(GusData& data, QWidget* parent) {
  // Declared before the pages, which keep references to it, so it is destroyed after them.
  GusWizardState state;
  state.request.number = data.number;
  state.request.date = data.date;
  GusNumberPage numberPage(state);
  GusEntitiesPage entitiesPage(state);
  Base0Sheet sheet(QString::fromUtf8(kGusWizardCaption), parent);
  sheet.AddPage(&numberPage);
  sheet.AddPage(&entitiesPage);
  sheet.SetWizardMode(false);
  if (sheet.DoModal() != ID_WIZFINISH || state.chosen < 0 ||
      state.chosen >= static_cast<int>(state.found.size()))
    return false;
  data = state.found[static_cast<std::size_t>(state.chosen)];
  return true;
}

// Number and date go into data first because the other overload takes its request from there.
bool GusLookupByNumber(std::string_view number, const CDate& date, GusData& data, QWidget* parent) {
  data.number = std::string(number);
  data.date = date;
  return GusLookupByNumber(data, parent);
}
