#pragma once

#include "plan/HistoryOutcome.h"

#include <QIcon>
#include <QString>

// The window's symbols. Toolbar icons come from the desktop's icon theme when it has them;
// everything else (and every fallback) is drawn here, so the window looks whole without a theme.
namespace Symbols {

QIcon themed(const QString& name, const QIcon& fallback);

QIcon plus();
QIcon importList();
QIcon clock();
QIcon minusCircle();
QIcon checkmarkCircle(); // green: sent
QIcon handedOverArrow(); // blue: handed over, the user still presses Send
QIcon warningTriangle(); // orange: failed or missed
// The symbol of what an entry of the history says happened.
QIcon outcome(HistoryOutcome outcome);
QIcon app();
// The app's icon with a mark: something in the history needs the user.
QIcon appNeedsAttention();

} // namespace Symbols
