#pragma once

#include "office/referencedata/listprint.h"

class QWidget;

// Opens the print preview of a list, from which the user prints.
void PreviewListPrint(const ListPrint &print, QWidget *parent);
