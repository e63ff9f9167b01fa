#pragma once

#include <QListView>

// The sidebar's list: keys that jump (Home, Page Up and Down) land on a message, never on a
// group's header, which cannot be picked; the arrow keys already pass headers by.
class MessageListView : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
