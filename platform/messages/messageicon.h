#pragma once

#include "platform/messages/messages.h"

#include <QMessageBox>

// The icon a message box of each kind shows, the same in every presenter: information,
// warning, error (critical) and question.
QMessageBox::Icon messageBoxIcon(MessageKind kind);
