#pragma once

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
QIcon checkmarkCircle(); // green: sent or handed over
QIcon warningTriangle(); // orange: failed or missed
QIcon app();

} // namespace Symbols
