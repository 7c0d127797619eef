#pragma once

#include <QString>

// The start-up checks of a reference-data editor, repeated on every Cancel and after every
// save: connect, recognise the user of user.txt (with its message), then the right (without a
// message; an empty right is none). False: the program ends.
bool ReferenceStartChecks(const QString &right);
