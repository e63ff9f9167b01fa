#pragma once

#include "platform/Accessibility.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

// One run of the GTK chat application of tests/fixtures, in the private desktop session that
// tests/platform/a11y-session provides. It is started as a desktop launcher starts an
// application (naming its desktop file in GIO_LAUNCHED_DESKTOP_FILE), and it records every
// message it sends.
class ChatFixture {
public:
    // `arguments` are the fixture's options (--chat, --open, --draft, …).
    explicit ChatFixture(QStringList arguments,
                         QString appId = QStringLiteral("net.whatsapp.WhatsApp"));
    ~ChatFixture();
    ChatFixture(const ChatFixture&) = delete;
    ChatFixture& operator=(const ChatFixture&) = delete;

    // Starts it and waits until its window shows on the accessibility bus.
    bool start(Accessibility& accessibility);
    void stop();
    qint32 pid() const;

    // The messages it sent, as (chat, text), in order.
    QList<std::pair<QString, QString>> sent() const;

    // Makes the fixture the handler of "whatsapp:" links for this session (desktop file in
    // XDG_DATA_HOME, default in XDG_CONFIG_HOME's mimeapps.list).
    static bool registerLinkHandler();

private:
    QString m_appId;
    QStringList m_arguments;
    QTemporaryDir m_folder;
    QProcess m_process;
};
