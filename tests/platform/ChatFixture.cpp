/*
 * Launches the chat program as a child process tied to the object's lifetime and reads back what
 * it sent from a file. start() passes the child a record file inside the object's temporary
 * folder, and sent() parses that same file, so the messages can still be read after stop() while
 * the object lives. registerLinkHandler() belongs to no single run: it writes into the session's
 * XDG directories.
 */
#include "ChatFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

QString desktopFile(const QString& appId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/applications/") + appId + QStringLiteral(".desktop");
}

// The parent folder is made first because QFile creates no directories. A failed open or a short
// write gives false.
bool write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

ChatFixture::ChatFixture(QStringList arguments, QString appId)
    : m_appId(std::move(appId)), m_arguments(std::move(arguments))
{}

ChatFixture::~ChatFixture()
{
    stop();
}

bool ChatFixture::registerLinkHandler()
{
    QFile generated(QStringLiteral(QV_CHAT_FIXTURE_DESKTOP));
    if (!generated.open(QIODevice::ReadOnly))
        return false;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The handler entry is written only once the desktop file it names is in place. mimeapps.list
    // is replaced whole, so earlier defaults in it are gone.
    return write(desktopFile(QStringLiteral("net.whatsapp.WhatsApp")), generated.readAll()) &&
           write(config + QStringLiteral("/mimeapps.list"),
                 "[Default Applications]\n"
                 "x-scheme-handler/whatsapp=net.whatsapp.WhatsApp.desktop\n");
}

bool ChatFixture::start(Accessibility& accessibility)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Has to be set before the process starts, since a child takes its environment at launch.
    environment.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), desktopFile(m_appId));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(QV_CHAT_FIXTURE),
                    QStringList{QStringLiteral("--app-id"), m_appId, QStringLiteral("--record"),
                                m_folder.filePath(QStringLiteral("sent"))} +
                        m_arguments);
    if (!m_process.waitForStarted())
        return false;
    // Up when its window (the application's first child) answers.
    return QTest::qWaitFor(
        [&] {
            // Looked up afresh at each poll, because the application may not be on the bus yet.
            const ElementRef app = accessibility.applicationElement(pid(), 1.0);
            const auto windows = accessibility.elements(app, QStringLiteral("AXChildren"));
            return windows && !windows->isEmpty();
        },
        10000);
}

void ChatFixture::stop()
{
    // A second stop(), such as the destructor's after an explicit one, ends here.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Also waits after a kill, so that the QProcess is not destroyed while its child still runs.
    m_process.waitForFinished();
}

qint32 ChatFixture::pid() const
{
    return qint32(m_process.processId());
}

QList<std::pair<QString, QString>> ChatFixture::sent() const
{
    QFile file(m_folder.filePath(QStringLiteral("sent")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "A NUL hi NUL" splits into "A", "hi" and "": the loop takes the pair at 0 and stops at 2, as
    // 3 < 3 is false. An empty file gives one empty field and no pair.
    const QList<QByteArray> fields = file.readAll().split('\0');
    QList<std::pair<QString, QString>> messages;
    // Each message is "chat NUL text NUL": the split leaves one empty field at the end.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        messages.append({QString::fromUtf8(fields[i]), QString::fromUtf8(fields[i + 1])});
    return messages;
}
