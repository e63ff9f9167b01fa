#pragma once

#include "listimport/Loaded.h"
#include "model/PlannedMessage.h"

#include <memory>
#include <optional>
#include <QDialog>

class ImportLoader;
class ImportPreviewModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimeEdit;

// The list as it will be imported, before anything is added: a table of every row and what it
// becomes, with a choice of column per role, the channel, birthdays and the encoding above it.
// The file is read and split off the GUI thread while a progress bar and Cancel show; a file that
// cannot be used at all closes the dialog with its problem. Importing more than 10,000 messages
// asks first: a plan that large slows every start and save.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr qsizetype askAbove = 10'000;

    ImportPreviewDialog(const QString& path, const QList<PlannedMessage>& existing,
                        const Calendar& calendar, Instant now, QWidget* parent = nullptr);
    ~ImportPreviewDialog() override;

    // Why the file could not be previewed; set when the dialog closed on its own.
    const std::optional<QString>& problem() const { return m_problem; }
    // The preview; none until the file is read.
    ListImport::Preview* preview() const;

    void accept() override;
    void reject() override;

private:
    void build();
    void loaded(const std::shared_ptr<ListImport::Loaded>& loaded);
    void fillChoices();
    void choicesChanged();
    void channelPicked();
    void encodingPicked();
    void separatorPicked();
    void countChanged();
    void startLoad(std::optional<QString> encoding);
    ListImport::Choices readChoices() const;
    std::optional<qsizetype> column(const QComboBox* box) const;
    void select(QComboBox* box, std::optional<qsizetype> column);
    // A choice made of several columns (Given + Family name): first in the box where the file
    // has it, and selected when chosen; else the plain column.
    struct Combined {
        QString text;
        int data = 0;
    };
    void offerFirst(QComboBox* box, const Combined& combined, bool offered, bool chosen,
                    std::optional<qsizetype> column);

    QString m_path;
    ListImport::LoadRequest m_request;
    std::optional<QString> m_problem;
    bool m_filling = false;
    bool m_channelTouched = false;
    bool m_birthdaysTouched = false;
    bool m_orderTouched = false;

    ImportLoader* m_loader = nullptr;
    ImportPreviewModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QProgressBar* m_progress = nullptr;
    QComboBox* m_name = nullptr;
    QComboBox* m_address = nullptr;
    QComboBox* m_message = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_dateOrder = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_channel = nullptr;
    QComboBox* m_encoding = nullptr;
    QComboBox* m_separator = nullptr;
    QLabel* m_encodingLabel = nullptr;
    QCheckBox* m_birthdays = nullptr;
    QTimeEdit* m_time = nullptr;
    QCheckBox* m_paused = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_import = nullptr;
};
