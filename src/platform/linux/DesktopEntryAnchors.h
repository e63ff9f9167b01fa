#pragma once

#include <QString>

// The words of desktop entries and MIME application lists that the handler lookup matches, as
// the freedesktop files spell them: never shown, never translated.
namespace DesktopEntryAnchors {

inline const QString entryGroup = QStringLiteral("[Desktop Entry]");
inline const QString defaultsGroup = QStringLiteral("[Default Applications]");
inline const QString execKey = QStringLiteral("Exec");
inline const QString nameKey = QStringLiteral("Name");

} // namespace DesktopEntryAnchors
