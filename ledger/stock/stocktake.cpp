#include "ledger/stock/stocktake.h"

#include "base/dates/calendar.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/install/documentsinstall.h"
#include "firms/firmrecord.h"

namespace dao = platform::dao;

namespace {

// The slot of a row of the year's walk: its month in the year, 0 for the
// December of the year before.
int SlotOfRow(int year, int rok, int miesiac) { return rok == year ? miesiac : 0; }

const char* const kSlotTexts[StockTakeSet::kSlots] = {
    "początek roku podatkowego", "koniec stycznia", "koniec lutego",       "koniec marca",
    "koniec kwietnia",           "koniec maja",     "koniec czerwca",      "koniec lipca",
    "koniec sierpnia",           "koniec września", "koniec października", "koniec listopada",
    "koniec roku podatkowego"};

// Opens Spis on its primary key at the first row of the year's walk.
dao::CdbRecordset OpenAtYear(dao::CdbDatabase& db, int year) {
  dao::CdbRecordset rs = db.OpenRecordset("Spis", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(year - 1)), dao::Variant(std::int16_t{12})});
  return rs;
}

}  // namespace

CAmount EncodeStockFlag(CAmount value) {
  if (value.IsNull()) return value;
  const std::int64_t raw = value.GetRaw();
  const std::int64_t magnitude = (raw < 0 ? -raw : raw) | 1;
  return CAmount::FromRaw(raw < 0 ? -magnitude : magnitude);
}

CAmount DecodeStockFlag(CAmount stored, bool* flag) {
  if (stored.IsNull()) {
    if (flag) *flag = false;
    return stored;
  }
  const std::int64_t raw = stored.GetRaw();
  const std::int64_t magnitude = raw < 0 ? -raw : raw;
  if (flag) *flag = (magnitude & 1) != 0;
  const std::int64_t cleared = magnitude & ~std::int64_t{1};
  return CAmount::FromRaw(raw < 0 ? -cleared : cleared);
}

void StockTakeSet::Init(std::int32_t firmId, int year) {
  *this = StockTakeSet();
  firmId_ = firmId;
  year_ = year;
}

bool StockTakeSet::Load() {
  DbRef ref;
  try {
    OpenFirmDatabase(ref, firmId_);
    dao::CdbRecordset rs = OpenAtYear(*ref.GetDatabase(), year_);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t rok = 0, miesiac = 0;
      ReadFieldAsShort(rs, "rok", &rok);
      ReadFieldAsShort(rs, "miesiac", &miesiac);
      if (rok > year_) break;
      const int slot = SlotOfRow(year_, rok, miesiac);
      if (slot < 0 || slot >= kSlots) continue;
      CAmount value;
      GetAmountField(rs, "wartosc", value);
      // December rows carry the flag: the year's own, or the earlier year's
      // in slot 0, which a save writes back as it found it.
      if (slot == 12) value = DecodeStockFlag(value, &decemberFlag_);
      if (slot == 0) value = DecodeStockFlag(value, &openingFlag_);
      present_[static_cast<std::size_t>(slot)] = true;
      values_[static_cast<std::size_t>(slot)] = value;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void FindStockOpeningClosing(const std::array<bool, 13>& present, const std::array<CAmount, 13>& values,
                             int firstMonth, int lastMonth, CAmount& opening, CAmount& closing) {
  opening = CAmount();
  closing = CAmount();
  auto has = [&](int s) { return s >= 0 && s < 13 && present[static_cast<std::size_t>(s)]; };
  int close = -1;
  for (int s = lastMonth; s >= firstMonth; --s) {
    if (has(s)) {
      close = s;
      break;
    }
  }
  if (close < 0) return;
  int open = -1;
  for (int s = firstMonth - 1; s >= 0 && open < 0; --s) {
    if (has(s)) open = s;
  }
  for (int s = firstMonth; s < close && open < 0; ++s) {
    if (has(s)) open = s;
  }
  if (open < 0) return;
  opening = values[static_cast<std::size_t>(open)];
  closing = values[static_cast<std::size_t>(close)];
}

void StockTakeSet::FindOpeningClosing(int firstMonth, int lastMonth, CAmount& opening,
                                      CAmount& closing) const {
  FindStockOpeningClosing(present_, values_, firstMonth, lastMonth, opening, closing);
}

const char* StockTakeSlotText(int slot) {
  return slot >= 0 && slot < StockTakeSet::kSlots ? kSlotTexts[slot] : "";
}

int FirstNegativeStockTake(const std::array<CAmount, StockTakeSet::kSlots>& values,
                           const std::array<bool, StockTakeSet::kSlots>& present) {
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot)
    if (present[static_cast<std::size_t>(slot)] &&
        values[static_cast<std::size_t>(slot)].IsNegative())
      return slot;
  return -1;
}

std::string NegativeStockTakeText(int year, int slot, CAmount value) {
  return std::string("Wartość spisu z natury (") + StockTakeSlotText(slot) + " " +
         std::to_string(year) +
         ") nie może być ujemna: " + value.FormatEx(true, 2, true, false, true) + " zł.";
}

bool StockTakeSet::Save(const std::array<CAmount, kSlots>& values,
                        const std::array<bool, kSlots>& present, bool decemberFlag) {
  if (const int slot = FirstNegativeStockTake(values, present); slot >= 0) {
    MsgBox(NegativeStockTakeText(year_, slot, values[static_cast<std::size_t>(slot)]) +
               "\nSpisy nie zostały zapisane.",
           MB_OK | MB_ICONSTOP);
    return false;
  }
  std::array<CAmount, kSlots> stored = values;
  if (present[12] && decemberFlag) stored[12] = EncodeStockFlag(stored[12]);
  if (present[0] && openingFlag_) stored[0] = EncodeStockFlag(stored[0]);

  DbRef ref;
  dao::CdbWorkspace ws = GetDbEngine().DefaultWorkspace();
  bool begun = false;
  try {
    OpenFirmDatabase(ref, firmId_);
    ws.BeginTrans();
    begun = true;
    std::array<bool, kSlots> done{};
    dao::CdbRecordset rs = OpenAtYear(*ref.GetDatabase(), year_);
    while (!rs.GetEOF()) {
      std::int16_t rok = 0, miesiac = 0;
      ReadFieldAsShort(rs, "rok", &rok);
      ReadFieldAsShort(rs, "miesiac", &miesiac);
      if (rok > year_) break;
      const int slot = SlotOfRow(year_, rok, miesiac);
      if (slot >= 0 && slot < kSlots) {
        const auto s = static_cast<std::size_t>(slot);
        if (present[s]) {
          CAmount old;
          GetAmountField(rs, "wartosc", old);
          if (!(old == stored[s])) {
            rs.Edit();
            WriteFieldAmount(rs, "wartosc", &stored[s]);
            rs.Update();
          }
          done[s] = true;
        } else {
          rs.Delete();
        }
      }
      rs.MoveNext();
    }
    for (int slot = 0; slot < kSlots; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      if (!present[s] || done[s]) continue;
      rs.AddNew();
      SetFieldShort(rs, "rok", slot == 0 ? year_ - 1 : year_);
      SetFieldShort(rs, "miesiac", slot == 0 ? 12 : slot);
      WriteFieldAmount(rs, "wartosc", &stored[s]);
      rs.Update();
    }
    rs.Close();
    ws.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (begun) {
      try {
        if (ws.GetTransactionLevel() > 0) ws.Rollback();
      } catch (const dao::CdbException&) {
        // Nothing more can be undone.
      }
    }
    ShowDaoError(e);
    return false;
  }
  present_ = present;
  for (int slot = 0; slot < kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    values_[s] = present[s] ? values[s] : CAmount();
  }
  decemberFlag_ = decemberFlag;
  return true;
}

bool LoadBookStockTakes(std::int32_t firmId, int year, FirmStockTakes& out) {
  out = FirmStockTakes();
  StockTakeSet set;
  set.Init(firmId, year);
  if (!set.Load()) return false;
  bool later = false;
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    out.present[static_cast<std::size_t>(slot)] = set.HasEntry(slot);
    out.values[static_cast<std::size_t>(slot)] = set.GetValue(slot);
    later = later || (slot > 0 && set.HasEntry(slot));
  }
  out.decemberFlag = set.DecemberFlag();
  if (!later && !out.present[0]) return true;
  FirmRecord firm;
  if (!firm.Load(firmId)) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONSTOP);
    return false;
  }
  const PackedDate start = firm.StartDate();
  if (start == 0 || PackedYear(start) != year) return true;
  // The stocktaking at the start of the business (§ 27 ust. 1): at the end
  // of the month before it, or at the end of its first month when the
  // business began on that month's last day.
  const int startMonth = PackedMonth(start);
  const bool lastDay = PackedDay(start) == DaysInMonth(year, startMonth);
  const int startSlot = lastDay ? startMonth : startMonth - 1;
  int opening = -1;
  for (int slot = startSlot; slot >= 0 && opening < 0; --slot)
    if (out.present[static_cast<std::size_t>(slot)]) opening = slot;
  if (opening >= 0) {
    // It opens the year; none typed before it counts.
    out.values[0] = out.values[static_cast<std::size_t>(opening)];
    out.present[0] = true;
    for (int slot = 1; slot <= startSlot; ++slot) {
      out.present[static_cast<std::size_t>(slot)] = false;
      out.values[static_cast<std::size_t>(slot)] = CAmount();
    }
    out.openingSlot = opening;
  } else if (later) {
    out.present[0] = out.openingAssumed = true;
  }
  return true;
}

void GetStockTakeRange(std::int32_t firmId, int year, int firstMonth, int lastMonth,
                       CAmount& opening, CAmount& closing) {
  FirmStockTakes stock;
  LoadBookStockTakes(firmId, year, stock);
  FindStockOpeningClosing(stock.present, stock.values, firstMonth, lastMonth, opening, closing);
}

void InstallStockTakeReader() { SetStockTakeReader(LoadBookStockTakes); }
