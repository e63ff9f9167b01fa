#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Draws a sidebar row: the title in bold over the subtitle in caption size, the whole row at
// half opacity while the message is paused; a group's header as a short caption line. Texts are
// drawn on one line each: a title with line breaks (imports make them) shows them as spaces.
class MessageDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr double pausedOpacity = 0.5;

    // `text` with every line break (CR LF, CR, LF, and the Unicode line and paragraph
    // separators) as one space.
    static QString oneLine(const QString& text);

private:
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
    void paintMessage(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const;

    // Heights for the font last asked about: the list asks for every row in turn on each
    // layout, and measuring fonts each time would cost more than the rest of it.
    struct Heights {
        QFont font;
        int message = 0;
        int header = 0;
    };
    const Heights& heights(const QFont& font) const;
    mutable Heights m_heights;
};
