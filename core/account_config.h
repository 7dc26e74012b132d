#pragma once
// Design-time values of the account centre that the service's pages share: the text its
// statistics page shows only to accounts without VIP, and the support contact number shown in
// the VIP label and the payout instructions. UTF-8.
namespace yz {

inline constexpr const char* kNoVipMarker = "您还没有开通VIP会员";
inline constexpr const char* kSupportQq = "3200158866";

}  // namespace yz
