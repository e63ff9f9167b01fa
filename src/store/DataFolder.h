#pragma once

#include <QString>

// Where the plan lives. The store and the single-instance lock both ask here, so that two starts
// over one plan file always meet at one lock, whatever their working folders.
namespace DataFolder {

// QVN_DATA_DIR when it is set and not empty (relative to the working folder), else
// $XDG_DATA_HOME/QuillonVanta, an empty or relative XDG_DATA_HOME standing for ~/.local/share
// as the XDG rules say. Always absolute and clean.
QString resolve();

// The folder as the file system names it once links are followed; the clean absolute path while
// it does not exist.
QString canonical(const QString& folder);

} // namespace DataFolder
