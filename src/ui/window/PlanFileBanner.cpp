/*
 * Shows two independent messages about the plan file, one for failing saves and one for an
 * unreadable file set aside. Signals from the store and the Dismiss button all end in refresh,
 * which works out every text and visibility from the store's present state and m_dismissed.
 */
#include "ui/window/PlanFileBanner.h"

#include "store/PlanStore.h"
#include "ui/style/AccessibleGroup.h"
#include "ui/style/TextStyles.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlanFileBanner::PlanFileBanner(const PlanStore& store, QWidget* parent)
    : QFrame(parent), m_store(store), m_saveProblem(new QLabel(this)),
      m_keptAside(new QLabel(this)), m_dismiss(new QPushButton(tr("Dismiss"), this))
{
    AccessibleGroup::mark(this);
    setObjectName(QStringLiteral("planFileBanner"));
    // The object name keeps the style to the banner itself: QLabel is a QFrame too, so a plain
    // QFrame rule would also paint the labels.
    setStyleSheet(QStringLiteral("QFrame#planFileBanner { background: palette(window); "
                                 "border-radius: 8px; }"));
    m_saveProblem->setObjectName(QStringLiteral("saveProblem"));
    m_keptAside->setObjectName(QStringLiteral("keptAside"));
    m_dismiss->setObjectName(QStringLiteral("dismissKeptAside"));
    for (QLabel* label : {m_saveProblem, m_keptAside}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        TextStyles::apply(label, TextStyles::callout);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(m_saveProblem);
    layout->addWidget(m_keptAside);
    layout->addWidget(m_dismiss, 0, Qt::AlignLeft);

    connect(&store, &PlanStore::saveProblemChanged, this, &PlanFileBanner::refresh);
    connect(&store, &PlanStore::unreadableKeptAsChanged, this, &PlanFileBanner::refresh);
    connect(m_dismiss, &QPushButton::clicked, this, [this] {
        // Nothing resets this, so the notice stays away for the life of this banner; a save
        // problem still shows.
        m_dismissed = true;
        refresh();
    });
    // The store may have had something to report before the banner was connected to it.
    refresh();
}

QString PlanFileBanner::saveProblemText(const QString& reason)
{
    return tr("Changes cannot be saved: %1. They are kept while the app runs.").arg(reason);
}

void PlanFileBanner::refresh()
{
    const auto& problem = m_store.saveProblem();
    m_saveProblem->setText(problem ? saveProblemText(*problem) : QString());
    m_saveProblem->setVisible(problem.has_value());

    const auto& keptAs = m_store.unreadableKeptAs();
    const bool showKept = keptAs && !m_dismissed;
    if (showKept) {
        // The path is split for reading: /a/b/plan.old appears as plan.old in /a/b.
        const QFileInfo kept(*keptAs);
        m_keptAside->setText(
            tr("Your plan file could not be read, so the app started with an empty "
               "plan. The file is kept unchanged as \u201c%1\u201d in %2.")
                .arg(kept.fileName(), kept.absolutePath()));
    }
    m_keptAside->setVisible(showKept);
    m_dismiss->setVisible(showKept);
    // One message is enough to keep the banner up, so dismissing the notice hides it only when
    // saves work.
    setVisible(problem || showKept);
}
