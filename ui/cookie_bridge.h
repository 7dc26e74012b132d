#pragma once
// Joins the process-wide cookie store with the cookie store of the embedded browsers (the
// default web engine profile) in both directions: cookies the requests store are pushed into the
// browsers, cookies the browsers set or drop go into the process store.
#include <QNetworkCookie>

#include "net/cookie_store.h"

namespace yz {

// Window thread, once; later calls do nothing.
void InstallCookieBridge();

// The conversions, in both directions (host-only cookies; a leading dot of a domain dropped).
QNetworkCookie ToNetworkCookie(const Cookie& cookie);
Cookie FromNetworkCookie(const QNetworkCookie& cookie, const QString& fallbackHost);

}  // namespace yz
