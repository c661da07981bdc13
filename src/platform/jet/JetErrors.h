// The Jet error numbers this layer raises in a VbError. The program's messages and its
// error handling test these numbers, so they keep the values Jet gave them.
#pragma once

#include "platform/base/VbError.h"

namespace vek::jet::err {
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kTooFewParameters = 3061;       // unknown column or parameter count
inline constexpr int kCantFindTable = 3078;          // unknown table or query
inline constexpr int kOperationInvalidWithoutIndex = 3019;
inline constexpr int kUpdateWithoutAddNewOrEdit = 3020;
inline constexpr int kNoCurrentRecord = vberr::kNoCurrentRecord;  // 3021
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kReadOnly = 3027;
inline constexpr int kInvalidPassword = 3031;
inline constexpr int kAlreadyInUse = 3045;           // locked by another user
inline constexpr int kCantOpenFile = 3051;           // no permission for the mode asked
inline constexpr int kCantOpenDatabase = vberr::kCantOpenDatabase;  // 3049, damaged or no database
inline constexpr int kUnknownFieldInExpression = 3070;
inline constexpr int kSyntaxError = vberr::kSyntaxErrorInQuery;     // 3075
inline constexpr int kSyntaxErrorInExpression = 3077;
inline constexpr int kInvalidArgument = 3001;
inline constexpr int kTableExists = 3010;
inline constexpr int kTrailingCharacters = 3142;
inline constexpr int kRecordDeleted = 3167;
inline constexpr int kDatabaseExists = 3204;
inline constexpr int kNotSupported = 3251;           // operation not supported for this type
inline constexpr int kItemNotFound = vberr::kItemNotFoundInCollection;  // 3265
inline constexpr int kFieldRequired = 3314;
inline constexpr int kObjectClosed = 3420;           // object invalid or no longer set
inline constexpr int kNotAnIndex = 3800;
inline constexpr int kTransactionError = 3034;
inline constexpr int kDiskOrNetworkError = 3043;     // a read or write the drive failed       // commit or rollback without BeginTrans
}  // namespace vek::jet::err
