#pragma once

#include <QStyledItemDelegate>

// Draws a history row: the outcome symbol, the bold heading and the time on the first line, the
// note below it, wrapped to the row's width.
class HistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRect symbol;
        QRect heading;
        QRect time;
        QRect note;
    };
    Layout layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width) const;
};
