#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariantList>

namespace Support {

// The calls of `method` that a python-dbusmock service recorded (its org.freedesktop.DBus.Mock
// interface at `path`), oldest first, each with its arguments; none when it does not answer.
QList<QVariantList> mockCalls(const QDBusConnection& bus, const QString& service,
                              const QString& path, const QString& method);

} // namespace Support
