#include "fixedassets/assets/assetstore.h"

#include <functional>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "documents/record/doctables.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/annexrates.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/recalc.h"
#include "platform/dao/daoconst.h"

namespace dao = platform::dao;

namespace {

// False after the message: what the store does not take.
bool Refuse(const std::string& message) {
  MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// What a change refuses of the stored asset, thrown from within its
// transaction and shown once the transaction has ended: no lock waits for
// the user.
struct Refused {
  std::string message;
};

// Runs a change of an asset (giving the asset's ID) and the asset's
// recalculation as one transaction; the change's refusal (Refused), the
// designed message for a duplicate key, the database's for anything else.
bool InAssetTransaction(dao::CdbDatabase& db, unsigned duplicateMessage,
                        const std::function<std::int32_t()>& change,
                        dao::CdbRecordset* editing = nullptr) {
  try {
    DocTransaction transaction;
    db.LockForWriting();
    // Read under the lock, as the asset's rows are (RecalculateAsset).
    SuspensionList suspensions;
    if (!suspensions.LoadFromDatabase(db)) return false;
    RecalculateAssetRows(db, change(), suspensions);
    transaction.Commit();
    return true;
  } catch (const Refused& r) {
    return Refuse(r.message);
  } catch (const dao::CdbException& e) {
    if (editing && editing->IsOpen() && editing->GetEditMode() != dao::dbEditNone) {
      try {
        editing->CancelUpdate();
      } catch (const dao::CdbException&) {
        // The recordset is read anew by its window.
      }
    }
    if (duplicateMessage && e.Number() == dao::err::kDuplicateKey)
      MsgBoxId(duplicateMessage, MB_OK | MB_ICONEXCLAMATION);
    else
      ShowDaoError(e);
    return false;
  }
}

// The asset's row in a table recordset, for editing; 3021 when it is gone.
dao::CdbRecordset SeekAsset(dao::CdbDatabase& db, std::int32_t id) {
  dao::CdbRecordset rs = db.OpenRecordset("Srodek", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {dao::Variant(id)});
  if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kNoCurrentRecord, "Srodek");
  return rs;
}

bool ValueAccepted(const AssetRow& a) {
  return InitialValueAccepted(a.initialValue) || Refuse(kInitialValueRefused);
}

bool MethodAccepted(bool degressive, const std::string& krst) {
  if (!degressive) return true;
  const std::string refusal = DegressiveRefusal(krst);
  return refusal.empty() || Refuse(refusal);
}

// MethodAccepted within a change (Refused).
void RequireMethod(bool degressive, const std::string& krst) {
  if (degressive)
    if (std::string refusal = DegressiveRefusal(krst); !refusal.empty()) throw Refused{std::move(refusal)};
}

bool RatesAccepted(std::span<const CRokItem> conditions) {
  for (const CRokItem& c : conditions)
    if (c.computed && !RateWithinWhole(c.rate)) return Refuse(LoadStringId(59399));
  return true;
}

std::string StoredKst(const dao::CdbRecordset& rs) {
  std::string krst;
  TextFromVariant(rs.FieldValue("KRST"), krst);
  return krst;
}

void SetDate(dao::CdbRecordset& rs, const char* field, PackedDate date) {
  rs.SetField(field, DateVariant(date));
}

void WriteData(dao::CdbRecordset& rs, const AssetRow& a) {
  SetFieldLong(rs, "Lp", a.lp);
  rs.SetField("KRST", TextToVariantOrNull(a.krst));
  rs.SetField("okreslenie", TextToVariantOrNull(a.description));
  SetDate(rs, "data_przyj", a.accepted);
  WriteFieldAmount(rs, "wart_pocz", &a.initialValue);
  WriteFieldAmount(rs, "grant", &a.grant);
  WriteFieldBool(rs, "grant_rel", a.grantIsPercent);
  rs.SetField("grant_descr", TextToVariantOrNull(a.grantDescription));
  WriteFieldAmount(rs, "prev_odpis", &a.priorWriteOffs);
  rs.SetField("dok_nabycia", dao::Variant(a.document));
  SetDate(rs, "data_nabycia", a.acquired);
  SetFieldByte(rs, "naped", a.drive);
}

// An improvement's days within the asset's, within a change (Refused):
// accepted, not before the asset's acceptance nor after its liquidation,
// acquired not after it.
void RequireImprovementWithinAsset(dao::CdbDatabase& db, std::int32_t assetId, const ImprovementRow& row) {
  if (row.accepted == 0) throw Refused{LoadStringId(59394)};
  const dao::CdbRecordset rs = SeekAsset(db, assetId);
  const PackedDate accepted = PackedFromVariant(rs.FieldValue("data_przyj"));
  const PackedDate liquidated =
      ShortFromVariant(rs.FieldValue("likwid")) != 0 ? PackedFromVariant(rs.FieldValue("data_likwid")) : 0;
  if (row.accepted < accepted) throw Refused{FormatStringId(59395, {FormatPackedDate(accepted)})};
  if (liquidated != 0 && row.accepted > liquidated)
    throw Refused{FormatStringId(59396, {FormatPackedDate(liquidated)})};
  if (row.acquired != 0 && row.acquired > row.accepted) throw Refused{LoadStringId(59397)};
}

void WriteImprovement(dao::CdbRecordset& rs, std::int32_t assetId, const ImprovementRow& row) {
  SetFieldLong(rs, "STID", assetId);
  SetDate(rs, "data_przyj", row.accepted);
  WriteFieldAmount(rs, "wartosc", &row.value);
  rs.SetField("opis", TextToVariantOrNull(row.description));
  rs.SetField("dok_nabycia", dao::Variant(row.document));
  SetDate(rs, "data_nabycia", row.acquired);
}

}  // namespace

std::int32_t ProposeAssetNumber(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Srodek", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("lp");
  if (rs.GetEOF() && rs.GetBOF()) return 1;
  rs.MoveLast();
  return LongFromVariant(rs.FieldValue("Lp")) + 1;
}

bool StoreNewAsset(dao::CdbDatabase& db, const AssetRow& a, std::int32_t rate,
                   std::int32_t coefficient, std::int32_t* newId) {
  if (!ValueAccepted(a) || !MethodAccepted(a.Method() == AssetMethod::Degressive, a.krst)) return false;
  CRokItem first;
  first.rate = rate;
  if (a.HasPlan() && !RatesAccepted({&first, 1})) return false;
  std::int32_t id = 0;
  const bool stored = InAssetTransaction(db, 59406, [&] {
    dao::CdbRecordset rs = db.OpenRecordset("Srodek", dao::dbOpenTable);
    rs.AddNew();
    WriteData(rs, a);
    WriteFieldBool(rs, "spare8", a.notAmortised);
    WriteFieldBool(rs, "jednoraz", a.oneOff);
    WriteFieldBool(rs, "degres", a.degressive);
    WriteFieldAmount(rs, "wart_zakt_0", &a.updatedValue1997);
    WriteFieldAmount(rs, "odpisy_zakt_0", &a.writeOffsBefore1997);
    SetFieldShort(rs, "likwid", 0);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    id = LongFromVariant(rs.FieldValue("ID"));
    if (a.HasPlan()) {
      const int year = a.AcceptedBefore1997() ? 1997 : PackedYear(a.accepted);
      db.Execute(
          "INSERT INTO WarunkiAmort (STID, rok, stawka, wsp, odpis, odpis_wylicz, sezon) "
          "VALUES (?, ?, ?, ?, 0, -1, 4095)",
          dao::dbFailOnError,
          {dao::Variant(id), dao::Variant(static_cast<std::int16_t>(year)),
           dao::Variant(RateToStored(rate)), dao::Variant(CoefficientToStored(coefficient))});
    }
    return id;
  });
  if (!stored) return false;
  if (newId) *newId = id;
  return true;
}

bool SaveAssetData(dao::CdbDatabase& db, std::int32_t id, const AssetRow& data) {
  if (!ValueAccepted(data)) return false;
  return InAssetTransaction(db, 59406, [&] {
    dao::CdbRecordset rs = SeekAsset(db, id);
    // A degressive asset keeps a KŚT the method is for.
    RequireMethod(BoolFromVariant(rs.FieldValue("degres")) && !BoolFromVariant(rs.FieldValue("spare8")) &&
                      !BoolFromVariant(rs.FieldValue("jednoraz")),
                  data.krst);
    rs.Edit();
    WriteData(rs, data);
    if (!data.AcceptedBefore1997()) {
      const CAmount zero;
      WriteFieldAmount(rs, "wart_zakt_0", &zero);
      WriteFieldAmount(rs, "odpisy_zakt_0", &zero);
    }
    rs.Update();
    return id;
  });
}

bool SaveAssetPlan(dao::CdbDatabase& db, std::int32_t id, CAmount updatedValue1997,
                   CAmount writeOffsBefore1997, std::span<const CRokItem> conditions,
                   bool degressive) {
  if (!RatesAccepted(conditions)) return false;
  return InAssetTransaction(db, 59402, [&] {
    dao::CdbRecordset rs = SeekAsset(db, id);
    RequireMethod(degressive, StoredKst(rs));
    rs.Edit();
    WriteFieldAmount(rs, "wart_zakt_0", &updatedValue1997);
    WriteFieldAmount(rs, "odpisy_zakt_0", &writeOffsBefore1997);
    WriteFieldBool(rs, "degres", degressive);
    rs.Update();
    db.Execute("DELETE FROM WarunkiAmort WHERE STID = ?", dao::dbFailOnError, {dao::Variant(id)});
    dao::CdbRecordset rows = db.OpenRecordset("WarunkiAmort", dao::dbOpenTable);
    for (const CRokItem& c : conditions) {
      rows.AddNew();
      SetFieldLong(rows, "STID", id);
      SetFieldInt16(rows, "rok", c.year);
      WriteFieldBool(rows, "odpis_wylicz", c.computed);
      SetFieldDouble(rows, "stawka", RateToStored(c.rate));
      SetFieldDouble(rows, "wsp", CoefficientToStored(c.coefficient));
      WriteFieldAmount(rows, "odpis", &c.fixedWriteOff);
      SetFieldShort(rows, "sezon", c.months);
      rows.Update();
    }
    return id;
  });
}

bool SetAssetMethod(dao::CdbDatabase& db, std::int32_t id, AssetMethod method) {
  return InAssetTransaction(db, 0, [&] {
    dao::CdbRecordset rs = SeekAsset(db, id);
    RequireMethod(method == AssetMethod::Degressive, StoredKst(rs));
    rs.Edit();
    WriteFieldBool(rs, "spare8", method == AssetMethod::NotAmortised);
    if (method != AssetMethod::NotAmortised)
      WriteFieldBool(rs, "jednoraz", method == AssetMethod::OneOff);
    if (method == AssetMethod::Linear || method == AssetMethod::Degressive)
      WriteFieldBool(rs, "degres", method == AssetMethod::Degressive);
    rs.Update();
    return id;
  });
}

bool LiquidateAsset(dao::CdbDatabase& db, std::int32_t id, PackedDate date,
                    const std::string& description, bool sale) {
  return InAssetTransaction(db, 0, [&] {
    dao::CdbRecordset rs = SeekAsset(db, id);
    rs.Edit();
    SetFieldShort(rs, "likwid", 1);
    SetDate(rs, "data_likwid", date);
    rs.SetField("opis_likwid", TextToVariantOrNull(description));
    WriteFieldBool(rs, "zbycie", sale);
    rs.Update();
    return id;
  });
}

bool CancelAssetLiquidation(dao::CdbDatabase& db, std::int32_t id) {
  return InAssetTransaction(db, 0, [&] {
    dao::CdbRecordset rs = SeekAsset(db, id);
    rs.Edit();
    SetFieldShort(rs, "likwid", 0);
    rs.SetField("data_likwid", dao::Variant::Null());
    rs.SetField("opis_likwid", dao::Variant::Null());
    WriteFieldBool(rs, "zbycie", false);
    rs.Update();
    return id;
  });
}

bool DeleteAsset(dao::CdbDatabase& db, std::int32_t id) {
  try {
    DocTransaction transaction;
    db.LockForWriting();
    SeekAsset(db, id).Delete();
    // The improvements and conditions go with the asset (no relation keeps
    // them together).
    db.Execute("DELETE FROM Ulepsz WHERE STID = ?", dao::dbFailOnError, {dao::Variant(id)});
    db.Execute("DELETE FROM WarunkiAmort WHERE STID = ?", dao::dbFailOnError, {dao::Variant(id)});
    transaction.Commit();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool SaveAssetAnnotations(dao::CdbDatabase& db, std::int32_t id, const std::string& text) {
  try {
    DocTransaction transaction;
    db.LockForWriting();
    dao::CdbRecordset rs = SeekAsset(db, id);
    rs.Edit();
    rs.SetField("adnotacje", TextToVariantOrNull(text));
    rs.Update();
    transaction.Commit();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

std::string ReadAssetAnnotations(dao::CdbDatabase& db, std::int32_t id) {
  dao::CdbRecordset rs = db.OpenRecordset("SELECT adnotacje FROM Srodek WHERE ID = ?",
                                          dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant(id)});
  std::string text;
  if (!rs.GetEOF()) TextFromVariant(rs.FieldValue(0), text);
  return text;
}

ImprovementRow ReadImprovementRow(const dao::CdbRecordset& rs) {
  ImprovementRow row;
  row.accepted = PackedFromVariant(rs.FieldValue("data_przyj"));
  row.value = AmountFromVariant(rs.FieldValue("wartosc"));
  TextFromVariant(rs.FieldValue("opis"), row.description);
  TextFromVariant(rs.FieldValue("dok_nabycia"), row.document);
  row.acquired = PackedFromVariant(rs.FieldValue("data_nabycia"));
  return row;
}

bool AddImprovement(dao::CdbDatabase& db, dao::CdbRecordset& rs, std::int32_t assetId,
                    const ImprovementRow& row) {
  return InAssetTransaction(
      db, 0,
      [&] {
        RequireImprovementWithinAsset(db, assetId, row);
        rs.AddNew();
        WriteImprovement(rs, assetId, row);
        rs.Update();
        return assetId;
      },
      &rs);
}

bool EditImprovement(dao::CdbDatabase& db, dao::CdbRecordset& rs, std::int32_t assetId,
                     const ImprovementRow& row) {
  return InAssetTransaction(
      db, 0,
      [&] {
        RequireImprovementWithinAsset(db, assetId, row);
        rs.Edit();
        WriteImprovement(rs, assetId, row);
        rs.Update();
        return assetId;
      },
      &rs);
}

bool DeleteImprovement(dao::CdbDatabase& db, dao::CdbRecordset& rs, std::int32_t assetId) {
  return InAssetTransaction(
      db, 0,
      [&] {
        rs.Delete();
        return assetId;
      },
      &rs);
}

dao::CdbRecordset OpenImprovements(dao::CdbDatabase& db, std::int32_t assetId) {
  schema::CreateMissingQueries(db, schema::FirmSchema());
  dao::CdbQueryDef query = db.OpenQueryDef("Ulepsz_STID");
  query.SetParamValue("STID", dao::Variant(assetId));
  return query.OpenRecordset(dao::dbOpenDynaset);
}

std::vector<AssetRow> ReadAssets(dao::CdbDatabase& db, const AssetCondition& condition) {
  std::vector<AssetRow> out;
  dao::CdbRecordset rs = db.OpenRecordset(AssetQuerySql(condition), dao::dbOpenForwardOnly,
                                          dao::dbReadOnly, condition.params);
  const AssetFields fields(rs);
  for (; !rs.GetEOF(); rs.MoveNext()) fields.Read(rs, out.emplace_back());
  return out;
}
