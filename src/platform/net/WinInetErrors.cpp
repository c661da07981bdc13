// The WinINet numbers behind each transfer failure, in one table.
#include "platform/net/HttpTransfer.h"

#include <utility>

namespace vek::net {

// Turns a transfer failure into its WinINet number by walking a fixed table from the top and
// returning the number of the first row that matches. NetFailure::Timeout, for example, matches
// the sixth row and gives 12002. It keeps no state between calls.
int WinInetErrorOf(NetFailure failure) {
    // The lookup compares values and never indexes by them, so the rows need not follow the enum's
    // order; a failure listed twice would get its first row's number.
    static constexpr std::pair<NetFailure, int> kTable[] = {
        {NetFailure::None, 0},
        {NetFailure::InvalidUrl, 12005},            // ERROR_INTERNET_INVALID_URL
        {NetFailure::UnsupportedScheme, 12006},     // ERROR_INTERNET_UNRECOGNIZED_SCHEME
        {NetFailure::NameNotResolved, 12007},       // ERROR_INTERNET_NAME_NOT_RESOLVED
        {NetFailure::CannotConnect, 12029},         // ERROR_INTERNET_CANNOT_CONNECT
        {NetFailure::Timeout, 12002},               // ERROR_INTERNET_TIMEOUT
        {NetFailure::CertificateUntrusted, 12045},  // ERROR_INTERNET_INVALID_CA
        {NetFailure::CertificateWrongHost, 12038},  // ERROR_INTERNET_SEC_CERT_CN_INVALID
        {NetFailure::CertificateExpired, 12037},    // ERROR_INTERNET_SEC_CERT_DATE_INVALID
        {NetFailure::TlsFailure, 12157},            // ERROR_INTERNET_SECURITY_CHANNEL_ERROR
        {NetFailure::TooManyRedirects, 12156},      // ERROR_HTTP_REDIRECT_FAILED
        {NetFailure::RedirectRefused, 12040},       // ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR
        {NetFailure::ConnectionAborted, 12030},     // ERROR_INTERNET_CONNECTION_ABORTED
        {NetFailure::Internal, 12004},              // ERROR_INTERNET_INTERNAL_ERROR
    };
    for (const auto& [f, number] : kTable) {
        if (f == failure) return number;
    }
    // A failure without a row gets the same number as Internal, so callers cannot tell the two
    // apart.
    return 12004;
}

}  // namespace vek::net
