#pragma once

#include <QString>

namespace Platform {

// Start at login through the desktop's XDG autostart entries, named "Tessel.desktop": the user's
// own in <config folder>/autostart (written by the program) and the machine's in the system's
// autostart folders (read only). An entry that the desktop was told to skip carries Hidden=true
// (or X-GNOME-Autostart-enabled=false).
namespace Autostart {

// What one autostart entry says. An entry that is no desktop entry, or that names no program,
// counts as no entry.
struct Entry {
    bool exists = false;   // a readable entry that starts a program
    bool disabled = false; // the desktop skips it
};

QString fileName();
// The user's entry's path (whether or not it exists).
QString userEntryPath();
Entry userEntry();
// The first machine entry found in the system autostart folders, in XDG order.
Entry machineEntry();

// Writes the user's entry that starts program at login (quoted in Exec=, so a path with spaces
// stays one argument); false when it cannot be written.
bool writeUserEntry(const QString& program);
// Removes the user's entry (absent counts as removed).
bool removeUserEntry();

// The Exec= text of a program path: the path in double quotes, with the characters desktop files
// reserve in an Exec= line escaped.
QString quotedExec(const QString& program);

} // namespace Autostart
} // namespace Platform
