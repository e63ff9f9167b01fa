#pragma once

#include "listimport/Preview.h"

#include <memory>
#include <QAbstractTableModel>

// The preview's rows as a table: Import (a check box), Name, Address, Message, Date, what the row
// becomes, its first time, and the problem that marks it. Cells are computed from the preview
// when the view asks for them, so only the visible rows cost anything.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { import, name, address, message, date, becomes, firstTime, note, columnTotal };

    explicit ImportPreviewModel(QObject* parent = nullptr);
    ~ImportPreviewModel() override;

    void setPreview(std::shared_ptr<ListImport::Preview> preview);
    ListImport::Preview* preview() const { return m_preview.get(); }
    // Applies new choices and redraws every row.
    void setChoices(const ListImport::Choices& choices);

    // "No name or address", "Not a number for WhatsApp", "Already planned", "Date not read",
    // "No message text", and the others, joined.
    static QString problemText(std::uint16_t problems, Channel channel);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void checkedCountChanged();

private:
    QVariant display(int row, int column) const;

    std::shared_ptr<ListImport::Preview> m_preview;
};
