/*
 * Writes a plan into a temporary folder, starts the app on that folder through QVN_DATA_DIR, and
 * reads the history back from the same place.
 */
#include "WaylandAppRun.h"

#include "support/PlanFiles.h"

WaylandAppRun::~WaylandAppRun()
{
    // The app is asked to quit and waited for while its data folder still exists.
    m_app.terminate();
    m_app.waitForFinished();
}

bool WaylandAppRun::start(const PlannedMessage& message, const QString& webAddress,
                          const QStringList& arguments)
{
    // The plan must be on disk before the app starts and reads it.
    if (!Support::writePlan(m_data.path(), {{message}, {}}))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QVN_DATA_DIR"), m_data.path());
    environment.insert(QStringLiteral("QVN_WHATSAPP_WEB"), webAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_app.setProcessEnvironment(environment);
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start(QStringLiteral(QV_APP), arguments);
    return m_app.waitForStarted();
}

QList<LogEntry> WaylandAppRun::history() const
{
    const auto plan = Support::readPlan(m_data.path());
    return plan ? plan->log : QList<LogEntry>{};
}
