/*
 * Builds the user agent from the product name and its web address.
 */
#include "platform/browser/browser_identity.h"

QString BrowserUserAgent()
{
    return QStringLiteral("Pagewright (") + QLatin1String(kProductWebAddress) + QLatin1Char(')');
}
