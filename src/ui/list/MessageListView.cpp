#include "ui/list/MessageListView.h"

namespace {

bool enabled(const QModelIndex& index)
{
    return index.flags() & Qt::ItemIsEnabled;
}

// The nearest row from `index` on in `step`'s direction that can be picked, or none.
QModelIndex nearest(QModelIndex index, int step)
{
    while (index.isValid() && !enabled(index))
        index = index.siblingAtRow(index.row() + step);
    return index;
}

} // namespace

QModelIndex MessageListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = QListView::moveCursor(action, modifiers);
    if (!index.isValid() || enabled(index))
        return index;
    // A header heads the messages below it; above it only when nothing is below.
    const bool upwards = action == MoveUp || action == MovePrevious || action == MoveLeft;
    const QModelIndex first = nearest(index, upwards ? -1 : 1);
    return first.isValid() ? first : nearest(index, upwards ? 1 : -1);
}
