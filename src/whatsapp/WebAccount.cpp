#include "whatsapp/WebAccount.h"

#include <QSettings>

namespace WebAccount {

namespace {

const QString businessKey = QStringLiteral("web/business");

// The app's WhatsApp settings, under the program's name in the user's configuration folder.
QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillon-vanta"),
                     QStringLiteral("whatsapp"));
}

} // namespace

bool isBusiness()
{
    return settings().value(businessKey, false).toBool();
}

void setBusiness(bool business)
{
    QSettings stored = settings();
    stored.setValue(businessKey, business);
    stored.sync();
}

} // namespace WebAccount
