#pragma once

#include <QString>

// How texts read from another application are compared with ours: the same words may arrive
// with direction marks or in another Unicode normal form.
namespace TextMatch {

// A text as compared: LEFT-TO-RIGHT MARKs removed.
QString normalised(const QString& text);
// Equal under Unicode canonical equivalence (a precomposed letter equals its decomposition).
bool equivalent(const QString& a, const QString& b);

} // namespace TextMatch
