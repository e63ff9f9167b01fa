/*
 * Marks each frame as an accessible group while it is being constructed.
 */
#include "ui/style/GroupFrame.h"

#include "ui/style/AccessibleGroup.h"

GroupFrame::GroupFrame(QWidget* parent) : QFrame(parent)
{
    AccessibleGroup::mark(this);
}
