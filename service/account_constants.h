#pragma once
// Texts of the account centre that the client also knows: the statistics page shows
// kNoVipMarker only to accounts without VIP (the client tests for it), and kSupportQq is the
// support contact number that both the service's pages and the client's texts show.
namespace yz::service {

inline constexpr const char* kNoVipMarker = "您还没有开通VIP会员";
inline constexpr const char* kSupportQq = "3200158866";

}  // namespace yz::service
