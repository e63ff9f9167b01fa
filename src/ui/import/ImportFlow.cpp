#include "ui/import/ImportFlow.h"

#include "listimport/ListFile.h"
#include "model/Calendar.h"
#include "store/PlanStore.h"
#include "ui/import/ImportPreviewDialog.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace ImportFlow {

std::optional<QString> chooseFile(QWidget* parent)
{
    QFileDialog dialog(parent, QCoreApplication::translate("ImportFlow", "Import a list"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(
        {QCoreApplication::translate("ImportFlow", "Lists and contacts (*.csv *.tsv *.tab *.txt "
                                                   "*.text *.vcf *.vcard)"),
         QCoreApplication::translate("ImportFlow", "Comma-separated, tab-separated or plain text "
                                                   "(*.csv *.tsv *.tab *.txt *.text)"),
         QCoreApplication::translate("ImportFlow", "Contacts (*.vcf *.vcard)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> importFile(const QString& path, PlanStore& store, Instant now,
                                  QWidget* parent)
{
    // A folder, device, pipe or huge file is refused before any dialog opens.
    if (const auto problem = ListImport::ListFile::check(path))
        return problem;
    ImportPreviewDialog dialog(path, store.messages(), Calendar::current(), now, parent);
    if (dialog.exec() != QDialog::Accepted)
        return dialog.problem();
    const ListImport::Preview& preview = *dialog.preview();
    // All rows in one assignment: each assignment rewrites the whole plan.
    QList<PlannedMessage> added = preview.checkedMessages();
    const qsizetype count = added.size();
    QList<PlannedMessage> messages = store.messages();
    // Into an empty plan the new list goes as it is, not copied element by element.
    if (messages.isEmpty())
        messages = std::move(added);
    else
        messages.append(std::move(added));
    store.setMessages(std::move(messages));
    return summary(count, preview.rowCount() - count, preview.checkedUnreadDates(),
                   preview.choices().paused);
}

QString summary(qsizetype imported, qsizetype leftOut, qsizetype unreadDates, bool paused)
{
    // Two texts, so that the source reads right for one; %n lets a translation pick its forms.
    const QString counts =
        (imported == 1
             ? QCoreApplication::translate(
                   "ImportFlow", "Imported %n message (left out: %1; dates not read: %2).", nullptr,
                   int(imported))
             : QCoreApplication::translate(
                   "ImportFlow", "Imported %n messages (left out: %1; dates not read: %2).",
                   nullptr, int(imported)))
            .arg(leftOut)
            .arg(unreadDates);
    if (!paused)
        return counts +
               QCoreApplication::translate("ImportFlow", " They are on; open each to check it.");
    return counts + QCoreApplication::translate(
                        "ImportFlow", " They are paused; open each, check it, and switch it on.");
}

} // namespace ImportFlow
