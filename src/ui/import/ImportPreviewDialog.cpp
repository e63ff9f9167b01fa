/*
 * Loads a list file in the background, shows what its rows become and replans them as the user
 * changes the controls. startLoad() shows the progress page and hands m_request to the loader;
 * loaded() gives the preview to the model, fills the controls from it and turns to the table page.
 * After that a changed control goes through choicesChanged(), which reads all controls into one
 * Choices for the model, while another encoding or separator starts a new load. m_filling is true
 * while code sets the controls, so that their signals are not taken for the user's. Adding the
 * rows to the plan is left to the caller.
 */
#include "ui/import/ImportPreviewDialog.h"

#include "listimport/Columns.h"
#include "platform/PlatformWords.h"
#include "ui/import/ImportLoader.h"
#include "ui/import/ImportPreviewModel.h"
#include "ui/style/PlaceholderColour.h"
#include "ui/style/WheelGuard.h"

#include <array>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Item data of the column boxes: zero and up is a column index in the file, a negative value is a
// choice that is not one plain column. column() relies on the sign, so a new entry of this kind
// needs its own negative value.
constexpr int noColumn = -1;
constexpr int givenAndFamily = -2;
constexpr int groupNames = -3;
constexpr int mobileFromTypes = -4;
constexpr int splitDateColumns = -5;
// The loader reports a fraction and the bar counts whole steps, so 0.25 shows as 250 of 1000.
constexpr int progressSteps = 1000;

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const QString& path, const QList<PlannedMessage>& existing,
                                         const Calendar& calendar, Instant now, QWidget* parent)
    : QDialog(parent), m_path(path), m_request{path, std::nullopt, {}, existing, calendar, now},
      m_loader(new ImportLoader(this)), m_model(new ImportPreviewModel(this))
{
    PlaceholderColour::keep(this);
    setObjectName(QStringLiteral("importPreview"));
    setWindowTitle(tr("Import %1").arg(QFileInfo(path).fileName()));
    resize(1040, 640);
    // Comes before the first load, since startLoad() writes to the progress bar, the pages and the
    // Import button. The loader's signals arrive as queued calls, so none can run before the
    // constructor returns.
    build();
    connect(m_loader, &ImportLoader::progressed, this,
            [this](double done) { m_progress->setValue(int(done * progressSteps)); });
    connect(m_loader, &ImportLoader::finished, this, &ImportPreviewDialog::loaded);
    connect(m_model, &ImportPreviewModel::checkedCountChanged, this,
            &ImportPreviewDialog::countChanged);
    startLoad(std::nullopt);
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

// The model holds the preview and is a child of the dialog, so use the pointer no longer than the
// dialog lives or after a later load has replaced the preview.
ListImport::Preview* ImportPreviewDialog::preview() const
{
    return m_model->preview();
}

void ImportPreviewDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* loading = new QWidget(m_pages);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(
        new QLabel(tr("Reading \u201c%1\u201d\u2026").arg(QFileInfo(m_path).fileName()), loading));
    m_progress = new QProgressBar(loading);
    m_progress->setObjectName(QStringLiteral("importProgress"));
    m_progress->setRange(0, progressSteps);
    loadingLayout->addWidget(m_progress);
    loadingLayout->addStretch(1);
    m_pages->addWidget(loading);

    auto* page = new QWidget(m_pages);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    auto* columns = new QFormLayout;
    auto* options = new QFormLayout;
    // The width comes from the minimum of 18 characters and not from the entries, so a long column
    // title in the file cannot stretch the row of choices.
    const auto combo = [page](const char* name) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(18);
        WheelGuard::apply(box);
        return box;
    };
    m_name = combo("nameColumn");
    m_address = combo("addressColumn");
    m_message = combo("messageColumn");
    m_date = combo("dateColumn");
    columns->addRow(tr("Name:"), m_name);
    columns->addRow(tr("Address:"), m_address);
    columns->addRow(tr("Message:"), m_message);
    auto* dateRow = new QHBoxLayout;
    // The order of the two items counts: fillChoices() and choicesChanged() pick index 0 for day
    // first and 1 for month first, while readChoices() reads the bool stored with the item.
    m_dateOrder = combo("dateOrder");
    m_dateOrder->setMinimumContentsLength(10);
    m_dateOrder->addItem(tr("Day first"), false);
    m_dateOrder->addItem(tr("Month first"), true);
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_dateOrder);
    columns->addRow(tr("Date:"), dateRow);
    m_text = new QLineEdit(page);
    m_text->setObjectName(QStringLiteral("textForAll"));
    m_text->setPlaceholderText(tr("Happy birthday, {first}!"));
    m_text->setToolTip(tr("Sent to every row without a message of its own; {first} and {name} "
                          "become the person's name."));
    columns->addRow(tr("Text for rows without one:"), m_text);

    // The channel's number is the item data, so readChoices() can cast it back and findData()
    // finds the item whatever the order or language of the names.
    m_channel = combo("channelChoice");
    for (const Channel channel : Channels::allCases)
        m_channel->addItem(PlatformWords::channelName(channel), int(channel));
    options->addRow(tr("Send by:"), m_channel);
    auto* birthdayRow = new QHBoxLayout;
    m_birthdays = new QCheckBox(tr("Birthdays: every year at"), page);
    m_birthdays->setObjectName(QStringLiteral("birthdays"));
    m_time = new QTimeEdit(QTime(9, 0), page);
    m_time->setObjectName(QStringLiteral("birthdayTime"));
    m_time->setAccessibleName(tr("Time of the birthday messages"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    WheelGuard::apply(m_time);
    birthdayRow->addWidget(m_birthdays);
    birthdayRow->addWidget(m_time);
    birthdayRow->addStretch(1);
    options->addRow(birthdayRow);
    m_separator = combo("separatorChoice");
    m_separator->setMinimumContentsLength(10);
    // The item data is the separator's character code, which loaded() looks up and
    // separatorPicked() casts back to char16_t.
    m_separator->addItem(tr("Comma"), int(u','));
    m_separator->addItem(tr("Semicolon"), int(u';'));
    m_separator->addItem(tr("Tab"), int(u'\t'));
    options->addRow(tr("Separator:"), m_separator);
    m_encoding = combo("encodingChoice");
    // Kept in a member because loaded() shows or hides the label together with its box.
    m_encodingLabel = new QLabel(tr("Encoding:"), page);
    options->addRow(m_encodingLabel, m_encoding);
    m_paused = new QCheckBox(tr("Add them paused"), page);
    m_paused->setObjectName(QStringLiteral("addPaused"));
    m_paused->setChecked(true);
    options->addRow(m_paused);
    choices->addLayout(columns);
    choices->addSpacing(24);
    choices->addLayout(options);
    choices->addStretch(1);
    pageLayout->addLayout(choices);

    m_table = new QTableView(page);
    m_table->setObjectName(QStringLiteral("importTable"));
    m_table->setAccessibleName(tr("Rows of the file and what each becomes"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    // Tab leaves the table for the buttons; the arrows move within it.
    m_table->setTabKeyNavigation(false);
    // Fixed sizes: fitting rows or columns to their contents would read every row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Narrow enough that the Problem column shows at the dialog's first size.
    const std::array widths{56, 140, 120, 130, 90, 190, 150};
    // The seven widths add up to 876 of the dialog's 1040 pixels; what remains, less margins and
    // the row header, goes to the stretched last section.
    for (size_t column = 0; column < widths.size(); ++column)
        m_table->setColumnWidth(int(column), widths[column]);
    pageLayout->addWidget(m_table, 1);
    m_count = new QLabel(page);
    m_count->setObjectName(QStringLiteral("importCount"));
    pageLayout->addWidget(m_count);
    m_pages->addWidget(page);

    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("importButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // No button is the default while the file loads: Enter presses nothing by accident.
    cancel->setAutoDefault(false);
    m_import->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportPreviewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportPreviewDialog::reject);

    // Connected after the boxes got their fixed entries: the first addItem() moves a box from
    // index -1 to 0, and with separatorPicked() already connected that would start a load while
    // the dialog is still being built.
    for (QComboBox* box : {m_name, m_address, m_message, m_date})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportPreviewDialog::choicesChanged);
    // Outside m_filling the change is the user's, and choicesChanged() then stops presetting the
    // order until a new load clears the flag. The Birthdays box below works the same way.
    connect(m_dateOrder, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_orderTouched = true;
        choicesChanged();
    });
    connect(m_text, &QLineEdit::textChanged, this, &ImportPreviewDialog::choicesChanged);
    connect(m_channel, &QComboBox::currentIndexChanged, this, &ImportPreviewDialog::channelPicked);
    connect(m_encoding, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::encodingPicked);
    connect(m_separator, &QComboBox::currentIndexChanged, this,
            &ImportPreviewDialog::separatorPicked);
    connect(m_birthdays, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            m_birthdaysTouched = true;
        choicesChanged();
    });
    connect(m_time, &QTimeEdit::timeChanged, this, &ImportPreviewDialog::choicesChanged);
    connect(m_paused, &QCheckBox::toggled, this, &ImportPreviewDialog::choicesChanged);
}

// Serves the first load and each change of encoding or separator. During a later load the model
// still holds the earlier preview, so Import is disabled here to keep that one from being
// accepted; countChanged() enables it again if the new preview has ticked rows.
void ImportPreviewDialog::startLoad(std::optional<QString> encoding)
{
    m_request.encoding = std::move(encoding);
    m_progress->setValue(0);
    m_pages->setCurrentIndex(0);
    m_import->setEnabled(false);
    m_import->setDefault(false);
    m_import->setText(tr("Import"));
    // start() takes the request by value and lets go of a load still running, so the thread works
    // on its own copy and m_request can be changed for the next load.
    m_loader->start(m_request);
}

void ImportPreviewDialog::loaded(const std::shared_ptr<ListImport::Loaded>& loaded)
{
    if (loaded->stopped)
        return;
    if (loaded->problem) {
        m_problem = loaded->problem;
        // The base reject() closes the dialog without the cancel() of the override, as this load
        // has already ended. exec() returns Rejected just as for Cancel, and importFile() passes
        // on problem() to tell the two apart.
        QDialog::reject();
        return;
    }
    // Kept in the request, so that a load with another encoding or separator carries the bytes
    // along.
    m_request.bytes = loaded->bytes;
    // An empty list leaves the entries of an earlier load in place. Clearing and filling the box
    // changes its index, which without m_filling would run encodingPicked() and start another
    // load.
    if (!loaded->encodings.isEmpty()) {
        m_filling = true;
        m_encoding->clear();
        m_encoding->addItems(loaded->encodings);
        m_filling = false;
    }
    // The model gets the preview first because fillChoices() reads it from there. Nothing may call
    // readChoices() between the two, as the boxes still describe the earlier header.
    m_model->setPreview(loaded->preview);
    fillChoices();
    // fillChoices() left m_filling false, so it is set again; otherwise the next two lines could
    // start new loads. A delimiter other than the three offered makes findData() return -1, which
    // leaves the box without a selection.
    m_filling = true;
    m_encoding->setCurrentText(loaded->encoding);
    m_separator->setCurrentIndex(m_separator->findData(int(loaded->delimiter)));
    m_filling = false;
    m_encoding->setVisible(loaded->guessed);
    m_encodingLabel->setVisible(loaded->guessed);
    m_pages->setCurrentIndex(1);
    countChanged();
    // Enter imports once the rows are there; the keys start in the table.
    m_import->setDefault(true);
    m_table->setFocus();
    // A current cell in the check box column lets the space bar tick or untick the first row at
    // once.
    if (m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, ImportPreviewModel::import));
}

// Sets the controls from the preview's own choices and starts the presets over: with the touched
// flags cleared, channel, birthdays and date order follow the columns again after a new load.
// Text, time and the paused box are not refilled; they keep what the user gave, and the closing
// choicesChanged() hands them to the new preview.
void ImportPreviewDialog::fillChoices()
{
    const ListImport::Preview* preview = m_model->preview();
    const ListImport::Choices& choices = preview->choices();
    const QStringList& header = preview->header();
    m_filling = true;
    for (QComboBox* box : {m_name, m_address, m_message, m_date}) {
        box->clear();
        for (qsizetype at = 0; at < header.size(); ++at) {
            // A blank title is replaced by its position counted from 1, so index 2 reads "Column
            // 3"; the item data stays the index.
            const QString title = header[at].trimmed();
            box->addItem(title.isEmpty() ? tr("Column %1").arg(at + 1) : title, int(at));
        }
        box->addItem(tr("None"), noColumn);
    }
    const ListImport::Columns& c = choices.columns;
    offerFirst(m_name, {tr("Given + Family name"), givenAndFamily},
               ListImport::givenAndFamily(header).has_value(), c.family.has_value(), c.name);
    m_address->addItem(tr("None: the names are WhatsApp groups"), groupNames);
    offerFirst(m_address, {tr("Mobile number (from the Type columns)"), mobileFromTypes},
               !preview->phoneSlots().empty(), c.mobile, c.address);
    select(m_message, c.message);
    offerFirst(m_date, {tr("Birth Year + Month + Day"), splitDateColumns},
               ListImport::splitDate(header).has_value(), c.splitDate.has_value(), c.date);
    m_channel->setCurrentIndex(m_channel->findData(int(choices.channel)));
    m_birthdays->setChecked(choices.birthdays);
    m_dateOrder->setCurrentIndex(choices.monthFirst ? 1 : 0);
    m_channelTouched = false;
    m_birthdaysTouched = false;
    m_orderTouched = false;
    m_filling = false;
    choicesChanged();
}

// Call it once the plain columns and None are in the box, since it also selects. The combined
// entry goes in at the top and shifts the rest, so column 2 then sits at index 3; that is why
// selections are made by item data and not by position.
void ImportPreviewDialog::offerFirst(QComboBox* box, const Combined& combined, bool offered,
                                     bool chosen, std::optional<qsizetype> column)
{
    if (offered)
        box->insertItem(0, combined.text, combined.data);
    if (chosen)
        box->setCurrentIndex(box->findData(combined.data));
    else
        select(box, column);
}

void ImportPreviewDialog::select(QComboBox* box, std::optional<qsizetype> column)
{
    box->setCurrentIndex(box->findData(column ? int(*column) : noColumn));
}

// Gives none for the combined entries as well as for None, so a caller that must tell these apart
// compares currentData() itself, as readChoices() does.
std::optional<qsizetype> ImportPreviewDialog::column(const QComboBox* box) const
{
    const int data = box->currentData().toInt();
    if (data < 0)
        return std::nullopt;
    return data;
}

ListImport::Choices ImportPreviewDialog::readChoices() const
{
    ListImport::Choices choices;
    const ListImport::Preview* preview = m_model->preview();
    if (m_name->currentData().toInt() == givenAndFamily) {
        // Dereferenced without a test: fillChoices() offers this entry only if the same lookup on
        // the same header found a pair.
        const auto pair = ListImport::givenAndFamily(preview->header());
        choices.columns.name = pair->first;
        choices.columns.family = pair->second;
    } else {
        choices.columns.name = column(m_name);
    }
    // Mobile and groups leave the address column empty and are told apart by their own flags: the
    // groups entry, -3, gives no address, mobile false and groups true.
    choices.columns.address = column(m_address);
    choices.columns.mobile = m_address->currentData().toInt() == mobileFromTypes;
    choices.columns.message = column(m_message);
    choices.columns.date = column(m_date);
    if (m_date->currentData().toInt() == splitDateColumns)
        choices.columns.splitDate = ListImport::splitDate(preview->header());
    choices.channel = Channel(m_channel->currentData().toInt());
    choices.birthdays = m_birthdays->isChecked();
    const QTime time = m_time->time();
    choices.time = {time.hour(), time.minute(), 0};
    choices.paused = m_paused->isChecked();
    choices.groups = m_address->currentData().toInt() == groupNames;
    choices.monthFirst = m_dateOrder->currentData().toBool();
    choices.text = m_text->text();
    return choices;
}

// Rebuilds the whole Choices from the controls, adjusts the presets and passes the result to the
// model, whose signal updates the count. setChoices() comes last because the presets are decided
// by comparing the new columns with those the preview still has.
void ImportPreviewDialog::choicesChanged()
{
    const ListImport::Preview* preview = m_model->preview();
    if (m_filling || !preview)
        return;
    ListImport::Choices choices = readChoices();
    const auto& before = preview->choices().columns;
    // Presets follow the columns until the user sets them.
    if (!m_channelTouched &&
        (choices.columns.address != before.address || choices.columns.mobile != before.mobile)) {
        choices.channel = ListImport::holdsEmail(preview->table(), choices.columns.address)
                              ? Channel::email
                              : Channel::whatsapp;
        // Without m_filling, channelPicked() would take the preset for the user's pick, set
        // m_channelTouched and enter this method again before it is done.
        m_filling = true;
        m_channel->setCurrentIndex(m_channel->findData(int(choices.channel)));
        m_filling = false;
    }
    if (!m_birthdaysTouched &&
        (choices.columns.date != before.date || choices.columns.splitDate != before.splitDate)) {
        // Birth Year + Month + Day is no single column, so date is empty and splitDate alone
        // switches Birthdays on; a plain column does so by its title.
        const auto date = choices.columns.date;
        choices.birthdays = (date && ListImport::isBirthdayHeader(preview->header()[*date])) ||
                            choices.columns.splitDate;
        m_filling = true;
        m_birthdays->setChecked(choices.birthdays);
        m_filling = false;
    }
    if (!m_orderTouched && choices.columns.date != before.date) {
        choices.monthFirst = ListImport::monthFirst(preview->table(), choices.columns.date,
                                                    preview->calendar().localeName());
        m_filling = true;
        m_dateOrder->setCurrentIndex(choices.monthFirst ? 1 : 0);
        m_filling = false;
    }
    // The time goes with Birthdays, so the field is greyed while that box is off; its value stays
    // and is still read.
    m_time->setEnabled(choices.birthdays);
    m_model->setChoices(choices);
}

void ImportPreviewDialog::channelPicked()
{
    if (m_filling)
        return;
    // Set before the call, so that choicesChanged() keeps the channel from the box even if the
    // address column changes later.
    m_channelTouched = true;
    choicesChanged();
}

void ImportPreviewDialog::encodingPicked()
{
    if (m_filling || m_encoding->currentIndex() < 0)
        return;
    startLoad(m_encoding->currentText());
}

void ImportPreviewDialog::separatorPicked()
{
    if (m_filling || m_separator->currentIndex() < 0)
        return;
    // The delimiter stays in the request, so a later change of encoding keeps it. The encoding is
    // likewise passed on as it is, which is none until the user picks one.
    m_request.delimiter = char16_t(m_separator->currentData().toInt());
    startLoad(m_request.encoding);
}

void ImportPreviewDialog::countChanged()
{
    const ListImport::Preview* preview = m_model->preview();
    if (!preview)
        return;
    // Runs again after a tick, a changed choice or a new preview. With nothing ticked the button
    // reads as zero messages and is disabled.
    const qsizetype checked = preview->checkedCount();
    const QLocale locale;
    // Both forms carry %n, so that a translation can give every plural form of its language.
    m_import->setText(checked == 1 ? tr("Import %Ln message", nullptr, int(checked))
                                   : tr("Import %Ln messages", nullptr, int(checked)));
    m_import->setEnabled(checked > 0);
    m_count->setText(tr("%1 of %2 rows ticked.")
                         .arg(locale.toString(checked), locale.toString(preview->rowCount())));
}

void ImportPreviewDialog::accept()
{
    const ListImport::Preview* preview = m_model->preview();
    if (!preview || preview->checkedCount() == 0)
        return;
    // Exactly 10,000 ticked messages go in without a question; 10,001 bring it up.
    if (preview->checkedCount() > askAbove) {
        QMessageBox ask(
            QMessageBox::Question, tr("Import a list"),
            tr("Add %1 messages to the plan?").arg(QLocale().toString(preview->checkedCount())),
            QMessageBox::NoButton, this);
        ask.setObjectName(QStringLiteral("confirmLargeImport"));
        ask.setInformativeText(
            tr("Every message is kept in one plan file, so a plan this large makes every start and "
               "every change slower."));
        QPushButton* add = ask.addButton(tr("Add Them"), QMessageBox::AcceptRole);
        ask.addButton(QMessageBox::Cancel);
        ask.exec();
        // Cancel or Escape in the question returns to this dialog with its ticks and choices
        // intact.
        if (ask.clickedButton() != add)
            return;
    }
    QDialog::accept();
}

void ImportPreviewDialog::reject()
{
    // The load is let go first, so that a result already queued is dropped and loaded() cannot run
    // on a closed dialog. Escape and the window's close button come through here too.
    m_loader->cancel();
    QDialog::reject();
}
