#pragma once

#include <QString>
#include <QUrl>

// The Help menu's feature-request mail.
namespace Support {

// The support address this build was configured with (QV_SUPPORT_ADDRESS).
QString address();

// A mail link to `address` with a subject and a body that ends with the app's version; the
// plain "mailto:" link of the address when the parts do not make a valid link.
QUrl featureRequestURL(const QString& address, const QString& version);
// The same for this build's address and the running application's version.
QUrl featureRequestURL();

} // namespace Support
