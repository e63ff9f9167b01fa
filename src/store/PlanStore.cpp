#include "store/PlanStore.h"

#include "platform/SystemClock.h"
#include "store/DataFolder.h"
#include "store/DurableFile.h"
#include "store/PlanFile.h"

#include <cmath>
#include <cstdio>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

namespace {

std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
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
    // Only a regular file is read: a folder cannot be, and a pipe would block the start.
    const auto bytes = file.isFile() ? readWhole(m_url) : std::nullopt;
    auto decoded = bytes ? std::optional(PlanFile::decode(*bytes)) : std::nullopt;
    auto* saved = decoded ? std::get_if<PlanFile::Saved>(&*decoded) : nullptr;
    if (!saved) {
        m_unreadable = true;
        m_keptAs = asideName(m_url);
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
    const QByteArray from = QFile::encodeName(m_url);
    // The name the window announced, unless something took it since.
    if (!m_keptAs || QFileInfo::exists(*m_keptAs) || QFileInfo(*m_keptAs).isSymLink())
        m_keptAs = asideName(m_url);
    const QByteArray to = QFile::encodeName(*m_keptAs);
    // A plain rename: it moves a folder or an unreadable file as well, and never copies.
    const bool moved = std::rename(from.constData(), to.constData()) == 0;
    m_unreadable = !moved && QFileInfo::exists(m_url);
    return !m_unreadable;
}

void PlanStore::save()
{
    // A file that could not be read holds a plan we know nothing about: it must not be lost.
    if (m_unreadable && !setAside()) {
        setSaveProblem(QStringLiteral("the unreadable plan file could not be moved aside"));
        return;
    }
    const bool trim = m_log.size() > logLimit;
    if (!PlanFile::encode({m_messages, trim ? m_log.sliced(m_log.size() - logLimit) : m_log},
                          m_bytes, m_encodings)) {
        setSaveProblem(QStringLiteral("the plan could not be encoded"));
        return;
    }
    // A failed write leaves the old file as it was; the lists in memory keep their new values
    // and the next save writes them whole.
    const std::optional<QString> failure = DurableFile::write(m_url, m_bytes);
    setSaveProblem(failure ? std::optional(QStringLiteral("could not ") + *failure) : std::nullopt);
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
