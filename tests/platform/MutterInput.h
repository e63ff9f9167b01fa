#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantList>

// The user's own keyboard and mouse, for a test to do what the user would: mutter's private
// remote desktop interface, which the app itself never uses.
class MutterInput {
public:
    // A left click at that point of the screen (1280 x 800): the pointer is pushed to the top
    // left corner first, since it moves only relative to where it is.
    bool click(double x, double y);

private:
    static QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments = {});
    bool open();
    bool move(double dx, double dy);
    bool button(bool down);
    bool notify(quint32 keysym, bool down);

    QString m_session;
};
