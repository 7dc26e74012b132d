#pragma once
// The watchdog's reading of the upload page: a page for a valid account key carries the link
// "sxwj.php?zh=KEY\""; the page the service sends for a key that was signed in elsewhere does
// not, and the cut taken without that link then lands on its document type line.
#include <string>
#include <string_view>

namespace yz {

inline constexpr std::string_view kSessionLinkMarker = "sxwj.php?zh=";
inline constexpr std::string_view kSessionLinkEnd = "\"";
// Bytes 11 up to the next quote of "<!DOCTYPE html PUBLIC \"..." when the link is missing.
inline constexpr std::string_view kSignedInElsewhereCut = "CTYPE html PUBLIC ";
inline constexpr const char* kSignedInElsewhereMessage = "您的帐号已在其它地方登录，软件即将退出……";

// True only for a page without the link whose cut is exactly the signed-in-elsewhere value; an
// empty, short or otherwise unexpected page keeps the program running.
bool SignedInElsewhere(std::string_view page);

// ServiceBase() + "/sc/index1.php?zh=" + key.
std::string SessionPageAddress(const std::string& accountKey);

// Reads the upload page for the key and decides. No key (not signed in yet): no request, false.
bool CheckSession(const std::string& accountKey);

}  // namespace yz
