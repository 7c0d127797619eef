#pragma once

#include <QString>

class QWidget;

// Asks for a picture file through the modal-dialog seam; empty when cancelled.
QString AskForPicture(QWidget *parent, const QString &filter);
