#include "store/PlanStore.h"

#include "platform/SystemClock.h"
#include "store/DataFolder.h"
#include "store/DurableFile.h"
#include "store/PlanFile.h"
#include "store/RegularFile.h"

#include <cmath>
#include <cstdio>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

namespace {

// Only a regular file is read: a folder cannot be, a pipe would block the start and a device
// never end.
std::optional<QByteArray> readWhole(const QString& path)
{
    RegularFile::Read read = RegularFile::read(path, PlanFile::sizeLimit);
    if (auto* bytes = std::get_if<QByteArray>(&read))
        return std::move(*bytes);
    return std::nullopt;
}

// "plan.json.unreadable-20250301T090000Z", with a counter should that name be taken.
QString asideName(const QString& path)
{
    const double unixSeconds = SystemClock::shared().now().unixSeconds();
    const QDateTime now =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(unixSeconds)), QTimeZone::utc());
    const QString stem = path + QStringLiteral(".unreadable-") +
                         now.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

} // namespace

PlanStore::PlanStore(std::optional<QString> folder, QObject* parent) : QObject(parent)
{
    const QString path = folder ? *folder : DataFolder::resolve();
    // A folder that cannot be made shows later as saves that fail, which stay silent.
    QDir().mkpath(path.isEmpty() ? QStringLiteral(".") : path);
    m_url = QDir(path).absoluteFilePath(QStringLiteral("plan.json"));
    DurableFile::removeLeftovers(m_url);
    load();
}

void PlanStore::setMessages(QList<PlannedMessage> messages)
{
    Q_EMIT messagesAboutToChange();
    m_messages = std::move(messages);
    save();
    Q_EMIT messagesChanged();
}

void PlanStore::setLog(QList<LogEntry> log)
{
    Q_EMIT logAboutToChange();
    m_log = std::move(log);
    save();
    Q_EMIT logChanged();
}

void PlanStore::load()
{
    // No file (or a dangling link) is a fresh start: nothing is read and nothing written.
    const QFileInfo file(m_url);
    if (!file.exists())
        return;
    const auto bytes = readWhole(m_url);
    auto decoded = bytes ? std::optional(PlanFile::decode(*bytes)) : std::nullopt;
    auto* saved = decoded ? std::get_if<PlanFile::Saved>(&*decoded) : nullptr;
    if (!saved) {
        // Moved now, so that the name the window gives is the file's.
        m_unreadable = true;
        setAside();
        return;
    }
    m_messages = std::move(saved->messages);
    // Two messages with one id (a hand-edited or merged file) would share one claim, and the
    // second would go out again at every tick.
    renewRepeatedIds(m_messages);
    m_log = std::move(saved->log);
    // Rewrites the file in the current form, the log trimmed to what the file keeps.
    save();
}

bool PlanStore::setAside()
{
    const QString to = asideName(m_url);
    // A plain rename: it moves a folder or an unreadable file as well, and never copies.
    const bool moved =
        std::rename(QFile::encodeName(m_url).constData(), QFile::encodeName(to).constData()) == 0;
    m_unreadable = !moved && QFileInfo::exists(m_url);
    // Where the file is now: aside, or still in its place until a later save moves it.
    std::optional<QString> keptAs = moved ? std::optional(to) : std::nullopt;
    if (m_unreadable)
        keptAs = m_url;
    if (keptAs != m_keptAs) {
        m_keptAs = std::move(keptAs);
        Q_EMIT unreadableKeptAsChanged();
    }
    return !m_unreadable;
}

void PlanStore::save()
{
    // A file that could not be read holds a plan we know nothing about: it must not be lost.
    if (m_unreadable && !setAside()) {
        setSaveProblem(QCoreApplication::translate(
            "PlanStore", "the unreadable plan file could not be moved aside"));
        return;
    }
    const bool trim = m_log.size() > logLimit;
    if (!PlanFile::encode({m_messages, trim ? m_log.sliced(m_log.size() - logLimit) : m_log},
                          m_bytes, m_encodings)) {
        setSaveProblem(QCoreApplication::translate("PlanStore", "the plan could not be encoded"));
        return;
    }
    // A failed write leaves the old file as it was; the lists in memory keep their new values
    // and the next save writes them whole.
    const std::optional<QString> failure = DurableFile::write(m_url, m_bytes);
    setSaveProblem(failure);
}

void PlanStore::setSaveProblem(std::optional<QString> problem)
{
    if (problem == m_saveProblem)
        return;
    m_saveProblem = std::move(problem);
    Q_EMIT saveProblemChanged();
}

void PlanStore::renewRepeatedIds(QList<PlannedMessage>& messages)
{
    QSet<QUuid> seen;
    seen.reserve(messages.size());
    for (PlannedMessage& message : messages) {
        while (seen.contains(message.id))
            message.id = QUuid::createUuid();
        seen.insert(message.id);
    }
}
