/*
 * Takes a list file from the dialog into the plan: the file is read and decoded whole, parsed into
 * rows, and each row becomes a paused message. Reading and parsing finish before the store is
 * touched, so a failure in either leaves the plan as it was.
 */
#include "ui/ImportFlow.h"

#include "listimport/ListImport.h"
#include "model/Calendar.h"
#include "store/PlanStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>

namespace ImportFlow {
namespace {

constexpr double undatedDelaySeconds = 3600;

std::optional<QString> readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readAll() returns what it got even when reading breaks off, so the error state is checked
    // afterwards to keep half a list from being imported.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless makes a character cut off at the end of the file count as an error instead of
    // waiting for more bytes. Decoding happens on conversion to QString, so hasError() has to come
    // after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

PlannedMessage message(const ListImport::Row& row, Instant now)
{
    Recipient recipient;
    recipient.name = row.name;
    recipient.address = row.address;
    recipient.isGroup = row.address.isEmpty();

    PlannedMessage message;
    message.title = row.name.isEmpty() ? row.address : row.name;
    message.channel = Channel::whatsapp;
    message.recipients = {recipient};
    message.text = row.message;
    // A row without a date starts one hour after the import; all such rows share the same now.
    message.start = row.date.value_or(now + undatedDelaySeconds);
    message.rule = Repeat::never();
    message.paused = true;
    return message;
}

} // namespace

std::optional<QString> chooseFile(QWidget* parent)
{
    QFileDialog dialog(parent, QCoreApplication::translate("ImportFlow", "Import a list"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(
        {QCoreApplication::translate("ImportFlow", "Comma-separated, tab-separated or plain text "
                                                   "(*.csv *.tsv *.tab *.txt *.text)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> importFile(const QString& path, PlanStore& store, Instant now)
{
    const std::optional<QString> text = readUtf8(path);
    if (!text)
        return std::nullopt;
    const auto parsed = ListImport::parse(*text, Calendar::current(), now);
    if (parsed.problem)
        return *parsed.problem;
    // All rows in one assignment: each assignment rewrites the whole plan, so a write per row
    // would make a long list cost minutes of rewriting with the window frozen.
    if (!parsed.rows.isEmpty()) {
        // The new messages go after the existing ones. With no rows the store is not written at
        // all, yet the summary still reports how many were left out.
        QList<PlannedMessage> messages = store.messages();
        messages.reserve(messages.size() + parsed.rows.size());
        for (const ListImport::Row& row : parsed.rows)
            messages.append(message(row, now));
        store.setMessages(std::move(messages));
    }
    return summary(parsed.rows.size(), parsed.skipped);
}

QString summary(qsizetype imported, qsizetype skipped)
{
    return QCoreApplication::translate(
               "ImportFlow", "Imported %1 messages (left out: %2). They are paused; open each, "
                             "check it, and switch it on.")
        .arg(imported)
        .arg(skipped);
}

} // namespace ImportFlow
