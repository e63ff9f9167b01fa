#pragma once

#include <QStyledItemDelegate>

// Draws a sidebar row: the title in bold over the subtitle in caption size, the whole row at
// half opacity while the message is paused.
class MessageDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr double pausedOpacity = 0.5;
};
