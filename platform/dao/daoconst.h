#pragma once

// The numbers of the database interface that callers pass and test: field
// types, attributes, recordset types and options, and the error numbers. They
// keep the values the designed code was written with.

namespace platform::dao {

// Field types.
inline constexpr short dbBoolean = 1;
inline constexpr short dbByte = 2;
inline constexpr short dbInteger = 3;
inline constexpr short dbLong = 4;
inline constexpr short dbCurrency = 5;
inline constexpr short dbSingle = 6;
inline constexpr short dbDouble = 7;
inline constexpr short dbDate = 8;
inline constexpr short dbBinary = 9;
inline constexpr short dbText = 10;
inline constexpr short dbLongBinary = 11;
inline constexpr short dbMemo = 12;

// Field attributes (dbDescending on a field of an index).
inline constexpr long dbFixedField = 0x1;
inline constexpr long dbVariableField = 0x2;
inline constexpr long dbAutoIncrField = 0x10;
inline constexpr long dbUpdatableField = 0x20;
inline constexpr long dbSystemField = 0x2000;
inline constexpr long dbDescending = 0x1;

// Table definition attributes.
inline constexpr long dbHiddenObject = 0x1;
inline constexpr long dbSystemObject = static_cast<long>(0x80000002u);

// Relation attributes.
inline constexpr long dbRelationUnique = 0x1;
inline constexpr long dbRelationDontEnforce = 0x2;
inline constexpr long dbRelationInherited = 0x4;
inline constexpr long dbRelationUpdateCascade = 0x100;
inline constexpr long dbRelationDeleteCascade = 0x1000;
inline constexpr long dbRelationLeft = 0x1000000;
inline constexpr long dbRelationRight = 0x2000000;

// Recordset types.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;
inline constexpr int dbOpenDynamic = 16;

// Recordset and Execute options.
inline constexpr int dbDenyWrite = 0x1;
inline constexpr int dbDenyRead = 0x2;
inline constexpr int dbReadOnly = 0x4;
inline constexpr int dbAppendOnly = 0x8;
inline constexpr int dbInconsistent = 0x10;
inline constexpr int dbConsistent = 0x20;
inline constexpr int dbSQLPassThrough = 0x40;
inline constexpr int dbFailOnError = 0x80;
inline constexpr int dbForwardOnly = 0x100;
inline constexpr int dbSeeChanges = 0x200;

// Lock types.
inline constexpr int dbPessimistic = 2;
inline constexpr int dbOptimistic = 3;

// Edit modes.
inline constexpr short dbEditNone = 0;
inline constexpr short dbEditInProgress = 1;
inline constexpr short dbEditAdd = 2;

// Engine idle options.
inline constexpr int dbFreeLocks = 1;
inline constexpr int dbRefreshCache = 8;

// Locale strings of database creation and compaction; the text collation is
// the Polish one whatever is given.
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";
inline constexpr const char* dbLangPolish = ";LANGID=0x0415;CP=1250;COUNTRY=0";

// Error numbers the layer raises (the low 16 bits of the exception code).
namespace err {
inline constexpr int kReserved = 3000;
inline constexpr int kInvalidArgument = 3001;
inline constexpr int kTooManyTransactions = 3003;
inline constexpr int kTableExists = 3010;
inline constexpr int kObjectExists = 3012;
inline constexpr int kNotAnIndex = 3015;
inline constexpr int kNoCurrentIndex = 3019;
inline constexpr int kUpdateWithoutEdit = 3020;
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kDiskFull = 3026;
inline constexpr int kReadOnly = 3027;
inline constexpr int kNoTransaction = 3034;
inline constexpr int kDiskError = 3043;
inline constexpr int kInvalidPath = 3044;
inline constexpr int kFileInUse = 3045;
inline constexpr int kCannotOpen = 3049;
inline constexpr int kCannotLock = 3050;
// The same number: a damaged database, a file that cannot be read or a
// stored value its field cannot hold.
inline constexpr int kDamaged = kCannotOpen;
inline constexpr int kIndexNull = 3058;
inline constexpr int kTooFewParameters = 3061;
inline constexpr int kSelectNotExecutable = 3065;
inline constexpr int kSyntaxError = 3075;
inline constexpr int kNoSuchTable = 3078;
inline constexpr int kInvalidName = 3125;
inline constexpr int kBadBookmark = 3159;
inline constexpr int kFieldTooSmall = 3163;
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kLockedOnSave = 3186;
inline constexpr int kFieldDefinedTwice = 3191;
inline constexpr int kDatabaseInUse = 3196;
inline constexpr int kDataChanged = 3197;
inline constexpr int kRelatedRecords = 3200;
inline constexpr int kRelatedRecordRequired = 3201;
inline constexpr int kDatabaseExists = 3204;
inline constexpr int kInvalidOperation = 3219;
inline constexpr int kNotSupported = 3251;
inline constexpr int kLockedOnUpdate = 3260;
inline constexpr int kNoFieldDefined = 3264;
inline constexpr int kItemNotFound = 3265;
inline constexpr int kPropertyNotFound = 3270;
inline constexpr int kFieldInIndex = 3280;
inline constexpr int kPrimaryKeyExists = 3283;
inline constexpr int kIndexExists = 3284;
inline constexpr int kFieldInRelation = 3303;
inline constexpr int kRequired = 3314;
inline constexpr int kZeroLength = 3315;
inline constexpr int kValidationRule = 3317;
inline constexpr int kUnrecognizedFormat = 3343;
inline constexpr int kNumericOverflow = 3349;
inline constexpr int kAlreadyInCollection = 3367;
inline constexpr int kObjectInvalid = 3420;
inline constexpr int kConversion = 3421;
}  // namespace err

}  // namespace platform::dao
