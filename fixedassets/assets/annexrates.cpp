#include "fixedassets/assets/annexrates.h"

#include <algorithm>
#include <vector>

#include "fixedassets/assets/assetrow.h"

namespace {

struct AnnexPosition {
  std::string_view symbol;  // group, subgroup or kind
  std::int32_t rate;        // ten-thousandths
  // The position names every asset of its symbol, so that no less specific
  // position applies to them (melioracje podstawowe and szczegółowe are the
  // whole kinds 225 and 226). Most name only a part ("z rodzaju 110
  // placówki…", "budowle wodne, z wyjątkiem … wałów i grobli"): the rest of
  // the symbol keeps the rate of the position above it.
  bool wholeSymbol = false;
};

// Positions 01 to 03 of the annex and the plantations of wicker. Their copies
// at ksiegowosc.infor.pl ("Stawki amortyzacji 2025 - tabela", the wording in
// force), infor.pl ("Stawki amortyzacyjne 2012"), firma.egospodarka.pl
// ("Amortyzacja - stawki amortyzacji") and docplayer.pl ("Grupa
// klasyfikacyjna 11") agree where they overlap. A symbol takes the highest
// rate of the positions that may name one of its assets: 11 also holds the
// care homes of 110 at 2,5 %, 224 the docks and embankments left at the 4,5 %
// of group 2.
constexpr AnnexPosition kPositions[] = {
    // 01: budynki i lokale
    {"11", 150},    // budynki mieszkalne
    {"122", 150},   // lokale mieszkalne
    {"10", 250},    // budynki niemieszkalne
    {"110", 250},   // placówki opiekuńczo-wychowawcze, domy opieki społecznej
    {"121", 250},   // lokale niemieszkalne
    {"102", 450},   // podziemne garaże, zadaszone parkingi, wieże kontroli ruchu
    {"104", 450},   // zbiorniki, silosy, magazyny podziemne
    {"103", 1000},  // kioski towarowe poniżej 500 m3
    {"109", 1000},  // domki kempingowe, budynki zastępcze
    {"010", 1000},  // plantacje wikliny
    // 02: obiekty inżynierii lądowej i wodnej
    {"224", 250},        // budowle wodne, z wyjątkiem melioracji, doków, wałów i grobli
    {"21", 250},         // budowle do uzdatniania wód, z wyjątkiem studni wierconych
    {"290", 250},        // budowle sportowe i rekreacyjne, bez ogrodów i parków
    {"291", 250},        // wieże przeciwpożarowe
    {"225", 250, true},  // melioracje podstawowe
    {"226", 250, true},  // melioracje szczegółowe
    {"2", 450},          // obiekty inżynierii lądowej i wodnej, bez ogrodów i parków
    {"211", 1000},       // przewody sieci technologicznych wewnątrzzakładowych
    {"221", 1000},       // urządzenia zabezpieczające ruch pociągów
    {"202", 1400},       // z rodzaju 202 wieże ekstrakcyjne
    {"200", 2000},       // z rodzaju 200 wieże wiertnicze, wieżomaszty
    // 03: kotły i maszyny energetyczne
    {"3", 700},     // kotły i maszyny energetyczne
    {"323", 1400},  // silniki spalinowe na paliwo lekkie
    {"324", 1400},  // silniki spalinowe na paliwo ciężkie
    {"325", 1400},  // silniki spalinowe na paliwo gazowe
    {"326", 1400},  // silniki powietrzne
    {"343", 1400},  // z rodzaju 343 przenośne zespoły z silnikami na paliwo lekkie
    {"344", 1400},  // zespoły z silnikami spalinowymi na paliwo ciężkie
    {"349", 1400},  // reaktory jądrowe
};

// The groups whose positions are all above (group 0 only for its 010).
constexpr std::string_view kGroupsKept = "123";

// The highest rate of the annex (zespoły komputerowe, KŚT 491), for the
// symbols of the positions not kept here.
constexpr std::int32_t kHighestAnnexRate = 3000;

// The positions outside 01 to 03 held whole: their kinds alone.
constexpr AnnexPosition kKindsHeld[] = {
    {"491", kHighestAnnexRate, true},  // zespoły komputerowe
};

bool IsKstDigit(char c) { return c >= '0' && c <= '9'; }

// The leading digits of the symbol (the classification's levels).
std::string_view Digits(std::string_view krst) {
  const std::string_view k = TrimmedKst(krst);
  std::size_t n = 0;
  while (n < k.size() && IsKstDigit(k[n])) ++n;
  return k.substr(0, n);
}

std::string Percent(std::int32_t rate) {
  std::string text = std::to_string(rate / 100);
  if (rate % 100 != 0) {
    const int hundredths = rate % 100;
    text += ',';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text + "%";
}

// "24 miesiące", "36 miesięcy".
std::string Months(int n) {
  const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
  return std::to_string(n) + (few ? " miesiące" : " miesięcy");
}

constexpr const char* kMachinesPeriods =
    "dla środków grup 3-6 i 8 KŚT co najmniej 24 miesiące przy wartości początkowej do 25 000 zł, "
    "36 miesięcy do 50 000 zł i 60 miesięcy powyżej";
constexpr const char* kTransportPeriods = "dla środków transportu, także samochodów osobowych, co najmniej 30 miesięcy";
constexpr const char* kBuildingPeriods =
    "dla budynków, lokali i budowli co najmniej 10 lat, a dla budynków handlowo-usługowych KŚT 103, "
    "kiosków towarowych, domków kempingowych i budynków zastępczych 3 lata";

// The rates of the positions kept that may name an asset of the symbol's
// digits (its group, subgroup or kind); none for a symbol outside them.
std::vector<std::int32_t> RatesNaming(std::string_view s) {
  const bool kept = s.substr(0, 3) == "010" || (!s.empty() && kGroupsKept.find(s[0]) != std::string_view::npos);
  if (!kept) return {};
  const auto names = [&](const AnnexPosition& p) {
    const std::size_t n = std::min(p.symbol.size(), s.size());
    return p.symbol.substr(0, n) == s.substr(0, n);
  };
  // The most specific position naming the whole of a class that holds s.
  std::size_t whole = 0;
  for (const AnnexPosition& p : kPositions)
    if (p.wholeSymbol && p.symbol.size() <= s.size() && names(p)) whole = std::max(whole, p.symbol.size());
  std::vector<std::int32_t> rates;
  for (const AnnexPosition& p : kPositions)
    if (names(p) && p.symbol.size() >= whole) rates.push_back(p.rate);
  return rates;
}

}  // namespace

std::int32_t AnnexRateOf(std::string_view krst) {
  const std::vector<std::int32_t> rates = RatesNaming(Digits(krst));
  if (rates.empty()) return kHighestAnnexRate;
  return *std::max_element(rates.begin(), rates.end());
}

std::int32_t ProposedAnnexRate(std::string_view krst) {
  const std::string_view s = Digits(krst);
  for (const AnnexPosition& p : kKindsHeld)
    if (s.substr(0, p.symbol.size()) == p.symbol) return p.rate;
  const std::vector<std::int32_t> rates = RatesNaming(s);
  if (rates.empty()) return 0;
  const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
  return *low == *high ? *low : 0;
}

bool IsLandNotAmortised(std::string_view krst) {
  const std::string_view s = Digits(krst);
  if (s.empty() || s[0] != '0') return false;
  for (const AnnexPosition& p : kPositions)
    if (p.symbol[0] == '0' && s.substr(0, p.symbol.size()) == p.symbol) return false;
  return true;
}

IndividualRatePeriod IndividualRatePeriodOf(std::string_view krst, CAmount value) {
  const std::string_view s = Digits(krst);
  switch (KstGroup(krst)) {
    case 1:
    case 2:
      // The 3 years of kiosks, camping houses and temporary buildings.
      if (s.substr(0, 3) == "103" || s.substr(0, 3) == "109") return {36, kBuildingPeriods};
      return {120, kBuildingPeriods};
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
      if (!Zloty(25000).Less(value)) return {24, kMachinesPeriods};
      return {Zloty(50000).Less(value) ? 60 : 36, kMachinesPeriods};
    case 7:
      return {30, kTransportPeriods};
    case 0:
    case 9:
      return {0, "dla tej grupy KŚT ustawa stawki indywidualnej nie przewiduje"};
    default:
      return {0, std::string(kMachinesPeriods) + "; " + kTransportPeriods + "; " + kBuildingPeriods};
  }
}

std::string RateAboveAnnexQuestion(std::string_view krst, CAmount value, std::int32_t rate) {
  const std::int32_t annex = AnnexRateOf(krst);
  if (rate <= annex) return {};
  const std::string_view k = TrimmedKst(krst);
  std::string text = "Stawka " + Percent(rate) + " jest wyższa od stawki " + Percent(annex) +
                     " z Wykazu rocznych stawek amortyzacyjnych" +
                     (k.empty() ? std::string() : " dla KŚT " + std::string(k)) +
                     " (art. 22i ust. 1 ustawy o podatku dochodowym; jej podwyższenie wpisuje się "
                     "jako współczynnik).\nWyższą stawkę można ustalić indywidualnie tylko dla "
                     "środka używanego albo ulepszonego, wprowadzonego do ewidencji po raz pierwszy "
                     "(art. 22j ust. 1), a okres amortyzacji nie może być krótszy niż ustawowy: ";
  const IndividualRatePeriod period = IndividualRatePeriodOf(krst, value);
  text += period.text;
  if (period.months != 0) {
    // The rate of the shortest period, cut to hundredths of a per cent.
    const std::int32_t highest = 12 * 10000 / period.months;
    text += " (dla tego środka " + Months(period.months) + ", czyli stawka najwyżej " + Percent(highest) + ")";
  }
  return text + ".\nCzy zapisać tę stawkę?";
}
