/*
 * Matches whole names only: "Send message" does not match the hint "Send".
 */
#include "whatsapp/web/WebAnchors.h"

namespace WebAnchors {

bool hinted(const QStringList& hints, const QString& name)
{
    return hints.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace WebAnchors
