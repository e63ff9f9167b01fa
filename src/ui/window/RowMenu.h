#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPoint>
#include <QUuid>

class Planner;
class QWidget;
class WindowActions;

// The message list's context menu over the picked messages: for one, Duplicate, Pause or Resume
// and Send now; for several, Pause and Resume; Delete for any.
class RowMenu {
    Q_DECLARE_TR_FUNCTIONS(RowMenu)

public:
    static void exec(const QList<QUuid>& ids, const WindowActions& actions, Planner& planner,
                     QWidget* parent, const QPoint& at);

private:
    static void sendNow(Planner& planner, const QUuid& id);
};
