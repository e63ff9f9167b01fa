#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class QDBusMessage;
class QEventLoop;

// The clipboard of a remote desktop session through the desktop portal's Clipboard interface
// (xdg-desktop-portal 1.17 and later): text put there and pasted with Ctrl+V arrives whole,
// whatever the keyboard layout lacks (accents, €, emoji), where keys would lose it.
//
// It is asked for on the session before it starts; the user's answer to the portal's dialog
// covers it. A paste owns the clipboard for as long as the browser reads it; then the clipboard
// gets back the text it held before, so that the user's own copy survives a send, and when it
// held nothing that we can give back, the message is no longer handed to anyone who asks (a
// clipboard manager, a later paste). Lives on the thread that types: the portal's requests
// for the text are answered from its event loop.
class PortalClipboard : public QObject {
    Q_OBJECT

public:
    explicit PortalClipboard(QDBusConnection bus);
    ~PortalClipboard() override;

    // Whether the portal has the interface at all; asked once.
    bool offered();
    // Asks for the clipboard on a session not yet started.
    bool request(const QString& session);
    // What the session's Start answered.
    void started(bool enabled) { m_enabled = enabled && !m_session.isEmpty(); }
    bool enabled() const { return m_enabled; }

    // Offers `text` as the clipboard's content, calls `pressPaste` (the keys of Ctrl+V) and
    // serves the reads that follow until they stop. False when the keys failed or nothing read
    // the text in time: then it is unknown whether it arrived, and the caller reads back.
    bool paste(const QString& text, const std::function<bool()>& pressPaste);

private Q_SLOTS:
    void transfer(const QDBusMessage& message);
    void ownerChanged(const QDBusMessage& message);

private:
    bool setSelection();
    std::optional<QByteArray> currentText();
    void serveFor(int ms);
    void answer(uint serial, const QString& mimeType);
    bool connectSignals();

    QDBusConnection m_bus;
    QString m_session;
    std::optional<uint> m_version;
    bool m_enabled = false;
    // What reads of our selection get; absent once nothing may be handed out.
    std::optional<QByteArray> m_serving;
    // The types the clipboard's owner offered last, when it was not us.
    QStringList m_othersTypes;
    int m_reads = 0;
    QEventLoop* m_waiting = nullptr;
};
