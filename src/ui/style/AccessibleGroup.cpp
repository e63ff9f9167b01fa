#include "ui/style/AccessibleGroup.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace AccessibleGroup {

namespace {

const char groupProperty[] = "qvAccessibleGroup";

// Asked for each class of an object, most derived first, after Qt's own factory: Qt knows none
// of the app's classes, so a marked widget's own class name reaches this one.
QAccessibleInterface* groupFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType() || !object->property(groupProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

} // namespace

void mark(QWidget* widget)
{
    static const bool installed = (QAccessible::installFactory(groupFactory), true);
    Q_UNUSED(installed);
    widget->setProperty(groupProperty, true);
}

} // namespace AccessibleGroup
