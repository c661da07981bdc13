// The one error type that crosses a layer boundary. Platform layers and code that
// raises errors the old way throw it; the failure protocol of the program catches it,
// so the error numbers the program's messages rely on (6, 9, 438, 15000, ...) arrive
// unchanged.
#pragma once

#include <stdexcept>
#include <string>

namespace vek {

class VbError : public std::runtime_error {
public:
    VbError(int number, std::string source, std::string description)
        : std::runtime_error(description),
          number(number),
          source(std::move(source)),
          description(std::move(description)) {}

    int number;
    std::string source;
    std::string description;
};

// Error numbers the layers raise, with the meaning the old runtime gave them.
namespace vberr {
inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidPropertyValue = 380;
inline constexpr int kCantShowNonModalWhenModal = 401;
inline constexpr int kObjectDoesNotSupport = 438;   // unknown member asked by name
inline constexpr int kPrinterError = 482;
inline constexpr int kInvalidPicture = 481;
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kCantOpenDatabase = 3049;      // damaged or not a database
inline constexpr int kSyntaxErrorInQuery = 3075;
inline constexpr int kItemNotFoundInCollection = 3265;
inline constexpr int kRichTextRefused = 15000;      // object or picture the text engine refuses
}  // namespace vberr

}  // namespace vek
